/*
 * Checks how an item's text record becomes what the viewer shows, and how the files that go with
 * an item are found on disk. Describe is given records built in memory; the movie, narration and
 * thumbnail searches run on temporary folders filled by the test. Finding nothing is an ordinary
 * result of those searches, returned as an empty string.
 */
#include "ItemDisplay.h"
#include "PlayerStartup.h"
#include "TestEnvironment.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// The shortest record used here, the file name alone; further fields go in as ready text after it,
// each with its own line end.
QString Record(const QString& fileName, const QString& more = QString())
{
    return "\tfilename &{" + fileName + "}&\r\n" + more;
}

TEST(ItemDisplay, TitlesDescriptionsAndDatesShowAsTheyShould)
{
    PlayerStartup::SetSoundTypes();
    ItemDisplay::Item item = ItemDisplay::Describe(Record("a.jpg", "\ttitle &{}&\r\n"));
    EXPECT_EQ(item.titleCaption, "      "); // an empty title is six blanks
    EXPECT_TRUE(item.isPicture);
    EXPECT_FALSE(item.captionVisible);
    EXPECT_FALSE(item.dateVisible);
    struct Case {
        QString description, date;
        bool captionVisible, dateVisible;
    };
    // Caption and date are judged apart: the last case hides "(none) " despite its trailing blank
    // and still shows "Summer". The first shows that capitals in "(NONE)" make no difference.
    const Case cases[] = {{"(NONE)", "(none)", false, false}, {"  ", "  ", false, false},
        {"By the lake", "1962", true, true}, {"(none) ", "Summer", false, true}};
    for (const Case& c : cases) {
        item = ItemDisplay::Describe(
            Record("a.jpg", "\tdescription &{" + c.description + "}&\r\n\tdate &{" + c.date + "}&\r\n"));
        EXPECT_EQ(item.captionVisible, c.captionVisible) << c.description.toStdString();
        EXPECT_EQ(item.dateVisible, c.dateVisible) << c.date.toStdString();
    }
    // A video's or slideshow's description is never shown.
    EXPECT_FALSE(ItemDisplay::Describe(Record("m.mpg", "\tdescription &{A movie}&\r\n")).captionVisible);
    EXPECT_TRUE(ItemDisplay::Describe(Record("m.mpg")).isVideo);
    // A sound of another format than the project's own shows as a file.
    const ItemDisplay::Item mp3 = ItemDisplay::Describe(Record("song.mp3"));
    EXPECT_EQ(mp3.kindKey, "sound");
    EXPECT_FALSE(mp3.isSound);
    // The extension is compared without regard to case, and as a whole: ".TXT" counts as text,
    // ".tx" does not.
    EXPECT_TRUE(ItemDisplay::Describe(Record("notes.TXT")).maybeText);
    EXPECT_FALSE(ItemDisplay::Describe(Record("a.tx")).maybeText);
}

TEST(ItemDisplay, FaceLabelsAreReadAndABadColourTakesTheDefault)
{
    // The block mixes good and bad parts: a colour that cannot be read, a "Face label" with a
    // small l, and labels that give just some of their box fields. The "&" in "Ann & Zoe" must not
    // end the value, which runs up to "}&".
    const QString labels = "!~{Face Labels\r\n\tbackground color &{green}&\r\n\tfont &{Courier}&\r\n"
                           "!~{Face Label\r\n\ttext &{Ann & Zoe}&\r\n\tbox left &{0.25}&\r\n\tbox width &{0.1}&\r\n"
                           "Face Label}~!\r\n!~{Face label\r\n\ttext &{misnamed}&\r\nFace label}~!\r\n"
                           "!~{Face Label\r\n\ttext &{Grandpa}&\r\n\tbox top &{0.5}&\r\nFace Label}~!\r\n"
                           "Face Labels}~!\r\n";
    bool damaged = false;
    const ItemDisplay::Item item = ItemDisplay::Describe(Record("a.jpg", labels), &damaged);
    // The damage is reported, but the font and the well-named labels are still read.
    EXPECT_TRUE(damaged);
    EXPECT_EQ(item.faceLabels.style.backColor, cv::facelabels::kDefaultBackColor);
    EXPECT_EQ(item.faceLabels.style.font, "Courier");
    // The size is asserted because the lines below index the list.
    ASSERT_EQ(item.faceLabels.labels.size(), 2); // the misnamed one has no box
    EXPECT_EQ(item.faceLabels.labels[0].text, "Ann & Zoe");
    EXPECT_FLOAT_EQ(float(item.faceLabels.labels[0].left), 0.25f);
    EXPECT_EQ(item.faceLabels.labels[1].text, "Grandpa");
}

TEST(ItemDisplay, MoviesAndNarrationsAreFoundByTheirNamesTakenLiterally)
{
    const QString folder = cv::testing::MakeTempDir("folder") + "/";
    QDir().mkpath(folder + "SlideShowMovies");
    QDir().mkpath(folder + "Sounds");
    // Names that end in ".jpg" or contain ".jpg." go to Sounds, the rest to SlideShowMovies.
    // "show.kslid" gets two movies, so that the order of the formats decides, not the number in
    // the name.
    for (const char* name : {"show.kslid.1.mpg", "show.kslid.2.avi", "other.kslid.1.avi", "a*b.kslid.x.mp4",
             "pic.jpg.wav", "p[1].jpg.mp3", "star.jpg"})
        cv::testing::WriteBytes(folder
                + (QString(name).endsWith(".jpg") || QString(name).contains(".jpg.") ? "Sounds/" : "SlideShowMovies/")
                + name,
            "x");
    // .avi before .mp?
    EXPECT_EQ(ItemDisplay::FindSlideshowMovie(folder, "show.kslid"), folder + "SlideShowMovies/show.kslid.2.avi");
    EXPECT_EQ(ItemDisplay::FindSlideshowMovie(folder, "a*b.kslid"), folder + "SlideShowMovies/a*b.kslid.x.mp4");
    // "*" in a name is no pattern: "a*b" does not find "aXb".
    EXPECT_EQ(ItemDisplay::FindSlideshowMovie(folder, "*.kslid"), "");
    EXPECT_EQ(ItemDisplay::FindSlideshowMovie(folder, "none.kslid"), "");
    EXPECT_EQ(ItemDisplay::FindNarration(folder, "pic.jpg"), folder + "Sounds/pic.jpg.wav");
    // Read as a pattern, "[1]" would stand for the single character 1 and miss this file; finding
    // it shows that the brackets are taken as they are.
    EXPECT_EQ(ItemDisplay::FindNarration(folder, "p[1].jpg"), folder + "Sounds/p[1].jpg.mp3");
    EXPECT_EQ(ItemDisplay::FindNarration(folder, "p?].jpg"), "");
    EXPECT_EQ(ItemDisplay::FindNarration(folder, "star.jpg"), ""); // the name alone is no narration
    // A missing folder finds nothing and is not made.
    const QString bare = cv::testing::MakeTempDir("bare") + "/";
    EXPECT_EQ(ItemDisplay::FindNarration(bare, "pic.jpg"), "");
    EXPECT_FALSE(QDir(bare + "Sounds").exists());

    EXPECT_EQ(ItemDisplay::PixelsText(12345), "12,345 pixels");
}

TEST(ItemDisplay, AnItemThumbnailIsALargeThumbnailOfTheProjectOnly)
{
    const QString files = cv::testing::MakeTempDir("files") + "/";
    cv::testing::WriteBytes(files + "FILES00000002/THUMBS/farm.jpg.KNVL_LargeThumb.jpg", "large");
    // The field's "folder\file" becomes folder/THUMBS/file plus the suffix of the large thumbnail.
    EXPECT_EQ(ItemDisplay::ItemThumbnailPath(files, "FILES00000002\\farm.jpg"),
        files + "FILES00000002/THUMBS/farm.jpg.KNVL_LargeThumb.jpg");
    // Blanks around either part are dropped before the path is built.
    EXPECT_EQ(ItemDisplay::ItemThumbnailPath(files, " FILES00000002 \\ farm.jpg "),
        files + "FILES00000002/THUMBS/farm.jpg.KNVL_LargeThumb.jpg");
    // The barn field is well formed but has no thumbnail on disk. The others have no folder, a
    // ".." as a part, or a slash inside the file name, and none of them gives a path.
    for (const char* field :
        {"", "FILES00000002\\barn.jpg", "..\\farm.jpg", "FILES00000002\\..\\x", "FILES00000002\\a/b.jpg", "farm.jpg"})
        EXPECT_EQ(ItemDisplay::ItemThumbnailPath(files, field), "") << field;
}

} // namespace
