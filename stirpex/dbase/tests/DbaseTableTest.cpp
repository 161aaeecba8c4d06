#include "DbaseError.h"
#include "DbaseTableWriter.h"
#include "TableFileName.h"
#include "WDBFFile.h"
#include "WFPTFile.h"
#include "WTMGDBF.h"
#include "WTMGFPT.h"

#include "TestEnvironment.h"

#include <QtEndian>

#include <gtest/gtest.h>

using cv::testing::MakeTempDir;
using cv::testing::WriteBytes;
using dbase::testing::FieldDef;
using dbase::testing::MemoWriter;
using dbase::testing::TableWriter;

namespace {

TableWriter PeopleTable()
{
    return TableWriter({{"PER_NO", 'N', 6}, {"NAME", 'C', 10}, {"SEX", 'C', 1}});
}

} // namespace

TEST(DbaseTable, StemFromPrefixAndLetter)
{
    EXPECT_EQ(dbase::TableStem(QStringLiteral("AB"), u'N'), QStringLiteral("AB_____N"));
    EXPECT_EQ(dbase::TableStem(QStringLiteral("ABCDEFGHIJK"), u'$'), QStringLiteral("ABCDEFG$"));
    EXPECT_EQ(dbase::TableStem(QString(), u'G'), QStringLiteral("_______G"));

    const QString dir = MakeTempDir();
    PeopleTable().Save(dir + QStringLiteral("/AB_____N.dbf"));
    // With or without the separator at the end of the folder: one separator.
    for (const QString& folder : QStringList {dir, dir + QLatin1Char('/')}) {
        WTMGDBF t(folder, u'N', QStringLiteral("AB"));
        EXPECT_EQ(t.FileName(), dir + QStringLiteral("/AB_____N.dbf"));
    }
    WTMGFPT memo(dir, u'N', QStringLiteral("AB"));
    EXPECT_EQ(memo.FileName(), dir + QStringLiteral("/AB_____N.fpt"));
    EXPECT_FALSE(memo.IsOpen());
    EXPECT_EQ(memo.MemoText(16), QByteArray());
}

TEST(DbaseTable, TablesCopiedWithNamesInAnotherCaseAreFound)
{
    const QString dir = MakeTempDir();
    PeopleTable().Save(dir + QStringLiteral("/SMITH__$.DBF"));
    WTMGDBF t(dir, u'$', QStringLiteral("Smith"));
    EXPECT_EQ(t.FileName(), dir + QStringLiteral("/SMITH__$.DBF"));
    // Two case-twins: neither is picked.
    WriteBytes(dir + QStringLiteral("/a.fpt"), "x");
    WriteBytes(dir + QStringLiteral("/A.FPT"), "y");
    EXPECT_EQ(dbase::ExistingFileIgnoringCase(dir + QStringLiteral("/a.Fpt")), dir + QStringLiteral("/a.Fpt"));
}

TEST(DbaseTable, MissingTableRaisesTheOpenError)
{
    const QString dir = MakeTempDir();
    try {
        WTMGDBF t(dir, u'G', QStringLiteral("none"));
        FAIL() << "opened a missing table";
    } catch (const dbase::OpenError& e) {
        EXPECT_EQ(e.fileName(), dir + QStringLiteral("/none___G.dbf"));
    }
    WriteBytes(dir + QStringLiteral("/empty.dbf"), QByteArray());
    EXPECT_THROW(WDBFFile(dir + QStringLiteral("/empty.dbf")), dbase::OpenError);
}

TEST(DbaseTable, HeaderFieldsAndValues)
{
    const QString path = MakeTempDir() + QStringLiteral("/t.dbf");
    TableWriter w = PeopleTable();
    w.Add({"7", "Smith", "M"});
    w.Add({"-12", "Anna Maria", "F"});
    w.Save(path);

    WDBFFile t(path);
    EXPECT_EQ(t.FieldCount(), 3);
    EXPECT_EQ(t.DataStart(), 32 * 3 + 33);
    EXPECT_EQ(t.RecordLength(), 18);
    EXPECT_EQ(t.RecordCount(), 2);
    ASSERT_NE(t.Field(2), nullptr);
    EXPECT_EQ(t.Field(2)->Name, QByteArray("NAME"));
    EXPECT_EQ(t.Field(2)->Type, 'C');
    EXPECT_EQ(t.Field(2)->Offset, 6);
    EXPECT_EQ(t.Field(2)->Length, 10);
    EXPECT_EQ(t.Field(2)->Value, 7u); // the writer's displacement, kept as read
    EXPECT_EQ(t.Field(0), nullptr);
    EXPECT_EQ(t.Field(4), nullptr);

    // Field names are matched exactly.
    EXPECT_EQ(t.FieldIndex("SEX"), 3);
    EXPECT_EQ(t.FieldIndex("sex"), 0);
    EXPECT_EQ(t.FieldIndex("SE"), 0);

    // No trimming: text keeps its padding, numbers their leading blanks.
    EXPECT_EQ(t.FieldValueByName(1, "NAME"), QByteArray("Smith     "));
    EXPECT_EQ(t.FieldValue(1, 1), QByteArray("     7"));
    EXPECT_EQ(t.FieldIntegerByName(1, "PER_NO"), 7);
    EXPECT_EQ(t.FieldIntegerByName(2, "PER_NO"), -12);
    EXPECT_EQ(t.FieldFirstChar(2, 3), 'F');
    EXPECT_EQ(t.FieldInteger(1, 2), 0);

    // Outside the records or the fields: empty.
    EXPECT_EQ(t.FieldValue(0, 1), QByteArray());
    EXPECT_EQ(t.FieldValue(3, 1), QByteArray());
    EXPECT_EQ(t.FieldValue(1, 0), QByteArray());
    EXPECT_EQ(t.FieldValue(1, 4), QByteArray());
    EXPECT_EQ(t.FieldValueByName(1, "nope"), QByteArray());
    EXPECT_EQ(t.FieldFirstChar(1, 0), '\0');
    EXPECT_TRUE(t.IsDeleted(0));
    EXPECT_TRUE(t.IsDeleted(3));
    EXPECT_FALSE(t.IsDeleted(1));
}

TEST(DbaseTable, IntegersFromText)
{
    const std::pair<const char*, qint32> cases[] = {
        {"42", 42},
        {"   42", 42},
        {"42 ", 0}, // a trailing blank spoils the number
        {"4 2", 0},
        {"", 0},
        {"    ", 0},
        {"-7", -7},
        {"+7", 7},
        {"-", 0},
        {"1.5", 0},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", 0},
        {"99999999999999999999", 0},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(WDBFFile::ParseInteger(text), value) << '"' << text << '"';
}

TEST(DbaseTable, DeletedRecordsShiftLivePositions)
{
    const QString dir = MakeTempDir();
    TableWriter w = PeopleTable();
    w.Add({"10", "first"});
    w.Add({"20", "gone"}, true);
    w.Add({"30", "third"});
    w.Add({"20", "fourth"});
    w.Add({"", "no id"});
    w.Save(dir + QStringLiteral("/AB_____\x24.dbf"));

    WTMGDBF t(dir, u'$', QStringLiteral("AB"));
    // Before the live list is built, positions are raw records.
    EXPECT_EQ(t.RecordOf(2), 2);
    EXPECT_EQ(t.LiveCount(), 0);

    int pumps = 0;
    t.BuildIndex("PER_NO", {[&pumps] { ++pumps; }, {}});
    EXPECT_EQ(pumps, 1);
    EXPECT_EQ(t.RecordCount(), 5);
    EXPECT_EQ(t.LiveCount(), 4);
    EXPECT_EQ(t.RecordOf(2), 3);
    EXPECT_EQ(t.RecordOf(5), 0);
    EXPECT_EQ(t.FieldValueByName(2, "NAME"), QByteArray("third     "));
    EXPECT_EQ(t.FieldValueByName(5, "NAME"), QByteArray());
    EXPECT_EQ(t.IdOf(2), 30);
    EXPECT_EQ(t.IdOf(4), 0);
    EXPECT_EQ(t.IdOf(0), 0);

    EXPECT_EQ(t.NumberOfId(30), 2);
    EXPECT_EQ(t.NumberOfId(20), 3); // the deleted record's id belongs to the live one
    EXPECT_EQ(t.NumberOfId(99), 0);
    EXPECT_EQ(t.NumberOfId(0), 0);
    EXPECT_EQ(t.NumberOfId(-1), 0);

    // In id order: the record without a number first (id 0), then 10, 20, 30.
    QList<qint32> order;
    for (qint32 k = 1; t.PositionAt(k) != 0; ++k)
        order.append(t.PositionAt(k));
    EXPECT_EQ(order, (QList<qint32> {4, 1, 3, 2}));
    EXPECT_EQ(t.PositionAt(0), 0);

    // Without an id field, only the live list.
    t.BuildIndex("");
    EXPECT_EQ(t.LiveCount(), 4);
    EXPECT_FALSE(t.HasIdIndex());
    EXPECT_EQ(t.NumberOfId(30), 0);
    EXPECT_EQ(t.IdOf(2), 0);
    t.BuildIndex("per_no"); // names are case-sensitive: no id field
    EXPECT_FALSE(t.HasIdIndex());
}

TEST(DbaseTable, OwnersWithSeveralRowsAreWalkedInTableOrder)
{
    const QString dir = MakeTempDir();
    TableWriter w({{"NPER", 'N', 5}, {"RECNO", 'N', 5}});
    const int rows[][2] = {{5, 1}, {3, 2}, {5, 3}, {4, 4}, {5, 5}, {3, 6}};
    for (const auto& r : rows)
        w.Add({QByteArray::number(r[0]), QByteArray::number(r[1])});
    w.Save(dir + QStringLiteral("/p______N.dbf"));
    WTMGDBF t(dir, u'N', QStringLiteral("p"));
    t.BuildIndex("NPER");
    const WTMGIDtoIndex* index = t.IdIndex();
    ASSERT_NE(index, nullptr);
    QList<qint32> recnos;
    for (qint32 k = index->FindFirst(5); k > 0 && index->IdAt(k) == 5; ++k)
        recnos.append(t.FieldIntegerByName(index->PositionAt(k), "RECNO"));
    EXPECT_EQ(recnos, (QList<qint32> {1, 3, 5}));
    EXPECT_EQ(index->FindFirst(6), 0);
    EXPECT_EQ(index->IdAt(index->Count() + 1), 0);
}

TEST(DbaseTable, EmptyTableAndCancelledSort)
{
    const QString dir = MakeTempDir();
    PeopleTable().Save(dir + QStringLiteral("/e______T.dbf"));
    WTMGDBF t(dir, u'T', QStringLiteral("e"));
    t.BuildIndex("PER_NO");
    EXPECT_EQ(t.RecordCount(), 0);
    EXPECT_EQ(t.LiveCount(), 0);
    ASSERT_TRUE(t.HasIdIndex());
    EXPECT_EQ(t.IdIndex()->Count(), 0);
    EXPECT_EQ(t.PositionAt(1), 0);

    TableWriter w = PeopleTable();
    w.Add({"2"});
    w.Add({"1"});
    w.Save(dir + QStringLiteral("/c______T.dbf"));
    WTMGDBF c(dir, u'T', QStringLiteral("c"));
    c.BuildIndex("PER_NO", {{}, [] { return true; }});
    EXPECT_EQ(c.LiveCount(), 2);
    EXPECT_EQ(c.IdIndex()->IdAt(1), 2); // left unsorted
}

TEST(DbaseTable, MemoAtBlockTenStartsAtByte330)
{
    QByteArray bytes(400, '\0');
    qToBigEndian<quint32>(5, bytes.data() + 330 + 4);
    bytes.replace(338, 5, "Hello");
    bytes.replace(343, 3, "xyz");
    const QString path = MakeTempDir() + QStringLiteral("/m.fpt");
    WriteBytes(path, bytes);
    WFPTFile memo(path);
    ASSERT_TRUE(memo.IsOpen());
    EXPECT_EQ(memo.MemoText(10), QByteArray("Hello"));
}

TEST(DbaseTable, MemosFromTheWriter)
{
    MemoWriter w;
    const qint32 a = w.Add("first memo");
    const qint32 b = w.Add(QByteArray(70, 'x'));
    const qint32 c = w.Add("third");
    EXPECT_EQ(a, 16);
    EXPECT_EQ(w.Add(QByteArray()), 0);
    const QString path = MakeTempDir() + QStringLiteral("/w.fpt");
    w.Save(path);
    WFPTFile memo(path);
    EXPECT_EQ(memo.MemoText(a), QByteArray("first memo"));
    EXPECT_EQ(memo.MemoText(b), QByteArray(70, 'x'));
    EXPECT_EQ(memo.MemoText(c), QByteArray("third"));
}

// Nothing taken from a table or memo file may lead a read outside it.
TEST(DbaseTable, DamagedFilesAreReadWithinTheirBounds)
{
    const QString dir = MakeTempDir();

    // Memo blocks: block 0 is the header; blocks past the end are empty; a
    // length past the end is cut at the end.
    QByteArray memo(33 * 3, '\0');
    // Block 0 looks like a memo of 33 bytes; its bytes 6-7 are the size of
    // the blocks as well.
    qToBigEndian<quint32>(33, memo.data() + 4);
    qToBigEndian<quint32>(0xFFFFFFF0u, memo.data() + 33 * 2 + 4);
    memo.replace(33 * 2 + 8, 4, "tail");
    const QString memoPath = dir + QStringLiteral("/d.fpt");
    WriteBytes(memoPath, memo);
    WFPTFile m(memoPath);
    EXPECT_EQ(m.MemoText(0), QByteArray());
    EXPECT_EQ(m.MemoText(-4), QByteArray());
    EXPECT_EQ(m.MemoText(2).left(4), QByteArray("tail"));
    EXPECT_EQ(m.MemoText(2).size(), 33 - 8);
    EXPECT_EQ(m.MemoText(3), QByteArray());
    EXPECT_EQ(m.MemoText(0x7FFFFFFF), QByteArray());
    EXPECT_EQ(m.MemoText(0x7FFFFFFFFFFFFFFF / 2), QByteArray());

    // A record count far beyond the file: only the whole records count, and
    // the end-of-file mark is not a record.
    TableWriter w = PeopleTable();
    w.Add({"1", "one"});
    w.Add({"2", "two"});
    QByteArray table = w.Bytes();
    qToLittleEndian<quint32>(1000000000u, table.data() + 4);
    const QString big = dir + QStringLiteral("/big.dbf");
    WriteBytes(big, table);
    WDBFFile t(big);
    EXPECT_EQ(t.StoredRecordCount(), 1000000000u);
    EXPECT_EQ(t.RecordCount(), 2);
    EXPECT_EQ(t.FieldValue(2, 2), QByteArray("two       "));
    EXPECT_EQ(t.FieldValue(3, 1), QByteArray());

    // A record cut off by the end of the file is not read.
    const QString cut = dir + QStringLiteral("/cut.dbf");
    WriteBytes(cut, w.Bytes().left(32 * 3 + 33 + 18 + 5));
    EXPECT_EQ(WDBFFile(cut).RecordCount(), 1);

    // Zero or negative record lengths hold no records.
    for (qint16 length : {qint16(0), qint16(-18)}) {
        QByteArray bad = w.Bytes();
        qToLittleEndian<qint16>(length, bad.data() + 10);
        WriteBytes(cut, bad);
        WDBFFile b(cut);
        EXPECT_EQ(b.RecordCount(), 0);
        EXPECT_EQ(b.FieldValue(1, 1), QByteArray());
    }

    // Descriptors without a terminator end with the file; a header shorter
    // than its fixed part reads as an empty table.
    WriteBytes(cut, w.Bytes().left(32 + 32 + 20));
    WDBFFile noEnd(cut);
    EXPECT_EQ(noEnd.FieldCount(), 1);
    EXPECT_EQ(noEnd.DataStart(), 32 + 32 + 1);
    WriteBytes(cut, QByteArray("\x03\x01", 2));
    WDBFFile tiny(cut);
    EXPECT_EQ(tiny.FieldCount(), 0);
    EXPECT_EQ(tiny.RecordCount(), 0);

    // A field longer than its record: the value stops at the end of the file.
    std::vector<FieldDef> wide {{"A", 'C', 200}};
    TableWriter ww(wide);
    ww.Add({"abc"});
    QByteArray wideBytes = ww.Bytes();
    qToLittleEndian<qint16>(4, wideBytes.data() + 10);
    wideBytes.chop(1 + 201 - 4);
    WriteBytes(cut, wideBytes);
    WDBFFile w2(cut);
    EXPECT_EQ(w2.RecordCount(), 1);
    EXPECT_EQ(w2.FieldValue(1, 1), QByteArray("abc"));

    // More than 256 descriptors: the first 256 are taken.
    std::vector<FieldDef> many;
    for (int i = 0; i < 300; ++i)
        many.push_back({"F" + QByteArray::number(i), 'C', 1});
    TableWriter mw(many);
    mw.Add({"a"});
    WriteBytes(cut, mw.Bytes());
    WDBFFile w3(cut);
    EXPECT_EQ(w3.FieldCount(), 256);
    EXPECT_EQ(w3.FieldIndex("F255"), 256);
    EXPECT_EQ(w3.FieldIndex("F256"), 0);
}

// Tables written by other programs: binary whole numbers, 4-byte memo
// pointers, the memo file's own block size and column names in any case;
// the readers the viewer uses are unchanged.
TEST(DbaseTable, BinaryNumbersMemoPointersAndTheMemoFilesOwnBlocks)
{
    const QString dir = MakeTempDir("dbf");
    MemoWriter memo(64, 512);
    const qint32 first = memo.Add("first memo"), second = memo.Add(QByteArray(100, 'x') + "end");
    TableWriter t({{"PersonID", 'I', 4}, {"NOTE", 'M', 4}, {"AGE", 'N', 4}, {"NAME", 'C', 8}});
    t.Add({"-70000", QByteArray::number(first), "42", "Ann"});
    t.Add({"16777472", QByteArray::number(second), "", "Bob"});
    t.Save(dir + "/t.dbf");
    memo.Save(dir + "/t.fpt");
    const WDBFFile dbf(dir + "/t.dbf");
    const WFPTFile fpt(dir + "/t.fpt");
    EXPECT_EQ(dbf.FieldIndexIgnoringCase("personid"), 1);
    EXPECT_EQ(dbf.FieldIndexIgnoringCase("Name"), 4);
    EXPECT_EQ(dbf.FieldIndexIgnoringCase("missing"), 0);
    EXPECT_EQ(dbf.FieldIndex("personid"), 0) << "the exact lookup stays exact";
    EXPECT_EQ(dbf.FieldWholeNumber(1, 1), -70000);
    EXPECT_EQ(dbf.FieldWholeNumber(2, 1), 16777472) << "a zero byte inside the value is read";
    EXPECT_EQ(dbf.FieldWholeNumber(1, 3), 42);
    EXPECT_EQ(dbf.FieldWholeNumber(2, 3), 0);
    EXPECT_EQ(dbf.FieldBytes(1, 4), "Ann     ");
    EXPECT_EQ(fpt.StoredBlockSize(), 64);
    EXPECT_EQ(dbf.FieldMemoBlock(1, 2), 8) << "after a 512-byte header";
    EXPECT_EQ(fpt.MemoText(dbf.FieldMemoBlock(1, 2)), "first memo");
    EXPECT_EQ(fpt.MemoText(dbf.FieldMemoBlock(2, 2)), QByteArray(100, 'x') + "end");
    EXPECT_EQ(fpt.MemoText(100000), QByteArray()) << "outside the file";
    EXPECT_EQ(dbf.FieldWholeNumber(3, 1), 0) << "no such record";
}

// Each kind of table states where its records start, and each memo file the
// size of its blocks: a Visual FoxPro table keeps 263 bytes after its field
// list, and memo files of 64- and 512-byte blocks are common.
TEST(DbaseTable, RecordsAndMemosAreReadWhereTheirFilesSayTheyAre)
{
    const QString dir = MakeTempDir();
    struct Version {
        const char* name;
        quint8 version;
        int backLink;
    };
    const Version versions[] = {{"dBase III", 0x03, 0}, {"dBase III with memo", 0x83, 0},
        {"dBase IV with memo", 0x8B, 0}, {"FoxPro with memo", 0xF5, 0}, {"Visual FoxPro", 0x30, 263},
        {"Visual FoxPro with autoincrement", 0x31, 263}, {"Visual FoxPro with varchar", 0x32, 263}};
    const QString path = dir + QStringLiteral("/t.dbf");
    for (const Version& v : versions) {
        SCOPED_TRACE(v.name);
        TableWriter w({{"PER_NO", 'N', 6}, {"NAME", 'C', 10}}, v.version, v.backLink);
        w.Add({"1", "Ann"});
        w.Add({"2", "Bob"}, true);
        w.Add({"3", "Cyd"});
        w.Save(path);
        const WDBFFile t(path);
        EXPECT_EQ(t.DataStart(), 32 * 2 + 33 + v.backLink);
        EXPECT_EQ(t.RecordCount(), 3);
        EXPECT_EQ(t.FieldInteger(1, 1), 1);
        EXPECT_EQ(t.FieldValue(3, 2), QByteArray("Cyd       "));
        EXPECT_FALSE(t.IsDeleted(1));
        EXPECT_TRUE(t.IsDeleted(2));
        EXPECT_FALSE(t.IsDeleted(3));
    }

    // A stated length too short for the field list is not believed: the
    // records start after the list, as they always did.
    TableWriter w({{"PER_NO", 'N', 6}, {"NAME", 'C', 10}});
    w.Add({"4", "Dee"});
    QByteArray bytes = w.Bytes();
    qToLittleEndian<quint16>(10, bytes.data() + 8);
    WriteBytes(path, bytes);
    const WDBFFile shortHeader(path);
    EXPECT_EQ(shortHeader.DataStart(), 32 * 2 + 33);
    EXPECT_EQ(shortHeader.FieldValue(1, 2), QByteArray("Dee       "));

    struct Blocks {
        int size;
        int headerBytes;
    };
    const QString memoPath = dir + QStringLiteral("/t.fpt");
    for (const Blocks& b : {Blocks {33, 33 * 16}, Blocks {64, 512}, Blocks {512, 512}, Blocks {1, 512}}) {
        SCOPED_TRACE(b.size);
        MemoWriter m(b.size, b.headerBytes);
        const qint32 first = m.Add("first memo");
        const qint32 long_ = m.Add(QByteArray(600, 'x') + "end");
        const qint32 last = m.Add("last");
        m.Save(memoPath);
        const WFPTFile memo(memoPath);
        EXPECT_EQ(memo.StoredBlockSize(), b.size);
        EXPECT_EQ(memo.MemoText(first), QByteArray("first memo"));
        EXPECT_EQ(memo.MemoText(long_), QByteArray(600, 'x') + "end");
        EXPECT_EQ(memo.MemoText(last), QByteArray("last"));
    }
    // A header that states no size: 33-byte blocks.
    MemoWriter m;
    const qint32 block = m.Add("no size stated");
    QByteArray memoBytes = m.Bytes();
    qToBigEndian<quint16>(0, memoBytes.data() + 6);
    WriteBytes(memoPath, memoBytes);
    EXPECT_EQ(WFPTFile(memoPath).MemoText(block), QByteArray("no size stated"));
}
