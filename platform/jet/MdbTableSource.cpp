#include "MdbTableSource.h"

#include "JetError.h"
#include "JetTable.h"

#include <QFileInfo>

#include <mdbtools.h>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace jet {

// The open file; cursors share it, so it closes after the last of them.
struct MdbTableSource::Handle {
    MdbHandle* Mdb = nullptr;
    ~Handle()
    {
        if (Mdb)
            mdb_close(Mdb);
    }
};

namespace {

QString OpenErrorText(const QString& fileName)
{
    return QStringLiteral("The database %1 cannot be opened: it is missing or it is not a Jet (Access) database.")
        .arg(fileName);
}

template<typename H> class MdbTable final : public JetTable {
public:
    using Position = std::pair<guint32, unsigned int>;

    MdbTable(std::shared_ptr<H> handle, MdbTableDef* def, QStringList columns, QList<JetIndex> indexes,
        std::vector<Position> rows)
            : JetTable(
                QString::fromUtf8(def->name), std::move(columns), std::move(indexes), static_cast<qint32>(rows.size())),
              m_handle(std::move(handle)), m_def(def), m_rows(std::move(rows))
    {
        // Every column is bound once; a read fills all of them.
        m_bindSize = m_handle->Mdb->bind_size;
        m_values.resize(def->num_cols);
        m_lengths.resize(def->num_cols);
        for (unsigned int i = 0; i < def->num_cols; ++i) {
            m_values[i].assign(m_bindSize + 1, '\0');
            mdb_bind_column(def, static_cast<int>(i) + 1, m_values[i].data(), &m_lengths[i]);
        }
    }
    ~MdbTable() override { mdb_free_tabledef(m_def); }

protected:
    void ReadRow(qint32 row) override
    {
        m_valid = false;
        m_row = row;
        if (row < 0 || static_cast<size_t>(row) >= m_rows.size())
            return;
        const auto [page, slot] = m_rows[static_cast<size_t>(row)];
        MdbHandle* mdb = m_handle->Mdb;
        if (mdb_read_pg(mdb, page) <= 0)
            return;
        m_def->cur_phys_pg = page;
        m_valid = mdb_read_row(m_def, slot) != 0;
    }
    QString CellText(int column) override
    {
        if (!m_valid || column < 0 || static_cast<size_t>(column) >= m_values.size())
            return {};
        const int len = std::clamp(m_lengths[static_cast<size_t>(column)], 0, static_cast<int>(m_bindSize));
        return len == 0 ? QString() : QString::fromUtf8(m_values[static_cast<size_t>(column)].data(), len);
    }

    std::optional<QByteArray> CellBytes(int column, qint64 cap) override
    {
        if (!m_valid || column < 0 || static_cast<size_t>(column) >= m_values.size())
            return std::nullopt;
        auto* col = static_cast<MdbColumn*>(g_ptr_array_index(m_def->columns, static_cast<guint>(column)));
        if (col->col_type != MDB_OLE)
            return JetTable::CellBytes(column, cap);
        if (m_lengths[static_cast<size_t>(column)] <= 0)
            return std::nullopt;
        // The long-value reading replaces the bound header with the value: the
        // row is read again, so the page and the header are its own.
        ReadRow(m_row);
        if (!m_valid)
            return std::nullopt;
        size_t size = 0;
        void* value = mdb_ole_read_full(m_handle->Mdb, col, &size);
        std::optional<QByteArray> bytes;
        if (value && static_cast<qint64>(size) <= cap)
            bytes = QByteArray(static_cast<const char*>(value), static_cast<qsizetype>(size));
        g_free(value);
        ReadRow(m_row);
        return bytes;
    }

private:
    std::shared_ptr<H> m_handle;
    MdbTableDef* m_def;
    std::vector<Position> m_rows;
    size_t m_bindSize = 0;
    std::vector<std::vector<char>> m_values;
    std::vector<int> m_lengths;
    bool m_valid = false;
    qint32 m_row = -1;
};

bool SameName(const char* a, const QString& b)
{
    return QString::compare(QString::fromUtf8(a), b, Qt::CaseInsensitive) == 0;
}

} // namespace

MdbTableSource::MdbTableSource(const QString& fileName) : m_fileName(fileName), m_handle(std::make_shared<Handle>())
{
    if (!QFileInfo(fileName).isFile())
        throw JetError(OpenErrorText(fileName));
    // Read only: libmdb opens the file for reading and never writes to it.
    m_handle->Mdb = mdb_open(QFile::encodeName(fileName).constData(), MDB_NOFLAGS);
    if (!m_handle->Mdb)
        throw JetError(OpenErrorText(fileName));
    mdb_set_boolean_fmt_numbers(m_handle->Mdb);
    if (!mdb_read_catalog(m_handle->Mdb, MDB_TABLE))
        throw JetError(OpenErrorText(fileName));
    for (unsigned int i = 0; i < m_handle->Mdb->num_catalog; ++i) {
        auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(m_handle->Mdb->catalog, i));
        if (entry->object_type == MDB_TABLE && mdb_is_user_table(entry))
            m_tableNames.append(QString::fromUtf8(entry->object_name));
    }
    std::sort(m_tableNames.begin(), m_tableNames.end(),
        [](const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; });
}

MdbTableSource::~MdbTableSource() = default;

QStringList MdbTableSource::TableNames() const
{
    return m_tableNames;
}

std::unique_ptr<JetTable> MdbTableSource::OpenTable(const QString& name)
{
    MdbHandle* mdb = m_handle->Mdb;
    MdbCatalogEntry* found = nullptr;
    for (unsigned int i = 0; i < mdb->num_catalog && !found; ++i) {
        auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
        if (entry->object_type == MDB_TABLE && SameName(entry->object_name, name))
            found = entry;
    }
    MdbTableDef* def = found ? mdb_read_table(found) : nullptr;
    if (!def)
        throw JetError(QStringLiteral("The database has no table %1.").arg(name));
    mdb_read_columns(def);
    mdb_read_indices(def);

    QStringList columns;
    for (unsigned int i = 0; i < def->num_cols; ++i)
        columns.append(QString::fromUtf8(static_cast<MdbColumn*>(g_ptr_array_index(def->columns, i))->name));
    QList<JetIndex> indexes;
    for (unsigned int i = 0; def->indices && i < def->indices->len; ++i) {
        const auto* idx = static_cast<MdbIndex*>(g_ptr_array_index(def->indices, i));
        // Type 2 indexes are the hidden halves of relationships, not named
        // indexes of the table.
        if (idx->index_type == 2)
            continue;
        JetIndex info {QString::fromUtf8(idx->name), {}};
        for (unsigned int k = 0; k < idx->num_keys && k < MDB_MAX_IDX_COLS; ++k) {
            const int col = idx->key_col_num[k] - 1;
            if (col >= 0 && static_cast<unsigned int>(col) < def->num_cols)
                info.Columns.append(
                    QString::fromUtf8(static_cast<MdbColumn*>(g_ptr_array_index(def->columns, col))->name));
        }
        indexes.append(info);
    }

    // Where every live row sits, in stored order; nothing is bound yet, so
    // this walk decodes no values.
    std::vector<std::pair<guint32, unsigned int>> rows;
    mdb_rewind_table(def);
    while (mdb_fetch_row(def))
        rows.emplace_back(def->cur_phys_pg, def->cur_row - 1);
    return std::make_unique<MdbTable<Handle>>(m_handle, def, columns, indexes, std::move(rows));
}

} // namespace jet
