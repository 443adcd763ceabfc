#include "scan/pngreader.h"

#include <QByteArray>
#include <QIODevice>
#include <QRgb>
#include <QtEndian>

#include "scan/budgetedallocator.h"
#include "scan/pngcheck.h"
#include "scan/pngfilter.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <climits>
#include <csetjmp>
#include <cstring>
#include <limits>
#include <vector>

namespace pelmaris::scan {

namespace {

// Reads from the file in large pieces, whatever size of piece the library asks for.
constexpr qint64 kChunk = 64 * 1024;
// What the library may hold while it reads the header, before the decode's memory is
// reserved: its own state and the palette. Every chunk it has no use for is skipped
// unread, so nothing it allocates is sized by the file.
constexpr qint64 kHeaderAllowance = 256 * 1024;
// The library's and the inflater's state, beside the buffers counted exactly; what they
// may allocate while decoding.
constexpr qint64 kLibraryOverhead = 4 * 1024 * 1024;
// This reader's rows at full width: the row being read and the one before, up to 8 bytes
// a pixel (16-bit RGBA), and the row in 32 bits.
constexpr qint64 kRowBytesPerColumn = 2 * 8 + 4;
// The largest block: its sums of 8-bit values stay within 32 bits.
constexpr int kMaxReduction = 2048;
// The library's own limit on either side, made explicit.
constexpr png_uint_32 kMaxSide = 1'000'000;
constexpr qint64 kMaxChunk = 0x7fffffff;

qint64 ceilDiv(qint64 value, qint64 divisor)
{
    return (value + divisor - 1) / divisor;
}

// Samples a pixel holds: a palette index is one.
constexpr int channelsOf(int colorType)
{
    switch (colorType) {
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        return 2;
    case PNG_COLOR_TYPE_RGB:
        return 3;
    case PNG_COLOR_TYPE_RGB_ALPHA:
        return 4;
    default: // grey, palette
        return 1;
    }
}

png_voidp allocateForLibrary(png_structp png, png_alloc_size_t bytes)
{
    return static_cast<BudgetedAllocator *>(png_get_mem_ptr(png))->allocate(bytes);
}

void releaseForLibrary(png_structp png, png_voidp block)
{
    static_cast<BudgetedAllocator *>(png_get_mem_ptr(png))->release(block);
}

// How stored samples become QRgb (unpremultiplied), as the library's expansions give
// them: palette entries past the palette are black, a transparency key is compared in
// the picture's own depth.
struct Form {
    int colorType = 0;
    int depth = 0;
    bool key = false;
    quint16 keyGrey = 0, keyRed = 0, keyGreen = 0, keyBlue = 0;
    std::array<QRgb, 256> palette{};

    int bitsPerPixel() const { return channelsOf(colorType) * depth; }
    // The bytes a pixel takes in the row filters: 1 below a byte.
    int filterBytes() const { return std::max(1, bitsPerPixel() / 8); }
    qint64 strideOf(int pixels) const { return ceilDiv(qint64(pixels) * bitsPerPixel(), 8); }
};

} // namespace

struct PngReader::State {
    QIODevice *device = nullptr;
    const std::atomic<bool> *cancel = nullptr;
    qint64 start = 0;     // where the PNG starts in the device
    qint64 fileSize = -1; // from `start`; -1 when not known
    BudgetedAllocator memory{kHeaderAllowance};
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::vector<uchar> buffer = std::vector<uchar>(size_t(kChunk));
    size_t at = 0;  // next unread byte of `buffer`
    size_t end = 0; // bytes held in `buffer`
    QSize size;
    bool alpha = false;
    bool headerRead = false;
    bool failed = false;
    bool interlaced = false;
    Form form;
    // Where the next chunk's head lies as the library reads on, and the last head read:
    // after the header, the first pixel chunk's.
    qint64 nextHead = 8;
    uchar lastHead[8] = {};

    bool cancelled() const { return cancel && cancel->load(std::memory_order_relaxed); }

    // Bytes taken from the device so far, from `start`.
    qint64 position() const { return device->pos() - qint64(end - at) - start; }
    // Whether a chunk of `length` bytes and its checksum fit in what is left of the file,
    // its head just taken: a chunk may declare 2 GiB, which nobody allocates for a file
    // that cannot hold them.
    bool fits(quint32 length) const
    {
        return length <= kMaxChunk && (fileSize < 0 || qint64(length) + 4 <= fileSize - position());
    }

    // The library's callbacks. Errors jump back to the call that started the work; they
    // pass only through the library's own C frames and these callbacks, which hold
    // nothing to destroy.
    static void onError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
    static void onWarning(png_structp, png_const_charp) {}
    static void readData(png_structp png, png_bytep out, size_t length)
    {
        auto *s = static_cast<State *>(png_get_io_ptr(png));
        // The library reads the file in order, each chunk's head as one piece of 8 bytes.
        const bool head = s->position() == s->nextHead;
        if (!s->fill(out, length))
            png_error(png, "cut short or cancelled");
        if (head && length == 8) {
            const quint32 chunk = qFromBigEndian<quint32>(out);
            if (!s->fits(chunk))
                png_error(png, "chunk longer than the file");
            s->nextHead += 12 + qint64(chunk);
            std::memcpy(s->lastHead, out, 8);
        }
    }

    // Refills the read buffer when it is used up; false at the end or on cancel.
    bool refill()
    {
        if (at < end)
            return true;
        const qint64 n = cancelled() ? -1
                                     : device->read(reinterpret_cast<char *>(buffer.data()),
                                                    qint64(buffer.size()));
        if (n <= 0)
            return false;
        at = 0;
        end = size_t(n);
        return true;
    }

    bool fill(uchar *out, size_t length)
    {
        while (length > 0) {
            if (!refill())
                return false;
            const size_t n = std::min(length, end - at);
            std::memcpy(out, buffer.data() + at, n);
            at += n;
            out += n;
            length -= n;
        }
        return true;
    }
};

PngReader::PngReader(QIODevice *device, const std::atomic<bool> *cancel)
    : d(std::make_unique<State>())
{
    d->device = device;
    d->cancel = cancel;
    d->start = device->pos();
    if (!device->isSequential())
        d->fileSize = device->size() - d->start;
}

PngReader::~PngReader()
{
    if (d->png)
        png_destroy_read_struct(&d->png, d->info ? &d->info : nullptr, nullptr);
}

bool PngReader::reads(const QByteArray &head)
{
    return isPngSignature(head);
}

bool PngReader::readHeader()
{
    State *s = d.get();
    if (s->headerRead || s->failed)
        return s->headerRead;
    s->failed = true; // until the header is through
    s->png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, s, State::onError, State::onWarning,
                                      &s->memory, allocateForLibrary, releaseForLibrary);
    if (!s->png)
        return false;
    s->info = png_create_info_struct(s->png);
    if (!s->info)
        return false;
    if (setjmp(png_jmpbuf(s->png)))
        return false;
#if defined(PNG_SET_OPTION_SUPPORTED) && defined(PNG_MAXIMUM_INFLATE_WINDOW)
    // Streams whose window is declared too small read as the generic reader reads them.
    png_set_option(s->png, PNG_MAXIMUM_INFLATE_WINDOW, PNG_OPTION_ON);
#endif
    png_set_user_limits(s->png, kMaxSide, kMaxSide);
    png_set_chunk_malloc_max(s->png, png_alloc_size_t(kHeaderAllowance));
    png_set_chunk_cache_max(s->png, 1); // none kept
    // Only the header, palette and transparency matter to the pixels: every other chunk,
    // texts and profiles included, is skipped without being allocated.
    png_set_keep_unknown_chunks(s->png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_set_read_fn(s->png, s, State::readData);
    png_read_info(s->png, s->info);
    png_uint_32 width = 0, height = 0;
    int depth = 0, colorType = 0, interlace = 0;
    png_get_IHDR(s->png, s->info, &width, &height, &depth, &colorType, &interlace, nullptr,
                 nullptr);
    if (width == 0 || height == 0 || width > INT_MAX / 4 || height > INT_MAX ||
        std::memcmp(s->lastHead + 4, "IDAT", 4) != 0)
        return false;
    s->size = QSize(int(width), int(height));
    s->interlaced = interlace != PNG_INTERLACE_NONE;
    Form &form = s->form;
    form.colorType = colorType;
    form.depth = depth;
    s->alpha = (colorType & PNG_COLOR_MASK_ALPHA) != 0;
    png_bytep transAlpha = nullptr;
    int transCount = 0;
    png_color_16p transColor = nullptr;
    const bool trns = png_get_valid(s->png, s->info, PNG_INFO_tRNS) &&
                      png_get_tRNS(s->png, s->info, &transAlpha, &transCount, &transColor);
    if (colorType == PNG_COLOR_TYPE_PALETTE) {
        png_colorp palette = nullptr;
        int entries = 0;
        if (!png_get_PLTE(s->png, s->info, &palette, &entries))
            return false;
        for (int i = 0; i < 256; ++i) {
            const int alpha = trns && transAlpha && i < transCount ? transAlpha[i] : 255;
            form.palette[size_t(i)] =
                i < entries ? qRgba(palette[i].red, palette[i].green, palette[i].blue, alpha)
                            : qRgba(0, 0, 0, alpha);
        }
        s->alpha = trns && transAlpha && transCount > 0;
    } else if (trns && transColor && !(colorType & PNG_COLOR_MASK_ALPHA)) {
        form.key = true;
        form.keyGrey = transColor->gray;
        form.keyRed = transColor->red;
        form.keyGreen = transColor->green;
        form.keyBlue = transColor->blue;
        s->alpha = true;
    }
    s->failed = false;
    s->headerRead = true;
    return true;
}

QSize PngReader::size() const
{
    return d->headerRead ? d->size : QSize();
}

bool PngReader::hasAlpha() const
{
    return d->headerRead && d->alpha;
}

bool PngReader::ranOutOfMemory() const
{
    return d->memory.refusedAny();
}

int PngReader::reduction(QSize minimum) const
{
    if (!d->headerRead || minimum.isEmpty())
        return 1;
    return std::clamp(
        std::min(d->size.width() / minimum.width(), d->size.height() / minimum.height()), 1,
        kMaxReduction);
}

QSize PngReader::scaledSize(QSize minimum) const
{
    const int k = reduction(minimum);
    return QSize(int(ceilDiv(d->size.width(), k)), int(ceilDiv(d->size.height(), k)));
}

qint64 PngReader::memoryNeed(QSize minimum) const
{
    const QSize out = scaledSize(minimum);
    // An interlaced picture's rows come in passes over all of it: it keeps the sums of
    // every reduced pixel rather than of one band.
    const qint64 sumRows = d->interlaced ? out.height() : 1;
    return kLibraryOverhead + kChunk + qint64(d->size.width()) * kRowBytesPerColumn +
           qint64(out.width()) * sumRows * 4 * qint64(sizeof(quint32)) +
           qint64(out.width()) * out.height() * 4;
}

namespace {

// The mean of a block from its sums of blue, green, red and alpha over `count` pixels.
inline QRgb blockMean(const quint32 *sum, quint32 count)
{
    const auto mean = [count](quint32 total) { return int((total + count / 2) / count); };
    return qRgba(mean(sum[2]), mean(sum[1]), mean(sum[0]), mean(sum[3]));
}

// Averages blocks of k x k pixels into `image` as rows arrive.
struct Reducer {
    int k;
    int width;
    int height;
    bool alpha;
    quint32 *sums; // per reduced column: blue, green, red and alpha over the band so far
    QImage *image;
    int bandRows = 0;

    void add(QRgb *row, int y)
    {
        if (alpha) {
            for (int x = 0; x < width; ++x)
                row[x] = qPremultiply(row[x]);
        }
        quint32 *sum = sums;
        for (int x = 0; x < width; x += k, sum += 4) {
            const int stop = std::min(width, x + k);
            quint32 b = 0, g = 0, r = 0, a = 0;
            for (int i = x; i < stop; ++i) {
                const QRgb pixel = row[i];
                b += qBlue(pixel);
                g += qGreen(pixel);
                r += qRed(pixel);
                a += qAlpha(pixel);
            }
            sum[0] += b;
            sum[1] += g;
            sum[2] += r;
            sum[3] += a;
        }
        if (++bandRows < k && y + 1 < height)
            return;
        // The band is complete: its averages are one row of the reduced picture.
        const int outWidth = image->width();
        auto *line = reinterpret_cast<QRgb *>(image->scanLine(y / k));
        sum = sums;
        for (int ox = 0; ox < outWidth; ++ox, sum += 4)
            line[ox] = blockMean(sum, quint32(std::min(k, width - ox * k) * bandRows));
        std::fill(sums, sums + size_t(outWidth) * 4, 0u);
        bandRows = 0;
    }
};

// A 16-bit sample to 8 bits, rounded as the library's scaling rounds it.
inline int scale16(const uchar *sample)
{
    const int high = sample[0];
    return high + (((sample[1] - high + 128) * 65535) >> 24);
}

template <int Depth> inline int sample(const uchar *p, int i)
{
    if constexpr (Depth == 8)
        return p[i];
    else
        return scale16(p + 2 * i);
}

// The common forms, without palette or transparency key: what large pictures are.
template <int Depth, int ColorType> void toRgb(const uchar *p, QRgb *row, int width)
{
    constexpr int channels = channelsOf(ColorType);
    constexpr int step = channels * Depth / 8;
    for (int x = 0; x < width; ++x, p += step) {
        if constexpr (channels == 1) {
            const int g = sample<Depth>(p, 0);
            row[x] = qRgb(g, g, g);
        } else if constexpr (channels == 2) {
            const int g = sample<Depth>(p, 0);
            row[x] = qRgba(g, g, g, sample<Depth>(p, 1));
        } else if constexpr (channels == 3) {
            row[x] = qRgb(sample<Depth>(p, 0), sample<Depth>(p, 1), sample<Depth>(p, 2));
        } else {
            row[x] = qRgba(sample<Depth>(p, 0), sample<Depth>(p, 1), sample<Depth>(p, 2),
                           sample<Depth>(p, 3));
        }
    }
}

template <int Depth> void toRgbOfType(int colorType, const uchar *p, QRgb *row, int width)
{
    switch (colorType) {
    case PNG_COLOR_TYPE_GRAY:
        return toRgb<Depth, PNG_COLOR_TYPE_GRAY>(p, row, width);
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        return toRgb<Depth, PNG_COLOR_TYPE_GRAY_ALPHA>(p, row, width);
    case PNG_COLOR_TYPE_RGB:
        return toRgb<Depth, PNG_COLOR_TYPE_RGB>(p, row, width);
    default:
        return toRgb<Depth, PNG_COLOR_TYPE_RGB_ALPHA>(p, row, width);
    }
}

// Palette pictures, grey below 8 bits and transparency keys.
void toRgbOtherwise(const Form &form, const uchar *p, QRgb *row, int width)
{
    const int depth = form.depth;
    if (depth < 8) {
        const int mask = (1 << depth) - 1;
        const int perByte = 8 / depth;
        // Grey spread over 0..255 as the library expands it: 1 bit by 255, 2 by 85, 4 by 17.
        const int scale = 255 / mask;
        const int key = form.keyGrey & mask;
        for (int x = 0; x < width; ++x) {
            const int shift = 8 - depth * (x % perByte + 1);
            const int v = (p[x / perByte] >> shift) & mask;
            if (form.colorType == PNG_COLOR_TYPE_PALETTE)
                row[x] = form.palette[size_t(v)];
            else
                row[x] = qRgba(v * scale, v * scale, v * scale, form.key && v == key ? 0 : 255);
        }
        return;
    }
    if (form.colorType == PNG_COLOR_TYPE_PALETTE) {
        for (int x = 0; x < width; ++x)
            row[x] = form.palette[p[x]];
        return;
    }
    // A transparency key on 8 or 16-bit grey or RGB: compared with the stored samples.
    const int bytes = depth / 8;
    const auto raw = [bytes](const uchar *s) { return bytes == 2 ? (s[0] << 8) | s[1] : s[0]; };
    const auto scaled = [bytes](const uchar *s) { return bytes == 2 ? scale16(s) : s[0]; };
    const int keyMask = bytes == 2 ? 0xffff : 0xff;
    if (form.colorType == PNG_COLOR_TYPE_GRAY) {
        for (int x = 0; x < width; ++x, p += bytes) {
            const int g = scaled(p);
            row[x] = qRgba(g, g, g, raw(p) == (form.keyGrey & keyMask) ? 0 : 255);
        }
        return;
    }
    for (int x = 0; x < width; ++x, p += 3 * bytes) {
        const bool transparent = raw(p) == (form.keyRed & keyMask) &&
                                 raw(p + bytes) == (form.keyGreen & keyMask) &&
                                 raw(p + 2 * bytes) == (form.keyBlue & keyMask);
        row[x] = qRgba(scaled(p), scaled(p + bytes), scaled(p + 2 * bytes), transparent ? 0 : 255);
    }
}

void convertRow(const Form &form, const uchar *p, QRgb *row, int width)
{
    if (form.colorType == PNG_COLOR_TYPE_PALETTE || form.depth < 8 || form.key)
        toRgbOtherwise(form, p, row, width);
    else if (form.depth == 8)
        toRgbOfType<8>(form.colorType, p, row, width);
    else
        toRgbOfType<16>(form.colorType, p, row, width);
}

} // namespace

// The pixel chunks' data, each chunk checked against its checksum, inflated row by row.
// Reading ends where the library's own reading of the rows ends: at the stream's end
// and the checksum of the chunk that holds it; but at the first byte of data beyond the
// last row (which the library inflates to the end, only to warn about it) it stops.
struct PngReader::Rows {
    State *s;
    z_stream z{};
    bool started = false;
    bool ended = false;
    quint32 left = 0; // bytes of the current chunk's data not yet taken
    uLong crc = 0;

    explicit Rows(State *state) : s(state) {}
    ~Rows()
    {
        if (started)
            inflateEnd(&z);
    }
    Rows(const Rows &) = delete;
    Rows &operator=(const Rows &) = delete;

    void beginChunk(const uchar *head)
    {
        left = qFromBigEndian<quint32>(head);
        crc = crc32(crc32(0, nullptr, 0), head + 4, 4);
    }

    // The current chunk's checksum, its data all taken.
    bool checkChunk()
    {
        uchar stored[4];
        return s->fill(stored, 4) && qFromBigEndian<quint32>(stored) == quint32(crc);
    }

    // Points the inflater at the next data, crossing into the next pixel chunk at the
    // end of one; false when there is none (the rows are cut short), on damage and on
    // cancel.
    bool input()
    {
        while (left == 0) {
            uchar head[8];
            if (!checkChunk() || !s->fill(head, 8) || std::memcmp(head + 4, "IDAT", 4) != 0 ||
                !s->fits(qFromBigEndian<quint32>(head)))
                return false;
            beginChunk(head);
        }
        if (!s->refill())
            return false;
        z.next_in = s->buffer.data() + s->at;
        z.avail_in = uInt(std::min<size_t>(left, s->end - s->at));
        return true;
    }

    // Accounts for what the inflater took from the buffer.
    void taken()
    {
        const auto *from = s->buffer.data() + s->at;
        const size_t n = size_t(z.next_in - from);
        crc = crc32(crc, from, uInt(n));
        s->at += n;
        left -= quint32(n);
        z.avail_in = 0;
    }

    bool start()
    {
        beginChunk(s->lastHead);
        z.zalloc = BudgetedAllocator::zlibAllocateHook;
        z.zfree = BudgetedAllocator::zlibReleaseHook;
        z.opaque = &s->memory;
        // Any window size the stream declares is read with the largest window.
        if (inflateInit2(&z, MAX_WBITS) != Z_OK)
            return false;
        started = true;
        return true;
    }

    // The next row of `pixels` pixels as 8-bit QRgb into `row`; `current` and `previous`
    // hold a row's bytes after its filter byte, the previous one already unfiltered, and
    // are swapped for the next call.
    bool next(std::vector<uchar> &current, std::vector<uchar> &previous, int pixels, QRgb *row)
    {
        const Form &form = s->form;
        const auto stride = size_t(form.strideOf(pixels));
        if (s->cancelled() || !inflateRow(current.data(), stride + 1) ||
            !unfilterPngRow(current[0], current.data() + 1, previous.data() + 1, qsizetype(stride),
                            form.filterBytes()))
            return false;
        convertRow(form, current.data() + 1, row, pixels);
        current.swap(previous);
        return true;
    }

    bool inflateRow(uchar *out, size_t length)
    {
        z.next_out = out;
        z.avail_out = uInt(length);
        while (z.avail_out > 0) {
            if (ended || !input())
                return false;
            const int status = inflate(&z, Z_NO_FLUSH);
            taken();
            if (status == Z_STREAM_END)
                ended = true;
            else if (status != Z_OK)
                return false;
        }
        return true;
    }

    // After the last row: on to the stream's end, then the rest of the chunk holding it
    // and its checksum. A stream that ends in no pixel chunk is refused, as the library
    // refuses it; damage after the rows, as the library only warns of it, is not.
    bool finish()
    {
        while (!ended) {
            if (!input())
                return false;
            uchar beyond;
            z.next_out = &beyond;
            z.avail_out = 1;
            const int status = inflate(&z, Z_NO_FLUSH);
            taken();
            if (z.avail_out == 0 || status != Z_OK)
                break; // data beyond the rows, the end, or damage: nothing more to inflate
        }
        while (left > 0) {
            if (!s->refill())
                return false;
            const auto n = size_t(std::min<qint64>(left, qint64(s->end - s->at)));
            crc = crc32(crc, s->buffer.data() + s->at, uInt(n));
            s->at += n;
            left -= quint32(n);
        }
        return checkChunk();
    }
};

namespace {

// Adam7: where each pass starts and how far apart its pixels stand.
struct Pass {
    int x, y, dx, dy;
};
constexpr Pass kPasses[7] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                             {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};

} // namespace

bool PngReader::readInterlacedRows(QRgb *row, QImage &image, int k)
{
    State *s = d.get();
    const int width = s->size.width();
    const int height = s->size.height();
    const int outWidth = image.width();
    const int outHeight = image.height();
    std::vector<quint32> sums(size_t(outWidth) * size_t(outHeight) * 4, 0u);
    std::vector<uchar> current(size_t(s->form.strideOf(width)) + 1), previous(current.size());
    Rows rows(s);
    if (!rows.start())
        return false;
    for (const Pass &pass : kPasses) {
        const int passWidth = width > pass.x ? (width - pass.x + pass.dx - 1) / pass.dx : 0;
        const int passHeight = height > pass.y ? (height - pass.y + pass.dy - 1) / pass.dy : 0;
        if (passWidth == 0 || passHeight == 0)
            continue; // an empty pass has no rows, not even their filter bytes
        // Each pass starts afresh: its first row has no row above.
        std::fill(previous.begin(), previous.begin() + qsizetype(s->form.strideOf(passWidth)) + 1,
                  uchar(0));
        for (int py = 0; py < passHeight; ++py) {
            if (!rows.next(current, previous, passWidth, row))
                return false;
            const int y = pass.y + py * pass.dy;
            quint32 *line = sums.data() + size_t(y / k) * size_t(outWidth) * 4;
            for (int px = 0, x = pass.x; px < passWidth; ++px, x += pass.dx) {
                const QRgb pixel = s->alpha ? qPremultiply(row[px]) : row[px];
                quint32 *sum = line + size_t(x / k) * 4;
                sum[0] += qBlue(pixel);
                sum[1] += qGreen(pixel);
                sum[2] += qRed(pixel);
                sum[3] += qAlpha(pixel);
            }
        }
    }
    if (!rows.finish())
        return false;
    // Each reduced pixel is the mean of its block, as the rows in order give it.
    const quint32 *sum = sums.data();
    for (int oy = 0; oy < outHeight; ++oy) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(oy));
        const int blockRows = std::min(k, height - oy * k);
        for (int ox = 0; ox < outWidth; ++ox, sum += 4)
            line[ox] = blockMean(sum, quint32(std::min(k, width - ox * k) * blockRows));
    }
    return true;
}

bool PngReader::readRows(QRgb *row, quint32 *sums, QImage &image, int k)
{
    State *s = d.get();
    const int width = s->size.width();
    const auto stride = size_t(s->form.strideOf(width));
    // This row and the one above, each after its filter byte.
    std::vector<uchar> current(stride + 1), previous(stride + 1, 0);
    Reducer reducer{k, width, s->size.height(), s->alpha, sums, &image};
    Rows rows(s);
    if (!rows.start())
        return false;
    for (int y = 0; y < s->size.height(); ++y) {
        if (!rows.next(current, previous, width, row))
            return false;
        reducer.add(row, y);
    }
    return rows.finish();
}

QImage PngReader::read(QSize minimum)
{
    State *s = d.get();
    if (!s->headerRead || s->failed)
        return QImage();
    // The decode's memory is reserved now: the inflater's share of it.
    s->memory.setLimit(kLibraryOverhead);
    const int k = reduction(minimum);
    const QSize out = scaledSize(minimum);
    QImage image(out, s->alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    if (image.isNull())
        return QImage();
    std::vector<QRgb> row(static_cast<size_t>(s->size.width()));
    std::vector<quint32> sums(size_t(out.width()) * 4);
    const bool done = s->interlaced ? readInterlacedRows(row.data(), image, k)
                                    : readRows(row.data(), sums.data(), image, k);
    if (!done) {
        s->failed = true;
        return QImage();
    }
    // The chunks after the pixel data are not needed: the file is left unread there.
    return image;
}

} // namespace pelmaris::scan
