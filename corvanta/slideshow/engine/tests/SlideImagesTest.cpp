/*
 * Checks which picture a slide is made from and where it lands in the frame, for movie frames and
 * for a small display. Test pictures of one plain colour make single pixels enough: their colour
 * tells the source, and neighbours on either side of an edge fix the position exactly. Files and
 * slides must be in place before ssPrepareMovie or ssStartSlideshow, since both load the first
 * image at once.
 */
#include "EngineFixture.h"
#include "GoldenImage.h"

#include <gtest/gtest.h>

namespace {

// Drops the alpha byte; x and y must lie inside the image.
QRgb At(const QImage& image, int x, int y)
{
    return image.pixel(x, y) & 0xFFFFFF;
}

} // namespace

TEST(SlideImages, MovieFramesFitThePictureWithAndWithoutATitle)
{
    EngineFixture f;
    f.files.Picture(QStringLiteral("p.png"), Qt::red, 800, 600);
    f.show.AddSlide(f.files.Stored(QStringLiteral("p.png")), 5, 0);
    f.show.slides[0][QStringLiteral("displayTitle")] = QStringLiteral("1");
    f.show.slides[0][QStringLiteral("Title")] = QStringLiteral("Grandpa's farm, 1952");
    f.show.AddSlide(f.files.Stored(QStringLiteral("p.png")), 5, 0);
    f.engine.ssPrepareMovie(720, 480);
    // With a title: 90 % x 82.5 % (528 x 396), centred, 4 % lower.
    const QImage titled = f.engine.ssMovieNextImage;
    ASSERT_EQ(titled.size(), QSize(720, 480));
    // 82.5 % of 480 is 396, and a 4:3 picture of that height is 528 wide. Centring gives (720 -
    // 528) / 2 = 96 and (480 - 396) / 2 = 42, and 4 % of 480 adds 19.
    EXPECT_EQ(At(titled, 96, 61), 0xFF0000u);
    EXPECT_EQ(At(titled, 95, 61), 0u);
    EXPECT_EQ(At(titled, 96, 60), 0u);
    EXPECT_EQ(At(titled, 96 + 527, 61 + 395), 0xFF0000u);
    EXPECT_EQ(At(titled, 96 + 528, 61 + 395), 0u);
    EXPECT_TRUE(cv::testing::MatchesGolden(titled, cv::testing::DataPath(QStringLiteral("golden/movie_frame_title.png"))));
    // Without: 90 % x 90 % (576 x 432), centred.
    f.engine.ssSlideIndex = 1;
    f.engine.ssLoadNextPicIntoImage2(true);
    const QImage plain = f.engine.ssMovieNextImage;
    EXPECT_EQ(At(plain, 72, 24), 0xFF0000u);
    EXPECT_EQ(At(plain, 71, 24), 0u);
    EXPECT_EQ(At(plain, 72 + 575, 24 + 431), 0xFF0000u);
    EXPECT_EQ(At(plain, 72 + 576, 24 + 431), 0u);
    // After the last slide the next image is black.
    f.engine.ssSlideIndex = 2;
    f.engine.ssLoadNextPicIntoImage2(true);
    EXPECT_EQ(At(f.engine.ssMovieNextImage, 360, 240), 0u);
    EXPECT_EQ(f.engine.ssMovieNextImage.size(), QSize(720, 480));
}

TEST(SlideImages, SmallDisplayTakesTheLargeThumbnailAndAMissingPictureItsBackground)
{
    EngineFixture f;
    f.display.size = QSize(180, 135);
    f.files.Picture(QStringLiteral("p.png"), Qt::red);
    QDir().mkpath(f.files.Path(QStringLiteral("THUMBS")));
    QImage thumb(180, 135, QImage::Format_RGB32);
    // Green against the red original shows which file was used. JPEG does not keep colours
    // exactly, hence the ranges below.
    thumb.fill(Qt::green);
    thumb.save(f.files.Path(QStringLiteral("THUMBS/p.png.KNVL_LargeThumb.jpg")), "JPG", 100);
    f.show.AddSlide(f.files.Stored(QStringLiteral("p.png")), 5, 0);
    f.show.AddSlide(f.files.Stored(QStringLiteral("gone.png")), 5, 0);
    f.show.slides[1][QStringLiteral("backgroundcolor")] = QString::number(255); // red, in the file's colour order
    f.engine.ssStartSlideshow();
    const QImage first = f.engine.ssNextImage;
    EXPECT_LT(qRed(first.pixel(90, 67)), 30);
    EXPECT_GT(qGreen(first.pixel(90, 67)), 220);
    f.clock.Advance(10);
    f.clock.Advance(5010);
    EXPECT_EQ(f.engine.ssCurrentRow, 2);
    // The corner and the middle are both red, so the background fills the whole slide where the
    // picture file does not exist.
    EXPECT_EQ(At(f.display.last, 0, 0), 0xFF0000u);
    EXPECT_EQ(At(f.display.last, 90, 67), 0xFF0000u);
    EXPECT_EQ(f.display.last.size(), QSize(180, 135));
}
