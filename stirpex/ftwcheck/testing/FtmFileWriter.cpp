/*
 * Turns a list of described people into the node tree of a compound file for tests. Nodes fills
 * one 128-byte record per person while a Builder collects what the records refer to: 64-byte
 * slots, named by their index, and objects, named from a running id. The streams are put together
 * after the last person, when the slots are complete, and Write stores the tree. The functions at
 * the end damage finished bytes or find a place in them.
 */
#include "FtmFileWriter.h"

#include <QMap>
#include <QPair>
#include <QtEndian>

namespace ftmtest {

using compound::testing::Dir;
using compound::testing::Node;
using compound::testing::Stream;

namespace {

void PutLong(QByteArray& b, int at, qint32 v)
{
    qToLittleEndian<qint32>(v, b.data() + at);
}

void PutWord(QByteArray& b, int at, quint16 v)
{
    qToLittleEndian<quint16>(v, b.data() + at);
}

QByteArray Le32(qint32 v)
{
    QByteArray b(4, '\0');
    PutLong(b, 0, v);
    return b;
}

} // namespace

// Writes the low byte of each code unit first and adds no terminator; callers that need one append
// two zero bytes.
QByteArray Utf16(const QString& text)
{
    QByteArray b;
    for (QChar c : text) {
        b.append(char(c.unicode() & 0xff));
        b.append(char(c.unicode() >> 8));
    }
    return b;
}

// The highest set bit of v is shifted out by the mask, the bits below it move to the top and a 1
// follows them. So 1 gives F800000000000.FIN, 2 gives F400000000000.FIN and 3 gives
// FC00000000000.FIN. v must not be 0, or the loop finds no bit; ids therefore start at 1.
QString ObjectName(quint64 v)
{
    int k = 63;
    while (!(v >> k & 1))
        --k;
    // The bits below the highest set one, at the top, then a single 1 bit.
    const quint64 n = ((2 * v + 1) << (47 - k)) & ((quint64(1) << 48) - 1);
    return QStringLiteral("F%1.FIN").arg(n, 12, 16, QLatin1Char('0')).toUpper().replace(QLatin1String(".fin"), ".FIN");
}

qint32 FtmFileBuilder::Aux::Add(const QByteArray& slot)
{
    QByteArray s = slot.left(64);
    s.append(QByteArray(64 - s.size(), '\0'));
    slots.append(s);
    return qint32(slots.size() - 1);
}

// Each slot holds the index of the next at 0 (0 ends the chain), the length of the whole data at
// 4, up to 50 data bytes from 8 and the marker at 59. For 120 bytes, (120 + 49) / 50 gives three
// slots, the last with 20 bytes. Empty data still takes one slot.
qint32 FtmFileBuilder::Aux::Chain(const QByteArray& data, quint8 marker)
{
    const int blocks = std::max<int>(1, int((data.size() + 49) / 50));
    const qint32 first = qint32(slots.size());
    for (int i = 0; i < blocks; ++i) {
        QByteArray s(64, '\0');
        PutLong(s, 0, i + 1 < blocks ? first + i + 1 : 0);
        PutLong(s, 4, qint32(data.size()));
        const QByteArray part = data.mid(i * 50, 50);
        s.replace(8, part.size(), part);
        s[59] = char(marker);
        slots.append(s);
    }
    return first;
}

qint32 FtmFileBuilder::Aux::TextChain(const QStringList& lines)
{
    QByteArray data;
    for (const QString& line : lines)
        data += Utf16(line) + QByteArray(2, '\0');
    return Chain(data);
}

QByteArray FtmFileBuilder::Aux::Bytes() const
{
    QByteArray all;
    all.reserve(slots.size() * 64);
    for (const QByteArray& s : slots)
        all += s;
    return all;
}

namespace {

QByteArray OleNative(const Item& it)
{
    QByteArray b(6, '\0');
    b += it.label.toLatin1() + '\0';
    b += QByteArray("C:\\Documents\\") + it.label.toLatin1() + '\0';
    b += QByteArray(8, '\0');
    b += QByteArray("C:\\Temp\\~obj.tmp") + '\0';
    b += Le32(qint32(it.embedded.size()));
    b += it.embedded;
    if (!it.truncated)
        b += QByteArray(2, '\0');
    // The length goes in last, when the size is known, and so also fits a truncated item, which
    // lacks the two closing bytes.
    PutLong(b, 0, qint32(b.size()));
    return b;
}

struct Builder {
    FtmFileBuilder::Aux aux;
    QList<Node> objects;
    quint64 nextId = 1;

    quint64 Object(const QList<Node>& streams, bool storage)
    {
        const quint64 id = nextId++;
        objects.append(storage ? Dir(ObjectName(id), streams) : streams.first());
        return id;
    }

    qint32 Attachment(const Item& it)
    {
        QByteArray s(64, '\0');
        // The filler line keeps the description in third place, even when the title is empty.
        if (!it.title.isEmpty() || !it.description.isEmpty())
            PutLong(s, 4, aux.TextChain({it.title, QStringLiteral("x"), it.description}));
        PutLong(s, 8, it.date1);
        PutWord(s, 20, quint16(qint16(it.kind)));
        PutLong(s, 32, it.date2);
        quint64 id = 0;
        if (!it.noObject) {
            QList<Node> streams;
            if (it.kind == 1) {
                streams.append(Stream(QString(QChar(1)) + "Ole10Native", OleNative(it)));
            } else {
                QByteArray objdata(16, '\0');
                objdata += Utf16(it.sourcePath) + QByteArray(2, '\0');
                streams.append(Stream(QString(QChar(3)) + "IMAGE.DB", it.image));
                streams.append(Stream(QString(QChar(3)) + "OBJDATA.DB", objdata));
                streams.append(Stream(QString(QChar(3)) + "THUMBNAIL.DB", it.thumbnail));
            }
            streams += it.extraStreams;
            id = Object(streams, true);
        }
        // The id is split: its upper 16 bits go to offset 22 and its lower 32 to offset 24. It
        // stays 0 for an item without an object.
        PutWord(s, 22, quint16(id >> 32));
        PutLong(s, 24, qint32(quint32(id)));
        return aux.Add(s);
    }

    // Entry 1 the note (or 0), entries 2 to 9 unused, then the items.
    qint32 AttachmentChain(const QString& note, const QList<Item>& items)
    {
        if (note.isEmpty() && items.isEmpty())
            return 0;
        QByteArray data;
        if (!note.isEmpty()) {
            QByteArray s(64, '\0');
            PutWord(s, 20, 2);
            // Notes draw from the same counter as the other objects, so no two names collide.
            const quint64 id = nextId++;
            objects.append(Stream(ObjectName(id), Utf16(note)));
            PutWord(s, 22, quint16(id >> 32));
            PutLong(s, 24, qint32(quint32(id)));
            data += Le32(aux.Add(s));
        } else {
            data += Le32(0);
        }
        data += QByteArray(8 * 4, '\0');
        // Each item adds its own slots here, before Chain runs, because Chain numbers its slots as
        // one unbroken row. The first item is at byte 36, behind nine entries of four bytes.
        for (const Item& it : items)
            data += Le32(Attachment(it));
        return aux.Chain(data);
    }
};

} // namespace

QList<Node> FtmFileBuilder::Nodes() const
{
    Builder b;
    const int count = int(people.size());
    // One record more than there are people: record 0 stays empty, so person n starts at n * 128.
    QByteArray ind((count + 1) * 128, '\0');
    QMap<QPair<int, int>, qint32> parentFamilies;
    for (int n = 1; n <= count; ++n) {
        const Person& p = people[n - 1];
        char* r = ind.data() + n * 128;
        QByteArray rec(128, '\0');
        if (p.vacant) {
            rec[76] = char(16);
            memcpy(r, rec.constData(), 128);
            continue;
        }
        PutLong(rec, 0, p.birth1);
        PutLong(rec, 4, p.birth2);
        PutLong(rec, 20, b.AttachmentChain(p.note, p.items));
        // Nineteen characters take 38 bytes from offset 86 and end before the record does; the
        // rest of a longer name goes into a text chain.
        const QString inl = p.name.left(19);
        const QByteArray nameBytes = Utf16(inl);
        rec.replace(86, nameBytes.size(), nameBytes);
        if (p.name.size() > 19)
            PutLong(rec, 24, b.aux.TextChain({p.name.mid(19)}));
        quint16 parts[4];
        if (p.explicitParts) {
            std::copy(p.parts, p.parts + 4, parts);
        } else {
            const QStringList words = p.name.split(QLatin1Char(' '));
            // Packs a part's first position into the low six bits and its last above them. "Ann
            // May Lind" gives 0 to 2 as 128, 4 to 6 as 388 and 8 to 11 as 712. An empty part ends
            // one before it starts: 12 and 11 give 716.
            auto code = [](int first, int last) { return quint16(first | last << 6); };
            const int len = int(p.name.size());
            const int firstEnd = int(words.first().size()) - 1;
            if (words.size() == 1) {
                parts[0] = code(0, firstEnd);
                parts[1] = parts[2] = parts[3] = code(len, len - 1);
            } else {
                const int lastStart = len - int(words.last().size());
                parts[0] = code(0, firstEnd);
                parts[1] = words.size() > 2 ? code(firstEnd + 2, lastStart - 2) : code(lastStart, lastStart - 1);
                parts[2] = code(lastStart, len - 1);
                parts[3] = code(len, len - 1);
            }
        }
        for (int i = 0; i < 4; ++i)
            PutWord(rec, 78 + 2 * i, parts[i]);
        if (p.father || p.mother) {
            const QPair<int, int> key(p.father, p.mother);
            // Children with the same father and mother share one family slot, which the first of
            // them creates.
            if (!parentFamilies.contains(key)) {
                QByteArray f(64, '\0');
                PutLong(f, 0, p.father);
                PutLong(f, 4, p.mother);
                parentFamilies.insert(key, b.aux.Add(f));
            }
            PutLong(rec, 52, parentFamilies.value(key));
        }
        if (!p.marriageItems.isEmpty()) {
            QByteArray f(64, '\0');
            PutLong(f, 0, n);
            PutLong(f, 44, b.AttachmentChain(QString(), p.marriageItems));
            PutLong(rec, 56, b.aux.Add(f));
        }
        memcpy(r, rec.constData(), 128);
    }
    QByteArray general(1024, '\0');
    // The override lets a test state a count that the people records do not match.
    PutLong(general, 620, personCountOverride >= 0 ? personCountOverride : count);
    QList<Node> top {Stream("GENERAL.DB", general), Stream("IND.DB", ind), Stream("AUX.DB", b.aux.Bytes())};
    top += b.objects;
    top += extraTop;
    return top;
}

bool FtmFileBuilder::Write(const QString& path) const
{
    return compound::testing::WriteCompoundFile(path, Nodes());
}

QByteArray CutInHalf(const QByteArray& whole)
{
    return whole.left(whole.size() / 2);
}

QByteArray ChangeBytes(const QByteArray& whole, qsizetype at, int count)
{
    QByteArray b = whole;
    // Mixing in the position keeps equal bytes from turning into equal bytes: zeros at 0 and 1
    // become 0xFF and 0xFE. A range past the end is cut off.
    for (qsizetype i = at; i < at + count && i < b.size(); ++i)
        b[i] = char(~quint8(b[i]) ^ quint8(i));
    return b;
}

// Gives the offset of the first match on a 128-byte boundary, or -1. Other matches, such as the
// same text inside a stream, are passed over one byte at a time.
qsizetype DirectoryEntryOf(const QByteArray& file, const QString& name)
{
    // Directory entries are 128 bytes and begin with the name in UTF-16.
    for (qsizetype at = file.indexOf(Utf16(name)); at >= 0; at = file.indexOf(Utf16(name), at + 1))
        if (at % 128 == 0)
            return at;
    return -1;
}

} // namespace ftmtest
