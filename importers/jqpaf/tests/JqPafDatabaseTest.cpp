// Opening Lindmark and PAF databases, their records, names and index.
#include "JqPafFixtures.h"

#include <gtest/gtest.h>

using namespace jqpaftest;
using cv::importers::JqPafBuild;
using cv::importers::JqPafDatabase;
using Open = JqPafDatabase::OpenResult;

namespace {

// A name is turned round only when it holds exactly two slashes. The text before the first,
// trimmed, is the given name, the text between them the surname, and what follows the second is
// dropped, so "  John  /Smith/ Jr" gives "Smith, John". With one slash, three or none the text
// comes back as it was. An empty given name still leaves the comma and blank.
TEST(JqPafNames, SlashNamesAndNulls)
{
    struct Case {
        const char* in;
        const char* out;
    };
    for (const Case& c : {Case {"John /Smith/", "Smith, John"}, Case {"  John  /Smith/ Jr", "Smith, John"},
             Case {"/Smith/", "Smith, "}, Case {"John Smith", "John Smith"}, Case {"A/B/C/D", "A/B/C/D"},
             Case {"One/Slash", "One/Slash"}})
        EXPECT_EQ(cv::importers::SplitSlashName(QString::fromLatin1(c.in)), QString::fromLatin1(c.out)) << c.in;
    // The length 5 has to be passed, since fromLatin1 would otherwise stop at the first null and
    // see only "AB". Each null becomes one blank, so the length stays 5.
    EXPECT_EQ(cv::importers::NullsToBlanks(QString::fromLatin1("AB\0\0C", 5)), QStringLiteral("AB  C"));
}

TEST(JqPafOpen, SignaturesAndVersions)
{
    Scene s;
    struct Case {
        int version;
        QByteArray versionText;
        Open result;
        bool older;
    };
    // The boundaries of the version text: 2999 is refused, 3000 to 3499 open with the older
    // layout, and 3500 and up with the newer one. The first number tells the Writer which layout
    // to write, so 3499 goes with 3000.
    for (const Case& c : {Case {3000, "2999", Open::TooOld, false}, Case {3000, "3000", Open::Opened, true},
             Case {3000, "3499", Open::Opened, true}, Case {3500, "3500", Open::Opened, false},
             Case {3500, "4000", Open::Opened, false}}) {
        Writer w(c.version);
        w.people.append(Named("John", "Smith"));
        w.header.version = c.versionText;
        const QString path = s.Write(w, QStringLiteral("v") + QString::fromLatin1(c.versionText) + ".jq");
        JqPafDatabase db(JqPafBuild::Lindmark);
        EXPECT_EQ(db.Open(path), c.result) << c.versionText.constData();
        if (c.result == Open::Opened) {
            EXPECT_EQ(db.olderLayout, c.older);
            // Reading a name back shows that the records are really read by the chosen layout, not
            // just that the flag is set.
            ASSERT_TRUE(db.LoadIndiv(1));
            EXPECT_EQ(db.DisplayName(), QStringLiteral("Smith, John"));
        }
    }
    Writer w(5);
    w.people.append(Named("John", "Smith"));
    w.Build();
    QByteArray bytes = w.Bytes();
    const QString good = s.dir.filePath(QStringLiteral("good.paf"));
    WriteFile(good, bytes);
    // Three bytes replace three, so nothing behind them moves. The changed letters alone make Open
    // refuse the file.
    bytes.replace(8, 3, "paf");
    const QString lower = s.dir.filePath(QStringLiteral("lower.paf"));
    WriteFile(lower, bytes);
    JqPafDatabase db(JqPafBuild::Paf);
    EXPECT_EQ(db.Open(lower), Open::WrongSignature);
    // The same object opens a good file after a refused one, so a failed Open leaves it usable.
    EXPECT_EQ(db.Open(good), Open::Opened);
    // The map block of cluster 0 refused.
    QByteArray bad = w.Bytes();
    // The bytes are taken afresh from the Writer, as the earlier copy has the changed signature
    // and would fail before the map blocks are looked at.
    bad[12288] = 10;
    const QString badPath = s.dir.filePath(QStringLiteral("bad.paf"));
    WriteFile(badPath, bad);
    EXPECT_EQ(db.Open(badPath), Open::MapBlocksFailed);
    JqPafDatabase lindmark(JqPafBuild::Lindmark);
    EXPECT_EQ(lindmark.Open(good), Open::WrongSignature);
}

TEST(JqPafRecords, BothLindmarkLayoutsAndPafReadTheSameFamily)
{
    Scene s;
    for (const auto& [version, build] : {std::pair {3000, JqPafBuild::Lindmark}, std::pair {3500, JqPafBuild::Lindmark},
             std::pair {5, JqPafBuild::Paf}}) {
        SCOPED_TRACE(version);
        Writer w(version);
        w.people = {Named("John", "Smith"), Named("Mary", "Jones"), Named("Ann", "Smith")};
        w.people[2].media = {{"/x/a.jpg", "Title", "Desc", 'P'}, {"/x/b.wav", "", "", 'S'}};
        Family f;
        // Record numbers start at 1, so husband 1 is people[0] and child 3 is people[2], the one
        // with the media.
        f.husband = 1;
        f.wife = 2;
        f.children = {3};
        w.families = {f};
        const QString path = s.Write(w, QStringLiteral("f%1").arg(version));
        JqPafDatabase db(build);
        ASSERT_EQ(db.Open(path), Open::Opened);
        ASSERT_TRUE(db.LoadIndiv(3));
        ASSERT_GT(db.currentIndiv.childLink, 0);
        // The way from a child to its parents: childLink leads to the family link, whose raredo is
        // the number of the marriage record.
        ASSERT_TRUE(db.LoadFamLink(db.currentIndiv.childLink));
        EXPECT_EQ(db.currentFamLink.child, 3);
        ASSERT_TRUE(db.LoadMarriage(db.currentFamLink.raredo));
        EXPECT_EQ(db.currentMarriage.husband, 1);
        EXPECT_EQ(db.currentMarriage.wife, 2);
        ASSERT_TRUE(db.LoadIndiv(3));
        ASSERT_TRUE(db.LoadMedia(db.currentIndiv.firstMedia));
        EXPECT_EQ(db.LoadNameKNVL(db.currentMedia.fileNameOffset), QStringLiteral("/x/a.jpg"));
        EXPECT_EQ(db.LoadNameKNVL(db.currentMedia.titleOffset), QStringLiteral("Title"));
        EXPECT_EQ(db.currentMedia.kindLetter, 'P');
        // The media of a person form a chain through nextMedia, in the order they were given: the
        // picture, then the sound.
        ASSERT_TRUE(db.LoadMedia(db.currentMedia.nextMedia));
        EXPECT_EQ(db.currentMedia.kindLetter, 'S');
        EXPECT_EQ(db.LoadNameKNVL(0), QString());
        // Beyond every record: not found, the current record kept.
        EXPECT_FALSE(db.LoadIndiv(1000));
        EXPECT_EQ(db.currentIndiv.firstMedia, w.MediaNumberOf(3, 0));
    }
}

TEST(JqPafRecords, PafIndexRunsInNameOrderAndEndsAtBothEnds)
{
    Scene s;
    Writer w(5);
    w.people = {Named("C", "Cc"), Named("A", "Aa"), Named("E", "Ee"), Named("B", "Bb"), Named("D", "Dd")};
    const QString path = s.Write(w, QStringLiteral("i.paf"));
    JqPafDatabase db(JqPafBuild::Paf);
    ASSERT_EQ(db.Open(path), Open::Opened);
    qint32 first = db.indexRoot;
    // From the root, lesser links are followed until 0, which leaves the record with the lowest
    // name in first.
    for (qint32 r = first; r != 0; r = db.GetLesserIARin(r))
        first = r;
    QList<qint32> order;
    // The limit of 10 ends the walk if the links run in a circle; five people need only five
    // steps.
    for (qint32 r = first; r != 0 && order.size() < 10; r = db.GetGreaterIARin(r))
        order.append(r);
    // By surname Aa, Bb, Cc, Dd, Ee are records 2, 4, 1, 5, 3.
    EXPECT_EQ(order, (QList<qint32> {2, 4, 1, 5, 3}));
    EXPECT_EQ(db.GetGreaterIARin(3), 0);
    EXPECT_EQ(db.GetLesserIARin(2), 0);
}

TEST(JqPafRecords, PafNameAreaBoundsAndMissingTypeOneName)
{
    Scene s;
    Writer w(5);
    w.people = {Named("John", "Smith"), Named("Mary", "Jones")};
    w.people[1].ref = "R1";
    w.Build();
    const qint64 low = w.NameAreaLow();
    const QString path = s.dir.filePath(QStringLiteral("n.paf"));
    w.Write(path);
    JqPafDatabase db(JqPafBuild::Paf);
    ASSERT_EQ(db.Open(path), Open::Opened);
    ASSERT_TRUE(db.LoadIndiv(1));
    EXPECT_EQ(db.DisplayName(), QStringLiteral("Smith, John"));
    // A start below the area reads nothing; Mary's name moved out of reach
    // shows no name, not John's.
    EXPECT_FALSE(db.GetIndivNameByType(low - 1, 1));
    const qint64 maryName = w.PeekI32(w.AddressOf(2, 2));
    w.PokeI32(w.AddressOf(2, 2), static_cast<qint32>(w.NameAreaHigh() + 1));
    w.Write(path);
    // The file has been rewritten, so it is opened again before the changed record is read.
    ASSERT_EQ(db.Open(path), Open::Opened);
    ASSERT_TRUE(db.LoadIndiv(1));
    // The result is dropped on purpose: John's name is loaded first so that a leftover of it would
    // show up under Mary.
    db.DisplayName();
    ASSERT_TRUE(db.LoadIndiv(2));
    EXPECT_EQ(db.DisplayName(), QString());
    EXPECT_GT(maryName, low);
}

} // namespace
