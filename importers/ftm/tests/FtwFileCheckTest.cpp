/*
 * Writes a set of .ftw files into a temporary folder and compares what ftw::CheckFile says of
 * each, verdict and kind of damage, with a table. The whole family file is written first, because
 * its bytes are the source of the cut and overwritten copies. Other damaged files are built from
 * the family's node list with one stream taken out or replaced, or with a false person count.
 */
#include "FtwFileCheck.h"
#include "FtmFixture.h"
#include "Jet4Writer.h"

#include <gtest/gtest.h>

using namespace ftmtest;

// What the importer's and the viewer's checks make of files named .ftw: other
// programs' files, whole family files and family files damaged as they are
// met.
TEST(FtwFileCheck, TellsOtherFilesWholeOnesAndDamagedOnesApart)
{
    const QString dir = cv::testing::MakeTempDir("ftwcheck");
    const QString wholePath = dir + "/whole.ftw";
    ASSERT_TRUE(Family().Write(wholePath));
    const QByteArray whole = cv::testing::ReadBytes(wholePath);
    // This offset is later the place of the overwrite in directory.ftw. It has to be above 0,
    // since an overwrite at 0 is the separate header.ftw case with another verdict.
    const qsizetype general = DirectoryEntryOf(whole, "GENERAL.DB");
    ASSERT_GT(general, 0);

    auto write = [&](const QString& name, const QByteArray& bytes) -> QString {
        cv::testing::WriteBytes(dir + "/" + name, bytes);
        return dir + "/" + name;
    };
    // A failed write is recorded by EXPECT, but the path is still returned and checked, so one bad
    // file does not stop the rest of the table.
    auto writeNodes = [&](const QString& name, const QList<compound::testing::Node>& nodes) -> QString {
        EXPECT_TRUE(compound::testing::WriteCompoundFile(dir + "/" + name, nodes));
        return dir + "/" + name;
    };
    // Starts from a new node list at each call, so a stream removed for one case is still there
    // for the next.
    auto without = [](const QString& stream) {
        QList<compound::testing::Node> nodes = Family().Nodes();
        nodes.removeIf([&](const compound::testing::Node& n) { return n.name == stream; });
        return nodes;
    };
    // The name AUX.DB is present here, but as an empty storage and not a stream, so finding the
    // name alone is not enough to pass.
    QList<compound::testing::Node> auxStorage = without("AUX.DB");
    auxStorage.append(compound::testing::Dir("AUX.DB", {}));
    // GENERAL.DB is present as a stream, but holds only 600 zero bytes. The expected damage is the
    // same as when its directory entry is lost.
    QList<compound::testing::Node> shortGeneral = without("GENERAL.DB");
    shortGeneral.prepend(compound::testing::Stream("GENERAL.DB", QByteArray(600, '\0')));
    FtmFileBuilder overcounted = Family();
    overcounted.personCountOverride = 1000;
    const QString access = dir + "/access.ftw";
    ASSERT_TRUE(jet::testing::WriteJet4(
        access, {{"People", jet::testing::Jet4Columns({"ID", "Name"}, "LT"), {}, {{1, QString("Ann Lee")}}}}));

    // The files are written while this table is being initialised, so all of them are on disk
    // before the loop below opens the first.
    struct Case {
        QString path;
        ftw::Verdict verdict;
        ftw::Damage damage;
    } cases[] = {
        {write("notes.ftw", "plain text\r\n"), ftw::Verdict::NotRaredoTreeMaker, ftw::Damage::None},
        {write("letter.ftw", "{\\rtf1\\ansi Dear all\\par}"), ftw::Verdict::NotRaredoTreeMaker, ftw::Damage::None},
        {access, ftw::Verdict::NotRaredoTreeMaker, ftw::Damage::None},
        {write("empty.ftw", ""), ftw::Verdict::NotRaredoTreeMaker, ftw::Damage::None},
        {dir + "/missing.ftw", ftw::Verdict::NotRaredoTreeMaker, ftw::Damage::None},
        {writeNodes("document.ftw", {compound::testing::Stream("WordDocument", "text")}),
            ftw::Verdict::NotRaredoTreeMaker, ftw::Damage::None},
        {wholePath, ftw::Verdict::Whole, ftw::Damage::None},
        {write("half.ftw", CutInHalf(whole)), ftw::Verdict::Damaged, ftw::Damage::Layout},
        // 200 bytes changed: over the signature it is no compound file any
        // more; over the directory entry of GENERAL.DB that stream is lost.
        {write("header.ftw", ChangeBytes(whole, 0)), ftw::Verdict::NotRaredoTreeMaker, ftw::Damage::None},
        {write("directory.ftw", ChangeBytes(whole, general)), ftw::Verdict::Damaged, ftw::Damage::FileInformation},
        {writeNodes("noind.ftw", without("IND.DB")), ftw::Verdict::Damaged, ftw::Damage::People},
        {writeNodes("auxstorage.ftw", auxStorage), ftw::Verdict::Damaged, ftw::Damage::FamiliesAndScrapbooks},
        {writeNodes("shortgeneral.ftw", shortGeneral), ftw::Verdict::Damaged, ftw::Damage::FileInformation},
        {overcounted.Write(dir + "/overcounted.ftw") ? dir + "/overcounted.ftw" : QString(), ftw::Verdict::Damaged,
            ftw::Damage::PeopleCount},
    };
    // Both expectations print the path, which is the only thing that tells which case failed.
    for (const Case& c : cases) {
        const ftw::FileCheck check = ftw::CheckFile(c.path);
        EXPECT_EQ(check.verdict, c.verdict) << c.path.toStdString();
        EXPECT_EQ(check.damage, c.damage) << c.path.toStdString();
    }
    // The family file counts 9 person records; the 1000 claimed in overcounted.ftw is far above
    // that.
    EXPECT_EQ(ftw::CheckFile(wholePath).personCount, 9);
    EXPECT_EQ(ftw::DamagedText("/a/tree.ftw", ftw::Damage::People),
        "The Raredo Tree Maker file /a/tree.ftw is damaged: its list of people (IND.DB) cannot be read.");
}
