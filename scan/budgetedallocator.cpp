#include "scan/budgetedallocator.h"

#include <cstdlib>
#include <limits>

namespace pelmaris::scan {

namespace {

// Each block starts with its size, padded so that what the library gets keeps malloc's
// alignment.
constexpr size_t kHeader = alignof(std::max_align_t) > sizeof(size_t) ? alignof(std::max_align_t)
                                                                      : sizeof(size_t);

} // namespace

void *BudgetedAllocator::allocate(size_t bytes)
{
    if (bytes > size_t(std::numeric_limits<qint64>::max()) - kHeader) {
        m_refused.store(true, std::memory_order_relaxed);
        return nullptr;
    }
    const auto total = qint64(bytes + kHeader);
    qint64 held = m_held.load(std::memory_order_relaxed);
    do {
        if (total > limit() - held) {
            m_refused.store(true, std::memory_order_relaxed);
            return nullptr;
        }
    } while (!m_held.compare_exchange_weak(held, held + total, std::memory_order_relaxed));
    void *block = std::malloc(size_t(total));
    if (!block) {
        m_held.fetch_sub(total, std::memory_order_relaxed);
        return nullptr;
    }
    qint64 peak = m_peak.load(std::memory_order_relaxed);
    while (held + total > peak &&
           !m_peak.compare_exchange_weak(peak, held + total, std::memory_order_relaxed)) {
    }
    *static_cast<size_t *>(block) = size_t(total);
    return static_cast<char *>(block) + kHeader;
}

void BudgetedAllocator::release(void *block)
{
    if (!block)
        return;
    char *start = static_cast<char *>(block) - kHeader;
    m_held.fetch_sub(qint64(*reinterpret_cast<size_t *>(start)), std::memory_order_relaxed);
    std::free(start);
}

void *BudgetedAllocator::allocateHook(void *opaque, size_t bytes)
{
    return static_cast<BudgetedAllocator *>(opaque)->allocate(bytes);
}

void BudgetedAllocator::releaseHook(void *opaque, void *block)
{
    static_cast<BudgetedAllocator *>(opaque)->release(block);
}

void *BudgetedAllocator::zlibAllocateHook(void *opaque, unsigned items, unsigned size)
{
    // A product past size_t is refused, not wrapped into a small block.
    if (size != 0 && items > std::numeric_limits<size_t>::max() / size)
        return nullptr;
    return static_cast<BudgetedAllocator *>(opaque)->allocate(size_t(items) * size);
}

void BudgetedAllocator::zlibReleaseHook(void *opaque, void *block)
{
    static_cast<BudgetedAllocator *>(opaque)->release(block);
}

} // namespace pelmaris::scan
