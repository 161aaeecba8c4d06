/*
 * Builds small genealogy files in memory, in the PAF 3, 4 and 5 layouts or the Lindmark ones, from
 * lists of people, families, notes and other records. Build runs once: it allocates 8192-byte
 * blocks for each record type, fills the records, and then writes the block maps, counts and
 * header, which depend on what was allocated. AddressOf turns a record number into a file offset,
 * and texts go into blocks of their own as they turn up. Bytes are kept in zero-filled segments
 * keyed by offset, which the Poke methods can change before Bytes or Write puts them out.
 */
#include "PafTestWriter.h"

#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <functional>

namespace paftest {

namespace {

// The span of one map: 8192 blocks of 8192 bytes, the map block itself included. The next map
// block follows directly after it.
constexpr qint64 kMapBytes = 67108864;
constexpr int kBlockBytes = 8192;
constexpr int kBlocksPerMap = 8192;
constexpr quint8 kTextType = 1;
// Only PAF 4 files get a block of this type. It holds the block counts for the types that the
// table in the header has no room for.
constexpr quint8 kTotalsType = 14;

// Many fields start at odd offsets, such as byte 1 of a record. The Qt function copies bytes, so
// the target needs no alignment, and the order is little-endian on any machine.
void Put32(char* p, qint32 v)
{
    qToLittleEndian<qint32>(v, p);
}
void Put16(char* p, qint16 v)
{
    qToLittleEndian<qint16>(v, p);
}

struct KindSize {
    quint8 type;
    int bytes;
};

} // namespace

// Packs a date into six bytes: the year shifted left by 3 in the first word, day and month in the
// second, then qualifier and dual offset. For 6 Jan 1952 the words are 1952 * 8 = 15616 and 6 *
// 2048 + 1 * 8 = 12296. From day 16 on the second word sets its top bit, and the cast just keeps
// the bits.
QByteArray Date34(int year, int month, int day, int qualifier, int dualOffset)
{
    QByteArray d(6, '\0');
    Put16(d.data(), static_cast<qint16>(year << 3));
    Put16(d.data() + 2, static_cast<qint16>((day << 11) | (month << 3)));
    d[4] = static_cast<char>(qualifier);
    d[5] = static_cast<char>(dualOffset);
    return d;
}

// A status shares the six bytes of a date. The first word, where a date has its year, stays 0, and
// the code fills the other four.
QByteArray Status34(quint32 code)
{
    QByteArray d(6, '\0');
    qToLittleEndian<quint32>(code, d.data() + 2);
    return d;
}

// Packs a date into twelve bytes. The first byte becomes 18, which sets it apart from a status
// with 1 and a text date with 34. The day number takes three bytes, lowest first: 1 Jan 2000 is
// 2451545, stored as 59 68 25 in hex.
QByteArray Date5(qint32 julianDay, int qualifier, quint8 flags)
{
    QByteArray d(12, '\0');
    d[0] = static_cast<char>(2 | (1 << 4));
    d[1] = static_cast<char>(qualifier);
    d[3] = static_cast<char>(flags);
    d[4] = static_cast<char>(julianDay & 0xFF);
    d[5] = static_cast<char>((julianDay >> 8) & 0xFF);
    d[6] = static_cast<char>((julianDay >> 16) & 0xFF);
    return d;
}

// A first byte of 1 marks a status, and the code stands where a date has its qualifier.
QByteArray Status5(quint8 code)
{
    QByteArray d(12, '\0');
    d[0] = 1;
    d[1] = static_cast<char>(code);
    return d;
}

// Gives the Julian day number of a Gregorian date. Counting years from March puts the leap day at
// the end of the year. For 1 Jan 2000, a is 1, y is 6799 and m is 10, so the sum is 1 + 306 +
// 2481635 + 1699 - 67 + 16 - 32045 = 2451545.
qint32 JulianDay(int year, int month, int day)
{
    const int a = (14 - month) / 12;
    const int y = year + 4800 - a;
    const int m = month + 12 * a - 3;
    return day + (153 * m + 2) / 5 + 365 * y + y / 4 - y / 100 + y / 400 - 32045;
}

// Sets the version texts that WriteHeader stores later. Lindmark files take the number as it is,
// PAF 3 and 4 a hundred times the number, such as 400. A test may still replace the texts before
// Build.
Writer::Writer(int version) : m_version(version)
{
    if (IsLindmark()) {
        header.version = QByteArray::number(version);
        return;
    }
    header.version = version == 5 ? "5.2.18" : QByteArray::number(version * 100);
    header.oldestVersion = version == 5 ? "500" : QByteArray::number(version * 100);
}

// Offset of map block 0, which is also the size of the header segment. The count tables in the
// header have to end before it.
qint64 Writer::FirstMap() const
{
    if (IsLindmark())
        return 10240;
    return m_version == 5 ? 12288 : 4096;
}

// Number of bytes that come before the characters in a text record. Older Lindmark files have a
// one-byte length at 17, newer ones a two-byte length there, so the text starts at 18 or 19.
int Writer::TextStart() const
{
    if (IsLindmark())
        return OlderLindmark() ? 18 : 19;
    return 13;
}

// The person number starts at 1 and the position at 0. The result is 0 for anything out of range,
// and also before Build, when no numbers have been given out.
qint32 Writer::MediaNumberOf(qint32 rin, int position) const
{
    if (rin < 1 || rin > m_mediaNumbers.size() || position < 0 || position >= m_mediaNumbers[rin - 1].size())
        return 0;
    return m_mediaNumbers[rin - 1][position];
}

// Size of one record of the type in the current layout. A type that isn't in the table counts as a
// whole block, so PerBlock gives 1 for it, as for the totals block.
int Writer::RecordBytes(quint8 type) const
{
    static const KindSize k34[]
        = {{2, 298}, {3, 110}, {4, 256}, {5, 39}, {6, 127}, {7, 479}, {8, 299}, {12, 84}, {13, 60}, {15, 96}, {19, 40}};
    static const KindSize k5[] = {
        {2, 221}, {3, 106}, {4, 256}, {5, 46}, {6, 145}, {7, 507}, {8, 497}, {10, 16}, {12, 59}, {13, 143}, {20, 62}};
    static const KindSize older[] = {{2, 420}, {3, 132}, {5, 56}, {17, 64}};
    static const KindSize newer[] = {{2, 542}, {3, 166}, {5, 60}, {17, 64}};
    if (IsLindmark()) {
        for (const KindSize& k : OlderLindmark() ? older : newer)
            if (k.type == type)
                return k.bytes;
    } else if (m_version == 5) {
        for (const KindSize& k : k5)
            if (k.type == type)
                return k.bytes;
    } else {
        for (const KindSize& k : k34)
            if (k.type == type)
                return k.bytes;
    }
    return kBlockBytes;
}

int Writer::PerBlock(quint8 type) const
{
    // Lindmark's media blocks hold one record less than would fit.
    if (IsLindmark() && type == 17)
        return 127;
    // Records don't cross a block boundary, and the rest of the block stays unused: 8192 / 298
    // gives 27 people, with 146 bytes left over.
    return kBlockBytes / RecordBytes(type);
}

// Fixes where the blocks of a type begin, for example in a second map. It works only when called
// before Build, because AllocateBlocks reads it once.
void Writer::Place(quint8 type, int map, int block)
{
    m_placements[type] = Position {map, block};
}

// For Lindmark, map 1 and block 4 give 67108864 + 10240 + 4 * 8192 = 67151872. The 64-bit constant
// makes the product with the map number 64 bits wide.
qint64 Writer::BlockOffset(int map, int block) const
{
    return map * kMapBytes + FirstMap() + static_cast<qint64>(block) * kBlockBytes;
}

// Returns the place in memory for a file offset and creates the segment, filled with zeros, on
// first use. Fields that are never written are therefore 0 in the file. The pointer stays usable
// while other segments are added, since std::map doesn't move its elements.
char* Writer::At(qint64 offset, int length)
{
    const qint64 first = FirstMap();
    qint64 key = 0;
    qint64 size = first;
    if (offset >= first) {
        // Rounds down to the start of the block. In a PAF 3 file offset 12588 lies 8492 bytes past
        // the first map, so the key is 4096 + 8192 = 12288.
        key = first + (offset - first) / kBlockBytes * kBlockBytes;
        size = kBlockBytes;
    }
    auto it = m_segments.find(key);
    if (it == m_segments.end())
        it = m_segments.emplace(key, QByteArray(static_cast<qsizetype>(size), '\0')).first;
    // A range has to lie within one segment, as neighbouring blocks are not next to each other in
    // memory.
    Q_ASSERT(offset - key + length <= it->second.size());
    return it->second.data() + (offset - key);
}

// Returns the first unused block from the given position on. Block 0 of each map is skipped
// because the map itself is stored there, so after block 8191 the search goes on with block 1 of
// the next map.
Writer::Position Writer::NextFree(Position from)
{
    Position p = from;
    for (;;) {
        if (p.block >= kBlocksPerMap) {
            ++p.map;
            p.block = 1;
        }
        if (p.block < 1)
            p.block = 1;
        if (!m_typeOf.count({p.map, p.block}))
            return p;
        ++p.block;
    }
}

// Takes free blocks for a type and notes them twice: by position for the maps and by type for
// AddressOf. A type that was placed starts at its own position and leaves the shared cursor alone,
// and NextFree later steps over its blocks.
void Writer::AllocateBlocks(quint8 type, int count)
{
    const bool placed = m_placements.contains(type);
    Position at = placed ? m_placements[type] : m_cursor;
    QList<Position>& list = m_blocks[type];
    for (int i = 0; i < count; ++i) {
        at = NextFree(at);
        m_typeOf[{at.map, at.block}] = type;
        list.append(at);
        ++at.block;
    }
    if (!placed)
        m_cursor = at;
    // Record numbers run through the blocks in file order, map first and then block, so the list
    // must be sorted the same way before AddressOf uses it.
    std::sort(list.begin(), list.end(),
        [](const Position& a, const Position& b) { return a.map != b.map ? a.map < b.map : a.block < b.block; });
}

// Record numbers start at 1. With 27 people in a block, number 28 gives index 1 in the block list
// and 0 within the block. The result is 0 if no allocated block covers the number.
qint64 Writer::AddressOf(quint8 type, qint32 n) const
{
    const QList<Position> list = m_blocks.value(type);
    const int per = PerBlock(type);
    if (n <= 0 || (n - 1) / per >= list.size())
        return 0;
    const Position p = list[(n - 1) / per];
    return BlockOffset(p.map, p.block) + static_cast<qint64>(RecordBytes(type)) * ((n - 1) % per);
}

// The family number starts at 1 and the child position at 0. Out of range gives 0, the value that
// also ends a chain in the file.
qint32 Writer::ChildLinkOf(qint32 family, int position) const
{
    if (family < 1 || family > m_childLinks.size() || position < 0 || position >= m_childLinks[family - 1].size())
        return 0;
    return m_childLinks[family - 1][position];
}

// Hands out text space from the current block. If the rest is too short it is left unused and a
// new block begins, because At can't serve a range across two blocks. The length must not exceed
// one block.
qint64 Writer::Reserve(int length)
{
    if (m_textRoom < length) {
        const Position p = NextFree(m_cursor);
        m_typeOf[{p.map, p.block}] = kTextType;
        m_blocks[kTextType].append(p);
        m_cursor = Position {p.map, p.block + 1};
        m_textOffset = BlockOffset(p.map, p.block);
        m_textRoom = kBlockBytes;
    }
    const qint64 at = m_textOffset;
    m_textOffset += length;
    m_textRoom -= length;
    return at;
}

// Stores a text and returns its offset, which records keep as their reference. Equal texts share
// one copy, and an empty text gives 0, meaning no text.
qint64 Writer::Text(const QByteArray& text)
{
    if (text.isEmpty())
        return 0;
    if (const auto it = m_texts.constFind(text); it != m_texts.constEnd())
        return *it;
    const int start = TextStart();
    // A text is cut at 255 bytes, or 767 in newer Lindmark files, whose length field has two
    // bytes.
    const QByteArray stored = text.left(IsLindmark() && !OlderLindmark() ? 767 : 255);
    // The extra byte is never written and stays 0, so the text ends in a zero.
    const qint64 at = Reserve(start + static_cast<int>(stored.size()) + 1);
    std::memcpy(At(at + start, static_cast<int>(stored.size())), stored.constData(), static_cast<size_t>(stored.size()));
    if (IsLindmark() && OlderLindmark())
        *At(at + 17, 1) = static_cast<char>(stored.size());
    else if (IsLindmark())
        Put16(At(at + 17, 2), static_cast<qint16>(stored.size()));
    m_texts.insert(text, at);
    return at;
}

// Adds the text if it isn't stored yet. After Build, ask only for texts that are in the file
// already, since a block opened then would be missing from the maps written before.
qint64 Writer::TextAddressOf(const QByteArray& text)
{
    return Text(text);
}

// Writes one link of a PAF 5 name chain: offset of the next record, kind of name at 12, length at
// 13, characters from 15. Unlike Text it neither cuts nor shares, as two equal names may be
// followed by different records.
qint64 Writer::NameRecord(quint8 type, const QByteArray& text, qint64 next)
{
    const qint64 at = Reserve(15 + static_cast<int>(text.size()) + 1);
    char* p = At(at, 15 + static_cast<int>(text.size()));
    Put32(p, static_cast<qint32>(next));
    p[12] = static_cast<char>(type);
    Put16(p + 13, static_cast<qint16>(text.size()));
    std::memcpy(p + 15, text.constData(), static_cast<size_t>(text.size()));
    return at;
}

// Copies at most width bytes. A shorter text is ended by the zeros already there, while one that
// fills the field has no zero after it.
void Writer::PutText(char* field, const QByteArray& text, int width)
{
    std::memcpy(field, text.constData(), static_cast<size_t>(std::min<qsizetype>(text.size(), width)));
}

// The Poke methods take file offsets, such as those from AddressOf, and are meant for use after
// Build, which would write over fields changed earlier. The range has to stay within one block.
void Writer::PokeI32(qint64 offset, qint32 value)
{
    Put32(At(offset, 4), value);
}

void Writer::PokeI16(qint64 offset, qint16 value)
{
    Put16(At(offset, 2), value);
}

void Writer::PokeByte(qint64 offset, quint8 value)
{
    *At(offset, 1) = static_cast<char>(value);
}

void Writer::PokeBytes(qint64 offset, const QByteArray& bytes)
{
    std::memcpy(At(offset, static_cast<int>(bytes.size())), bytes.constData(), static_cast<size_t>(bytes.size()));
}

qint32 Writer::PeekI32(qint64 offset) const
{
    // At may have to create the segment, hence the cast. Reading an offset that was never written
    // gives 0 but also leaves a new segment behind, which can make the file longer.
    return qFromLittleEndian<qint32>(const_cast<Writer*>(this)->At(offset, 4));
}

// A PAF 5 text date has 34 in its first byte and the offset of the text from byte 2. In other
// cases the ready-made bytes are copied, up to 12 for PAF 5 and 6 for the older layouts. An empty
// date leaves the field at zero.
void Writer::PutDate(char* field, const QByteArray& date, const QByteArray& dateText)
{
    if (m_version == 5 && !dateText.isEmpty()) {
        field[0] = static_cast<char>(2 | (2 << 4));
        Put32(field + 2, static_cast<qint32>(Text(dateText)));
        return;
    }
    std::memcpy(
        field, date.constData(), static_cast<size_t>(std::min<qsizetype>(date.size(), m_version == 5 ? 12 : 6)));
}

// Writes the date, four separate place parts from byte 6 on, and the citation number at 26. Raw
// fields take precedence over the texts, so tests can store values such as -1 that are no text
// offsets.
void Writer::WriteVital34(char* block, const Event& e)
{
    PutDate(block, e.date, {});
    for (int k = 0; k < 4; ++k) {
        qint32 field = 0;
        if (e.rawPlaceFields)
            field = k < e.rawPlaceFields->size() ? (*e.rawPlaceFields)[k] : 0;
        else if (k < e.place.size())
            field = static_cast<qint32>(Text(e.place[k]));
        Put32(block + 6 + 4 * k, field);
    }
    Put32(block + 26, e.citation);
}

// A text date puts 1 into the word that otherwise holds the year, followed by the offset of the
// text. Date34 shifts the year by 3 bits, so its word is a multiple of 8 and can't be taken for
// this mark.
void Writer::WriteLds34(char* block, const Lds& l)
{
    if (!l.dateText.isEmpty()) {
        Put16(block, 1);
        Put32(block + 2, static_cast<qint32>(Text(l.dateText)));
    } else {
        PutDate(block, l.date, {});
    }
    Put32(block + 6, static_cast<qint32>(Text(l.temple)));
    Put32(block + 10, l.citation);
    Put32(block + 14, l.note);
}

// PAF 5 keeps a place as one text, so the parts are joined here rather than stored in four fields.
void Writer::WriteEvent5(char* block, const Event& e)
{
    PutDate(block, e.date, e.dateText);
    Put32(block + 12, static_cast<qint32>(Text(e.place.join(", "))));
    Put32(block + 20, e.citation);
}

// Takes 21 bytes, the flag being the last of them. That is why the two blocks of a person start at
// 160 and 181 and end right before byte 202.
void Writer::WriteLds5(char* block, const Lds& l)
{
    PutDate(block, l.date, l.dateText);
    Put32(block + 12, static_cast<qint32>(Text(l.temple)));
    Put32(block + 16, l.citation);
    block[20] = l.templeFlag ? 1 : 0;
}

// Numbers the links through the families in order: with two and three children they get 1, 2 and
// 3, 4, 5. Children of deleted families use up numbers too, which matches the count that Build
// allocates.
void Writer::NumberChildLinks()
{
    m_childLinks.clear();
    qint32 link = 0;
    for (const Family& f : families) {
        QList<qint32> links;
        for (qsizetype i = 0; i < f.children.size(); ++i)
            links.append(++link);
        m_childLinks.append(links);
    }
}

// The first record of a note has the number of the note, and continuations follow after the last
// note. With two notes, the first needing three records, it gets 1, 3 and 4 and the second gets 2.
void Writer::WriteNotes(int textOffset, int textMax)
{
    m_noteHeads.clear();
    qint32 extra = static_cast<qint32>(notes.size());
    for (qsizetype i = 0; i < notes.size(); ++i) {
        QList<QByteArray> chunks;
        // Cuts by bytes, so a letter of several bytes can end up in two records. The reader tests
        // count on this.
        for (qsizetype at = 0; at < notes[i].size(); at += textMax)
            chunks.append(notes[i].mid(at, textMax));
        // An empty note still gets its record, so the numbers of the notes after it remain right.
        if (chunks.isEmpty())
            chunks.append(QByteArray());
        QList<qint32> numbers {static_cast<qint32>(i + 1)};
        for (qsizetype c = 1; c < chunks.size(); ++c)
            numbers.append(++extra);
        for (qsizetype c = 0; c < chunks.size(); ++c) {
            char* rec = At(AddressOf(4, numbers[c]), 256);
            Put32(rec, c + 1 < chunks.size() ? numbers[c + 1] : 0);
            PutText(rec + textOffset, chunks[c], textMax);
        }
    }
}

// The order matters. Record blocks are allocated first, as AddressOf depends on them. Writing the
// records then adds text blocks, so the maps come after them, and the header is last because it
// stores the map count and the offsets found on the way.
void Writer::Build()
{
    Q_ASSERT(!m_built);
    m_built = true;
    if (IsLindmark()) {
        qint32 links = 0;
        qint32 media = 0;
        for (const Family& f : families)
            links += static_cast<qint32>(f.children.size());
        for (const Person& p : people)
            media += static_cast<qint32>(p.media.size());
        for (const auto& [type, count] : {std::pair<quint8, qint32> {2, static_cast<qint32>(people.size())},
                 {3, static_cast<qint32>(families.size())}, {5, links}, {17, media}})
            if (count > 0)
                AllocateBlocks(type, (count + PerBlock(type) - 1) / PerBlock(type));
        WriteRecordsLindmark();
        WriteMedia();
        WriteMapsAndTotals();
        WriteHeader();
        return;
    }
    const bool paf5 = m_version == 5;
    const bool paf4 = m_version == 4;
    // The text fills a note record of 256 bytes to its end: 13 + 243 for PAF 5 and 12 + 244 for
    // the others.
    const int noteMax = paf5 ? 243 : 244;
    qint32 noteRecords = 0;
    // Has to agree with the cutting in WriteNotes: 549 bytes at 243 a record make 3, and an empty
    // note makes 1.
    for (const QByteArray& n : notes)
        noteRecords += std::max<qint32>(1, static_cast<qint32>((n.size() + noteMax - 1) / noteMax));
    qint32 childLinks = 0;
    qint32 others = 0;
    qint32 extensions = 0;
    for (const Family& f : families)
        childLinks += static_cast<qint32>(f.children.size());
    for (qsizetype i = 0; i < people.size(); ++i) {
        others += static_cast<qint32>(people[i].others.size());
        // Extension records have the same number as the person, so there must be room up to the
        // last person who has one, even if those before have none.
        if (people[i].extension)
            extensions = static_cast<qint32>(i + 1);
    }
    // Rounds up, so 28 people at 27 a block take 2 blocks. With a count of 0 no block is taken,
    // and the type doesn't appear in the map.
    auto blocksFor = [this](quint8 type, qint32 count) {
        if (count > 0)
            AllocateBlocks(type, (count + PerBlock(type) - 1) / PerBlock(type));
    };
    if (paf4)
        AllocateBlocks(kTotalsType, 1);
    blocksFor(2, static_cast<qint32>(people.size()));
    blocksFor(3, static_cast<qint32>(families.size()));
    blocksFor(4, noteRecords);
    blocksFor(5, childLinks);
    blocksFor(6, static_cast<qint32>(citations.size()));
    blocksFor(7, static_cast<qint32>(sources.size()));
    blocksFor(8, static_cast<qint32>(repositories.size()));
    if (paf4 || paf5) {
        blocksFor(12, others);
        blocksFor(13, static_cast<qint32>(eventTypes.size()));
    }
    if (paf4) {
        blocksFor(15, extensions);
        blocksFor(19, static_cast<qint32>(sources.size()));
    }
    if (paf5) {
        qint32 media = 0;
        for (const Person& p : people)
            media += static_cast<qint32>(p.media.size());
        blocksFor(IndexType, static_cast<qint32>(people.size()));
        blocksFor(20, media);
    }
    if (paf4) {
        // The number is stored one higher than the block index, and WriteMapsAndTotals takes the 1
        // off again.
        const Position t = m_blocks[kTotalsType].front();
        m_totalsBlockNumber = t.block + 1;
    }
    if (paf5) {
        WriteRecords5();
        WriteMedia();
        WriteIndex();
    } else {
        WriteRecords34();
    }
    WriteNotes(paf5 ? 13 : 12, noteMax);
    WriteMapsAndTotals();
    WriteHeader();
}

// Families are written before people, because this pass finds out which family and which child
// link each person record has to point to. The lists are indexed by person number, so entry 0
// stays unused.
void Writer::WriteRecords34()
{
    NumberChildLinks();
    const bool paf4 = m_version == 4;

    // Families: spouses' chains, child links and their parent chains.
    QList<qint32> lastFamilyOf(people.size() + 1, 0);
    QList<qint32> lastLinkOf(people.size() + 1, 0);
    QList<qint32> firstFamily(people.size() + 1, 0);
    QList<qint32> firstLink(people.size() + 1, 0);
    qint32 firstDeletedFamily = 0;
    qint32 lastDeletedFamily = 0;
    for (qsizetype fi = 0; fi < families.size(); ++fi) {
        const Family& f = families[fi];
        const auto mrin = static_cast<qint32>(fi + 1);
        char* rec = At(AddressOf(3, mrin), 110);
        // Deleted families form a chain of their own through byte 1, and its head goes into the
        // header. Nothing else is written into such a record.
        if (f.deleted) {
            if (lastDeletedFamily)
                Put32(At(AddressOf(3, lastDeletedFamily), 110) + 1, mrin);
            else
                firstDeletedFamily = mrin;
            lastDeletedFamily = mrin;
            continue;
        }
        Put32(rec + 5, f.husband);
        Put32(rec + 9, f.wife);
        for (const qint32 spouse : {f.husband, f.wife}) {
            // A number without a person stays in the family record but takes no part in the
            // chains.
            if (spouse <= 0 || spouse > people.size())
                continue;
            if (const qint32 prev = lastFamilyOf[spouse]) {
                char* prevRec = At(AddressOf(3, prev), 110);
                // A family has two fields for the next family, one for each spouse. If person 1
                // was husband in family 1 and marries again in family 3, the 3 goes to byte 77 of
                // family 1, and for a wife it would go to 81.
                const bool husband = qFromLittleEndian<qint32>(prevRec + 5) == spouse;
                Put32(prevRec + (husband ? 77 : 81), mrin);
            } else {
                firstFamily[spouse] = mrin;
            }
            lastFamilyOf[spouse] = mrin;
        }
        const QList<qint32>& links = m_childLinks[fi];
        Put32(rec + 13, links.isEmpty() ? 0 : links.front());
        for (qsizetype c = 0; c < links.size(); ++c) {
            char* link = At(AddressOf(5, links[c]), 39);
            const qint32 child = f.children[c];
            Put32(link + 1, mrin);
            // A link belongs to two chains: byte 5 leads to the next child of the same family, and
            // byte 9, set below, to the next family of the same child.
            Put32(link + 5, c + 1 < links.size() ? links[c + 1] : 0);
            Put32(link + 13, child);
            // The key is the position of the child in the family, counted from 0, not the number
            // of the person.
            if (f.childSealings.contains(static_cast<int>(c)))
                WriteLds34(link + 17, f.childSealings[static_cast<int>(c)]);
            if (child > 0 && child <= people.size()) {
                if (const qint32 prev = lastLinkOf[child])
                    Put32(At(AddressOf(5, prev), 39) + 9, links[c]);
                else
                    firstLink[child] = links[c];
                lastLinkOf[child] = links[c];
            }
        }
        PutDate(rec + 17, f.marriage.date, {});
        for (int k = 0; k < 4 && k < f.marriage.place.size(); ++k)
            Put32(rec + 23 + 4 * k, static_cast<qint32>(Text(f.marriage.place[k])));
        Put32(rec + 43, f.citation);
        if (f.sealing.present())
            WriteLds34(rec + 55, f.sealing);
        Put32(rec + 89, f.note);
    }
    // The first half, for people, is filled in after the next loop. WriteHeader uses both.
    m_firstDeleted = {0, firstDeletedFamily};

    qint32 firstDeleted = 0;
    qint32 lastDeleted = 0;
    qint32 otherNumber = 0;
    for (qsizetype pi = 0; pi < people.size(); ++pi) {
        const Person& p = people[pi];
        const auto rin = static_cast<qint32>(pi + 1);
        char* rec = At(AddressOf(2, rin), 298);
        // Works like the chain of deleted families. The record keeps no sex, name or events, only
        // the number of the next deleted person.
        if (p.deleted) {
            if (lastDeleted)
                Put32(At(AddressOf(2, lastDeleted), 298) + 1, rin);
            else
                firstDeleted = rin;
            lastDeleted = rin;
            continue;
        }
        rec[0] = p.sex;
        Put32(rec + 1, static_cast<qint32>(Text(p.surname)));
        for (int k = 0; k < 3 && k < p.given.size(); ++k)
            Put32(rec + 5 + 4 * k, static_cast<qint32>(Text(p.given[k])));
        Put32(rec + 17, static_cast<qint32>(Text(p.suffix)));
        WriteVital34(rec + 22, p.birth);
        WriteVital34(rec + 60, p.christening);
        WriteVital34(rec + 98, p.death);
        WriteVital34(rec + 136, p.burial);
        if (p.baptism.present())
            WriteLds34(rec + 174, p.baptism);
        if (p.endowment.present())
            WriteLds34(rec + 196, p.endowment);
        Put32(rec + 218, firstFamily[rin]);
        Put32(rec + 222, firstLink[rin]);
        Put32(rec + 226, p.note);
        Put32(rec + 234, p.citation);
        Put32(rec + 254, static_cast<qint32>(p.created));
        Put32(rec + 258, static_cast<qint32>(p.changed));
        PutText(rec + 270, p.ref, 11);
        PutText(rec + 281, p.afn, 13);
        // Extension blocks reach only as far as the last person who needs one, so the address is
        // checked before it is used.
        if (paf4 && p.extension && AddressOf(15, rin) != 0) {
            char* ext = At(AddressOf(15, rin), 96);
            Put32(ext + 28, static_cast<qint32>(Text(p.prefix)));
            for (int k = 0; k < 4 && k < p.ldsPlace.size(); ++k)
                Put32(ext + 52 + 4 * k, static_cast<qint32>(Text(p.ldsPlace[k])));
            // Numbers of other events run on through the people. If none has been used yet and
            // this person has two events, the extension gets 1, record 1 points to 2, and record 2
            // ends with 0.
            Put32(ext + 4, p.others.isEmpty() ? 0 : otherNumber + 1);
            for (qsizetype k = 0; k < p.others.size(); ++k) {
                const OtherEvent& o = p.others[k];
                char* orec = At(AddressOf(12, ++otherNumber), 84);
                Put32(orec, k + 1 < p.others.size() ? otherNumber + 1 : 0);
                Put32(orec + 13, static_cast<qint32>(Text(o.description)));
                Put32(orec + 17, o.type);
                WriteVital34(orec + 21, o.event);
            }
        }
    }
    m_firstDeleted.first = firstDeleted;

    for (qsizetype i = 0; i < citations.size(); ++i) {
        const Citation& c = citations[i];
        char* rec = At(AddressOf(6, static_cast<qint32>(i + 1)), 127);
        PutText(rec + 5, c.detail, 92);
        Put32(rec + 103, c.note);
        Put32(rec + 111, c.source);
        // The next number lets several citations hang on one person, event or family. A test may
        // set it to any record, even an earlier one.
        Put32(rec + 115, c.next);
    }
    for (qsizetype i = 0; i < sources.size(); ++i) {
        const Source& s = sources[i];
        char* rec = At(AddressOf(7, static_cast<qint32>(i + 1)), 479);
        PutText(rec + 1, s.author, 122);
        PutText(rec + 123, s.title, 122);
        PutText(rec + 245, s.publication, 122);
        PutText(rec + 367, s.callNumber, 92);
        Put32(rec + 459, s.note);
        Put32(rec + 475, s.repository);
        // The PAF 4 source record has the same layout as in PAF 3, so the number of its text goes
        // into a second record of type 19 with the same number.
        if (paf4)
            Put32(At(AddressOf(19, static_cast<qint32>(i + 1)), 40) + 8, s.textNote);
    }
    for (qsizetype i = 0; i < repositories.size(); ++i) {
        const Repository& r = repositories[i];
        char* rec = At(AddressOf(8, static_cast<qint32>(i + 1)), 299);
        PutText(rec + 1, r.name, 92);
        PutText(rec + 93, r.addressText, 42);
        PutText(rec + 135, r.line1, 42);
        PutText(rec + 177, r.line2, 42);
        // Bytes 219 to 260, between the second line and the phone, are left at zero and read as
        // empty.
        PutText(rec + 261, r.phone, 26);
    }
    if (paf4) {
        for (qsizetype i = 0; i < eventTypes.size(); ++i)
            Put32(At(AddressOf(13, static_cast<qint32>(i + 1)), 60), static_cast<qint32>(Text(eventTypes[i])));
    }
}

// Works in the same two passes as WriteRecords34, with other offsets. Names are chained records
// instead of separate part fields, and the chains of deleted records run through byte 0 instead of
// byte 1.
void Writer::WriteRecords5()
{
    NumberChildLinks();

    QList<qint32> lastFamilyOf(people.size() + 1, 0);
    QList<qint32> lastLinkOf(people.size() + 1, 0);
    QList<qint32> firstFamily(people.size() + 1, 0);
    QList<qint32> firstLink(people.size() + 1, 0);
    qint32 firstDeletedFamily = 0;
    qint32 lastDeletedFamily = 0;
    for (qsizetype fi = 0; fi < families.size(); ++fi) {
        const Family& f = families[fi];
        const auto mrin = static_cast<qint32>(fi + 1);
        char* rec = At(AddressOf(3, mrin), 106);
        if (f.deleted) {
            if (lastDeletedFamily)
                Put32(At(AddressOf(3, lastDeletedFamily), 106), mrin);
            else
                firstDeletedFamily = mrin;
            lastDeletedFamily = mrin;
            continue;
        }
        Put32(rec + 4, f.husband);
        Put32(rec + 8, f.wife);
        for (const qint32 spouse : {f.husband, f.wife}) {
            if (spouse <= 0 || spouse > people.size())
                continue;
            if (const qint32 prev = lastFamilyOf[spouse]) {
                char* prevRec = At(AddressOf(3, prev), 106);
                // Picks the field for the next family by the role in the earlier family, 16 for a
                // husband and 20 for a wife. The role in the new family doesn't matter.
                const bool husband = qFromLittleEndian<qint32>(prevRec + 4) == spouse;
                Put32(prevRec + (husband ? 16 : 20), mrin);
            } else {
                firstFamily[spouse] = mrin;
            }
            lastFamilyOf[spouse] = mrin;
        }
        const QList<qint32>& links = m_childLinks[fi];
        Put32(rec + 12, links.isEmpty() ? 0 : links.front());
        for (qsizetype c = 0; c < links.size(); ++c) {
            char* link = At(AddressOf(5, links[c]), 46);
            const qint32 child = f.children[c];
            Put32(link, mrin);
            Put32(link + 4, c + 1 < links.size() ? links[c + 1] : 0);
            Put32(link + 12, child);
            if (f.childSealings.contains(static_cast<int>(c)))
                WriteLds5(link + 16, f.childSealings[static_cast<int>(c)]);
            if (child > 0 && child <= people.size()) {
                if (const qint32 prev = lastLinkOf[child])
                    Put32(At(AddressOf(5, prev), 46) + 8, links[c]);
                else
                    firstLink[child] = links[c];
                lastLinkOf[child] = links[c];
            }
        }
        Put32(rec + 28, f.note);
        // Family keeps the marriage citation outside the event, but WriteEvent5 takes it from the
        // event, so a copy is filled in.
        Event marriage = f.marriage;
        marriage.citation = f.citation;
        WriteEvent5(rec + 52, marriage);
        if (f.sealing.present())
            WriteLds5(rec + 76, f.sealing);
    }
    m_firstDeleted = {0, firstDeletedFamily};

    qint32 firstDeleted = 0;
    qint32 lastDeleted = 0;
    qint32 otherNumber = 0;
    for (qsizetype pi = 0; pi < people.size(); ++pi) {
        const Person& p = people[pi];
        const auto rin = static_cast<qint32>(pi + 1);
        char* rec = At(AddressOf(2, rin), 221);
        if (p.deleted) {
            if (lastDeleted)
                Put32(At(AddressOf(2, lastDeleted), 221), rin);
            else
                firstDeleted = rin;
            lastDeleted = rin;
            continue;
        }
        // The chain is built from its end, since a record must know the offset of the next one.
        // Reading starts at the primary name, goes on to the AFN and then to the reference, and
        // ends at 0.
        qint64 chain = 0;
        if (!p.ref.isEmpty())
            chain = NameRecord(11, p.ref, chain);
        if (!p.afn.isEmpty())
            chain = NameRecord(10, p.afn, chain);
        QByteArray name;
        // A test can give the whole text to try unusual slashes. Otherwise it is put together, so
        // "John", "Adam", Smith and Jr become "John Adam /Smith/ Jr". Empty given parts are left
        // out.
        if (p.nameText) {
            name = *p.nameText;
        } else {
            QList<QByteArray> given;
            for (const QByteArray& g : p.given)
                if (!g.isEmpty())
                    given.append(g);
            name = given.join(' ') + " /" + p.surname + "/";
            if (!p.suffix.isEmpty())
                name += " " + p.suffix;
        }
        Put32(rec, static_cast<qint32>(NameRecord(1, name, chain)));
        // The primary name record is written after the others it points to.
        Put32(rec + 4, firstFamily[rin]);
        Put32(rec + 8, firstLink[rin]);
        Put32(rec + 12, p.note);
        Put32(rec + 16, p.citation);
        Put32(rec + 20, static_cast<qint32>(p.changed));
        WriteEvent5(rec + 64, p.birth);
        WriteEvent5(rec + 88, p.christening);
        WriteEvent5(rec + 112, p.death);
        WriteEvent5(rec + 136, p.burial);
        if (p.baptism.present())
            WriteLds5(rec + 160, p.baptism);
        if (p.endowment.present())
            WriteLds5(rec + 181, p.endowment);
        rec[202] = p.sex;
        // Same numbering as in WriteRecords34, but the first event number is in the person record
        // itself, as PAF 5 needs no extension.
        Put32(rec + 28, p.others.isEmpty() ? 0 : otherNumber + 1);
        for (qsizetype k = 0; k < p.others.size(); ++k) {
            const OtherEvent& o = p.others[k];
            char* orec = At(AddressOf(12, ++otherNumber), 59);
            Put32(orec, k + 1 < p.others.size() ? otherNumber + 1 : 0);
            Put32(orec + 12, static_cast<qint32>(Text(o.description)));
            Put32(orec + 16, o.type);
            WriteEvent5(orec + 20, o.event);
        }
    }
    m_firstDeleted.first = firstDeleted;

    for (qsizetype i = 0; i < citations.size(); ++i) {
        const Citation& c = citations[i];
        char* rec = At(AddressOf(6, static_cast<qint32>(i + 1)), 145);
        PutText(rec + 4, c.detail, 92);
        Put32(rec + 108, c.note);
        Put32(rec + 116, c.source);
        Put32(rec + 120, c.next);
    }
    for (qsizetype i = 0; i < sources.size(); ++i) {
        const Source& s = sources[i];
        char* rec = At(AddressOf(7, static_cast<qint32>(i + 1)), 507);
        PutText(rec, s.author, 124);
        PutText(rec + 124, s.title, 124);
        PutText(rec + 248, s.publication, 124);
        PutText(rec + 372, s.callNumber, 92);
        Put32(rec + 464, s.note);
        Put32(rec + 480, s.repository);
        Put32(rec + 488, s.textNote);
    }
    for (qsizetype i = 0; i < repositories.size(); ++i) {
        const Repository& r = repositories[i];
        char* rec = At(AddressOf(8, static_cast<qint32>(i + 1)), 497);
        PutText(rec, r.name, 84);
        PutText(rec + 84, r.addressText, 84);
        PutText(rec + 168, r.line1, 84);
        PutText(rec + 252, r.line2, 84);
        PutText(rec + 420, r.phone, 52);
    }
    for (qsizetype i = 0; i < eventTypes.size(); ++i)
        Put32(At(AddressOf(13, static_cast<qint32>(i + 1)), 143), static_cast<qint32>(Text(eventTypes[i])));
}

// Lindmark records get only names, family links and media. Each person points to the first family
// as spouse and the first as child, with no chain to further ones.
void Writer::WriteRecordsLindmark()
{
    NumberChildLinks();
    const int indivBytes = RecordBytes(2);
    // The link and count fields start at a different offset in older and newer person records, and
    // the fields below are placed relative to it.
    const int numbers = OlderLindmark() ? 256 : 368;
    QList<qint32> firstFamily(people.size() + 1, 0);
    QList<qint32> firstLink(people.size() + 1, 0);
    for (qsizetype fi = 0; fi < families.size(); ++fi) {
        const Family& f = families[fi];
        const auto mrin = static_cast<qint32>(fi + 1);
        if (f.deleted)
            continue;
        char* rec = At(AddressOf(3, mrin), 132);
        Put32(rec + 4, f.husband);
        Put32(rec + 8, f.wife);
        // Only the first family found is kept. Deleted families were skipped above, so none of
        // them can be taken.
        for (const qint32 spouse : {f.husband, f.wife})
            if (spouse > 0 && spouse <= people.size() && !firstFamily[spouse])
                firstFamily[spouse] = mrin;
        const QList<qint32>& links = m_childLinks[fi];
        Put32(rec + 12, links.isEmpty() ? 0 : links.front());
        for (qsizetype c = 0; c < links.size(); ++c) {
            char* link = At(AddressOf(5, links[c]), 56);
            const qint32 child = f.children[c];
            Put32(link + 4, mrin);
            Put32(link + 8, c + 1 < links.size() ? links[c + 1] : 0);
            Put32(link + 16, child);
            if (child > 0 && child <= people.size() && !firstLink[child])
                firstLink[child] = links[c];
        }
    }
    for (qsizetype pi = 0; pi < people.size(); ++pi) {
        const Person& p = people[pi];
        const auto rin = static_cast<qint32>(pi + 1);
        if (p.deleted)
            continue; // a deleted record is all zeros
        char* rec = At(AddressOf(2, rin), indivBytes);
        Put32(rec + 4, static_cast<qint32>(Text(p.nameText ? *p.nameText : p.surname)));
        // For a missing part value returns an empty array, which Text turns into 0.
        for (int g = 0; g < 3; ++g)
            Put32(rec + 8 + 4 * g, static_cast<qint32>(Text(p.given.value(g))));
        Put32(rec + numbers + 16, firstFamily[rin]);
        Put32(rec + numbers + 20, firstLink[rin]);
        // Without this 1 a person with no name and no family would be all zeros, the same as a
        // deleted record.
        Put32(rec + numbers + 36, 1);
    }
}

// Runs after the person records are written and adds the number of the first medium to them. Media
// of one person are linked both ways, next at byte 4 and previous at 8, with 0 at the ends.
void Writer::WriteMedia()
{
    m_mediaNumbers.clear();
    const quint8 type = MediaType();
    const int bytes = RecordBytes(type);
    const int firstMedia = IsLindmark() ? (OlderLindmark() ? 256 : 368) + 68 : 32;
    qint32 number = 0;
    for (qsizetype pi = 0; pi < people.size(); ++pi) {
        const Person& p = people[pi];
        QList<qint32> numbers;
        for (qsizetype k = 0; k < p.media.size(); ++k)
            numbers.append(++number);
        m_mediaNumbers.append(numbers);
        // Media of a deleted person have used up their numbers by now, as Build counted them, but
        // their records stay empty.
        if (p.deleted || numbers.isEmpty())
            continue;
        Put32(At(AddressOf(2, static_cast<qint32>(pi + 1)), RecordBytes(2)) + firstMedia, numbers.front());
        for (qsizetype k = 0; k < p.media.size(); ++k) {
            const Media& m = p.media[k];
            char* rec = At(AddressOf(type, numbers[k]), bytes);
            Put32(rec + 4, k + 1 < numbers.size() ? numbers[k + 1] : 0);
            Put32(rec + 8, k > 0 ? numbers[k - 1] : 0);
            Put32(rec + 12, static_cast<qint32>(Text(m.path)));
            Put32(rec + 16, static_cast<qint32>(Text(m.title)));
            Put32(rec + 20, static_cast<qint32>(Text(m.description)));
            rec[28] = m.kind;
        }
    }
}

void Writer::WriteIndex()
{
    // A balanced tree of the living people in name order.
    QList<qint32> order;
    for (qsizetype pi = 0; pi < people.size(); ++pi)
        if (!people[pi].deleted)
            order.append(static_cast<qint32>(pi + 1));
    auto key = [this](qint32 rin) {
        const Person& p = people[rin - 1];
        return (p.nameText ? *p.nameText : p.surname + ", " + p.given.join(' ')).toUpper();
    };
    // The sort is stable, so people with equal names stay in the order of their record numbers and
    // the same input always gives the same tree.
    std::stable_sort(order.begin(), order.end(), [&](qint32 a, qint32 b) { return key(a) < key(b); });
    // The middle entry becomes the root of its range, and the halves become its subtrees. With
    // four people the third is the root, with two below it on one side and one on the other. An
    // empty range gives 0, the mark for no child.
    std::function<qint32(qsizetype, qsizetype, qint32)> build = [&](qsizetype lo, qsizetype hi, qint32 parent) {
        if (lo >= hi)
            return qint32 {0};
        const qsizetype mid = (lo + hi) / 2;
        const qint32 rin = order[mid];
        char* rec = At(AddressOf(IndexType, rin), 16);
        Put32(rec + 8, parent);
        const qint32 lesser = build(lo, mid, rin);
        const qint32 greater = build(mid + 1, hi, rin);
        rec = At(AddressOf(IndexType, rin), 16);
        Put32(rec, greater);
        Put32(rec + 4, lesser);
        return rin;
    };
    m_indexRoot = build(0, order.size(), 0);
}

// Needs the complete list of blocks, so no text or record may be allocated after it. It writes one
// type byte for each used block and then the number of blocks by map and type.
void Writer::WriteMapsAndTotals()
{
    // The highest map in use sets the count, so maps skipped by a placement are included.
    int maps = 1;
    for (const auto& [pos, type] : m_typeOf)
        maps = std::max(maps, pos.first + 1);
    m_mapCount = maps;
    const int types = m_version == 5 ? 32 : 40;
    m_nameLow = 0;
    m_nameHigh = 0;
    for (const Position& p : m_blocks.value(kTextType)) {
        const qint64 at = BlockOffset(p.map, p.block);
        // These bounds run from the start of the lowest text block to the end of the highest and
        // go into the PAF 5 header. Both stay 0 when there is no text.
        m_nameLow = m_nameLow == 0 ? at : std::min(m_nameLow, at);
        m_nameHigh = std::max(m_nameHigh, at + kBlockBytes);
    }
    // Each map block lists itself with type 11 in its first byte, empty maps too. A block that
    // starts otherwise is refused as a map by the reader's BuildRow.
    for (int m = 0; m < maps; ++m)
        *At(BlockOffset(m, 0), 1) = 11;
    std::map<std::pair<int, int>, int> totals;
    for (const auto& [pos, type] : m_typeOf) {
        *At(BlockOffset(pos.first, 0) + pos.second, 1) = static_cast<char>(type);
        ++totals[{pos.first, type}];
    }
    for (const auto& [key, count] : totals) {
        const auto [m, t] = key;
        if (IsLindmark()) {
            // With 40 types of 2 bytes a map takes 80 bytes. Map 101 ends at 2048 + 102 * 80 =
            // 10208, just before the first map block at 10240, and one more map would run into it.
            if (t <= types && m <= 101)
                Put16(At(2048 + 2 * (m * 40 + t - 1), 2), static_cast<qint16>(count));
            continue;
        }
        // This table has room for only ten types, so a map takes 20 bytes and map 101 ends at
        // 4088, below 4096. In PAF 4 the totals block written next covers the types up to 40.
        if (m_version != 5 && t <= 10 && m <= 101)
            Put16(At(2048 + m * 20 + (t - 1) * 2, 2), static_cast<qint16>(count));
        if (m_version == 4 && t <= types && m <= 101)
            Put16(At(BlockOffset(0, m_totalsBlockNumber - 1) + 2 * (m * 40 + t - 1), 2), static_cast<qint16>(count));
        if (m_version == 5 && t <= types && m <= 30)
            Put16(At(4096 + 2 * (m * 32 + t - 1), 2), static_cast<qint16>(count));
    }
}

// The counts are those of the records, deleted ones included, so a reader has to subtract the
// deleted to get the living. It runs after WriteMapsAndTotals, which sets the map count and the
// text bounds.
void Writer::WriteHeader()
{
    char* h = At(0, 2048);
    const auto people32 = static_cast<qint32>(people.size());
    const auto families32 = static_cast<qint32>(families.size());
    const auto notes32 = static_cast<qint32>(notes.size());
    const auto sources32 = static_cast<qint32>(sources.size());
    if (IsLindmark()) {
        PutText(h, "JQ", 8);
        PutText(h + 8, header.version, 4);
        Put32(h + 16, people32);
        Put32(h + 312, m_mapCount);
        return;
    }
    if (m_version == 5) {
        // The field has four bytes, so the default "5.2.18" is stored as "5.2.".
        PutText(h, header.version, 4);
        PutText(h + 4, header.oldestVersion, 4);
        PutText(h + 8, "PAF", 4);
        Put32(h + 18, m_mapCount);
        Put32(h + 22, people32);
        Put32(h + 34, m_firstDeleted.first);
        Put32(h + 130, families32);
        Put32(h + 142, m_firstDeleted.second);
        Put32(h + 150, notes32);
        Put32(h + 190, sources32);
        Put32(h + 50, m_indexRoot);
        Put32(h + 70, static_cast<qint32>(m_nameLow));
        Put32(h + 78, static_cast<qint32>(m_nameHigh));
        PutText(h + 734, header.submitterName1, 84);
        PutText(h + 818, header.address1, 84);
        PutText(h + 902, header.address2, 84);
        PutText(h + 986, header.address3, 84);
        PutText(h + 1154, header.country, 84);
        PutText(h + 1238, header.phone, 52);
        PutText(h + 1318, header.email, 84);
        return;
    }
    PutText(h + 4, header.oldestVersion, 4);
    PutText(h + 8, QByteArray::number(m_version * 100), 4);
    Put32(h + 14, people32);
    Put32(h + 26, m_firstDeleted.first);
    Put32(h + 30, families32);
    Put32(h + 38, m_firstDeleted.second);
    Put32(h + 62, notes32);
    Put32(h + 86, sources32);
    Put32(h + 190, m_mapCount);
    // The five options are not adjacent: three stand before the print identifier letter at 275 and
    // two after it.
    for (int k = 0; k < 3; ++k)
        h[272 + k] = static_cast<char>(header.options[k]);
    h[275] = header.printIdentifier;
    h[276] = static_cast<char>(header.options[3]);
    h[277] = static_cast<char>(header.options[4]);
    PutText(h + 416, header.submitterName1, 61);
    PutText(h + 477, header.submitterName2, 61);
    PutText(h + 538, header.address1, 61);
    PutText(h + 599, header.address2, 61);
    PutText(h + 660, header.address3, 61);
    PutText(h + 782, header.country, 61);
    PutText(h + 843, header.phone, 26);
    if (m_version == 4)
        PutText(h + 1600, header.email, 61);
    PutText(h + 1664, header.title, 64);
    Put32(h + 1736, m_totalsBlockNumber);
}

// Gives the file as one array and fills the gaps between segments with zeros. A block in a second
// map makes it larger than 64 MB, so Write is the better choice for such files.
QByteArray Writer::Bytes() const
{
    QByteArray out;
    for (const auto& [offset, bytes] : m_segments) {
        const auto end = static_cast<qsizetype>(offset) + bytes.size();
        if (out.size() < end)
            out.append(QByteArray(end - out.size(), '\0'));
        std::memcpy(out.data() + offset, bytes.constData(), static_cast<size_t>(bytes.size()));
    }
    return out;
}

// Writes only the segments and seeks over the gaps, which read back as zeros. On the first error
// it returns false and leaves the file incomplete.
bool Writer::Write(const QString& path) const
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    for (const auto& [offset, bytes] : m_segments) {
        if (!f.seek(offset) || f.write(bytes) != bytes.size())
            return false;
    }
    return true;
}

} // namespace paftest
