#include "scan/pngfilter.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define PELMARIS_PNG_SSE2 1
#endif

namespace pelmaris::scan {

namespace {

int paeth(int a, int b, int c)
{
    const int p = a + b - c;
    const int pa = std::abs(p - a);
    const int pb = std::abs(p - b);
    const int pc = std::abs(p - c);
    if (pa <= pb && pa <= pc)
        return a;
    return pb <= pc ? b : c;
}

#ifdef PELMARIS_PNG_SSE2

// The unsigned integer of exactly `Bytes` bytes (1, 2, 4 or 8).
template <int Bytes>
using Piece = std::conditional_t<
    Bytes == 1, std::uint8_t,
    std::conditional_t<Bytes == 2, std::uint16_t,
                       std::conditional_t<Bytes == 4, std::uint32_t, std::uint64_t>>>;

// One pixel's bytes in the low lanes of a vector, and back; a whole number of bytes so
// nothing past the row is touched. Odd widths are put together from power-of-two pieces
// in a register: a copy through memory would stall each pixel on the one before.
template <int Bpp> std::uint64_t loadBytes(const uchar *p)
{
    if constexpr (Bpp == 1 || Bpp == 2 || Bpp == 4 || Bpp == 8) {
        Piece<Bpp> piece;
        std::memcpy(&piece, p, Bpp);
        return piece;
    } else {
        constexpr int low = Bpp > 4 ? 4 : 2;
        return loadBytes<low>(p) | (loadBytes<Bpp - low>(p + low) << (8 * low));
    }
}

template <int Bpp> void storeBytes(uchar *p, std::uint64_t v)
{
    if constexpr (Bpp == 1 || Bpp == 2 || Bpp == 4 || Bpp == 8) {
        const auto piece = Piece<Bpp>(v);
        std::memcpy(p, &piece, Bpp);
    } else {
        constexpr int low = Bpp > 4 ? 4 : 2;
        storeBytes<low>(p, v);
        storeBytes<Bpp - low>(p + low, v >> (8 * low));
    }
}

template <int Bpp> __m128i loadPixel(const uchar *p)
{
#if defined(__x86_64__) || defined(_M_X64)
    return _mm_cvtsi64_si128(static_cast<long long>(loadBytes<Bpp>(p)));
#else
    const std::uint64_t v = loadBytes<Bpp>(p);
    return _mm_loadl_epi64(reinterpret_cast<const __m128i *>(&v));
#endif
}

template <int Bpp> void storePixel(uchar *p, __m128i pixel)
{
#if defined(__x86_64__) || defined(_M_X64)
    storeBytes<Bpp>(p, static_cast<std::uint64_t>(_mm_cvtsi128_si64(pixel)));
#else
    std::uint64_t v = 0;
    _mm_storel_epi64(reinterpret_cast<__m128i *>(&v), pixel);
    storeBytes<Bpp>(p, v);
#endif
}

// The selected predictor is a when it is nearest, else b, else c (the format's order for
// ties); distances in 16-bit lanes, as p = a + b - c leaves the byte range.
template <int Bpp> void paethRow(uchar *row, const uchar *previous, qsizetype length)
{
    const __m128i zero = _mm_setzero_si128();
    __m128i a = zero; // left, unfiltered
    __m128i c = zero; // upper left
    const auto abs16 = [zero](__m128i v) { return _mm_max_epi16(v, _mm_sub_epi16(zero, v)); };
    const auto choose = [](__m128i mask, __m128i yes, __m128i no) {
        return _mm_or_si128(_mm_and_si128(mask, yes), _mm_andnot_si128(mask, no));
    };
    for (qsizetype i = 0; i < length; i += Bpp) {
        const __m128i b = _mm_unpacklo_epi8(loadPixel<Bpp>(previous + i), zero);
        const __m128i x = _mm_unpacklo_epi8(loadPixel<Bpp>(row + i), zero);
        const __m128i bc = _mm_sub_epi16(b, c);
        const __m128i ac = _mm_sub_epi16(a, c);
        const __m128i pa = abs16(bc);
        const __m128i pb = abs16(ac);
        const __m128i pc = abs16(_mm_add_epi16(bc, ac));
        const __m128i smallest = _mm_min_epi16(pc, _mm_min_epi16(pa, pb));
        const __m128i nearest =
            choose(_mm_cmpeq_epi16(smallest, pa), a, choose(_mm_cmpeq_epi16(smallest, pb), b, c));
        a = _mm_and_si128(_mm_add_epi16(x, nearest), _mm_set1_epi16(0xff));
        storePixel<Bpp>(row + i, _mm_packus_epi16(a, a));
        c = b;
    }
}

template <int Bpp> void subRow(uchar *row, qsizetype length)
{
    __m128i a = _mm_setzero_si128();
    for (qsizetype i = 0; i < length; i += Bpp) {
        a = _mm_add_epi8(loadPixel<Bpp>(row + i), a);
        storePixel<Bpp>(row + i, a);
    }
}

// The mean rounded down: the rounded-up mean less the odd bit.
template <int Bpp> void averageRow(uchar *row, const uchar *previous, qsizetype length)
{
    const __m128i one = _mm_set1_epi8(1);
    __m128i a = _mm_setzero_si128();
    for (qsizetype i = 0; i < length; i += Bpp) {
        const __m128i b = loadPixel<Bpp>(previous + i);
        const __m128i mean =
            _mm_sub_epi8(_mm_avg_epu8(a, b), _mm_and_si128(_mm_xor_si128(a, b), one));
        a = _mm_add_epi8(loadPixel<Bpp>(row + i), mean);
        storePixel<Bpp>(row + i, a);
    }
}

template <int Bpp>
bool unfilterVector(uchar filter, uchar *row, const uchar *previous, qsizetype length)
{
    switch (filter) {
    case 1:
        subRow<Bpp>(row, length);
        return true;
    case 3:
        averageRow<Bpp>(row, previous, length);
        return true;
    case 4:
        paethRow<Bpp>(row, previous, length);
        return true;
    default:
        return false;
    }
}

#endif

} // namespace

bool unfilterPngRowPlain(uchar filter, uchar *row, const uchar *previous, qsizetype length, int bpp)
{
    switch (filter) {
    case 0:
        return true;
    case 1:
        for (qsizetype i = bpp; i < length; ++i)
            row[i] = uchar(row[i] + row[i - bpp]);
        return true;
    case 2:
        for (qsizetype i = 0; i < length; ++i)
            row[i] = uchar(row[i] + previous[i]);
        return true;
    case 3:
        for (qsizetype i = 0; i < length; ++i) {
            const int left = i >= bpp ? row[i - bpp] : 0;
            row[i] = uchar(row[i] + ((left + previous[i]) >> 1));
        }
        return true;
    case 4:
        for (qsizetype i = 0; i < length; ++i) {
            const int left = i >= bpp ? row[i - bpp] : 0;
            const int upperLeft = i >= bpp ? previous[i - bpp] : 0;
            row[i] = uchar(row[i] + paeth(left, previous[i], upperLeft));
        }
        return true;
    default:
        return false;
    }
}

bool unfilterPngRow(uchar filter, uchar *row, const uchar *previous, qsizetype length, int bpp)
{
#ifdef PELMARIS_PNG_SSE2
    // Whole pixels of the sizes PNG has; the plain loop takes anything else.
    if ((filter == 1 || filter == 3 || filter == 4) && bpp >= 1 && length % bpp == 0) {
        switch (bpp) {
        case 1:
            return unfilterVector<1>(filter, row, previous, length);
        case 2:
            return unfilterVector<2>(filter, row, previous, length);
        case 3:
            return unfilterVector<3>(filter, row, previous, length);
        case 4:
            return unfilterVector<4>(filter, row, previous, length);
        case 6:
            return unfilterVector<6>(filter, row, previous, length);
        case 8:
            return unfilterVector<8>(filter, row, previous, length);
        default:
            break;
        }
    }
#endif
    return unfilterPngRowPlain(filter, row, previous, length, bpp);
}

} // namespace pelmaris::scan
