/*
 * Writes small databases with WriteJet4 and reads them back, comparing what comes out with what
 * went in. Two readers judge the files: MdbTableSource with the cursors it opens, and the
 * mdb-export program, whose tests skip themselves when it is not installed. Each test builds its
 * tables in memory, writes them to a file in a directory from MakeTempDir and then opens that
 * file. Rows are compared by position, so the checks also rely on a cursor without an index giving
 * rows in the order they were written.
 */
#include "Jet4Writer.h"
#include "JetTable.h"
#include "MdbTableSource.h"

#include "TestEnvironment.h"

#include <QDateTime>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

using jet::testing::Jet4Column;
using jet::testing::Jet4Table;
using jet::testing::Jet4Type;

namespace {

// Every written type, NULLs, a text beyond ASCII and enough rows to take
// several data pages.
QList<Jet4Table> Tables()
{
    // Names and type letters pair up by position (IDIR is L, Surname T, Tag1 Y and so on), and so
    // do the values of each row below. A new column needs a name, a letter and a value at the same
    // place.
    Jet4Table people {QStringLiteral("tblIR"),
        jet::testing::Jet4Columns({"IDIR", "Surname", "Tag1", "Age", "Gen", "Born", "Notes"}, "LTYIBDM"),
        {{QStringLiteral("IDIR"), {QStringLiteral("IDIR")}, true},
            {QStringLiteral("LastFirst"), {QStringLiteral("Surname"), QStringLiteral("IDIR")}, false}},
        {}};
    people.Rows.append({1, QStringLiteral("Smith"), true, 42, 3, QDateTime(QDate(1950, 1, 2), QTime(12, 0)),
        QStringLiteral("A note\r\nover two lines")});
    // The values sit at awkward spots: a negative Integer, the largest Byte, and a dash (U+2013)
    // that one byte cannot hold.
    people.Rows.append({2, QStringLiteral("Jönsson – Ærø"), false, -7, 255, QVariant(), QVariant()});
    // All NULL but for the key and a memo that is empty rather than NULL.
    people.Rows.append({3, QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QStringLiteral("")});
    Jet4Table many {QStringLiteral("tblBR"), jet::testing::Jet4Columns({"idbr", "PicName"}, "LT"), {}, {}};
    // From row 1000 on, each PicName has 16 characters, or 32 bytes at two bytes a character.
    // Those 2000 rows alone need 64000 bytes of text, more than fifteen pages of 4096 bytes.
    for (int i = 0; i < 3000; ++i)
        many.Rows.append({i, QStringLiteral("picture-%1.jpg").arg(i)});
    Jet4Table empty {QStringLiteral("tblSR"), jet::testing::Jet4Columns({"IDSR"}, "L"), {}, {}};
    return {people, many, empty};
}

} // namespace

TEST(Jet4Writer, FilesReadBackThroughTheTableSourceWithTheirIndexes)
{
    const QString path = cv::testing::MakeTempDir("jet") + "/family.fdb";
    QString error;
    ASSERT_TRUE(jet::testing::WriteJet4(path, Tables(), &error)) << error.toStdString();
    jet::MdbTableSource db(path);
    // The names are expected in sorted order, while Tables() gives tblIR first.
    EXPECT_EQ(db.TableNames(), (QStringList {"tblBR", "tblIR", "tblSR"}));
    std::unique_ptr<jet::JetTable> t = db.OpenTable("tblir");
    EXPECT_EQ(t->ColumnNames(), (QStringList {"IDIR", "Surname", "Tag1", "Age", "Gen", "Born", "Notes"}));
    EXPECT_EQ(t->Indexes(), (QList<jet::JetIndex> {{"IDIR", {"IDIR"}}, {"LastFirst", {"Surname", "IDIR"}}}));
    QList<QStringList> rows;
    for (t->MoveFirst(); !t->AtEnd(); t->MoveNext()) {
        QStringList r;
        for (const QString& c : t->ColumnNames())
            r.append(t->Text(c));
        rows.append(r);
    }
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].mid(0, 5), (QStringList {"1", "Smith", "1", "42", "3"}));
    // Only part of the year is checked, so a date printed with 1950 or with a bare 50 passes.
    EXPECT_TRUE(rows[0][5].contains("50")) << rows[0][5].toStdString();
    EXPECT_EQ(rows[0][6], "A note\r\nover two lines");
    EXPECT_EQ(rows[1].mid(0, 5), (QStringList {"2", "Jönsson – Ærø", "0", "-7", "255"}));
    // A Yes/No without a value reads as 0, while the other NULLs read as empty text. The empty
    // memo looks just like a NULL here.
    EXPECT_EQ(rows[2], (QStringList {"3", "", "0", "", "", "", ""}));
    t->SetIndex("LastFirst");
    // The key gives only the first of the index's two columns, and in lower case. If case counted,
    // "smith" would sort after all the surnames by character code and the seek would find nothing.
    ASSERT_TRUE(t->Seek(jet::JetTable::SeekKind::AtLeast, {"smith"}));
    EXPECT_EQ(t->Integer("IDIR"), 1);

    std::unique_ptr<jet::JetTable> many = db.OpenTable("tblBR");
    ASSERT_EQ(many->RowCount(), 3000);
    many->MoveFirst();
    // 2999 steps from row 0 end on row 2999, the last one, after crossing all the table's data
    // pages.
    for (int i = 0; i < 2999; ++i)
        many->MoveNext();
    EXPECT_EQ(many->Text("PicName"), "picture-2999.jpg");
    EXPECT_EQ(db.OpenTable("tblSR")->RowCount(), 0);
}

TEST(Jet4Writer, FilesReadBackThroughMdbExport)
{
    const QString exporter = QStandardPaths::findExecutable("mdb-export");
    if (exporter.isEmpty())
        GTEST_SKIP() << "mdb-export (Debian mdbtools) is not installed";
    const QString path = cv::testing::MakeTempDir("jet") + "/family.fdb";
    ASSERT_TRUE(jet::testing::WriteJet4(path, Tables()));
    QProcess p;
    // -H leaves out the header line and -d sets the separator, so the first line is already the
    // first row.
    p.start(exporter, {"-H", "-d", "|", path, "tblIR"});
    ASSERT_TRUE(p.waitForFinished(10000));
    const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4) << "a memo's line break stays in its quoted value";
    EXPECT_TRUE(lines[0].startsWith("1|\"Smith\"|1|42|3|")) << lines[0].toStdString();
    EXPECT_TRUE(lines[2].startsWith("2|\"Jönsson – Ærø\"|0|-7|255||")) << lines[2].toStdString();
}

// Integer reads a cell that is plainly a number straight from its bytes and
// any other through its text; both ways give what the text means.
TEST(Jet4Writer, IntegersReadBackAsTheirTextsMeanThem)
{
    // A fraction is cut off (1.5 gives 1), and a text that is only partly a number counts as none
    // (9x gives 0, not 9). The longest value, of 19 digits, still fits a qint64 but would lose its
    // last digits on the way through a double.
    const QList<QPair<QString, qint64>> cases {{"42", 42}, {"-7", -7}, {"0", 0}, {"-0", 0}, {"007", 7}, {" 12 ", 12},
        {"+5", 5}, {"1.5", 1}, {"-2.5e3", -2500}, {"true", 1}, {"TRUE", 1}, {"false", 0},
        {"123456789012345678", 123456789012345678}, {"-123456789012345678", -123456789012345678},
        {"1234567890123456789", 1234567890123456789}, {"", 0}, {"-", 0}, {"x9", 0}, {"9x", 0}};
    Jet4Table values {QStringLiteral("tblValues"), jet::testing::Jet4Columns({"ID", "Value"}, "LT"), {}, {}};
    for (int i = 0; i < cases.size(); ++i)
        values.Rows.append({i, cases[i].first});
    Jet4Table numbers {QStringLiteral("tblNumbers"), jet::testing::Jet4Columns({"ID", "Value"}, "LL"), {}, {}};
    const QList<qint64> longs {0, -1, 2147483647, -2147483647};
    for (int i = 0; i < longs.size(); ++i)
        numbers.Rows.append({i, longs[i]});
    const QString path = cv::testing::MakeTempDir("jet") + "/values.fdb";
    QString error;
    ASSERT_TRUE(jet::testing::WriteJet4(path, {values, numbers}, &error)) << error.toStdString();
    jet::MdbTableSource db(path);
    std::unique_ptr<jet::JetTable> t = db.OpenTable("tblValues");
    int row = 0;
    for (t->MoveFirst(); !t->AtEnd(); t->MoveNext(), ++row) {
        ASSERT_LT(row, cases.size());
        EXPECT_EQ(t->Integer("Value"), cases[row].second) << cases[row].first.toStdString();
        EXPECT_EQ(t->Integer("value"), cases[row].second) << "named in another case";
    }
    // The assertion in the loop catches too many rows; this one catches a cursor that ends early.
    EXPECT_EQ(row, cases.size());
    EXPECT_EQ(t->Integer("Value"), 0) << "at the end";
    std::unique_ptr<jet::JetTable> n = db.OpenTable("tblNumbers");
    row = 0;
    for (n->MoveFirst(); !n->AtEnd(); n->MoveNext(), ++row)
        EXPECT_EQ(n->Integer("Value"), longs[row]);
    EXPECT_EQ(row, longs.size());
}

TEST(Jet4Writer, RefusesWhatItCannotWrite)
{
    const QString path = cv::testing::MakeTempDir("jet") + "/bad.fdb";
    QString error;
    // The table has only column A and no rows, so the index on B is the one thing to refuse.
    Jet4Table u {"U", jet::testing::Jet4Columns({"A"}, "L"), {{"X", {"B"}, false}}, {}};
    EXPECT_FALSE(jet::testing::WriteJet4(path, {u}, &error));
    EXPECT_EQ(error, "an index names a column the table lacks");
}

// Values too long for their row: on one long-value page, over a chain of
// several, and beside short ones; each comes back whole, and the cap refuses
// a value larger than it.
TEST(Jet4Writer, LongMemoAndOleValuesReadBackFromTheirOwnPages)
{
    QByteArray picture;
    // The i / 251 term shifts the pattern as it goes on: byte 0 is 0, but byte 4096 is 16. Without
    // it the bytes would repeat every 256, and pages swapped or read twice could go unnoticed.
    for (int i = 0; i < 30000; ++i)
        picture += char((i * 7 + i / 251) & 0xFF);
    // 1506 characters take 3012 bytes at two bytes each, past the 2000 that may stay in the row.
    const QString longMemo = QString(1500, QLatin1Char('m')) + QStringLiteral(" – end");
    Jet4Table t {QStringLiteral("Topics"), jet::testing::Jet4Columns({"Id", "Notes", "Data"}, "LMO"), {}, {}};
    t.Rows.append({1, longMemo, picture});
    // 3000 bytes leave the row but fit one page, while the 30000 above need at least eight.
    t.Rows.append({2, QStringLiteral("short"), picture.left(3000)});
    t.Rows.append({3, QVariant(), picture.left(10)});
    const QString path = cv::testing::MakeTempDir("jet") + "/long.cwst";
    QString error;
    ASSERT_TRUE(jet::testing::WriteJet4(path, {t}, &error)) << error.toStdString();

    jet::MdbTableSource db(path);
    std::unique_ptr<jet::JetTable> topics = db.OpenTable("Topics");
    topics->MoveFirst();
    EXPECT_EQ(topics->Text("Notes"), longMemo);
    EXPECT_EQ(topics->Bytes("Data", 1 << 20), picture);
    // One byte under the value's size gives nothing at all, not a shortened value.
    EXPECT_EQ(topics->Bytes("Data", 29999), std::nullopt);
    topics->MoveNext();
    EXPECT_EQ(topics->Text("Notes"), "short");
    EXPECT_EQ(topics->Bytes("Data", 1 << 20), picture.left(3000));
    topics->MoveNext();
    EXPECT_EQ(topics->Bytes("Data", 1 << 20), picture.left(10));
}

// Every cell reads as mdb-export (libmdb's own conversion) prints it: whole
// numbers at the ends of their ranges, texts beyond ASCII and at their
// longest, in both of Jet 4's forms, empty and NULL values.
TEST(Jet4Writer, CellsReadAsMdbExportPrintsThem)
{
    const QString exporter = QStandardPaths::findExecutable("mdb-export");
    if (exporter.isEmpty())
        GTEST_SKIP() << "mdb-export (Debian mdbtools) is not installed";
    Jet4Table t {QStringLiteral("tblValues"),
        jet::testing::Jet4Columns({"ID", "Long", "Int", "Byte", "Text", "Flag", "Packed"}, "LLIBTYC"), {}, {}};
    // 255 characters, the default TextLength. The last is beyond ASCII but below U+0100, so the
    // compressed form can hold it too.
    const QString longest = QString(254, QLatin1Char('x')) + QStringLiteral("é");
    // Six values a row; the seventh, for Packed, is added below as a copy of Text. The smallest
    // Long is written as a subtraction because 2147483648 does not fit an int. The photo sign lies
    // beyond U+FFFF and takes two UTF-16 units.
    const QList<QVariantList> rows {
        {1, 0, 0, 0, QStringLiteral("plain"), true},
        {2, -1, -1, 1, QStringLiteral("Jönsson – Ærø"), false},
        {3, 2147483647, 32767, 255, longest, true},
        {4, -2147483647 - 1, -32768, 127, QStringLiteral("\U0001F4F7 photo"), QVariant()},
        {5, -2147483647, -32767, QVariant(), QStringLiteral(""), false},
        {6, QVariant(), QVariant(), 0, QVariant(), true},
        {7, 100000, 1000, 10, QStringLiteral("a\\b\\c.jpg"), false},
        // Texts that look like numbers read back as written.
        {8, 1, 1, 1, QStringLiteral("007"), true},
        {9, 1, 1, 1, QStringLiteral("-0"), true},
        {10, 1, 1, 1, QStringLiteral("-45"), true},
        {11, 1, 1, 1, QStringLiteral("123456789012345678"), true},
        {12, 1, 1, 1, QStringLiteral("1234567890123456789"), true},
        {13, 1, 1, 1, QStringLiteral("0"), true},
    };
    // The texts once more, in the compressed form Access writes.
    for (QVariantList row : rows)
        t.Rows.append(row << row[4]);
    const QString path = cv::testing::MakeTempDir("jet") + "/values.fdb";
    QString error;
    ASSERT_TRUE(jet::testing::WriteJet4(path, {t}, &error)) << error.toStdString();

    QProcess p;
    // -Q turns quoting off, so a line is just the values with bars between them and can be
    // compared with the joined cells. A value holding a bar or a line break would spoil that.
    p.start(exporter, {"-H", "-Q", "-d", "|", path, "tblValues"});
    ASSERT_TRUE(p.waitForFinished(10000));
    const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), rows.size());

    jet::MdbTableSource db(path);
    std::unique_ptr<jet::JetTable> cursor = db.OpenTable("tblValues");
    int row = 0;
    for (cursor->MoveFirst(); !cursor->AtEnd(); cursor->MoveNext(), ++row) {
        ASSERT_LT(row, lines.size());
        QStringList cells;
        for (const QString& c : cursor->ColumnNames())
            cells.append(cursor->Text(c));
        EXPECT_EQ(cells.join('|'), lines[row]);
    }
    EXPECT_EQ(row, rows.size());
}
