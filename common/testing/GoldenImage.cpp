/*
 * Compares a rendered picture with a stored PNG and leaves evidence beside it when they differ.
 * MatchesGolden either rewrites the PNG or loads it, counts the differing pixels and weighs the
 * count against a share of the picture's area. A failure writes the rendering and, for equal
 * sizes, a difference picture; a pass removes both, so leftovers of an earlier failure do not
 * mislead.
 */
#include "GoldenImage.h"

#include <QDir>
#include <QFileInfo>

#include <cstdlib>

namespace cv::testing {

namespace {

QString ActualPath(const QString& goldenPath)
{
    const QFileInfo info(goldenPath);
    // completeBaseName drops only the last suffix: "plot.v2.png" gives "plot.v2.actual.png", so
    // names that differ before it stay apart.
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".actual.png"));
}

QString DiffPath(const QString& goldenPath)
{
    const QFileInfo info(goldenPath);
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".diff.png"));
}

// The reviewed picture faded to a light grey, with every pixel beyond the
// tolerance in red, so a reviewer sees where the rendering strayed.
void SaveDifference(const QImage& actual, const QImage& golden, const QString& path)
{
    // Both pictures must have the same size, as the loops take their bounds from the golden one
    // and index the other with them. Converting to ARGB32 lets each scan line be read as an array
    // of QRgb, whatever format the pictures came in.
    const QImage ca = actual.convertToFormat(QImage::Format_ARGB32);
    const QImage cb = golden.convertToFormat(QImage::Format_ARGB32);
    QImage diff(cb.size(), QImage::Format_RGB32);
    for (int y = 0; y < cb.height(); ++y) {
        const auto* la = reinterpret_cast<const QRgb*>(ca.constScanLine(y));
        const auto* lb = reinterpret_cast<const QRgb*>(cb.constScanLine(y));
        auto* d = reinterpret_cast<QRgb*>(diff.scanLine(y));
        for (int x = 0; x < cb.width(); ++x) {
            const QRgb pa = la[x], pb = lb[x];
            const bool beyond = std::abs(qRed(pa) - qRed(pb)) > kGoldenChannelTolerance
                || std::abs(qGreen(pa) - qGreen(pb)) > kGoldenChannelTolerance
                || std::abs(qBlue(pa) - qBlue(pb)) > kGoldenChannelTolerance
                || std::abs(qAlpha(pa) - qAlpha(pb)) > kGoldenChannelTolerance;
            // Squeezes the grey into the top quarter of the range, so red stands out: black
            // becomes 192, and white becomes 192 + 63 = 255.
            const int g = 192 + qGray(pb) / 4;
            d[x] = beyond ? qRgb(255, 0, 0) : qRgb(g, g, g);
        }
    }
    diff.save(path, "PNG");
}

}  // namespace

qsizetype CountDifferingPixels(const QImage& a, const QImage& b, int tolerance)
{
    // Tells a size mismatch apart from a count of 0, and keeps the loops below within both
    // pictures.
    if (a.size() != b.size())
        return -1;
    const QImage ca = a.convertToFormat(QImage::Format_ARGB32);
    const QImage cb = b.convertToFormat(QImage::Format_ARGB32);
    qsizetype count = 0;
    for (int y = 0; y < ca.height(); ++y) {
        const auto* la = reinterpret_cast<const QRgb*>(ca.constScanLine(y));
        const auto* lb = reinterpret_cast<const QRgb*>(cb.constScanLine(y));
        for (int x = 0; x < ca.width(); ++x) {
            const QRgb pa = la[x];
            const QRgb pb = lb[x];
            // A pixel counts once however many channels stray, and a difference equal to the
            // tolerance still passes: with 3, red 100 against 103 matches and 100 against 104 does
            // not.
            if (std::abs(qRed(pa) - qRed(pb)) > tolerance || std::abs(qGreen(pa) - qGreen(pb)) > tolerance
                || std::abs(qBlue(pa) - qBlue(pb)) > tolerance || std::abs(qAlpha(pa) - qAlpha(pb)) > tolerance)
                ++count;
        }
    }
    return count;
}

::testing::AssertionResult MatchesGolden(const QImage& actual, const QString& goldenPath)
{
    const QString actualPath = ActualPath(goldenPath);
    // Only the value 1 switches to rewriting; unset or non-numeric text reads as 0 and compares as
    // usual.
    if (qEnvironmentVariableIntValue("CV_UPDATE_GOLDEN") == 1) {
        QDir().mkpath(QFileInfo(goldenPath).absolutePath());
        if (!actual.save(goldenPath, "PNG"))
            return ::testing::AssertionFailure() << "cannot write " << goldenPath.toStdString();
        QFile::remove(actualPath);
        QFile::remove(DiffPath(goldenPath));
        return ::testing::AssertionSuccess();
    }
    const QImage golden(goldenPath);
    // A PNG that cannot be decoded also loads as a null image, so it ends here just like a missing
    // one.
    if (golden.isNull()) {
        actual.save(actualPath, "PNG");
        return ::testing::AssertionFailure() << "no reviewed picture " << goldenPath.toStdString()
                                             << "; the rendering is in " << actualPath.toStdString();
    }
    const qsizetype differing = CountDifferingPixels(actual, golden);
    // Rounded down: 640 x 480 has 307200 pixels, whose share is 614.4, so 614 may differ. Below
    // 500 pixels the result is 0 and one differing pixel fails.
    const qsizetype allowed = qsizetype(double(golden.width()) * golden.height() * kGoldenPixelShare);
    if (differing < 0 || differing > allowed) {
        actual.save(actualPath, "PNG");
        // -1 means the sizes differ, and SaveDifference needs equal ones.
        if (differing >= 0)
            SaveDifference(actual, golden, DiffPath(goldenPath));
        ::testing::AssertionResult failure = ::testing::AssertionFailure();
        if (differing < 0)
            failure << "size " << actual.width() << " x " << actual.height() << " differs from "
                    << golden.width() << " x " << golden.height();
        else
            failure << differing << " pixels differ (at most " << allowed << " may)";
        return failure << " from " << goldenPath.toStdString() << "; the rendering is in "
                       << actualPath.toStdString();
    }
    QFile::remove(actualPath);
    QFile::remove(DiffPath(goldenPath));
    return ::testing::AssertionSuccess();
}

}  // namespace cv::testing
