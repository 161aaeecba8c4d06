/*
 * Builds a Jet 4 database page by page in memory and then writes it out in one go. WriteJet4 hands
 * out page numbers from a single counter, encodes the rows into data pages, records those pages in
 * usage maps, and only then builds the table definitions, which quote the numbers found before.
 * The order matters: a definition needs its map rows, a map needs its data pages, and the
 * catalog's rows need the definition page of every table. Any step that cannot fit its data throws
 * WriteError, which WriteJet4 turns into false and a message.
 */
#include "Jet4Writer.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>

#include <array>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace jet::testing {

namespace {

constexpr int kPage = 4096;
constexpr int kDataHeader = 14; // type, 1, free space, table page, 4 unknown, row count
constexpr int kCatalogPage = 2;

// Carries a failure from any depth of the page building to the one catch in WriteJet4; its text
// becomes the caller's error message.
struct WriteError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The Put functions overwrite bytes at an offset that must already exist, the Add functions
// append. Both split numbers by shifting, low byte first, so the result does not depend on the
// byte order of the machine.
void Put8(QByteArray& b, int at, quint8 v)
{
    b[at] = char(v);
}
void Put16(QByteArray& b, int at, quint16 v)
{
    b[at] = char(v & 0xFF);
    b[at + 1] = char(v >> 8);
}
void Put32(QByteArray& b, int at, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((v >> (8 * i)) & 0xFF);
}
void Add8(QByteArray& b, quint8 v)
{
    b.append(char(v));
}
void Add16(QByteArray& b, quint16 v)
{
    b.append(char(v & 0xFF));
    b.append(char(v >> 8));
}
void Add32(QByteArray& b, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b.append(char((v >> (8 * i)) & 0xFF));
}

// Jet 4 text: UCS-2, little-endian, without compression.
QByteArray Ucs2(const QString& s)
{
    QByteArray b;
    // A character outside the basic plane is two QChars here and so takes four bytes.
    for (QChar c : s)
        Add16(b, c.unicode());
    return b;
}

// Compressed when every character is one byte (a zero byte would switch the
// compression); else as it is.
QByteArray CompressedText(const QString& s)
{
    // The two lead bytes mark the text as compressed: "AB" becomes FF FE 41 42 instead of 41 00 42
    // 00. One unsuitable character discards what was built and encodes the whole text
    // uncompressed.
    QByteArray b("\xFF\xFE", 2);
    for (QChar c : s) {
        if (c.unicode() == 0 || c.unicode() > 0xFF)
            return Ucs2(s);
        b.append(char(c.unicode()));
    }
    return b;
}

// Works in place, repeating the four key bytes over the 256 steps of the key schedule. RC4 is an
// XOR with a key stream, so a second call with the same range and key restores the data.
void Rc4(QByteArray& data, int from, int length, const std::array<quint8, 4>& key)
{
    std::array<quint8, 256> s {};
    for (int i = 0; i < 256; ++i)
        s[i] = quint8(i);
    for (int i = 0, j = 0; i < 256; ++i) {
        j = (j + s[i] + key[i % 4]) & 0xFF;
        std::swap(s[i], s[j]);
    }
    for (int n = 0, i = 0, j = 0; n < length; ++n) {
        i = (i + 1) & 0xFF;
        j = (j + s[i]) & 0xFF;
        std::swap(s[i], s[j]);
        data[from + n] = char(quint8(data[from + n]) ^ s[(s[i] + s[j]) & 0xFF]);
    }
}

// Page 0: the version, and the header block (code page, no encryption key,
// the General sort order) stored the way the engine keeps it, RC4-masked.
QByteArray DefinitionPage()
{
    QByteArray p(kPage, '\0');
    Put8(p, 1, 1);
    const QByteArray id("Standard Jet DB");
    std::memcpy(p.data() + 4, id.constData(), size_t(id.size()));
    Put32(p, 0x14, 1); // Jet 4
    Put16(p, 0x3C, 0x04E4);
    Put32(p, 0x3E, 0);
    Put32(p, 0x6E, 0x0409);
    // Must come after the fields are set. It covers bytes 0x18 to 0x97, which include those at
    // 0x3C, 0x3E and 0x6E; the name at 4 and the version at 0x14 lie before it and stay readable.
    Rc4(p, 0x18, 128, {0xC7, 0xDA, 0x39, 0x6B});
    return p;
}

// Yes/No counts as fixed although it has no bytes in the fixed area: its length of 0 leaves the
// offset of the next column unchanged.
bool IsFixed(Jet4Type t)
{
    return t != Jet4Type::Text && t != Jet4Type::Memo && t != Jet4Type::Ole;
}

int FixedLength(Jet4Type t)
{
    switch (t) {
    case Jet4Type::Byte:
        return 1;
    case Jet4Type::Integer:
        return 2;
    case Jet4Type::LongInteger:
        return 4;
    case Jet4Type::DateTime:
        return 8;
    default:
        return 0; // Yes/No lives in the null mask
    }
}

// Where each column sits in a row.
struct Layout {
    std::vector<int> fixedOffset; // from the start of the fixed area
    std::vector<int> varIndex; // -1 for fixed columns
    int fixedSize = 0;
    int varCount = 0;
};

// For the columns LongInteger, Text, YesNo, Integer the fixed offsets are 0, 0, 4, 4 with a fixed
// size of 6, and the variable indexes are -1, 0, -1, -1. The 0 offset of the Text column is only a
// filler that keeps both lists parallel to the columns.
Layout LayoutOf(const Jet4Table& t)
{
    Layout l;
    for (const Jet4Column& c : t.Columns) {
        if (IsFixed(c.Type)) {
            l.fixedOffset.push_back(l.fixedSize);
            l.varIndex.push_back(-1);
            l.fixedSize += FixedLength(c.Type);
        } else {
            l.fixedOffset.push_back(0);
            l.varIndex.push_back(l.varCount++);
        }
    }
    return l;
}

double OleDate(const QDateTime& when)
{
    // Days since 30 December 1899, the time of day as the fraction.
    const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC);
    // The clock reading is relabelled as UTC, not converted, so neither time zone nor daylight
    // saving shifts the stored value. Noon on 1 January 1900 gives 2.5.
    const QDateTime local(when.date(), when.time(), Qt::UTC);
    return double(epoch.msecsTo(local)) / 86400000.0;
}

// Long values that do not stand in their row go to pages of their own, a
// chunk a page: the first chunk's page and row in the value's header, each
// chunk led by the page and row of the next (0 after the last).
class LongValues {
public:
    // Holds a reference to the caller's page counter, which must outlive this object: long-value
    // pages take their numbers from the same sequence as the pages around them.
    explicit LongValues(quint32& next) : m_next(next) { }

    // The 12-byte header of a value stored on long-value pages.
    QByteArray Store(const QByteArray& value)
    {
        constexpr int kChunk = kPage - kDataHeader - 2 - 4;
        // Rounds up, with at least one chunk even for an empty value. A chunk holds 4096 - 14 - 2
        // - 4 = 4076 bytes, so 5000 bytes make two chunks, of 4076 and 924.
        const int chunks = std::max(1, int((value.size() + kChunk - 1) / kChunk));
        const quint32 first = m_next;
        for (int i = 0; i < chunks; ++i) {
            const quint32 page = m_next++;
            QByteArray row;
            // The next chunk is on page + 1 because nothing else draws from the counter during
            // this loop. The page number sits above a low byte for the row, which is 0 as each of
            // these pages holds one row: page 7 is written as 0x700.
            Add32(row, i + 1 < chunks ? ((page + 1) << 8) : 0u);
            row += value.mid(qsizetype(i) * kChunk, kChunk);
            QByteArray p(kPage, '\0');
            Put8(p, 0, 0x01);
            Put8(p, 1, 0x01);
            p.replace(4, 4, QByteArrayLiteral("LVAL"));
            const int at = kPage - int(row.size());
            std::memcpy(p.data() + at, row.constData(), size_t(row.size()));
            Put16(p, kDataHeader, quint16(at));
            Put16(p, 12, 1);
            Put16(p, 2, quint16(at - (kDataHeader + 2)));
            m_pages.emplace_back(page, p);
        }
        QByteArray header;
        Add32(header, quint32(value.size()) & 0x00FFFFFFu); // flags 0: pages chained
        Add32(header, first << 8);
        Add32(header, 0);
        return header;
    }

    const std::vector<std::pair<quint32, QByteArray>>& Pages() const { return m_pages; }

private:
    quint32& m_next;
    std::vector<std::pair<quint32, QByteArray>> m_pages;
};

// Counted in bytes of the encoded value, so a memo stays in its row up to 1000 UTF-16 units.
// Several inline values together can still exceed the page limit checked at the end of Row.
constexpr int kInlineLimit = 2000;

QByteArray Row(const Jet4Table& t, const Layout& l, const QVariantList& values, LongValues& longValues)
{
    const int n = int(t.Columns.size());
    QByteArray fixed(l.fixedSize, '\0');
    std::vector<QByteArray> vars(size_t(l.varCount));
    QByteArray mask((n + 7) / 8, '\0');
    for (int i = 0; i < n; ++i) {
        const Jet4Column& c = t.Columns[i];
        const QVariant v = i < values.size() ? values[i] : QVariant();
        const bool null = !v.isValid() || v.isNull();
        // The mask bit is the value itself, so a null and a false Yes/No are stored alike.
        if (c.Type == Jet4Type::YesNo) {
            if (!null && v.toBool())
                mask[i / 8] = char(quint8(mask[i / 8]) | (1 << (i % 8)));
            continue;
        }
        // A null leaves its fixed bytes at zero, or its variable part empty, so that the offsets
        // of the other columns hold.
        if (null)
            continue;
        // A set bit means the column has a value. Column 9, counted from 0, is bit 1 of mask byte
        // 1.
        mask[i / 8] = char(quint8(mask[i / 8]) | (1 << (i % 8)));
        const int at = l.fixedOffset[size_t(i)];
        switch (c.Type) {
        case Jet4Type::Byte:
            // The integer cases keep only the low bytes of a value outside their range, without an
            // error: 300 in a Byte column is stored as 44.
            Put8(fixed, at, quint8(v.toInt()));
            break;
        case Jet4Type::Integer:
            Put16(fixed, at, quint16(qint16(v.toInt())));
            break;
        case Jet4Type::LongInteger:
            Put32(fixed, at, quint32(qint32(v.toLongLong())));
            break;
        case Jet4Type::DateTime: {
            const double d = OleDate(v.toDateTime());
            // The double is copied bit for bit into an integer so that its eight bytes can be
            // written low byte first.
            quint64 bits = 0;
            std::memcpy(&bits, &d, sizeof bits);
            for (int k = 0; k < 8; ++k)
                Put8(fixed, at + k, quint8((bits >> (8 * k)) & 0xFF));
            break;
        }
        case Jet4Type::Text: {
            // Cut in characters before encoding, which keeps the uncompressed text within the
            // TextLength * 2 bytes that TableDefinition declares.
            const QString s = v.toString().left(c.TextLength);
            vars[size_t(l.varIndex[size_t(i)])] = c.Compressed ? CompressedText(s) : Ucs2(s);
            break;
        }
        case Jet4Type::Memo: {
            // Kept inline, after its 12-byte header.
            const QByteArray text = Ucs2(v.toString());
            // Only the 12-byte header that Store returns goes into the row; the text itself moves
            // to pages of its own.
            if (text.size() > kInlineLimit) {
                vars[size_t(l.varIndex[size_t(i)])] = longValues.Store(text);
                break;
            }
            QByteArray m;
            Add32(m, quint32(text.size()) | 0x80000000u);
            Add32(m, 0);
            Add32(m, 0);
            m += text;
            vars[size_t(l.varIndex[size_t(i)])] = m;
            break;
        }
        case Jet4Type::Ole: {
            // Kept inline, after its 12-byte header, like a short memo.
            const QByteArray bytes = v.toByteArray();
            if (bytes.size() > kInlineLimit) {
                vars[size_t(l.varIndex[size_t(i)])] = longValues.Store(bytes);
                break;
            }
            QByteArray m;
            Add32(m, quint32(bytes.size()) | 0x80000000u);
            Add32(m, 0);
            Add32(m, 0);
            m += bytes;
            vars[size_t(l.varIndex[size_t(i)])] = m;
            break;
        }
        default:
            break;
        }
    }
    // The parts follow in this order: column count, fixed area, variable values, their offsets,
    // null mask. A LongInteger and an uncompressed Text "AB" give 2 + 4 bytes, the text at offset
    // 6 and its end at 10; then 10, 6 and the count 1 as 16-bit numbers, and the mask 0x03, 17
    // bytes in all.
    QByteArray row;
    Add16(row, quint16(n));
    row += fixed;
    if (l.varCount > 0) {
        std::vector<int> starts;
        for (const QByteArray& v : vars) {
            starts.push_back(int(row.size()));
            row += v;
        }
        Add16(row, quint16(row.size())); // the end of the variable data
        // The start offsets are stored last column first, so they run on downwards from the end
        // offset written before them.
        for (int k = l.varCount - 1; k >= 0; --k)
            Add16(row, quint16(starts[size_t(k)]));
        Add16(row, quint16(l.varCount));
    }
    row += mask;
    // The limit is 4080 bytes, the room on a page that holds one row. DataPages relies on it: a
    // longer row would fit on no page and its loop would not end.
    if (row.size() > kPage - kDataHeader - 2)
        throw WriteError("a row is too long for a page");
    return row;
}

// Rows packed into data pages of one table, stored from the end of each
// page towards its header.
std::vector<QByteArray> DataPages(const std::vector<QByteArray>& rows, quint32 tablePage)
{
    std::vector<QByteArray> pages;
    size_t next = 0;
    while (next < rows.size()) {
        QByteArray p(kPage, '\0');
        Put8(p, 0, 0x01);
        Put8(p, 1, 0x01);
        Put32(p, 4, tablePage);
        int end = kPage;
        int count = 0;
        while (next < rows.size()) {
            const QByteArray& r = rows[next];
            // The room the header would need with this row's pointer added. Rows grow down from
            // the page end and pointers grow up from byte 14; the page is full when they would
            // meet.
            const int header = kDataHeader + 2 * (count + 1);
            if (end - int(r.size()) < header)
                break;
            end -= int(r.size());
            std::memcpy(p.data() + end, r.constData(), size_t(r.size()));
            Put16(p, kDataHeader + 2 * count, quint16(end));
            ++count;
            ++next;
        }
        Put16(p, 12, quint16(count));
        // Two rows of 100 bytes start at 3996 and 3896; the header then ends at 18, which leaves
        // 3878 bytes free.
        Put16(p, 2, quint16(end - (kDataHeader + 2 * count)));
        pages.push_back(p);
    }
    return pages;
}

// A page usage map of the inline kind: the first page and one bit a page.
QByteArray UsageMap(quint32 firstPage, int pageCount)
{
    QByteArray m;
    Add8(m, 0);
    Add32(m, firstPage);
    // At least one byte of bits, so a map without pages is still complete. First page 5 and three
    // pages give the byte 0x07, meaning pages 5, 6 and 7; the data pages of a table must therefore
    // be consecutive.
    QByteArray bits(std::max(1, (pageCount + 7) / 8), '\0');
    for (int i = 0; i < pageCount; ++i)
        bits[i / 8] = char(quint8(bits[i / 8]) | (1 << (i % 8)));
    return m + bits;
}

// Collects what the passes of WriteJet4 find out about one table, for TableDefinition to use at
// the end. The table pointer refers to the caller's list or, for the catalog, to own in the same
// object, so a plan must not be moved once that pointer is set.
struct Planned {
    const Jet4Table* table;
    Jet4Table own; // for the catalog
    quint32 tdefPage = 0;
    std::vector<quint32> indexPages;
    std::vector<QByteArray> data;
    quint32 firstDataPage = 0;
    int usedMapRow = 0;
    int freeMapRow = 0;
};

// Needs a finished plan, with index pages and map rows known. The blocks are appended in a fixed
// order: header, index row counts, columns, column names, index columns, index entries, index
// names and an end mark. Index blocks and names keep the order of t.Indexes, by which they belong
// together.
QByteArray TableDefinition(const Jet4Table& t, const Planned& plan, bool system)
{
    const Layout l = LayoutOf(t);
    QByteArray d;
    // Header and definition block; lengths are filled in at the end.
    Add8(d, 0x02);
    Add8(d, 0x01);
    Add16(d, 0);
    Add32(d, 0); // no next page
    Add32(d, 0); // definition length
    Add32(d, 0);
    Add32(d, quint32(t.Rows.size()));
    Add32(d, 0); // next autonumber
    Add8(d, 0x01);
    Add8(d, 0);
    Add16(d, 0);
    Add32(d, 0);
    Add32(d, 0);
    Add32(d, 0);
    Add8(d, system ? 0x53 : 0x4E);
    Add16(d, quint16(t.Columns.size()));
    Add16(d, quint16(l.varCount));
    Add16(d, quint16(t.Columns.size()));
    Add32(d, quint32(t.Indexes.size()));
    Add32(d, quint32(t.Indexes.size()));
    // A map is named by page and row, with the row in the low byte: row 3 on page 1 is 0x103.
    Add32(d, quint32((1u << 8) | quint32(plan.usedMapRow)));
    Add32(d, quint32((1u << 8) | quint32(plan.freeMapRow)));
    for (qsizetype i = 0; i < t.Indexes.size(); ++i) {
        Add32(d, 0);
        Add32(d, quint32(t.Rows.size()));
        Add32(d, 0);
    }
    for (int i = 0; i < int(t.Columns.size()); ++i) {
        const Jet4Column& c = t.Columns[i];
        const bool fixed = IsFixed(c.Type);
        Add8(d, quint8(c.Type));
        Add32(d, 0);
        Add16(d, quint16(i));
        Add16(d, quint16(fixed ? 0 : l.varIndex[size_t(i)]));
        Add16(d, quint16(i));
        const bool text = c.Type == Jet4Type::Text || c.Type == Jet4Type::Memo;
        Add16(d, text ? 0x0409 : 0);
        Add16(d, 0);
        Add8(d, fixed ? 0x03 : 0x02);
        Add8(d, 0);
        Add32(d, 0);
        Add16(d, quint16(fixed ? l.fixedOffset[size_t(i)] : 0));
        // The declared length in bytes: a Text of 255 characters gives 510, Memo and Ole give 0.
        // Yes/No declares 1 although it takes no bytes in the fixed area.
        Add16(d,
            quint16(c.Type == Jet4Type::Text    ? c.TextLength * 2
                    : !IsFixed(c.Type)          ? 0
                    : c.Type == Jet4Type::YesNo ? 1
                                                : FixedLength(c.Type)));
    }
    for (const Jet4Column& c : t.Columns) {
        const QByteArray name = Ucs2(c.Name);
        Add16(d, quint16(name.size()));
        d += name;
    }
    // Matches names without regard to case and returns the position of the column, the same number
    // the column block stores. An unknown name makes WriteJet4 fail.
    auto columnNumber = [&t](const QString& name) {
        for (int i = 0; i < int(t.Columns.size()); ++i) {
            if (QString::compare(t.Columns[i].Name, name, Qt::CaseInsensitive) == 0)
                return i;
        }
        throw WriteError("an index names a column the table lacks");
    };
    for (qsizetype i = 0; i < t.Indexes.size(); ++i) {
        const Jet4Index& x = t.Indexes[i];
        if (x.Columns.size() > 10)
            throw WriteError("an index has more than ten columns");
        Add32(d, 0);
        // The block has ten column slots whatever the index uses; those left over are filled with
        // 0xFFFF so that the fields after them keep their place.
        for (int k = 0; k < 10; ++k) {
            if (k < x.Columns.size()) {
                Add16(d, quint16(columnNumber(x.Columns[k])));
                Add8(d, 0x01);
            } else {
                Add16(d, 0xFFFF);
                Add8(d, 0);
            }
        }
        Add32(d, 0);
        // indexPages runs parallel to t.Indexes, as placeDefinition adds one page for each index
        // in the same order.
        Add32(d, plan.indexPages[size_t(i)]);
        Add8(d, x.Primary ? 0x09 : 0);
        for (int k = 0; k < 9; ++k)
            Add8(d, 0);
    }
    for (qsizetype i = 0; i < t.Indexes.size(); ++i) {
        Add32(d, 0);
        Add32(d, quint32(i));
        Add32(d, quint32(i));
        Add8(d, 0);
        Add32(d, 0xFFFFFFFFu);
        Add32(d, 0);
        Add8(d, 0);
        Add8(d, 0);
        Add8(d, t.Indexes[i].Primary ? 0x01 : 0x00);
        Add32(d, 0);
    }
    for (const Jet4Index& x : t.Indexes) {
        const QByteArray name = Ucs2(x.Name);
        Add16(d, quint16(name.size()));
        d += name;
    }
    Add16(d, 0xFFFF);
    if (d.size() > kPage)
        throw WriteError("a table definition is too long for one page");
    // Both lengths must be taken before the block is padded to a full page. A definition of 600
    // bytes gives 3496 free bytes and a length of 592, which leaves out the first eight bytes.
    Put16(d, 2, quint16(kPage - d.size()));
    Put32(d, 8, quint32(d.size() - 8));
    d.resize(kPage, '\0');
    return d;
}

// An index page with no entries: a leaf that is its own tail.
QByteArray EmptyLeaf(quint32 tablePage)
{
    // The page stays without entries however many rows the table has, so only the table's data
    // pages lead to its rows.
    QByteArray p(kPage, '\0');
    Put8(p, 0, 0x04);
    Put8(p, 1, 0x01);
    Put16(p, 2, quint16(kPage - 0x1E0));
    Put32(p, 4, tablePage);
    return p;
}

} // namespace

QList<Jet4Column> Jet4Columns(const QStringList& names, const QString& typeLetters)
{
    QList<Jet4Column> columns;
    for (qsizetype i = 0; i < names.size(); ++i) {
        // Letters go by position and are case-sensitive; a missing or unknown one means plain
        // Text. Three names with "LC" give a LongInteger, a compressed Text and a plain Text,
        // since C falls through to the default type and only sets the compression flag below.
        const QChar letter = i < typeLetters.size() ? typeLetters[i] : QLatin1Char('T');
        Jet4Type type = Jet4Type::Text;
        switch (letter.toLatin1()) {
        case 'L':
            type = Jet4Type::LongInteger;
            break;
        case 'I':
            type = Jet4Type::Integer;
            break;
        case 'B':
            type = Jet4Type::Byte;
            break;
        case 'Y':
            type = Jet4Type::YesNo;
            break;
        case 'M':
            type = Jet4Type::Memo;
            break;
        case 'D':
            type = Jet4Type::DateTime;
            break;
        case 'O':
            type = Jet4Type::Ole;
            break;
        default:
            break;
        }
        columns.append({names[i], type, 255, letter == QLatin1Char('C')});
    }
    return columns;
}

bool WriteJet4(const QString& path, const QList<Jet4Table>& tables, QString* error, Jet4Layout layout)
{
    try {
        // The catalog first (its definition is always page 2), then each
        // table's definition and empty index pages, then the data pages of
        // every table; or, table by table, the catalog's data and then each
        // table's definition, index pages and data together. Page 1 holds the
        // usage maps.
        std::vector<Planned> plans(size_t(tables.size()) + 1);
        // The vector has its full size from the start, so this reference and the pointer to
        // catalog.own stay valid.
        Planned& catalog = plans[0];
        catalog.own.Name = QStringLiteral("MSysObjects");
        catalog.own.Columns = Jet4Columns({QStringLiteral("Id"), QStringLiteral("ParentId"), QStringLiteral("Name"),
                                              QStringLiteral("Type"), QStringLiteral("Flags")},
            QStringLiteral("LLTIL"));
        catalog.own.Columns.append({QStringLiteral("LvProp"), Jet4Type::Ole, 0});
        catalog.table = &catalog.own;
        catalog.tdefPage = kCatalogPage;
        // The next free page number. Everything after page 2 is numbered from it, so at the end it
        // equals the number of pages in the file.
        quint32 next = kCatalogPage + 1;
        for (qsizetype i = 0; i < tables.size(); ++i)
            plans[size_t(i) + 1].table = &tables[i];
        // A table with two indexes that starts at page 3 gets its definition on 3 and its leaves
        // on 4 and 5.
        auto placeDefinition = [&](Planned& p) {
            p.tdefPage = next++;
            for (qsizetype k = 0; k < p.table->Indexes.size(); ++k)
                p.indexPages.push_back(next++);
        };
        // Clears the rows first because the table-by-table layout calls it twice, the second time
        // with the real definition pages.
        auto catalogRows = [&] {
            catalog.own.Rows.clear();
            // The flags value exceeds a signed 32-bit integer, so it travels as a 64-bit one; Row
            // then keeps its low 32 bits unchanged.
            catalog.own.Rows.append(
                {kCatalogPage, 0, QStringLiteral("MSysObjects"), 1, QVariant(qlonglong(0x80000002u))});
            for (size_t i = 1; i < plans.size(); ++i)
                catalog.own.Rows.append({plans[i].tdefPage, 0, plans[i].table->Name, 1, 0});
        };

        QByteArray maps(kPage, '\0');
        Put8(maps, 0, 0x01);
        Put8(maps, 1, 0x01);
        Put32(maps, 4, 1);
        int mapEnd = kPage;
        int mapRows = 0;
        // Fills page 1 like a data page, maps from the end and pointers from the header, and
        // returns the row number by which a definition refers to the map.
        auto addMap = [&](const QByteArray& m) {
            if (mapEnd - int(m.size()) < kDataHeader + 2 * (mapRows + 1))
                throw WriteError("too many usage maps for one page");
            mapEnd -= int(m.size());
            std::memcpy(maps.data() + mapEnd, m.constData(), size_t(m.size()));
            Put16(maps, kDataHeader + 2 * mapRows, quint16(mapEnd));
            return mapRows++;
        };
        LongValues longValues(next);
        // The definition page must be known before this call, since DataPages writes its number
        // into each page. The argument at is the counter that the data pages are taken from.
        auto placeData = [&](Planned& p, quint32* at) {
            const Layout l = LayoutOf(*p.table);
            std::vector<QByteArray> rows;
            for (const QVariantList& r : p.table->Rows)
                rows.push_back(Row(*p.table, l, r, longValues));
            p.data = DataPages(rows, p.tdefPage);
            // Read only after all rows are encoded: encoding may take long-value pages from the
            // same counter, and the data pages must follow them in an unbroken run.
            p.firstDataPage = *at;
            *at += quint32(p.data.size());
        };
        if (layout == Jet4Layout::TableByTable) {
            // The catalog's rows take the same room whatever pages they name.
            catalogRows();
            // A trial run that only counts pages. The rows name definition page 0 for now, but
            // page numbers have a fixed width, so the count holds for the final rows. No catalog
            // row fills LvProp, so the separate counter is not advanced.
            quint32 probe = 0;
            LongValues none(probe);
            const Layout l = LayoutOf(catalog.own);
            std::vector<QByteArray> rows;
            for (const QVariantList& r : catalog.own.Rows)
                rows.push_back(Row(catalog.own, l, r, none));
            // Reserves the pages right behind the catalog's definition, before any table takes a
            // number.
            quint32 catalogData = next;
            next += quint32(DataPages(rows, kCatalogPage).size());
            for (size_t i = 1; i < plans.size(); ++i) {
                placeDefinition(plans[i]);
                placeData(plans[i], &next);
            }
            // The definition pages are known now, so the rows are built again and placed on the
            // reserved pages.
            catalogRows();
            placeData(catalog, &catalogData);
        } else {
            for (size_t i = 1; i < plans.size(); ++i)
                placeDefinition(plans[i]);
            catalogRows();
            for (Planned& p : plans)
                placeData(p, &next);
        }
        // Runs after all data is placed, as a map needs the first data page and the page count.
        // Each table gets two neighbouring rows, 0 and 1 for the catalog, 2 and 3 for the first
        // table; the second map lists no pages.
        for (Planned& p : plans) {
            p.usedMapRow = addMap(UsageMap(p.firstDataPage, int(p.data.size())));
            p.freeMapRow = addMap(UsageMap(0, 0));
        }
        Put16(maps, 12, quint16(mapRows));
        Put16(maps, 2, quint16(mapEnd - (kDataHeader + 2 * mapRows)));

        // The index is the page number. Each number handed out must receive its 4096 bytes below:
        // an entry left empty would write nothing and shift all later pages.
        std::vector<QByteArray> pages(next);
        pages[0] = DefinitionPage();
        pages[1] = maps;
        for (size_t i = 0; i < plans.size(); ++i) {
            const Planned& p = plans[i];
            pages[p.tdefPage] = TableDefinition(*p.table, p, i == 0);
            for (quint32 ip : p.indexPages)
                pages[ip] = EmptyLeaf(p.tdefPage);
            for (size_t k = 0; k < p.data.size(); ++k)
                pages[p.firstDataPage + k] = p.data[k];
        }
        for (const auto& [number, page] : longValues.Pages())
            pages[number] = page;
        // Opened only after all pages are built, so tables that cannot be laid out leave an
        // existing file untouched.
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw WriteError("the file cannot be written");
        for (const QByteArray& page : pages) {
            if (f.write(page) != page.size())
                throw WriteError("the file cannot be written");
        }
        // Writes are buffered, so a full disk may show only here.
        if (!f.flush())
            throw WriteError("the file cannot be written");
        return true;
    } catch (const WriteError& e) {
        // The caller may pass null when the reason does not matter.
        if (error)
            *error = QString::fromUtf8(e.what());
        return false;
    }
}

} // namespace jet::testing
