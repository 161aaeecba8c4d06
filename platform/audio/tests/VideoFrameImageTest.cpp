// Frames in each pixel format a video sink hands out, made by ffmpeg from
// one test picture and laid into frames row by row at the frame's own line
// lengths, come out as ffmpeg's own conversion of the same samples.
#include "FfmpegPictures.h"
#include "TestEnvironment.h"
#include "VideoFrameImage.h"

#include <QFile>
#include <QVideoFrame>
#include <QVideoFrameFormat>

#include <gtest/gtest.h>

#include <vector>

namespace {

using F = QVideoFrameFormat;

struct Plane {
    int rowBytes;
    int rows;
};

struct Case {
    F::PixelFormat qt;
    const char* ffmpeg; // the raw samples ffmpeg writes for it
    // Each plane's bytes per row and rows, in ffmpeg's order, for a picture
    // of w x h samples.
    std::vector<Plane> (*planes)(int w, int h);
    bool chromaSwapped = false; // the frame holds V before U
};

std::vector<Plane> Planar420(int w, int h)
{
    return {{w, h}, {w / 2, h / 2}, {w / 2, h / 2}};
}
std::vector<Plane> SemiPlanar(int w, int h)
{
    return {{w, h}, {w, h / 2}};
}
std::vector<Plane> SemiPlanarWide(int w, int h)
{
    return {{2 * w, h}, {2 * w, h / 2}};
}
std::vector<Plane> Packed2(int w, int h)
{
    return {{2 * w, h}};
}
std::vector<Plane> Packed4(int w, int h)
{
    return {{4 * w, h}};
}
std::vector<Plane> Grey(int w, int h)
{
    return {{w, h}};
}

} // namespace

// 4:2:2 and 10-bit planes are left to the player's test: the frames Qt
// allocates itself give their lines too few bytes for them, while the
// backend's own frames carry FFmpeg's line lengths.
TEST(VideoFrameImage, EveryFormatShowsAsFfmpegConvertsItAtItsDisplayShape)
{
    const Case cases[] = {
        {F::Format_YUV420P, "yuv420p", Planar420},
        {F::Format_YV12, "yuv420p", Planar420, true},
        {F::Format_NV12, "nv12", SemiPlanar},
        {F::Format_NV21, "nv21", SemiPlanar},
        {F::Format_P010, "p010le", SemiPlanarWide},
        {F::Format_P016, "p016le", SemiPlanarWide},
        {F::Format_YUYV, "yuyv422", Packed2},
        {F::Format_UYVY, "uyvy422", Packed2},
        {F::Format_Y8, "gray", Grey},
        {F::Format_Y16, "gray16le", Packed2},
        {F::Format_ARGB8888, "argb", Packed4},
        {F::Format_BGRA8888, "bgra", Packed4},
        {F::Format_ABGR8888, "abgr", Packed4},
        {F::Format_RGBA8888, "rgba", Packed4},
        {F::Format_XRGB8888, "0rgb", Packed4},
        {F::Format_BGRX8888, "bgr0", Packed4},
        {F::Format_XBGR8888, "0bgr", Packed4},
        {F::Format_RGBX8888, "rgb0", Packed4},
    };
    // An odd number of chroma samples a line and wide samples: nothing
    // lines up by chance.
    constexpr int w = 854, h = 480;
    const struct {
        double aspect;
        int shown;
    } shapes[] = {{1.0, 854}, {16.0 / 15.0, 911}};
    const QString folder = cv::testing::MakeTempDir(QStringLiteral("frames"));
    cv::VideoFrameImage pictures;
    for (const Case& c : cases) {
        const QString name = QString::fromLatin1(c.ffmpeg) + (c.chromaSwapped ? "_swapped" : "");
        SCOPED_TRACE(name.toStdString());
        const QString raw = folder + "/" + name + ".raw";
        const QString source = QStringLiteral("testsrc2=size=%1x%2:rate=25:duration=0.04").arg(w).arg(h);
        QString failed = cv::testing::RunFfmpeg(
            {"-f", "lavfi", "-i", source, "-frames:v", "1", "-pix_fmt", c.ffmpeg, "-f", "rawvideo", raw});
        ASSERT_TRUE(failed.isEmpty()) << failed.toStdString();
        QFile file(raw);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray samples = file.readAll();
        std::vector<Plane> planes = c.planes(w, h);
        qsizetype total = 0;
        for (const Plane& p : planes)
            total += qsizetype(p.rowBytes) * p.rows;
        ASSERT_EQ(samples.size(), total);

        F format(QSize(w, h), c.qt);
        format.setColorSpace(F::ColorSpace_BT601);
        format.setColorRange(F::ColorRange_Video);
        QVideoFrame frame(format);
        ASSERT_TRUE(frame.map(QVideoFrame::WriteOnly));
        ASSERT_EQ(frame.planeCount(), int(planes.size()));
        const char* from = samples.constData();
        for (size_t i = 0; i < planes.size(); ++i) {
            const size_t into = c.chromaSwapped && i > 0 ? 3 - i : i;
            ASSERT_GE(frame.bytesPerLine(int(into)), planes[i].rowBytes);
            for (int row = 0; row < planes[i].rows; ++row) {
                memcpy(frame.bits(int(into)) + qsizetype(row) * frame.bytesPerLine(int(into)), from, planes[i].rowBytes);
                from += planes[i].rowBytes;
            }
        }
        frame.unmap();

        // Square samples and wide ones, by turns.
        const auto& shape = shapes[(&c - cases) % 2];
        const QString reference = folder + QStringLiteral("/%1_%2.png").arg(name).arg(shape.shown);
        failed = cv::testing::RunFfmpeg({"-f", "rawvideo", "-pix_fmt", c.ffmpeg, "-s",
            QStringLiteral("%1x%2").arg(w).arg(h), "-i", raw, "-vf",
            QStringLiteral("scale=%1:%2:flags=bicubic+accurate_rnd+full_chroma_int:in_color_matrix=bt601:"
                           "in_range=tv:out_range=pc,format=rgb24")
                .arg(shape.shown)
                .arg(h),
            reference});
        ASSERT_TRUE(failed.isEmpty()) << failed.toStdString();
        const QImage expected(reference);
        ASSERT_FALSE(expected.isNull());
        const QImage shown = pictures.Convert(frame, shape.aspect);
        ASSERT_EQ(shown.size(), QSize(shape.shown, h));
        EXPECT_GE(cv::testing::Psnr(expected, shown), 35.0);
    }
    EXPECT_TRUE(pictures.Convert(QVideoFrame()).isNull());
}
