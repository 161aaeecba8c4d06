/*
 * Reads the marriages into 12-byte records sorted by id, so that a family number is a position in
 * that array. Ids and couples are answered from the array alone; Load has to run first, because
 * the count is 0 until then.
 */
#include "WBRNTabMR.h"

#include "JetTable.h"
#include "RecordBytes.h"
#include "WABSArrayIndex.h"

namespace {

int CompareIds(const void* a, const void* b, void*)
{
    const qint32 x = sx::GetI32(a);
    const qint32 y = sx::GetI32(b);
    return x < y ? -1 : (x > y ? 1 : 0);
}

} // namespace

WBRNTabMR::WBRNTabMR(WBRNCollection* collection, jet::JetTableSource& database)
        : WBRNTable(collection, database, QStringLiteral("TBLMR"), 12)
{
}

void WBRNTabMR::Load()
{
    qint32 rows = 0;
    for (m_table->MoveFirst(); !m_table->AtEnd(); m_table->MoveNext()) {
        const qint32 id = Int(QStringLiteral("IDMR"));
        if (id != 0) {
            char rec[12];
            sx::PutI32(rec, id);
            sx::PutI32(rec + 4, Int(QStringLiteral("IDIRHusb")));
            sx::PutI32(rec + 8, Int(QStringLiteral("IDIRWife")));
            m_array->Append(rec);
        }
        // A cancel only ends the walk early: the records read so far are still counted, sorted and
        // made ready for lookups.
        if (!RowStep(rows, true))
            break;
    }
    m_count = m_array->Count();
    m_array->Sort(CompareIds, nullptr);
    UseIndex(QStringLiteral("IDMR"));
}

qint32 WBRNTabMR::IdOf(qint32 n) const
{
    const char* r = ArrayRecord(n);
    return r ? sx::GetI32(r) : 0;
}

qint32 WBRNTabMR::NumberOfId(qint32 id) const
{
    if (id == 0 || m_count == 0)
        return 0;
    // CompareIds looks at the first four bytes only, so the couple part may stay zero.
    char key[12] = {};
    sx::PutI32(key, id);
    return m_array->Find(CompareIds, key);
}

bool WBRNTabMR::CoupleOf(qint32 n, Couple& couple) const
{
    const char* r = ArrayRecord(n);
    if (!r)
        return false;
    couple = {sx::GetI32(r), sx::GetI32(r + 4), sx::GetI32(r + 8)};
    return true;
}
