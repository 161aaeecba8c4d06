#include "JpegCodec.h"

#include <QString>

#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" {
#include <jerror.h>
#include <jpeglib.h>
}

namespace cv::jpeg {

namespace {

// libjpeg reports fatal errors through a callback that must not return; we
// jump back to the caller's recovery point. The functions below create every
// object with a destructor before setjmp, so the jump skips none.
struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// The kind of a JPEG file that libjpeg refused for what it is, not for
// damage; empty for other errors.
QString KindOfRefusal(const jpeg_error_mgr& err)
{
    switch (err.msg_code) {
    case JERR_BAD_PRECISION:
        return QStringLiteral("%1-bit JPEG").arg(err.msg_parm.i[0]);
    case JERR_SOF_UNSUPPORTED:
        switch (err.msg_parm.i[0]) {
        case 0xC3:
        case 0xCB:
            return QStringLiteral("lossless JPEG");
        case 0xC5:
        case 0xC6:
        case 0xC7:
        case 0xCD:
        case 0xCE:
        case 0xCF:
            return QStringLiteral("hierarchical JPEG");
        default:
            return QStringLiteral("JPEG of process %1").arg(err.msg_parm.i[0] - 0xC0);
        }
    default:
        return QString();
    }
}

void OnError(j_common_ptr info)
{
    auto* err = reinterpret_cast<ErrorManager*>(info->err);
    (*info->err->format_message)(info, err->message);
    std::longjmp(err->jump, 1);
}

void OnMessage(j_common_ptr, int) { }

void InitErrors(ErrorManager& err)
{
    jpeg_std_error(&err.pub);
    err.pub.error_exit = OnError;
    err.pub.emit_message = OnMessage;
    err.message[0] = 0;
}

inline int Mul255(int a, int b)
{
    const int t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}

} // namespace

bool ReadHeader(std::FILE* file, Header& header, QString* unreadableKind)
{
    jpeg_decompress_struct cinfo;
    ErrorManager err;
    InitErrors(err);
    cinfo.err = &err.pub;
    if (setjmp(err.jump)) {
        if (unreadableKind)
            *unreadableKind = KindOfRefusal(err.pub);
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, file);
    jpeg_read_header(&cinfo, TRUE);
    header.width = static_cast<int>(cinfo.image_width);
    header.height = static_cast<int>(cinfo.image_height);
    header.components = cinfo.num_components;
    jpeg_destroy_decompress(&cinfo);
    return true;
}

bool ReadHeader(const QByteArray& data, Header& header, QString* unreadableKind)
{
    jpeg_decompress_struct cinfo;
    ErrorManager err;
    InitErrors(err);
    cinfo.err = &err.pub;
    if (setjmp(err.jump)) {
        if (unreadableKind)
            *unreadableKind = KindOfRefusal(err.pub);
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(
        &cinfo, reinterpret_cast<const unsigned char*>(data.constData()), static_cast<unsigned long>(data.size()));
    jpeg_read_header(&cinfo, TRUE);
    header.width = static_cast<int>(cinfo.image_width);
    header.height = static_cast<int>(cinfo.image_height);
    header.components = cinfo.num_components;
    jpeg_destroy_decompress(&cinfo);
    return true;
}

namespace {

// Decodes into out, or, with a target, straight into its rows (the file's
// size, Format_RGB32, grey files as grey colours).
bool DecodeTo(const QByteArray& data, QSize atLeast, QImage* target, QImage& out, QString* error)
{
    jpeg_decompress_struct cinfo;
    ErrorManager err;
    InitErrors(err);
    cinfo.err = &err.pub;
    QImage image;
    std::vector<unsigned char> row;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        if (error)
            *error = QString::fromLatin1(err.message);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    // libjpeg's own bound on its working memory (a progressive file keeps
    // every coefficient: a 12000 x 9000 photo needs about 330 MB); above it
    // the codec stops with an error instead of taking the machine's memory.
    cinfo.mem->max_memory_to_use = 1024L * 1024 * 1024;
    jpeg_mem_src(
        &cinfo, reinterpret_cast<const unsigned char*>(data.constData()), static_cast<unsigned long>(data.size()));
    jpeg_read_header(&cinfo, TRUE);

    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    const bool grey = cinfo.jpeg_color_space == JCS_GRAYSCALE;
    cinfo.out_color_space = cmyk ? JCS_CMYK : (grey && !target ? JCS_GRAYSCALE : JCS_EXT_BGRX);
    // Adobe's writers store CMYK inverted; the Adobe marker tells.
    const bool inverted = cmyk && cinfo.saw_Adobe_marker;

    if (!target && atLeast.isValid() && atLeast.width() > 0 && atLeast.height() > 0) {
        for (unsigned denom = 8; denom > 1; denom /= 2) {
            cinfo.scale_num = 1;
            cinfo.scale_denom = denom;
            jpeg_calc_output_dimensions(&cinfo);
            if (static_cast<int>(cinfo.output_width) >= atLeast.width()
                && static_cast<int>(cinfo.output_height) >= atLeast.height())
                break;
            cinfo.scale_denom = 1;
        }
    }
    cinfo.dct_method = JDCT_ISLOW;
    jpeg_start_decompress(&cinfo);
    const int w = static_cast<int>(cinfo.output_width);
    const int h = static_cast<int>(cinfo.output_height);
    if (target) {
        if (target->size() != QSize(w, h) || target->format() != QImage::Format_RGB32) {
            jpeg_destroy_decompress(&cinfo);
            if (error)
                *error = QStringLiteral("the picture is not of the size asked for");
            return false;
        }
        image = *target; // shares the caller's pixels: rows are written in place
    } else {
        image = QImage(w, h, grey ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
    }
    if (image.isNull()) {
        jpeg_destroy_decompress(&cinfo);
        if (error)
            *error = QStringLiteral("not enough memory");
        return false;
    }
    if (cmyk)
        row.resize(static_cast<size_t>(w) * 4);
    // Written through the shared pixels, so a target is not copied.
    uchar* const bits = const_cast<uchar*>(image.constBits());
    const qsizetype bpl = image.bytesPerLine();
    while (cinfo.output_scanline < cinfo.output_height) {
        const int y = static_cast<int>(cinfo.output_scanline);
        if (!cmyk) {
            JSAMPROW dst = bits + y * bpl;
            jpeg_read_scanlines(&cinfo, &dst, 1);
            continue;
        }
        JSAMPROW src = row.data();
        jpeg_read_scanlines(&cinfo, &src, 1);
        auto* line = reinterpret_cast<QRgb*>(bits + y * bpl);
        for (int x = 0; x < w; ++x) {
            int c = src[4 * x], m = src[4 * x + 1], ye = src[4 * x + 2], k = src[4 * x + 3];
            if (!inverted) {
                c = 255 - c;
                m = 255 - m;
                ye = 255 - ye;
                k = 255 - k;
            }
            // Now each value is 255 - ink: the colour is (1 - ink) x (1 - black).
            line[x] = qRgb(Mul255(c, k), Mul255(m, k), Mul255(ye, k));
        }
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    out = image;
    return true;
}

} // namespace

bool Decode(const QByteArray& data, QSize atLeast, QImage& out, QString* error)
{
    return DecodeTo(data, atLeast, nullptr, out, error);
}

bool DecodeInto(const QByteArray& data, QImage& target, QString* error)
{
    QImage shared;
    return DecodeTo(data, QSize(), &target, shared, error);
}

bool Encode(const QImage& source, int quality, QByteArray& out)
{
    jpeg_compress_struct cinfo;
    ErrorManager err;
    InitErrors(err);
    cinfo.err = &err.pub;
    const bool grey = source.format() == QImage::Format_Grayscale8;
    const QImage image = grey ? source : source.convertToFormat(QImage::Format_RGB32);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&cinfo);
        std::free(buffer);
        return false;
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(image.width());
    cinfo.image_height = static_cast<JDIMENSION>(image.height());
    cinfo.input_components = grey ? 1 : 4;
    cinfo.in_color_space = grey ? JCS_GRAYSCALE : JCS_EXT_BGRX;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality < 1 ? 1 : (quality > 100 ? 100 : quality), TRUE);
    if (quality >= 90) {
        // Fine settings keep full colour resolution, as a best-quality copy should.
        cinfo.comp_info[0].h_samp_factor = 1;
        cinfo.comp_info[0].v_samp_factor = 1;
    }
    cinfo.dct_method = JDCT_ISLOW;
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        auto row = const_cast<JSAMPROW>(image.constScanLine(static_cast<int>(cinfo.next_scanline)));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    out = QByteArray(reinterpret_cast<const char*>(buffer), static_cast<qsizetype>(size));
    std::free(buffer);
    return true;
}

} // namespace cv::jpeg
