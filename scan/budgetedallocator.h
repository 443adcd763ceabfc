#pragma once

#include <QtGlobal>

#include <atomic>
#include <cstddef>

namespace pelmaris::scan {

// The memory a codec library takes through its own allocation hooks, held to a limit:
// a request that would take the library past it is refused (the library then reports
// an error of its own), so a file can never make a library allocate what it declares.
//
// A reader creates one per decode and hands it to the library with the hooks below.
// Until the decode's reservation is made (DecodeBudget), the limit is a small allowance
// the reader counts in its memory need: enough for the library's state and a header,
// nothing sized by the file. Once reserved, the reader raises the limit to the
// library's share of the reservation, so what the library holds is always charged to
// the budget. Safe to use from several threads at once, as libraries with threads of
// their own do.
class BudgetedAllocator {
public:
    explicit BudgetedAllocator(qint64 limit) : m_limit(limit) {}
    ~BudgetedAllocator() = default;
    BudgetedAllocator(const BudgetedAllocator &) = delete;
    BudgetedAllocator &operator=(const BudgetedAllocator &) = delete;

    // What the library may hold from now on, its own bookkeeping included. Lowering it
    // frees nothing: only later requests are judged by it.
    void setLimit(qint64 bytes) { m_limit.store(bytes, std::memory_order_relaxed); }
    qint64 limit() const { return m_limit.load(std::memory_order_relaxed); }
    // What the library holds now, and the most it ever held.
    qint64 held() const { return m_held.load(std::memory_order_relaxed); }
    qint64 peak() const { return m_peak.load(std::memory_order_relaxed); }
    // Whether a request was refused: the decode ran out of its share of the budget, which
    // is no verdict on the file.
    bool refusedAny() const { return m_refused.load(std::memory_order_relaxed); }

    // malloc and free, within the limit; null when the limit (or the system) refuses.
    void *allocate(size_t bytes);
    void release(void *block);

    // The hooks in the shapes C libraries take, `opaque` being the allocator: (opaque,
    // size) and (opaque, block) as for libjxl's memory manager, and zlib's pair.
    static void *allocateHook(void *opaque, size_t bytes);
    static void releaseHook(void *opaque, void *block);
    static void *zlibAllocateHook(void *opaque, unsigned items, unsigned size);
    static void zlibReleaseHook(void *opaque, void *block);

private:
    std::atomic<qint64> m_limit;
    std::atomic<qint64> m_held{0};
    std::atomic<qint64> m_peak{0};
    std::atomic<bool> m_refused{false};
};

} // namespace pelmaris::scan
