/*
 * These tests pin how WOptions turns the text of an ini file into typed options and writes changes
 * back without disturbing the rest of the file. Values are held in memory after loading, so a test
 * that wants to see what reached the disk calls SaveChanged, then Forget, and reads again. The
 * fixture clears both the memory and the file around each test. The last test works on sx::IniFile
 * directly, with a file in a temporary folder.
 */
#include "IniFile.h"
#include "WOptions.h"

#include "TestEnvironment.h"

#include <QFile>
#include <QStandardPaths>

#include <gtest/gtest.h>

using cv::testing::ReadBytes;
using cv::testing::WriteBytes;

namespace {

// WOptions is used through static calls, so what it holds would outlive a single test. Clearing on
// both sides keeps the tests independent of their order and leaves no ini file behind for other
// suites.
class Options : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Removing the file is not enough: values already loaded would still be answered from
        // memory.
        WOptions::Forget();
        QFile::remove(sx::IniFilePath());
    }
    void TearDown() override
    {
        WOptions::Forget();
        QFile::remove(sx::IniFilePath());
    }
    // Raw bytes, so that line endings, spacing and the order of the lines can be compared exactly.
    static QByteArray Ini() { return ReadBytes(sx::IniFilePath()); }
};

} // namespace

TEST_F(Options, TheIniFileLivesInTheUserConfigFolder)
{
    EXPECT_EQ(sx::IniFilePath(), cv::testing::TestHome() + QStringLiteral("/.config/stirpexlite.ini"));
}

TEST_F(Options, FreshIniGivesDefaultsAndSavesOnlyWhatWasRead)
{
    EXPECT_TRUE(WOptions::GetBool(WOpt::AgeCalcCB));
    EXPECT_EQ(WOptions::GetInt(WOpt::UpdatePeriod), 30);
    EXPECT_EQ(WOptions::GetString(WOpt::File1), QString());
    EXPECT_FALSE(QFile::exists(sx::IniFilePath())); // reading writes nothing

    WOptions::SaveChanged();
    // The options were read as AgeCalcCB, UpdatePeriod, File1 but are written in another order, so
    // the order of reading does not shape the file. A new file gets plain line feeds.
    EXPECT_EQ(Ini(),
        QByteArray("[General]\n"
                   "File1=\n"
                   "UpdatePeriod=30\n"
                   "AgeCalcCB=T\n"));
}

// A sample of rows from the start, middle and end of the table, which guards against a row
// slipping in or out and shifting those after it.
TEST_F(Options, TableHoldsEveryOptionWithItsSectionAndDefault)
{
    struct Case {
        int position;
        const char* section;
        const char* key;
        const char* def;
    };
    const Case cases[] = {
        {1, "General", "UseLDS", "F"},
        {5, "Printing", "Ped_Single", "T"},
        {16, "Internet", "YearRange", "0"},
        {36, "General", "File10", ""},
        {52, "SelfExtract", "sendmsg", "sendmsg.txt"},
        {69, "General", "DesColumns", "65,67,19,59,60"},
        {119, "Help", "IH25", "T"},
        {127, "TMG", "TMGEngage", "F"},
        {138, "General", "ShowSplash", "T"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WOptions::Section(c.position), QLatin1String(c.section));
        EXPECT_EQ(WOptions::Key(c.position), QLatin1String(c.key));
        EXPECT_EQ(WOptions::Default(c.position), QLatin1String(c.def));
    }
    // The named constants must agree with the table: position 138 is the row whose key was checked
    // as ShowSplash above.
    EXPECT_EQ(WOpt::ShowSplash, 138);
    EXPECT_EQ(WOpt::SortChildren, 135);
    // Valid positions run from 1 to 138. The ones just outside give an empty text instead of
    // failing.
    EXPECT_EQ(WOptions::GetString(0), QString());
    EXPECT_EQ(WOptions::GetString(139), QString());
}

TEST_F(Options, TypedViewsReadTheirTexts)
{
    // The section and the first key differ in case from their table names, one line has blanks
    // around the equals sign, and one value is quoted. All of them must still be found.
    WriteBytes(sx::IniFilePath(),
        QByteArray("[general]\r\n"
                   "namesLASH = t\r\n"
                   "FontSize=x12\r\n"
                   "LastID=\"42\"\r\n"
                   "LastUpdate=2024022\r\n"
                   "OpenDir=\r\n"
                   "[Printing]\r\nViewSaved=T\r\n"));
    EXPECT_FALSE(WOptions::GetBool(WOpt::NameSlash)); // only "T" is true
    EXPECT_EQ(WOptions::GetString(WOpt::NameSlash), QStringLiteral("t"));
    // Text that is no number, here "x12", reads as 0; the digits after the letter are not picked
    // out.
    EXPECT_EQ(WOptions::GetInt(WOpt::FontSize), 0);
    // The quotes are taken off before the number is read.
    EXPECT_EQ(WOptions::GetInt(WOpt::LastID), 42);
    EXPECT_TRUE(WOptions::GetBool(WOpt::ViewSaved));
    EXPECT_EQ(WOptions::GetString(WOpt::OpenDir), QString()); // present but empty: not the default

    EXPECT_FALSE(WOptions::GetDate(WOpt::LastUpdate).isValid()); // 7 characters
    WOptions::SetString(WOpt::LastUpdate, QStringLiteral("20240229"));
    EXPECT_EQ(WOptions::GetDate(WOpt::LastUpdate), QDate(2024, 2, 29));
    // Eight digits alone do not make a date: month 0 and day 0 do not exist.
    WOptions::SetString(WOpt::LastUpdate, QStringLiteral("00000000"));
    EXPECT_FALSE(WOptions::GetDate(WOpt::LastUpdate).isValid());
    // Dates are stored as year, month and day without separators, the same form GetDate reads.
    WOptions::SetDate(WOpt::LastUpdate, QDate(1999, 12, 31));
    EXPECT_EQ(WOptions::GetString(WOpt::LastUpdate), QStringLiteral("19991231"));
    WOptions::SetInt(WOpt::FontSize, -3);
    EXPECT_EQ(WOptions::GetInt(WOpt::FontSize), -3);
}

TEST_F(Options, SavingChangesOnlyTheLinesOfChangedOptions)
{
    // The sample holds what a careless rewrite would lose: a comment, an unknown key, a lower-case
    // key with blanks, an empty line and a section the options do not use.
    const QByteArray before = "; kept by hand\r\n"
                              "[General]\r\n"
                              "FontSize=8\r\n"
                              "SomethingElse=keep me\r\n"
                              "fnvalue = 1\r\n"
                              "\r\n"
                              "[Window]\r\n"
                              "Top=10\r\n";
    WriteBytes(sx::IniFilePath(), before);
    EXPECT_EQ(WOptions::GetInt(WOpt::FontSize), 8); // read, unchanged
    EXPECT_EQ(WOptions::GetInt(WOpt::FNValue), 1); // read, unchanged (spacing kept)
    // A new key goes after the last entry of its section, before the empty line that ends it.
    WOptions::SetInt(WOpt::GridHeight, 20); // new key
    // IndNotes belongs to Printing, which this file lacks, so the section is added at the end
    // after an empty line. The added lines take over the CR LF endings of the file.
    WOptions::SetBool(WOpt::IndNotes, false); // new section
    WOptions::SaveChanged();
    EXPECT_EQ(Ini(),
        QByteArray("; kept by hand\r\n"
                   "[General]\r\n"
                   "FontSize=8\r\n"
                   "SomethingElse=keep me\r\n"
                   "fnvalue = 1\r\n"
                   "GridHeight=20\r\n"
                   "\r\n"
                   "[Window]\r\n"
                   "Top=10\r\n"
                   "\r\n"
                   "[Printing]\r\n"
                   "IndNotes=F\r\n"));

    // A second save in the same run replaces only the FontSize line, in place, and still leaves
    // the neighbours alone.
    WOptions::SetInt(WOpt::FontSize, 10);
    WOptions::SaveChanged();
    EXPECT_TRUE(Ini().contains("\r\nFontSize=10\r\nSomethingElse=keep me\r\n"));
    EXPECT_TRUE(Ini().contains("fnvalue = 1"));

    // The next run reads what was saved.
    WOptions::Forget();
    EXPECT_EQ(WOptions::GetInt(WOpt::FontSize), 10);
    EXPECT_EQ(WOptions::GetInt(WOpt::GridHeight), 20);
}

TEST_F(Options, AValueCannotAddLinesToTheFile)
{
    // Written as it stands, this value would end its own line and open a TMG section that turns
    // TMGEngage on. That option is F by default, so a T after reloading could only come from the
    // injected text.
    WOptions::SetString(WOpt::File1, QStringLiteral("/home/a/odd\nname.ged\r\n[TMG]\r\nTMGEngage=T"));
    WOptions::SaveChanged();
    WOptions::Forget();
    EXPECT_FALSE(WOptions::GetBool(WOpt::TMGEngage));
    // Two line feeds are the section header and the single File1 line.
    EXPECT_EQ(Ini().count('\n'), 2);
}

TEST_F(Options, RemovingARecentFileMovesTheLaterOnesUp)
{
    // File1 + i works because the ten recent-file options stand at consecutive positions;
    // RemoveRecentFile is tested on the full list.
    for (int i = 0; i < 10; ++i)
        WOptions::SetString(WOpt::File1 + i, QStringLiteral("/data/f%1.ged").arg(i + 1));

    WOptions::RemoveRecentFile(QStringLiteral("/DATA/F3.GED")); // without regard to case
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(WOptions::GetString(WOpt::File1 + i), QStringLiteral("/data/f%1.ged").arg(i + 1));
    // With f3 gone, the third slot (i = 2) holds f4 and the ninth (i = 8) holds f10.
    for (int i = 2; i < 9; ++i)
        EXPECT_EQ(WOptions::GetString(WOpt::File1 + i), QStringLiteral("/data/f%1.ged").arg(i + 2));
    // The last slot has nothing to move up into it and is emptied, so f10 is not listed twice.
    EXPECT_EQ(WOptions::GetString(WOpt::File10), QString());

    // A path that is not in the list moves nothing.
    WOptions::RemoveRecentFile(QStringLiteral("/data/other.ged"));
    EXPECT_EQ(WOptions::GetString(WOpt::File3), QStringLiteral("/data/f4.ged"));

    WOptions::SaveChanged();
    WOptions::Forget();
    EXPECT_EQ(WOptions::GetString(WOpt::File9), QStringLiteral("/data/f10.ged"));
    EXPECT_EQ(WOptions::GetString(WOpt::File10), QString());
}

TEST(IniFile, QuotesAndCaseFollowThePrivateProfileRules)
{
    const QString path = cv::testing::MakeTempDir() + QStringLiteral("/x.ini");
    WriteBytes(path, QByteArray("[A]\nk1 = \"quoted value\" \nK2='x'\n;k3=commented\n[B]\nk1=b\n"));
    sx::IniFile ini(path);
    // The closing quote is followed by a blank, which must go before the pair of quotes can be
    // recognised.
    EXPECT_EQ(ini.ReadString(QStringLiteral("a"), QStringLiteral("K1"), QString()), QStringLiteral("quoted value"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("A"), QStringLiteral("k2"), QString()), QStringLiteral("x"));
    // A line starting with a semicolon is a comment, so the caller's default comes back.
    EXPECT_EQ(ini.ReadString(QStringLiteral("A"), QStringLiteral("k3"), QStringLiteral("d")), QStringLiteral("d"));
    // The same key in another section is a separate entry.
    EXPECT_EQ(ini.ReadString(QStringLiteral("B"), QStringLiteral("k1"), QString()), QStringLiteral("b"));
    // The comparison is made on the value as read, not on the raw line, so the quotes and the
    // trailing blank in the file do not count as a difference.
    ini.WriteString(QStringLiteral("A"), QStringLiteral("K1"), QStringLiteral("quoted value"));
    EXPECT_FALSE(ini.IsChanged()); // the same value changes nothing
}
