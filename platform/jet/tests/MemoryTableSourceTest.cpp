/*
 * Checks MemoryTableSource through the JetTable cursors it opens. Each test fills its own source
 * with tables, indexes and rows, opens a table, may choose an index, and then moves with
 * MoveFirst, MoveNext and AtEnd or jumps with Seek. Rows carry a number of their own, so an order
 * or a hit is compared as a list of ids or one id. Most expected values are written by hand; the
 * last two tests compare with a separately sorted list, a linear walk or a second source.
 */
#include "MemoryTableSource.h"
#include "JetError.h"
#include "JetTable.h"

#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

using jet::JetIndex;
using jet::JetTable;
using jet::MemoryTableSource;

namespace {

// Stores the ids as 30, 4, 100, so that the three orders differ: stored order as given, the IDIR
// index 4, 30, 100, and the Name index 4, 100, 30. A test that passes in one order cannot have
// used another by accident.
std::unique_ptr<MemoryTableSource> People()
{
    auto db = std::make_unique<MemoryTableSource>();
    db->AddTable(QStringLiteral("TBLIR"), {QStringLiteral("IDIR"), QStringLiteral("Surname"), QStringLiteral("Notes")});
    db->AddIndex(QStringLiteral("TBLIR"), QStringLiteral("IDIR"), {QStringLiteral("IDIR")});
    db->AddIndex(QStringLiteral("TBLIR"), QStringLiteral("Name"), {QStringLiteral("Surname"), QStringLiteral("IDIR")});
    db->AddRow(QStringLiteral("TBLIR"), {30, QStringLiteral("Lind"), QStringLiteral("third")});
    // Two values for three columns: a row may be shorter than the column list. The surname differs
    // from the next row's only in case, so the Name index has to fall back on IDIR to order the
    // two.
    db->AddRow(QStringLiteral("TBLIR"), {4, QStringLiteral("adams")});
    db->AddRow(QStringLiteral("TBLIR"), {100, QStringLiteral("Adams"), QVariant()});
    // Lower case on purpose: by character code "TBLIR" would come before "tblhr", without regard
    // to case it comes after.
    db->AddTable(QStringLiteral("tblhr"), {QStringLiteral("Item"), QStringLiteral("Setting")});
    return db;
}

// Starts with MoveFirst, so the cursor's earlier position does not matter, and leaves the table at
// its end. The column is asked for as "idir" though declared "IDIR", so every walk also relies on
// column names matching in any case.
QList<qint64> Walk(JetTable& t)
{
    QList<qint64> ids;
    for (t.MoveFirst(); !t.AtEnd(); t.MoveNext())
        ids.append(t.Integer(QStringLiteral("idir")));
    return ids;
}

} // namespace

TEST(MemoryTableSource, ListsTablesInNameOrderAndOpensThemWithoutRegardToCase)
{
    std::unique_ptr<MemoryTableSource> db = People();
    EXPECT_EQ(db->TableNames(), (QStringList {QStringLiteral("tblhr"), QStringLiteral("TBLIR")}));
    std::unique_ptr<JetTable> t = db->OpenTable(QStringLiteral("tblIR"));
    // The name comes back as it was declared, not as it was asked for.
    EXPECT_EQ(t->Name(), QStringLiteral("TBLIR"));
    EXPECT_EQ(t->RowCount(), 3);
    EXPECT_EQ(t->Indexes(),
        (QList<JetIndex> {{QStringLiteral("IDIR"), {QStringLiteral("IDIR")}},
            {QStringLiteral("Name"), {QStringLiteral("Surname"), QStringLiteral("IDIR")}}}));
    EXPECT_THROW(db->OpenTable(QStringLiteral("TBLXX")), jet::JetError);
}

TEST(MemoryTableSource, WalksInStoredOrderOrInIndexOrder)
{
    std::unique_ptr<MemoryTableSource> db = People();
    std::unique_ptr<JetTable> t = db->OpenTable(QStringLiteral("TBLIR"));
    // A table just opened stands on no row; reading needs MoveFirst or a successful Seek first.
    EXPECT_TRUE(t->AtEnd());
    EXPECT_EQ(Walk(*t), (QList<qint64> {30, 4, 100}));
    t->SetIndex(QStringLiteral("idir"));
    EXPECT_EQ(Walk(*t), (QList<qint64> {4, 30, 100}));
    // Texts order without regard to case; equal ones by the next key column.
    t->SetIndex(QStringLiteral("Name"));
    EXPECT_EQ(Walk(*t), (QList<qint64> {4, 100, 30}));
    // An unknown index is an error, unlike an unknown column, which reads as empty.
    EXPECT_THROW(t->SetIndex(QStringLiteral("Gender")), jet::JetError);
}

TEST(MemoryTableSource, SeeksOneKeyAndReadsColumnsByName)
{
    std::unique_ptr<MemoryTableSource> db = People();
    std::unique_ptr<JetTable> t = db->OpenTable(QStringLiteral("TBLIR"));
    // Without an index Seek answers false and does not throw.
    EXPECT_FALSE(t->Seek(30)) << "no index chosen";
    t->SetIndex(QStringLiteral("IDIR"));
    ASSERT_TRUE(t->Seek(30));
    EXPECT_EQ(t->Text(QStringLiteral("SURNAME")), QStringLiteral("Lind"));
    EXPECT_EQ(t->Text(QStringLiteral("Notes")), QStringLiteral("third"));
    // The stored key is the number 100; a text of the same digits must find it.
    ASSERT_TRUE(t->Seek(QStringLiteral("100")));
    EXPECT_EQ(t->Text(QStringLiteral("Notes")), QString()) << "NULL reads empty";
    EXPECT_EQ(t->Text(QStringLiteral("NoSuchColumn")), QString());
    // 5 falls between the keys 4 and 30. The failed seek must not stay on a neighbour or on row
    // 100 found before: the cursor goes to the end, where texts read empty and integers 0.
    EXPECT_FALSE(t->Seek(5));
    EXPECT_TRUE(t->AtEnd());
    EXPECT_EQ(t->Text(QStringLiteral("Surname")), QString());
    EXPECT_EQ(t->Integer(QStringLiteral("IDIR")), 0);
    t->SetIndex(QStringLiteral("Name"));
    // One key on an index of two columns compares the surname alone. Both "adams" (4) and "Adams"
    // (100) match, and the second column puts 4 first.
    ASSERT_TRUE(t->Seek(QStringLiteral("ADAMS")));
    EXPECT_EQ(t->Integer(QStringLiteral("IDIR")), 4) << "the first row of equal keys";
}

TEST(MemoryTableSource, AWholeNumberOfAnyTypeSeeksAsItsTextAndTheSameIndexAgainStartsOver)
{
    std::unique_ptr<MemoryTableSource> db = People();
    std::unique_ptr<JetTable> t = db->OpenTable(QStringLiteral("TBLIR"));
    t->SetIndex(QStringLiteral("IDIR"));
    // Row 30 must be found whether the key is an int, a 64-bit, an unsigned, a text or a short,
    // although the variants' types differ.
    for (const QVariant& key :
        {QVariant(30), QVariant(qint64(30)), QVariant(30u), QVariant(QStringLiteral("30")), QVariant(short(30))}) {
        ASSERT_TRUE(t->Seek(key)) << key.typeName();
        EXPECT_EQ(t->Text(QStringLiteral("Surname")), QStringLiteral("Lind")) << key.typeName();
    }
    // This key is 2^63 + 30, too large for a qint64. It shares its low bits with 30 and must still
    // not be taken for it.
    EXPECT_FALSE(t->Seek(QVariant(quint64(30) + (quint64(1) << 63)))) << "beyond a signed number: no match";
    // 4 is below the bound, so the first row at or above 5 is 30. It also puts the cursor on a
    // row, which choosing the index again must give up.
    ASSERT_TRUE(t->Seek(JetTable::SeekKind::AtLeast, {qint64(5)}));
    EXPECT_EQ(t->Integer(QStringLiteral("IDIR")), 30);
    t->SetIndex(QStringLiteral("IDIR"));
    EXPECT_TRUE(t->AtEnd()) << "before the first row again";
    EXPECT_EQ(Walk(*t), (QList<qint64> {4, 30, 100}));
}

// Pins the conversions: true is 1, false is 0, the text "7.9" is cut to 7 and not rounded to 8,
// and a text that is no number reads 0 like NULL. A caller therefore cannot tell a missing value
// from a real zero by Integer alone.
TEST(MemoryTableSource, IntegerReadsNumbersYesNoAndNothing)
{
    MemoryTableSource db;
    db.AddTable(QStringLiteral("T"), {QStringLiteral("V")});
    for (const QVariant& v : {QVariant(12), QVariant(true), QVariant(false), QVariant(QStringLiteral("7.9")),
             QVariant(QStringLiteral("x")), QVariant()})
        db.AddRow(QStringLiteral("T"), {v});
    std::unique_ptr<JetTable> t = db.OpenTable(QStringLiteral("T"));
    QList<qint64> values;
    for (t->MoveFirst(); !t->AtEnd(); t->MoveNext())
        values.append(t->Integer(QStringLiteral("v")));
    EXPECT_EQ(values, (QList<qint64> {12, 1, 0, 7, 0, 0}));
}

namespace {

// Events of people (kind 0) and marriages (kind 20), keyed like a family
// file's event table: owner kind, owner id, sort date.
std::unique_ptr<JetTable> Events(MemoryTableSource& db)
{
    const QString t = QStringLiteral("tblER");
    db.AddTable(t, {QStringLiteral("IDER"), QStringLiteral("IDType"), QStringLiteral("IDIR"), QStringLiteral("SD")});
    db.AddIndex(t, QStringLiteral("IDIREventSD"), {QStringLiteral("IDType"), QStringLiteral("IDIR"), QStringLiteral("SD")});
    // In index order these are 5, 6, 3, 1, 7, 4, 2. Row 2 has owner id 7 too but kind 20, row 6
    // has no date, and rows 1 and 7 have equal keys, so only their stored order decides between
    // them.
    const QList<QVariantList> rows {{1, 0, 7, 300}, {2, 20, 7, 100}, {3, 0, 7, -5}, {4, 0, 8, 1}, {5, 0, 6, 9},
        {6, 0, 7, QVariant()}, {7, 0, 7, 300}};
    for (const QVariantList& r : rows)
        db.AddRow(t, r);
    return db.OpenTable(t);
}

// Goes on from the cursor's present row, unlike Walk, so a Seek has to come first. It stops at the
// first row of another kind or owner, and so finds all rows of an owner only where the index keeps
// them together.
QList<qint64> WalkWhile(JetTable& t, qint64 kind, qint64 owner)
{
    QList<qint64> ids;
    for (; !t.AtEnd() && t.Integer(QStringLiteral("IDType")) == kind && t.Integer(QStringLiteral("IDIR")) == owner;
         t.MoveNext())
        ids.append(t.Integer(QStringLiteral("IDER")));
    return ids;
}

} // namespace

TEST(MemoryTableSource, SeeksAtLeastOnLeadingKeysAndWalksOnePersonsEvents)
{
    MemoryTableSource db;
    std::unique_ptr<JetTable> t = Events(db);
    using K = JetTable::SeekKind;
    // All three keys are given, so the missing index alone makes this fail.
    EXPECT_FALSE(t->Seek(K::AtLeast, {0, 7, -2147483647})) << "no index chosen";
    EXPECT_TRUE(t->NoMatch());
    t->SetIndex(QStringLiteral("IDIREventSD"));
    // The bound is lower than every date stored, so the seek lands on row 3 (date -5). The walk
    // then takes the two rows of date 300 and stops at row 4, whose owner is 8.
    ASSERT_TRUE(t->Seek(K::AtLeast, {0, 7, -2147483647}));
    // NULL sorts first, so the undated event stands before the bound.
    EXPECT_EQ(WalkWhile(*t, 0, 7), (QList<qint64> {3, 1, 7}));
    // With two keys for three columns the date is not compared, so the undated row 6 now counts as
    // a match and comes first.
    ASSERT_TRUE(t->Seek(K::AtLeast, {0, 7}));
    EXPECT_EQ(WalkWhile(*t, 0, 7), (QList<qint64> {6, 3, 1, 7}));
    // Row ids start at 1, which leaves 0 free to mean no match.
    struct Case {
        K kind;
        QVariantList keys;
        qint64 found; // 0: no match
    };
    // Equal on {0, 7, 300} fits rows 1 and 7 and must give the first. {20, 7, 101} lies just above
    // the last row's {20, 7, 100}. An empty key list matches nothing.
    const QList<Case> cases {
        {K::Equal, {0, 8}, 4},
        {K::Equal, {0, 7, 300}, 1},
        {K::Equal, {0, 9}, 0},
        {K::AtLeast, {0, 9}, 2},        // the next tuple: the marriage event
        {K::AtLeast, {20, 7, 101}, 0},  // past the last row
        {K::AtLeast, {0, 7, 1, 1}, 0},  // more keys than the index has
        {K::Equal, {}, 0},
    };
    for (const Case& c : cases) {
        const bool found = t->Seek(c.kind, c.keys);
        EXPECT_EQ(found, c.found != 0) << c.keys.size();
        // NoMatch and AtEnd must follow each seek, also when a hit comes after a miss.
        EXPECT_EQ(t->NoMatch(), !found);
        EXPECT_EQ(t->AtEnd(), !found);
        if (found) {
            EXPECT_EQ(t->Integer(QStringLiteral("IDER")), c.found);
        }
    }
    // Back to the stored order; seeking then finds nothing.
    t->SetIndex(QString());
    EXPECT_EQ(t->IndexName(), QString());
    QList<qint64> stored;
    for (t->MoveFirst(); !t->AtEnd(); t->MoveNext())
        stored.append(t->Integer(QStringLiteral("IDER")));
    EXPECT_EQ(stored, (QList<qint64> {1, 2, 3, 4, 5, 6, 7}));
    // Row 1 exists, but with no index chosen there is no key to compare with.
    EXPECT_FALSE(t->Seek(1));
}

// An index on texts orders them as a comparison without regard to case
// does, rows of equal keys in their stored order: texts alike in their first
// eight characters, shorter and longer ones, zero characters inside, letters
// beyond ASCII and the ASCII signs between the two cases of the letters.
TEST(MemoryTableSource, TextKeysSortAsACaseInsensitiveComparison)
{
    // The zero character is appended as a QChar because a plain literal would end there. U+212A,
    // the Kelvin sign, folds to "k", so it ties with "k" and "K" and the three keep their stored
    // order.
    const QStringList texts {"Smith", "smith", "SMITHERS", "Smi", QString("Smith") + QChar(0) + "x", "abcdefgh",
        "ABCDEFGHZ", "abcdefgh1", "abcdefgi", "Ærø", "ærø", "_under", "Zed", "zed_", "[", "`", "Z", "z",
        QString(QChar(0x212A)), "k", "K", "\U0001F4F7", QString(QChar(0xFF21)), "", "12a", "a12", "Ab\tc", "ab c"};
    MemoryTableSource db;
    db.AddTable("T", {"ID", "Name"});
    db.AddIndex("T", "ByName", {"Name"});
    // Ids are the position plus one, which is why the comparison below reads texts[a - 1].
    for (int i = 0; i < texts.size(); ++i)
        db.AddRow("T", {i + 1, texts[i]});
    // The expected order is worked out apart from the index: ids 1, 2, 3 and so on, sorted stably,
    // so that "Smith" (1) stays before "smith" (2).
    QList<int> expected(texts.size());
    std::iota(expected.begin(), expected.end(), 1);
    // Empty texts are NULL keys, which come first.
    std::stable_sort(expected.begin(), expected.end(), [&](int a, int b) {
        const QString& x = texts[a - 1];
        const QString& y = texts[b - 1];
        if (x.isEmpty() || y.isEmpty())
            return x.isEmpty() && !y.isEmpty();
        return QString::compare(x, y, Qt::CaseInsensitive) < 0;
    });
    std::unique_ptr<JetTable> t = db.OpenTable("T");
    t->SetIndex("ByName");
    QList<int> order;
    for (t->MoveFirst(); !t->AtEnd(); t->MoveNext())
        order.append(int(t->Integer("ID")));
    EXPECT_EQ(order, expected);
    // "smitha" is not among the texts; the seek has to land on the next one above it, "SMITHERS".
    for (const QString& sought : {QString("SMITH"), QString("abcdefgh"), QString("ZED"), QString("smitha")}) {
        ASSERT_TRUE(t->Seek(JetTable::SeekKind::AtLeast, {sought})) << sought.toStdString();
        const QString found = t->Text("Name");
        EXPECT_GE(QString::compare(found, sought, Qt::CaseInsensitive), 0) << sought.toStdString();
        // Finds the same row the slow way, by walking from the first, so a seek that lands too far
        // along is caught too.
        t->MoveFirst();
        for (; !t->AtEnd() && QString::compare(t->Text("Name"), sought, Qt::CaseInsensitive) < 0; t->MoveNext()) { }
        EXPECT_EQ(t->Text("Name"), found) << "the first at or above " << sought.toStdString();
        t->SetIndex("ByName");
    }
}

// An index whose keys are all numbers is kept as numbers alone; it seeks as
// the same index does with a NULL among its keys, whatever is sought: NULL
// below every number, a text above.
TEST(MemoryTableSource, AnIndexOfNumbersSeeksAsOneWithNulls)
{
    // No NULL and no text among these keys, which the first source needs to stay an index of
    // numbers alone.
    const QList<QVariantList> rows {
        {1, 0, 7, 300}, {2, 20, 7, 100}, {3, 0, 7, -5}, {4, 0, 8, 1}, {5, 0, 6, 9}, {7, 0, 7, 300}, {8, 20, 9, 0}};
    MemoryTableSource numbers;
    MemoryTableSource withNull;
    for (MemoryTableSource* db : {&numbers, &withNull}) {
        db->AddTable("E", {"IDER", "IDType", "IDIR", "SD"});
        db->AddIndex("E", "Order", {"IDType", "IDIR", "SD"});
        for (const QVariantList& r : rows)
            db->AddRow("E", r);
    }
    // Below everything sought here.
    withNull.AddRow("E", {99, -100, 7, QVariant()});
    std::unique_ptr<JetTable> a = numbers.OpenTable("E");
    std::unique_ptr<JetTable> b = withNull.OpenTable("E");
    a->SetIndex("Order");
    b->SetIndex("Order");
    using K = JetTable::SeekKind;
    // Mixes NULL, texts that are no numbers and texts of digits, in full and partial keys. For
    // example, AtLeast {0, "x"} passes every row of kind 0, since a text is above all numbers, and
    // lands on row 2 of kind 20.
    const QList<QVariantList> sought {{0, 7, QVariant()}, {0, QVariant()}, {0, "x"}, {0, 7, "x"}, {20, "7"},
        {20, 7, 100}, {0, 6}, {20}, {20, 10}, {21}, {-5}, {0, 7, 300}, {"0", "8"}};
    for (const K kind : {K::Equal, K::AtLeast}) {
        for (const QVariantList& keys : sought) {
            const bool found = a->Seek(kind, keys);
            // Only agreement is tested here, not a fixed answer. The extra row 99 cannot be the
            // hit: its first key is -100 and the lowest one sought is -5.
            ASSERT_EQ(found, b->Seek(kind, keys)) << keys.size() << " keys, " << int(kind);
            if (found) {
                EXPECT_EQ(a->Integer("IDER"), b->Integer("IDER")) << keys.size() << " keys, " << int(kind);
            }
        }
    }
    // Row 5 (owner 6) lies before the bound and is left out; the walk then runs past owner 7 to
    // the end of the index.
    a->Seek(K::AtLeast, {0, 7});
    QList<qint64> walked;
    for (; !a->AtEnd(); a->MoveNext())
        walked.append(a->Integer("IDER"));
    EXPECT_EQ(walked, (QList<qint64> {3, 1, 7, 4, 2, 8})) << "equal keys keep their stored order";
}
