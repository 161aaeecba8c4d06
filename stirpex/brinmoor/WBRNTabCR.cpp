/*
 * Loads the child rows into an array sorted by the child's key, then answers from it. Link reads
 * an entry by position, without touching the table; ParentSealing finds an entry by child and
 * seeks its table row for the columns not kept in memory.
 */
#include "WBRNTabCR.h"

#include "JetTable.h"
#include "RecordBytes.h"
#include "WABSArrayIndex.h"

namespace {

// Compares the child key at byte 8 and nothing else, so rows of one child count as equal.
int CompareChildren(const void* a, const void* b, void*)
{
    const qint32 x = sx::GetI32(static_cast<const char*>(a) + 8);
    const qint32 y = sx::GetI32(static_cast<const char*>(b) + 8);
    return x < y ? -1 : (x > y ? 1 : 0);
}

} // namespace

WBRNTabCR::WBRNTabCR(WBRNCollection* collection, jet::JetTableSource& database)
        : WBRNTable(collection, database, QStringLiteral("TBLCR"), 12)
{
}

void WBRNTabCR::Load()
{
    qint32 rows = 0;
    for (m_table->MoveFirst(); !m_table->AtEnd(); m_table->MoveNext()) {
        const qint32 id = Int(QStringLiteral("IDCR"));
        // Rows without a positive key are left out, as ParentSealing could not seek them later.
        if (id > 0) {
            char rec[12];
            sx::PutI32(rec, id);
            sx::PutI32(rec + 4, Int(QStringLiteral("IDMR")));
            sx::PutI32(rec + 8, Int(QStringLiteral("IDIR")));
            m_array->Append(rec);
        }
        // A false result ends the reading early; the rows gathered so far are still sorted and
        // used.
        if (!RowStep(rows, true))
            break;
    }
    m_count = m_array->Count();
    m_array->Sort(CompareChildren, nullptr);
    UseIndex(QStringLiteral("IDCR"));
}

bool WBRNTabCR::Link(qint32 i, ChildLink& link) const
{
    const char* r = ArrayRecord(i);
    if (!r)
        return false;
    link = {sx::GetI32(r), sx::GetI32(r + 4), sx::GetI32(r + 8)};
    return true;
}

bool WBRNTabCR::ParentSealing(qint32 childId, QString& date, qint32& temple)
{
    if (m_count == 0)
        return false;
    // A search record needs just the child key, the one part the comparison looks at.
    char key[12] = {};
    sx::PutI32(key + 8, childId);
    // Positions start at 1, so 0 or less means no row for this child. The outputs are then left as
    // they were.
    const qint32 n = m_array->Find(CompareChildren, key);
    if (n <= 0 || !SeekRow(sx::GetI32(ArrayRecord(n))))
        return false;
    date = Text(QStringLiteral("ParSealD"));
    temple = Int(QStringLiteral("IDTRParSeal"));
    return true;
}
