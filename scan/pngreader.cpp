#include "scan/pngreader.h"

#include <QByteArray>
#include <QIODevice>
#include <QRgb>
#include <QtEndian>

#include "scan/pngfilter.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <climits>
#include <csetjmp>
#include <cstring>
#include <vector>

namespace pelmaris::scan {

namespace {

// Reads from the file in large pieces, whatever size of piece the library asks for.
constexpr qint64 kChunk = 64 * 1024;
// Tables, the inflater's window and state, and the chunks before the pixel data,
// beside the buffers counted exactly.
constexpr qint64 kLibraryOverhead = 4 * 1024 * 1024;
// The library's own rows at full width: the row being read and the one before, up to
// 8 bytes a pixel (16-bit RGBA), with the row this reader gets in 32 bits.
constexpr qint64 kRowBytesPerColumn = 2 * 8 + 4;
// The largest block: its sums of 8-bit values stay within 32 bits.
constexpr int kMaxReduction = 2048;

qint64 ceilDiv(qint64 value, qint64 divisor)
{
    return (value + divisor - 1) / divisor;
}

} // namespace

struct PngReader::State {
    QIODevice *device = nullptr;
    const std::atomic<bool> *cancel = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::vector<uchar> buffer = std::vector<uchar>(size_t(kChunk));
    size_t at = 0;  // next unread byte of `buffer`
    size_t end = 0; // bytes held in `buffer`
    QSize size;
    bool alpha = false;
    bool headerRead = false;
    bool failed = false;
    // The last piece the library asked for, when it was a chunk's head: after the
    // header it is the first pixel chunk's, and the rows can be read without it.
    uchar lastHead[8] = {};
    bool lastWasHead = false;
    // Pixel samples as stored when this reader undoes the filters itself: 8 or 16 bits,
    // grey or colour, with or without alpha, no palette or transparency key.
    bool ownRows = false;
    int depth = 0;
    int colorType = 0;
    bool interlaced = false;

    bool cancelled() const { return cancel && cancel->load(std::memory_order_relaxed); }

    // The library's callbacks. Errors jump back to the call that started the work; they
    // pass only through the library's own C frames and these callbacks, which hold
    // nothing to destroy.
    static void onError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
    static void onWarning(png_structp, png_const_charp) {}
    static void readData(png_structp png, png_bytep out, size_t length)
    {
        auto *s = static_cast<State *>(png_get_io_ptr(png));
        if (!s->fill(out, length))
            png_error(png, "cut short or cancelled");
        s->lastWasHead = length == 8;
        if (s->lastWasHead)
            std::memcpy(s->lastHead, out, 8);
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
}

PngReader::~PngReader()
{
    if (d->png)
        png_destroy_read_struct(&d->png, d->info ? &d->info : nullptr, nullptr);
}

bool PngReader::reads(const QByteArray &head)
{
    if (head.size() < 33 || !head.startsWith(QByteArrayLiteral("\x89PNG\r\n\x1a\n")) ||
        head.mid(12, 4) != "IHDR")
        return false;
    // IHDR's last byte is the interlace method; interlaced pictures are read here only in
    // the forms this reader unfilters itself (a transparency key sends them back).
    const int depth = uchar(head[24]), colorType = uchar(head[25]);
    return head[28] == 0 || ((depth == 8 || depth == 16) && colorType != PNG_COLOR_TYPE_PALETTE);
}

bool PngReader::readHeader()
{
    State *s = d.get();
    if (s->headerRead || s->failed)
        return s->headerRead;
    s->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, s, State::onError, State::onWarning);
    if (!s->png)
        return false;
    s->info = png_create_info_struct(s->png);
    if (!s->info)
        return false;
    if (setjmp(png_jmpbuf(s->png))) {
        s->failed = true;
        return false;
    }
#if defined(PNG_SET_OPTION_SUPPORTED) && defined(PNG_MAXIMUM_INFLATE_WINDOW)
    // Streams whose window is declared too small read as the generic reader reads them.
    png_set_option(s->png, PNG_MAXIMUM_INFLATE_WINDOW, PNG_OPTION_ON);
#endif
    png_set_read_fn(s->png, s, State::readData);
    png_read_info(s->png, s->info);
    png_uint_32 width = 0, height = 0;
    int depth = 0, colorType = 0, interlace = 0;
    png_get_IHDR(s->png, s->info, &width, &height, &depth, &colorType, &interlace, nullptr,
                 nullptr);
    if (width == 0 || height == 0 || width > INT_MAX / 4 || height > INT_MAX) {
        s->failed = true;
        return false;
    }
    s->size = QSize(int(width), int(height));
    s->depth = depth;
    s->colorType = colorType;
    s->alpha = (colorType & PNG_COLOR_MASK_ALPHA) != 0;
    // The library's unfiltering of pixels wider than four bytes goes a byte at a time;
    // the common forms are read from the pixel chunks here instead. The library has
    // just read the first one's head, and is not called again.
    s->ownRows = (depth == 8 || depth == 16) && colorType != PNG_COLOR_TYPE_PALETTE &&
                 !png_get_valid(s->png, s->info, PNG_INFO_tRNS) && s->lastWasHead &&
                 std::memcmp(s->lastHead + 4, "IDAT", 4) == 0;
    s->interlaced = interlace != PNG_INTERLACE_NONE;
    if (s->ownRows) {
        s->headerRead = true;
        return true;
    }
    if (s->interlaced) {
        // Seven passes over the whole picture: the generic reader takes the other forms.
        s->failed = true;
        return false;
    }
    // Every form to 8-bit BGRA (ARGB on a big-endian machine), which is QRgb in memory.
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(s->png);
    if (colorType == PNG_COLOR_TYPE_GRAY && depth < 8)
        png_set_expand_gray_1_2_4_to_8(s->png);
    if (png_get_valid(s->png, s->info, PNG_INFO_tRNS)) {
        png_set_tRNS_to_alpha(s->png);
        s->alpha = true;
    }
    if (depth == 16)
        png_set_scale_16(s->png);
    if (!(colorType & PNG_COLOR_MASK_COLOR))
        png_set_gray_to_rgb(s->png);
    if (Q_BYTE_ORDER == Q_LITTLE_ENDIAN) {
        png_set_bgr(s->png);
        if (!s->alpha)
            png_set_filler(s->png, 0xff, PNG_FILLER_AFTER);
    } else if (s->alpha) {
        png_set_swap_alpha(s->png);
    } else {
        png_set_filler(s->png, 0xff, PNG_FILLER_BEFORE);
    }
    png_read_update_info(s->png, s->info);
    if (png_get_rowbytes(s->png, s->info) != size_t(width) * 4) {
        s->failed = true;
        return false;
    }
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

// Averages blocks of k x k pixels into `image` as rows arrive. Trivially destroyed: a
// read error of the library jumps over it.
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

// Reads every row through the library. Only trivially destroyed objects live here: a
// read error jumps out of this frame.
void reduceRows(png_structp png, QRgb *row, Reducer &reducer, const std::atomic<bool> *cancel,
                bool &cancelled)
{
    for (int y = 0; y < reducer.height; ++y) {
        if (cancel && cancel->load(std::memory_order_relaxed)) {
            cancelled = true;
            return;
        }
        png_read_row(png, reinterpret_cast<png_bytep>(row), nullptr);
        reducer.add(row, y);
    }
}

// The library's errors land here; nothing is changed after the jump point is set.
bool reduceRowsGuarded(png_structp png, QRgb *row, Reducer &reducer,
                       const std::atomic<bool> *cancel, bool &cancelled)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    reduceRows(png, row, reducer, cancel, cancelled);
    return true;
}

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

constexpr int channelsOf(int colorType)
{
    switch (colorType) {
    case PNG_COLOR_TYPE_GRAY:
        return 1;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        return 2;
    case PNG_COLOR_TYPE_RGB:
        return 3;
    default:
        return 4;
    }
}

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

} // namespace

// The pixel chunks' data, checked against their checksums, inflated row by row. The
// stream's own checksum is not checked, as the library only warns about it.
struct PngReader::Rows {
    State *s;
    z_stream z{};
    bool started = false;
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

    // Points the inflater at the next data, crossing into the next pixel chunk at the
    // end of one; false when there is none (the rows are cut short) or on cancel.
    bool input()
    {
        while (left == 0) {
            uchar tail[12];
            if (!s->fill(tail, 12) || qFromBigEndian<quint32>(tail) != quint32(crc) ||
                std::memcmp(tail + 8, "IDAT", 4) != 0)
                return false;
            beginChunk(tail + 4);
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
        uchar head[2];
        for (uchar &byte : head) {
            if (!input())
                return false;
            byte = s->buffer[s->at];
            crc = crc32(crc, &byte, 1);
            ++s->at;
            --left;
        }
        // Deflate, no preset dictionary, a valid check; any window size is read with the
        // largest window.
        if ((head[0] & 0x0f) != 8 || (head[0] >> 4) > 7 || (head[1] & 0x20) ||
            ((head[0] << 8) | head[1]) % 31 != 0)
            return false;
        if (inflateInit2(&z, -MAX_WBITS) != Z_OK)
            return false;
        started = true;
        return true;
    }

    // The next row of `pixels` pixels as 8-bit QRgb into `row`; `current` and `previous`
    // hold a row's bytes after its filter byte, the previous one already unfiltered, and
    // are swapped for the next call.
    bool next(std::vector<uchar> &current, std::vector<uchar> &previous, int pixels, QRgb *row)
    {
        const int bpp = channelsOf(s->colorType) * s->depth / 8;
        const size_t stride = size_t(pixels) * size_t(bpp);
        if (s->cancelled() || !inflateRow(current.data(), stride + 1) ||
            !unfilterPngRow(current[0], current.data() + 1, previous.data() + 1, qsizetype(stride),
                            bpp))
            return false;
        if (s->depth == 8)
            toRgbOfType<8>(s->colorType, current.data() + 1, row, pixels);
        else
            toRgbOfType<16>(s->colorType, current.data() + 1, row, pixels);
        current.swap(previous);
        return true;
    }

    bool inflateRow(uchar *out, size_t length)
    {
        z.next_out = out;
        z.avail_out = uInt(length);
        while (z.avail_out > 0) {
            if (!input())
                return false;
            const int status = inflate(&z, Z_NO_FLUSH);
            taken();
            if (status == Z_STREAM_END)
                return z.avail_out == 0;
            if (status != Z_OK)
                return false;
        }
        return true;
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
    const size_t bpp = size_t(channelsOf(s->colorType) * s->depth / 8);
    const int outWidth = image.width();
    const int outHeight = image.height();
    std::vector<quint32> sums(size_t(outWidth) * size_t(outHeight) * 4, 0u);
    std::vector<uchar> current(size_t(width) * bpp + 1), previous(current.size());
    Rows rows(s);
    if (!rows.start())
        return false;
    for (const Pass &pass : kPasses) {
        const int passWidth = width > pass.x ? (width - pass.x + pass.dx - 1) / pass.dx : 0;
        const int passHeight = height > pass.y ? (height - pass.y + pass.dy - 1) / pass.dy : 0;
        if (passWidth == 0 || passHeight == 0)
            continue; // an empty pass has no rows, not even their filter bytes
        // Each pass starts afresh: its first row has no row above.
        std::fill(previous.begin(), previous.begin() + qsizetype(size_t(passWidth) * bpp) + 1,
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

bool PngReader::readOwnRows(QRgb *row, quint32 *sums, QImage &image, int k)
{
    State *s = d.get();
    const int width = s->size.width();
    const size_t stride = size_t(width) * size_t(channelsOf(s->colorType) * s->depth / 8);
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
    return true;
}

QImage PngReader::read(QSize minimum)
{
    State *s = d.get();
    if (!s->headerRead || s->failed)
        return QImage();
    const int k = reduction(minimum);
    const QSize out = scaledSize(minimum);
    QImage image(out, s->alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    if (image.isNull())
        return QImage();
    std::vector<QRgb> row(static_cast<size_t>(s->size.width()));
    std::vector<quint32> sums(size_t(out.width()) * 4);
    bool done = false;
    if (s->ownRows && s->interlaced) {
        done = readInterlacedRows(row.data(), image, k);
    } else if (s->ownRows) {
        done = readOwnRows(row.data(), sums.data(), image, k);
    } else {
        Reducer reducer{k, s->size.width(), s->size.height(), s->alpha, sums.data(), &image};
        bool cancelled = false;
        done = reduceRowsGuarded(s->png, row.data(), reducer, s->cancel, cancelled) && !cancelled;
    }
    if (!done) {
        s->failed = true;
        return QImage();
    }
    // The chunks after the pixel data are not needed: the file is left unread there.
    return image;
}

} // namespace pelmaris::scan
