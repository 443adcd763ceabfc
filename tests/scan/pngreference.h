#pragma once

// What the PNG library itself makes of a file, to hold the program's own reading
// against: the rows read as a decoder that stops after them reads them (the chunks after
// the pixel data unread), every form expanded to 8-bit RGBA, no gamma applied, and the
// stream's window taken as the largest whatever it declares, as the list's reader takes
// it. Shared by the tests and the fuzzers.

#include <QByteArray>
#include <QImage>

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <vector>

namespace pngreference {

struct Source {
    const QByteArray *bytes;
    qsizetype at = 0;
};

inline void readFrom(png_structp png, png_bytep out, size_t length)
{
    auto *source = static_cast<Source *>(png_get_io_ptr(png));
    if (qsizetype(length) > source->bytes->size() - source->at)
        png_error(png, "cut short");
    std::memcpy(out, source->bytes->constData() + source->at, length);
    source->at += qsizetype(length);
}

inline void quiet(png_structp, png_const_charp) {}
inline void fail(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

// The rows' pixels as ARGB32 (not premultiplied); null when the library refuses the file
// or its picture is larger than `maxPixels`.
inline QImage decode(const QByteArray &bytes, qint64 maxPixels = 1 << 22)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, fail, quiet);
    if (!png)
        return QImage();
    png_infop info = png_create_info_struct(png);
    Source source{&bytes};
    // Set before the jump point and only read after it, so the jump keeps them.
    auto *image = new QImage;
    auto *rows = new std::vector<png_bytep>;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        delete image;
        delete rows;
        return QImage();
    }
#if defined(PNG_SET_OPTION_SUPPORTED) && defined(PNG_MAXIMUM_INFLATE_WINDOW)
    png_set_option(png, PNG_MAXIMUM_INFLATE_WINDOW, PNG_OPTION_ON);
#endif
    png_set_read_fn(png, &source, readFrom);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    if (qint64(width) * height > maxPixels)
        png_error(png, "too large for a reference");
    const int colorType = png_get_color_type(png, info);
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(png, info) < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(png);
    if (png_get_bit_depth(png, info) == 16)
        png_set_scale_16(png);
    if (!(colorType & PNG_COLOR_MASK_COLOR))
        png_set_gray_to_rgb(png);
    png_set_filler(png, 0xff, PNG_FILLER_AFTER); // RGBA, whatever had no alpha
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    *image = QImage(int(width), int(height), QImage::Format_RGBA8888);
    if (image->isNull() || png_get_rowbytes(png, info) != size_t(width) * 4)
        png_error(png, "unexpected row size");
    for (int y = 0; y < int(height); ++y)
        rows->push_back(image->scanLine(y));
    png_read_image(png, rows->data());
    png_destroy_read_struct(&png, &info, nullptr);
    QImage out = image->convertToFormat(QImage::Format_ARGB32);
    delete image;
    delete rows;
    return out;
}

} // namespace pngreference
