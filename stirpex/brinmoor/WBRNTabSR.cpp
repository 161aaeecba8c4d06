/*
 * Numbers the sources by walking the table in index order and keeps only their ids. Titles, notes
 * and the like are read on request: StandOn seeks the row and remembers its id, so several columns
 * of one source cost one seek.
 */
#include "WBRNTabSR.h"

#include "JetTable.h"
#include "RecordBytes.h"
#include "WABSArrayIndex.h"
#include "WBRNSource.h"

WBRNTabSR::WBRNTabSR(WBRNCollection* collection, jet::JetTableSource& database)
        : WBRNTable(collection, database, QStringLiteral("TBLSR"), 4)
{
}

void WBRNTabSR::Load()
{
    // Selected before the walk, because the array is not sorted afterwards: index order alone
    // decides the source numbers.
    UseIndex(QStringLiteral("IDSR"));
    qint32 rows = 0;
    m_table->MoveFirst();
    // The first row in index order is not a source.
    for (m_table->MoveNext(); !m_table->AtEnd(); m_table->MoveNext()) {
        const qint32 id = Int(QStringLiteral("IDSR"));
        if (id >= 1) {
            char rec[4];
            sx::PutI32(rec, id);
            m_array->Append(rec);
        }
        RowStep(rows, false);
    }
    m_count = m_array->Count();
    m_currentId = 0;
}

bool WBRNTabSR::StandOn(qint32 id)
{
    if (id != 0 && id == m_currentId)
        return true;
    if (!SeekRow(id)) {
        // Forgotten on a failed seek, so a later call for the earlier id seeks again.
        m_currentId = 0;
        return false;
    }
    m_currentId = id;
    return true;
}

QString WBRNTabSR::SourceField(qint32 id, const QString& column)
{
    return StandOn(id) ? Text(column) : QString();
}

qint32 WBRNTabSR::RepositoryId(qint32 id)
{
    return StandOn(id) ? Int(QStringLiteral("IDAR")) : 0;
}

std::unique_ptr<WABSSource> WBRNTabSR::Source(qint32 n)
{
    const char* r = ArrayRecord(n);
    if (!r)
        return nullptr;
    return std::make_unique<WBRNSource>(this, sx::GetI32(r));
}
