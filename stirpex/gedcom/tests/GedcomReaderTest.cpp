/*
 * Checks the GEDCOM reader through WGEDCollection, from loading a file to the texts shown for
 * people, families, sources and the header. A test opens a sample file or writes one built in
 * memory, loads it and compares counts, links and texts with values written out by hand or worked
 * out from the rules that built the file. Records are numbered from 1 in file order, and 0 stands
 * for no record. Options, the cancel flag and the message hook are shared by the whole process, so
 * the fixture resets them around the tests.
 */
#include "IniFile.h"
#include "ModelTypes.h"
#include "PendingMessages.h"
#include "ViewerError.h"
#include "WABSAddress.h"
#include "WABSCitation.h"
#include "WABSIndividual.h"
#include "WABSLDSEvent.h"
#include "WABSMarriage.h"
#include "WABSName.h"
#include "WABSNote.h"
#include "WABSRepo.h"
#include "WABSSource.h"
#include "WABSSubmitter.h"
#include "WABSVitEvent.h"
#include "WDate.h"
#include "WGEDCollection.h"
#include "WOptions.h"

#include "TestEnvironment.h"

#include <QDate>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

using cv::testing::DataPath;

namespace {

// Gives each test default options and no pending cancel. Without this an option set by one test,
// such as NameUpper, would change the names another test expects.
class Gedcom : public ::testing::Test {
protected:
    void SetUp() override
    {
        WOptions::Forget();
        // Forgetting the options in memory is not enough, as a settings file left on disk could
        // bring old values back.
        QFile::remove(sx::IniFilePath());
        sx::SetCancelRequested(false);
    }
    void TearDown() override
    {
        // A hook may capture locals of the test by reference, so it has to be gone before anything
        // else can call it.
        sx::SetPendingMessagesHook({});
        sx::SetCancelRequested(false);
        WOptions::Forget();
    }

    // Load reads the records and AfterLoad must follow it, so tests that need a failing or
    // interrupted Load build the collection themselves. A failed Load is reported but does not
    // stop the helper, and the caller still gets a collection.
    static std::unique_ptr<WGEDCollection> Open(const QString& path)
    {
        auto c = std::make_unique<WGEDCollection>(path);
        EXPECT_TRUE(c->Load());
        c->AfterLoad();
        return c;
    }
};

// Writes the bytes unchanged, so the line breaks and the character set are exactly those the test
// built, and returns the path to open.
QString WriteFile(const QByteArray& bytes)
{
    const QString path = cv::testing::MakeTempDir() + QStringLiteral("/family.ged");
    cv::testing::WriteBytes(path, bytes);
    return path;
}

} // namespace

TEST_F(Gedcom, HandMadeFileGivesItsCountsAndLookups)
{
    auto c = Open(DataPath(QStringLiteral("main.ged")));
    EXPECT_EQ(c->FileKind(), sx::GedcomFile);
    EXPECT_EQ(c->TextEncoding(), sx::Utf8Encoding);
    // Not counted: the indented level-0 line and the record after the trailer.
    EXPECT_EQ(c->IndividualCount(), 7);
    EXPECT_EQ(c->RaredoCount(), 4); // FILM begins with F, so it counts as a family
    EXPECT_EQ(c->NoteCount(), 1);
    EXPECT_EQ(c->SourceCount(), 1);
    EXPECT_EQ(c->CountOf(WGEDCollection::OtherSlot), 2);
    EXPECT_EQ(c->CountOf(WGEDCollection::RepositorySlot), 1);

    EXPECT_EQ(c->FindIndividualById(QStringLiteral("I4")), 4);
    EXPECT_EQ(c->FindIndividualById(QStringLiteral("I50")), 0);
    EXPECT_EQ(c->FindIndividualById(QStringLiteral("I99")), 0);
    // Both this id of 19 characters and the one of 16 below are cut to I12345678901234, which is
    // why they find the same person.
    EXPECT_EQ(c->FindIndividualById(QStringLiteral("I123456789012345678")), 5);
    EXPECT_EQ(c->FindIndividualById(QStringLiteral("I123456789012345")), 5); // the first 15 count
    EXPECT_EQ(c->FindRaredoById(QStringLiteral("F3")), 3);
    EXPECT_EQ(c->FindRaredoById(QStringLiteral("FX1")), 4);
    EXPECT_EQ(c->FindNoteById(QStringLiteral("N1")), 1);
    EXPECT_EQ(c->FindSourceById(QStringLiteral("S1")), 1);
    EXPECT_EQ(c->FindRepositoryById(QStringLiteral("R1")), 1);
    EXPECT_EQ(c->FindSourceById(QString()), 0);

    // People and families differ past the end: person 8 of 7 gives null, while family 5 of 4
    // raises an error. Number 0 gives null for both.
    EXPECT_EQ(c->Individual(0), nullptr);
    EXPECT_EQ(c->Individual(8), nullptr);
    EXPECT_EQ(c->Raredo(0), nullptr);
    // The error is caught by hand because its message is compared too; ADD_FAILURE is reached only
    // when nothing was thrown.
    try {
        c->Raredo(5);
        ADD_FAILURE();
    } catch (const sx::ViewerError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Error: In valid index value = 5"));
    }
    EXPECT_EQ(c->NotAvailableText(), QStringLiteral("N/A"));
    // The digits alone are compared with the size in bytes, so separators and a unit in the text
    // do not matter.
    EXPECT_EQ(c->FileSizeText().remove(QRegularExpression(QStringLiteral("\\D"))),
        QString::number(QFile(DataPath(QStringLiteral("main.ged"))).size()));
    EXPECT_FALSE(c->FileDateText().isEmpty());
}

TEST_F(Gedcom, LinksAreRecordedOnceFromBothSides)
{
    auto c = Open(DataPath(QStringLiteral("main.ged")));
    auto f1 = c->Raredo(1);
    EXPECT_EQ(f1->HusbandNumber(), 1);
    EXPECT_EQ(f1->WifeNumber(), 2);
    EXPECT_EQ(f1->SpouseCount(), 2);
    EXPECT_EQ(f1->ChildCount(), 3); // Carl is named by FAMC and CHIL, the long id by a longer CHIL
    EXPECT_EQ(f1->OtherSpouse(1), 2);
    EXPECT_EQ(f1->OtherSpouse(2), 1);

    auto carl = c->Individual(3);
    EXPECT_EQ(carl->ParentRaredoCount(), 1);
    EXPECT_EQ(c->FatherOf(3), 1);
    EXPECT_EQ(c->MotherOf(3), 2);
    EXPECT_EQ(c->FatherOf(1), 0);
    EXPECT_TRUE(c->HasChildren(1));
    EXPECT_FALSE(c->HasChildren(3));
    qint32 family = 0;
    int mother = 0;
    int father = 0;
    // The call fills the three variables: the family's number and two relation codes, which only
    // RelationName turns into words. They start at 0 so that a call that left them alone would
    // fail the checks.
    EXPECT_TRUE(carl->ParentRaredoWithRelations(1, family, mother, father));
    EXPECT_EQ(family, 1);
    EXPECT_EQ(c->RelationName(mother), QStringLiteral("Mother"));
    EXPECT_EQ(c->RelationName(father), QStringLiteral("Father"));

    auto anna = c->Individual(2); // indented lines are read
    EXPECT_EQ(anna->SpouseRaredoCount(), 1);
    EXPECT_EQ(anna->EventDateText(sx::BirthEvent), QStringLiteral("Abt 1902"));
}

// Ids are found by hashing and compared in the file past their eighth byte,
// so ids that share their first eight bytes, ids of 15 characters and more,
// a repeated id and an empty one each get the record the file gives them.
TEST_F(Gedcom, IdsSharingTheirFirstBytesRepeatedOrEmptyAreFoundAsTheFileGivesThem)
{
    QByteArray ged = "0 HEAD\r\n1 CHAR UTF-8\r\n";
    // The ids are 12 characters long and share their first eight, PERSON00, so the rest has to
    // decide. Families are dealt out in pairs: persons 1 and 2 get FAMILY000001, persons 19 and 20
    // get (20 + 1) / 2 % 10 = 0 and so FAMILY000000.
    for (int p = 1; p <= 1500; ++p)
        ged += "0 @PERSON" + QByteArray::number(p).rightJustified(6, '0') + "@ INDI\r\n1 SEX " + (p % 2 ? "M" : "F")
            + "\r\n1 FAMS @FAMILY00000" + QByteArray::number((p + 1) / 2 % 10) + "@\r\n";
    ged += "0 @PERSON000001@ INDI\r\n1 SEX F\r\n"; // 1501: the same id again
    ged += "0 @@ INDI\r\n1 SEX M\r\n"; // 1502
    ged += "0 @ABCDEFGH@ INDI\r\n1 SEX F\r\n"; // 1503: exactly eight
    ged += "0 @ABCDEFGHIJKLMNOPQ@ INDI\r\n1 SEX M\r\n"; // 1504: cut to 15
    for (int f = 0; f < 10; ++f)
        ged += "0 @FAMILY00000" + QByteArray::number(f) + "@ FAM\r\n";
    // The eleventh family, after the ten of the loop. The empty CHIL id matches person 1502, whose
    // own id is empty, and PERSON999999 matches nobody. The line "01 CHIL" begins with "0" after a
    // line break and so ends the record, which leaves person 3 out and the child count at 1.
    ged += "0 @F1@ FAM\r\n1 HUSB @PERSON000001@\r\n1 WIFE @ABCDEFGH@\r\n1 CHIL @@\r\n1 CHIL @PERSON999999@\r\n"
           "01 CHIL @PERSON000003@\r\n0 TRLR\r\n";
    auto c = Open(WriteFile(ged));
    ASSERT_EQ(c->IndividualCount(), 1504);
    EXPECT_EQ(c->FindIndividualById(QStringLiteral("PERSON001500")), 1500);
    EXPECT_EQ(c->FindIndividualById(QStringLiteral("PERSON000001")), 1); // the first of the two, not 1501
    EXPECT_EQ(c->FindIndividualById(QStringLiteral("PERSON001234")), 1234);
    // Near misses: one digit too many here, one too few in the next line, then the shared letters
    // alone. Agreeing on the first eight bytes must not be enough.
    EXPECT_EQ(c->FindIndividualById(QStringLiteral("PERSON0012345")), 0);
    EXPECT_EQ(c->FindIndividualById(QStringLiteral("PERSON00123")), 0);
    EXPECT_EQ(c->FindIndividualById(QStringLiteral("PERSON")), 0);
    EXPECT_EQ(c->FindIndividualById(QStringLiteral("ABCDEFGH")), 1503);
    EXPECT_EQ(c->FindIndividualById(QStringLiteral("ABCDEFG")), 0);
    // Nine characters that agree with person 1503 on the first eight and with 1504 on all nine,
    // yet equal neither id.
    EXPECT_EQ(c->FindIndividualById(QStringLiteral("ABCDEFGHI")), 0);
    EXPECT_EQ(c->FindIndividualById(QStringLiteral("ABCDEFGHIJKLMNO")), 1504);
    EXPECT_EQ(c->FindIndividualById(QStringLiteral("ABCDEFGHIJKLMNOXYZ")), 1504);
    // The loop starts at FAMILY000000, which is family 1, so FAMILY000007 is family 8 and F1 is
    // family 11.
    EXPECT_EQ(c->FindRaredoById(QStringLiteral("FAMILY000007")), 8);

    // People far apart in the file keep their own summaries.
    EXPECT_EQ(c->Individual(1)->Sex(), QChar(u'M'));
    EXPECT_EQ(c->Individual(1500)->Sex(), QChar(u'F'));
    EXPECT_EQ(c->Individual(1025)->Sex(), QChar(u'M'));
    EXPECT_EQ(c->Individual(1501)->Sex(), QChar(u'F'));
    // Person 1 is asked for again after the others, so a summary replaced by a later person's
    // would show here.
    EXPECT_EQ(c->Individual(1)->Sex(), QChar(u'M'));

    // Links go to the first of a repeated id; an unknown id is no link, and
    // a line that starts with "0" ends the record whatever level it reads as.
    auto f = c->Raredo(11);
    EXPECT_EQ(f->HusbandNumber(), 1);
    EXPECT_EQ(f->WifeNumber(), 1503);
    EXPECT_EQ(f->ChildCount(), 1);
    EXPECT_EQ(c->Individual(1502)->ParentRaredoCount(), 1);
    EXPECT_EQ(c->Individual(3)->ParentRaredoCount(), 0);
    // The HUSB line names the id that persons 1 and 1501 share, and the link went to person 1.
    // Person 1501 has no FAMS line of its own, so nothing remains.
    EXPECT_EQ(c->Individual(1501)->SpouseRaredoCount(), 0);
    EXPECT_EQ(c->Individual(1)->SpouseRaredoCount(), 2); // FAMILY000001 and F1
    EXPECT_EQ(c->Individual(20)->SpouseRaredo(1), 1); // FAMILY000000, found after the others
}

// Ids numbered in file order are found from their numbers, others by hashing;
// either way an id (cut to 15 characters) finds the first record that has it,
// and ids next to the numbering find nothing.
TEST_F(Gedcom, NumberedAndOtherIdsFindTheFirstRecordWithThem)
{
    // Builds a run of ids from first to last. The width pads but never cuts: width 4 turns 11 into
    // I0011, while width 1 leaves 10001 as it is.
    auto numbered = [](const char* prefix, int first, int last, int width) {
        QList<QByteArray> ids;
        for (int n = first; n <= last; ++n)
            ids.append(prefix + QByteArray::number(n).rightJustified(width, '0'));
        return ids;
    };
    struct Case {
        const char* what;
        QList<QByteArray> ids; // in file order
        QList<QByteArray> others; // looked up as well
    };
    // Ids that look like members of the run I1 to I12 without being in it: just outside it, with a
    // padded number, without a number, in the wrong case, with something added, and empty.
    const QList<QByteArray> nextToI = {"I0", "I13", "I01", "I", "i1", "I1x", "X1", "", "I-1", "I 1", "1"};
    // Each row puts a different strain on finding ids by their numbers: a run starting at 0 or 7,
    // a hole, a repeat, a step back, a first id without a number, or ids that become equal when
    // cut.
    const Case cases[] = {
        {"from 1", numbered("I", 1, 12, 1), nextToI},
        {"from 0, four digits", numbered("I", 0, 11, 4), {"I000", "I00000", "I0012", "I12", "I00011", "I11"}},
        {"digits only", numbered("", 7, 10, 1), {"6", "11", "07", "010", "I7"}},
        {"a gap", {"I1", "I2", "I3", "I7", "I5", "I6"}, {"I4", "I8", "I0"}},
        {"a repeat", {"I1", "I2", "I2", "I3"}, {"I4"}},
        {"going back", {"I1", "I2", "I3", "I1"}, {"I4"}},
        {"long ids, one missing", numbered("PERSON", 1, 9, 6) + QList<QByteArray> {"PERSON000011"},
            {"PERSON000010", "PERSON00001", "PERSON0000011"}},
        {"first without a number", {"ABC", "I1", "I2"}, {"I3", "AB"}},
        {"cut to 15", {"ABCDEFGHIJKLMN1", "ABCDEFGHIJKLMN22", "ABCDEFGHIJKLMN3"},
            {"ABCDEFGHIJKLMN2", "ABCDEFGHIJKLMN33", "ABCDEFGHIJKLMN4", "ABCDEFGHIJKLMN"}},
        {"past the widest number", numbered("I", 9999, 10001, 1), {"I09999", "I10002", "I9998"}},
    };
    auto cut = [](const QByteArray& id) { return id.left(15); };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        QByteArray ged = "0 HEAD\r\n";
        for (const QByteArray& id : k.ids)
            ged += "0 @" + id + "@ INDI\r\n1 SEX M\r\n";
        ged += "0 TRLR\r\n";
        auto c = Open(WriteFile(ged));
        ASSERT_EQ(c->IndividualCount(), k.ids.size());
        for (const QByteArray& id : k.ids + k.others) {
            // The expected answer comes from a plain search in file order, independent of how the
            // collection finds ids. In "a repeat" I2 gives 2 and I3 gives 4; in "cut to 15" the id
            // ending in N33 is cut to N3 and gives 3. An id that is not there leaves 0.
            qint32 want = 0;
            for (qsizetype n = 0; n < k.ids.size() && want == 0; ++n) {
                if (cut(k.ids[n]) == cut(id))
                    want = static_cast<qint32>(n + 1);
            }
            EXPECT_EQ(c->FindIndividualById(QString::fromLatin1(id)), want) << id.constData();
        }
    }
}

TEST_F(Gedcom, SpouseFamiliesOrderByMarriageDateUndatedLast)
{
    auto c = Open(DataPath(QStringLiteral("main.ged")));
    auto john = c->Individual(1);
    ASSERT_EQ(john->SpouseRaredoCount(), 3);
    // Married 1900 (F1), undated (F2) and 1880 (F3), in that file order.
    EXPECT_EQ(john->SpouseRaredo(1), 3);
    EXPECT_EQ(john->SpouseRaredo(2), 1);
    EXPECT_EQ(john->SpouseRaredo(3), 2);
}

// A person of more marriages than the selection sort takes, named by the
// person, by the family or by both: each family is there once, dated ones
// in marriage-date order (those of one year in the order they were met),
// undated ones (no MARR, or MARR without a date) last.
TEST_F(Gedcom, HundredsOfSpouseFamiliesFromEitherSideOrderByMarriageDate)
{
    constexpr int families = 600;
    // A family divisible by 7 has no MARR line, and one divisible by 11 but not by 7 has MARR
    // without a date; both kinds count as undated.
    const auto dated = [](int f) { return f % 7 != 0 && f % 11 != 0; };
    // The years repeat every 200 families: 1, 201 and 401 all give 1507. Ties are therefore
    // certain, and they show whether the order of meeting is kept.
    const auto year = [](int f) { return 1500 + (f * 7) % 200; };
    QByteArray ged = "0 HEAD\r\n1 CHAR UTF-8\r\n0 @I1@ INDI\r\n1 NAME John /Many/\r\n1 SEX M\r\n";
    // Together with the HUSB lines below this covers the three ways to name a link: a family
    // number divisible by 3 is named by the person alone, one with remainder 1 by the family
    // alone, and one with remainder 2 by both.
    for (int f = 1; f <= families; ++f)
        if (f % 3 != 1)
            ged += "1 FAMS @F" + QByteArray::number(f) + "@\r\n";
    for (int f = 1; f <= families; ++f)
        ged += "0 @I" + QByteArray::number(f + 1) + "@ INDI\r\n1 SEX F\r\n";
    for (int f = 1; f <= families; ++f) {
        ged += "0 @F" + QByteArray::number(f) + "@ FAM\r\n";
        if (f % 3 != 0)
            ged += "1 HUSB @I1@\r\n";
        ged += "1 WIFE @I" + QByteArray::number(f + 1) + "@\r\n";
        if (f % 7 != 0)
            ged += "1 MARR\r\n";
        // These level 2 lines belong to the MARR line above. A dated family is never divisible by
        // 7, so that line is there. The place comes first, so the date is not simply the line
        // after MARR.
        if (dated(f))
            ged += "2 PLAC Here\r\n2 DATE " + QByteArray::number(year(f)) + "\r\n";
    }
    ged += "0 TRLR\r\n";
    auto c = Open(WriteFile(ged));
    // Met first from the person's side, then the rest from the families'.
    std::vector<int> expected;
    for (int f = 1; f <= families; ++f)
        if (f % 3 != 1)
            expected.push_back(f);
    for (int f = 1; f <= families; ++f)
        if (f % 3 == 1)
            expected.push_back(f);
    // Two undated families compare as equal in both directions, so the stable sort leaves them as
    // they were met. The earliest year, 1500, belongs to 200, 400 and 600; family 400 is named
    // only from its own side and is met last, so the list begins 200, 600, 400.
    std::stable_sort(expected.begin(), expected.end(), [&](int a, int b) {
        return dated(a) && (!dated(b) || year(a) < year(b));
    });
    auto john = c->Individual(1);
    ASSERT_EQ(john->SpouseRaredoCount(), families);
    std::vector<int> order;
    for (int k = 1; k <= families; ++k)
        order.push_back(john->SpouseRaredo(k));
    EXPECT_EQ(order, expected);
    const std::unique_ptr<WABSMarriage> first = c->Raredo(order.front());
    EXPECT_EQ(first->MarriageDateText(), QString::number(year(order.front())));
    // The wife of family 1 has no FAMS line; her one family comes from the WIFE line.
    EXPECT_EQ(c->Individual(2)->SpouseRaredoCount(), 1);
}

// A file of many megabytes, whose pages the loading passes let go of behind
// them: every record is still read whole, whether it lies before, inside or
// after what a pass held last.
TEST_F(Gedcom, ALargeFileReadsTheSameAfterItsPagesWereLetGo)
{
    constexpr int people = 60000;
    QByteArray ged = "0 HEAD\r\n1 CHAR UTF-8\r\n";
    for (int p = 1; p <= people; ++p) {
        ged += "0 @I" + QByteArray::number(p) + "@ INDI\r\n1 NAME Person" + QByteArray::number(p) + " /Line/\r\n"
            + "1 NOTE " + QByteArray(100, 'n') + "\r\n";
        // The FAMC lines are the only source of parent links here, as the families have no CHIL
        // lines. Spouse links in turn come only from HUSB and WIFE, so both directions of linking
        // are needed for the counts below.
        if (p > 2)
            ged += "1 FAMC @F" + QByteArray::number(p / 2) + "@\r\n";
    }
    for (int f = 1; f <= people / 2; ++f)
        ged += "0 @F" + QByteArray::number(f) + "@ FAM\r\n1 HUSB @I" + QByteArray::number(2 * f - 1)
            + "@\r\n1 WIFE @I" + QByteArray::number(2 * f) + "@\r\n1 MARR\r\n2 DATE " + QByteArray::number(1800 + f % 100)
            + "\r\n";
    ged += "0 TRLR\r\n";
    // Guards the test itself: with shorter records the file could drop below 8 MiB and no longer
    // be the large file this test is about.
    ASSERT_GT(ged.size(), 8 << 20);
    auto c = Open(WriteFile(ged));
    ASSERT_EQ(c->IndividualCount(), people);
    ASSERT_EQ(c->RaredoCount(), people / 2);
    // Samples from the start, the middle and the end. Person 20000 is the wife in family 10000,
    // married in 1800 + 10000 % 100 = 1800; person 30001 is the husband in family 15001, married
    // in 1801.
    for (const int p : {1, 2, people / 3, people / 2 + 1, people - 1, people}) {
        SCOPED_TRACE(p);
        auto person = c->Individual(p);
        // A single arg() call replaces both %1 markers, so the name and the number in brackets
        // come from the same p.
        EXPECT_EQ(person->DisplayName(), QStringLiteral("Person%1 /Line/ [%1]").arg(p));
        EXPECT_EQ(person->ParentRaredoCount(), p > 2 ? 1 : 0);
        EXPECT_EQ(person->SpouseRaredoCount(), 1);
        auto family = c->Raredo((p + 1) / 2);
        EXPECT_EQ(family->MarriageDateText(), QString::number(1800 + ((p + 1) / 2) % 100));
        EXPECT_EQ(p % 2 ? family->HusbandNumber() : family->WifeNumber(), p);
    }
}

// Links to records all over a large file, given by the person, by the
// family or by both: each list holds what the record itself names, in its
// order, then what the other records name, in file order, each link once.
TEST_F(Gedcom, LinksBetweenFarApartRecordsKeepTheOrderTheyWereMetIn)
{
    constexpr int people = 50000;
    constexpr int families = 60000;
    quint32 seed = 99;
    // A fixed seed and unsigned arithmetic that wraps give the same file on every run, so a
    // failure can be repeated. The low eight bits are dropped because they repeat after short
    // periods in a generator of this kind.
    auto next = [&seed](int n) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 8) % quint32(n));
    };
    std::vector<int> husband(families + 1), wife(families + 1);
    std::vector<std::array<int, 2>> kids(families + 1);
    std::vector<std::vector<int>> famc(people + 1), fams(people + 1); // as the people's records give them
    for (int f = families; f >= 1; --f) {
        // Husbands get odd numbers and wives even ones, matching the SEX lines written below, and
        // a family can never have the same person twice as a spouse.
        husband[f] = 1 + 2 * next(people / 2);
        wife[f] = 2 + 2 * next(people / 2);
        kids[f][0] = 1 + next(people);
        // The second child always differs from the first: they would be equal only for an offset
        // of people - 1, and next(people - 1) stops at people - 2.
        kids[f][1] = 1 + (kids[f][0] + next(people - 1)) % people;
    }
    // The people's own lines come in falling family order, the families'
    // in rising, so an order taken from the wrong side shows.
    for (int f = families; f >= 1; --f) {
        for (const int k : kids[f])
            if ((k + f) % 3 != 0)
                famc[k].push_back(f);
        for (const int s : {husband[f], wife[f]})
            if ((s + f) % 3 != 1)
                fams[s].push_back(f);
    }
    const auto husbandLine = [](int f) { return f % 5 != 0; };
    // Here k is the child's place, 0 or 1, not a person number: the first CHIL line is missing
    // when f % 4 is 1, the second when f % 4 is 0.
    const auto childLine = [](int f, int k) { return (f + k) % 4 != 1; };
    QByteArray ged = "0 HEAD\r\n1 CHAR UTF-8\r\n";
    for (int p = 1; p <= people; ++p) {
        ged += "0 @I" + QByteArray::number(p) + "@ INDI\r\n1 SEX " + (p % 2 ? "M" : "F") + "\r\n";
        for (const int f : famc[p])
            ged += "1 FAMC @F" + QByteArray::number(f) + "@\r\n";
        for (const int f : fams[p])
            ged += "1 FAMS @F" + QByteArray::number(f) + "@\r\n";
    }
    for (int f = 1; f <= families; ++f) {
        ged += "0 @F" + QByteArray::number(f) + "@ FAM\r\n";
        if (husbandLine(f))
            ged += "1 HUSB @I" + QByteArray::number(husband[f]) + "@\r\n";
        // Every family has the same marriage date, so ordering spouse families by date changes
        // nothing and the order in which the links were met stays visible.
        ged += "1 WIFE @I" + QByteArray::number(wife[f]) + "@\r\n1 MARR\r\n2 DATE 1800\r\n";
        for (int k = 0; k < 2; ++k)
            if (childLine(f, k))
                ged += "1 CHIL @I" + QByteArray::number(kids[f][k]) + "@\r\n";
    }
    ged += "0 TRLR\r\n";
    auto c = Open(WriteFile(ged));
    ASSERT_EQ(c->IndividualCount(), people);

    // What each list should hold, the record's own side first.
    auto add = [](std::vector<int>& list, int value) {
        if (std::find(list.begin(), list.end(), value) == list.end())
            list.push_back(value);
    };
    // The parent and spouse lists begin as the person's own lines give them, which is falling
    // family order; what only the families name is added behind.
    std::vector<std::vector<int>> parents = famc;
    std::vector<std::vector<int>> spouses = fams;
    std::vector<std::vector<int>> children(families + 1);
    // People come before families in the file, so a family's children begin with those whose FAMC
    // names it, in rising person number. Its own CHIL lines then add only those still missing.
    for (int p = 1; p <= people; ++p)
        for (const int f : famc[p])
            children[f].push_back(p);
    for (int f = 1; f <= families; ++f) {
        if (husbandLine(f))
            add(spouses[husband[f]], f);
        add(spouses[wife[f]], f);
        for (int k = 0; k < 2; ++k)
            if (childLine(f, k)) {
                add(children[f], kids[f][k]);
                add(parents[kids[f][k]], f);
            }
    }
    // Stops the comparison after about five wrong lists, since one broken rule could otherwise
    // print tens of thousands of failures.
    int wrong = 0;
    for (int p = 1; p <= people && wrong < 5; ++p) {
        auto person = c->Individual(p);
        std::vector<int> gotParents, gotSpouses;
        for (int k = 1; k <= person->ParentRaredoCount(); ++k)
            gotParents.push_back(person->ParentRaredo(k));
        for (int k = 1; k <= person->SpouseRaredoCount(); ++k)
            gotSpouses.push_back(person->SpouseRaredo(k));
        EXPECT_EQ(gotParents, parents[p]) << "parent families of person " << p;
        EXPECT_EQ(gotSpouses, spouses[p]) << "spouse families of person " << p;
        wrong += (gotParents != parents[p]) + (gotSpouses != spouses[p]);
    }
    for (int f = 1; f <= families && wrong < 5; ++f) {
        auto family = c->Raredo(f);
        std::vector<int> got;
        for (int k = 1; k <= family->ChildCount(); ++k)
            got.push_back(family->Child(k));
        EXPECT_EQ(got, children[f]) << "children of family " << f;
        wrong += got != children[f];
    }
}

TEST_F(Gedcom, ChildrenSortByBirthOnceAndOnlyWithTheOption)
{
    {
        auto c = Open(DataPath(QStringLiteral("main.ged")));
        auto f1 = c->Raredo(1);
        EXPECT_EQ(f1->Child(1), 3); // file order first
        // The list is put in birth order in place: before the call Child(1) is Carl, number 3, and
        // afterwards it is number 4, born 1905. Asking for a place past the last child gives 0.
        f1->SortChildren();
        EXPECT_EQ(f1->Child(1), 4); // 1905
        EXPECT_EQ(f1->Child(2), 3); // 1910
        EXPECT_EQ(f1->Child(3), 5); // no birth date: last
        EXPECT_EQ(f1->Child(4), 0);
    }
    // With the option off SortChildren leaves the list as it is, so the newly opened file keeps
    // its file order of 3 before 4.
    WOptions::SetBool(WOpt::SortChildren, false);
    auto c = Open(DataPath(QStringLiteral("main.ged")));
    auto f1 = c->Raredo(1);
    f1->SortChildren();
    EXPECT_EQ(f1->Child(1), 3);
    EXPECT_EQ(f1->Child(2), 4);
}

TEST_F(Gedcom, IndividualRecordParts)
{
    auto c = Open(DataPath(QStringLiteral("main.ged")));
    auto john = c->Individual(1);
    EXPECT_EQ(john->IdText(), QStringLiteral("1"));
    EXPECT_EQ(john->RefText(), QStringLiteral("R-001"));
    EXPECT_EQ(john->AfnText(), QStringLiteral("1234-ABC"));
    EXPECT_EQ(john->Sex(), QChar(u'M'));
    EXPECT_EQ(john->ChangedDateText(), QStringLiteral("5 Mar 2019"));
    EXPECT_EQ(john->CreatedDate(), nullptr);
    EXPECT_EQ(john->AgeText(), QStringLiteral("49"));
    EXPECT_FALSE(john->IsLiving(110));

    EXPECT_EQ(john->EventText(sx::BirthEvent), QStringLiteral("1 Jan 1900, Boston, Massachusetts"));
    auto death = john->Event(sx::DeathEvent, 1);
    ASSERT_NE(death, nullptr);
    // The description joins the event's own value and its CAUS value with ", " when both have
    // text, so the bare word shows that only one of them does.
    EXPECT_EQ(death->DescriptionText(), QStringLiteral("Fever"));
    // A missing event is no error: its count is 0 and its text is empty. Event numbers start at 1,
    // so asking for the third of two other events below gives null.
    EXPECT_EQ(john->EventCount(sx::ChristeningEvent), 0);
    EXPECT_EQ(john->EventText(sx::ChristeningEvent), QString());

    ASSERT_EQ(john->EventCount(sx::OtherEvent), 2);
    auto occupation = john->Event(sx::OtherEvent, 1);
    EXPECT_EQ(occupation->TypeName(), QStringLiteral("Occupation"));
    EXPECT_EQ(occupation->DescriptionText(), QStringLiteral("Carpenter"));
    EXPECT_EQ(occupation->DateText(), QStringLiteral("1920"));
    // A TYPE line below an event replaces the name taken from its tag, which lets an event carry a
    // name in free words.
    EXPECT_EQ(john->Event(sx::OtherEvent, 2)->TypeName(), QStringLiteral("Moved house"));
    EXPECT_EQ(john->Event(sx::OtherEvent, 3), nullptr);

    auto baptism = john->LDSEvent(sx::LdsBaptismEvent);
    ASSERT_NE(baptism, nullptr);
    // The date text of such an event can be a word, which is passed on as it stands.
    EXPECT_EQ(baptism->DateText(), QStringLiteral("COMPLETED"));
    EXPECT_TRUE(john->HasLDSEvent(sx::LdsBaptismEvent));
    EXPECT_FALSE(john->HasLDSEvent(sx::LdsEndowmentEvent));

    // All notes of the person form one text, with CR LF between lines and between notes alike, so
    // a shared note cannot be told from the person's own here.
    EXPECT_EQ(
        john->NotesText(), QStringLiteral("First note of John\r\nsecond line\r\nShared note\r\nof several lines"));
    EXPECT_EQ(john->CitationCount(), 1);
    // The note below an inline source is the source's own, shown once.
    EXPECT_EQ(john->CitationsText(), QStringLiteral("1) Family Bible, Kept by aunt Mary"));
    auto inlineSource = john->Citation(1)->Source();
    ASSERT_NE(inlineSource, nullptr);
    EXPECT_EQ(inlineSource->Title(), QStringLiteral("Family Bible"));
    EXPECT_EQ(inlineSource->Note()->JoinedText(QString()), QStringLiteral("Kept by aunt Mary"));
    // A source written inline in the person's record has a title and a note but no record of its
    // own, so its record text is empty.
    EXPECT_EQ(inlineSource->RecordText(), QString());
    auto birth = john->Event(sx::BirthEvent, 1);
    EXPECT_EQ(birth->CitationCount(), 1);
    // The page of a UTF-8 file is read as UTF-8 like its other texts.
    EXPECT_EQ(birth->CitationsText(), QStringLiteral("1) Seite 5, Müller, Rev. Brown, Parish register"));
    // The record's text runs from its level 0 line through the line break of its last line and
    // stops before the next record.
    EXPECT_TRUE(john->RecordText().startsWith(QStringLiteral("0 @I1@ INDI\r\n1 NAME John /Smith/ Jr\r\n")));
    EXPECT_TRUE(john->RecordText().endsWith(QStringLiteral("3 TIME 10:00\r\n")));
}

TEST_F(Gedcom, NamesSplitIntoTheirParts)
{
    auto c = Open(DataPath(QStringLiteral("main.ged")));
    auto john = c->Individual(1)->PrimaryName();
    EXPECT_EQ(john->GivenNames(), QStringLiteral("John"));
    EXPECT_EQ(john->Surname(), QStringLiteral("Smith"));
    // The suffix keeps the blank that stood before it in the file. This is why the display names
    // below have two blanks between the surname and Jr.
    EXPECT_EQ(john->Suffix(), QStringLiteral(" Jr"));

    auto anna = c->Individual(2)->PrimaryName(); // surname first
    EXPECT_EQ(anna->GivenNames(), QStringLiteral("Anna"));
    EXPECT_EQ(anna->Surname(), QStringLiteral("Müller"));
    EXPECT_EQ(anna->Suffix(), QString()); // the given name is no suffix
    EXPECT_EQ(anna->FormattedName(true), QStringLiteral("Anna /Müller/"));

    // The name object was made before these changes and still follows them, so the options are
    // read when the text is built, not when the name is loaded.
    WOptions::SetBool(WOpt::NameUpper, true);
    WOptions::SetBool(WOpt::NameSlash, false);
    EXPECT_EQ(anna->FormattedName(true), QStringLiteral("Anna MÜLLER"));
    WOptions::SetBool(WOpt::NameUpper, false);
    WOptions::SetBool(WOpt::NameSlash, true);

    EXPECT_EQ(c->Individual(1)->DisplayName(), QStringLiteral("John /Smith/  Jr [1]"));
    // FNValue picks what follows the name: the number is in square brackets by default and in
    // round ones for 2, while 3 shows the reference text in braces. With FNValueFlag off nothing
    // follows, and with PreSuf off the suffix goes too.
    WOptions::SetInt(WOpt::FNValue, 2);
    EXPECT_EQ(c->Individual(1)->DisplayName(), QStringLiteral("John /Smith/  Jr (1)"));
    WOptions::SetInt(WOpt::FNValue, 3);
    EXPECT_EQ(c->Individual(1)->DisplayName(), QStringLiteral("John /Smith/  Jr {R-001}"));
    WOptions::SetBool(WOpt::FNValueFlag, false);
    WOptions::SetBool(WOpt::PreSuf, false);
    EXPECT_EQ(c->Individual(1)->DisplayName(), QStringLiteral("John /Smith/"));
}

TEST_F(Gedcom, NameValueTable)
{
    struct Case {
        const char* value;
        const char* given;
        const char* surname;
        const char* suffix;
    };
    // The edge cases matter most: a missing second slash takes the rest as the surname, a surname
    // first leaves the name after it as given name and not as suffix, and a single letter without
    // slashes gives no name parts.
    const Case cases[] = {
        {"John /Smith/ Jr", "John", "Smith", " Jr"},
        {"/Smith/ John", "John", "Smith", ""},
        {"John Paul", "John Paul", "", ""}, // no slashes: all given names
        {"/Smith/", "", "Smith", ""},
        {"Ann /van Dyke", "Ann", "van Dyke", ""},
        {"J", "", "", ""},
        {"", "", "", ""},
    };
    QByteArray file = "0 HEAD\n";
    int n = 0;
    for (const Case& c : cases)
        file += "0 @I" + QByteArray::number(++n) + "@ INDI\n1 NAME " + c.value + "\n";
    file += "0 TRLR\n";
    auto c = Open(WriteFile(file));
    ASSERT_EQ(c->IndividualCount(), n);
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(cases[i].value);
        auto name = c->Individual(i + 1)->PrimaryName();
        // Even an empty NAME value gives a name object, with empty parts; the assertion keeps a
        // null from being used below.
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->GivenNames(), QString::fromUtf8(cases[i].given));
        EXPECT_EQ(name->Surname(), QString::fromUtf8(cases[i].surname));
        EXPECT_EQ(name->Suffix(), QString::fromUtf8(cases[i].suffix));
    }
}

TEST_F(Gedcom, FamiliesSourcesRepositoriesAndTheSubmitter)
{
    auto c = Open(DataPath(QStringLiteral("main.ged")));
    auto f1 = c->Raredo(1);
    // The text puts the date first whatever the order of the lines in the file.
    EXPECT_EQ(f1->MarriageText(), QStringLiteral("1900, St. Mary's")); // PLAC before DATE
    EXPECT_EQ(f1->LDSEventCount(), 0);
    auto f3 = c->Raredo(3);
    EXPECT_EQ(f3->MarriageDateText(), QStringLiteral("12 Jun 1880"));
    EXPECT_EQ(f3->SortDateText(), QStringLiteral("12 Jun 1880"));
    ASSERT_EQ(f3->LDSEventCount(), 1);
    auto sealing = f3->LDSEvent(1);
    EXPECT_TRUE(sealing->HasTemple());
    EXPECT_EQ(sealing->PlaceText(), QStringLiteral("SLAKE"));
    EXPECT_TRUE(c->HasSealingToSpouse(1, 0)); // any family
    // The second number is a place in John's list by marriage date, not a family number: F3 of
    // 1880 is at 1, F1 of 1900 at 2 and the undated F2 at 3. Place 4 does not exist, so the event
    // asked for there is null.
    EXPECT_TRUE(c->HasSealingToSpouse(1, 1)); // F3 comes first after sorting
    EXPECT_FALSE(c->HasSealingToSpouse(1, 2));
    EXPECT_NE(c->SpouseRaredoLDSEvent(1, 1, 1), nullptr);
    EXPECT_EQ(c->SpouseRaredoLDSEvent(1, 4, 1), nullptr);

    auto source = c->Source(1);
    EXPECT_EQ(source->Title(), QStringLiteral("Parish register"));
    EXPECT_EQ(source->Author(), QStringLiteral("Rev. Brown"));
    EXPECT_EQ(source->RepositoryNumber(), 1);
    EXPECT_TRUE(source->HasRepository());
    EXPECT_FALSE(source->HasNote());
    EXPECT_EQ(source->DescriptionText(), QStringLiteral("Rev. Brown, Parish register"));
    EXPECT_EQ(c->Source(0), nullptr);

    auto repo = c->Repository(1);
    EXPECT_EQ(repo->Name(), QStringLiteral("County Archive"));
    auto address = repo->Address();
    ASSERT_NE(address, nullptr);
    EXPECT_EQ(address->AddressText(), QStringLiteral("1 Main St"));
    EXPECT_EQ(address->City(), QStringLiteral("Springfield"));
    EXPECT_EQ(address->Phone(), QStringLiteral("555-0100"));
    // Parts that are missing differ by type: an object such as this one is null, a text such as
    // the submitter's third address line is empty.
    EXPECT_EQ(repo->ExtraInfo(), nullptr);

    auto note = c->Note(1);
    EXPECT_EQ(note->JoinedText(QStringLiteral(" | ")), QStringLiteral("Shared note | of several lines"));

    auto submitter = c->Submitter();
    ASSERT_NE(submitter, nullptr);
    EXPECT_EQ(submitter->Name(), QStringLiteral("Jane Tester"));
    EXPECT_EQ(submitter->AddressLine1(), QStringLiteral("Line one"));
    EXPECT_EQ(submitter->AddressLine2(), QStringLiteral("Line two"));
    EXPECT_EQ(submitter->AddressLine3(), QString());
    EXPECT_EQ(submitter->Email(), QStringLiteral("jane@example.org"));
}

TEST_F(Gedcom, HeaderInfoAndText)
{
    auto c = Open(DataPath(QStringLiteral("main.ged")));
    const QList<HeaderRec> recs = c->HeaderInfo();
    QStringList got;
    // Label and value are joined into one string each, so a single comparison checks the entries,
    // their order and that there are no more of them.
    for (const HeaderRec& r : recs)
        got << r.Label + QLatin1Char('=') + r.Value;
    EXPECT_EQ(got,
        (QStringList {"Application=HANDMADE", "Application Name=Hand Made Tests", "Application Version=1.0",
            "Application Corp.=Corvanta Testers", "Application Address=1 Test Road", "Destination=ANY",
            "Date=1 JAN 2020 12:00:00", "File name=main.ged", "GEDC Version=5.5.1", "GEDC Form=LINEAGE-LINKED",
            "Char Set=UTF-8"}));
    EXPECT_TRUE(c->HeaderText().startsWith(QStringLiteral("0 HEAD\r\n1 SOUR HANDMADE\r\n")));
    EXPECT_TRUE(c->HeaderText().endsWith(QStringLiteral("1 CHAR UTF-8\r\n")));
}

TEST_F(Gedcom, PersonSummaries)
{
    auto c = Open(DataPath(QStringLiteral("main.ged")));
    // Labels stay even when their values are missing, and a date without a place keeps its comma
    // and blank, as in "1910, ". The odd spacing is part of the expected text.
    EXPECT_EQ(c->PersonSummary(3),
        QStringLiteral("Name :Carl /Smith/ [3]\r\n"
                       "Sex    :M\r\n"
                       "Birth   :1910, \r\n"
                       "Chr     :\r\n"
                       "Death :\r\n"
                       "Bur     :\r\n"
                       "Age     :\r\n" // over 110 years to today
                       "Father :John /Smith/  Jr [1]\r\n"
                       "Mother :Anna /Müller/ [2]"));
    EXPECT_EQ(c->PersonSummary(1).section(QStringLiteral("Mother :"), 1),
        QStringLiteral("\r\n"
                       "Spouse: First /Wife/ [7]\r\n"
                       "   Mar. Date: 12 Jun 1880, \r\n"
                       "Spouse: Anna /Müller/ [2]\r\n"
                       "   Mar. Date: 1900, St. Mary's\r\n"
                       "      1905 Dora /Smith/ [4]\r\n"
                       "      1910 Carl /Smith/ [3]\r\n"
                       "              Long /Id/ [123456789012345]\r\n"
                       "Spouse: Second /Wife/ [6]\r\n"
                       "   Mar. Date: , "));
    EXPECT_EQ(c->PersonSummary(0), QString());
    EXPECT_EQ(c->PersonSummary(99), QString());
}

// A file that does not begin with its header loses none of its people: the
// records before the header are read, and a later HEAD record is the header.
TEST_F(Gedcom, RecordsOfAFileWithoutALeadingHeaderAreRead)
{
    auto none = Open(DataPath(QStringLiteral("no-head.ged")));
    ASSERT_EQ(none->IndividualCount(), 1);
    EXPECT_EQ(none->FindIndividualById(QStringLiteral("I1")), 1);
    EXPECT_EQ(none->Individual(1)->Surname(), QStringLiteral("Doe"));
    EXPECT_EQ(none->Individual(1)->GivenNames(), QStringLiteral("John"));
    // Without a HEAD record the header parts are empty, yet the person is still found by id and
    // read.
    EXPECT_EQ(none->HeaderInfo().size(), 0);
    EXPECT_EQ(none->HeaderText(), QString());

    auto late = Open(DataPath(QStringLiteral("indi-first.ged")));
    EXPECT_EQ(late->IndividualCount(), 2);
    // The id I0 belongs to person 1: an id's digits and the record's number are separate things.
    EXPECT_EQ(late->FindIndividualById(QStringLiteral("I0")), 1);
    EXPECT_EQ(late->FindIndividualById(QStringLiteral("I1")), 2);
    EXPECT_EQ(late->Individual(1)->Surname(), QStringLiteral("Person"));
    EXPECT_EQ(late->TextEncoding(), sx::AnselEncoding); // the HEAD record after it
    EXPECT_EQ(late->CountOf(WGEDCollection::OtherSlot), 0); // HEAD has no id
}

TEST_F(Gedcom, CharacterSetsOfTheHeader)
{
    struct Case {
        QByteArray charLine;
        quint8 encoding;
        QString name;
    };
    // The same two bytes E2 65 show which table was used: a single é in ANSEL, "âe" in
    // Windows-1252 and "Γe" in code page 437. Without a CHAR line the encoding is reported as none
    // and these bytes read as in Windows-1252. The blanks and small letters in the second row must
    // not matter.
    const Case cases[] = {
        {"1 CHAR ANSEL\n", sx::AnselEncoding, QStringLiteral("Ren\u00E9")},
        {"1 CHAR  utf-8 \n", sx::Utf8Encoding, QStringLiteral("Ren\u00C3\u00A9")},
        {"1 CHAR ANSI\n", sx::Windows1252Encoding, QStringLiteral("Ren\u00E2e")},
        {"1 CHAR IBMPC\n", sx::Ibm437Encoding, QStringLiteral("Ren\u0393e")},
        {"", sx::NoEncoding, QStringLiteral("Ren\u00E2e")},
    };
    for (const Case& k : cases) {
        // ANSEL acute e is E2 65; in UTF-8 the same bytes read differently.
        const QByteArray name = k.encoding == sx::Utf8Encoding ? "Ren\xC3\x83\xC2\xA9"
                                                               : "Ren\xE2"
                                                                 "e";
        auto c = Open(WriteFile("0 HEAD\n" + k.charLine + "0 @I1@ INDI\n1 NAME " + name + " /X/\n0 TRLR\n"));
        EXPECT_EQ(c->TextEncoding(), k.encoding) << k.charLine.constData();
        EXPECT_EQ(c->Individual(1)->GivenNames(), k.name) << k.charLine.constData();
    }
}

TEST_F(Gedcom, RecordsLongerThan64KBReadWhole)
{
    // The 1200 CONC lines of 68 bytes make 81600 bytes, so the death, its date and the sex all lie
    // beyond the first 64 KB of the record.
    QByteArray file = "0 HEAD\n1 CHAR ASCII\n0 @I1@ INDI\n1 NAME Big /Record/\n1 NOTE start\n";
    for (int i = 0; i < 1200; ++i)
        file += "2 CONC " + QByteArray(60, char('a' + i % 26)) + "\n";
    file += "1 DEAT\n2 DATE 3 MAR 1999\n1 SEX F\n0 @I2@ INDI\n1 NAME Next /One/\n0 TRLR\n";
    auto c = Open(WriteFile(file));
    auto big = c->Individual(1);
    EXPECT_EQ(big->EventDateText(sx::DeathEvent), QStringLiteral("3 Mar 1999")); // past 64 KB
    EXPECT_EQ(big->Sex(), QChar(u'F'));
    const QString record = big->RecordText();
    EXPECT_GT(record.size(), 70000);
    // The file was written with bare LF, but the record's text comes back with CR LF.
    EXPECT_TRUE(record.endsWith(QStringLiteral("1 SEX F\r\n")));
    // CONC joins without adding anything: the 5 letters of "start" and 1200 times 60 make 72005.
    EXPECT_EQ(big->NotesText().size(), 5 + 1200 * 60);
    EXPECT_EQ(c->Individual(2)->NameText(true), QStringLiteral("Next /One/"));
}

TEST_F(Gedcom, LastRecordWithoutTrailerIsReadToTheEnd)
{
    // The file ends right after the M, with no trailer and no line break. The last line must still
    // be read, and the record's text must not gain a break.
    auto c = Open(WriteFile("0 HEAD\r\n0 @I1@ INDI\r\n1 NAME Last /One/\r\n1 SEX M"));
    ASSERT_EQ(c->IndividualCount(), 1);
    EXPECT_EQ(c->Individual(1)->Sex(), QChar(u'M'));
    EXPECT_EQ(c->Individual(1)->RecordText(), QStringLiteral("0 @I1@ INDI\r\n1 NAME Last /One/\r\n1 SEX M"));
}

TEST_F(Gedcom, ContinuedValuesKeepTheBlankAtTheSeam)
{
    auto c = Open(WriteFile("0 HEAD\n0 @I1@ INDI\n1 NOTE A long \n2 CONC sentence and\n2 CONC  more\n"
                            "2 CONT   next line\n2 CONT\n2 CONT end  \n0 TRLR\n"));
    auto note = c->Individual(1)->Notes();
    ASSERT_NE(note, nullptr);
    // The seam blanks come from both sides, the end of the NOTE line and the start of the second
    // CONC value. Each CONT begins a new line and loses its outer blanks, and the CONT without
    // text gives no line at all.
    EXPECT_EQ(note->Lines(), (QStringList {"A long sentence and more", "next line", "end"}));
}

TEST_F(Gedcom, CancellingLeavesNothingBehind)
{
    const QString path = DataPath(QStringLiteral("main.ged"));
    // Built directly, since Open expects Load to succeed and here it has to fail.
    WGEDCollection c(path);
    int calls = 0;
    // The hook asks for the cancel on its first run. A count of exactly 1 then shows that loading
    // stopped there and did not go on to the next pass.
    sx::SetPendingMessagesHook([&] {
        ++calls;
        sx::SetCancelRequested(true);
    });
    EXPECT_FALSE(c.Load());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(c.IndividualCount(), 0);
    EXPECT_EQ(c.RaredoCount(), 0);
    EXPECT_EQ(c.IndLinks(), nullptr);
    EXPECT_EQ(c.Individual(1), nullptr);

    // Both must be undone before the second Load: the hook would ask for the cancel again, and the
    // flag alone would still stop the read.
    sx::SetPendingMessagesHook({});
    sx::SetCancelRequested(false);
    EXPECT_TRUE(c.Load()); // a new read starts from scratch
    EXPECT_EQ(c.IndividualCount(), 7);
    EXPECT_EQ(c.Raredo(1)->ChildCount(), 3);
}

TEST_F(Gedcom, ScanLetsMessagesRunEvery500Records)
{
    QByteArray file = "0 HEAD\n";
    for (int i = 1; i <= 1600; ++i)
        file += "0 @IND" + QByteArray::number(i).rightJustified(4, '0') + "@ INDI\n"; // in order: no sort
    file += "0 TRLR\n";
    WGEDCollection c(WriteFile(file));
    int calls = 0;
    sx::SetPendingMessagesHook([&] { ++calls; });
    EXPECT_TRUE(c.Load());
    // The scan: after the 1st, 500th, 1000th and 1500th; the link pass: every 500.
    EXPECT_EQ(calls, 4 + 3);
    EXPECT_EQ(c.IndividualCount(), 1600);
    EXPECT_EQ(c.FindIndividualById(QStringLiteral("IND1234")), 1234);
    EXPECT_EQ(c.FindIndividualById(QStringLiteral("IND0007")), 7);
}

TEST_F(Gedcom, FilesThatCannotBeMappedRaise)
{
    const QString empty = WriteFile(QByteArray());
    // An empty or missing file fails in the constructor, before any Load. The braces matter:
    // WGEDCollection(empty) as a statement would declare a variable called empty and open nothing.
    EXPECT_THROW(WGEDCollection {empty}, sx::ViewerError);
    EXPECT_THROW(WGEDCollection {QStringLiteral("/nonexistent/x.ged")}, sx::ViewerError);
    // Text with neither a header nor a record is refused, not shown empty.
    for (const QByteArray& text : {QByteArray("no level zero line at all"), QByteArray("0 TRLR\n"),
             QByteArray("\n0 NOTE without an id\n1 CONT text\n")}) {
        WGEDCollection c(WriteFile(text));
        try {
            c.Load();
            ADD_FAILURE() << text.constData() << " opened";
        } catch (const sx::ViewerError& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("holds no GEDCOM records"))) << e.message().toStdString();
        }
    }
    // A header alone is an empty family file.
    auto c = Open(WriteFile("0 HEAD\n1 CHAR ANSEL\n0 TRLR\n"));
    // The smallest file that loads: a header is enough, even with no person and no submitter.
    EXPECT_EQ(c->IndividualCount(), 0);
    EXPECT_EQ(c->Submitter(), nullptr);
}

TEST_F(Gedcom, AgesFromChristeningAndToToday)
{
    // Counted back from today, so the person stays about 30 in whatever year the test runs.
    const int born = QDate::currentDate().year() - 30;
    auto c = Open(WriteFile("0 HEAD\n"
                            "0 @I1@ INDI\n1 CHR\n2 DATE 1 JAN 1900\n1 BURI\n2 DATE 1 JAN 1950\n"
                            "0 @I2@ INDI\n1 BIRT\n2 DATE "
        + QByteArray::number(born)
        + "\n"
          "0 @I3@ INDI\n1 BIRT\n2 DATE 1890\n"
          "0 @I4@ INDI\n1 BIRT\n2 DATE SOMETIME\n1 DEAT\n2 DATE 1950\n"
          "0 @I5@ INDI\n1 NAME /Smith/\n0 TRLR\n"));
    // Square brackets mark an age worked out from christening and burial, used when birth and
    // death are missing.
    EXPECT_EQ(c->Individual(1)->AgeText(), QStringLiteral("[49]")); // estimated from the church dates
    // Only the marks around the number are checked, since the number itself depends on the current
    // day.
    EXPECT_TRUE(c->Individual(2)->AgeText().startsWith(QStringLiteral("~")));
    EXPECT_TRUE(c->Individual(2)->AgeText().endsWith(QStringLiteral("?")));
    EXPECT_TRUE(c->Individual(2)->IsLiving(110));
    EXPECT_EQ(c->Individual(3)->AgeText(), QString()); // over 110 years
    EXPECT_EQ(c->Individual(4)->AgeText(), QString()); // a date that cannot be read gives no age
    WOptions::SetBool(WOpt::AgeCalcCB, false);
    // With the option off, the age that the same person showed above is gone, so the setting is
    // read at each call.
    EXPECT_EQ(c->Individual(1)->AgeText(), QString());
    EXPECT_EQ(c->Individual(5)->NameText(true), QStringLiteral("/Smith/")); // no leading blank
}

TEST_F(Gedcom, RelationNames)
{
    auto c = Open(DataPath(QStringLiteral("indi-first.ged")));
    // The sex letter may be small, and it chooses the word: Dau for f, Son for M and the neutral
    // Child for U.
    EXPECT_EQ(c->RelationNameBySex(8, u'f'), QStringLiteral("Dau-Ado"));
    EXPECT_EQ(c->RelationNameBySex(13, u'U'), QStringLiteral("Child"));
    EXPECT_EQ(c->RelationNameBySex(6, u'M'), QStringLiteral("Son-Oth"));
    EXPECT_EQ(c->RelationNameBySex(0, u'M'), QStringLiteral("Unknown"));
    // Codes outside the table give an empty text, not an error. By sex 19 is outside it; for the
    // plain name 36 is still inside, while 37 and -1 are not.
    EXPECT_EQ(c->RelationNameBySex(19, u'M'), QString());
    EXPECT_EQ(c->RelationName(36), QStringLiteral("Child-Oth"));
    EXPECT_EQ(c->RelationName(37), QString());
    EXPECT_EQ(c->RelationName(-1), QString());
}

TEST_F(Gedcom, NamesPlacesAndDatesAsTheFileMeansThem)
{
    struct Person {
        const char* file;
        int index;
        QString given, surname, birthPlace;
    };
    // The expected texts are in composed Unicode letters, so a letter and its accent stored as two
    // bytes must come out as one character.
    const Person people[] = {
        {"charset-ansel.ged", 1, QStringLiteral("Lech"), QStringLiteral("Wałęsa"), QStringLiteral("Popowo, Łódź")},
        {"charset-ansel.ged", 2, QStringLiteral("Antonín"), QStringLiteral("Dvořák"), QString()},
        {"charset-ansel.ged", 3, QStringLiteral("Ştefan"), QStringLiteral("Đorđević"), QString()},
        {"charset-ibmpc.ged", 1, QStringLiteral("José"), QStringLiteral("Müller"), QStringLiteral("Köln")},
        {"charset-ibmpc.ged", 2, QStringLiteral("Carl Friedrich"), QStringLiteral("Gauß"), QString()},
        {"charset-none-utf8.ged", 1, QStringLiteral("Céline"), QStringLiteral("Dupré"), QStringLiteral("Orléans")},
    };
    for (const Person& p : people) {
        SCOPED_TRACE(p.file);
        auto c = Open(DataPath(QString::fromLatin1(p.file)));
        auto ind = c->Individual(p.index);
        // Stops here when the person is missing, as the lines below would otherwise use a null
        // pointer.
        ASSERT_TRUE(ind);
        EXPECT_EQ(ind->GivenNames(), p.given);
        EXPECT_EQ(ind->Surname(), p.surname);
        EXPECT_EQ(ind->EventPlaceText(sx::BirthEvent), p.birthPlace);
    }

    auto c = Open(DataPath(QStringLiteral("dates.ged")));
    // A slash can join two years, as in 1712/13, or two days, as in 8/9 Jul. The second year keeps
    // the digits it was written with, so 1699/00 is not spelled out as 1700.
    EXPECT_EQ(c->Individual(1)->EventDateText(sx::BirthEvent), QStringLiteral("13 Jan 1712/13"));
    EXPECT_EQ(c->Individual(1)->EventDateText(sx::DeathEvent), QStringLiteral("1708/9"));
    EXPECT_EQ(c->Individual(2)->EventDateText(sx::BirthEvent), QStringLiteral("8/9 Jul 1457"));
    EXPECT_EQ(c->Individual(2)->EventDateText(sx::DeathEvent), QStringLiteral("1699/00"));
    // Both texts begin with DEC, like the month, but are no dates and must be shown as they are
    // and not cut to a December.
    EXPECT_EQ(c->Individual(3)->EventDateText(sx::DeathEvent), QStringLiteral("DECEASED"));
    EXPECT_EQ(c->Individual(3)->EventDateText(sx::BurialEvent), QStringLiteral("DECORATED VETERAN"));
    // A surname past the field's 256 characters is cut there, not emptied.
    EXPECT_EQ(c->Individual(4)->Surname(), QString(256, QLatin1Char('Q')));
}
