/*
 * Covers the tip of the day and the list of importer programs. The tip tests check the numbering
 * of the tips, the conditions that hold a tip back and a timer that acts once, driven by a fake
 * clock. The importer tests fill a temp program folder with empty files, choose rows by their
 * displayed text, and read the hand-off record and the launcher's recorded calls, so no real
 * program is started.
 */
#include "AppInfo.h"
#include "FakeClock.h"
#include "FakeProcessLauncher.h"
#include "ImporterList.h"
#include "TestEnvironment.h"
#include "TipOfTheDay.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

void Touch(const QString& path, bool executable = false)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    if (executable)
        f.setPermissions(f.permissions() | QFile::ExeOwner);
}

TEST(TipOfTheDay, SixtyOneTipsWithTheTitleAndEvenChoices)
{
    // The title is shared by the whole program, so it is put back before the first ASSERT can
    // leave the test.
    const QString before = App::Title();
    App::SetTitle(QStringLiteral("Corvanta"));
    const QStringList tips = TipOfTheDay::Tips();
    App::SetTitle(before);
    ASSERT_EQ(tips.size(), 61);
    // Positions 1 to 18 are the old numbers; the old 19th is missing, so the
    // old 59th stands at 58.
    EXPECT_TRUE(tips[14 - 1].startsWith(QLatin1String("Corvanta can automatically check"))) << tips[13].toStdString();
    EXPECT_EQ(tips[58 - 1].count(QLatin1String("Corvanta")), 2);
    EXPECT_TRUE(tips[58 - 1].startsWith(QLatin1String("Corvanta has an \"Update from Original\"")));
    EXPECT_TRUE(tips[19 - 1].startsWith(QLatin1String("Right-clicking")));
    // Positions start at 1 and follow the whole part of fraction times count: 0.5 x 61 is 30.5,
    // giving 30 + 1 = 31, and 0.9999 x 61 is 60.99, giving 60 + 1 = 61.
    EXPECT_EQ(TipOfTheDay::PositionFor(0.0, 61), 1);
    EXPECT_EQ(TipOfTheDay::PositionFor(0.9999, 61), 61);
    EXPECT_EQ(TipOfTheDay::PositionFor(0.5, 61), 31);
}

TEST(TipOfTheDay, NoTipWithACommandLineAHandOffOrTipsOff)
{
    const QString program = cv::testing::MakeTempDir(QStringLiteral("tipprog"));
    const QString data = cv::testing::MakeTempDir(QStringLiteral("tipdata"));
    EXPECT_TRUE(TipOfTheDay::ShouldShowAtStart(true, QString(), program, data));
    EXPECT_FALSE(TipOfTheDay::ShouldShowAtStart(false, QString(), program, data));
    EXPECT_FALSE(TipOfTheDay::ShouldShowAtStart(true, QStringLiteral("/x/a.cvimport"), program, data));
    // A waiting import file holds the tip back; one name counts in either folder, the other two
    // are tried in the data folder.
    for (const auto& [folder, name] : {std::pair{program, "Import.Brinmoor"}, std::pair{data, "Import.Brinmoor"},
                                       std::pair{data, "launchCVImport.dat"}, std::pair{data, "launchWRFImport.dat"}}) {
        const QString path = QDir(folder).filePath(QString::fromLatin1(name));
        Touch(path);
        EXPECT_FALSE(TipOfTheDay::ShouldShowAtStart(true, QString(), program, data)) << name;
        // Removed so that the next name is tested on its own.
        QFile::remove(path);
    }
}

TEST(TipOfTheDay, TheStartUpTickActsOnceAfterHalfASecond)
{
    cv::FakeClock clock;
    int shown = 0;
    TipOfTheDay::StartupTip tip({[] { return true; }, [] { return QString(); },
                                 cv::testing::MakeTempDir(QStringLiteral("tipp")),
                                 cv::testing::MakeTempDir(QStringLiteral("tipd"))},
                                [&] { ++shown; });
    tip.Start();
    // 499 + 1 reaches the 500 ms delay exactly; the later 5000 ms shows that the timer does not
    // act again.
    clock.Advance(499);
    EXPECT_EQ(shown, 0);
    clock.Advance(1);
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(tip.Enabled());
    clock.Advance(5000);
    EXPECT_EQ(shown, 1);
}

class Importers : public ::testing::Test {
protected:
    void SetUp() override
    {
        places.programFolder = cv::testing::MakeTempDir(QStringLiteral("pullprog"));
        places.dataFolder = cv::testing::MakeTempDir(QStringLiteral("pulldata"));
        places.projectFolder = QStringLiteral("/home/u/Projects/KVP00001/");
        // These are created out of name order, so the sorted list expected below can't come from
        // the order of creation.
        for (const char* name : {"Pull Raredo Tree Maker", "Pull Folder", "Pull Brinmoor"})
            Touch(QDir(places.programFolder).filePath(QString::fromLatin1(name)), true);
        // Records and logs beside them share the prefix but are no programs.
        Touch(QDir(places.programFolder).filePath(QStringLiteral("Pull Folder.knvl")));
    }
    ImporterList::Places places;
    cv::FakeProcessLauncher launcher;
};

TEST_F(Importers, TheListHoldsTheProgramsInNameOrderAndTheInterchangeFile)
{
    // The Pull prefix gives way to two spaces, and the interchange entry comes last, outside the
    // name order.
    EXPECT_EQ(ImporterList::Rows(places.programFolder),
              (QStringList{"  Brinmoor", "  Folder", "  Raredo Tree Maker", "  CV Import File"}));
    EXPECT_EQ(ImporterList::Rows(cv::testing::MakeTempDir(QStringLiteral("none"))), QStringList{"  CV Import File"});
}

TEST_F(Importers, ChoosingWritesTheHandOffAndStartsTheImporter)
{
    int asked = 0, instructions = 0;
    auto no = [&] { ++asked; return false; };
    auto yes = [&] { ++asked; return true; };
    auto show = [&] { ++instructions; };
    using ImporterList::Outcome;
    // A Yes shows the instructions and starts nothing; the same row must be chosen again with No
    // to start the importer.
    EXPECT_EQ(ImporterList::Choose(QStringLiteral("  Raredo Tree Maker"), places, yes, show), Outcome::Instructions);
    EXPECT_EQ(instructions, 1);
    EXPECT_TRUE(launcher.Calls().isEmpty());
    EXPECT_EQ(ImporterList::Choose(QStringLiteral("  Raredo Tree Maker"), places, no, show), Outcome::ImporterStarted);
    QFile record(QDir(places.dataFolder).filePath(QStringLiteral("Pull Raredo Tree Maker.knvl")));
    ASSERT_TRUE(record.open(QIODevice::ReadOnly));
    EXPECT_EQ(record.readAll(), QByteArray("ProjectFolder &{/home/u/Projects/KVP00001/}&\r\n\r\n"));
    ASSERT_EQ(launcher.Calls().size(), 1);
    EXPECT_EQ(launcher.Calls()[0].request.program, QDir(places.programFolder).filePath(QStringLiteral("Pull Raredo Tree Maker")));
    // The launch carries no arguments, so the project folder reaches the importer through the
    // record.
    EXPECT_TRUE(launcher.Calls()[0].request.arguments.isEmpty());
    // Counted before the calls below, so it covers just the two choices of the importer row.
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(ImporterList::Choose(QStringLiteral("  CV Import File"), places, no, show), Outcome::GenericImport);
    EXPECT_EQ(ImporterList::Choose(QStringLiteral("   "), places, no, show), Outcome::Nothing);
    // Only a program of the list is started.
    EXPECT_EQ(ImporterList::Choose(QStringLiteral("  ../../bin/sh"), places, no, show), Outcome::Nothing);
    EXPECT_EQ(launcher.Calls().size(), 1);
}

} // namespace
