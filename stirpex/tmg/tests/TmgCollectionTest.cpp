/*
 * Exercises the collection that reads a whole project: version and prefix detection, loading and
 * its failures, header statistics, and lookups of people and relation names. Most tests describe a
 * project with the writer, save it to disk and load it from there, so writer and reader must agree
 * on file names and columns. The prefix test and the one before loading need no tables. Individual
 * numbers start at 1 and follow the live rows, while person ids are a separate series.
 */
#include "TmgTestProject.h"

#include "ModelTypes.h"
#include "PendingMessages.h"
#include "ViewerError.h"
#include "WABSIndividual.h"
#include "WABSMarriage.h"
#include "WABSNote.h"
#include "WABSRepo.h"
#include "WABSSource.h"
#include "WABSSubmitter.h"
#include "WTMGTabT.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

using cv::testing::MakeTempDir;
using cv::testing::WriteBytes;

TEST_F(TmgTest, VersionFromTheFirstLine)
{
    const QString path = MakeTempDir() + QStringLiteral("/p.tmg");
    // The version is the third of exactly three pieces parted by single blanks, with "TMG" in
    // capitals; the line end may be missing. A trailing blank makes a fourth piece and spoils the
    // match.
    const std::pair<const char*, const char*> cases[] = {
        {"TMG Version 4.0d\r\nmore", "4.0d"},
        {"TMG Version 4.0b\r\n", "4.0b"},
        {"TMG Version 4.0c", "4.0c"},
        {"TMG Version 4.0\n", "4.0"},
        {"TMG  Version 4.0d\r\n", ""}, // two blanks: four pieces
        {"TMG Version 4.0d \r\n", ""},
        {"tmg Version 4.0d\r\n", ""},
        {"TMG Version\r\n", ""},
        {"", ""},
    };
    for (const auto& [text, version] : cases) {
        WriteBytes(path, text);
        EXPECT_EQ(WTMGCollection::ReadVersion(path), QLatin1String(version)) << text;
    }
    EXPECT_EQ(WTMGCollection::ReadVersion(path + QStringLiteral(".missing")), QString());
}

TEST_F(TmgTest, PrefixFromTheProjectFileName)
{
    const std::pair<const char*, const char*> cases[] = {
        {"/x/Smith.tmg", "Smith"},
        {"/x/Abcdefghi.tmg", "Abcdefg"}, // 9 characters: the first 7
        {"/x/ab__.tmg", "ab"},
        {"/x/abcde__xyz.tmg", "abcde"}, // underscores at the end of the 7 go
        {"/x/a_b.tmg", "a_b"},
    };
    for (const auto& [path, prefix] : cases) {
        // Nothing is loaded here; the path text alone gives prefix, folder and kind.
        WTMGCollection c {QLatin1String(path)};
        EXPECT_EQ(c.Prefix(), QLatin1String(prefix)) << path;
        EXPECT_EQ(c.Folder(), QStringLiteral("/x/"));
        EXPECT_EQ(c.FileKind(), sx::TmgFile);
    }
}

TEST_F(TmgTest, LoadsTheTablesOfAProjectNamedWithUnderscores)
{
    // Eleven characters, cut to "Abc_def". The underscore inside must survive on both sides, or
    // the collection would look for tables under names the writer did not use.
    Writer w = NewProject(QStringLiteral("Abc_defghij"));
    AddPerson(w, 1, 'M', "John", "Abbot");
    AddPerson(w, 2, 'F', "Mary", "Bell");
    w.Add(Event {.type = 4, .per1 = 1, .per2 = 2, .date = sx::testing::TmgDateCode(1850, 6, 1)});
    auto c = Load(w);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Prefix(), QStringLiteral("Abc_def"));
    EXPECT_EQ(c->IndividualCount(), 2);
    // The one marriage event, linking persons 1 and 2, makes one Raredo.
    EXPECT_EQ(c->RaredoCount(), 1);
    EXPECT_EQ(c->NoteCount(), 0);
    EXPECT_EQ(c->SourceCount(), 0);
    EXPECT_EQ(c->DisplayNameOf(2), QStringLiteral("Mary Bell"));
    EXPECT_EQ(c->FileSizeText(), QStringLiteral("N/A"));
    EXPECT_EQ(c->NotAvailableText(), QStringLiteral("N/A"));
    EXPECT_EQ(c->HeaderText(), QString());
    EXPECT_FALSE(c->FileDateText().isEmpty());
    EXPECT_EQ(c->Note(1), nullptr);
    EXPECT_EQ(c->Repository(1), nullptr);
    EXPECT_EQ(c->Source(1), nullptr);
    // Valid numbers run from 1 to the count, so 0 and count + 1 give null.
    EXPECT_EQ(c->Individual(0), nullptr);
    EXPECT_EQ(c->Individual(3), nullptr);
    EXPECT_EQ(c->Raredo(0), nullptr);
    EXPECT_EQ(c->Raredo(2), nullptr);
    std::unique_ptr<WABSSubmitter> s = c->Submitter();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Name(), QString());
}

TEST_F(TmgTest, NothingBeforeLoad)
{
    // The file is absent too, so these calls must cope with having no tables at all.
    WTMGCollection c(MakeTempDir() + QStringLiteral("/none.tmg"));
    EXPECT_EQ(c.IndividualCount(), 0);
    EXPECT_EQ(c.RaredoCount(), 0);
    EXPECT_EQ(c.Individual(1), nullptr);
    EXPECT_EQ(c.FindIndividualById(QStringLiteral("1")), 0);
    EXPECT_EQ(c.RelationName(70), QString());
    EXPECT_EQ(c.FileDateText(), QString());
}

// A table file that is not there is said to be missing; one that is there
// but cannot be opened (here a folder of its name) gets the file error.
TEST_F(TmgTest, MissingOrUnopenableTableFailsTheLoadSayingWhich)
{
    for (const bool present : {false, true}) {
        Writer w = NewProject();
        AddPerson(w, 1, 'M', "John", "Abbot");
        w.skipTables = QStringLiteral("W");
        WTMGCollection c(w.Write());
        const QString table = c.Folder() + QStringLiteral("family_W.dbf");
        if (present) {
            ASSERT_TRUE(QDir().mkdir(table));
        }
        try {
            c.Load();
            ADD_FAILURE() << "loaded without its W table";
        } catch (const sx::ViewerError& e) {
            EXPECT_EQ(e.kind(), sx::ViewerError::Kind::FileOpen);
            EXPECT_EQ(e.message(), present ? sx::FileErrorText(table) : WTMGCollection::MissingTableText(table));
        }
        // The people table itself was written, so this shows that a failed load leaves no
        // individuals behind.
        EXPECT_EQ(c.IndividualCount(), 0);
    }
}

TEST_F(TmgTest, MissingMemoFilesReadAsEmpty)
{
    Writer w = NewProject();
    AddPerson(w, 1, 'M', "John", "Abbot");
    const QString project = w.Write();
    ASSERT_TRUE(QFile::remove(QFileInfo(project).absolutePath() + QStringLiteral("/family_N.fpt")));
    WTMGCollection c(project);
    ASSERT_TRUE(c.Load());
    // People are counted from their own table, so John still counts while his name reads as empty.
    EXPECT_EQ(c.IndividualCount(), 1);
    EXPECT_EQ(c.NameTextOf(1), QString());
    EXPECT_EQ(c.MemoText('N', 16), QString());
    // The project has no table with the letter X; it is answered like a missing memo file.
    EXPECT_EQ(c.MemoText('X', 16), QString());
}

TEST_F(TmgTest, CancelledLoadKeepsNothing)
{
    Writer w = NewProject();
    AddPerson(w, 1, 'M', "John", "Abbot");
    WTMGCollection c(w.Write());
    sx::SetCancelRequested(true);
    const bool loaded = c.Load();
    // The flag outlives the collection, so it is cleared before the checks, which keeps it from
    // cancelling loads in later tests.
    sx::SetCancelRequested(false);
    EXPECT_FALSE(loaded);
    EXPECT_EQ(c.IndividualCount(), 0);
    EXPECT_EQ(c.TabG(), nullptr);
}

TEST_F(TmgTest, HeaderInfoColumns)
{
    Writer w = NewProject();
    AddPerson(w, 1, 'M', "John", "Abbot");
    AddPerson(w, 2, 'F', "Mary", "Bell");
    Name alias;
    // With one name from each AddPerson this makes 3 names for 2 people, the 1.50 checked below.
    alias.person = 2;
    alias.surname = "Smith";
    w.Add(alias);
    w.Add(Event {.type = 4, .per1 = 1, .per2 = 2});
    w.Add(Event {.type = 2, .per1 = 1});
    w.Add(Event {.type = 2, .per1 = 2});
    auto c = Load(w);
    ASSERT_NE(c, nullptr);
    const QList<HeaderRec> info = c->HeaderInfo();
    // Three leading rows and one for each of the eight files.
    ASSERT_EQ(info.size(), 11);
    EXPECT_EQ(info[0].Label, QStringLiteral("File Type"));
    EXPECT_EQ(info[0].Value, QStringLiteral("The Master Genealogist"));
    EXPECT_EQ(info[0].Extra, QString());
    EXPECT_EQ(info[1].Label, QStringLiteral("TMG Version"));
    EXPECT_EQ(info[1].Value, QStringLiteral("4.0d"));
    EXPECT_EQ(info[2].Label, QStringLiteral("Files"));
    EXPECT_EQ(info[2].Value, QStringLiteral("Records\tAvg/Per\tFile Size"));
    EXPECT_EQ(info[2].Extra, QStringLiteral("60,120,180"));
    const QStringList labels {QStringLiteral("People file"), QStringLiteral("Names file"),
        QStringLiteral("Witnesses file"), QStringLiteral("Events file"), QStringLiteral("Places file"),
        QStringLiteral("Relationships file"), QStringLiteral("Citations file"), QStringLiteral("Sources file")};
    for (int i = 0; i < labels.size(); ++i) {
        EXPECT_EQ(info[3 + i].Label, labels[i]);
        EXPECT_EQ(info[3 + i].Extra, QStringLiteral("60,120,180"));
        // The value ends with a tab, so three columns hold three tabs.
        EXPECT_EQ(info[3 + i].Value.count(QLatin1Char('\t')), 3) << info[3 + i].Value.toStdString();
    }
    // Formatted with the default locale, as grouping marks differ between machines.
    const QString peopleSize = QLocale().toString(QFileInfo(c->Folder() + QStringLiteral("family_$.dbf")).size());
    EXPECT_EQ(info[3].Value, QStringLiteral("2\t-\t") + peopleSize + QLatin1Char('\t'));
    EXPECT_TRUE(info[4].Value.startsWith(QStringLiteral("3\t1.50\t"))) << info[4].Value.toStdString();
    EXPECT_TRUE(info[6].Value.startsWith(QStringLiteral("3\t1.50\t"))) << info[6].Value.toStdString();
    EXPECT_TRUE(info[7].Value.startsWith(QStringLiteral("0\t0.00\t"))) << info[7].Value.toStdString();

    // Without people every average is "-".
    Writer empty = NewProject();
    auto none = Load(empty);
    ASSERT_NE(none, nullptr);
    EXPECT_TRUE(none->HeaderInfo()[4].Value.startsWith(QStringLiteral("0\t-\t")));
}

TEST_F(TmgTest, IndividualsByPersonId)
{
    Writer w = NewProject();
    // A deleted row placed first would shift the numbers if it were counted; persons 10 and 12
    // must still be 1 and 2.
    Person gone;
    gone.id = 5;
    gone.deleted = true;
    w.Add(gone);
    AddPerson(w, 10, 'M', "John", "Abbot");
    AddPerson(w, 12, 'F', "Mary", "Bell");
    auto c = Load(w);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->IndividualCount(), 2);
    EXPECT_EQ(c->FindIndividualById(QStringLiteral("12")), 2);
    // Blanks around the id are ignored; a deleted person, 0, a negative number and plain text give
    // 0.
    EXPECT_EQ(c->FindIndividualById(QStringLiteral(" 10 ")), 1);
    EXPECT_EQ(c->FindIndividualById(QStringLiteral("5")), 0);
    EXPECT_EQ(c->FindIndividualById(QStringLiteral("0")), 0);
    EXPECT_EQ(c->FindIndividualById(QStringLiteral("-3")), 0);
    EXPECT_EQ(c->FindIndividualById(QStringLiteral("x")), 0);
    EXPECT_EQ(c->Individual(2)->IdText(), QStringLiteral("12"));
}

TEST_F(TmgTest, RelationNamesFromTagTypes)
{
    Writer w = NewProject();
    // Type 80 is in the father group but has no hyphen, and 81 adds a hyphenated type in group 12.
    w.Add(Writer::Tag {80, "Father", 2, ""});
    w.Add(Writer::Tag {81, "Parent-Foster", 12, ""});
    auto c = Load(w);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->RelationName(72), QStringLiteral("Father-Adopted"));
    EXPECT_EQ(c->RelationName(0), QString());
    EXPECT_EQ(c->RelationName(999), QString());
    struct Case {
        int tag;
        char16_t sex;
        const char* name;
    };
    // For a parent type the part after the hyphen is kept and the word before it is chosen by sex:
    // 72 "Father-Adopted" gives "Dau-Adopted" for F and "Son-Adopted" even for a small m, while U
    // gives "Child".
    const Case cases[] = {
        {72, u'F', "Dau-Adopted"},
        {72, u'm', "Son-Adopted"},
        {73, u'U', "Child-Adopted"},
        {80, u'F', ""}, // no "-": nothing
        {81, u'M', "Son-Foster"},
        {2, u'F', "Birth"}, // other groups: the tag's own name
        {999, u'F', ""},
    };
    for (const Case& k : cases)
        EXPECT_EQ(c->RelationNameBySex(k.tag, QChar(k.sex)), QLatin1String(k.name)) << k.tag;
    // In table order the new type 80 follows the standard 70 and 72, and 81 is absent because its
    // group is 12.
    EXPECT_EQ(c->TabT()->TagsOfGroup(2), (QList<qint32> {70, 72, 80}));
}
