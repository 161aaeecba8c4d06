/*
 * Maps person numbers to row keys and back, and reads columns of a person's row. Load fills an
 * array with the keys, and with the names if that option is on, and sorts it by key; a person
 * number is the position in that sorted array. Column reads go through StandOn, which remembers
 * the current row and so avoids repeated seeks. CachedName answers from the array without using
 * the table.
 */
#include "WBRNTabInd.h"

#include "JetTable.h"
#include "PendingMessages.h"
#include "RecordBytes.h"
#include "WABSArrayIndex.h"
#include "WOptions.h"

#include <cstring>
#include <vector>

namespace {

// Record size without names. The key lies at byte 4 and names, if kept, start at byte 8.
constexpr int kPlainSize = 8;
// Names are kept as UTF-16 code units, so no character of the file is lost.
constexpr int kCachedSize
    = 8 + 2 * (WBRNTabInd::SurnameWidth + WBRNTabInd::GivenWidth + WBRNTabInd::PrefixWidth + WBRNTabInd::TitleWidth);

// The difference is taken in 64 bits because two 32-bit keys can overflow: 2147483647 minus -1
// does not fit in 32.
int CompareIds(const void* a, const void* b, void*)
{
    const qint64 d = static_cast<qint64>(sx::GetI32(static_cast<const char*>(a) + 4))
        - sx::GetI32(static_cast<const char*>(b) + 4);
    return d < 0 ? -1 : (d > 0 ? 1 : 0);
}

// Writes at most width code units and no end mark, so the target must be zeroed beforehand for
// GetText to find the end.
void PutText(char* p, const QString& text, int width)
{
    const QString cut = text.left(width);
    for (int i = 0; i < cut.size(); ++i)
        sx::PutU16(p + 2 * i, cut[i].unicode());
}

QString GetText(const char* p, int width)
{
    QString s;
    // Stops at a zero or at the full width, since a text that fills its field has no zero after
    // it.
    for (int i = 0; i < width; ++i) {
        const quint16 c = sx::GetU16(p + 2 * i);
        if (c == 0)
            break;
        s.append(QChar(c));
    }
    return s;
}

} // namespace

WBRNTabInd::WBRNTabInd(WBRNCollection* collection, jet::JetTableSource& database)
        : WBRNTable(collection, database, QStringLiteral("TBLIR"),
            WOptions::GetBool(WOpt::BRNCacheNames) ? kCachedSize : kPlainSize),
          m_cacheNames(WOptions::GetBool(WOpt::BRNCacheNames))
{
}

void WBRNTabInd::Load()
{
    const qint32 size = m_array->RecordSize();
    std::vector<char> rec(static_cast<size_t>(size));
    qint32 rows = 0;
    for (m_table->MoveFirst(); !m_table->AtEnd(); m_table->MoveNext()) {
        const qint32 id = Int(QStringLiteral("IDIR"));
        if (id != 0) {
            // One buffer serves all rows. Without clearing it, "Li" written after "Smith" would
            // read back as "Liith".
            std::fill(rec.begin(), rec.end(), '\0');
            sx::PutI32(rec.data() + 4, id);
            if (m_cacheNames) {
                char* p = rec.data() + 8;
                PutText(p, Text(QStringLiteral("Surname")), SurnameWidth);
                // Moves by the full field width, not the text's length, so the next field starts
                // at the same place in every record.
                p += 2 * SurnameWidth;
                PutText(p, Text(QStringLiteral("GivenName")), GivenWidth);
                p += 2 * GivenWidth;
                PutText(p, Text(QStringLiteral("prefix")), PrefixWidth);
                p += 2 * PrefixWidth;
                PutText(p, Text(QStringLiteral("title")), TitleWidth);
            }
            m_array->Append(rec.data());
        }
        // A false result stops the load, and the rows read up to then are still sorted and
        // counted.
        if (!RowStep(rows, true))
            break;
    }
    m_count = m_array->Count();
    m_array->Sort(CompareIds, nullptr);
    UseIndex(QStringLiteral("IDIR"));
    // The remembered row is forgotten, because loading has moved the table.
    m_currentId = 0;
}

// Gives 0 when the number has no record.
qint32 WBRNTabInd::IdOf(qint32 n) const
{
    const char* r = ArrayRecord(n);
    return r ? sx::GetI32(r + 4) : 0;
}

// The reverse of IdOf, by a search in the sorted array.
qint32 WBRNTabInd::NumberOfId(qint32 id) const
{
    if (id == 0 || m_count == 0)
        return 0;
    // Eight bytes are enough even when records hold names, as CompareIds looks no further than the
    // key.
    char key[8] = {};
    sx::PutI32(key + 4, id);
    return m_array->Find(CompareIds, key);
}

bool WBRNTabInd::StandOn(qint32 id)
{
    // Skips the seek when several columns of one person are read in turn. It relies on the table
    // not being moved elsewhere without m_currentId being reset.
    if (id != 0 && id == m_currentId)
        return true;
    if (!SeekRow(id)) {
        // The table no longer stands on the remembered row.
        m_currentId = 0;
        return false;
    }
    m_currentId = id;
    return true;
}

QString WBRNTabInd::FieldText(qint32 id, const QString& column)
{
    return StandOn(id) ? Text(column) : QString();
}

qint32 WBRNTabInd::FieldInt(qint32 id, const QString& column)
{
    return StandOn(id) ? Int(column) : 0;
}

// Returns false, with the outputs untouched, when names are not cached or the number has no
// record; WBRNName then reads the row.
bool WBRNTabInd::CachedName(qint32 n, QString& surname, QString& given, QString& prefix, QString& title) const
{
    const char* r = m_cacheNames ? ArrayRecord(n) : nullptr;
    if (!r)
        return false;
    // The order and widths here must match what Load writes.
    const char* p = r + 8;
    surname = GetText(p, SurnameWidth);
    p += 2 * SurnameWidth;
    given = GetText(p, GivenWidth);
    p += 2 * GivenWidth;
    prefix = GetText(p, PrefixWidth);
    p += 2 * PrefixWidth;
    title = GetText(p, TitleWidth);
    return true;
}
