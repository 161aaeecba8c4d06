#pragma once

#include <QString>
#include <QVariant>

#include <memory>

class WABSArrayIndex;
class WBRNCollection;

namespace jet {
class JetTable;
class JetTableSource;
} // namespace jet

// One table of a Brinmoor family file: the open table, its index, and the
// sorted array of the key columns that Load reads (for the tables that keep
// one). Every other value is read on request by a seek.
class WBRNTable {
public:
    WBRNTable(WBRNCollection* collection, jet::JetTableSource& database, const QString& tableName, qint32 recordSize);
    WBRNTable(const WBRNTable&) = delete;
    WBRNTable& operator=(const WBRNTable&) = delete;
    virtual ~WBRNTable();

    virtual void Load();
    qint32 Count() const { return m_count; }
    const QString& TableName() const { return m_name; }

    // Seeks the row whose key of the chosen index equals the key.
    bool SeekRow(const QVariant& key);
    QString Text(const QString& column) const;
    qint32 Int(const QString& column) const;

protected:
    void UseIndex(const QString& index);
    // Lets pending messages run every 100 rows; true when the walk may go on.
    bool RowStep(qint32& rows, bool watchCancel) const;
    const char* ArrayRecord(qint32 n) const;

    WBRNCollection* m_collection;
    qint32 m_count = 0;
    std::unique_ptr<WABSArrayIndex> m_array;
    QString m_name;
    std::unique_ptr<jet::JetTable> m_table;
};
