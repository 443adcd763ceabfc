#pragma once

#include <QImage>
#include <QRgb>
#include <QSize>

#include <atomic>
#include <memory>

class QIODevice;

namespace pelmaris::scan {

// PNG through the codec library itself rather than the generic image reader: each row
// is reduced as it is read, averaging blocks of k x k pixels into the small picture, so
// a wallpaper is never held at full size, and a cancel ends the decode between rows.
// Every colour type and depth reads as 8-bit RGB32 or ARGB32_Premultiplied, without
// gamma correction, as the library gives them. The library reads the header, palette and
// transparency, skipping every other chunk unallocated, within a small allowance of
// memory; the pixel data is inflated and unfiltered here, interlaced too (its seven passes
// summed into the reduced picture), each chunk checked against its checksum, and not
// inflated past the rows. A chunk longer than what is left of the file is refused before
// anything reads it.
class PngReader {
public:
    // Reads from `device` (from its current position); `cancel` may be null.
    explicit PngReader(QIODevice *device, const std::atomic<bool> *cancel = nullptr);
    ~PngReader();
    PngReader(const PngReader &) = delete;
    PngReader &operator=(const PngReader &) = delete;

    // Whether a file starting with `head` is a PNG: its signature. This reader then has
    // the last word on it (readHeader), and no other reader tries what it refuses.
    static bool reads(const QByteArray &head);

    // Reads the chunks up to the pixel data; false when this is no PNG the library
    // reads. The rest needs a header.
    bool readHeader();

    QSize size() const;
    bool hasAlpha() const;

    // The block's side when at least `minimum` is wanted: the largest whole number that
    // leaves the reduced picture at least that large; 1 for an invalid minimum.
    int reduction(QSize minimum) const;
    // The picture's size divided by reduction(minimum), rounded up.
    QSize scaledSize(QSize minimum) const;
    // What a decode holds at most: the reduced picture, the sums of one band of rows,
    // the library's rows at full width, the inflater and the read buffer.
    qint64 memoryNeed(QSize minimum) const;

    // Decodes at scaledSize(minimum), memoryNeed(minimum) being reserved. Null on damage
    // (a file cut short included, as the library takes it), on cancel, and when the
    // inflater asked for more than its share.
    QImage read(QSize minimum);
    // Whether the header or a decode failed for want of memory within the reader's share
    // rather than for the file's sake.
    bool ranOutOfMemory() const;

private:
    struct State;
    struct Rows;
    bool readRows(QRgb *row, quint32 *sums, QImage &image, int k);
    bool readInterlacedRows(QRgb *row, QImage &image, int k);
    std::unique_ptr<State> d;
};

} // namespace pelmaris::scan
