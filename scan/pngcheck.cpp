#include "scan/pngcheck.h"

#include <QtEndian>

#include <array>
#include <limits>

#include <zlib.h>

namespace pelmaris::scan {

namespace {

constexpr qsizetype kSignature = 8;
constexpr qint64 kMaxSide = 0x7fffffff;
constexpr qint64 kHuge = std::numeric_limits<qint64>::max();

// One row's bytes with its filter byte; sides are below 2^31 and pixels at most 64 bits,
// so this stays below 2^38.
qint64 rowBytes(qint64 width, qint64 bitsPerPixel)
{
    return width > 0 ? 1 + (width * bitsPerPixel + 7) / 8 : 0;
}

// rows * bytes, or kHuge when that does not fit.
qint64 timesOrHuge(qint64 rows, qint64 bytes)
{
    return bytes != 0 && rows > kHuge / bytes ? kHuge : rows * bytes;
}

} // namespace

bool isPngSignature(const QByteArray &head)
{
    return head.startsWith(QByteArrayLiteral("\x89PNG\r\n\x1a\n"));
}

int PngHeader::channels() const
{
    switch (colorType) {
    case 2: // RGB
        return 3;
    case 4: // grey and alpha
        return 2;
    case 6: // RGBA
        return 4;
    default: // grey, palette
        return 1;
    }
}

std::optional<PngHeader> readPngHeader(const QByteArray &head)
{
    if (head.size() < 33 || !isPngSignature(head) ||
        qFromBigEndian<quint32>(head.constData() + 8) != 13 || head.mid(12, 4) != "IHDR")
        return std::nullopt;
    const auto *ihdr = reinterpret_cast<const uchar *>(head.constData()) + 16;
    PngHeader header;
    header.width = qFromBigEndian<quint32>(ihdr);
    header.height = qFromBigEndian<quint32>(ihdr + 4);
    header.depth = ihdr[8];
    header.colorType = ihdr[9];
    header.interlaced = ihdr[12] == 1;
    const int depth = header.depth;
    bool depthFits = false;
    switch (header.colorType) {
    case 0:
        depthFits = depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
        break;
    case 3:
        depthFits = depth == 1 || depth == 2 || depth == 4 || depth == 8;
        break;
    case 2:
    case 4:
    case 6:
        depthFits = depth == 8 || depth == 16;
        break;
    default:
        break;
    }
    if (!depthFits || header.width < 1 || header.width > kMaxSide || header.height < 1 ||
        header.height > kMaxSide || ihdr[10] != 0 || ihdr[11] != 0 || ihdr[12] > 1)
        return std::nullopt;
    return header;
}

qint64 pngRowBytes(const QByteArray &head)
{
    const std::optional<PngHeader> header = readPngHeader(head);
    if (!header)
        return -1;
    const qint64 bits = header->bitsPerPixel();
    if (!header->interlaced)
        return timesOrHuge(header->height, rowBytes(header->width, bits));
    // Adam7: seven passes over sub-pictures, each row with its own filter byte.
    struct Pass {
        int x, y, dx, dy;
    };
    constexpr std::array<Pass, 7> passes{{{0, 0, 8, 8},
                                          {4, 0, 8, 8},
                                          {0, 4, 4, 8},
                                          {2, 0, 4, 4},
                                          {0, 2, 2, 4},
                                          {1, 0, 2, 2},
                                          {0, 1, 1, 2}}};
    qint64 total = 0;
    for (const Pass &p : passes) {
        const qint64 w = header->width > p.x ? (header->width - p.x + p.dx - 1) / p.dx : 0;
        const qint64 h = header->height > p.y ? (header->height - p.y + p.dy - 1) / p.dy : 0;
        const qint64 pass = timesOrHuge(h, rowBytes(w, bits));
        if (pass > kHuge - total)
            return kHuge;
        total += pass;
    }
    return total;
}

bool pngChunksFit(const QByteArray &png)
{
    if (!isPngSignature(png))
        return false;
    const auto *data = reinterpret_cast<const uchar *>(png.constData());
    for (qsizetype at = kSignature; at < png.size();) {
        if (png.size() - at < 12)
            return false;
        const qint64 length = qFromBigEndian<quint32>(data + at);
        if (length > png.size() - at - 12)
            return false;
        if (png.mid(at + 4, 4) == "IEND")
            return true;
        at += 12 + length;
    }
    return true;
}

bool pngInflatesBeyondItsRows(const QByteArray &png)
{
    const qint64 expected = pngRowBytes(png.left(33));
    if (expected < 0)
        return false; // not ours to judge: the decoder refuses it
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return false;
    std::array<Bytef, 64 * 1024> scratch;
    qint64 inflated = 0;
    bool beyond = false;
    bool ended = false;
    const auto *data = reinterpret_cast<const uchar *>(png.constData());
    for (qsizetype at = kSignature; !beyond && !ended && at + 12 <= png.size();) {
        const qint64 length = qFromBigEndian<quint32>(data + at);
        if (length > png.size() - at - 12)
            break; // cut short: the decoder stops there too
        if (png.mid(at + 4, 4) == "IDAT") {
            z.next_in = const_cast<Bytef *>(data + at + 8);
            z.avail_in = uInt(length);
            while (z.avail_in > 0) {
                z.next_out = scratch.data();
                z.avail_out = uInt(scratch.size());
                const int status = inflate(&z, Z_NO_FLUSH);
                inflated += qint64(scratch.size() - z.avail_out);
                if (inflated > expected) {
                    beyond = true;
                    break;
                }
                if (status != Z_OK) {
                    ended = true; // the stream's end, or damage the decoder will find
                    break;
                }
            }
        } else if (png.mid(at + 4, 4) == "IEND") {
            break;
        }
        at += 12 + length;
    }
    inflateEnd(&z);
    return beyond;
}

} // namespace pelmaris::scan
