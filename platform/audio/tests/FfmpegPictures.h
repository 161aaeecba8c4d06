#pragma once

// What the picture tests share: ffmpeg run as a tool, and how near one
// picture is to another.
#include <QImage>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <cmath>

namespace cv::testing {

// ffmpeg with these arguments; its error text, empty when it worked.
inline QString RunFfmpeg(const QStringList& arguments)
{
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"), QStringList {"-v", "error", "-y"} + arguments);
    if (!ffmpeg.waitForFinished(120000) || ffmpeg.exitStatus() != QProcess::NormalExit || ffmpeg.exitCode() != 0)
        return QStringLiteral("ffmpeg failed: ") + QString::fromUtf8(ffmpeg.readAllStandardError());
    return QString();
}

// The peak signal-to-noise ratio of b against a over the red, green and
// blue of every pixel, in dB (infinite when they are the same; 0 when the
// sizes differ).
inline double Psnr(const QImage& a, const QImage& b)
{
    if (a.size() != b.size() || a.isNull())
        return 0;
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col) {
            const double r = qRed(p[col]) - qRed(q[col]);
            const double g = qGreen(p[col]) - qGreen(q[col]);
            const double bl = qBlue(p[col]) - qBlue(q[col]);
            sum += r * r + g * g + bl * bl;
        }
    }
    const double mse = sum / (3.0 * x.width() * x.height());
    return mse == 0 ? INFINITY : 10.0 * std::log10(255.0 * 255.0 / mse);
}

} // namespace cv::testing
