/*
 * Keeps tables as rows of text and serves them through the JetTable interface. AddTable comes
 * first: AddIndex and AddRow look the table up by name, ignoring case, and raise JetError when it
 * is absent. OpenTable hands the table's shared data to a MemoryTable cursor, which remembers only
 * a row number and reads its cells straight from those rows.
 */
#include "MemoryTableSource.h"

#include "JetError.h"

#include <algorithm>

namespace jet {

namespace {

// A template because TableData is private to MemoryTableSource; OpenTable, a member, can name it
// as T.
template<typename T> class MemoryTable final : public JetTable {
public:
    // The base class is initialised before m_data, so data still points to the table when its
    // fields are read and is moved from only afterwards.
    explicit MemoryTable(std::shared_ptr<const T> data)
            : JetTable(data->Name, data->Columns, data->Indexes, static_cast<qint32>(data->Rows.size())),
              m_data(std::move(data))
    {
    }

protected:
    void ReadRow(qint32 row) override { m_row = row; }
    QString CellText(int column) override
    {
        // A row of -1, as before the first ReadRow, or one past the end gives a null string.
        if (m_row < 0 || static_cast<size_t>(m_row) >= m_data->Rows.size())
            return {};
        const QStringList& values = m_data->Rows[static_cast<size_t>(m_row)];
        return column < values.size() ? values[column] : QString();
    }

private:
    std::shared_ptr<const T> m_data;
    qint32 m_row = -1;
};

} // namespace

MemoryTableSource::MemoryTableSource() = default;
MemoryTableSource::~MemoryTableSource() = default;

MemoryTableSource::TableData* MemoryTableSource::Find(const QString& name)
{
    for (auto& t : m_tables) {
        if (QString::compare(t->Name, name, Qt::CaseInsensitive) == 0)
            return t.get();
    }
    return nullptr;
}

const MemoryTableSource::TableData* MemoryTableSource::Find(const QString& name) const
{
    return const_cast<MemoryTableSource*>(this)->Find(name);
}

void MemoryTableSource::AddTable(const QString& name, const QStringList& columns)
{
    // Cursors open on the replaced table keep its old rows through their own shared pointer.
    m_tables.erase(std::remove_if(m_tables.begin(), m_tables.end(),
                       [&](const auto& t) { return QString::compare(t->Name, name, Qt::CaseInsensitive) == 0; }),
        m_tables.end());
    auto t = std::make_shared<TableData>();
    t->Name = name;
    t->Columns = columns;
    m_tables.push_back(std::move(t));
}

void MemoryTableSource::AddIndex(const QString& table, const QString& index, const QStringList& columns)
{
    TableData* t = Find(table);
    if (!t)
        throw JetError(QStringLiteral("The database has no table %1.").arg(table));
    t->Indexes.append(JetIndex {index, columns});
}

void MemoryTableSource::AddRow(const QString& table, const QVariantList& values)
{
    TableData* t = Find(table);
    if (!t)
        throw JetError(QStringLiteral("The database has no table %1.").arg(table));
    QStringList row;
    for (int i = 0; i < t->Columns.size(); ++i) {
        // With three columns, the values true and 5 become "1", "5" and a null string; values
        // beyond the last column are dropped.
        const QVariant v = i < values.size() ? values[i] : QVariant();
        if (!v.isValid() || v.isNull())
            row.append(QString());
        else if (v.typeId() == QMetaType::Bool)
            row.append(v.toBool() ? QStringLiteral("1") : QStringLiteral("0"));
        else
            row.append(v.toString());
    }
    t->Rows.push_back(std::move(row));
}

QStringList MemoryTableSource::TableNames() const
{
    QStringList names;
    for (const auto& t : m_tables)
        names.append(t->Name);
    std::sort(names.begin(), names.end(),
        [](const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; });
    return names;
}

std::unique_ptr<JetTable> MemoryTableSource::OpenTable(const QString& name)
{
    // Find returns a bare pointer, while the cursor needs a share in the ownership, hence the
    // separate search.
    for (const auto& t : m_tables) {
        if (QString::compare(t->Name, name, Qt::CaseInsensitive) == 0)
            return std::make_unique<MemoryTable<TableData>>(t);
    }
    throw JetError(QStringLiteral("The database has no table %1.").arg(name));
}

} // namespace jet
