/*
 * Checks how pictures are read from disk and painted into a box: frame, zoomed view, refusals and
 * the reduced reading of large JPEGs. The painting tests hand a placement from FitPicture or
 * ZoomView to BuildCanvas or PaintZoomed and compare single pixels; the loading tests save an
 * image in a temporary folder and give its path to LoadPicture. The expected positions follow from
 * the placement in an 800 x 600 box, so a change to the fitting rules moves them too.
 */
#include "PictureCanvas.h"
#include "TestEnvironment.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace PictureGeometry;

QImage Solid(int w, int h, QRgb color)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

// A failed save is reported by EXPECT_TRUE but does not end the test, so the path returned may
// then name no file.
QString WritePicture(const QString& name, const QImage& image, const char* format)
{
    const QString path = cv::testing::MakeTempDir("pictures") + "/" + name;
    EXPECT_TRUE(image.save(path, format));
    return path;
}

TEST(PictureCanvas, TheWhiteBorderIsAOnePixelFrameJustOutsideThePicture)
{
    const QImage red = Solid(1600, 1200, qRgb(200, 0, 0));
    const Fit fit = FitPicture(800, 600, 1600, 1200);
    const QImage framed = PictureCanvas::BuildCanvas(red, fit, qRgb(0, 0, 0), true);
    ASSERT_EQ(framed.size(), QSize(800, 600));
    // The picture at (22, 16), 757 x 568; the frame one pixel outside it.
    for (const QPoint& frame : {QPoint(21, 15), QPoint(22 + 757, 15), QPoint(21, 16 + 568), QPoint(400, 15)})
        EXPECT_EQ(framed.pixel(frame), qRgb(255, 255, 255)) << frame.x() << "," << frame.y();
    // The last column inside is 22 + 757 - 1 = 778 and the last row 16 + 568 - 1 = 583; the
    // frame's pixels checked above begin at 779 and 584.
    for (const QPoint& inside : {QPoint(22, 16), QPoint(22 + 756, 16 + 567), QPoint(400, 300)})
        EXPECT_EQ(framed.pixel(inside), qRgb(200, 0, 0)) << inside.x() << "," << inside.y();
    // (20, 14) is one step beyond the frame's corner (21, 15): a frame two pixels thick would fail
    // here.
    for (const QPoint& outside : {QPoint(20, 14), QPoint(0, 0), QPoint(799, 599)})
        EXPECT_EQ(framed.pixel(outside), qRgb(0, 0, 0)) << outside.x() << "," << outside.y();
    // Without it the frame's pixels are background.
    const QImage plain = PictureCanvas::BuildCanvas(red, fit, qRgb(0, 0, 0), false);
    EXPECT_EQ(plain.pixel(21, 15), qRgb(0, 0, 0));
    EXPECT_EQ(plain.pixel(22, 16), qRgb(200, 0, 0));
    // With CV_GRAB_DIR set, the enlarged corner is left there to be looked at; otherwise it goes
    // to a temporary folder. No expectation depends on it.
    const QString folder = qEnvironmentVariableIsSet("CV_GRAB_DIR") ? qEnvironmentVariable("CV_GRAB_DIR")
                                                                    : cv::testing::MakeTempDir("grab");
    framed.copy(0, 0, 60, 40).scaled(240, 160).save(folder + "/canvas-white-border-corner.png");

    // A picture at its own size is copied unscaled.
    QImage small = Solid(100, 51, qRgb(0, 0, 255));
    // One green pixel marks the corner. It stays pure green at (350, 274) only if nothing is
    // scaled or smoothed: (800 - 100) / 2 = 350, and 274.5 is cut to 274.
    small.setPixel(0, 0, qRgb(0, 255, 0));
    const QImage own = PictureCanvas::BuildCanvas(small, FitPicture(800, 600, 100, 51), qRgb(10, 10, 10), false);
    EXPECT_EQ(own.pixel(350, 274), qRgb(0, 255, 0));
    EXPECT_EQ(own.pixel(351, 274), qRgb(0, 0, 255));
    EXPECT_EQ(own.pixel(349, 274), qRgb(10, 10, 10));
}

TEST(PictureCanvas, TheZoomedViewPaintsItsSourcePartAndOutline)
{
    // Left half green, right half blue, 300 x 200, at 200 % in 800 x 600.
    QImage picture = Solid(300, 200, qRgb(0, 0, 255));
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 150; ++x)
            picture.setPixel(x, y, qRgb(0, 255, 0));
    // A QImage made from a size alone has undefined pixels, so the black expected at (50, 50) must
    // come from PaintZoomed filling the background.
    QImage box(800, 600, QImage::Format_RGB32);
    const Zoomed v = ZoomView(800, 600, 300, 200, 2.0, 150, 100);
    PictureCanvas::PaintZoomed(box, picture, v, qRgb(0, 0, 0), true, false);
    // At 200 % the picture is 600 x 400 and lies from (100, 100) up to, but not including, (700,
    // 500). The outline takes the picture's own edge pixels here, whereas BuildCanvas puts its
    // frame outside.
    EXPECT_EQ(box.pixel(50, 50), qRgb(0, 0, 0));
    EXPECT_EQ(box.pixel(100, 100), qRgb(255, 255, 255)); // the outline's corner
    EXPECT_EQ(box.pixel(101, 101), qRgb(0, 255, 0));
    EXPECT_EQ(box.pixel(698, 498), qRgb(0, 0, 255));
    // Zoomed in on the right half: only blue shows.
    const Zoomed right = ZoomView(800, 600, 300, 200, 8.0, 250, 100);
    // At 800 % the box shows 800 / 8 = 100 picture columns, 200 to 299 around the centre 250, all
    // right of the colour change at 150. The box still holds the first view, so both corners must
    // be painted over.
    PictureCanvas::PaintZoomed(box, picture, right, qRgb(0, 0, 0), false, true);
    EXPECT_EQ(box.pixel(0, 0), qRgb(0, 0, 255));
    EXPECT_EQ(box.pixel(799, 599), qRgb(0, 0, 255));
}

TEST(PictureCanvas, PicturesThatCannotBeShownAreRefusedWithAReason)
{
    const QString jpeg = WritePicture("photo.jpg", Solid(64, 48, qRgb(120, 130, 140)), "JPG");
    const PictureCanvas::Loaded ok = PictureCanvas::LoadPicture(jpeg);
    EXPECT_EQ(ok.picture.size(), QSize(64, 48));
    EXPECT_TRUE(ok.error.isEmpty());

    EXPECT_TRUE(PictureCanvas::LoadPicture(jpeg + ".missing").picture.isNull());
    const QString junk = cv::testing::MakeTempDir("junk") + "/junk.jpg";
    cv::testing::WriteBytes(junk, "this is no picture at all");
    const PictureCanvas::Loaded bad = PictureCanvas::LoadPicture(junk);
    EXPECT_TRUE(bad.picture.isNull());
    // Only the presence of a reason is checked, as its wording may depend on the image reader.
    EXPECT_FALSE(bad.error.isEmpty());

    // A PNG whose header claims 40000 x 40000 pixels is refused before decoding.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    Solid(1, 1, qRgb(0, 0, 0)).save(&buffer, "PNG");
    // Width and height as PNG stores them, four bytes each with the highest first: 0x9c40 is
    // 40000. They sit at offset 16, after the 8-byte signature and the chunk's length and type.
    const uchar huge[8] = {0, 0, 0x9c, 0x40, 0, 0, 0x9c, 0x40};
    png.replace(16, 8, reinterpret_cast<const char*>(huge), 8);
    // The header chunk's check sum over its type and data.
    quint32 crc = 0xffffffffu;
    // Bytes 12 to 28 are the four of the chunk's type and its 13 of data; the sum itself follows
    // at 29. It has to be right, or the file could be refused as damaged instead of too large.
    for (int i = 12; i < 29; ++i) {
        // The cast keeps a byte such as 0x9c from being extended with its sign into the upper bits
        // of the sum.
        crc ^= uchar(png[i]);
        // For a low bit of 1 the mask 0 - 1 is all ones and the polynomial is applied; for 0 it is
        // zero and only the shift remains.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    crc ^= 0xffffffffu;
    for (int i = 0; i < 4; ++i)
        png[29 + i] = char(crc >> (24 - 8 * i));
    const QString big = cv::testing::MakeTempDir("big") + "/big.png";
    cv::testing::WriteBytes(big, png);
    const PictureCanvas::Loaded refused = PictureCanvas::LoadPicture(big);
    EXPECT_TRUE(refused.picture.isNull());
    EXPECT_TRUE(refused.error.contains("too large")) << refused.error.toStdString();
}

TEST(PictureCanvas, AFittedJpegDecodedAtItsShownSizeGivesTheSameCanvas)
{
    // Gradients and edges, so a difference would show.
    QImage scene(2400, 1800, QImage::Format_RGB32);
    // Red grows with x and green with y, while blue jumps between 0 and 200 on squares of 300
    // pixels.
    for (int y = 0; y < scene.height(); ++y)
        for (int x = 0; x < scene.width(); ++x)
            scene.setPixel(x, y, qRgb(x * 255 / 2400, y * 255 / 1800, ((x / 300 + y / 300) % 2) * 200));
    const QString path = WritePicture("scene.jpg", scene, "JPG");
    const PictureCanvas::Loaded reduced = PictureCanvas::LoadPicture(path, QSize(800, 600));
    const PictureCanvas::Loaded full = PictureCanvas::LoadPicture(path);
    ASSERT_TRUE(reduced.Reduced());
    // The size stays that of the file although the picture held is smaller; fitting needs the
    // former.
    EXPECT_EQ(reduced.size, QSize(2400, 1800));
    EXPECT_LT(reduced.picture.width(), 2400);
    // 757 is the fitted width, so the reduced picture never has to be enlarged for the canvas.
    EXPECT_GE(reduced.picture.width(), 757);
    EXPECT_FALSE(full.Reduced());
    // Both canvases use the fit of the full size. Fitting the reduced picture by its own size
    // could change its zoom or place.
    const Fit fit = FitPicture(800, 600, 2400, 1800);
    const QImage a = PictureCanvas::BuildCanvas(reduced.picture, fit, qRgb(0, 0, 0), true);
    const QImage b = PictureCanvas::BuildCanvas(full.picture, fit, qRgb(0, 0, 0), true);
    ASSERT_EQ(a.size(), b.size());
    double total = 0;
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            // The difference of a pixel is that of its worst channel, so an error in one colour is
            // not averaged away by the other two.
            const int d = std::max(
                {std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
            total += d;
            worst = std::max(worst, d);
        }
    EXPECT_LT(total / (a.width() * a.height()), 2.0);
    EXPECT_LT(worst, 96); // only at the squares' edges
    // A picture that keeps its own size, or one that is no JPEG, is read whole.
    EXPECT_FALSE(PictureCanvas::LoadPicture(path, QSize(4000, 3000)).Reduced());
    EXPECT_FALSE(PictureCanvas::LoadPicture(WritePicture("scene.png", scene, "PNG"), QSize(800, 600)).Reduced());
}

TEST(PictureCanvas, AVeryLargePhotoTheOrganizerTakesIsShownFittedAndWhole)
{
    // 12000 x 9000 pixels, bands of colour: the project's thumbnails are made
    // from it, so the player shows it too.
    QImage photo(12000, 9000, QImage::Format_RGB32);
    // At four bytes a pixel this takes 432 million bytes, and QImage is null when the memory
    // cannot be had.
    ASSERT_FALSE(photo.isNull());
    for (int y = 0; y < photo.height(); ++y) {
        // Filling whole lines avoids 108 million setPixel calls. Format_RGB32 keeps one QRgb per
        // pixel, which makes the cast fit.
        auto* line = reinterpret_cast<QRgb*>(photo.scanLine(y));
        std::fill(line, line + photo.width(), qRgb(y * 255 / 9000, 90, (y / 900) % 2 ? 220 : 30));
    }
    const QString path = WritePicture("photo.jpg", photo, "JPG");
    // Frees the source before the file is read back, so that two full-size copies are not held at
    // once.
    photo = QImage();
    const PictureCanvas::Loaded fitted = PictureCanvas::LoadPicture(path, QSize(800, 600));
    ASSERT_FALSE(fitted.picture.isNull()) << fitted.error.toStdString();
    EXPECT_TRUE(fitted.Reduced());
    EXPECT_EQ(fitted.size, QSize(12000, 9000));
    // At most a quarter of the width: the reduction must happen on a scale that really saves
    // memory, not just by a pixel.
    EXPECT_LE(fitted.picture.width(), 3000);
    // The zoom reads the whole picture.
    const PictureCanvas::Loaded whole = PictureCanvas::LoadPicture(path);
    ASSERT_FALSE(whole.picture.isNull()) << whole.error.toStdString();
    EXPECT_EQ(whole.picture.size(), QSize(12000, 9000));
}

} // namespace
