/*
 * Checks how a slideshow's text is turned into a slide list, matching grid rows, settings and
 * error reports. The small builders at the top compose nested sections as text, which the
 * fixture's Run hands to LaunchSlideshow with FindSlideRow as the lookup into a six-row grid. The
 * tests then read the result from the fixture's show and the collected reports. One show object
 * serves every launch within a test, so later launches also reveal whether state from earlier ones
 * lingers.
 */
#include "SlideshowLoading.h"

#include "ErrorReport.h"
#include "FolderGrid.h"
#include "ShowRandom.h"
#include "TestEnvironment.h"
#include "mdlFileFormat.h"

#include <QFile>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// Field("duration", "0") gives a tab, then duration &{0}& and a CRLF. The value goes in unescaped.
QString Field(const QString& name, const QString& value)
{
    return QStringLiteral("\t") + name + QStringLiteral(" &{") + value + QStringLiteral("}&\r\n");
}
// The name is repeated in the closing marker. The body is inserted as it stands, so it must
// already end in a line break, as the results of Field and Object do; that is what lets objects
// nest.
QString Object(const QString& name, const QString& body)
{
    return QStringLiteral("!~{") + name + QStringLiteral("\r\n") + body + name + QStringLiteral("}~!\r\n");
}
QString Picture(const QString& key)
{
    return Object("Picture", Field("folderFilename", key) + Field("duration", "0"));
}
QString TextSlide(const QString& text)
{
    return Object("Text Slide", Field("duration", "3") + Object("Text Slide Data", Field("text", text)));
}

// Rows are numbered from 1 in the order added, so a.jpg is row 1 and f.jpg row 6. The expected
// SlideRows below rely on this order.
class ShowLoading : public ::testing::Test {
protected:
    ShowLoading()
    {
        for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg", "f.jpg"}) {
            FolderGridRow row;
            row.key = QStringLiteral("FILES00000001\\") + name;
            row.main = name;
            row.filename = name;
            grid.AddRow(row);
        }
        // The reporter captures this fixture, so the destructor has to clear it before the reports
        // list is gone.
        cv::SetErrorReporter([this](const cv::ErrorReport& r) {
            reports << r.procedure + ": " + QString::number(r.number) + " " + r.description;
        });
    }
    ~ShowLoading() override { cv::SetErrorReporter({}); }

    // With an empty path the show is read from the text; with a path the file is read instead.
    SlideshowShow::Launch Run(const QString& text, const QString& path = QString())
    {
        return show.LaunchSlideshow(path, text, [this](const QString& body) { return FindSlideRow(grid, body); });
    }

    FolderGrid grid;
    SlideshowShow show;
    QStringList reports;
};

// A lone field outside any section counts as no slideshow information, just like empty text.
TEST_F(ShowLoading, TheThreeErrorsAreReportedAndNothingStarts)
{
    EXPECT_EQ(Run(QString(), "/no/such/show.kslid"), SlideshowShow::Launch::Failed);
    EXPECT_EQ(Run(QString()), SlideshowShow::Launch::Failed);
    EXPECT_EQ(Run(Field("title", "only fields")), SlideshowShow::Launch::Failed);
    EXPECT_EQ(reports,
        QStringList({"LaunchSlideshow: 20 /no/such/show.kslid could not be found.",
            "LaunchSlideshow: 20 No slideshow information was found.",
            "LaunchSlideshow: 20 No slideshow information was found."}));
}

TEST_F(ShowLoading, SectionNamesAndFlagsAreExactAndEachLaunchStartsFromThePlayersDefaults)
{
    // The lowercase "pictures" section below holds c.jpg, row 3. It is passed over without a
    // report, so only rows 1 and 2 appear.
    const QString pictures = Object("Pictures", Picture("FILES00000001\\a.jpg") + Picture("FILES00000001\\b.jpg"));
    ASSERT_EQ(Run(Object("Settings",
                      Field("defaultSlideDuration", "2.5") + Field("random", "yes") + Field("autorepeat", "Yes")
                          + Field("defaultTitleColor", ""))
                  + Object("pictures", Picture("FILES00000001\\c.jpg")) + pictures),
        SlideshowShow::Launch::Started);
    EXPECT_EQ(show.SlideCount, 2);
    EXPECT_EQ(show.SlideRows, QList<qint32>({1, 2})); // "yes" is no "Yes": the order stays
    EXPECT_FLOAT_EQ(show.PlaySettings.DefaultSlideSeconds, 2.5f);
    EXPECT_TRUE(show.PlaySettings.AutoRepeat);
    EXPECT_EQ(show.PlaySettings.DefaultTitleColor, 16777215); // empty leaves it
    EXPECT_TRUE(show.PlaySettings.AutoPlaySounds);
    EXPECT_TRUE(show.SlideList[0].startsWith("P\t"));

    // No "Settings": the player's defaults, not the previous show's.
    ASSERT_EQ(Run(pictures), SlideshowShow::Launch::Started);
    // The first launch set 2.5 seconds, so 4 here shows that the settings were reset.
    EXPECT_FLOAT_EQ(show.PlaySettings.DefaultSlideSeconds, 4.0f);
    EXPECT_FALSE(show.PlaySettings.AutoRepeat);
    EXPECT_TRUE(reports.isEmpty()) << reports.join('\n').toStdString();
}

TEST_F(ShowLoading, MissingPicturesAreDroppedAndTextSlidesStay)
{
    const QString music = Object("Music",
        Object("Music File", Field("folderFilename", "FILES00000001\\x.ogg"))
            + Object("Silence", Field("duration", "5")));
    // Neither key has a row: the first names an unknown file, the second an unknown folder.
    EXPECT_EQ(Run(Object("Pictures", Picture("FILES00000001\\gone.jpg") + Picture("FILES00000009\\a.jpg")) + music),
        SlideshowShow::Launch::NoImages);
    EXPECT_EQ(show.MusicList.size(), 2); // even with music

    ASSERT_EQ(Run(Object("Pictures", TextSlide("Hello") + Picture("FILES00000001\\gone.jpg") + TextSlide("Bye"))),
        SlideshowShow::Launch::Started);
    EXPECT_EQ(show.SlideCount, 2);
    EXPECT_EQ(show.Kind(1), QChar('T'));
    // A text slide has no grid row and carries -1. The dropped picture between the two leaves no
    // gap.
    EXPECT_EQ(show.SlideRows, QList<qint32>({-1, -1}));
}

TEST_F(ShowLoading, OnlyAFolderKeyAndABareNameFindARow)
{
    // Row -1 means not found. The third key has seven digits where the grid's has eight.
    struct Case {
        const char* key;
        int row;
    } cases[] = {
        {"FILES00000001\\a.jpg", 1},
        {"files00000001\\b.jpg", -1}, // the grid's keys are exact
        {"FILES0000001\\a.jpg", -1},
        {"FILES00000001\\..\\a.jpg", -1},
        {"FILES00000001\\sub\\a.jpg", -1},
        {"..\\FILES00000001\\a.jpg", -1},
        {"FILES00000001/a.jpg", -1},
        {"a.jpg", -1},
        {"", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindSlideRow(grid, Field("folderFilename", c.key)), c.row) << c.key;
}

// The second section adds nothing, so rows 3 and 4 are absent, yet the launch still counts as
// started with the two slides already loaded.
TEST_F(ShowLoading, ASecondPicturesSectionFailsOnItsFirstKeyAndKeepsWhatCameBefore)
{
    ASSERT_EQ(Run(Object("Pictures", Picture("FILES00000001\\a.jpg") + Picture("FILES00000001\\b.jpg"))
                  + Object("Pictures", Picture("FILES00000001\\c.jpg") + Picture("FILES00000001\\d.jpg"))),
        SlideshowShow::Launch::Started);
    EXPECT_EQ(show.SlideRows, QList<qint32>({1, 2}));
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports[0].startsWith("LoadSlideshowPictures: 457")) << reports[0].toStdString();
}

// Settings are applied in the order written, so those before "dark" hold and autorepeat after it
// is never reached.
TEST_F(ShowLoading, ANonNumberStopsTheSettingsThereAndTheShowGoesOn)
{
    ASSERT_EQ(Run(Object("Settings",
                      Field("defaultSlideDuration", "7") + Field("displayTitles", "Yes")
                          + Field("defaultBackground", "dark") + Field("autorepeat", "Yes"))
                  + Object("Pictures", Picture("FILES00000001\\a.jpg"))),
        SlideshowShow::Launch::Started);
    EXPECT_FLOAT_EQ(show.PlaySettings.DefaultSlideSeconds, 7.0f);
    EXPECT_TRUE(show.PlaySettings.DisplayTitles);
    EXPECT_FALSE(show.PlaySettings.AutoRepeat); // after the failing key
    EXPECT_EQ(reports, QStringList({"LoadSlideshowSettings: 13 Type mismatch"}));
}

TEST_F(ShowLoading, TheShuffleKeepsSlidesAndRowsPairedEachOnce)
{
    QString pictures;
    for (const char* n : {"a", "b", "c", "d", "e", "f"})
        pictures += Picture(QStringLiteral("FILES00000001\\%1.jpg").arg(n));
    const QString text = Object("Settings", Field("random", "Yes")) + Object("Pictures", pictures + TextSlide("T"));
    QSet<QString> orders;
    for (quint32 seed : {1u, 2u, 3u, 4u}) {
        ShowRandom::SetSeed(seed);
        ASSERT_EQ(Run(text), SlideshowShow::Launch::Started);
        ASSERT_EQ(show.SlideList.size(), 7);
        // Six pictures give rows 1 to 6 and the text slide gives -1. Seven distinct values in
        // seven places prove that no slide was lost or doubled.
        QSet<qint32> rows;
        QString order;
        for (int i = 0; i < 7; ++i) {
            const qint32 row = show.SlideRows[i];
            rows.insert(row);
            // Kind counts slides from 1 while the lists count from 0, hence i + 1.
            if (row == -1)
                EXPECT_EQ(show.Kind(i + 1), QChar('T'));
            else
                EXPECT_TRUE(show.SlideList[i].contains(grid.Row(row).key)) << i;
            order += QString::number(row) + ",";
        }
        EXPECT_EQ(rows.size(), 7);
        orders.insert(order);
    }
    // Four seeds need only yield two different orders, as some may coincide.
    EXPECT_GT(orders.size(), 1);
    ShowRandom::SetSeed(9);
    // The comma operator runs the launch first, drops its result and yields the joined slide list.
    const QString first = (Run(text), show.SlideList.join('|'));
    ShowRandom::SetSeed(9);
    EXPECT_EQ((Run(text), show.SlideList.join('|')), first); // the seed decides

    // A single slide must survive the shuffle unchanged.
    ASSERT_EQ(Run(Object("Settings", Field("random", "Yes")) + Object("Pictures", Picture("FILES00000001\\c.jpg"))),
        SlideshowShow::Launch::Started);
    EXPECT_EQ(show.SlideRows, QList<qint32>({3}));
}

TEST_F(ShowLoading, ASlideshowFileIsReadFromDisk)
{
    const QString path = cv::testing::MakeTempDir("show") + "/family.kslid";
    ASSERT_TRUE(mdlFileFormat::SaveFile(path, Object("Pictures", Picture("FILES00000001\\e.jpg"))));
    // "ignored" holds no section and would fail by itself, so a started show with row 5 must come
    // from the file.
    EXPECT_EQ(Run("ignored", path), SlideshowShow::Launch::Started);
    EXPECT_EQ(show.SlideRows, QList<qint32>({5}));
}

} // namespace
