// PNGs of every colour type, bit depth, interlace, transparency key, gamma and palette
// size, written by the PNG library, decoded through the list's own decoder and held
// against the library's pixels; and damaged copies of some (a checksum spoilt, the file
// cut, a length changed, in each chunk in turn) left out exactly when the library
// refuses them.

#include "platform/filesystem.h"
#include "scan/decodebudget.h"
#include "scan/picturedecoder.h"

#include "fixtures.h"
#include "picturefixtures.h"
#include "pngreference.h"

#include <QTemporaryDir>
#include <QTest>

#include <png.h>

#include <vector>

using namespace pelmaris::scan;

namespace {

struct Form {
    int colorType;
    int depth;
    bool interlaced;
    int paletteSize = 0; // palette pictures: entries in the palette
    int transparent = 0; // palette: entries with alpha; others: 1 for a key
    double gamma = 0;    // 0: no gAMA chunk
    QByteArray name() const
    {
        return QStringLiteral("type %1, %2 bits%3%4%5%6")
            .arg(colorType)
            .arg(depth)
            .arg(interlaced ? QStringLiteral(", interlaced") : QString())
            .arg(paletteSize ? QStringLiteral(", %1 entries").arg(paletteSize) : QString())
            .arg(transparent ? QStringLiteral(", transparency %1").arg(transparent) : QString())
            .arg(gamma ? QStringLiteral(", gamma %1").arg(gamma) : QString())
            .toLatin1();
    }
};

void appendTo(png_structp png, png_bytep data, size_t length)
{
    static_cast<QByteArray *>(png_get_io_ptr(png))
        ->append(reinterpret_cast<const char *>(data), qsizetype(length));
}

// A picture of `form` whose samples run through every value the depth has, written with
// small pixel chunks (several of them even for a small picture) and a text before and
// after the pixels.
QByteArray writePng(const Form &form, QSize size)
{
    const int channels = form.colorType == PNG_COLOR_TYPE_GRAY         ? 1
                         : form.colorType == PNG_COLOR_TYPE_PALETTE    ? 1
                         : form.colorType == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                         : form.colorType == PNG_COLOR_TYPE_RGB        ? 3
                                                                       : 4;
    const int maxSample = form.colorType == PNG_COLOR_TYPE_PALETTE
                              ? std::min((1 << form.depth) - 1, form.paletteSize - 1)
                              : (1 << form.depth) - 1;
    const size_t stride = (size_t(size.width()) * size_t(channels * form.depth) + 7) / 8;
    std::vector<uchar> pixels(stride * size_t(size.height()), 0);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            for (int c = 0; c < channels; ++c) {
                const int i = (y * size.width() + x) * channels + c;
                const int value =
                    int((quint64(i) * 40503u + quint64(c) * 977u) % quint64(maxSample + 1));
                uchar *row = pixels.data() + size_t(y) * stride;
                const qsizetype bit = qsizetype(x * channels + c) * form.depth;
                if (form.depth == 16) {
                    row[bit / 8] = uchar(value >> 8);
                    row[bit / 8 + 1] = uchar(value);
                } else if (form.depth == 8) {
                    row[bit / 8] = uchar(value);
                } else {
                    row[bit / 8] |= uchar(value << (8 - form.depth - bit % 8));
                }
            }
        }
    }
    QByteArray out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, appendTo, nullptr);
    png_set_compression_buffer_size(png, 256);
    png_set_IHDR(png, info, png_uint_32(size.width()), png_uint_32(size.height()), form.depth,
                 form.colorType, form.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette(size_t(std::max(form.paletteSize, 1)));
    for (size_t i = 0; i < palette.size(); ++i)
        palette[i] = {png_byte(i * 37), png_byte(255 - i * 11), png_byte(i * 101)};
    std::vector<png_byte> alphas(256);
    for (size_t i = 0; i < alphas.size(); ++i)
        alphas[i] = png_byte(i * 53);
    if (form.colorType == PNG_COLOR_TYPE_PALETTE) {
        png_set_PLTE(png, info, palette.data(), form.paletteSize);
        if (form.transparent)
            png_set_tRNS(png, info, alphas.data(), form.transparent, nullptr);
    } else if (form.transparent) {
        // A key that some pixels have: the sample values of the first pixel.
        png_color_16 key{};
        const auto sampleAt = [&](int c) {
            const uchar *p = pixels.data();
            if (form.depth == 16)
                return png_uint_16((p[2 * c] << 8) | p[2 * c + 1]);
            if (form.depth == 8)
                return png_uint_16(p[c]);
            return png_uint_16(p[0] >> (8 - form.depth));
        };
        key.gray = sampleAt(0);
        key.red = sampleAt(0);
        key.green = channels == 3 ? sampleAt(1) : 0;
        key.blue = channels == 3 ? sampleAt(2) : 0;
        png_set_tRNS(png, info, nullptr, 0, &key);
    }
    if (form.gamma)
        png_set_gAMA(png, info, form.gamma);
    png_text before{};
    before.compression = PNG_TEXT_COMPRESSION_NONE;
    before.key = const_cast<char *>("Comment");
    before.text = const_cast<char *>("before the pixels");
    png_set_text(png, info, &before, 1);
    png_write_info(png, info);
    std::vector<png_bytep> rows;
    for (int y = 0; y < size.height(); ++y)
        rows.push_back(pixels.data() + size_t(y) * stride);
    png_write_image(png, rows.data());
    png_text after = before;
    after.text = const_cast<char *>("after the pixels");
    png_set_text(png, info, &after, 1);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

QList<Form> everyForm()
{
    QList<Form> forms;
    for (const bool interlaced : {false, true}) {
        for (const int depth : {1, 2, 4, 8, 16}) {
            forms.append({PNG_COLOR_TYPE_GRAY, depth, interlaced});
            forms.append({PNG_COLOR_TYPE_GRAY, depth, interlaced, 0, 1});
            if (depth == 16)
                continue;
            // A palette of one entry, of half the indices, and of all of them; the
            // largest with every entry translucent and with a few.
            for (const int entries : {1, std::max(1, (1 << depth) / 2), 1 << depth})
                forms.append({PNG_COLOR_TYPE_PALETTE, depth, interlaced, entries});
            forms.append({PNG_COLOR_TYPE_PALETTE, depth, interlaced, 1 << depth, 1 << depth});
            forms.append({PNG_COLOR_TYPE_PALETTE, depth, interlaced, 1 << depth, 1});
        }
        for (const int depth : {8, 16}) {
            forms.append({PNG_COLOR_TYPE_RGB, depth, interlaced});
            forms.append({PNG_COLOR_TYPE_RGB, depth, interlaced, 0, 1});
            forms.append({PNG_COLOR_TYPE_GRAY_ALPHA, depth, interlaced});
            forms.append({PNG_COLOR_TYPE_RGB_ALPHA, depth, interlaced});
        }
    }
    forms.append({PNG_COLOR_TYPE_PALETTE, 8, false, 17, 9});
    for (const double gamma : {0.45455, 1.0, 2.2}) {
        forms.append({PNG_COLOR_TYPE_RGB, 8, false, 0, 0, gamma});
        forms.append({PNG_COLOR_TYPE_GRAY, 16, true, 0, 1, gamma});
    }
    return forms;
}

// Channels apart by at most one, as 16-bit samples round.
bool samePixels(const QImage &ours, const QImage &reference, QString *where)
{
    if (ours.size() != reference.size()) {
        *where = QStringLiteral("size %1 x %2").arg(ours.width()).arg(ours.height());
        return false;
    }
    const QImage a = ours.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage b = reference.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) > 1 || std::abs(qGreen(p) - qGreen(q)) > 1 ||
                std::abs(qBlue(p) - qBlue(q)) > 1 || std::abs(qAlpha(p) - qAlpha(q)) > 1) {
                *where = QStringLiteral("pixel %1, %2: %3 against %4")
                             .arg(x)
                             .arg(y)
                             .arg(p, 8, 16)
                             .arg(q, 8, 16);
                return false;
            }
        }
    }
    return true;
}

} // namespace

class TestPngConformance : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    const std::unique_ptr<pelmaris::platform::FileSystem> m_fs =
        pelmaris::platform::makeSystemFileSystem();
    int m_files = 0;

    // The picture the list's decoder makes of `bytes` at full size; null when it is
    // left out.
    QImage listed(const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(QStringLiteral("%1.png").arg(++m_files));
        if (!fixtures::writeFile(path, bytes))
            return QImage();
        PictureDecoder picture(*m_fs, path);
        DecodeBudget budget(DecodeBudget::kDefaultBytes);
        QImage image;
        if (picture.open())
            image = picture.decode(QSize(), budget).image;
        QFile::remove(path);
        return image;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void everyFormReadsAsTheLibraryReadsIt_data()
    {
        QTest::addColumn<QByteArray>("png");
        for (const Form &form : everyForm()) {
            for (const QSize size : {QSize(1, 1), QSize(13, 11)}) {
                const QByteArray png = writePng(form, size);
                QTest::addRow("%s, %dx%d", form.name().constData(), size.width(), size.height())
                    << png;
            }
        }
    }

    void everyFormReadsAsTheLibraryReadsIt()
    {
        QFETCH(QByteArray, png);
        QVERIFY(!png.isEmpty());
        const QImage reference = pngreference::decode(png);
        QVERIFY(!reference.isNull());
        const QImage ours = listed(png);
        QVERIFY(!ours.isNull());
        QString where;
        QVERIFY2(samePixels(ours, reference, &where), qPrintable(where));
    }

    // Each chunk of a few files in turn: its checksum spoilt, the file cut in its data or
    // right after its head, its length one more or one less.
    void damagedCopiesAreLeftOutWhenTheLibraryRefusesThem_data()
    {
        QTest::addColumn<QByteArray>("png");
        const Form bases[] = {{PNG_COLOR_TYPE_RGB, 8, false, 0, 0, 0.45455},
                              {PNG_COLOR_TYPE_PALETTE, 4, true, 16, 5},
                              {PNG_COLOR_TYPE_GRAY, 16, true, 0, 1}};
        for (const Form &base : bases) {
            const QByteArray png = writePng(base, QSize(40, 30));
            const QList<picturefixtures::PngChunkAt> chunks = picturefixtures::pngChunkList(png);
            for (int i = 0; i < chunks.size(); ++i) {
                const picturefixtures::PngChunkAt &c = chunks[i];
                const auto row = [&](const char *damage, const QByteArray &bytes) {
                    QTest::addRow("%s: chunk %d (%s), %s", base.name().constData(), i,
                                  c.type.constData(), damage)
                        << bytes;
                };
                QByteArray bad = png;
                const qsizetype crc = c.at + 8 + qsizetype(c.length);
                bad[crc] = char(bad[crc] ^ 0x20);
                row("bad checksum", bad);
                row("cut in its data", png.left(c.at + 8 + qsizetype(c.length) / 2));
                row("cut after its head", png.left(c.at + 8));
                for (const int change : {1, -1}) {
                    QByteArray longer = png;
                    qToBigEndian<quint32>(quint32(qint64(c.length) + change), longer.data() + c.at);
                    row(change > 0 ? "length one more" : "length one less", longer);
                }
            }
        }
    }

    void damagedCopiesAreLeftOutWhenTheLibraryRefusesThem()
    {
        QFETCH(QByteArray, png);
        const QImage reference = pngreference::decode(png);
        const QImage ours = listed(png);
        QCOMPARE(!ours.isNull(), !reference.isNull());
        QString where;
        if (!ours.isNull())
            QVERIFY2(samePixels(ours, reference, &where), qPrintable(where));
    }
};

QTEST_MAIN(TestPngConformance)
#include "tst_pngconformance.moc"
