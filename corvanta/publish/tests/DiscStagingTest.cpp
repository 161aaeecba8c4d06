/*
 * Checks the files that staging prepares ahead of a disc copy. CreateAutorunInfFile writes the
 * start files under the local data folder, not into the project, and its output is compared byte
 * for byte. CreateItemQuickLoadFile gathers item lists and small thumbnails into pack files beside
 * their sources, and the tests read those back with mdlFileFormat. Both are run again over their
 * own earlier output, which must be replaced.
 */
#include "PublishTestFiles.h"
#include "mdlFileFormat.h"
#include "mdlRaredoDiscStaging.h"

#include <QFileInfo>

#include <gtest/gtest.h>

using publishtest::Bytes;
using publishtest::Put;

namespace {

TEST(DiscStaging, AutorunFileAndStartScriptAreByteExact)
{
    const QString project = cv::testing::MakeTempDir("project") + "/";
    const QString local = cv::testing::MakeTempDir("local") + "/";
    const QString start = mdlRaredo::DiscStartFolder(local);
    EXPECT_EQ(start, local + "DiscStart/");
    // What an earlier version left in the project goes.
    Put(project + "Autorun.inf", "old");
    Put(project + "autorun.sh", "old");
    // The title goes into a quoted value on a single line, so its own quotes and line breaks are
    // dropped: the label becomes "My BestFamily".
    ASSERT_TRUE(mdlRaredo::CreateAutorunInfFile(project, local, "My \"Best\"\r\nFamily"));
    EXPECT_FALSE(QFileInfo::exists(project + "Autorun.inf"));
    EXPECT_FALSE(QFileInfo::exists(project + "autorun.sh"));
    EXPECT_EQ(Bytes(start + "Autorun.inf"),
        QByteArray("[autorun]\r\nOPEN=PrjFiles\\Playdeck.exe\r\nLabel=\"My BestFamily\"\r\n"
                   "ICON=PrjFiles\\Playdeck.exe\r\n\r\n"));
    // The script needs bare line feeds, as a carriage return would become part of the
    // interpreter's name. It changes to its own folder first so that the relative player path
    // works from wherever it is started.
    EXPECT_EQ(Bytes(start + "autorun.sh"),
        QByteArray("#!/bin/sh\ncd \"$(dirname \"$0\")\" || exit 1\nexec ./PrjFiles/Playdeck\n"));
    const QFileInfo script(start + "autorun.sh");
    // Qt keeps separate permission digits for owner, user, group and other, and the mask 0x7777
    // takes in all four. The expected value is 0x7755, which is 0755 in Unix terms.
    EXPECT_EQ(int(script.permissions() & 0x7777), int(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
        | QFile::ReadUser | QFile::WriteUser | QFile::ExeUser | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther
        | QFile::ExeOther));

    // A template keeps everything but its title marks.
    Put(local + "prjFiles/autorun.inf", "[AutoRun]\r\nopen=start.exe\r\nlabel=PROJECT_TITLE x PROJECT_TITLE\r\n\ticon=a");
    ASSERT_TRUE(mdlRaredo::CreateAutorunInfFile(project, local, "Anna's \"Album\""));
    // Both marks are replaced, the apostrophe stays while the quotes go, and the last line gains
    // the line end that the template lacked.
    EXPECT_EQ(Bytes(start + "Autorun.inf"),
        QByteArray("[AutoRun]\r\nopen=start.exe\r\nlabel=Anna's Album x Anna's Album\r\n\ticon=a\r\n"));
}

TEST(DiscStaging, TheAutorunFileIsWrittenInWindows1252)
{
    const QString project = cv::testing::MakeTempDir("project") + "/";
    const QString local = cv::testing::MakeTempDir("local") + "/";
    // e acute and the euro sign have a Windows-1252 byte; the Greek letter has none.
    ASSERT_TRUE(mdlRaredo::CreateAutorunInfFile(project, local, QString::fromUtf8("Ren\u00e9e \u20ac \u03a9")));
    const QByteArray bytes = Bytes(mdlRaredo::DiscStartFolder(local) + "Autorun.inf");
    // The literal is split after the e9 byte because a hex escape swallows every hex digit that
    // follows, and the next letter is an e. The Greek letter comes out as a question mark.
    EXPECT_TRUE(bytes.contains(QByteArray("Label=\"Ren\xe9" "e \x80 ?\"\r\n"))) << bytes.toStdString();
}

TEST(DiscStaging, QuickLoadPacksHoldTheItemListsAndSmallThumbnails)
{
    const QString files = cv::testing::MakeTempDir("files") + "/";
    Put(files + "FILES00000001/Items.knvl", "one");
    Put(files + "FILES00000001/THUMBS/a.jpg.KNVL_SmallThumb.jpg", "sa");
    Put(files + "FILES00000001/THUMBS/a.jpg.KNVL_LargeThumb.jpg", "la");
    Put(files + "FILES00000001/THUMBS/b.jpg.KNVL_SmallThumb.jpg", "sb");
    Put(files + "FILES00000002/picture.jpg");
    Put(files + "FILES00000002/THUMBS/picture.jpg.KNVL_LargeThumb.jpg", "only large");
    Put(files + "FILES00000003/items.KNVL", "three");
    Put(files + "Folders.knvl");

    mdlRaredo::CreateItemQuickLoadFile(files);
    const auto items = mdlFileFormat::ReadPackFile(files + "masteritems.cvx", mdlFileFormat::PackNames::WithFolder);
    ASSERT_TRUE(items.ok) << items.error.toStdString();
    // FILES00000002 has no item list and so no entry, and Folders.knvl lies outside the numbered
    // folders. These lists hold no items, and no closing rows entry follows them.
    ASSERT_EQ(items.entries.size(), 2);
    EXPECT_EQ(items.entries[0].name, "FILES00000001\\Items.knvl");
    EXPECT_EQ(items.entries[0].data, "one");
    EXPECT_EQ(items.entries[1].name, "FILES00000003\\items.KNVL");
    EXPECT_EQ(items.entries[1].data, "three");

    const auto thumbs = mdlFileFormat::ReadPackFile(files + "FILES00000001/THUMBS/masterthumbs.cvx");
    ASSERT_TRUE(thumbs.ok);
    ASSERT_EQ(thumbs.entries.size(), 2);
    EXPECT_EQ(thumbs.entries[0].name, "a.jpg.KNVL_SmallThumb.jpg");
    EXPECT_EQ(thumbs.entries[1].data, "sb");
    // With only a large thumbnail the pack is still written, but empty. QFileInfo also gives size
    // 0 for a missing file, so the isFile check is what proves that it exists.
    EXPECT_EQ(QFileInfo(files + "FILES00000002/THUMBS/masterthumbs.cvx").size(), 0);
    EXPECT_TRUE(QFileInfo(files + "FILES00000002/THUMBS/masterthumbs.cvx").isFile());

    // Written again, the packs are replaced, not added to.
    mdlRaredo::CreateItemQuickLoadFile(files);
    EXPECT_EQ(mdlFileFormat::ReadPackFile(files + "masteritems.cvx", mdlFileFormat::PackNames::WithFolder).entries.size(), 2);

    const QString none = cv::testing::MakeTempDir("nofolders") + "/";
    mdlRaredo::CreateItemQuickLoadFile(none);
    EXPECT_TRUE(QFileInfo(none + "masteritems.cvx").isFile());
    EXPECT_EQ(QFileInfo(none + "masteritems.cvx").size(), 0);
}

TEST(DiscStaging, TheItemPackEndsWithTheRowsOfItsListsWhichStayAsTheyAre)
{
    const QString files = cv::testing::MakeTempDir("files") + "/";
    const QByteArray two = "!~{Picture\r\n\ttitle &{Grandma}&\r\n\tfilename &{grandma.jpg}&\r\nPicture}~!\r\n"
                           "!~{File\r\n\tfilename &{letter.rtf}&\r\nFile}~!\r\n";
    const QByteArray one = "!~{Picture\r\n\ttitle &{Gro\xC3\x9Fmutter}&\r\n\tfilename &{b.jpg}&\r\nPicture}~!\r\n";
    Put(files + "FILES00000001/Items.knvl", two);
    // A list without items still gets its own entry in the pack.
    Put(files + "FILES00000002/Items.knvl", "no items");
    Put(files + "FILES00000003/items.knvl", one);

    mdlRaredo::CreateItemQuickLoadFile(files);
    const QByteArray bytes = Bytes(files + "masteritems.cvx");
    const auto pack = mdlFileFormat::ReadPack(bytes, mdlFileFormat::PackNames::WithFolder);
    ASSERT_TRUE(pack.ok) << pack.error.toStdString();
    ASSERT_EQ(pack.entries.size(), 4);
    EXPECT_EQ(pack.entries[0].data, two);
    EXPECT_EQ(pack.entries[1].data, "no items");
    EXPECT_EQ(pack.entries[2].name, "FILES00000003\\items.knvl");
    EXPECT_EQ(pack.entries[2].data, one);
    EXPECT_EQ(pack.entries[3].name, "masteritems.rows");
    EXPECT_TRUE(pack.entries[3].data.startsWith("ROWS"));
    // Its header as every entry's: the data's 1-based position and length.
    const qsizetype header = bytes.size() - pack.entries[3].data.size() - (16 + 45);
    ASSERT_GE(header, 0);
    EXPECT_EQ(bytes.mid(header, 45 + 16),
        mdlFileFormat::PackEntryHeader("masteritems.rows", header + 1 + 45 + 16, pack.entries[3].data.size()));
    // Written again, it is replaced, not added to.
    mdlRaredo::CreateItemQuickLoadFile(files);
    EXPECT_EQ(Bytes(files + "masteritems.cvx"), bytes);
}

} // namespace
