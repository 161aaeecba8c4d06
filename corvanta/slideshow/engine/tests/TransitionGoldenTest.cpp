/*
 * Renders transitions from one test picture to another and compares them with golden pictures or
 * lays them out on a sheet. Frame draws one step through a TransitionCompositor, which supplies
 * the random orders, so comparisons depend on its seed. The last test turns to MatchesGolden
 * itself and checks what it lets pass, what it turns down and which files it leaves behind.
 */
#include "GoldenImage.h"
#include "TestHelpers.h"
#include "TestPictures.h"
#include "TestEnvironment.h"
#include "TransitionCompositor.h"
#include "mdlImageFile.h"

#include <QDir>
#include <QFile>
#include <QPainter>

#include <gtest/gtest.h>

using namespace mdlImageFile;
using slideshow_test::PictureA;
using slideshow_test::PictureB;

namespace {

// Renders transition n at progress p, where 0 shows a and 1 shows b. The output must already have
// the size of the pictures, because DoTransition draws into it and does not resize it.
QImage Frame(cv::TransitionCompositor& c, const QImage& a, const QImage& b, double p, int n)
{
    QImage out(a.size(), QImage::Format_RGB32);
    out.fill(Qt::black);
    DoTransition(c, a, b, out, p, n, a.width(), a.height());
    return out;
}

} // namespace

// Half way through one transition of each kind, against reviewed pictures.
TEST(TransitionGolden, HalfWayFramesMatchTheReviewedPictures)
{
    const int numbers[] = {1,  2,  3,  4,  5,  8,  12, 16, 20, 22, 26, 28, 30, 34, 36, 37, 38, 42, 46,
                           48, 50, 52, 54, 60, 62, 70, 72, 76, 78, 82, 86, 88, 96, 98, 99, 101, 105, 109};
    const QImage a = PictureA(160, 120);
    const QImage b = PictureB(160, 120);
    for (int n : numbers) {
        cv::TransitionCompositor c; // a fresh compositor has the default seed
        EXPECT_TRUE(cv::testing::MatchesGolden(
            Frame(c, a, b, 0.5, n), cv::testing::DataPath(QStringLiteral("golden/transition_%1.png").arg(n))))
            << "transition " << n;
    }
}

// All 114 transitions at a quarter, half and three quarters, on one sheet for
// a person to look at (written where CV_CONTACT_SHEET says, else into the
// test's home).
TEST(TransitionGolden, ContactSheetOfEveryTransition)
{
    const int cellW = 64, cellH = 48, label = 14, perRow = 6, gap = 4;
    const double steps[] = {0.25, 0.5, 0.75};
    const QImage a = PictureA(cellW, cellH);
    const QImage b = PictureB(cellW, cellH);
    // Three cells with a one-pixel line between them and a gap on both sides: 3 * 64 + 2 + 8 =
    // 202.
    const int groupW = 3 * cellW + 2 + gap * 2;
    // Rounds up, so that a last row that is not full still gets its place; 114 transitions at 6 to
    // a row make 19 rows.
    const int rows = (kTransitionCount + perRow - 1) / perRow;
    QImage sheet(perRow * groupW, rows * (cellH + label + gap), QImage::Format_RGB32);
    sheet.fill(QColor(40, 40, 40));
    QPainter painter(&sheet);
    painter.setPen(Qt::white);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(10);
    painter.setFont(font);
    // One compositor serves all frames here, as nothing on the sheet is compared.
    cv::TransitionCompositor c;
    for (int n = 1; n <= kTransitionCount; ++n) {
        // Numbers start at 1 and places at 0: transition 8 is in column 1 of row 1, at x = 202 + 4
        // = 206 and y = 66.
        const int gx = ((n - 1) % perRow) * groupW + gap;
        const int gy = ((n - 1) / perRow) * (cellH + label + gap);
        painter.drawText(QRect(gx, gy, groupW - gap, label), Qt::AlignLeft | Qt::AlignVCenter,
                         QStringLiteral("%1 %2 %3").arg(n).arg(TransitionGroupDisplayName(n), TransitionVariantName(n)));
        for (int i = 0; i < 3; ++i)
            painter.drawImage(gx + i * (cellW + 1), gy + label, Frame(c, a, b, steps[i], n));
    }
    // Painting must be finished before the image is saved.
    painter.end();
    QString path = qEnvironmentVariable("CV_CONTACT_SHEET");
    if (path.isEmpty())
        path = QDir(cv::testing::TestHome()).filePath(QStringLiteral("contact-sheet.png"));
    EXPECT_TRUE(sheet.save(path, "PNG")) << path.toStdString();
}

// The helper itself: within tolerance passes; beyond it fails and leaves the
// rendering beside the reviewed picture.
TEST(TransitionGolden, HelperToleranceAndActualPicture)
{
    const QString dir = cv::testing::MakeTempDir(QStringLiteral("golden"));
    const QString path = dir + QStringLiteral("/frame.png");
    QImage golden(100, 100, QImage::Format_RGB32);
    golden.fill(QColor(100, 100, 100));
    ASSERT_TRUE(golden.save(path));

    QImage near = golden.copy();
    // Each channel is off by at most 3, which has to count as equal.
    near.fill(QColor(103, 97, 100));
    for (int i = 0; i < 20; ++i) // 0.2 % of the pixels may stray further
        near.setPixel(i, 0, qRgb(0, 0, 0));
    EXPECT_TRUE(cv::testing::MatchesGolden(near, path));
    // This must be asked before the first mismatch, which writes that very file.
    EXPECT_FALSE(QFile::exists(dir + QStringLiteral("/frame.actual.png")));

    // The 21st black pixel of 10000 goes beyond the 0.2 % that may stray.
    near.setPixel(20, 0, qRgb(0, 0, 0));
    EXPECT_FALSE(cv::testing::MatchesGolden(near, path));
    EXPECT_TRUE(QFile::exists(dir + QStringLiteral("/frame.actual.png")));
    // A picture of another size fails even though its colour is the same throughout.
    EXPECT_FALSE(cv::testing::MatchesGolden(golden.scaled(50, 50), path));
    // A missing golden picture is a failure, yet the rendering is still written, so there is
    // something to look at when adding a new one.
    EXPECT_FALSE(cv::testing::MatchesGolden(golden, dir + QStringLiteral("/missing.png")));
    EXPECT_TRUE(QFile::exists(dir + QStringLiteral("/missing.actual.png")));
}
