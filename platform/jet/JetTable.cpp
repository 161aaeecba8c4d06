/*
 * Gives a table's rows in stored order or in the order of one of its indexes, and finds rows by
 * key. An index order is built the first time it is asked for, by reading the whole table once,
 * and is then kept. SetIndex chooses the order, MoveFirst, MoveNext or Seek choose a position in
 * it, and StandAt turns that position into a stored row and reads it. The cell getters then work
 * on the row read last, so a position comes before them. m_position counts in the chosen order,
 * while m_row is a stored row number.
 */
#include "JetTable.h"

#include "JetError.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace jet {

JetTable::JetTable(QString name, QStringList columns, QList<JetIndex> indexes, qint32 rowCount)
        : m_name(std::move(name)), m_columns(std::move(columns)), m_indexes(std::move(indexes)), m_rowCount(rowCount)
{
}

JetTable::~JetTable() = default;

// Digits become a number whatever their spelling, so "12" and "012" give equal keys. An empty
// value gives the default Key, the same one a NULL gets. For a text key the caller must set
// Key::Text itself, once the TextKey is where it will stay.
JetTable::Key JetTable::MakeKey(const QString& value, TextKey* text)
{
    Key k;
    if (value.isEmpty())
        return k;
    bool ok = false;
    const qint64 n = value.toLongLong(&ok);
    if (ok) {
        k.Kind = 1;
        k.Number = n;
        return k;
    }
    k.Kind = 2;
    text->Text = value;
    text->IsAscii = true;
    text->Ascii.resize(value.size());
    char* out = text->Ascii.data();
    for (const QChar c : value) {
        const char16_t u = c.unicode();
        // One character outside ASCII makes the whole text go through QString's comparison, so the
        // half-filled lower-case copy is dropped.
        if (u >= 0x80) {
            text->IsAscii = false;
            text->Ascii.clear();
            return k;
        }
        *out++ = char(u >= u'A' && u <= u'Z' ? u + (u'a' - u'A') : u);
    }
    // Bytes past the end are zeros: a text that is the beginning of another
    // compares below it, and equal prefixes leave it to the whole texts.
    quint64 prefix = 0;
    // The first eight bytes are packed with the first one highest, so comparing numbers compares
    // texts: "AB" gives 0x6162000000000000. Each byte is below 0x80, so the top bit stays clear
    // and the signed Number keeps the order.
    for (qsizetype i = 0; i < 8; ++i)
        prefix = prefix << 8 | (i < text->Ascii.size() ? quint8(text->Ascii[i]) : 0);
    k.Ascii = true;
    k.Number = static_cast<qint64>(prefix);
    return k;
}

int JetTable::CompareTexts(const TextKey& a, const TextKey& b)
{
    // Without regard to case, ASCII texts differ only in their letters A to
    // Z, which compare as their lower case: byte by byte, then by length.
    if (a.IsAscii && b.IsAscii) {
        const qsizetype n = std::min(a.Ascii.size(), b.Ascii.size());
        const int c = n > 0 ? std::memcmp(a.Ascii.constData(), b.Ascii.constData(), static_cast<size_t>(n)) : 0;
        if (c != 0)
            return c < 0 ? -1 : 1;
        // Equal up to the shorter length: "Ab" comes before "abc".
        return a.Ascii.size() < b.Ascii.size() ? -1 : (a.Ascii.size() > b.Ascii.size() ? 1 : 0);
    }
    const int c = QString::compare(a.Text, b.Text, Qt::CaseInsensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// Returns -1 for a name the table does not have.
int JetTable::ColumnIndex(const QString& column) const
{
    // Callers name columns as the database spells them, nearly always: that
    // is one hash lookup, not a comparison without regard to case per column.
    if (m_exactColumns.empty()) {
        // Filled backwards, so that of two columns spelled alike the first one wins, as it does in
        // the scan below.
        for (int i = m_columns.size() - 1; i >= 0; --i)
            m_exactColumns[m_columns[i]] = i;
    }
    if (const auto it = m_exactColumns.find(column); it != m_exactColumns.end())
        return it->second;
    for (int i = 0; i < m_columns.size(); ++i) {
        if (QString::compare(m_columns[i], column, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// Looks for the index by the spelling given, then by its lower-case name, and builds the order
// only when both fail. Whichever way it is found, the order also becomes m_current. m_byName and
// m_current point into m_keyMaps, so its entries must stay where they are. An unknown index throws
// before m_current is changed.
const std::vector<qint32>& JetTable::OrderOf(const QString& index)
{
    // Walks switch between a few indexes, named as the table names them.
    if (const auto known = m_byName.find(index); known != m_byName.end()) {
        m_current = known->second;
        return m_current->Rows;
    }
    const QString mapKey = index.toLower();
    if (auto it = m_keyMaps.find(mapKey); it != m_keyMaps.end()) {
        m_current = &it->second;
        m_byName[index] = m_current;
        return it->second.Rows;
    }
    const auto info = std::find_if(m_indexes.cbegin(), m_indexes.cend(),
        [&](const JetIndex& i) { return QString::compare(i.Name, index, Qt::CaseInsensitive) == 0; });
    if (info == m_indexes.cend())
        throw JetError(QStringLiteral("The table %1 has no index %2.").arg(m_name, index));
    std::vector<int> columns;
    for (const QString& c : info->Columns)
        columns.push_back(ColumnIndex(c));
    // One pass over the table: every row's keys, then a stable sort so rows
    // of equal keys keep their stored order.
    const qsizetype width = static_cast<qsizetype>(columns.size());
    const size_t stride = static_cast<size_t>(width);
    // One flat array: key k of row r is at r * stride + k, so with two key columns the second key
    // of row 2 is at 5.
    std::vector<Key> keys(static_cast<size_t>(m_rowCount) * stride);
    // Texts first, pointed at once they have all been read.
    KeyMap map;
    std::vector<size_t> textKeys;
    for (qint32 r = 0; r < m_rowCount; ++r) {
        ReadRow(r);
        Key* rowKeys = keys.data() + static_cast<size_t>(r) * stride;
        for (qsizetype k = 0; k < width; ++k) {
            const int c = columns[static_cast<size_t>(k)];
            // An index column the table does not have keeps the default Key in every row, as an
            // empty cell does.
            if (c < 0)
                continue;
            if (const std::optional<qint64> n = CellInteger(c)) {
                rowKeys[k].Kind = 1;
                rowKeys[k].Number = *n;
                continue;
            }
            TextKey text;
            rowKeys[k] = MakeKey(CellText(c), &text);
            if (rowKeys[k].Kind == 2) {
                // Grows in step with map.Texts: entry i is the place in keys that text i belongs
                // to.
                textKeys.push_back(static_cast<size_t>(r) * stride + static_cast<size_t>(k));
                map.Texts.push_back(std::move(text));
            }
        }
    }
    // From here on the keys hold the addresses of elements of Texts, also after map has moved into
    // m_keyMaps.
    for (size_t i = 0; i < textKeys.size(); ++i)
        keys[textKeys[i]].Text = &map.Texts[i];
    map.Columns = width;
    map.Rows.resize(static_cast<size_t>(m_rowCount));
    std::iota(map.Rows.begin(), map.Rows.end(), 0);
    // An order of whole numbers alone keeps just the numbers, without kinds or texts. A table
    // without rows counts as one too.
    map.AllNumbers = std::all_of(keys.cbegin(), keys.cend(), [](const Key& k) { return k.Kind == 1; });
    if (map.AllNumbers) {
        std::vector<qint64> numbers(keys.size());
        std::transform(keys.cbegin(), keys.cend(), numbers.begin(), [](const Key& k) { return k.Number; });
        keys = {};
        // The sort moves only the row numbers in map.Rows; the keys stay at their stored row,
        // where this looks them up.
        const auto numbersBefore = [&numbers, stride](qint32 a, qint32 b) {
            const qint64* x = numbers.data() + static_cast<size_t>(a) * stride;
            const qint64* y = numbers.data() + static_cast<size_t>(b) * stride;
            return std::lexicographical_compare(x, x + stride, y, y + stride);
        };
        if (!std::is_sorted(map.Rows.begin(), map.Rows.end(), numbersBefore)) {
            std::stable_sort(map.Rows.begin(), map.Rows.end(), numbersBefore);
            // Puts the keys in index order too, since SeekKeys looks them up by position. Rows 0,
            // 1, 2 with keys 30, 10, 20 give Rows 1, 2, 0 and numbers 10, 20, 30.
            std::vector<qint64> sorted;
            sorted.reserve(numbers.size());
            for (qint32 r : map.Rows) {
                const qint64* row = numbers.data() + static_cast<size_t>(r) * stride;
                sorted.insert(sorted.end(), row, row + width);
            }
            numbers = std::move(sorted);
        }
        map.Numbers = std::move(numbers);
        auto [it, inserted] = m_keyMaps.emplace(mapKey, std::move(map));
        m_current = &it->second;
        m_byName[index] = m_current;
        // The build has read every row, so the row noted in m_row is no longer the one read last;
        // -1 makes StandAt read again.
        m_row = -1;
        return it->second.Rows;
    }
    const auto before = [&keys, width, stride](qint32 a, qint32 b) {
        return ComparePrefix(keys.data() + static_cast<size_t>(a) * stride, width,
                   keys.data() + static_cast<size_t>(b) * stride, width)
            < 0;
    };
    // Tables are often stored in the order of an index already: their rows
    // then keep it, as the stable sort would leave them.
    if (!std::is_sorted(map.Rows.begin(), map.Rows.end(), before)) {
        std::stable_sort(map.Rows.begin(), map.Rows.end(), before);
        std::vector<Key> sorted;
        sorted.reserve(keys.size());
        for (qint32 r : map.Rows) {
            const Key* row = keys.data() + static_cast<size_t>(r) * stride;
            sorted.insert(sorted.end(), row, row + width);
        }
        keys = std::move(sorted);
    }
    map.Keys = std::move(keys);
    auto [it, inserted] = m_keyMaps.emplace(mapKey, std::move(map));
    m_current = &it->second;
    m_byName[index] = m_current;
    m_row = -1;
    return it->second.Rows;
}

// An empty name goes back to stored order. The position becomes -1 and no row is read; MoveFirst
// or Seek then stands on one.
void JetTable::SetIndex(const QString& name)
{
    if (m_current && name == m_indexName) {
        m_position = -1;
        return;
    }
    if (name.isEmpty()) {
        m_current = nullptr;
        m_indexName.clear();
        m_position = -1;
        return;
    }
    // Throws for an unknown index before the name and position change, so the earlier choice
    // stays.
    OrderOf(name);
    m_indexName = name;
    m_position = -1;
}

void JetTable::StandAt(qint32 position)
{
    m_position = position;
    if (AtEnd())
        return;
    // With an index the position is looked up in Rows; without one it is the stored row itself. A
    // row already read is not read again.
    const qint32 row = m_current ? m_current->Rows[static_cast<size_t>(position)] : position;
    if (row != m_row) {
        ReadRow(row);
        m_row = row;
    }
}

void JetTable::MoveFirst()
{
    StandAt(0);
}

void JetTable::MoveNext()
{
    if (!AtEnd())
        StandAt(m_position + 1);
}

// Only the sought keys count: a search for (5) finds (5, 1) and (5, 2) equal. A key the row lacks
// compares as the default Key.
int JetTable::ComparePrefix(const Key* row, qsizetype rowKeys, const Key* sought, qsizetype soughtKeys)
{
    static const Key none;
    for (qsizetype i = 0; i < soughtKeys; ++i) {
        const int c = CompareKeys(i < rowKeys ? row[i] : none, sought[i]);
        if (c != 0)
            return c;
    }
    return 0;
}

bool JetTable::Seek(const QVariant& key)
{
    return Seek(SeekKind::Equal, {key});
}

bool JetTable::Seek(SeekKind kind, const QVariantList& keys)
{
    // Set before the checks, so every failed search leaves no match and a position past the last
    // row.
    m_noMatch = true;
    m_position = m_rowCount;
    if (!m_current || keys.isEmpty() || keys.size() > 3)
        return false;
    if (keys.size() > m_current->Columns)
        return false;
    Key sought[3];
    TextKey texts[3];
    qsizetype count = 0;
    for (const QVariant& k : keys) {
        Key& key = sought[count];
        TextKey& text = texts[count++];
        // The key is already counted, so a NULL keeps its place among the keys as a default Key.
        if (k.isNull())
            continue;
        if (const int type = k.typeId(); type == QMetaType::Int || type == QMetaType::LongLong
            || type == QMetaType::UInt || type == QMetaType::Short || type == QMetaType::UShort) {
            // A whole number is the number its text would read as.
            key.Kind = 1;
            key.Number = k.toLongLong();
        } else {
            key = MakeKey(k.toString(), &text);
            // Points into the local texts array, which lives until SeekKeys has returned.
            key.Text = &text;
        }
    }
    return SeekKeys(kind, sought, count);
}

bool JetTable::Seek(SeekKind kind, std::initializer_list<qint64> keys)
{
    m_noMatch = true;
    m_position = m_rowCount;
    if (!m_current || keys.size() == 0 || keys.size() > 3 || static_cast<qsizetype>(keys.size()) > m_current->Columns)
        return false;
    Key sought[3];
    qsizetype count = 0;
    for (qint64 k : keys) {
        sought[count].Kind = 1;
        sought[count++].Number = k;
    }
    return SeekKeys(kind, sought, count);
}

// Needs m_current set and no more keys than the index has columns; both callers check this and set
// the failed state first.
bool JetTable::SeekKeys(SeekKind kind, const Key* sought, qsizetype count)
{
    const KeyMap& map = *m_current;
    const qsizetype rows = static_cast<qsizetype>(map.Rows.size());
    const auto compare = [&map, sought, count](qsizetype position) {
        return map.AllNumbers ? CompareNumbers(map.NumbersOf(static_cast<size_t>(position)), sought, count)
                              : ComparePrefix(map.KeysOf(static_cast<size_t>(position)), map.Columns, sought, count);
    };
    // The first row, in index order, not below the sought keys.
    qsizetype lo = 0;
    // Halving ends on the first of equal rows: with keys 10, 20, 20, 30 a search for 20 tries
    // positions 2, 1 and 0 and ends at 1.
    qsizetype hi = rows;
    while (lo < hi) {
        const qsizetype mid = lo + (hi - lo) / 2;
        if (compare(mid) < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    // A search for 25 in those keys ends at 30, which Equal refuses and any other kind accepts.
    // Past the last row every kind fails.
    if (lo == rows || (kind == SeekKind::Equal && compare(lo) != 0))
        return false;
    m_noMatch = false;
    StandAt(static_cast<qint32>(lo));
    return true;
}

QString JetTable::Text(const QString& column)
{
    if (AtEnd())
        return {};
    return Text(ColumnIndex(column));
}

QString JetTable::Text(int column)
{
    if (AtEnd() || column < 0 || column >= m_columns.size())
        return {};
    return CellText(column);
}

// Gives nothing at the end, for an unknown column, or for a value that is empty or longer than
// cap.
std::optional<QByteArray> JetTable::Bytes(const QString& column, qint64 cap)
{
    if (AtEnd())
        return std::nullopt;
    const int c = ColumnIndex(column);
    return c < 0 ? std::nullopt : CellBytes(c, cap);
}

std::optional<QByteArray> JetTable::CellBytes(int column, qint64 cap)
{
    const QByteArray bytes = CellText(column).toUtf8();
    // The cap counts UTF-8 bytes, not characters.
    if (bytes.isEmpty() || bytes.size() > cap)
        return std::nullopt;
    return bytes;
}

qint64 JetTable::Integer(const QString& column)
{
    // Column -1 makes the other overload return 0.
    return Integer(AtEnd() ? -1 : ColumnIndex(column));
}

// Tries the cell's own integer, then its text as a whole number, as a real number and as "true". A
// result of 0 can therefore also mean no row, no such column or an unreadable text.
qint64 JetTable::Integer(int column)
{
    if (AtEnd() || column < 0 || column >= m_columns.size())
        return 0;
    if (const std::optional<qint64> n = CellInteger(column))
        return *n;
    const QString t = CellText(column).trimmed();
    bool ok = false;
    const qint64 n = t.toLongLong(&ok);
    if (ok)
        return n;
    const double d = t.toDouble(&ok);
    // The cast cuts towards zero: "12.7" gives 12 and "-3.9" gives -3.
    if (ok)
        return static_cast<qint64>(d);
    if (QString::compare(t, QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return 1;
    return 0;
}

} // namespace jet
