#include "MemoryTableSource.h"
#include "JetError.h"
#include "JetTable.h"

#include "TestEnvironment.h"

#include <gtest/gtest.h>

using jet::JetIndex;
using jet::JetTable;
using jet::MemoryTableSource;

namespace {

std::unique_ptr<MemoryTableSource> People()
{
    auto db = std::make_unique<MemoryTableSource>();
    db->AddTable(QStringLiteral("TBLIR"), {QStringLiteral("IDIR"), QStringLiteral("Surname"), QStringLiteral("Notes")});
    db->AddIndex(QStringLiteral("TBLIR"), QStringLiteral("IDIR"), {QStringLiteral("IDIR")});
    db->AddIndex(QStringLiteral("TBLIR"), QStringLiteral("Name"), {QStringLiteral("Surname"), QStringLiteral("IDIR")});
    db->AddRow(QStringLiteral("TBLIR"), {30, QStringLiteral("Lind"), QStringLiteral("third")});
    db->AddRow(QStringLiteral("TBLIR"), {4, QStringLiteral("adams")});
    db->AddRow(QStringLiteral("TBLIR"), {100, QStringLiteral("Adams"), QVariant()});
    db->AddTable(QStringLiteral("tblhr"), {QStringLiteral("Item"), QStringLiteral("Setting")});
    return db;
}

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
    EXPECT_TRUE(t->AtEnd());
    EXPECT_EQ(Walk(*t), (QList<qint64> {30, 4, 100}));
    t->SetIndex(QStringLiteral("idir"));
    EXPECT_EQ(Walk(*t), (QList<qint64> {4, 30, 100}));
    // Texts order without regard to case; equal ones by the next key column.
    t->SetIndex(QStringLiteral("Name"));
    EXPECT_EQ(Walk(*t), (QList<qint64> {4, 100, 30}));
    EXPECT_THROW(t->SetIndex(QStringLiteral("Gender")), jet::JetError);
}

TEST(MemoryTableSource, SeeksOneKeyAndReadsColumnsByName)
{
    std::unique_ptr<MemoryTableSource> db = People();
    std::unique_ptr<JetTable> t = db->OpenTable(QStringLiteral("TBLIR"));
    EXPECT_FALSE(t->Seek(30)) << "no index chosen";
    t->SetIndex(QStringLiteral("IDIR"));
    ASSERT_TRUE(t->Seek(30));
    EXPECT_EQ(t->Text(QStringLiteral("SURNAME")), QStringLiteral("Lind"));
    EXPECT_EQ(t->Text(QStringLiteral("Notes")), QStringLiteral("third"));
    ASSERT_TRUE(t->Seek(QStringLiteral("100")));
    EXPECT_EQ(t->Text(QStringLiteral("Notes")), QString()) << "NULL reads empty";
    EXPECT_EQ(t->Text(QStringLiteral("NoSuchColumn")), QString());
    EXPECT_FALSE(t->Seek(5));
    EXPECT_TRUE(t->AtEnd());
    EXPECT_EQ(t->Text(QStringLiteral("Surname")), QString());
    EXPECT_EQ(t->Integer(QStringLiteral("IDIR")), 0);
    t->SetIndex(QStringLiteral("Name"));
    ASSERT_TRUE(t->Seek(QStringLiteral("ADAMS")));
    EXPECT_EQ(t->Integer(QStringLiteral("IDIR")), 4) << "the first row of equal keys";
}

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
