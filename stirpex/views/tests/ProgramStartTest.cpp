/*
 * Checks small helpers used around program start and the main window: the file named on the
 * command line, the update schedule, the stored window placement, header columns, status texts and
 * quick help. The tests are independent of each other and mostly compare plain values. OpenGedcom
 * serves here partly for its side effect, as it resets the options and removes the ini file.
 */
#include "CommandLine.h"
#include "FileStatus.h"
#include "GedcomFixture.h"
#include "HeaderColumns.h"
#include "IniFile.h"
#include "QuickHelpEntries.h"
#include "UpdateSchedule.h"
#include "WindowPlacement.h"

#include <gtest/gtest.h>

// The first entry is the program's own name and does not count as a file. Arguments with a dash
// are skipped without taking a value, so "/a/b.ged" after "-x" is the file, and a second file name
// is ignored.
TEST(CommandLine, TheFirstArgumentWithoutADashIsTheFile)
{
    const struct {
        QStringList args;
        const char* file;
    } cases[] = {
        {{QStringLiteral("StirpexLite")}, ""},
        {{QStringLiteral("StirpexLite"), QStringLiteral("-x"), QStringLiteral("/a/b.ged")}, "/a/b.ged"},
        {{QStringLiteral("StirpexLite"), QStringLiteral("-x"), QStringLiteral("--y")}, ""},
        {{QStringLiteral("StirpexLite"), QStringLiteral("one.ged"), QStringLiteral("two.ged")}, "one.ged"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sx::FileFromCommandLine(c.args), QLatin1String(c.file))
            << c.args.join(QLatin1Char(' ')).toStdString();
}

TEST(UpdateSchedule, DueAfterThePeriodOrWithoutAUsableDate)
{
    // A fixed noon. The stored date has no time and counts from midnight, so 1 March is 30.5 days
    // back and due after 30, while 2 March is 29.5 days back and is not.
    const QDateTime now(QDate(2024, 3, 31), QTime(12, 0));
    EXPECT_TRUE(sx::UpdateCheckDue(QString(), 30, now));
    // Seven digits, or letters in place of the month, cannot be read as a date. The check is then
    // due, as it is for an empty text.
    EXPECT_TRUE(sx::UpdateCheckDue(QStringLiteral("2024031"), 30, now));
    EXPECT_TRUE(sx::UpdateCheckDue(QStringLiteral("2024xx01"), 30, now));
    EXPECT_TRUE(sx::UpdateCheckDue(QStringLiteral("20240301"), 30, now)); // 30.5 days
    EXPECT_FALSE(sx::UpdateCheckDue(QStringLiteral("20240302"), 30, now)); // 29.5 days
}

TEST(WindowPlacement, DefaultsToMaximisedAndRoundTrips)
{
    // The collection is dropped at once. Without this call a placement saved earlier could be read
    // in place of the defaults.
    OpenGedcom(QByteArray()); // fresh options and ini
    sx::WindowPlacement p = sx::LoadWindowPlacement(QSize(1600, 800), false);
    EXPECT_EQ(p.showCmd, sx::WindowPlacement::ShowMaximized);
    EXPECT_EQ(p.flags, 0);
    // The default rectangle leaves an eighth of the screen on each side: 1600 / 8 = 200 and 800 /
    // 8 = 100, which leaves 1200 by 600.
    EXPECT_EQ(p.NormalRect(), QRect(200, 100, 1200, 600));
    p.showCmd = sx::WindowPlacement::ShowNormal;
    p.left = 10;
    p.top = 20;
    // Right and bottom are edges, not sizes: 510 - 10 gives the width 500 and 420 - 20 the height
    // 400.
    p.right = 510;
    p.bottom = 420;
    sx::SaveWindowPlacement(p);
    // Frees the ini between saving and loading, so that the round trip does not rest on what is
    // still held in memory.
    sx::FreeIniFile();
    const sx::WindowPlacement back = sx::LoadWindowPlacement(QSize(1600, 800), false);
    EXPECT_EQ(back.showCmd, sx::WindowPlacement::ShowNormal);
    EXPECT_EQ(back.NormalRect(), QRect(10, 20, 500, 400));
    // Looks at the stored text itself, including the Min and Max values, which this test never
    // sets.
    const QByteArray ini = cv::testing::ReadBytes(sx::IniFilePath());
    for (const char* key :
        {"ShowCmd=1", "MinX=-1", "MinY=-1", "MaxX=0", "MaxY=0", "Top=20", "Left=10", "Bottom=420", "Right=510"})
        EXPECT_TRUE(ini.contains(key)) << key;
}

TEST(HeaderColumns, ValuesWithPositionsAreDrawnInTheirColumns)
{
    using P = QList<sx::PlacedText>;
    // Compares the pieces field by field. The sizes are compared first, which keeps the index
    // valid for both lists.
    auto same = [](const P& a, const P& b) {
        if (a.size() != b.size())
            return false;
        for (qsizetype i = 0; i < a.size(); ++i) {
            if (a[i].x != b[i].x || a[i].text != b[i].text)
                return false;
        }
        return true;
    };
    // The first part starts at x = 2 and the others 2 to the right of their position, so 100 and
    // 200 become 102 and 202. Without positions the value stays one piece, tab included.
    EXPECT_TRUE(same(sx::PlaceHeaderValue(QStringLiteral("A\tB\tC"), QStringLiteral("100,200")),
        P {{2, QStringLiteral("A")}, {102, QStringLiteral("B")}, {202, QStringLiteral("C")}}));
    EXPECT_TRUE(same(sx::PlaceHeaderValue(QStringLiteral("A\tB"), QString()), P {{2, QStringLiteral("A\tB")}}));
    // More parts than positions: the rest follows the last placed part.
    EXPECT_TRUE(same(sx::PlaceHeaderValue(QStringLiteral("A\tB\tC"), QStringLiteral("100")),
        P {{2, QStringLiteral("A")}, {102, QStringLiteral("B C")}}));
}

TEST(FileStatus, CountsWithThousandsSeparators)
{
    // The thousands separator depends on the default locale, which holds for the whole process, so
    // it is fixed here and set back at the end. The checks between are EXPECTs, so a failure still
    // reaches the reset.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    auto c = OpenGedcom(People(1234));
    EXPECT_EQ(sx::StatusCountTexts(c.get()),
        (QStringList {
            QStringLiteral("I: 1,234"), QStringLiteral("F: 0"), QStringLiteral("N: 0"), QStringLiteral("S: 0")}));
    // Without a collection there are still four texts, all empty, so a caller can fill its four
    // fields as usual.
    EXPECT_EQ(sx::StatusCountTexts(nullptr), (QStringList {QString(), QString(), QString(), QString()}));
    EXPECT_EQ(sx::ImportTimeText(1234), QStringLiteral("1.234 seconds"));
    QLocale::setDefault(QLocale::system());
}

TEST(QuickHelp, FourEntriesWithTheirFlags)
{
    EXPECT_EQ(sx::QuickHelpEntryAt(1).title, QStringLiteral("Welcome to Stirpex Lite"));
    EXPECT_EQ(sx::QuickHelpEntryAt(1).flagOption, WOpt::IH1);
    EXPECT_EQ(sx::QuickHelpEntryAt(4).title, QStringLiteral("Family Tab"));
    EXPECT_EQ(sx::QuickHelpEntryAt(4).flagOption, WOpt::IH4);
    EXPECT_TRUE(sx::QuickHelpEntryAt(2).text.contains(QStringLiteral("\r\n\r\nGEDCOM: Displays header information")));
    // There is no fifth entry; the flag 0 shows that.
    EXPECT_EQ(sx::QuickHelpEntryAt(5).flagOption, 0);
}
