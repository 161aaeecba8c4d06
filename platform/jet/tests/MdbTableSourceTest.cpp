#include "MdbTableSource.h"
#include "JetError.h"
#include "JetTable.h"
#include "MemoryTableSource.h"

#include "TestEnvironment.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using cv::testing::MakeTempDir;
using cv::testing::WriteBytes;

namespace {

// No Jet database can be written here: tests/data holds a small generic one
// (fruit.mdb, see its README); CV_JET_TEST_DATABASE can name another.
QString TestDatabase()
{
    const QString given = qEnvironmentVariable("CV_JET_TEST_DATABASE");
    if (!given.isEmpty() && QFileInfo(given).isFile())
        return given;
    const QStringList found = QDir(cv::testing::DataPath(QString())).entryList({QStringLiteral("*.mdb")}, QDir::Files);
    return found.isEmpty() ? QString() : cv::testing::DataPath(found.first());
}

// The same tables, indexes and rows held in memory.
std::unique_ptr<jet::MemoryTableSource> CopyOf(jet::JetTableSource& source)
{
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
        std::unique_ptr<jet::JetTable> a = db.OpenTable(name.toLower());
        std::unique_ptr<jet::JetTable> b = memory->OpenTable(name);
        EXPECT_EQ(a->ColumnNames(), b->ColumnNames());
        EXPECT_EQ(a->Indexes(), b->Indexes());
        EXPECT_EQ(a->RowCount(), b->RowCount());
        for (const jet::JetIndex& index : a->Indexes()) {
            a->SetIndex(index.Name);
            b->SetIndex(index.Name);
            for (a->MoveFirst(), b->MoveFirst(); !a->AtEnd() && !b->AtEnd(); a->MoveNext(), b->MoveNext()) {
                for (const QString& c : index.Columns)
                    ASSERT_EQ(a->Text(c), b->Text(c));
            }
            EXPECT_EQ(a->AtEnd(), b->AtEnd());
            // A seek finds the first row of the key in both.
            b->MoveFirst();
            if (!b->AtEnd() && !index.Columns.isEmpty()) {
                const QString key = b->Text(index.Columns.first());
                EXPECT_EQ(a->Seek(key), b->Seek(key));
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
    for (const jet::JetIndex& index : fruit->Indexes()) {
        if (index.Columns == QStringList{QStringLiteral("Fruit")})
            byName = index.Name;
    }
    ASSERT_FALSE(byName.isEmpty());
    fruit->SetIndex(byName);
    ASSERT_TRUE(fruit->Seek(QStringLiteral("Apricot")));
    EXPECT_EQ(fruit->Text(QStringLiteral("vit a")), QStringLiteral("420"));
}
