/*
 * Builds a tree file in memory for tests, as 512-byte pages behind a header of the same size.
 * People, families, events, texts, notes and sources go into page chains whose next-page numbers
 * are kept in separate link pages, so a walk along a chain looks up those link pages and does not
 * assume adjacent pages. Dates are stored big-endian, the other numbers little-endian. Save calls
 * Bytes, which first runs BuildFileInfo to write where the chains start.
 */
#include "FtwFileWriter.h"

#include <QFile>
#include <QtEndian>

#include <stdexcept>

namespace {
constexpr int kPage = 512;
constexpr int kRecord = 64;
} // namespace

FtwFileWriter::FtwFileWriter() : m_header(kPage, '\0')
{
    // Pages 0 to 2 hold the table descriptors.
    for (int i = 0; i < 3; ++i)
        NewPage();
    SetLinkTableFlag(true);
}

void FtwFileWriter::PutI32(char* p, qint32 v)
{
    qToLittleEndian<qint32>(v, p);
}

void FtwFileWriter::PutU16(char* p, quint16 v)
{
    qToLittleEndian<quint16>(v, p);
}

void FtwFileWriter::PutBE(char* p, quint32 v)
{
    qToBigEndian<quint32>(v, p);
}

QByteArray FtwFileWriter::Utf16(const QString& text)
{
    QByteArray b;
    for (QChar c : text) {
        b.append(static_cast<char>(c.unicode() & 0xFF));
        b.append(static_cast<char>(c.unicode() >> 8));
    }
    return b;
}

// Packs day, qualifier and month from the top bit down, then the year with its low byte above its
// high byte. 15 March 1850 with qualifier 0 gives 0x78063A07: 15 << 27, 3 << 17, 0x3A << 8 and 7.
// The qualifier must stay within 0 to 7 or it runs into the day bits.
quint32 FtwFileWriter::FullDate(int day, int month, int year, int qualifier)
{
    return (static_cast<quint32>(day) << 27) | (static_cast<quint32>(qualifier) << 24)
        | (static_cast<quint32>(month) << 17) | (static_cast<quint32>(year & 0xFF) << 8)
        | static_cast<quint32>((year >> 8) & 0xFF);
}

// Each year is cut into its upper eight and lower four bits, so years up to 4095 fit. 1850 (0x73A)
// and 1860 (0x744) give 0x4474A073.
quint32 FtwFileWriter::YearRange(int first, int second)
{
    return (4u << 24) | static_cast<quint32>((first >> 4) & 0xFF) | (static_cast<quint32>(first & 0x0F) << 12)
        | (static_cast<quint32>((second >> 4) & 0xFF) << 16) | (static_cast<quint32>(second & 0x0F) << 28);
}

qint32 FtwFileWriter::NewPage()
{
    m_pages.emplace_back(kPage, '\0');
    return static_cast<qint32>(m_pages.size()) - 1;
}

char* FtwFileWriter::Page(qint32 page)
{
    return m_pages.at(static_cast<size_t>(page)).data();
}

void FtwFileWriter::SetHeader(int entry, qint32 value)
{
    PutI32(m_header.data() + 4 * entry, value);
}

// Records that one page follows another. Page 300 uses link page 2 (300 / 128), entered in header
// field 21, and there entry 44. The header has 128 fields and the link pages start at 19, which
// leaves room for 109.
void FtwFileWriter::Link(qint32 page, qint32 next)
{
    const qint32 k = page / 128;
    if (k >= 109)
        throw std::runtime_error("the test writer keeps link pages in the header only");
    auto it = m_linkPages.find(k);
    if (it == m_linkPages.end()) {
        const qint32 lp = NewPage();
        it = m_linkPages.emplace(k, lp).first;
        SetHeader(19 + k, lp);
    }
    PutI32(Page(it->second) + 4 * (page % 128), next);
}

qint32 FtwFileWriter::AppendPage(Chain& chain)
{
    const qint32 p = NewPage();
    // Zero can mean an empty chain because the constructor takes page 0 for the descriptors, so no
    // chain gets it.
    if (chain.Last > 0)
        Link(chain.Last, p);
    else
        chain.First = p;
    chain.Last = p;
    ++chain.Count;
    return p;
}

qint32 FtwFileWriter::AddRecord()
{
    const qint32 k = ++m_recordCount;
    // Eight records fit a page and number 0 is unused, so record 8 is the one that opens the
    // second page.
    while (k / 8 >= m_store.Count)
        AppendPage(m_store);
    return k;
}

char* FtwFileWriter::Record(qint32 record)
{
    // Record k is slot k of the chain (slot 0 has no number).
    qint32 page = m_store.First;
    // Record 19 lies two links on (19 / 8), at byte 192 of that page (19 % 8 * 64).
    for (qint32 i = 0; i < record / 8; ++i) {
        const qint32 k = page / 128;
        page = qFromLittleEndian<qint32>(Page(m_linkPages.at(k)) + 4 * (page % 128));
    }
    return Page(page) + (record % 8) * kRecord;
}

qint32 FtwFileWriter::AddRawText(const QByteArray& bytes)
{
    // A record carries 50 bytes, so 120 bytes take three records holding 50, 50 and 20; empty
    // input still takes one, so the caller gets a valid number. All records are reserved before
    // the first is filled, which gives them the consecutive numbers that the links rely on.
    const qint32 records = std::max<qint32>(1, static_cast<qint32>((bytes.size() + 49) / 50));
    const qint32 first = m_recordCount + 1;
    for (qint32 i = 0; i < records; ++i)
        AddRecord();
    for (qint32 i = 0; i < records; ++i) {
        char* r = Record(first + i);
        PutI32(r, i + 1 < records ? first + i + 1 : 0);
        if (i == 0)
            PutI32(r + 4, static_cast<qint32>(bytes.size()));
        const QByteArray part = bytes.mid(i * 50, 50);
        std::copy(part.cbegin(), part.cend(), r + 8);
    }
    return first;
}

qint32 FtwFileWriter::AddText(const QString& text)
{
    return AddRawText(Utf16(text));
}

qint32 FtwFileWriter::AddFactLabel(quint16 tag, const QString& name)
{
    const qint32 text = AddText(name);
    const qint32 r = AddRecord();
    char* p = Record(r);
    p[0] = 'F';
    p[1] = 'L';
    PutU16(p + 6, tag);
    PutI32(p + 14, text);
    return r;
}

// People are numbered from 1, four 128-byte slots to a page, so slot 4 opens the second page. The
// sex sits in the upper half of its byte.
qint32 FtwFileWriter::AddSlot(quint8 sexNibble, const QString& name)
{
    const qint32 s = ++m_slotCount;
    while (s / 4 >= m_individuals.Count)
        AppendPage(m_individuals);
    char* p = Slot(s);
    p[76] = static_cast<char>(sexNibble << 4);
    PutBE(p, NoDate);
    PutBE(p + 4, NoDate);
    const QByteArray start = Utf16(name.left(19));
    std::copy(start.cbegin(), start.cend(), p + 86);
    // The 19 characters in the slot reach up to offset 124, where the event anchor starts; the
    // rest goes into a text chain.
    if (name.size() > 19) {
        const qint32 more = AddText(name.mid(19));
        PutI32(Slot(s) + 24, more);
    }
    return s;
}

char* FtwFileWriter::Slot(qint32 slot)
{
    qint32 page = m_individuals.First;
    for (qint32 i = 0; i < slot / 4; ++i)
        page = qFromLittleEndian<qint32>(Page(m_linkPages.at(page / 128)) + 4 * (page % 128));
    return Page(page) + (slot % 4) * 128;
}

qint32 FtwFileWriter::AddFamily(qint32 husbandSlot, qint32 wifeSlot)
{
    const qint32 r = AddRecord();
    char* p = Record(r);
    PutI32(p, husbandSlot);
    PutI32(p + 4, wifeSlot);
    // WFTWMarriage reads this field big-endian and takes NoDate as no marriage date.
    PutBE(p + 24, NoDate);
    return r;
}

// The first family goes into the slot, the next ten into the first chain record, the twelfth into
// a second. Zero marks a free place, so a family number must not be 0.
void FtwFileWriter::AddParentFamily(qint32 slot, qint32 familyRecord)
{
    if (qFromLittleEndian<qint32>(Slot(slot) + 52) == 0) {
        PutI32(Slot(slot) + 52, familyRecord);
        return;
    }
    qint32 head = qFromLittleEndian<qint32>(Slot(slot) + 44);
    if (head == 0) {
        head = AddRecord();
        PutI32(Slot(slot) + 44, head);
    }
    // Chain records of ten families each, from field 54 of the head record.
    qint32 r = qFromLittleEndian<qint32>(Record(head) + 54);
    if (r == 0) {
        r = AddRecord();
        PutI32(Record(head) + 54, r);
    }
    for (;;) {
        for (int k = 0; k < 10; ++k) {
            char* at = Record(r) + 8 + 5 * k;
            if (qFromLittleEndian<qint32>(at) == 0) {
                PutI32(at, familyRecord);
                return;
            }
        }
        qint32 next = qFromLittleEndian<qint32>(Record(r));
        if (next == 0) {
            next = AddRecord();
            PutI32(Record(r), next);
        }
        r = next;
    }
}

// Four families fit the slot and twelve each chain record, so the seventeenth opens a second chain
// record.
void FtwFileWriter::AddSpouseFamily(qint32 slot, qint32 familyRecord)
{
    for (int k = 0; k < 4; ++k) {
        char* at = Slot(slot) + 56 + 4 * k;
        if (qFromLittleEndian<qint32>(at) == 0) {
            PutI32(at, familyRecord);
            return;
        }
    }
    qint32 r = qFromLittleEndian<qint32>(Slot(slot) + 48);
    if (r == 0) {
        r = AddRecord();
        PutI32(Slot(slot) + 48, r);
    }
    for (;;) {
        for (int k = 0; k < 12; ++k) {
            char* at = Record(r) + 8 + 4 * k;
            if (qFromLittleEndian<qint32>(at) == 0) {
                PutI32(at, familyRecord);
                return;
            }
        }
        qint32 next = qFromLittleEndian<qint32>(Record(r));
        if (next == 0) {
            next = AddRecord();
            PutI32(Record(r), next);
        }
        r = next;
    }
}

qint32 FtwFileWriter::EventAnchor(qint32 slot)
{
    qint32 anchor = qFromLittleEndian<qint32>(Slot(slot) + 124);
    if (anchor == 0) {
        anchor = AddRecord();
        PutI32(Slot(slot) + 124, anchor);
    }
    return anchor;
}

qint32 FtwFileWriter::AddEvent(qint32 slot, quint16 tag, quint32 first, quint32 second, qint32 place, qint32 citations)
{
    const qint32 anchor = EventAnchor(slot);
    const qint32 ev = AddRecord();
    char* e = Record(ev);
    PutBE(e + 8, first);
    PutBE(e + 12, second);
    PutI32(e + 16, place);
    PutI32(e + 20, citations);
    qint32 list = m_lastEventList[slot];
    // A list record has room for eight six-byte entries from offset 10, so the ninth event starts
    // a new one. The first list hangs on the anchor, later ones on the list before.
    if (list == 0 || m_eventListFill[slot] == 8) {
        const qint32 fresh = AddRecord();
        if (list == 0)
            PutI32(Record(anchor) + 8, fresh);
        else
            PutI32(Record(list), fresh);
        list = m_lastEventList[slot] = fresh;
        m_eventListFill[slot] = 0;
    }
    char* at = Record(list) + 10 + 6 * m_eventListFill[slot]++;
    PutU16(at, tag);
    PutI32(at + 2, ev);
    return ev;
}

void FtwFileWriter::SetSecondDates(qint32 slot, quint32 birth, quint32 death)
{
    const qint32 anchor = EventAnchor(slot);
    const qint32 r = AddRecord();
    PutBE(Record(r), birth);
    PutBE(Record(r) + 4, death);
    PutI32(Record(anchor), r);
}

// Text below 4096 bytes goes into 64-byte blocks joined by a successor table: 150 bytes take
// blocks b, b + 1 and b + 2, and the last has successor 0. Longer text gets a page chain of its
// own, 5000 bytes taking ten pages. The start field thus holds a block or a page number, and the
// stored length tells which.
qint32 FtwFileWriter::AddNote(const QString& text)
{
    const QByteArray bytes = Utf16(text);
    qint32 start = 0;
    if (bytes.size() < 4096) {
        const qint32 blocks = std::max<qint32>(1, static_cast<qint32>((bytes.size() + 63) / 64));
        start = m_blockCount;
        for (qint32 i = 0; i < blocks; ++i) {
            const qint32 b = m_blockCount++;
            while (b / 8 >= m_notePages.Count)
                AppendPage(m_notePages);
            while (b / 128 >= m_successors.Count)
                AppendPage(m_successors);
            // The pages of a chain were appended in order, so the n-th page of
            // the chain is its n-th page number from the first.
            qint32 page = m_notePages.First;
            for (qint32 k = 0; k < b / 8; ++k)
                page = qFromLittleEndian<qint32>(Page(m_linkPages.at(page / 128)) + 4 * (page % 128));
            const QByteArray part = bytes.mid(b - start == 0 ? 0 : (b - start) * 64, 64);
            std::copy(part.cbegin(), part.cend(), Page(page) + (b % 8) * 64);
            qint32 sp = m_successors.First;
            for (qint32 k = 0; k < b / 128; ++k)
                sp = qFromLittleEndian<qint32>(Page(m_linkPages.at(sp / 128)) + 4 * (sp % 128));
            PutI32(Page(sp) + 4 * (b % 128), i + 1 < blocks ? b + 1 : 0);
        }
    } else {
        Chain pages;
        for (qsizetype at = 0; at < bytes.size(); at += kPage) {
            const qint32 p = AppendPage(pages);
            const QByteArray part = bytes.mid(at, kPage);
            std::copy(part.cbegin(), part.cend(), Page(p));
        }
        start = pages.First;
    }
    const qint32 n = m_noteCount++;
    while (n / 4 >= m_noteRecords.Count)
        AppendPage(m_noteRecords);
    qint32 page = m_noteRecords.First;
    for (qint32 k = 0; k < n / 4; ++k)
        page = qFromLittleEndian<qint32>(Page(m_linkPages.at(page / 128)) + 4 * (page % 128));
    char* rec = Page(page) + (n % 4) * 128;
    rec[0] = 70;
    PutI32(rec + 116, start);
    PutI32(rec + 120, static_cast<qint32>(bytes.size()));
    // Notes are stored from index 0 but numbered from 1, which leaves 0 free for "no note".
    return n + 1;
}

qint32 FtwFileWriter::AddNoteReference(qint32 note)
{
    const qint32 inner = AddRecord();
    PutI32(Record(inner) + 24, note);
    const qint32 outer = AddRecord();
    PutI32(Record(outer) + 8, inner);
    return outer;
}

qint32 FtwFileWriter::AddCitations(const QList<Citation>& items)
{
    QByteArray raw;
    for (const Citation& c : items) {
        raw += Utf16(c.Note) + QByteArray(2, '\0') + Utf16(c.Detail) + QByteArray(2, '\0');
        static constexpr int kShift[8] = {4, 0, 12, 8, 20, 16, 28, 24};
        // Each nibble becomes one byte from 0x30 to 0x3F, lowest byte of the number first and the
        // upper nibble first within it. Source 26 (0x1A) gives 0x31, 0x3A and then six times 0x30.
        for (int shift : kShift)
            raw.append(static_cast<char>(0x30 | ((static_cast<quint32>(c.Source) >> shift) & 15)));
        raw += QByteArray(4, '\0');
    }
    return AddRawText(raw);
}

qint32 FtwFileWriter::AddCitationReference(qint32 citations)
{
    const qint32 r = AddRecord();
    PutI32(Record(r) + 52, citations);
    return r;
}

// The place of a text in the list decides its field, so an empty text must still be passed to keep
// later ones in position.
qint32 FtwFileWriter::AddSource(const QStringList& texts)
{
    QByteArray raw;
    for (const QString& t : texts)
        raw += Utf16(t) + QByteArray(2, '\0');
    const qint32 chain = AddRawText(raw);
    const qint32 r = AddRecord();
    PutI32(Record(r), chain);
    m_sources.append(r);
    return r;
}

void FtwFileWriter::SetSubmitterField(int position, quint8 tag, const QString& text)
{
    m_submitter[position] = {tag, AddText(text)};
}

void FtwFileWriter::BuildFileInfo()
{
    Chain info;
    // WFTWSubmitter follows nine links from the first page, so ten pages must exist.
    for (int i = 0; i < 10; ++i)
        AppendPage(info);
    auto descriptor = [this](qint64 offset, qint32 first) {
        // Descriptors sit in pages 1 and 2 (file offsets 1024 to 2047).
        const qint64 at = offset + 116;
        // The header takes the first 512 bytes of the file, hence the minus one: 1408 + 116 = 1524
        // falls in page 1 at byte 500.
        PutI32(Page(static_cast<qint32>(at / kPage - 1)) + at % kPage, first);
    };
    descriptor(1408, info.First);
    qint32 second = qFromLittleEndian<qint32>(Page(m_linkPages.at(info.First / 128)) + 4 * (info.First % 128));
    PutI32(Page(second) + 108, m_fileCount >= 0 ? m_fileCount : m_slotCount);

    if (!m_submitter.empty()) {
        qint32 hops[7];
        for (qint32& h : hops)
            h = AddRecord();
        qint32 records[5];
        for (qint32& r : records)
            r = AddRecord();
        for (int i = 0; i < 6; ++i)
            PutI32(Record(hops[i]), hops[i + 1]);
        // With this the path from hops[0] to records[0] has the seven links that WFTWSubmitter
        // follows.
        PutI32(Record(hops[6]), records[0]);
        for (int i = 0; i < 4; ++i)
            PutI32(Record(records[i]), records[i + 1]);
        static constexpr std::pair<int, int> kPositions[] = {{0, 15}, {0, 31}, {0, 47}, {1, 13}, {1, 29}, {1, 45},
            {2, 11}, {2, 27}, {2, 43}, {3, 9}, {3, 25}, {3, 41}, {3, 57}};
        for (const auto& [position, field] : m_submitter) {
            const auto [rec, offset] = kPositions[position];
            Record(records[rec])[offset] = static_cast<char>(field.first);
            // This value would run past the 64-byte record, so it goes into the fifth one, where
            // TagText looks for it.
            if (offset == 57)
                PutI32(Record(records[4]) + 10, field.second);
            else
                PutI32(Record(records[rec]) + offset + 4, field.second);
        }
        qint32 tenth = info.First;
        for (int i = 0; i < 9; ++i)
            tenth = qFromLittleEndian<qint32>(Page(m_linkPages.at(tenth / 128)) + 4 * (tenth % 128));
        PutI32(Page(tenth) + 10, hops[0]);
    }

    if (!m_sources.isEmpty()) {
        Chain list;
        for (int i = 0; i < 4; ++i)
            AppendPage(list);
        qint32 p2 = list.First;
        for (int i = 0; i < 2; ++i)
            p2 = qFromLittleEndian<qint32>(Page(m_linkPages.at(p2 / 128)) + 4 * (p2 % 128));
        const qint32 p3 = qFromLittleEndian<qint32>(Page(m_linkPages.at(p2 / 128)) + 4 * (p2 % 128));
        if (m_sources.size() > 125 + 127)
            throw std::runtime_error("the test writer keeps at most 252 sources");
        // The third page keeps its first three entries free and takes 125 numbers; source 126 is
        // the first entry of the fourth page.
        for (qsizetype i = 0; i < m_sources.size(); ++i) {
            if (i < 125)
                PutI32(Page(p2) + 4 * (3 + i), m_sources[i]);
            else
                PutI32(Page(p3) + 4 * (i - 125), m_sources[i]);
        }
        descriptor(1792, list.First);
    }
    // Chain starts are written last, since the records added above may be the first in the store.
    descriptor(1280, m_store.First);
    descriptor(1152, m_individuals.First);
    descriptor(1024, m_notePages.First);
    SetHeader(12, m_noteRecords.First);
    SetHeader(15, m_successors.First);
}

QByteArray FtwFileWriter::Bytes()
{
    // Must run before the header is copied, as it fills header fields. It appends pages on each
    // run, so ask for the bytes once, after all data has been added.
    BuildFileInfo();
    QByteArray out = m_header;
    for (const QByteArray& p : m_pages)
        out += p;
    return out;
}

void FtwFileWriter::Save(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write the test file");
    f.write(Bytes());
}
