/*
 * Checks MdbTableSource, which reads a Jet file through a separate reader program, against stored,
 * damaged and generated databases. Good files are compared with known values or with a copy held
 * in a MemoryTableSource. The other tests cover failure: a bad file, a missing table or a
 * misbehaving reader has to arrive as a JetError with the right message, not as a crash or an
 * endless wait. For these, DamagedMessage turns the error into its text, and Script puts a shell
 * script in the reader's place.
 */
#include "MdbTableSource.h"
#include "Jet4Writer.h"
#include "JetError.h"
#include "JetTable.h"
#include "MemoryTableSource.h"

#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using cv::testing::MakeTempDir;
using cv::testing::WriteBytes;

namespace {

// No Jet database can be written here: tests/data holds a small generic one
// (fruit.mdb, see its README); CV_JET_TEST_DATABASE can name another.
QString TestDatabase()
{
    // The variable counts only if it names an existing file; otherwise the first .mdb file by name
    // in the data directory is taken. An empty result means there is none, and the caller skips
    // its test.
    const QString given = qEnvironmentVariable("CV_JET_TEST_DATABASE");
    if (!given.isEmpty() && QFileInfo(given).isFile())
        return given;
    const QStringList found = QDir(cv::testing::DataPath(QString())).entryList({QStringLiteral("*.mdb")}, QDir::Files);
    return found.isEmpty() ? QString() : cv::testing::DataPath(found.first());
}

// The same tables, indexes and rows held in memory.
std::unique_ptr<jet::MemoryTableSource> CopyOf(jet::JetTableSource& source)
{
    // Rows are read before any index is set, and each value is copied as Text() gives it, so the
    // copy holds strings even for numbers and dates.
    auto copy = std::make_unique<jet::MemoryTableSource>();
    for (const QString& name : source.TableNames()) {
        std::unique_ptr<jet::JetTable> t = source.OpenTable(name);
        copy->AddTable(t->Name(), t->ColumnNames());
        for (const jet::JetIndex& i : t->Indexes())
            copy->AddIndex(t->Name(), i.Name, i.Columns);
        for (t->MoveFirst(); !t->AtEnd(); t->MoveNext()) {
            QVariantList row;
            for (const QString& c : t->ColumnNames())
                row.append(t->Text(c));
            copy->AddRow(t->Name(), row);
        }
    }
    return copy;
}

} // namespace

TEST(MdbTableSource, RefusesMissingFilesAndFilesThatAreNoJetDatabase)
{
    const QString dir = MakeTempDir();
    EXPECT_THROW(jet::MdbTableSource(dir + QStringLiteral("/none.mdb")), jet::JetError);
    const QString text = dir + QStringLiteral("/family.fdb");
    // Two full pages of 4096 bytes, so the file is refused for its content and not for being empty
    // or tiny.
    WriteBytes(text, QByteArray(8192, 'x'));
    try {
        jet::MdbTableSource db(text);
        FAIL() << "a text file opened as a database";
    } catch (const jet::JetError& e) {
        EXPECT_TRUE(e.message().contains(text)) << e.message().toStdString();
    }
}

TEST(MdbTableSource, ListsTablesAndIndexesAndSeeksLikeTheMemorySource)
{
    const QString path = TestDatabase();
    if (path.isEmpty())
        GTEST_SKIP() << "No Jet test database: set CV_JET_TEST_DATABASE to a Jet 3 or Jet 4 .mdb file "
                        "(for example mdbtools' test/data/nwind.mdb)";
    jet::MdbTableSource db(path);
    std::unique_ptr<jet::MemoryTableSource> memory = CopyOf(db);
    ASSERT_FALSE(db.TableNames().isEmpty());
    EXPECT_EQ(db.TableNames(), memory->TableNames());
    for (const QString& name : db.TableNames()) {
        SCOPED_TRACE(name.toStdString());
        // The file's table is opened by its name in lower case and the copy's by the exact name,
        // so this also checks that case does not matter.
        std::unique_ptr<jet::JetTable> a = db.OpenTable(name.toLower());
        std::unique_ptr<jet::JetTable> b = memory->OpenTable(name);
        EXPECT_EQ(a->ColumnNames(), b->ColumnNames());
        EXPECT_EQ(a->Indexes(), b->Indexes());
        EXPECT_EQ(a->RowCount(), b->RowCount());
        for (const jet::JetIndex& index : a->Indexes()) {
            a->SetIndex(index.Name);
            b->SetIndex(index.Name);
            // The two cursors move in step and the loop stops as soon as either ends. The check of
            // AtEnd after it finds a source that has rows left over.
            for (a->MoveFirst(), b->MoveFirst(); !a->AtEnd() && !b->AtEnd(); a->MoveNext(), b->MoveNext()) {
                // Only the index's own columns are compared, so rows with equal keys may stand in
                // a different order during the walk.
                for (const QString& c : index.Columns)
                    ASSERT_EQ(a->Text(c), b->Text(c));
            }
            EXPECT_EQ(a->AtEnd(), b->AtEnd());
            // A seek finds the first row of the key in both.
            b->MoveFirst();
            // The walk left the cursor at the end, hence the MoveFirst before this. An empty table
            // has no key to seek.
            if (!b->AtEnd() && !index.Columns.isEmpty()) {
                // The key is the first column of the first row in index order, which is only part
                // of the key when the index has several columns.
                const QString key = b->Text(index.Columns.first());
                EXPECT_EQ(a->Seek(key), b->Seek(key));
                // Here all columns count, so among rows with an equal key both sources must stop
                // on the same one.
                for (const QString& c : a->ColumnNames())
                    EXPECT_EQ(a->Text(c), b->Text(c));
            }
        }
    }
}

TEST(MdbTableSource, ReadsTheGenericFruitDatabase)
{
    const QString path = cv::testing::DataPath(QStringLiteral("fruit.mdb"));
    ASSERT_TRUE(QFileInfo(path).isFile());
    jet::MdbTableSource db(path);
    EXPECT_EQ(db.TableNames(), (QStringList{"Dried", "Fruit", "Fruit Salad", "Muffin/Bread", "Veggie Salad"}));
    std::unique_ptr<jet::JetTable> fruit = db.OpenTable(QStringLiteral("FRUIT"));
    EXPECT_EQ(fruit->RowCount(), 37);
    EXPECT_TRUE(fruit->ColumnNames().contains(QStringLiteral("Vit C")));
    QString byName;
    // The index is looked up by its columns, so the test does not depend on what the file calls
    // it.
    for (const jet::JetIndex& index : fruit->Indexes()) {
        if (index.Columns == QStringList{QStringLiteral("Fruit")})
            byName = index.Name;
    }
    // Stops here when no index covers just that column, rather than going on with an empty name.
    ASSERT_FALSE(byName.isEmpty());
    fruit->SetIndex(byName);
    ASSERT_TRUE(fruit->Seek(QStringLiteral("Apricot")));
    EXPECT_EQ(fruit->Text(QStringLiteral("vit a")), QStringLiteral("420"));
}

namespace {

// The file whose catalog walk crashed libmdb: the first 32 KB of fruit.mdb
// with the catalog's usage map byte at 0x2037 changed.
QString DamagedCatalog()
{
    return cv::testing::DataPath(QStringLiteral("damaged-catalog.fdb"));
}

// Opens each table as well as listing them, so damage that shows only beyond the catalog is met
// too. When nothing throws, the text returned is one that no expected message equals, and the
// caller's comparison fails.
QString DamagedMessage(const QString& path, const jet::MdbTableSource::Reader& reader = {})
{
    try {
        jet::MdbTableSource db(path, reader);
        for (const QString& name : db.TableNames())
            db.OpenTable(name);
    } catch (const jet::JetError& e) {
        return e.message();
    }
    return QStringLiteral("(read to its end)");
}

// A stand-in reader program: a shell script.
QString Script(const QString& dir, const QString& name, const QByteArray& body)
{
    const QString path = dir + QLatin1Char('/') + name;
    WriteBytes(path, "#!/bin/sh\n" + body + "\n");
    // The script is started as a program, so it must be executable.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

} // namespace

TEST(MdbTableSource, ADamagedCatalogIsReportedNotACrash)
{
    const QString small = DamagedCatalog();
    ASSERT_TRUE(QFileInfo(small).isFile());
    EXPECT_EQ(DamagedMessage(small), jet::MdbTableSource::DamagedText(small));

    // The whole test database with the same byte changed.
    QByteArray whole = cv::testing::ReadBytes(cv::testing::DataPath(QStringLiteral("fruit.mdb")));
    // Guards the write below, which needs the byte to exist; it also stops the test if the file
    // could not be read.
    ASSERT_GT(whole.size(), 0x2037);
    whole[0x2037] = '\x20';
    const QString big = MakeTempDir() + QStringLiteral("/fruit.mdb");
    WriteBytes(big, whole);
    EXPECT_EQ(DamagedMessage(big), jet::MdbTableSource::DamagedText(big));

    // The reader's end does not spoil the next file.
    jet::MdbTableSource good(cv::testing::DataPath(QStringLiteral("fruit.mdb")));
    EXPECT_EQ(good.OpenTable(QStringLiteral("Fruit"))->RowCount(), 37);
}

TEST(MdbTableSource, AReaderThatCrashesHangsOrTalksGarbageMeansADamagedFile)
{
    const QString dir = MakeTempDir();
    const QString file = cv::testing::DataPath(QStringLiteral("fruit.mdb"));
    const QString damaged = jet::MdbTableSource::DamagedText(file);
    // Right after its start the reader answers with the table names: status
    // 0, one chunk of 4 bytes holding the count 0, the end.
    const QByteArray noTables = R"(printf '\000\004\000\000\000\000\000\000\000\000\000\000\000')";
    // An answer is a status byte, then chunks that each begin with their length in four bytes,
    // lowest first; a length of 0 ends it. The cases break this at different stages: before any
    // answer, inside a chunk, with a length of 4294967295, with status 9 (octal 011), or with a
    // count of 1 and no name. The last two answer the names properly and fail only at the table;
    // head waits for the first byte of the request. exec lets sleep take over the shell's process,
    // so ending that process leaves no sleep behind.
    const struct {
        const char* name;
        QByteArray body;
    } cases[] = {
        {"crashes", "kill -SEGV $$"},
        {"aborts-mid-answer", R"(printf '\000\004\000\000\000\000'; kill -ABRT $$)"},
        {"hangs", "exec sleep 600"},
        {"chunk-too-long", R"(printf '\000\377\377\377\377')"},
        {"unknown-status", R"(printf '\011\000\000\000\000')"},
        {"says-damaged", R"(printf '\004\000\000\000\000')"},
        {"a-name-missing", R"(printf '\000\004\000\000\000\001\000\000\000\000\000\000\000')"},
        {"dies-at-the-first-table", noTables + "; exit 0"},
        {"garbage-table", noTables + R"(; head -c 1 >/dev/null; printf '\000\003\000\000\000abc\000\000\000\000'; exec sleep 600)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        jet::MdbTableSource::Reader reader {Script(dir, QString::fromLatin1(c.name), c.body), 1000};
        try {
            // Both statements belong inside the try, since the cases fail at different stages.
            jet::MdbTableSource db(file, reader);
            db.OpenTable(QStringLiteral("Fruit"));
            // ADD_FAILURE lets the remaining cases run, where FAIL would leave the test.
            ADD_FAILURE() << "a table was read";
        } catch (const jet::JetError& e) {
            EXPECT_EQ(e.message(), damaged);
        }
    }
}

TEST(MdbTableSource, AMissingReaderProgramIsNamed)
{
    const QString file = cv::testing::DataPath(QStringLiteral("fruit.mdb"));
    // Nothing is created at this path. The database itself is good, so the message has to name the
    // program instead of calling the file damaged.
    const QString program = MakeTempDir() + QStringLiteral("/JetReader");
    const QString message = DamagedMessage(file, {program, 1000});
    EXPECT_TRUE(message.contains(program)) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("missing"))) << message.toStdString();
}

TEST(MdbTableSource, TwoCursorsOnOneTableMoveApart)
{
    jet::MdbTableSource db(cv::testing::DataPath(QStringLiteral("fruit.mdb")));
    std::unique_ptr<jet::JetTable> a = db.OpenTable(QStringLiteral("Fruit"));
    std::unique_ptr<jet::JetTable> b = db.OpenTable(QStringLiteral("fruit"));
    a->MoveFirst();
    b->MoveFirst();
    // Only b moves on; if the two shared a position, both would now show the same fruit.
    b->MoveNext();
    EXPECT_NE(a->Text(QStringLiteral("Fruit")), b->Text(QStringLiteral("Fruit")));
    EXPECT_THROW(db.OpenTable(QStringLiteral("Nuts")), jet::JetError);
    // The source still answers after a table it does not have.
    EXPECT_EQ(db.OpenTable(QStringLiteral("Dried"))->ColumnNames(), db.OpenTable(QStringLiteral("DRIED"))->ColumnNames());
}

namespace {

// Three tables of a hundred rows each, made one after another: the last
// one's pages lie last.
QString ThreeTables(const QString& dir)
{
    QList<jet::testing::Jet4Table> tables;
    for (const char* name : {"Table1", "Table2", "Table3"}) {
        jet::testing::Jet4Table t {QLatin1String(name),
            jet::testing::Jet4Columns({QStringLiteral("ID"), QStringLiteral("Note")}, QStringLiteral("LT")), {}, {}};
        // Most notes have 48 characters, or 96 bytes at two bytes each. A hundred rows come to
        // about 9600 bytes, so each table takes at least three pages of 4096.
        for (int i = 1; i <= 100; ++i)
            t.Rows.append({i, QStringLiteral("row %1 of %2 with some text to fill its page").arg(i).arg(name)});
        tables.append(t);
    }
    const QString path = dir + QStringLiteral("/three.mdb");
    QString error;
    // ASSERT_TRUE returns without a value and cannot be used in a function that returns a QString.
    // After a failed write the test is marked failed but still gets the path.
    EXPECT_TRUE(jet::testing::WriteJet4(path, tables, &error, jet::testing::Jet4Layout::TableByTable))
        << error.toStdString();
    return path;
}

} // namespace

TEST(MdbTableSource, ATableTheCatalogNamesButACutFileLacksIsDamaged)
{
    const QString dir = MakeTempDir();
    const QString whole = ThreeTables(dir);
    QFile f(whole);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    f.close();
    // Cut inside the second table's pages: the catalog and the first table
    // are whole.
    const QString cut = dir + QStringLiteral("/cut.mdb");
    // The integer divisions round half the size down to whole pages: 25 pages (102400 bytes) would
    // give 51200, then 12 pages, or 49152 bytes. The cut file therefore never ends inside a page.
    WriteBytes(cut, bytes.left(bytes.size() / 2 / 4096 * 4096));
    jet::MdbTableSource wholeDb(whole);
    // The uncut file gives all rows of Table3, so the failure below comes from the cut alone.
    EXPECT_EQ(wholeDb.OpenTable(QStringLiteral("Table3"))->RowCount(), 100);
    jet::MdbTableSource db(cut);
    // The catalog lies before the cut, so it still names all three tables, including those whose
    // pages are gone.
    EXPECT_EQ(
        db.TableNames(), (QStringList {QStringLiteral("Table1"), QStringLiteral("Table2"), QStringLiteral("Table3")}));
    try {
        db.OpenTable(QStringLiteral("table3"));
        FAIL() << "a table past the end of the file opened";
    } catch (const jet::JetError& e) {
        EXPECT_EQ(e.message(), jet::MdbTableSource::DamagedText(cut));
        // The kind matters beside the message: a table the catalog names but the file lacks is
        // damage, while the unknown name below is only a missing table.
        EXPECT_EQ(e.kind(), jet::JetError::Kind::Damaged);
    }
    // A table the catalog does not name is still only missing.
    try {
        db.OpenTable(QStringLiteral("Table4"));
        FAIL() << "a table that is not there opened";
    } catch (const jet::JetError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("The database has no table Table4."));
    }
}

TEST(MdbTableSource, AnAccessDatabaseWithoutAProgramsTablesIsNotThatProgramsFile)
{
    const QString path = ThreeTables(MakeTempDir());
    jet::MdbTableSource db(path);
    // Names are matched without regard to case, and a table that is not asked for, here Table3,
    // does no harm.
    EXPECT_NO_THROW(
        db.RequireTables({QStringLiteral("table1"), QStringLiteral("TABLE2")}, path, QStringLiteral("Fruit")));
    try {
        // One of the two tables is there, so a single missing name is enough for the refusal.
        db.RequireTables({QStringLiteral("Table1"), QStringLiteral("Topics")}, path, QStringLiteral("Chronwell"));
        FAIL() << "a table that is not there was found";
    } catch (const jet::JetError& e) {
        EXPECT_EQ(
            e.message(), QStringLiteral("The file %1 is an Access database, but not a Chronwell file.").arg(path));
        // The kind differs from Damaged, so a caller can tell a sound database of another program
        // from a broken file.
        EXPECT_EQ(e.kind(), jet::JetError::Kind::OtherProgram);
    }
}
