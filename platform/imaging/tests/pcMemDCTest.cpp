// The memory bitmap lives in common/; its test needs a GUI application for
// screen pixmaps, which this test program has.
#include "pcMemDC.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <gtest/gtest.h>

namespace {

QImage Filled(int w, int h, QRgb c)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(c);
    return image;
}

TEST(pcMemDC, BufferOnlyGrowsAndEachGrowthStartsEmpty)
{
    pcMemDC dc;
    EXPECT_EQ(dc.Width(), 0);
    EXPECT_EQ(dc.Height(), 0);
    EXPECT_EQ(dc.hdc(), nullptr);
    EXPECT_TRUE(dc.Picture().isNull());

    dc.CreateFromHBitmap(Filled(120, 90, qRgb(255, 0, 0)));
    EXPECT_EQ(dc.Width(), 120);
    EXPECT_EQ(dc.Height(), 90);
    EXPECT_NE(dc.hdc(), nullptr);
    dc.CreateFromPicture(QPixmap::fromImage(Filled(100, 100, qRgb(0, 0, 255))));
    EXPECT_EQ(dc.Width(), 120);
    EXPECT_EQ(dc.Height(), 100);
    const QImage all = dc.Picture().toImage();
    EXPECT_EQ(all.size(), QSize(120, 100));
    EXPECT_EQ(all.pixel(50, 50), qRgb(0, 0, 255));
    EXPECT_EQ(all.pixel(110, 50), qRgb(0, 0, 0)); // the red copy went with the growth

    dc.SetWidth(10);
    EXPECT_EQ(dc.Width(), 120);
    // A smaller bitmap later keeps the rest of the buffer as it was.
    dc.CreateFromHBitmap(Filled(10, 10, qRgb(0, 255, 0)));
    const QImage again = dc.Picture().toImage();
    EXPECT_EQ(again.pixel(5, 5), qRgb(0, 255, 0));
    EXPECT_EQ(again.pixel(50, 50), qRgb(0, 0, 255));
}

TEST(pcMemDC, PaintsTheWholeBufferIntoACellAndPicturesOutliveIt)
{
    QPixmap part;
    QImage cell(200, 150, QImage::Format_RGB32);
    cell.fill(qRgb(255, 255, 255));
    {
        pcMemDC dc;
        QImage picture = Filled(60, 40, qRgb(10, 20, 30));
        picture.setPixel(59, 39, qRgb(250, 0, 0));
        dc.CreateFromHBitmap(picture);
        QPainter p(&cell);
        dc.PaintPicture(p, 70, 55, -1, -1, 0, 0, pcMemDC::SRCCOPY);
        part = dc.Picture(50, 30, 10, 10);
    }
    EXPECT_EQ(cell.pixel(69, 55), qRgb(255, 255, 255));
    EXPECT_EQ(cell.pixel(70, 55), qRgb(10, 20, 30));
    EXPECT_EQ(cell.pixel(129, 94), qRgb(250, 0, 0));
    EXPECT_EQ(cell.pixel(130, 95), qRgb(255, 255, 255));
    ASSERT_EQ(part.size(), QSize(10, 10));
    EXPECT_EQ(part.toImage().pixel(9, 9), qRgb(250, 0, 0));
}

} // namespace
