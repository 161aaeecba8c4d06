/*
 * Builds a compact table of where each item's body, title and file name stand in the packed lists.
 * Build decodes each candidate entry, Index turns its text into offsets, and Put writes the
 * numbers. A list is indexed whole or not at all: one item that cannot be located drops its list,
 * while the other lists are still written.
 */
#include "ItemRowsIndex.h"

#include "TextCodec.h"
#include "mdlFileFormat.h"

#include <optional>

namespace ItemRowsIndex {

namespace {

constexpr quint32 kVersion = 1;
constexpr quint32 kListDamaged = 1;
constexpr quint32 kItemFaceLabel = 1;

// Writes seven bits a byte, lowest first, with the high bit set while more follow: 300 becomes AC
// 02. The test stands at the end of the loop so that 0 still writes one byte.
void Put(QByteArray& out, quint64 v)
{
    do {
        const char low = char(v & 0x7f);
        v >>= 7;
        out.append(v ? char(low | 0x80) : low);
    } while (v);
}

// The viewer's rule: a face label of its own, not only the empty container.
bool HasFaceLabel(QStringView body)
{
    const QStringView mark = u"!~{Face Label";
    qsizetype from = 0;
    while ((from = body.indexOf(mark, from)) >= 0) {
        from += mark.size();
        // The mark counts only when a line break follows at once. A longer name that begins the
        // same way is passed over, and so is a mark at the very end of the body.
        if (from < body.size() && (body[from] == u'\r' || body[from] == u'\n'))
            return true;
    }
    return false;
}

struct Item {
    qsizetype bodyStart = 0;
    qsizetype bodyLength = 0;
    qsizetype titleOffset = 0;
    qsizetype titleLength = 0;
    qsizetype fileOffset = 0;
    qsizetype fileLength = 0;
    bool faceLabel = false;
};

// Where a field's value, as the parser gives it, stands in the body; any
// place holding the same text serves.
std::optional<qsizetype> Locate(QStringView body, const QString& value)
{
    // An empty value needs no search: offset 0 with length 0 describes it.
    if (value.isEmpty())
        return 0;
    const qsizetype at = body.indexOf(QStringView(value));
    if (at < 0)
        return std::nullopt;
    return at;
}

// The items of one list, or nothing when one of them cannot be located.
std::optional<QList<Item>> Index(const QString& text)
{
    QList<Item> items;
    bool whole = true;
    qsizetype previousEnd = 0;
    const QChar* const begin = text.constData();
    const QChar* const end = begin + text.size();
    mdlFileFormat::ForEachObject(text, [&](const QString&, QStringView body) {
        // The callback returns nothing and so cannot end the walk; after a failure the remaining
        // objects are skipped here.
        if (!whole)
            return;
        // A body joined from several places is no piece of the text; one
        // given twice (a closing line repeated) does not follow the last.
        if (body.data() < begin + previousEnd || body.data() + body.size() > end) {
            whole = false;
            return;
        }
        const ParsedRecord record = mdlFileFormat::ParseRecord(body);
        const QString title = mdlFileFormat::GetField(record, QStringLiteral("title"), QString());
        const QString file = mdlFileFormat::GetField(record, QStringLiteral("filename"), QString());
        const std::optional<qsizetype> t = Locate(body, title);
        const std::optional<qsizetype> f = Locate(body, file);
        if (!t || !f) {
            whole = false;
            return;
        }
        // The body must be a view into text itself, since its start is found by subtracting
        // pointers. The title and file name offsets count from the body's start instead.
        items.append(Item {body.data() - begin, body.size(), *t, title.size(), *f, file.size(), HasFaceLabel(body)});
        previousEnd = items.last().bodyStart + body.size();
    });
    if (!whole)
        return std::nullopt;
    return items;
}

} // namespace

QByteArray Build(const QList<mdlFileFormat::PackEntry>& entries)
{
    QByteArray lists;
    quint32 count = 0;
    // The index e is written below as the entry's place in the pack, so it has to count the
    // skipped entries too.
    for (qsizetype e = 0; e < entries.size(); ++e) {
        const mdlFileFormat::PackEntry& entry = entries[e];
        if (!entry.name.contains(QLatin1Char('\\')))
            continue;
        const QString text = cv::TextCodec::DecodeStored(entry.data);
        const std::optional<QList<Item>> items = Index(text);
        if (!items || items->isEmpty())
            continue;
        // Counted only once the list is sure to be written. The number of lists comes before them
        // in the data, which is why they gather in a buffer of their own.
        ++count;
        Put(lists, quint64(e));
        Put(lists, quint64(entry.data.size()));
        Put(lists, quint64(text.size()));
        Put(lists, mdlFileFormat::IsDamagedRecordText(text) ? kListDamaged : 0);
        Put(lists, quint64(items->size()));
        qsizetype previousEnd = 0;
        for (const Item& i : *items) {
            // Bodies at 10 with length 50 and at 75 give the gaps 10 and 15. Index refuses a body
            // that starts before the previous end, so the difference cannot go below zero.
            Put(lists, quint64(i.bodyStart - previousEnd));
            Put(lists, quint64(i.bodyLength));
            Put(lists, quint64(i.titleOffset));
            Put(lists, quint64(i.titleLength));
            Put(lists, quint64(i.fileOffset));
            Put(lists, quint64(i.fileLength));
            Put(lists, i.faceLabel ? kItemFaceLabel : 0);
            previousEnd = i.bodyStart + i.bodyLength;
        }
    }
    if (count == 0)
        return QByteArray();
    QByteArray out = QByteArrayLiteral("ROWS");
    Put(out, kVersion);
    Put(out, count);
    out += lists;
    return out;
}

} // namespace ItemRowsIndex
