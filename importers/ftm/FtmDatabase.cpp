/*
 * Turns three raw byte streams into a table of people with names, dates, notes and scrapbook
 * entries. ReadPeople walks the person records; for each, ReadPerson decodes fixed offsets and
 * follows slot numbers into aux for families, attachments and chains. A chain is a linked list of
 * 64-byte blocks holding either 4-byte entries, read through DBGetAttch, or text lines, read
 * through ChainRead2. The streams, and readStream if notes are wanted, must be set before reading.
 * The methods are const and keep no state between calls, so damaged input shows up as zeros or
 * empty strings in the result.
 */
#include "FtmDatabase.h"

#include "mdlImportsError.h"

#include <QLocale>
#include <QSet>
#include <QtEndian>

#include <cmath>

namespace cv::importers::ftm {

namespace {

constexpr int kSlot = 64;
constexpr int kPerson = 128;
// A block holds the next block's slot at byte 0, the chain's data length at 4, 50 data bytes from
// 8 and a marker at 59.
constexpr int kBlockData = 50;
constexpr quint8 kRefused = 113; // "q"

// Fields outside the buffer read as 0, which callers take as "no chain" or "no family", so they
// need no size checks of their own.
qint32 Long(const QByteArray& b, int at)
{
    if (at < 0 || at + 4 > b.size())
        return 0;
    return qFromLittleEndian<qint32>(b.constData() + at);
}

quint16 Word(const QByteArray& b, int at)
{
    if (at < 0 || at + 2 > b.size())
        return 0;
    return qFromLittleEndian<quint16>(b.constData() + at);
}

// Works on whole pairs, low byte first; an odd last byte is ignored.
QString Utf16(const QByteArray& bytes)
{
    const qsizetype n = bytes.size() / 2;
    QString s(n, Qt::Uninitialized);
    for (qsizetype i = 0; i < n; ++i)
        s[i] = QChar(qFromLittleEndian<quint16>(bytes.constData() + 2 * i));
    return s;
}

} // namespace

void FtmDatabase::Report(const QString& procedure, const QString& description) const
{
    if (report)
        report(procedure, description);
    else
        mdlImportsError::LogError(1, description, procedure, QString(), false);
}

// Capping by the bytes in ind keeps a damaged count from driving a huge allocation in ReadPeople.
// A negative count passes through, and ReadPeople treats it as no people.
qint32 FtmDatabase::PersonCount() const
{
    const qint32 count = Long(general, 620);
    return std::min<qint64>(count, ind.size() / kPerson);
}

std::optional<QByteArray> FtmDatabase::Slot(qint64 n) const
{
    // With 128 bytes the last slot is (128 - 64) / 64 = 1, and a partial slot at the end is not
    // served. The size test is needed for 1 to 63 bytes: the negative quotient rounds to 0 there
    // and would let slot 0 through.
    if (n < 0 || n > (aux.size() - kSlot) / kSlot || aux.size() < kSlot)
        return std::nullopt;
    return aux.mid(static_cast<qsizetype>(n * kSlot), kSlot);
}

// A slot outside aux gives a family of zeros, which cannot match a person since numbers start at
// 1.
FamilyRecord FtmDatabase::Family(qint64 slot) const
{
    FamilyRecord f;
    if (const auto s = Slot(slot)) {
        f.husband = Long(*s, 0);
        f.wife = Long(*s, 4);
        f.attachmentChain = Long(*s, 44);
    }
    return f;
}

std::optional<AttachmentRecord> FtmDatabase::Attachment(qint64 slot) const
{
    const auto s = Slot(slot);
    if (!s)
        return std::nullopt;
    AttachmentRecord a;
    a.textChain = Long(*s, 4);
    a.date1 = Long(*s, 8);
    a.kind = static_cast<qint16>(Word(*s, 20));
    a.idHigh = Word(*s, 22);
    a.idLow = static_cast<quint32>(Long(*s, 24));
    a.date2 = Long(*s, 32);
    return a;
}

// The length in bytes, as the chain's first block states it; the blocks behind it are not counted.
qint32 FtmDatabase::DBChainLength(qint32 chain) const
{
    if (chain == 0)
        return 0;
    const auto block = Slot(chain);
    if (!block || quint8(block->at(59)) == kRefused)
        return 0;
    return Long(*block, 4);
}

// Success returns size; 0 means failure, and buffer may then be partly filled. The buffer is grown
// when too small but never shrunk.
int FtmDatabase::DBChainRead(qint32 chain, QByteArray& buffer, int src, int size) const
{
    if (chain == 0 || size < 0 || src < 0)
        return 0;
    int remaining = size;
    int written = 0;
    bool first = true;
    qint64 block = chain;
    QSet<qint64> met;
    buffer.resize(std::max<qsizetype>(buffer.size(), size));
    while (true) {
        // Tested before the next block is looked at, so a read that ends exactly with the last
        // block still succeeds although its next field is 0.
        if (remaining == 0)
            return size;
        // A next-block field of 0, a slot outside the file or a block met
        // before ends the chain.
        if (block == 0 || met.contains(block))
            return 0;
        met.insert(block);
        const auto b = Slot(block);
        if (!b || quint8(b->at(59)) == kRefused)
            return 0;
        if (first) {
            // Only the first block's length is used. The sum is taken in 64 bits so that a large
            // src cannot overflow.
            if (Long(*b, 4) < qint64(src) + remaining)
                return 0;
            first = false;
        }
        // Skips whole blocks: src 120 becomes 70, then 20, and copying starts at data byte 20 of
        // the third block.
        if (src >= kBlockData) {
            src -= kBlockData;
            block = Long(*b, 0);
            continue;
        }
        // An entry can straddle two blocks, as 50 is no multiple of 4. Entry 13 starts at byte 48:
        // two bytes come from here and two from the start of the next block.
        const int n = std::min(remaining, kBlockData - src);
        for (int i = 0; i < n; ++i)
            buffer[written + i] = b->at(8 + src + i);
        written += n;
        remaining -= n;
        src = 0;
        block = Long(*b, 0);
    }
}

// Collects bytes until a run of zeros ends a line, then returns it or starts over for the next. z,
// z1 and z2 say whether the current byte and the two before it were zero. "Hi" is 48 00 69 00
// followed by 00 00, so the third zero in a row ends it. A chain that breaks off before the line
// ends gives an empty string, not a cut one.
QString FtmDatabase::ChainRead2(qint32 chain, int lineNo) const
{
    if (chain == 0)
        return QString();
    QByteArray cur;
    bool z = false, z1 = false, z2 = false, seen = false;
    qint64 block = chain;
    QSet<qint64> met;
    while (!(z && z1 && z2)) {
        if (block == 0 || met.contains(block))
            return QString();
        met.insert(block);
        const auto b = Slot(block);
        if (!b)
            return QString();
        const quint8 marker = quint8(b->at(59));
        if (marker == kRefused || marker == 0)
            return QString();
        for (int i = 1; i <= kBlockData; ++i) {
            const char byte = b->at(8 + i - 1);
            cur.append(byte);
            // In the first two data bytes of a block two zeros in a row are enough, counting the
            // last byte of the block before.
            z = byte == 0;
            if (!z)
                seen = true;
            else if (z1 && (i == 1 || i == 2))
                z2 = true;
            if (z && z1 && z2) {
                if (lineNo == 1)
                    break;
                // Clearing z breaks the run, so the zeros that ended this line do not count
                // towards the end of the next.
                z = false;
                cur.clear();
                --lineNo;
            }
            z2 = z1;
            z1 = z;
        }
        // After the shift above, two zeros that close a block also fill z1 and z2 and end the read
        // here.
        if (z && z1 && z2)
            break;
        block = Long(*b, 0);
    }
    // The odd byte must go before the closing pair is looked for: 00 01 00 00 00 becomes 00 01 00
    // 00, then 00 01.
    if (cur.size() % 2)
        cur.chop(1);
    if (cur.size() >= 2 && cur.at(cur.size() - 1) == 0 && cur.at(cur.size() - 2) == 0)
        cur.chop(2);
    return seen ? Utf16(cur) : QString();
}

// Entries take 4 bytes. A length that is no multiple is rounded, halves to even by default: 10
// gives 2, 14 gives 4. Reading that fourth entry then fails on the length check in DBChainRead and
// yields 0.
qint64 FtmDatabase::EntryCount(qint32 chain) const
{
    return static_cast<qint64>(std::nearbyint(DBChainLength(chain) / 4.0));
}

quint32 FtmDatabase::DBGetAttch(qint32 chain, qint64 nth) const
{
    const qint64 n = EntryCount(chain);
    if (nth > n || nth < 0)
        return 0;
    // An nth of 0 asks for the last entry; otherwise the number becomes an index from 0.
    nth = nth == 0 ? n : nth - 1;
    if (nth * 4 > 0x7fffffff)
        return 0;
    QByteArray b(4, 0);
    if (DBChainRead(chain, b, static_cast<int>(nth * 4), 4) != 4)
        return 0;
    return FourBytesToCurrency(quint8(b[0]), quint8(b[1]), quint8(b[2]), quint8(b[3]));
}

// Appends to what list already holds, so ReadPerson can gather several chains in one string; the
// count covers this call alone. Other kinds are skipped, while an unreadable attachment or an id
// of 0 in a wanted kind ends the list.
int FtmDatabase::GetScrapbookItems(qint32 chain, QString& list) const
{
    int count = 0;
    if (chain == 0)
        return 0;
    const qint64 entries = EntryCount(chain);
    // Entries 10 on name the items; a shorter list has none.
    for (int i = 0; i <= 128 && i + 10 <= entries; ++i) {
        const quint32 r = DBGetAttch(chain, i + 10);
        const auto a = Attachment(r);
        if (!a)
            break;
        if (a->kind != 1 && a->kind != 3 && a->kind != 4 && a->kind != 7)
            continue;
        if (a->idHigh == 0 && a->idLow == 0)
            break;
        const QString t1 = ChainRead2(a->textChain, 1);
        const QString t2 = ChainRead2(a->textChain, 2);
        const QString t3 = ChainRead2(a->textChain, 3);
        if (!list.isEmpty())
            list += kEntrySeparator;
        list += GetFileidName(a->idHigh, a->idLow) + kFieldSeparator + QString::number(a->kind) + kFieldSeparator + t1
            + kFieldSeparator + t2 + kFieldSeparator + t3 + kFieldSeparator + DateText(a->date1, a->date2);
        ++count;
    }
    return count;
}

QByteArray FtmDatabase::PersonRecord(qint32 n) const
{
    QByteArray r = ind.mid(qsizetype(n) * kPerson, kPerson);
    r.append(QByteArray(kPerson - r.size(), '\0'));
    return r;
}

// The record holds up to 19 characters at byte 86 and the chain at byte 24 holds the rest. Four
// words then mark the parts by first and last index, 6 bits each. In "John Henry Smith" the word
// 971 is 15 * 64 + 11, so characters 11 to 15 give "Smith".
QString FtmDatabase::GetTheName(const QByteArray& record, QString parts[4]) const
{
    for (int i = 0; i < 4; ++i)
        parts[i].clear();
    QByteArray raw = record.mid(86, 38);
    // Steps by pairs, so that the zero high byte of one character and a zero low byte of the next
    // are not taken for the end.
    for (int i = 0; i + 1 < raw.size(); i += 2) {
        if (raw.at(i) == 0 && raw.at(i + 1) == 0) {
            raw.truncate(i);
            break;
        }
    }
    QString name = Utf16(raw);
    const qint32 more = Long(record, 24);
    if (more != 0)
        name += ChainRead2(more, 1);
    for (int p = 0; p < 4; ++p) {
        const quint16 w = Word(record, 78 + 2 * p);
        const int first = w & 63;
        const int last = (w & 4032) >> 6;
        // A last index just below the first is an empty part; anything lower is an error that
        // clears the four parts and the name.
        if (last < first - 1) {
            Report(QStringLiteral("GetTheName"), QStringLiteral("Invalid procedure call or argument"));
            for (int i = 0; i < 4; ++i)
                parts[i].clear();
            return QString();
        }
        parts[p] = name.mid(first, last - first + 1);
    }
    return name;
}

// Entry 1 of the chain that also lists the scrapbook items is the note, if its kind is 2. Having
// no note is silent; a stream that cannot be read is reported.
QString FtmDatabase::GetNote(const QByteArray& record) const
{
    const qint32 chain = Long(record, 20);
    if (chain == 0 || EntryCount(chain) < 1)
        return QString();
    const auto a = Attachment(DBGetAttch(chain, 1));
    if (!a || (a->idHigh == 0 && a->idLow == 0) || a->kind != 2 || !readStream)
        return QString();
    const QString name = GetFileidName(a->idHigh, a->idLow);
    const auto bytes = readStream(name);
    if (!bytes) {
        Report(QStringLiteral("GrabNoteFromFile ") + name, QStringLiteral("Stream not found"));
        return QString();
    }
    return Utf16(*bytes);
}

PersonEntry FtmDatabase::ReadPerson(qint32 n) const
{
    const QByteArray r = PersonRecord(n);
    PersonEntry e;
    e.recordNumber = n;
    // A vacant record keeps just its number and this flag; its other fields stay at their
    // defaults.
    e.vacant = (quint8(r.at(76)) & 16) != 0;
    if (e.vacant)
        return e;
    QString parts[4];
    e.fullName = GetTheName(r, parts);
    e.namePart1 = parts[0];
    e.namePart2 = parts[1];
    e.namePart3 = parts[2];
    e.namePart4 = parts[3];
    QString list;
    e.scrapbookCount = GetScrapbookItems(Long(r, 20), list);
    // Up to four families. Their items go to the husband's entry alone, so the wife's does not
    // repeat them.
    for (int at : {56, 60, 64, 68}) {
        const qint32 family = Long(r, at);
        if (family > 0) {
            const FamilyRecord f = Family(family);
            if (f.husband == n && f.attachmentChain > 0)
                GetScrapbookItems(f.attachmentChain, list);
        }
    }
    e.itemList = list;
    const qint32 parents = Long(r, 52);
    if (parents > 0) {
        const FamilyRecord f = Family(parents);
        e.fatherId = f.husband;
        e.motherId = f.wife;
    }
    e.noteText = GetNote(r);
    e.displayName = DisplayName(parts);
    e.birthText = DateText(Long(r, 0), Long(r, 4));
    return e;
}

// Index n holds person n. A stop by progress gives an empty table, the same as a database without
// people, so the caller must remember that it stopped.
std::vector<PersonEntry> FtmDatabase::ReadPeople(const std::function<bool(qint32)>& progress) const
{
    const qint32 count = PersonCount();
    std::vector<PersonEntry> people;
    if (count < 1)
        return people;
    people.resize(static_cast<size_t>(count) + 1);
    for (qint32 n = 1; n <= count; ++n) {
        if (progress && !progress(n))
            return {};
        people[static_cast<size_t>(n)] = ReadPerson(n);
    }
    return people;
}

// --- Helpers -------------------------------------------------------------------

QString NormalDateText(qint32 day, qint32 month, qint32 year)
{
    // Without a day the month is dropped too, even if it is known.
    if (day == 0)
        return QString::number(year);
    const QString m = month >= 1 && month <= 12 ? QLocale().monthName(month, QLocale::ShortFormat) : QString();
    return QStringLiteral("%1 %2 %3").arg(day, 2, 10, QLatin1Char('0')).arg(m).arg(year);
}

// Bits 0 to 2 of d1 choose the form, then come day, month and year from bits 3, 9 and 16.
// 124519978 is 1900 * 65536 + 3 * 512 + 5 * 8 + 2, so form 2 and "05 Mar 1900" in an English
// locale. Forms 4 and 5 pack two 12-bit years instead, at bits 20 and 4.
QString DateText(qint32 d1, qint32 d2)
{
    if (d1 == 2)
        return QString();
    const qint32 q = d1 & 7;
    const qint32 day = ShiftBitsRight(d1, 3) & 63;
    const qint32 month = ShiftBitsRight(d1, 9) & 127;
    const qint32 year = ShiftBitsRight(d1, 16) & 65535;
    const qint32 firstYear = ShiftBitsRight(d1, 20) & 4095;
    const qint32 secondYear = ShiftBitsRight(d1, 4) & 4095;
    qint32 day2 = ShiftBitsRight(d2, 3) & 63;
    qint32 month2 = ShiftBitsRight(d2, 9) & 15;
    qint32 year2 = ShiftBitsRight(d2, 16) & 65535;
    switch (q) {
    case 0:
        return QStringLiteral("Before ") + NormalDateText(day, month, year);
    case 1:
        return QStringLiteral("Abt ") + NormalDateText(day, month, year);
    case 2:
        return day == 0 && month == 0 && year == 0 ? QString() : NormalDateText(day, month, year);
    case 3:
        return QStringLiteral("After ") + NormalDateText(day, month, year);
    case 4:
    case 5:
        return QStringLiteral("Between %1 and %2").arg(firstYear).arg(secondYear);
    case 7:
        // Parts left out of the second date come from the first: 05 Mar 1900 with just a second
        // day of 9 ends in "09 Mar 1900".
        if (month2 == 0)
            month2 = month;
        if (day2 == 0)
            day2 = day;
        if (year2 == 0)
            year2 = year;
        [[fallthrough]];
    default:
        return NormalDateText(day, month, year) + QStringLiteral(" - ") + NormalDateText(day2, month2, year2);
    }
}

// Negative values are shown as 32 bits, so -1 gives FFFFFFFF. Padding adds zeros but never cuts
// longer numbers.
QString ShowHex(qint64 l, int digits)
{
    const quint64 v = l < 0 ? quint64(quint32(qint32(l))) : quint64(l);
    QString s = QString::number(v, 16).toUpper();
    while (s.size() < digits)
        s.prepend(QLatin1Char('0'));
    return s;
}

// The sign bit is copied in from the left, which is why DateText masks each field after shifting.
qint32 ShiftBitsRight(qint32 value, int bits)
{
    return value >> bits; // arithmetic: rounds down
}

// Drops tabs and line breaks as well as nulls: each character up to code 13 goes.
QString NoNulls(const QString& s)
{
    QString out;
    for (QChar c : s)
        if (c.unicode() > 13)
            out += c;
    return out;
}

QString StopAtFirstNull(const QString& s)
{
    const qsizetype at = s.indexOf(QChar(0));
    return at < 0 ? s : s.left(at);
}

// The lowest byte comes first: 1, 2, 0, 0 gives 513. The result is unsigned, so a large entry
// stays positive and Slot turns it down by range.
quint32 FourBytesToCurrency(quint8 b1, quint8 b2, quint8 b3, quint8 b4)
{
    return quint32(b1) | quint32(b2) << 8 | quint32(b3) << 16 | quint32(b4) << 24;
}

QString GetFileidName(quint16 high, quint32 low)
{
    const quint64 v = quint64(high) << 32 | low;
    if (v == 0)
        return QString();
    // Finds the highest set bit; the return above for 0 is what guarantees that the loop ends.
    int k = 63;
    while (!(v >> k & 1))
        --k;
    const quint64 mask = (quint64(1) << 48) - 1;
    // Appends a 1 bit to the id, moves its leading 1 to bit 48 and masks that off, leaving the
    // other bits at the top of 48. For id 5, binary 101, what remains is 011 and then zeros:
    // "F600000000000.FIN". The appended 1 keeps ids such as 1 and 2 apart.
    const quint64 n = ((2 * v + 1) << (47 - k)) & mask;
    return QStringLiteral("F") + ShowHex(qint64(n >> 32), 4) + ShowHex(qint64(n & 0xffffffffu), 8)
        + QStringLiteral(".FIN");
}

// The third part leads, followed by a comma if it is not empty; the fourth goes last. The final
// trim removes the space left by an empty fourth part.
QString DisplayName(const QString parts[4])
{
    QString s = parts[2].trimmed();
    if (!s.isEmpty())
        s += QStringLiteral(", ");
    s += QString(parts[0] + QLatin1Char(' ') + parts[1]).trimmed() + QLatin1Char(' ') + parts[3];
    return s.trimmed();
}

QString AddS(qint64 n)
{
    return n == 1 ? QString() : QStringLiteral("s");
}

} // namespace cv::importers::ftm
