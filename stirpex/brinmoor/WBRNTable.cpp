/*
 * Wraps one open table for the classes derived from it. Text and Int read the row the table stands
 * on, so a successful seek or a step of a walk has to come before them.
 */
#include "WBRNTable.h"

#include "JetTable.h"
#include "JetTableSource.h"
#include "PendingMessages.h"
#include "WABSArrayIndex.h"

WBRNTable::WBRNTable(
    WBRNCollection* collection, jet::JetTableSource& database, const QString& tableName, qint32 recordSize)
        : m_collection(collection), m_name(tableName), m_table(database.OpenTable(tableName))
{
    // Size 0 means a table without an array; ArrayRecord then answers null.
    if (recordSize > 0)
        m_array = std::make_unique<WABSArrayIndex>(QString(), false, recordSize, 0);
}

WBRNTable::~WBRNTable() = default;

void WBRNTable::Load() { }

void WBRNTable::UseIndex(const QString& index)
{
    m_table->SetIndex(index);
}

bool WBRNTable::SeekRow(const QVariant& key)
{
    return m_table->Seek(key);
}

QString WBRNTable::Text(const QString& column) const
{
    return m_table->Text(column);
}

qint32 WBRNTable::Int(const QString& column) const
{
    return static_cast<qint32>(m_table->Integer(column));
}

bool WBRNTable::RowStep(qint32& rows, bool watchCancel) const
{
    if (++rows % 100 == 0)
        sx::LetPendingMessagesRun();
    // Cancel is looked at on each row, not just on every hundredth.
    return !watchCancel || !sx::CancelRequested();
}

const char* WBRNTable::ArrayRecord(qint32 n) const
{
    return m_array && n >= 1 && n <= m_count ? m_array->Record(n) : nullptr;
}
