/*
 * Holds one 16-byte record for each citation, sorted by the owner at offset 8. CitationCount
 * gathers the ids of one owner and type into m_list, and Citation picks from that list and seeks
 * the row for the source and detail. Load resets the list, since it belongs to the array read
 * before.
 */
#include "WBRNTabSX.h"

#include "JetTable.h"
#include "RecordBytes.h"
#include "WABSArrayIndex.h"
#include "WBRNCitation.h"

namespace {

int CompareOwners(const void* a, const void* b, void*)
{
    const qint32 x = sx::GetI32(static_cast<const char*>(a) + 8);
    const qint32 y = sx::GetI32(static_cast<const char*>(b) + 8);
    return x < y ? -1 : (x > y ? 1 : 0);
}

} // namespace

WBRNTabSX::WBRNTabSX(WBRNCollection* collection, jet::JetTableSource& database, WBRNTabSR* sources)
        : WBRNTable(collection, database, QStringLiteral("TBLSX"), 16), m_sources(sources)
{
}

void WBRNTabSX::Load()
{
    qint32 rows = 0;
    for (m_table->MoveFirst(); !m_table->AtEnd(); m_table->MoveNext()) {
        const qint32 id = Int(QStringLiteral("IDSX"));
        if (id > 0) {
            char rec[16];
            sx::PutI32(rec, id);
            sx::PutI32(rec + 4, Int(QStringLiteral("IDSR")));
            sx::PutI32(rec + 8, Int(QStringLiteral("IDIME")));
            sx::PutI32(rec + 12, Int(QStringLiteral("Type")) & 0xFF);
            m_array->Append(rec);
        }
        RowStep(rows, false);
    }
    m_count = m_array->Count();
    m_array->Sort(CompareOwners, nullptr);
    UseIndex(QStringLiteral("IDSX"));
    m_lastOwner = 0;
    m_lastType = -1;
    m_list.clear();
}

qint32 WBRNTabSX::CitationCount(qint32 owner, int type)
{
    if ((owner != m_lastOwner || type != m_lastType) && owner > 0) {
        m_lastOwner = owner;
        m_lastType = type;
        m_list.clear();
        char key[16] = {};
        sx::PutI32(key + 8, owner);
        const qint32 first = m_count > 0 ? m_array->FindFirst(CompareOwners, key) : 0;
        // Records of one owner lie side by side, so the first other owner ends the run. The type
        // is not part of the sort order and is tested on each record.
        for (qint32 n = first; n >= 1 && n <= m_count; ++n) {
            const char* r = ArrayRecord(n);
            if (CompareOwners(r, key, nullptr) != 0 || static_cast<int>(m_list.size()) >= MaxCitations)
                break;
            if (sx::GetI32(r + 12) == type)
                m_list.push_back(sx::GetI32(r));
        }
    }
    return static_cast<qint32>(m_list.size());
}

std::unique_ptr<WABSCitation> WBRNTabSX::Citation(qint32 owner, qint32 i, int type)
{
    CitationCount(owner, type);
    // i counts from 1, so i = 1 takes list entry 0; the row is sought only after the range check.
    if (i < 1 || i > static_cast<qint32>(m_list.size()) || !SeekRow(m_list[static_cast<size_t>(i - 1)]))
        return nullptr;
    return std::make_unique<WBRNCitation>(m_sources, Int(QStringLiteral("IDSR")), Text(QStringLiteral("SrcDetail")));
}
