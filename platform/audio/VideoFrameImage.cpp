/*
 * Turns decoded video frames into QImages, applying the sample aspect by changing the width only.
 * Convert looks up the FFmpeg layout that matches the frame's memory, maps the frame and has
 * swscale convert and widen it in one pass; frames without such a layout go through Qt's own
 * conversion. The scaler context is kept in m_scaler from one call to the next, so calls on one
 * object share state and must not overlap.
 */
#include "VideoFrameImage.h"

#include <QVideoFrame>
#include <QVideoFrameFormat>

extern "C" {
#include <libavutil/pixfmt.h>
#include <libswscale/swscale.h>
}

#include <array>
#include <cmath>

namespace cv {

namespace {

struct Layout {
    AVPixelFormat format = AV_PIX_FMT_NONE;
    // Set for grey layouts too: it decides whether Convert gives the scaler a matrix and a range.
    bool yuv = false;
    bool alpha = false;
    // Read only when alpha is set.
    bool premultiplied = false;
    bool swapChroma = false; // the second and third planes come V before U
};

// The formats Qt's names stand for, byte for byte in memory; what is not
// here (sampler handles, JPEG, the IMC layouts) is left to Qt.
Layout LayoutOf(QVideoFrameFormat::PixelFormat format)
{
    using F = QVideoFrameFormat;
    // The values fill Layout by position: format, yuv, alpha, premultiplied, swapChroma. The
    // default leaves AV_PIX_FMT_NONE, which sends Convert to Qt's conversion.
    switch (format) {
    case F::Format_ARGB8888:
        return {AV_PIX_FMT_ARGB, false, true};
    case F::Format_ARGB8888_Premultiplied:
        return {AV_PIX_FMT_ARGB, false, true, true};
    case F::Format_XRGB8888:
        return {AV_PIX_FMT_0RGB};
    case F::Format_BGRA8888:
        return {AV_PIX_FMT_BGRA, false, true};
    case F::Format_BGRA8888_Premultiplied:
        return {AV_PIX_FMT_BGRA, false, true, true};
    case F::Format_BGRX8888:
        return {AV_PIX_FMT_BGR0};
    case F::Format_ABGR8888:
        return {AV_PIX_FMT_ABGR, false, true};
    case F::Format_XBGR8888:
        return {AV_PIX_FMT_0BGR};
    case F::Format_RGBA8888:
        return {AV_PIX_FMT_RGBA, false, true};
    case F::Format_RGBX8888:
        return {AV_PIX_FMT_RGB0};
    case F::Format_YUV420P:
        return {AV_PIX_FMT_YUV420P, true};
    case F::Format_YV12:
        return {AV_PIX_FMT_YUV420P, true, false, false, true};
    case F::Format_YUV422P:
        return {AV_PIX_FMT_YUV422P, true};
    case F::Format_YUV420P10:
        return {AV_PIX_FMT_YUV420P10, true};
    case F::Format_UYVY:
        return {AV_PIX_FMT_UYVY422, true};
    case F::Format_YUYV:
        return {AV_PIX_FMT_YUYV422, true};
    case F::Format_NV12:
        return {AV_PIX_FMT_NV12, true};
    case F::Format_NV21:
        return {AV_PIX_FMT_NV21, true};
    case F::Format_P010:
        return {AV_PIX_FMT_P010, true};
    case F::Format_P016:
        return {AV_PIX_FMT_P016, true};
    case F::Format_Y8:
        return {AV_PIX_FMT_GRAY8, true};
    case F::Format_Y16:
        return {AV_PIX_FMT_GRAY16, true};
    default:
        return {};
    }
}

// The matrix a frame was coded with; one that does not say is taken as
// the usual for its size (high definition from 720 lines up).
int MatrixOf(const QVideoFrameFormat& format)
{
    switch (format.colorSpace()) {
    case QVideoFrameFormat::ColorSpace_BT601:
        return SWS_CS_ITU601;
    case QVideoFrameFormat::ColorSpace_BT709:
        return SWS_CS_ITU709;
    case QVideoFrameFormat::ColorSpace_BT2020:
        return SWS_CS_BT2020;
    default:
        // Goes by the whole frame's height, not the viewport's: 1280x720 gets BT.709, 720x576 gets
        // BT.601.
        return format.frameHeight() >= 720 ? SWS_CS_ITU709 : SWS_CS_ITU601;
    }
}

} // namespace

VideoFrameImage::~VideoFrameImage()
{
    sws_freeContext(m_scaler);
}

int VideoFrameImage::DisplayWidth(int width, double sampleAspect)
{
    // An aspect that is unusable (NaN, infinite, zero, negative) or practically square keeps the
    // width, which also spares a needless rescale.
    if (!std::isfinite(sampleAspect) || sampleAspect <= 0 || std::abs(sampleAspect - 1.0) < 1e-6)
        return width;
    // 720 samples at 16:15 give 768. The floor of 1 keeps a very narrow picture from rounding to
    // no width.
    return std::max(1, int(std::lround(width * sampleAspect)));
}

// A null image means failure: an invalid frame, a failed mapping, no scaler or no memory.
QImage VideoFrameImage::Convert(const QVideoFrame& source, double sampleAspect)
{
    if (!source.isValid())
        return QImage();
    const QVideoFrameFormat format = source.surfaceFormat();
    const Layout layout = LayoutOf(format.pixelFormat());
    const QSize size = source.size();
    const QRect viewport = format.viewport();
    const bool cropped = viewport.isValid() && viewport != QRect(QPoint(0, 0), size);
    if (layout.format == AV_PIX_FMT_NONE || size.isEmpty()) {
        QImage image = source.toImage();
        if (image.isNull())
            return image;
        const int width = DisplayWidth(image.width(), sampleAspect);
        return width == image.width() ? image
                                      : image.scaled(width, image.height(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }

    // Mapping needs a non-const frame, hence the copy of the handle. From here each return must
    // come after unmap().
    QVideoFrame frame(source);
    if (!frame.map(QVideoFrame::ReadOnly))
        return QImage();
    // Planes the frame lacks stay null with a stride of 0.
    std::array<const uint8_t*, 4> planes {};
    std::array<int, 4> strides {};
    const int count = std::min(frame.planeCount(), 4);
    for (int i = 0; i < count; ++i) {
        planes[size_t(i)] = frame.bits(i);
        strides[size_t(i)] = frame.bytesPerLine(i);
    }
    if (layout.swapChroma) {
        std::swap(planes[1], planes[2]);
        std::swap(strides[1], strides[2]);
    }
    // A crop is cut from the picture at its sample size and widened after.
    const int width = cropped ? size.width() : DisplayWidth(size.width(), sampleAspect);
    const QImage::Format out = !layout.alpha ? QImage::Format_RGB32
        : layout.premultiplied               ? QImage::Format_ARGB32_Premultiplied
                                             : QImage::Format_ARGB32;
    QImage image(width, size.height(), out);
    // Reuses the context while sizes, formats and flags stay the same, otherwise frees it and
    // makes another. The result must go back into m_scaler, since the old pointer may be gone.
    m_scaler = sws_getCachedContext(m_scaler, size.width(), size.height(), layout.format, width, size.height(),
        AV_PIX_FMT_RGB32, SWS_BICUBIC | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT, nullptr, nullptr, nullptr);
    if (!m_scaler || image.isNull()) {
        frame.unmap();
        return QImage();
    }
    if (layout.yuv) {
        // Grey pictures carry the whole range unless they say otherwise.
        const QVideoFrameFormat::ColorRange range = format.colorRange();
        // Other layouts of unknown range count as limited.
        const bool full = range == QVideoFrameFormat::ColorRange_Full
            || (range == QVideoFrameFormat::ColorRange_Unknown
                && (layout.format == AV_PIX_FMT_GRAY8 || layout.format == AV_PIX_FMT_GRAY16));
        const int* coefficients = sws_getCoefficients(MatrixOf(format));
        // Set for each frame, because the cached context is not matched on matrix or range and
        // could still hold the last frame's. The output is full range; 0 and 1 << 16 leave
        // brightness, contrast and saturation unchanged.
        sws_setColorspaceDetails(m_scaler, coefficients, full ? 1 : 0, sws_getCoefficients(SWS_CS_DEFAULT), 1, 0,
            1 << 16, 1 << 16);
    }
    uint8_t* target[4] = {image.bits(), nullptr, nullptr, nullptr};
    const int targetStrides[4] = {int(image.bytesPerLine()), 0, 0, 0};
    const int lines = sws_scale(m_scaler, planes.data(), strides.data(), 0, size.height(), target, targetStrides);
    frame.unmap();
    if (lines <= 0)
        return QImage();
    if (!cropped)
        return image;
    // The viewport counts in samples, which fits only because the image is not widened yet. A 704
    // wide crop at 16:15 then becomes 751.
    const QImage part = image.copy(viewport);
    const int shown = DisplayWidth(part.width(), sampleAspect);
    return shown == part.width() ? part
                                 : part.scaled(shown, part.height(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace cv
