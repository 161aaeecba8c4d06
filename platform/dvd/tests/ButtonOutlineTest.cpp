#include "ButtonOutline.h"

#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace cv::dvd;

// The PNG put together from one picture per box holds exactly the pixels of
// the outlines drawn on one whole frame: boxes inside, on every edge of the
// frame, overlapping, tiny, on NTSC and PAL frames.
TEST(ButtonOutline, TheWrittenPictureIsTheOneDrawnOnTheWholeFrame)
{
    struct Case {
        const char* name;
        QSize frame;
        QList<QRect> boxes;
    };
    const Case cases[] = {
        {"one inside", {720, 480}, {QRect(100, 100, 200, 100)}},
        {"frame corners", {720, 480}, {QRect(0, 0, 50, 40), QRect(670, 440, 50, 40), QRect(0, 440, 30, 40)}},
        {"overlapping", {720, 480}, {QRect(100, 100, 200, 100), QRect(150, 150, 200, 100), QRect(120, 120, 2, 2)}},
        {"PAL whole frame", {720, 576}, {QRect(0, 0, 720, 576), QRect(300, 500, 120, 76)}},
        {"none", {720, 480}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ButtonOutline.png"));
        ASSERT_TRUE(ButtonOutline::Write(c.boxes, c.frame, path));
        QImage written(path);
        ASSERT_FALSE(written.isNull());
        EXPECT_TRUE(written.hasAlphaChannel());
        written = written.convertToFormat(QImage::Format_ARGB32);
        const QImage drawn = ButtonOutline::Draw(c.boxes, c.frame);
        ASSERT_EQ(written.size(), drawn.size());
        int differing = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                differing += written.pixel(x, y) != drawn.pixel(x, y);
        EXPECT_EQ(differing, 0);
        if (!c.boxes.isEmpty()) {
            const QRect& b = c.boxes.front();
            EXPECT_EQ(qAlpha(drawn.pixel(b.left() + 1, b.top() + 1)), 255);
        }
    }
}
