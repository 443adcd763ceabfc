// PNG rows unfiltered by the program itself: the filters undone a pixel at a time equal
// the byte-at-a-time reference, and every form it reads, plain or interlaced, under each
// row filter, gives the very pixels the generic reader gives. Headers are judged by the
// format's rules, every pixel chunk by its checksum, and nothing is inflated past the
// rows.

#include "scan/pngcheck.h"
#include "scan/pngfilter.h"
#include "scan/pngreader.h"

#include "picturefixtures.h"

#include <QBuffer>
#include <QImageReader>
#include <QRandomGenerator>
#include <QTest>

#include <png.h>

#include <algorithm>
#include <limits>
#include <vector>

using namespace pelmaris::scan;

namespace {

struct Written {
    QByteArray bytes;
    bool ok = false;
};

void appendTo(png_structp png, png_bytep data, size_t length)
{
    static_cast<QByteArray *>(png_get_io_ptr(png))
        ->append(reinterpret_cast<const char *>(data), qsizetype(length));
}

// A picture of smooth ramps with noise over them (so every filter has work), in the given
// colour type and depth, every row under `filter` (a PNG_FILTER_* mask).
Written writePng(QSize size, int colorType, int depth, bool interlaced, int filter)
{
    const int channels = colorType == PNG_COLOR_TYPE_GRAY         ? 1
                         : colorType == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                         : colorType == PNG_COLOR_TYPE_RGB        ? 3
                                                                  : 4;
    const int bytes = depth / 8;
    const size_t stride = size_t(size.width()) * size_t(channels * bytes);
    std::vector<uchar> pixels(stride * size_t(size.height()));
    QRandomGenerator random{quint32(colorType * 100 + depth)};
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            for (int c = 0; c < channels; ++c) {
                const int value = std::clamp(
                    (x * 997 + y * 331 + c * 5000) % 60000 + int(random.bounded(2000)), 0, 65535);
                uchar *at =
                    pixels.data() + size_t(y) * stride + size_t(x * channels + c) * size_t(bytes);
                if (bytes == 2) {
                    at[0] = uchar(value >> 8);
                    at[1] = uchar(value);
                } else {
                    at[0] = uchar(value >> 8);
                }
            }
        }
    }
    Written out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return out;
    }
    png_set_write_fn(png, &out.bytes, appendTo, nullptr);
    png_set_IHDR(png, info, png_uint_32(size.width()), png_uint_32(size.height()), depth, colorType,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, filter);
    png_write_info(png, info);
    std::vector<png_bytep> rows;
    for (int y = 0; y < size.height(); ++y)
        rows.push_back(pixels.data() + size_t(y) * stride);
    png_write_image(png, rows.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    out.ok = true;
    return out;
}

// A buffer that counts the bytes read from it.
class CountingBuffer : public QBuffer {
public:
    using QBuffer::QBuffer;
    qint64 given = 0;

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        const qint64 n = QBuffer::readData(data, maxSize);
        given += std::max<qint64>(n, 0);
        return n;
    }
};

QImage readHere(const QByteArray &bytes, QSize minimum, qint64 *given = nullptr)
{
    QByteArray data = bytes;
    CountingBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    PngReader reader(&buffer);
    QImage image;
    if (PngReader::reads(bytes.left(33)) && reader.readHeader())
        image = reader.read(minimum);
    if (given)
        *given = buffer.given;
    return image;
}

// A PNG of a 4 x 4 grey picture under the given header fields.
QByteArray pngWithHeader(quint32 width, quint32 height, int depth, int colorType,
                         int compression = 0, int filter = 0, int interlace = 0)
{
    QByteArray ihdr(13, '\0');
    qToBigEndian<quint32>(width, ihdr.data());
    qToBigEndian<quint32>(height, ihdr.data() + 4);
    ihdr[8] = char(depth);
    ihdr[9] = char(colorType);
    ihdr[10] = char(compression);
    ihdr[11] = char(filter);
    ihdr[12] = char(interlace);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + picturefixtures::pngChunk("IHDR", ihdr) +
           picturefixtures::pngChunk("IDAT", qCompress(QByteArray(20, '\0')).mid(4)) +
           picturefixtures::pngChunk("IEND", {});
}

} // namespace

class TestPngRows : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void unfilteringInLanesMatchesByteByByte_data()
    {
        QTest::addColumn<int>("bpp");
        for (int bpp : {1, 2, 3, 4, 6, 8})
            QTest::newRow(qPrintable(QStringLiteral("%1 bytes a pixel").arg(bpp))) << bpp;
    }

    void unfilteringInLanesMatchesByteByByte()
    {
        QFETCH(int, bpp);
        QRandomGenerator random{quint32(bpp)};
        for (int pixels : {1, 2, 37}) {
            const qsizetype length = qsizetype(pixels) * bpp;
            std::vector<uchar> previous(static_cast<size_t>(length));
            std::vector<uchar> row(static_cast<size_t>(length));
            for (uchar filter = 0; filter <= 4; ++filter) {
                for (int round = 0; round < 20; ++round) {
                    for (qsizetype i = 0; i < length; ++i) {
                        // Runs of extremes as well as noise: ties and wrap-around in Paeth.
                        previous[size_t(i)] =
                            uchar(round % 3 ? random.bounded(256) : 255 * (i % 2));
                        row[size_t(i)] = uchar(random.bounded(256));
                    }
                    std::vector<uchar> expected = row;
                    QVERIFY(
                        unfilterPngRowPlain(filter, expected.data(), previous.data(), length, bpp));
                    QVERIFY(unfilterPngRow(filter, row.data(), previous.data(), length, bpp));
                    QVERIFY2(
                        row == expected,
                        qPrintable(QStringLiteral("filter %1, %2 pixels").arg(filter).arg(pixels)));
                }
            }
            QVERIFY(!unfilterPngRow(5, row.data(), previous.data(), length, bpp));
        }
    }

    // At full size the picture is the generic reader's, in 8 bits, premultiplied; an
    // interlaced one reduced equals the plain one reduced.
    void rowsReadHereMatchTheGenericReader_data()
    {
        QTest::addColumn<int>("colorType");
        QTest::addColumn<int>("depth");
        QTest::newRow("grey 8") << int(PNG_COLOR_TYPE_GRAY) << 8;
        QTest::newRow("grey 16") << int(PNG_COLOR_TYPE_GRAY) << 16;
        QTest::newRow("grey alpha 8") << int(PNG_COLOR_TYPE_GRAY_ALPHA) << 8;
        QTest::newRow("grey alpha 16") << int(PNG_COLOR_TYPE_GRAY_ALPHA) << 16;
        QTest::newRow("rgb 8") << int(PNG_COLOR_TYPE_RGB) << 8;
        QTest::newRow("rgb 16") << int(PNG_COLOR_TYPE_RGB) << 16;
        QTest::newRow("rgba 8") << int(PNG_COLOR_TYPE_RGB_ALPHA) << 8;
        QTest::newRow("rgba 16") << int(PNG_COLOR_TYPE_RGB_ALPHA) << 16;
    }

    void rowsReadHereMatchTheGenericReader()
    {
        QFETCH(int, colorType);
        QFETCH(int, depth);
        // Odd sizes: the last block of each row and column and Adam7's short passes.
        const QSize size(61, 37);
        const bool alpha = colorType & PNG_COLOR_MASK_ALPHA;
        for (int filter : {PNG_FILTER_NONE, PNG_FILTER_SUB, PNG_FILTER_UP, PNG_FILTER_AVG,
                           PNG_FILTER_PAETH, PNG_ALL_FILTERS}) {
            const Written plain = writePng(size, colorType, depth, false, filter);
            const Written interlaced = writePng(size, colorType, depth, true, filter);
            QVERIFY(plain.ok && interlaced.ok);
            QImage theirs = QImage::fromData(plain.bytes, "png");
            QVERIFY(!theirs.isNull());
            theirs = alpha ? theirs.convertToFormat(QImage::Format_ARGB32)
                                 .convertToFormat(QImage::Format_ARGB32_Premultiplied)
                           : theirs.convertToFormat(QImage::Format_RGB32);
            const QString where = QStringLiteral("filter mask %1").arg(filter);
            QCOMPARE(readHere(plain.bytes, size), theirs);
            QCOMPARE(readHere(interlaced.bytes, size), theirs);
            const QImage reduced = readHere(plain.bytes, QSize(20, 12));
            QVERIFY2(reduced.size() == QSize(21, 13), qPrintable(where)); // blocks of 3
            QVERIFY2(readHere(interlaced.bytes, QSize(20, 12)) == reduced, qPrintable(where));
        }
    }

    // Pixel data cut short or damaged gives no picture, interlaced or not; so does a
    // pixel chunk that fails its checksum, the one holding the last row too.
    void damagedRowsGiveNoPicture_data()
    {
        QTest::addColumn<bool>("interlaced");
        QTest::addColumn<QString>("damage");
        for (const bool interlaced : {false, true}) {
            for (const char *damage : {"cut", "garbled", "first checksum", "last checksum"})
                QTest::addRow("%s, %s", interlaced ? "interlaced" : "plain", damage)
                    << interlaced << QString::fromLatin1(damage);
        }
    }

    void damagedRowsGiveNoPicture()
    {
        QFETCH(bool, interlaced);
        QFETCH(QString, damage);
        const Written png =
            writePng({300, 200}, PNG_COLOR_TYPE_RGB_ALPHA, 16, interlaced, PNG_ALL_FILTERS);
        QVERIFY(png.ok);
        QVERIFY(!readHere(png.bytes, {30, 20}).isNull());
        QByteArray damaged = png.bytes;
        const QList<picturefixtures::PngChunkAt> chunks = picturefixtures::pngChunkList(damaged);
        QVERIFY(std::count_if(chunks.begin(), chunks.end(),
                              [](const auto &c) { return c.type == "IDAT"; }) > 2);
        if (damage == "cut") {
            damaged.truncate(damaged.size() * 2 / 3);
        } else if (damage == "garbled") {
            for (qsizetype i = damaged.size() / 2; i < damaged.size() / 2 + 64; ++i)
                damaged[i] = char(i * 37);
        } else if (damage == "last checksum") {
            damaged = picturefixtures::withBadChecksum(damaged, "IDAT");
        } else {
            const auto first = std::find_if(chunks.begin(), chunks.end(),
                                            [](const auto &c) { return c.type == "IDAT"; });
            damaged[first->at + 8 + first->length] =
                char(damaged[first->at + 8 + first->length] ^ 1);
        }
        QVERIFY(readHere(damaged, {30, 20}).isNull());
    }

    // Pixel data that goes on after the last row (here 1 GiB of zeros in a file of one
    // megabyte) is not inflated: reading ends in the chunk that holds the last row.
    void readingEndsWithTheRows()
    {
        const QByteArray png = picturefixtures::pngWithInflateTail(qint64(1) << 30);
        QVERIFY(png.size() > 1000 * 1000);
        qint64 given = 0;
        const QImage image = readHere(png, {}, &given);
        QCOMPARE(image.size(), QSize(1, 1));
        QCOMPARE(image.pixel(0, 0), qRgb(255, 0, 0));
        QVERIFY2(given < 256 * 1024, qPrintable(QString::number(given)));
    }

    // What the format forbids in a header is refused before anything is reckoned from it,
    // by the checks and the reader alike.
    void headersBreakingTheRulesAreRefused_data()
    {
        QTest::addColumn<QByteArray>("png");
        QTest::newRow("no width") << pngWithHeader(0, 4, 8, 0);
        QTest::newRow("width 2^31") << pngWithHeader(0x80000000u, 4, 8, 0);
        QTest::newRow("height 2^32 - 1") << pngWithHeader(4, 0xffffffffu, 8, 0);
        QTest::newRow("sides 2^32 - 1, 16-bit RGBA")
            << pngWithHeader(0xffffffffu, 0xffffffffu, 16, 6, 0, 0, 1);
        QTest::newRow("depth 3") << pngWithHeader(4, 4, 3, 0);
        QTest::newRow("depth 255, RGBA") << pngWithHeader(4, 4, 255, 6);
        QTest::newRow("16-bit palette") << pngWithHeader(4, 4, 16, 3);
        QTest::newRow("4-bit RGB") << pngWithHeader(4, 4, 4, 2);
        QTest::newRow("colour type 5") << pngWithHeader(4, 4, 8, 5);
        QTest::newRow("compression 1") << pngWithHeader(4, 4, 8, 0, 1);
        QTest::newRow("filter method 1") << pngWithHeader(4, 4, 8, 0, 0, 1);
        QTest::newRow("interlace method 2") << pngWithHeader(4, 4, 8, 0, 0, 0, 2);
    }

    void headersBreakingTheRulesAreRefused()
    {
        QFETCH(QByteArray, png);
        QVERIFY(pngWithHeader(4, 4, 8, 0) != png); // the sound one reads
        QVERIFY(!readHere(pngWithHeader(4, 4, 8, 0), {}).isNull());
        QVERIFY(!readPngHeader(png.left(33)));
        QCOMPARE(pngRowBytes(png.left(33)), qint64(-1));
        QVERIFY(readHere(png, {}).isNull());
    }

    // The largest sides the format allows do not overflow what is reckoned from them.
    void largestSidesAreReckonedWithoutOverflow()
    {
        const QByteArray png = pngWithHeader(0x7fffffffu, 0x7fffffffu, 16, 6, 0, 0, 1);
        QVERIFY(readPngHeader(png.left(33)));
        QCOMPARE(pngRowBytes(png.left(33)), std::numeric_limits<qint64>::max());
        QCOMPARE(pngRowBytes(pngWithHeader(0x7fffffffu, 1, 16, 6).left(33)),
                 qint64(1) + qint64(0x7fffffff) * 8);
    }
};

QTEST_MAIN(TestPngRows)
#include "tst_pngrows.moc"
