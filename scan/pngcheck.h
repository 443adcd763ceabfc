#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <optional>

namespace pelmaris::scan {

// The PNG signature, which every PNG starts with.
bool isPngSignature(const QByteArray &head);

// A PNG's header chunk as the file format allows it: both sides 1 to 2^31 - 1, a depth
// its colour type has, and the only compression and filter methods there are.
struct PngHeader {
    qint64 width = 0;
    qint64 height = 0;
    int depth = 0;
    int colorType = 0;
    bool interlaced = false;

    int channels() const;
    int bitsPerPixel() const { return channels() * depth; }
};

// The header of a PNG from its first 33 bytes; nothing when that is no PNG or its header
// breaks the format's rules.
std::optional<PngHeader> readPngHeader(const QByteArray &head);

// The bytes of pixel data a PNG's rows hold, filter bytes included, as its header
// (the first 33 bytes of the file) declares them: -1 when that is no PNG header, and
// the largest qint64 when they would not fit in one.
qint64 pngRowBytes(const QByteArray &head);

// Whether every chunk of a PNG held in memory, up to its end chunk, lies within the
// bytes: a chunk may declare up to 2 GiB, which a library allocates before it finds the
// file shorter, so no library sees a PNG that fails this.
bool pngChunksFit(const QByteArray &png);

// Whether the pixel data of a whole PNG inflates to more than its rows hold. The
// decoder inflates whatever follows the last row only to throw it away, so a small
// file can keep it busy for minutes; this stops at the first byte too many.
bool pngInflatesBeyondItsRows(const QByteArray &png);

} // namespace pelmaris::scan
