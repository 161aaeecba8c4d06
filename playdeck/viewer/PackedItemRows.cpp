/*
 * Decodes a byte block that starts with "ROWS" into item lists keyed by entry number, holding
 * positions within each entry's text rather than copies of it. After a version and a count, each
 * list has a header of five numbers followed by its items, all read in sequence by one Reader. The
 * result is all or nothing: a bad number, a range outside its text or left-over bytes give an
 * empty hash, even when earlier lists were read well.
 */
#include "PackedItemRows.h"

#include <limits>
#include <optional>

namespace PackedItemRows {

namespace {

constexpr quint64 kVersion = 1;
constexpr quint64 kListDamaged = 1;
constexpr quint64 kItemFaceLabel = 1;
// No text of a pack reaches this: positions and lengths stay far from
// overflowing when added.
constexpr quint64 kLargest = quint64(std::numeric_limits<qint32>::max());

class Reader {
public:
    Reader(const char* begin, const char* end) : m_p(begin), m_end(end) { }

    // Reads a number stored seven bits a byte, lowest first, with the top bit set on all but the
    // last byte: AC 02 gives 44 + (2 << 7) = 300. Running out of bytes, a sixth byte or a value
    // above kLargest gives nullopt.
    std::optional<quint64> Next()
    {
        quint64 v = 0;
        for (int shift = 0; shift < 35; shift += 7) {
            if (m_p == m_end)
                return std::nullopt;
            const auto byte = static_cast<unsigned char>(*m_p++);
            v |= quint64(byte & 0x7f) << shift;
            if (!(byte & 0x80))
                return v <= kLargest ? std::optional<quint64>(v) : std::nullopt;
        }
        return std::nullopt;
    }
    bool AtEnd() const { return m_p == m_end; }

private:
    const char* m_p;
    const char* m_end;
};

std::optional<PackedItemList> ReadList(Reader& r, quint64 textLength, quint64 count)
{
    PackedItemList list;
    list.textLength = qsizetype(textLength);
    // The count is not trusted for what is reserved.
    list.items.reserve(qsizetype(std::min<quint64>(count, 1 << 16)));
    quint64 end = 0;
    for (quint64 i = 0; i < count; ++i) {
        quint64 v[7];
        for (quint64& x : v) {
            const std::optional<quint64> n = r.Next();
            if (!n)
                return std::nullopt;
            x = *n;
        }
        // Bodies are stored as gaps from the end of the previous one, so they run in order and
        // cannot overlap. With end at 100, a gap of 2 and a length of 50, the body covers 102 to
        // 151.
        const quint64 bodyStart = end + v[0];
        const quint64 bodyLength = v[1];
        if (bodyStart + bodyLength > textLength || v[2] + v[3] > bodyLength || v[4] + v[5] > bodyLength
            || v[6] > kItemFaceLabel)
            return std::nullopt;
        PackedItem item;
        item.bodyStart = qsizetype(bodyStart);
        item.bodyLength = qsizetype(bodyLength);
        // Title and file offsets count from the body's start: offset 5 in a body at 102 gives 107.
        item.titleStart = qsizetype(bodyStart + v[2]);
        item.titleLength = qsizetype(v[3]);
        item.fileStart = qsizetype(bodyStart + v[4]);
        item.fileLength = qsizetype(v[5]);
        item.faceLabel = v[6] == kItemFaceLabel;
        list.items.append(item);
        end = bodyStart + bodyLength;
    }
    return list;
}

} // namespace

QHash<qsizetype, PackedItemList> Parse(const QByteArray& data, qsizetype entryCount)
{
    QHash<qsizetype, PackedItemList> lists;
    if (!data.startsWith("ROWS"))
        return lists;
    Reader r(data.constData() + 4, data.constData() + data.size());
    const std::optional<quint64> version = r.Next();
    const std::optional<quint64> count = r.Next();
    if (!version || *version != kVersion || !count)
        return lists;
    for (quint64 l = 0; l < *count; ++l) {
        quint64 v[5];
        for (quint64& x : v) {
            const std::optional<quint64> n = r.Next();
            if (!n)
                return {};
            x = *n;
        }
        // The five numbers are the entry, its data bytes, its text length, the damaged flag and
        // the item count.
        const quint64 entry = v[0];
        // An entry beyond entryCount or listed twice spoils the whole block, as does a flag other
        // than 0 or 1.
        if (entry >= quint64(entryCount) || lists.contains(qsizetype(entry)) || v[3] > kListDamaged)
            return {};
        std::optional<PackedItemList> list = ReadList(r, v[2], v[4]);
        if (!list)
            return {};
        list->dataBytes = qint64(v[1]);
        list->damaged = v[3] == kListDamaged;
        lists.insert(qsizetype(entry), std::move(*list));
    }
    if (!r.AtEnd())
        return {};
    return lists;
}

} // namespace PackedItemRows
