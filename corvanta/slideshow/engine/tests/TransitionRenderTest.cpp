/*
 * Checks rules that every transition, or a whole group of them, must keep, without stored
 * pictures. Frames are compared byte by byte with the two source pictures, which differ in each
 * pixel, so a pixel tells where it came from. A test often uses one TransitionCompositor for many
 * frames, which also shows that earlier frames do not disturb later ones. Its seed governs the
 * random orders.
 */
#include "TestPictures.h"
#include "TestHelpers.h"
#include "TransitionCompositor.h"
#include "mdlImageFile.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace mdlImageFile;
using slideshow_test::PictureA;
using slideshow_test::PictureB;

namespace {

// Compares whole rows at 4 bytes a pixel, so both images must be 32-bit. The unused fourth byte
// counts too: a frame with the right colours but another value there is not the same.
bool SameBytes(const QImage& x, const QImage& y)
{
    if (x.size() != y.size())
        return false;
    for (int r = 0; r < x.height(); ++r)
        if (std::memcmp(x.constScanLine(r), y.constScanLine(r), std::size_t(x.width()) * 4) != 0)
            return false;
    return true;
}

// Pixels of the frame equal to the same pixel of the picture.
std::vector<bool> EqualPixels(const QImage& frame, const QImage& picture)
{
    // Filled row by row, so pixel x, y is at y * width + x. The picture must be at least as large
    // as the frame.
    std::vector<bool> equal;
    equal.reserve(std::size_t(frame.width()) * std::size_t(frame.height()));
    for (int y = 0; y < frame.height(); ++y) {
        const auto* f = reinterpret_cast<const QRgb*>(frame.constScanLine(y));
        const auto* p = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < frame.width(); ++x)
            equal.push_back(f[x] == p[x]);
    }
    return equal;
}

QImage Frame(cv::TransitionCompositor& c, const QImage& a, const QImage& b, double p, int n)
{
    QImage out(a.size(), QImage::Format_RGB32);
    // Neither test picture contains magenta, so a pixel the transition leaves unwritten cannot
    // pass for one of theirs.
    out.fill(Qt::magenta);
    DoTransition(c, a, b, out, p, n, a.width(), a.height());
    return out;
}

} // namespace

TEST(TransitionRendering, EveryTransitionStartsAtAAndEndsAtB)
{
    for (const QSize size : {QSize(352, 240), QSize(100, 100)}) {
        const QImage a = PictureA(size.width(), size.height());
        const QImage b = PictureB(size.width(), size.height());
        cv::TransitionCompositor c;
        for (int n = 1; n <= kTransitionCount; ++n) {
            SCOPED_TRACE(::testing::Message() << "transition " << n << " at " << size.width() << "x" << size.height());
            EXPECT_TRUE(cv::TransitionCompositor::IsEffect(TransitionEffectCode(n)));
            EXPECT_TRUE(SameBytes(Frame(c, a, b, 0.0, n), a));
            EXPECT_TRUE(SameBytes(Frame(c, a, b, 1.0, n), b));
            // Progress beyond either end counts as that end, so a late or early tick still shows a
            // whole picture.
            EXPECT_TRUE(SameBytes(Frame(c, a, b, 1.3, n), b));
            EXPECT_TRUE(SameBytes(Frame(c, a, b, -0.2, n), a));
            // Half way, every transition shows something of both.
            const QImage half = Frame(c, a, b, 0.5, n);
            EXPECT_FALSE(SameBytes(half, a));
            EXPECT_FALSE(SameBytes(half, b));
        }
    }
}

TEST(TransitionRendering, NumbersOutsideTheCatalogueCut)
{
    const QImage a = PictureA(64, 48);
    const QImage b = PictureB(64, 48);
    cv::TransitionCompositor c;
    // 115 is one past the last transition. The engine replaces 300 by a drawn number before
    // rendering; taken as it stands, it is a cut like 0.
    for (int n : {0, 115, 300, -1}) {
        EXPECT_TRUE(SameBytes(Frame(c, a, b, 0.99, n), a)) << n;
        EXPECT_TRUE(SameBytes(Frame(c, a, b, 1.0, n), b)) << n;
    }
}

TEST(TransitionRendering, RefusesPicturesOfAnotherSizeOnceReported)
{
    cv::testing::ReportCapture capture;
    const QImage a = PictureA(100, 100);
    const QImage b = PictureB(100, 100);
    const QImage small = PictureB(99, 100);
    cv::TransitionCompositor c;
    struct Case {
        const QImage* a;
        const QImage* b;
        QSize out;
        QSize frame;
    };
    // In the first four cases one of the four sizes is off by a single pixel, and the last asks
    // for a frame of no size.
    const Case cases[] = {
        {&a, &small, {100, 100}, {100, 100}},
        {&small, &b, {100, 100}, {100, 100}},
        {&a, &b, {99, 100}, {100, 100}},
        {&a, &b, {100, 100}, {100, 99}},
        {&a, &b, {100, 100}, {0, 0}},
    };
    for (const Case& k : cases) {
        QImage out(k.out, QImage::Format_RGB32);
        out.fill(Qt::magenta);
        const QImage before = out.copy();
        DoTransition(c, *k.a, *k.b, out, 0.5, 38, k.frame.width(), k.frame.height());
        // A refused call must leave the output as it was, magenta throughout.
        EXPECT_TRUE(SameBytes(out, before));
    }
    // Five refusals make one report, so a show that hits this on each tick does not flood the
    // user. The check must stop the test here, since the next lines read element 0.
    ASSERT_EQ(capture.reports.size(), 1u);
    EXPECT_EQ(capture.reports[0].procedure, QStringLiteral("DoTransition"));
    EXPECT_FALSE(capture.reports[0].silent);
}

TEST(TransitionRendering, RevealedPixelsStayRevealedAndFramesRepeat)
{
    std::vector<int> numbers;
    for (int n = 4; n <= 25; ++n) // blocks, chess, dissolves
        numbers.push_back(n);
    for (int n = 30; n <= 53; ++n) // wipes
        numbers.push_back(n);
    numbers.push_back(98);
    for (int n = 105; n <= 114; ++n) // clocks
        numbers.push_back(n);
    const QImage a = PictureA(120, 80);
    const QImage b = PictureB(120, 80);
    cv::TransitionCompositor c;
    c.SetSeed(7);
    for (int n : numbers) {
        SCOPED_TRACE(n);
        // The frame at 0.1 is the starting point, and each later step is held against the one
        // before it.
        std::vector<bool> previous = EqualPixels(Frame(c, a, b, 0.1, n), b);
        for (int step = 2; step <= 9; ++step) {
            const double p = step / 10.0;
            const QImage frame = Frame(c, a, b, p, n);
            // Drawing the same progress twice must give the same bytes, so a random order has to
            // be kept between frames and not drawn anew.
            ASSERT_TRUE(SameBytes(frame, Frame(c, a, b, p, n))) << "progress " << p;
            const std::vector<bool> now = EqualPixels(frame, b);
            std::size_t lost = 0;
            // Counts pixels that showed B a step ago and no longer do; going back to A would be
            // seen as flicker.
            for (std::size_t i = 0; i < now.size(); ++i)
                lost += previous[i] && !now[i];
            ASSERT_EQ(lost, 0u) << "pixels of B lost at progress " << p;
            previous = now;
        }
    }
}

TEST(TransitionRendering, TheSeedFixesTheRandomOrders)
{
    const QImage a = PictureA(80, 60);
    const QImage b = PictureB(80, 60);
    cv::TransitionCompositor c;
    for (int n : {4, 22, 98}) {
        c.SetSeed(1);
        const QImage first = Frame(c, a, b, 0.5, n);
        c.SetSeed(2);
        const QImage other = Frame(c, a, b, 0.5, n);
        // Going back to seed 1 must bring back its order although seed 2 was used in between, so
        // setting a seed has to replace any order already drawn.
        c.SetSeed(1);
        EXPECT_TRUE(SameBytes(Frame(c, a, b, 0.5, n), first)) << n;
        EXPECT_FALSE(SameBytes(other, first)) << n;
    }
}
