/*
 * Makes test pictures in memory: a painted QImage, JPEG bytes through libjpeg and GIF bytes
 * through giflib. CmykJpeg prepares one row and a set-up function, and JpegOfEqualRows runs the
 * compressor with them, repeating the row for the full height. PaletteGif lets giflib write
 * through the Append callback into a byte array.
 */
#include "TestPictures.h"

#include <QPainter>

#include <gif_lib.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

extern "C" {
#include <jpeglib.h>
}

namespace cv::testing {

QImage TestPicture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        // The max keeps a picture one pixel wide or high from dividing by zero. At width 5, x = 2
        // gives red 510 / 4 = 127 and blue 128.
        for (int x = 0; x < width; ++x)
            line[x] = qRgb(x * 255 / std::max(1, width - 1), y * 255 / std::max(1, height - 1),
                255 - x * 255 / std::max(1, width - 1));
    }
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(250, 240, 40));
    p.drawEllipse(QRectF(width * 0.1, height * 0.15, width * 0.3, height * 0.4));
    p.setBrush(QColor(200, 20, 20));
    // Both diameters are taken from the width, so this stays a circle whatever the picture's
    // proportions.
    p.drawEllipse(QRectF(width * 0.55, height * 0.2, width * 0.12, width * 0.12));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(width * 0.1, height * 0.7, width * 0.8, height * 0.06));
    p.setBrush(Qt::black);
    p.drawRect(QRectF(width * 0.1, height * 0.8, width * 0.8, height * 0.06));
    return image;
}

// The row must hold width times components bytes, and setUp must set size, components and colour
// space, as nothing else here does.
QByteArray JpegOfEqualRows(const std::vector<unsigned char>& row, const std::function<void(jpeg_compress_struct&)>& setUp)
{
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    // Set before jpeg_create_compress, which may already report errors through it.
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // With a null buffer libjpeg allocates the memory itself and leaves it to the caller to free.
    jpeg_mem_dest(&cinfo, &buffer, &size);
    setUp(cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW r = const_cast<unsigned char*>(row.data());
        jpeg_write_scanlines(&cinfo, &r, 1);
    }
    // Writes out the last data and settles buffer and size, so the copy has to come after it.
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    QByteArray out(reinterpret_cast<const char*>(buffer), static_cast<qsizetype>(size));
    std::free(buffer);
    return out;
}

QByteArray CmykJpeg(int width, int height, int c, int m, int y, int k)
{
    std::vector<unsigned char> row(static_cast<size_t>(width) * 4);
    for (int x = 0; x < width; ++x) {
        // Inks are stored inverted, as Adobe CMYK files have them: 0 is full ink. Inks 0, 255,
        // 255, 0 become 255, 0, 0, 255, which shows as red.
        row[4 * x] = static_cast<unsigned char>(255 - c);
        row[4 * x + 1] = static_cast<unsigned char>(255 - m);
        row[4 * x + 2] = static_cast<unsigned char>(255 - y);
        row[4 * x + 3] = static_cast<unsigned char>(255 - k);
    }
    return JpegOfEqualRows(row, [&](jpeg_compress_struct& cinfo) {
        cinfo.image_width = static_cast<JDIMENSION>(width);
        cinfo.image_height = static_cast<JDIMENSION>(height);
        cinfo.input_components = 4;
        cinfo.in_color_space = JCS_CMYK;
        // Needs in_color_space already set, and overwrites the other parameters, so the choices
        // below must follow it.
        jpeg_set_defaults(&cinfo);
        jpeg_set_colorspace(&cinfo, JCS_CMYK);
        cinfo.write_Adobe_marker = TRUE;
        jpeg_set_quality(&cinfo, 100, TRUE);
    });
}

namespace {
// Must return the number of bytes taken; giflib treats any other count as a failed write.
int Append(GifFileType* gif, const GifByteType* buf, int len)
{
    static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(buf), len);
    return len;
}
} // namespace

// Expects one byte per pixel, row after row without padding, each an index from 0 to 3.
QByteArray PaletteGif(int width, int height, const QByteArray& indices, int transparentIndex)
{
    QByteArray out;
    int err = 0;
    GifFileType* gif = EGifOpen(&out, Append, &err);
    const GifColorType colors[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    ColorMapObject* map = GifMakeMapObject(4, colors);
    // The version goes out with the screen description, so it is set before that; the transparency
    // extension belongs to 89a.
    EGifSetGifVersion(gif, true);
    EGifPutScreenDesc(gif, width, height, 2, 0, map);
    GraphicsControlBlock gcb {};
    gcb.TransparentColor = transparentIndex;
    GifByteType ext[4];
    EGifGCBToExtension(&gcb, ext);
    // A graphics control block applies to the image that follows it, so it precedes the image
    // description.
    EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, ext);
    EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr);
    for (int y = 0; y < height; ++y)
        EGifPutLine(gif, reinterpret_cast<GifPixelType*>(const_cast<char*>(indices.constData() + y * width)), width);
    // Writes the trailer and frees the GIF handle, but not the map made here, which giflib had
    // copied.
    EGifCloseFile(gif, &err);
    GifFreeMapObject(map);
    return out;
}

} // namespace cv::testing
