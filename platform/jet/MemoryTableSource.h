#pragma once

#include "JetTable.h"
#include "JetTableSource.h"

#include <QList>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <vector>

namespace jet {

// A database held in memory, built by tests (Jet files cannot be written
// here). It answers exactly like a database file: the same table and index
// listing, the same walks, seeks and values.
class MemoryTableSource final : public JetTableSource {
public:
    MemoryTableSource();
    ~MemoryTableSource() override;

    // Adding a table that exists replaces it.
    void AddTable(const QString& name, const QStringList& columns);
    void AddIndex(const QString& table, const QString& index, const QStringList& columns);
    // Values by column position; missing ones are NULL. An invalid QVariant
    // is NULL; anything else is stored as its text.
    void AddRow(const QString& table, const QVariantList& values);

    QStringList TableNames() const override;
    std::unique_ptr<JetTable> OpenTable(const QString& name) override;

private:
    struct TableData {
        QString Name;
        QStringList Columns;
        QList<JetIndex> Indexes;
        std::vector<QStringList> Rows;
    };
    TableData* Find(const QString& name);
    const TableData* Find(const QString& name) const;

    // Shared with the cursors, so a cursor stays valid however long it lives.
    std::vector<std::shared_ptr<TableData>> m_tables;
};

} // namespace jet
