// The Fennick database questions, asked of a database the test writes.
#include "FennickDatabase.h"
#include "FennickFixtures.h"

#include "TestEnvironment.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace cv::importers::fennick;

namespace {

// Builds the one-line form that both back ends are compared in: kind, owner letter, file name,
// caption, description. The folder is left out because the sample lies in a temporary one, whose
// path would not match a fixed list. John's photo gives "1 P john.jpg John John at ten".
QString Row(const FennickMediaRow& m)
{
    const FennickMediaFile file = SplitMediaText(m.text);
    // An owner letter of 0 is printed as the digit '0', so that no null character gets into the
    // text. The description falls back to the part split off the media text, because a row may
    // carry it there and leave its own field empty. The last three values go in through one arg
    // call, so a percent sign in a file name or caption is not taken for a place marker.
    return QString("%1 %2 %3 %4 %5")
        .arg(m.kind)
        .arg(QChar(m.ownerLetter ? m.ownerLetter : '0'))
        .arg(QFileInfo(file.path).fileName(), m.caption, m.description.isEmpty() ? file.description : m.description);
}

// Keeps the order in which the database gave the rows, so a change of order fails the comparison
// too.
QStringList Rows(const std::vector<FennickMediaRow>& rows)
{
    QStringList out;
    for (const FennickMediaRow& m : rows)
        out << Row(m);
    return out;
}

// Joins the ids unsorted: the children of family 20 must come as 6,5. An empty list gives an empty
// text, which is why "children of 10: " ends after its colon.
QString Ids(const std::vector<qint32>& ids)
{
    QStringList out;
    for (qint32 id : ids)
        out << QString::number(id);
    return out.join(',');
}

// A missing parent shows as 0, so "8/0" is a father alone and "0/0" is what an unknown family
// gives.
QString Couple(const FennickCouple& c)
{
    return QString("%1/%2").arg(c.father).arg(c.mother);
}

// Every question of the sample, one line each, in a form both back ends
// must give alike.
QStringList Answers(FennickDatabase& db)
{
    QStringList out;
    for (const FennickPersonRow& p : db.People())
        out << QString("person %1 %2|%3|%4|%5").arg(p.personId).arg(p.surname, p.given, p.suffix, p.nickname);
    out << "parent family of 1: " + QString::number(db.ParentFamily(1));
    out << "parent family of 2: " + QString::number(db.ParentFamily(2));
    out << "parents of 10: " + Couple(db.Parents(10));
    out << "parents of 99: " + Couple(db.Parents(99));
    out << "parents of 40 (last row): " + Couple(db.Parents(40));
    out << "own family of 1: " + QString::number(db.OwnFamily(1));
    out << "own family of 42: " + QString::number(db.OwnFamily(42));
    out << "children of 20: " + Ids(db.Children(20));
    out << "children of 10: " + Ids(db.Children(10));
    // Partner tells "no row" apart from a couple by an empty optional, unlike Parents, which
    // answers 0/0. The optional has to be tested before it is dereferenced.
    const std::optional<FennickCouple> partner = db.Partner(1);
    out << "partner of 1 (first row): " + (partner ? Couple(*partner) : QString("none"));
    const std::optional<FennickCouple> first = db.Partner(7);
    out << "partner of 7 (first row): " + (first ? Couple(*first) : QString("none"));
    out << "partner of 5: " + (db.Partner(5) ? QString("some") : QString("none"));
    out << "media of 1: " + Rows(db.PersonMedia(1)).join("; ");
    out << "events of 1: " + Ids(db.PersonEvents(1));
    out << "media of event 100: " + Rows(db.EventMedia(100)).join("; ");
    out << "family events: " + Ids(db.FamilyEvents());
    out << "media of event 200: " + Rows(db.EventMedia(200)).join("; ");
    out << "families' media: " + Rows(db.MediaByType(1)).join("; ");
    out << "sources' media: " + Rows(db.MediaByType(3)).join("; ");
    out << "places' media: " + Rows(db.MediaByType(5)).join("; ");
    return out;
}

// Lines are compared whole and in sequence, so a question added to Answers needs its line at the
// same place here. Blanks count as well: a row without a description ends in a space, as in
// "John's voice ; 1 P".
const QStringList kSampleAnswers {
    "person 1 Smith|John|Jr|Jack",
    "person 2 Smith|Robert||",
    "person 3 Jones|Mary||",
    "person 4 Brown|Anne||",
    "person 5 Smith|Paul||",
    "person 6 Smith|Ruth||",
    "parent family of 1: 10",
    "parent family of 2: 0",
    "parents of 10: 2/3",
    "parents of 99: 0/0",
    "parents of 40 (last row): 8/0",
    "own family of 1: 20",
    "own family of 42: 0",
    "children of 20: 6,5",
    "children of 10: ",
    "partner of 1 (first row): 1/4",
    "partner of 7 (first row): 8/9",
    "partner of 5: none",
    "media of 1: 7 P john.wav John's voice ; 1 P john.jpg John John at ten",
    "events of 1: 100",
    "media of event 100: 1 E christening.jpg Christening ",
    "family events: 200",
    "media of event 200: 1 E wedding.jpg Wedding ",
    "families' media: 1 F family.jpg Family ",
    "sources' media: 5 S census.pdf Census ",
    "places' media: 1 L church.jpg Church ",
};

TEST(FennickDatabase, NewerBackEndAnswersTheSampleQuestions)
{
    const QString dir = cv::testing::MakeTempDir("fnk");
    cv::testing::WriteSampleFnkc(dir + "/TREE.FNKC", dir);
    const std::unique_ptr<FennickDatabase> db = OpenFennickDatabase(dir + "/TREE.FNKC");
    // An assertion rather than an expectation: answers from the wrong back end would prove nothing
    // about this one.
    ASSERT_TRUE(db->IsSQLite());
    EXPECT_EQ(Answers(*db), kSampleAnswers);
}

TEST(FennickDatabase, OlderBackEndGivesTheSameAnswers)
{
    // FoxPro tables, and Visual FoxPro ones whose records start further on.
    for (const bool visualFoxPro : {false, true}) {
        // Names the pass in a failure message, since the same checks run once for each table
        // format.
        SCOPED_TRACE(visualFoxPro);
        const QString dir = cv::testing::MakeTempDir("fnk");
        cv::testing::WriteSampleFoxPro(dir, "x", dir, visualFoxPro);
        const std::unique_ptr<FennickDatabase> db = OpenFennickDatabase(dir + "/x.fnk");
        ASSERT_FALSE(db->IsSQLite());
        // Not const, because the extra person is taken out before the lists are compared;
        // removeOne also reports whether that line was there at all.
        QStringList answers = Answers(*db);
        // Names are columns of the people table: person 7 has one too.
        ASSERT_TRUE(answers.removeOne("person 7 Nobody|Not||"));
        EXPECT_EQ(answers, kSampleAnswers);
        // The details text keeps its path whole, and its description after the
        // form feed.
        const auto media = db->PersonMedia(1);
        // Stops the test before media[1] is read from a shorter list.
        ASSERT_EQ(media.size(), 2u);
        EXPECT_EQ(SplitMediaText(media[1].text).path, dir + "/john.jpg");
        // The date comes through as the stored code; turning it into words is a separate step.
        EXPECT_EQ(media[1].date, "D119000303810000000000");
    }
}

TEST(FennickDatabase, OlderTablesAreFoundInAnyCaseAndAMissingOneIsAnError)
{
    const QString dir = cv::testing::MakeTempDir("fnk");
    cv::testing::WriteSampleFoxPro(dir, "tree", dir);
    // Only this one table changes case, so the lookup has to cope with a folder that mixes both
    // spellings.
    QFile::rename(dir + "/tree_I.dbf", dir + "/TREE_I.DBF");
    const std::unique_ptr<FennickDatabase> db = OpenFennickDatabase(dir + "/tree.fnk");
    // Seven rather than the six of the newer sample, because person 7 has a row here too.
    EXPECT_EQ(db->People().size(), 7u);
    // The table is removed while the database is open, so the error has to come from the question
    // itself.
    QFile::remove(dir + "/tree_C.dbf");
    EXPECT_THROW(db->Children(20), FennickError);
    QFile::remove(dir + "/TREE_I.DBF");
    // With both tables gone, opening already fails and no question is reached.
    EXPECT_THROW(OpenFennickDatabase(dir + "/tree.fnk"), FennickError);
}

TEST(FennickDatabase, NewerMediaTextJoinsPathAndFileAsStored)
{
    const QString dir = cv::testing::MakeTempDir("fnk");
    {
        // The inner block ends the writer's life before the file is opened for reading.
        cv::testing::FnkcWriter w(dir + "/t.fnkc");
        w.Media(1, 1, "/pictures", "a.jpg", "A");
        w.Link(1, 0, 1, 1);
    }
    // The database is a temporary that is gone after this statement; rows has its own copy of the
    // answer and can still be read.
    const auto rows = OpenFennickSQLite(dir + "/t.fnkc")->PersonMedia(1);
    ASSERT_EQ(rows.size(), 1u);
    // No separator is added: a path without its closing slash runs into the
    // file name.
    EXPECT_EQ(rows[0].text, "/picturesa.jpg");
}

// The file name holds both kinds of quote, a semicolon and a piece of SQL. The answers must equal
// those of the plainly named sample, and the prefix must keep these characters as they are.
TEST(FennickDatabase, AQuoteInTheFileNameChangesNoQuestion)
{
    const QString dir = cv::testing::MakeTempDir("fnk");
    const QString path = dir + "/O'Brien\" tree; DROP TABLE PersonTable.fnkc";
    cv::testing::WriteSampleFnkc(path, dir);
    const std::unique_ptr<FennickDatabase> db = OpenFennickDatabase(path);
    EXPECT_EQ(Answers(*db), kSampleAnswers);
    const FennickFileChoice choice = ChooseFennickFile(path);
    EXPECT_EQ(choice.tablePrefix, "O'Brien\" tree; DROP TABLE PersonTable.");
}

TEST(FennickDatabase, TheDatabaseIsOpenedReadOnly)
{
    const QString dir = cv::testing::MakeTempDir("fnk");
    cv::testing::WriteSampleFnkc(dir + "/t.fnkc", dir);
    const QByteArray before = cv::testing::ReadBytes(dir + "/t.fnkc");
    {
        // The block closes the database before the bytes are compared, so anything written as late
        // as the closing would show up as well.
        const std::unique_ptr<FennickDatabase> db = OpenFennickDatabase(dir + "/t.fnkc");
        Answers(*db);
    }
    EXPECT_EQ(cv::testing::ReadBytes(dir + "/t.fnkc"), before);
    // SQLite puts its rollback journal beside the database under this name when it writes.
    EXPECT_FALSE(QFileInfo::exists(dir + "/t.fnkc-journal"));
}

TEST(FennickDatabase, FileChoiceByExtension)
{
    struct Case {
        const char* name;
        bool valid;
        bool sqlite;
        const char* prefix;
    };
    // The prefix is the name without its last four characters for both kinds: "TREE.FNKC" leaves
    // "TREE." with the dot, "tree.fnk" leaves "tree" without it. The bare ".fnk" is refused
    // because no name is left before the extension.
    const Case cases[] = {
        {"TREE.FNKC", true, true, "TREE."},
        {"tree.fnkc", true, true, "tree."},
        {"tree.fnk", true, false, "tree"},
        {"x.FNK", true, false, "x"},
        {"a.db", false, false, ""},
        {".fnk", false, false, ""},
        {"tree.fnkx", false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = QString("/data/") + c.name;
        if (!c.valid) {
            // Written out instead of EXPECT_THROW because the text of the error is checked too. If
            // nothing is thrown, ADD_FAILURE marks the case as failed.
            try {
                ChooseFennickFile(path);
                ADD_FAILURE() << "accepted";
            } catch (const FennickError& e) {
                EXPECT_EQ(e.Text(), "Invalid file.");
            }
            continue;
        }
        const FennickFileChoice choice = ChooseFennickFile(path);
        EXPECT_EQ(choice.isSQLite, c.sqlite);
        EXPECT_EQ(choice.tablePrefix, c.prefix);
        // The folder keeps its closing slash, so a file name can be appended directly.
        EXPECT_EQ(choice.dataFolder, "/data/");
    }
}

TEST(FennickDatabase, DamagedOrMissingFilesRaiseAClearError)
{
    const QString dir = cv::testing::MakeTempDir("fnk");
    EXPECT_THROW(OpenFennickDatabase(dir + "/missing.fnkc"), FennickError);
    cv::testing::WriteBytes(dir + "/junk.fnkc", QByteArray(4096, 'x'));
    // Opening succeeds here: SQLite does not read a file's header until the first statement needs
    // it, so the junk is noticed by People.
    const std::unique_ptr<FennickDatabase> db = OpenFennickDatabase(dir + "/junk.fnkc");
    EXPECT_THROW(db->People(), FennickError);
    // A database without the tables.
    cv::testing::WriteBytes(dir + "/empty.fnkc", QByteArray());
    // SQLite takes a file of no bytes for a valid empty database, so what fails is the query for a
    // table that does not exist.
    EXPECT_THROW(OpenFennickDatabase(dir + "/empty.fnkc")->People(), FennickError);
}

TEST(FennickDatabase, AnIdOutside32BitsIsAnError)
{
    const QString dir = cv::testing::MakeTempDir("fnk");
    {
        cv::testing::FnkcWriter w(dir + "/t.fnkc");
        w.Person(1, 0, 0);
        w.Name(1, true, "A", "B");
    }
    {
        sqlite3* db = nullptr;
        sqlite3_open(QFile::encodeName(dir + "/t.fnkc").constData(), &db);
        // SQLite integers hold 64 bits. 4294967297 is 2^32 + 1, so cutting it to 32 bits would
        // give 1, a believable family id, instead of an error.
        sqlite3_exec(db, "UPDATE PersonTable SET ParentID = 4294967297", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    EXPECT_THROW(OpenFennickSQLite(dir + "/t.fnkc")->ParentFamily(1), FennickError);
}

TEST(FennickDatabase, DetailsTextSplitsAtTheFirstFormFeed)
{
    struct Case {
        QString text, path, description;
    };
    const QChar ff(12);
    // Blanks are trimmed from both parts only when a form feed is present; without one the text is
    // the path exactly as stored. A second form feed stays inside the description.
    const Case cases[] = {
        {QString(" /a/b.jpg ") + ff + " A picture ", "/a/b.jpg", "A picture"},
        {" /a/b.jpg ", " /a/b.jpg ", ""},
        {QString("/a.jpg") + ff + "one" + ff + "two", "/a.jpg", QString("one") + ff + "two"},
        {QString(ff) + "only", "", "only"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        const FennickMediaFile f = SplitMediaText(c.text);
        EXPECT_EQ(f.path, c.path);
        EXPECT_EQ(f.description, c.description);
    }
}

// These numbers are the ones MediaByType takes: 1, 3 and 5 give the F, S and L rows of the sample.
// A number outside 0 to 5 gives 0, which Row prints as '0'.
TEST(FennickDatabase, OwnerLetters)
{
    EXPECT_EQ(OwnerLetter(0), 'P');
    EXPECT_EQ(OwnerLetter(1), 'F');
    EXPECT_EQ(OwnerLetter(2), 'E');
    EXPECT_EQ(OwnerLetter(3), 'S');
    EXPECT_EQ(OwnerLetter(4), 'C');
    EXPECT_EQ(OwnerLetter(5), 'L');
    EXPECT_EQ(OwnerLetter(6), 0);
    EXPECT_EQ(OwnerLetter(-1), 0);
}

} // namespace
