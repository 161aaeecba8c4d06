/*
 * Exercises the picture library on real files in a temporary folder: thumbnail sizes, the cache
 * that holds the thumbnails, and the folder lists. Pictures are written with Save,
 * GetThumbFilename turns a picture path into the path to show, and SizeOf or QImage reads the
 * result back from disk. Cache freshness depends on file times, so that test sets them explicitly
 * instead of waiting for the clock. The folder lists refer to parents by index, which makes their
 * order part of what is checked.
 */
#include "ImageControl.h"
#include "ImageLibrary.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>

using cv::menu::ImageLibrary;

namespace {

// Creates missing parent folders first, because QImage::save does not. A failed ASSERT leaves only
// this helper, and the calling test carries on.
void Save(const QString& path, int w, int h, QColor colour, QImage::Format format = QImage::Format_RGB32)
{
    QDir().mkpath(QFileInfo(path).path());
    QImage picture(w, h, format);
    picture.fill(colour);
    ASSERT_TRUE(picture.save(path)) << path.toStdString();
}

void SetTime(const QString& path, time_t when)
{
    utimbuf times {when, when};
    ASSERT_EQ(utime(QFile::encodeName(path).constData(), &times), 0);
}

// Gives the default, invalid QSize when the header cannot be read, so a failure cannot equal a
// real expected size.
QSize SizeOf(const QString& path)
{
    cv::ImageControl lead;
    if (lead.ReadFileInfo(path) != 0)
        return {};
    return {lead.FileInfoWidth(), lead.FileInfoHeight()};
}

// The order of the members matters: root is built from dir, and library from both. The temporary
// folder goes last, when dir is destroyed.
struct Library {
    QTemporaryDir dir;
    QString root = dir.filePath("Images");
    ImageLibrary library {root, dir.filePath("ImageLibraryThumbs")};
};

TEST(ImageLibrary, ThumbnailFitsIn105By92HalvesToEven)
{
    struct Case {
        int w, h, fw, fh;
    };
    // The smaller of 105/w and 92/h is the scale, and pictures that already fit are not enlarged.
    // 210 x 105 scales by 0.5 to a height of 52.5, which rounds to the even 52; 4000 x 3000 gives
    // 78.75, so 79. For 1 x 5000 the width would round to 0 and is held at 1.
    const Case cases[] = {{300, 200, 105, 70}, {210, 105, 105, 52}, {100, 200, 46, 92}, {80, 60, 80, 60},
        {105, 92, 105, 92}, {106, 92, 105, 91}, {4000, 3000, 105, 79}, {1, 5000, 1, 92}};
    for (const Case& c : cases)
        EXPECT_EQ(ImageLibrary::ThumbnailFit(c.w, c.h), QSize(c.fw, c.fh)) << c.w << " x " << c.h;
}

TEST(ImageLibrary, ThumbnailsAreMadeAtTheirFitAndReused)
{
    Library lib;
    struct Case {
        const char* name;
        int w, h;
        QSize want;
    };
    const Case cases[] = {{"Backgrounds/Wide.png", 300, 200, {105, 70}}, {"Backgrounds/Half.png", 210, 105, {105, 52}},
        {"Backgrounds/Tall.png", 100, 200, {46, 92}}, {"Backgrounds/Small.png", 80, 60, {80, 60}}};
    for (const Case& c : cases) {
        const QString picture = lib.root + "/" + c.name;
        Save(picture, c.w, c.h, Qt::darkCyan);
        const QString thumb = lib.library.GetThumbFilename(picture);
        EXPECT_NE(thumb, picture);
        EXPECT_TRUE(thumb.endsWith(".jpg"));
        EXPECT_EQ(SizeOf(thumb), c.want) << c.name;
    }
}

TEST(ImageLibrary, ACachedThumbnailIsRemadeWhenThePictureIsNewer)
{
    Library lib;
    const QString gold = lib.root + "/Edges/Gold.png";
    Save(gold, 200, 100, QColor(212, 175, 55));
    SetTime(gold, 1'700'000'000);
    const QString thumb = lib.library.GetThumbFilename(gold);
    // The cache mirrors the folders below the root and appends .jpg to the full name, keeping the
    // picture's own extension.
    EXPECT_EQ(thumb, lib.library.ThumbsFolder() + "/Library/Edges/Gold.png.jpg");
    SetTime(thumb, 1'700'000'100);
    // Unchanged picture: the cached file is used as it stands.
    QFile::remove(thumb);
    // A 3 x 3 file stands in for the cached thumbnail. Getting that size back proves the cache was
    // used, since a thumbnail made from the 200 x 100 picture would be far larger.
    Save(thumb, 3, 3, Qt::black, QImage::Format_RGB32);
    SetTime(thumb, 1'700'000'100);
    EXPECT_EQ(lib.library.GetThumbFilename(gold), thumb);
    EXPECT_EQ(SizeOf(thumb), QSize(3, 3));
    // Saved again later: made anew from the picture.
    Save(gold, 300, 200, Qt::red);
    // The picture is now 100 seconds newer than its thumbnail, which is what triggers the remake
    // at the same path.
    SetTime(gold, 1'700'000'200);
    EXPECT_EQ(lib.library.GetThumbFilename(gold), thumb);
    EXPECT_EQ(SizeOf(thumb), QSize(105, 70));
}

// JPEG has no alpha channel, so clear pixels need a background colour. The picture fits without
// scaling, which keeps the sample points valid: x = 50 lies in the clear part and x = 5 in the
// blue strip. The limits leave room for JPEG loss.
TEST(ImageLibrary, TransparentPicturesAreThumbnailedOnWhite)
{
    Library lib;
    const QString png = lib.root + "/Buttons/Clear.png";
    QDir().mkpath(QFileInfo(png).path());
    QImage picture(60, 40, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    for (int x = 0; x < 20; ++x)
        for (int y = 0; y < 40; ++y)
            picture.setPixelColor(x, y, QColor(0, 0, 200));
    ASSERT_TRUE(picture.save(png));
    const QImage thumb(lib.library.GetThumbFilename(png));
    ASSERT_EQ(thumb.size(), QSize(60, 40));
    const QColor clear = thumb.pixelColor(50, 20);
    EXPECT_GT(clear.red(), 245);
    EXPECT_GT(clear.green(), 245);
    EXPECT_GT(clear.blue(), 245);
    const QColor solid = thumb.pixelColor(5, 20);
    EXPECT_LT(solid.red(), 30);
    EXPECT_GT(solid.blue(), 170);
}

TEST(ImageLibrary, NoTwoPicturesShareAThumbnail)
{
    Library lib;
    // The first two differ only in extension, and the third repeats the first's folder and name
    // one level deeper. The three fill colours show that each thumbnail was made from its own
    // picture and not overwritten by another.
    const QString a = lib.root + "/Edges/Frame.png";
    const QString b = lib.root + "/Edges/Frame.jpg";
    const QString c = lib.root + "/Old/Edges/Frame.png";
    Save(a, 50, 50, Qt::red);
    Save(b, 50, 50, Qt::blue);
    Save(c, 50, 50, Qt::green);
    const QString ta = lib.library.GetThumbFilename(a);
    const QString tb = lib.library.GetThumbFilename(b);
    const QString tc = lib.library.GetThumbFilename(c);
    EXPECT_NE(ta, tb);
    EXPECT_NE(ta, tc);
    EXPECT_GT(QImage(ta).pixelColor(25, 25).red(), 200);
    EXPECT_GT(QImage(tb).pixelColor(25, 25).blue(), 200);
    EXPECT_GT(QImage(tc).pixelColor(25, 25).green(), 100);
    // A picture outside the library and a climbing name stay inside the cache.
    EXPECT_TRUE(lib.library.ThumbnailCachePath("/elsewhere/x.png").startsWith(lib.library.ThumbsFolder() + "/Other/"));
    EXPECT_FALSE(lib.library.ThumbnailCachePath(lib.root + "/../../etc/x.png").contains("/../"));
}

TEST(ImageLibrary, UnreadablePicturesAreShownFromTheirOwnFile)
{
    Library lib;
    const QString text = lib.root + "/Edges/readme.txt";
    QDir().mkpath(QFileInfo(text).path());
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("hello");
    f.close();
    // When no thumbnail can be made, the caller gets its own path back, for a file that is no
    // picture and for one that does not exist.
    EXPECT_EQ(lib.library.GetThumbFilename(text), text);
    EXPECT_EQ(lib.library.GetThumbFilename(lib.root + "/missing.png"), lib.root + "/missing.png");
}

TEST(ImageLibrary, FolderTreeInNodeOrderAndLinksNotFollowed)
{
    Library lib;
    for (const char* f : {"Backgrounds", "Buttons/Round", "Buttons/Square/Small", "Clip Art/Flowers", "Clip Art/Frames",
             "Edges"})
        QDir().mkpath(lib.root + "/" + f);
    // A loop back to the root.
    ASSERT_EQ(symlink(QFile::encodeName(lib.root).constData(),
                  QFile::encodeName(lib.root + "/Clip Art/Flowers/Loop").constData()),
        0);
    const QList<cv::menu::LibraryFolder> nodes = lib.library.Folders();
    QStringList seen;
    // Each entry is labelled with its direct parent's text only, so the deepest folder reads
    // "Square>Small" without "Buttons".
    for (const auto& n : nodes)
        seen << (n.parent < 0 ? QString() : nodes[n.parent].text + ">") + n.text;
    // Nodes come level by level, sorted by name under each parent, so a parent stands before its
    // children and its index is already known. The link named Loop gets no node.
    EXPECT_EQ(seen, (QStringList {"Backgrounds", "Buttons", "Clip Art", "Edges", "Buttons>Round", "Buttons>Square",
                        "Clip Art>Flowers", "Clip Art>Frames", "Square>Small"}));
    EXPECT_EQ(nodes[5].tag, lib.root + "/Buttons/Square");
    EXPECT_TRUE(ImageLibrary(lib.dir.filePath("none"), lib.dir.filePath("t")).Folders().isEmpty());
}

TEST(ImageLibrary, OutsideCollectionOnlyForFoldersThatExist)
{
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath("bg"));
    EXPECT_TRUE(ImageLibrary::OutsideCollection("Art", "", "", 4).isEmpty());
    EXPECT_TRUE(ImageLibrary::OutsideCollection("Art", dir.filePath("none"), "", 4).isEmpty());
    // The last argument is the index the first new node will have in the caller's list. The
    // heading "Art" therefore takes 4, and "Backgrounds" names 4 as its parent, not 0. The missing
    // second folder adds nothing.
    const auto nodes = ImageLibrary::OutsideCollection("Art", dir.filePath("bg"), dir.filePath("none"), 4);
    ASSERT_EQ(nodes.size(), 2);
    EXPECT_EQ(nodes[0].text, "Art");
    EXPECT_TRUE(nodes[0].tag.isEmpty());
    EXPECT_EQ(nodes[1].text, "Backgrounds");
    EXPECT_EQ(nodes[1].parent, 4);
}

} // namespace
