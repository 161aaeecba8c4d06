#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <initializer_list>
#include <map>
#include <optional>
#include <unordered_map>
#include <vector>

namespace jet {

// A named index of a table and its key columns, in key order.
struct JetIndex {
    QString Name;
    QStringList Columns;
    bool operator==(const JetIndex&) const = default;
};

// A read-only cursor on one table. Without an index it walks the rows in
// their stored order; SetIndex orders the walk by that index and makes Seek
// look in it. Indexes are emulated: the first SetIndex of an index reads the
// whole key tuple of every row once into a sorted key map, so a seek is a
// binary search and reads only the row it finds. Column names match without
// regard to case; a value is text, empty for NULL.
class JetTable {
public:
    JetTable(const JetTable&) = delete;
    JetTable& operator=(const JetTable&) = delete;
    virtual ~JetTable();

    const QString& Name() const { return m_name; }
    const QStringList& ColumnNames() const { return m_columns; }
    const QList<JetIndex>& Indexes() const { return m_indexes; }
    bool HasColumn(const QString& column) const { return ColumnIndex(column) >= 0; }
    // The place of a column, matched as Text matches it, for the readers
    // below that take it: a walk that reads the same columns of many rows
    // looks each name up once. -1 when the table has no such column.
    int ColumnOf(const QString& column) const { return ColumnIndex(column); }
    qint32 RowCount() const { return m_rowCount; }

    // Raises JetError for an index the table does not have; "" goes back to
    // the stored order. The cursor then stands before the first row (AtEnd
    // until a move).
    void SetIndex(const QString& name);
    const QString& IndexName() const { return m_indexName; }

    void MoveFirst();
    void MoveNext();
    bool AtEnd() const { return m_position < 0 || m_position >= m_rowCount; }
    // The first row whose first key column of the current index equals the
    // key ("="): integers compare as numbers, texts without regard to case.
    // False, with the cursor at its end, when no row matches or no index is
    // chosen.
    bool Seek(const QVariant& key);

    enum class SeekKind { Equal, AtLeast };
    // The first row, in index order, whose leading key columns (as many as
    // keys are given, at most three) equal the keys (Equal) or, taken as one
    // tuple, are at or above them (AtLeast). False, with the cursor at its
    // end, when no row qualifies, no index is chosen or more keys are given
    // than the index has columns.
    bool Seek(SeekKind kind, const QVariantList& keys);
    // The same with whole numbers as the keys.
    bool Seek(SeekKind kind, std::initializer_list<qint64> keys);
    // The last Seek found nothing.
    bool NoMatch() const { return m_noMatch; }

    // Values of the current row; empty (0) at the end, for NULL or for a
    // column the table does not have.
    QString Text(const QString& column);
    // The value as a whole number; 0 when it is none. Yes/No reads 1 or 0.
    qint64 Integer(const QString& column);
    // The bytes of the value: an OLE value as stored, any other its text in
    // UTF-8. None for NULL, a column the table does not have, the end, or a
    // value longer than cap bytes.
    std::optional<QByteArray> Bytes(const QString& column, qint64 cap);
    // Text and Integer of the column at a place ColumnOf gave (-1: none).
    QString Text(int column);
    qint64 Integer(int column);

protected:
    JetTable(QString name, QStringList columns, QList<JetIndex> indexes, qint32 rowCount);

    // Makes the row (0-based, stored order) the one CellText answers for.
    virtual void ReadRow(qint32 row) = 0;
    // The value of a column (0-based) of the row read last.
    virtual QString CellText(int column) = 0;
    // The bytes of a column (0-based) of the row read last; by default its
    // text in UTF-8, none when empty.
    virtual std::optional<QByteArray> CellBytes(int column, qint64 cap);
    // The value of a column of the row read last when it is plainly a whole
    // number (digits, perhaps a minus), read without making its text; none
    // otherwise, and Integer reads the text.
    virtual std::optional<qint64> CellInteger(int column)
    {
        Q_UNUSED(column);
        return std::nullopt;
    }

private:
    // A key value ordered like the database orders it: NULL first, then
    // numbers, then texts without regard to case. A text is held where the
    // key is kept (a key map, a seek), so keys are plain values to sort and
    // to copy.
    struct TextKey {
        QString Text;
        // An all-ASCII text in lower case: texts of ASCII letters compare
        // without regard to case as these bytes do.
        QByteArray Ascii;
        bool IsAscii = false;
    };
    struct Key {
        int Kind = 0; // 0 NULL, 1 number, 2 text
        // An ASCII text: Number holds its first eight lower-case bytes, the
        // first one highest, so most comparisons need not look at the text.
        bool Ascii = false;
        qint64 Number = 0;
        const TextKey* Text = nullptr;
    };
    // The key of a value's text; for a text key (Kind 2) the text goes into
    // *text, where the caller keeps it and points the key at it.
    static Key MakeKey(const QString& value, TextKey* text);
    // Numbers, the most keys, are compared here; texts out of line.
    static int CompareKeys(const Key& a, const Key& b)
    {
        if (a.Kind != b.Kind)
            return a.Kind < b.Kind ? -1 : 1;
        if (a.Kind == 1)
            return a.Number < b.Number ? -1 : (a.Number > b.Number ? 1 : 0);
        if (a.Kind != 2)
            return 0;
        if (a.Ascii && b.Ascii && a.Number != b.Number)
            return static_cast<quint64>(a.Number) < static_cast<quint64>(b.Number) ? -1 : 1;
        return CompareTexts(*a.Text, *b.Text);
    }
    static int CompareTexts(const TextKey& a, const TextKey& b);
    // Compares the leading keys of a row's tuple with the sought ones.
    static int ComparePrefix(const Key* row, qsizetype rowKeys, const Key* sought, qsizetype soughtKeys);
    bool SeekKeys(SeekKind kind, const Key* sought, qsizetype count);

    int ColumnIndex(const QString& column) const;
    const std::vector<qint32>& OrderOf(const QString& index);
    void StandAt(qint32 position);

    QString m_name;
    QStringList m_columns;
    QList<JetIndex> m_indexes;
    qint32 m_rowCount;
    QString m_indexName;
    // Per index: the rows in index order and their whole key tuples, one
    // after another in one block (Columns keys a row), so that a seek's
    // binary search reads neighbouring memory.
    // An index whose keys are all numbers (most are) keeps them as numbers
    // alone, a third of the memory, so that a seek's search over a large
    // table touches fewer cache lines.
    struct KeyMap {
        std::vector<qint32> Rows;
        std::vector<Key> Keys; // empty when every key is a number
        std::vector<qint64> Numbers; // the keys then
        std::vector<TextKey> Texts; // of the text keys, never moved once the keys point at them
        qsizetype Columns = 0; // of the index
        bool AllNumbers = false;
        const Key* KeysOf(size_t position) const { return Keys.data() + position * static_cast<size_t>(Columns); }
        const qint64* NumbersOf(size_t position) const
        {
            return Numbers.data() + position * static_cast<size_t>(Columns);
        }
    };
    // A row's numbers against the sought keys, as ComparePrefix compares.
    static int CompareNumbers(const qint64* row, const Key* sought, qsizetype soughtKeys)
    {
        for (qsizetype i = 0; i < soughtKeys; ++i) {
            if (sought[i].Kind != 1)
                return sought[i].Kind == 0 ? 1 : -1; // a number is above NULL, below a text
            if (row[i] != sought[i].Number)
                return row[i] < sought[i].Number ? -1 : 1;
        }
        return 0;
    }
    std::map<QString, KeyMap> m_keyMaps; // by the index's name in lower case
    std::unordered_map<QString, const KeyMap*> m_byName; // the same by each name asked for
    mutable std::unordered_map<QString, int> m_exactColumns; // the first column of each exact name
    const KeyMap* m_current = nullptr;
    qint32 m_position = -1;
    qint32 m_row = -1;
    bool m_noMatch = false;
};

} // namespace jet
