/*
 * Reads a family tree file made of linked pages and answers by number from lists of file offsets.
 * The constructor opens the file and works out its page count; Load then fills the lists, the
 * record store first, because text chains, families and fact labels are all found through record
 * numbers. Page chains are followed through the file's link tables by NextPage and WalkChain.
 * Individuals, families and sources are handed out as new objects that point back to this
 * collection, so it has to outlive their use.
 */
#include "WFTWCollection.h"

#include "ModelTypes.h"
#include "PendingMessages.h"
#include "TextHelpers.h"
#include "ViewerError.h"
#include "WABSNote.h"
#include "WABSRepo.h"
#include "WAVLTree.h"
#include "WFTWIndividual.h"
#include "WFTWMMF.h"
#include "WFTWMarriage.h"
#include "WFTWSource.h"
#include "WFTWSubmitter.h"
#include "WFamLinks.h"
#include "WIndLinks.h"
#include "WIntArray.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLocale>
#include <QtEndian>

#include <unordered_set>

#include <sys/stat.h>

namespace {

constexpr qint64 kNoteTextDescriptor = 1024;
constexpr qint64 kIndividualDescriptor = 1152;
constexpr qint64 kRecordStoreDescriptor = 1280;
constexpr qint64 kFileInfoDescriptor = 1408;
constexpr qint64 kSourceDescriptor = 1792;
// Where a descriptor keeps the number of its chain's first page: for the one at 1024 that is byte
// 1140.
constexpr qint64 kFirstPageField = 116;
constexpr int kPumpEvery = 1000;
constexpr int kFamilyPumpEvery = 500;
constexpr quint16 kFactLabelMark = 19526; // "FL"
// 109 link pages of 128 entries cover pages 0 to 13951; links of later pages are found through
// overflow pages.
constexpr int kLinkPagesInHeader = 109;
constexpr int kLinksPerPage = 128;
// One less than the 128 entries of a page, since the last entry names the next overflow page.
constexpr int kLinkPagesPerOverflowPage = 127;

// Compares instead of subtracting, because the difference of two 32-bit keys can overflow.
int CompareKeys(qint32 key, qint32 nodeKey, void*)
{
    return key < nodeKey ? -1 : (key > nodeKey ? 1 : 0);
}

// Only the upper four bits count: 0x2F is a 2 and holds an individual, 0x30 is a 3 and does not.
bool HoldsIndividual(quint8 flags)
{
    switch (flags >> 4) {
    case 2:
    case 4:
    case 8:
    case 10:
    case 12:
        return true;
    default:
        return false;
    }
}

// Remembers what a walk has visited, so a chain that loops ends.
class Visited {
public:
    bool FirstVisit(qint32 n) { return m_seen.insert(n).second; }

private:
    std::unordered_set<qint32> m_seen;
};

} // namespace

WFTWCollection::WFTWCollection(const QString& path) : WABSCollection(path, sx::RaredoTreeMakerFile)
{
    m_map = std::make_unique<WFTWMMF>(path);
    // Offsets are kept in 32-bit lists.
    if (m_map->Size() >= 0x7FFFFFFF)
        throw sx::ViewerError(sx::ViewerError::Kind::FileOpen,
            QStringLiteral("Error using the file %1\r\nFiles of 2 GB or more cannot be read.").arg(path));
    // Page 0 starts one page into the file, after the header, so the header is taken off the
    // count. PageOffset checks against this number, so it must be set before the reads below.
    m_pageCount = static_cast<qint32>(std::max<qint64>(m_map->Size() / PageSize - 1, 0));
    const qint32 info = DescriptorFirstPage(kFileInfoDescriptor);
    // The number of individuals is stored in the second page of the file info chain, at byte 108.
    const qint64 second = info > 0 ? PageOffset(NextPage(info)) : -1;
    const qint32 count = second >= 0 ? Int32At(second + 108) : 0;
    // A damaged count must not size the link tables beyond what the file holds.
    m_fileIndividualCount = std::clamp<qint32>(count, 0, static_cast<qint32>(m_map->Size() / IndividualSize));
}

WFTWCollection::~WFTWCollection() = default;

// A place the map gives no pointer for reads as 0. Chains and lists take 0 as their end, so a bad
// offset stops a walk instead of raising an error.
qint32 WFTWCollection::Int32At(qint64 offset) const
{
    const char* p = m_map->PointerAt(offset, 4);
    return p ? qFromLittleEndian<qint32>(p) : 0;
}

quint32 WFTWCollection::BigEndianAt(qint64 offset) const
{
    const char* p = m_map->PointerAt(offset, 4);
    return p ? qFromBigEndian<quint32>(p) : 0;
}

quint8 WFTWCollection::ByteAt(qint64 offset) const
{
    const char* p = m_map->PointerAt(offset, 1);
    return p ? static_cast<quint8>(*p) : 0;
}

quint16 WFTWCollection::Int16At(qint64 offset) const
{
    const char* p = m_map->PointerAt(offset, 2);
    return p ? qFromLittleEndian<quint16>(p) : 0;
}

// The file offset of a page, or -1 for a page outside the file. The header shifts the pages by
// one, and the number is widened first so that the product cannot overflow 32 bits.
qint64 WFTWCollection::PageOffset(qint32 page) const
{
    if (page < 0 || page >= m_pageCount)
        return -1;
    return (static_cast<qint64>(page) + 1) * PageSize;
}

qint32 WFTWCollection::DescriptorFirstPage(qint64 descriptor) const
{
    return Int32At(descriptor + kFirstPageField);
}

// Looks the successor up in the link tables, where each page has one entry. Page 300 is entry 44
// of link page 2, whose own page number is in the header at byte 84. The result is 0 for a
// negative page or when byte 44 of the header states no links.
qint32 WFTWCollection::NextPage(qint32 page) const
{
    if (page < 0 || Int32At(44) == 0)
        return 0;
    const qint32 linkPage = page / kLinksPerPage;
    const qint32 entry = page % kLinksPerPage;
    qint32 linkPageNumber = 0;
    if (linkPage < kLinkPagesInHeader) {
        linkPageNumber = Int32At(76 + 4 * static_cast<qint64>(linkPage));
    } else {
        // The overflow pages list the further link pages, 127 a page; the
        // number of steps is fixed by the page asked for, so this cannot loop.
        const qint32 k = linkPage - kLinkPagesInHeader;
        // Link page 240 gives k = 131: one step along the overflow pages, then entry 4 of the page
        // reached.
        qint64 overflow = PageOffset(Int32At(68));
        for (qint32 step = 0; step < k / kLinkPagesPerOverflowPage && overflow >= 0; ++step)
            overflow = PageOffset(Int32At(overflow + 4 * kLinkPagesPerOverflowPage));
        if (overflow < 0)
            return 0;
        linkPageNumber = Int32At(overflow + 4 * static_cast<qint64>(k % kLinkPagesPerOverflowPage));
    }
    const qint64 links = PageOffset(linkPageNumber);
    return links < 0 ? 0 : Int32At(links + 4 * static_cast<qint64>(entry));
}

// Calls visit with each page's number and offset in chain order. The walk ends at a page number of
// 0 or less, at a page outside the file, at a page seen before, or when visit returns false; the
// caller is not told which.
template<typename Visit> void WFTWCollection::WalkChain(qint32 first, Visit visit) const
{
    Visited visited;
    for (qint32 page = first; page > 0; page = NextPage(page)) {
        const qint64 offset = PageOffset(page);
        if (offset < 0 || !visited.FirstVisit(page) || !visit(page, offset))
            return;
    }
}

std::vector<qint32> WFTWCollection::ChainPages(qint32 first) const
{
    std::vector<qint32> pages;
    WalkChain(first, [&pages](qint32 page, qint64) {
        pages.push_back(page);
        return true;
    });
    return pages;
}

// Turns a 1-based record number into its file offset. 0 can stand for no such record, because the
// header lies at offset 0 and no record does. Before Load there is no list, and the answer is 0 as
// well.
qint64 WFTWCollection::RecordAddress(qint32 record) const
{
    if (!m_records || record <= 0 || record > m_records->Count())
        return 0;
    return m_records->Value(record);
}

qint64 WFTWCollection::IndividualAddress(qint32 individual) const
{
    if (!m_individuals || individual <= 0 || individual > m_individuals->Count())
        return 0;
    return m_individuals->Value(individual);
}

// Family records name people by slot, and slots count the empty places too, so a slot number can
// be larger than the individual's number. 0 means an empty or unknown slot.
qint32 WFTWCollection::IndividualOfSlot(qint32 slot) const
{
    if (!m_slotToIndividual || slot <= 0 || slot > m_slotToIndividual->Count())
        return 0;
    return m_slotToIndividual->Value(slot);
}

// Starts over with fresh lists on each call and returns true even when cancelled; the lists then
// hold whatever was read up to that point.
bool WFTWCollection::Load()
{
    m_indLinks.reset();
    m_famLinks = std::make_unique<WFamLinks>(QString(), 0);
    m_familyTree = std::make_unique<WAVLTree>(QString(), nullptr, CompareKeys, CompareKeys, 0);
    m_individuals = std::make_unique<WIntArray>(QString(), 0);
    m_records = std::make_unique<WIntArray>(QString(), 0);
    m_slotToIndividual = std::make_unique<WIntArray>(QString(), 0);
    m_factTags = std::make_unique<WIntArray>(QString(), 0);
    m_factTexts = std::make_unique<WIntArray>(QString(), 0);
    m_notes = std::make_unique<WIntArray>(QString(), 0);
    m_noteSuccessors = std::make_unique<WIntArray>(QString(), 0);
    m_notePages = std::make_unique<WIntArray>(QString(), 0);
    m_sources = std::make_unique<WIntArray>(QString(), 0);
    std::fill(std::begin(m_specialTags), std::end(m_specialTags), 0);

    // Pending messages run before each step so that a cancel request can come in; the first step
    // that returns false keeps the later ones from starting.
    auto step = [](bool (WFTWCollection::*build)(), WFTWCollection* self) {
        sx::LetPendingMessagesRun();
        return !sx::CancelRequested() && (self->*build)();
    };
    const bool done = step(&WFTWCollection::BuildRecordStore, this)
        && step(&WFTWCollection::BuildNoteBlockSuccessors, this) && step(&WFTWCollection::BuildNoteTextPages, this)
        && step(&WFTWCollection::BuildNoteRecords, this) && step(&WFTWCollection::BuildSources, this)
        && step(&WFTWCollection::BuildIndividualsAndFamilies, this);
    // Still null when loading stopped before the individuals step, which makes the table itself
    // even if cancelled.
    if (!m_indLinks)
        m_indLinks = std::make_unique<WIndLinks>(QString(), m_individuals->Count());
    // After a stopped load the special tags keep the 0 set above.
    if (done) {
        sx::LetPendingMessagesRun();
        if (!sx::CancelRequested())
            FindSpecialTags();
    }
    return true;
}

bool WFTWCollection::BuildRecordStore()
{
    bool first = true;
    qint32 slots = 0;
    // WalkChain does not say why it ended, so this tells a cancel from the end of the chain.
    bool cancelled = false;
    WalkChain(DescriptorFirstPage(kRecordStoreDescriptor), [&](qint32, qint64 offset) {
        for (int j = 0; j < PageSize / RecordSize; ++j) {
            const qint64 address = offset + static_cast<qint64>(j) * RecordSize;
            // The chain's first slot is no record; skipping it makes the second slot record 1.
            if (first) {
                first = false;
                continue;
            }
            // Slots are added whether in use or not, so that the position in the list is the
            // record number. The cast keeps the value because the constructor refuses files of 2
            // GB or more.
            m_records->AppendValue(static_cast<qint32>(address));
            const quint16 tag = Int16At(address + 6);
            // A fact label has its tag at byte 6 and the record number of its text at byte 14. The
            // two lists grow together, so one index serves both.
            if (Int16At(address) == kFactLabelMark && tag != 0) {
                m_factTags->AppendValue(tag);
                m_factTexts->AppendValue(Int32At(address + 14));
            }
            if (++slots % kPumpEvery == 0) {
                sx::LetPendingMessagesRun();
                if (sx::CancelRequested()) {
                    cancelled = true;
                    return false;
                }
            }
        }
        return true;
    });
    return !cancelled;
}

// Unused entries are kept as well, so that value n of the list, counted from 1, is the successor
// of block n - 1. NoteText relies on this shift.
bool WFTWCollection::BuildNoteBlockSuccessors()
{
    WalkChain(Int32At(60), [&](qint32, qint64 offset) {
        for (int e = 0; e < kLinksPerPage; ++e)
            m_noteSuccessors->AppendValue(Int32At(offset + 4 * e));
        return true;
    });
    return true;
}

// Keeps the offsets in chain order, so that NoteText can go from a block number to its page by
// division alone.
bool WFTWCollection::BuildNoteTextPages()
{
    WalkChain(DescriptorFirstPage(kNoteTextDescriptor), [&](qint32, qint64 offset) {
        m_notePages->AppendValue(static_cast<qint32>(offset));
        return true;
    });
    return true;
}

bool WFTWCollection::BuildNoteRecords()
{
    bool found = false;
    WalkChain(Int32At(48), [&](qint32, qint64 offset) {
        for (int r = 0; r < PageSize / IndividualSize; ++r) {
            const qint64 address = offset + static_cast<qint64>(r) * IndividualSize;
            const quint8 b0 = ByteAt(address);
            // The first note must start with the bytes 70 and 0; only after it has been found is a
            // leading 70 or 3 enough.
            const bool note = found ? (b0 == 70 || b0 == 3) : (b0 == 70 && ByteAt(address + 1) == 0);
            if (note) {
                found = true;
                m_notes->AppendValue(static_cast<qint32>(address));
            }
        }
        return true;
    });
    return true;
}

// The source list lies in pairs of pages, addressed by their position in the chain. The first page
// of a pair gives entries 3 to 127 and the second entries 0 to 126, up to 252 record numbers in
// all, and a 0 among them ends the whole list.
bool WFTWCollection::BuildSources()
{
    const std::vector<qint32> pages = ChainPages(DescriptorFirstPage(kSourceDescriptor));
    auto pageAt = [&pages, this](qint64 steps) {
        return steps >= 0 && steps < static_cast<qint64>(pages.size()) ? PageOffset(pages[static_cast<size_t>(steps)])
                                                                       : -1;
    };
    Visited visited;
    qint64 a = 2;
    // The upper bound lets the position fit the 32-bit set, which ends the loop if a pair leads
    // back to an earlier one.
    while (a < std::numeric_limits<qint32>::max() && visited.FirstVisit(static_cast<qint32>(a))) {
        const qint64 p = pageAt(a);
        if (p < 0)
            return true;
        for (int e = 3; e < kLinksPerPage; ++e) {
            const qint32 v = Int32At(p + 4 * e);
            if (v == 0)
                return true;
            m_sources->AppendValue(v);
        }
        const qint64 q = pageAt(a + 1);
        if (q < 0)
            return true;
        for (int e = 0; e < kLinksPerPage - 1; ++e) {
            const qint32 v = Int32At(q + 4 * e);
            if (v == 0)
                return true;
            m_sources->AppendValue(v);
        }
        // Entry 0 of the first page names the next pair: 3 leads to chain positions 6 and 7. A
        // value below 1 means this was the last pair.
        const qint32 d = Int32At(p);
        if (d < 1)
            return true;
        a = 2 * static_cast<qint64>(d);
    }
    return true;
}

// Gives the family number for a record, making the family when the record is first met. The tree
// keeps record and number together, so children and partners that name the same record share one
// family.
qint32 WFTWCollection::FamilyOfRecord(qint32 record)
{
    if (const qint32 node = m_familyTree->Find(record); node != 0)
        return m_familyTree->ValueOf(node);
    const qint32 family = m_famLinks->AppendRaredo();
    m_famLinks->SetExtra(family, record);
    m_familyTree->Insert(record, family);
    return family;
}

void WFTWCollection::AddParentFamily(qint32 individual, qint32 record)
{
    // Checked before FamilyOfRecord, so that a bad record number does not leave an empty family
    // behind.
    const qint64 address = RecordAddress(record);
    if (address == 0)
        return;
    const qint32 family = FamilyOfRecord(record);
    if (const qint32 h = IndividualOfSlot(Int32At(address)); h > 0)
        m_famLinks->SetHusband(family, h);
    if (const qint32 w = IndividualOfSlot(Int32At(address + 4)); w > 0)
        m_famLinks->SetWife(family, w);
    // Only the child's side is linked here; the partners get their own links in AddSpouseFamily.
    m_famLinks->AddChild(family, individual);
    m_indLinks->AddParentRaredo(individual, false, false, sx::MotherRelation, sx::FatherRelation, family);
}

// Takes both partners from the family record itself, at bytes 0 and 4, so the individual whose
// list named the family is not needed. A partner with an empty slot is left out.
void WFTWCollection::AddSpouseFamily(qint32 record)
{
    const qint64 address = RecordAddress(record);
    if (address == 0)
        return;
    const qint32 family = FamilyOfRecord(record);
    if (const qint32 h = IndividualOfSlot(Int32At(address)); h > 0) {
        m_famLinks->SetHusband(family, h);
        m_indLinks->AddSpouseRaredo(h, family, false);
    }
    if (const qint32 w = IndividualOfSlot(Int32At(address + 4)); w > 0) {
        m_famLinks->SetWife(family, w);
        m_indLinks->AddSpouseRaredo(w, family, false);
    }
}

// Works in two passes: the first numbers the individuals, the second links them to families. They
// cannot be merged, because a family may name a slot that comes later in the file.
bool WFTWCollection::BuildIndividualsAndFamilies()
{
    bool first = true;
    bool cancelled = false;
    qint32 slots = 0;
    WalkChain(DescriptorFirstPage(kIndividualDescriptor), [&](qint32, qint64 offset) {
        // Tested once a page, so the last page is read whole and the total can go past the file's
        // own count.
        if (m_individuals->Count() > m_fileIndividualCount)
            return false;
        for (int i = 0; i < PageSize / IndividualSize; ++i) {
            const qint64 address = offset + static_cast<qint64>(i) * IndividualSize;
            if (first) {
                first = false;
                continue;
            }
            // Empty slots get a 0 so that slot numbers stay in step with the file: if slots 1 and
            // 3 are filled, slot 3 leads to individual 2.
            if (HoldsIndividual(ByteAt(address + 76)))
                m_slotToIndividual->AppendValue(m_individuals->AppendValue(static_cast<qint32>(address)));
            else
                m_slotToIndividual->AppendValue(0);
            if (++slots % kPumpEvery == 0) {
                sx::LetPendingMessagesRun();
                if (sx::CancelRequested()) {
                    cancelled = true;
                    return false;
                }
            }
        }
        return true;
    });
    // Sized by what was found: the file's own count may be smaller.
    const qint32 people = m_individuals->Count();
    // Made before the cancel check, so that the table exists for the individuals already found.
    m_indLinks = std::make_unique<WIndLinks>(QString(), std::max(people, m_fileIndividualCount));
    if (cancelled)
        return false;

    for (qint32 i = 1; i <= people; ++i) {
        if (i % kFamilyPumpEvery == 0) {
            sx::LetPendingMessagesRun();
            if (sx::CancelRequested())
                return false;
        }
        const qint64 rec = IndividualAddress(i);
        // Byte 52 names the first parent family. Further ones hang on the record named at byte 44,
        // whose byte 54 starts a chain of list records.
        if (Int32At(rec + 52) > 0) {
            AddParentFamily(i, Int32At(rec + 52));
            const qint64 head = RecordAddress(Int32At(rec + 44));
            Visited visited;
            for (qint32 r = head ? Int32At(head + 54) : 0; r > 0 && visited.FirstVisit(r);) {
                const qint64 a = RecordAddress(r);
                if (a == 0)
                    break;
                // Ten entries, 5 bytes apart, from byte 8 to byte 53. A 0 ends this record's
                // entries only; the chain goes on with the record named in its first 4 bytes.
                for (int k = 0; k < 10; ++k) {
                    const qint32 family = Int32At(a + 8 + 5 * k);
                    if (family == 0)
                        break;
                    AddParentFamily(i, family);
                }
                r = Int32At(a);
            }
        }
        if (Int32At(rec + 56) > 0) {
            // Up to four partner families stand in the individual's own record, at bytes 56, 60,
            // 64 and 68.
            for (int k = 0; k < 4; ++k) {
                const qint32 family = Int32At(rec + 56 + 4 * k);
                if (family <= 0)
                    break;
                AddSpouseFamily(family);
            }
            Visited visited;
            // Further partner families are in a chain of records starting at byte 48, twelve
            // entries of 4 bytes in each. The set of visited records ends a chain that loops.
            for (qint32 r = Int32At(rec + 48); r > 0 && visited.FirstVisit(r);) {
                const qint64 a = RecordAddress(r);
                if (a == 0)
                    break;
                for (int k = 0; k < 12; ++k) {
                    const qint32 family = Int32At(a + 8 + 4 * k);
                    if (family < 1)
                        break;
                    AddSpouseFamily(family);
                }
                r = Int32At(a);
            }
        }
    }
    return true;
}

// Finds the tags of the known facts by comparing label texts exactly, since the tag numbers come
// from the file. When several labels have the same text the first keeps its place. The texts are
// read through the record store, which must be complete by then.
void WFTWCollection::FindSpecialTags()
{
    static const std::pair<int, const char*> kLabels[] = {
        {RecordChangeKind, "Record Change"},
        {BaptismKind, "Baptism (LDS)"},
        {EndowmentKind, "Endowment (LDS)"},
        {SealedToParentsKind, "Sealed to parents (LDS)"},
        {ChristeningKind, "Christening"},
        {BurialKind, "Burial"},
    };
    for (qint32 f = 1; f <= m_factTags->Count(); ++f) {
        const QString text = ConvertedTextChain(m_factTexts->Value(f));
        for (const auto& [kind, label] : kLabels) {
            if (m_specialTags[kind] == 0 && text == QLatin1String(label))
                m_specialTags[kind] = static_cast<quint16>(m_factTags->Value(f));
        }
    }
}

quint16 WFTWCollection::SpecialTag(int kind) const
{
    return kind >= 1 && kind <= 7 ? m_specialTags[kind] : 0;
}

// Searches from the start, so the first label with this tag wins; an unknown tag gives an empty
// text.
QString WFTWCollection::FactLabelText(quint16 tag) const
{
    if (!m_factTags || tag == 0)
        return {};
    for (qint32 f = 1; f <= m_factTags->Count(); ++f) {
        if (m_factTags->Value(f) == tag)
            return ConvertedTextChain(m_factTexts->Value(f));
    }
    return {};
}

// Stops at the first zero character and ignores an odd last byte.
QString WFTWCollection::FromUtf16(const QByteArray& bytes)
{
    QString s;
    s.reserve(bytes.size() / 2);
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
        const auto c = qFromLittleEndian<quint16>(bytes.constData() + i);
        if (c == 0)
            break;
        s.append(QChar(c));
    }
    return s;
}

// Bytes that cannot be read are added as two zeros, so the buffer still grows and the callers'
// length tests are met; the converted text ends there.
void WFTWCollection::AppendBytes(QByteArray& bytes, qint64 offset) const
{
    const char* p = m_map->PointerAt(offset, 2);
    bytes.append(p ? p : "\0\0", 2);
}

// Byte 4 of the first record gives the length of the whole text in bytes. Each record holds the
// next one's number at byte 0 and up to 50 bytes of text from byte 8, so 120 bytes take three
// records. The bytes are returned unconverted, because ParseCitations needs the zeros between its
// texts.
QByteArray WFTWCollection::ReadTextChain(qint32 record) const
{
    const qint64 head = RecordAddress(record);
    if (head == 0)
        return {};
    const qint32 length = Int32At(head + 4);
    QByteArray bytes;
    Visited visited;
    for (qint32 r = record; bytes.size() < length && r >= 1 && visited.FirstVisit(r);) {
        const qint64 a = RecordAddress(r);
        if (a == 0)
            break;
        for (int k = 0; k < 50 && bytes.size() < length; k += 2)
            AppendBytes(bytes, a + 8 + k);
        r = Int32At(a);
    }
    return bytes;
}

QString WFTWCollection::ConvertedTextChain(qint32 record) const
{
    return FromUtf16(ReadTextChain(record));
}

QString WFTWCollection::NoteText(qint32 note) const
{
    if (!m_notes || note <= 0 || note > m_notes->Count())
        return {};
    const qint64 rec = m_notes->Value(note);
    const qint32 length = Int32At(rec + 120);
    const qint32 start = Int32At(rec + 116);
    QByteArray bytes;
    // Shorter notes lie in 64-byte blocks, eight to a page; longer ones fill whole pages, and
    // start is then a page number instead of a block number.
    if (length < 4096) {
        // Each block adds 64 bytes and the length is below 4096, so this ends.
        for (qint64 b = static_cast<qint64>(start) + 1; bytes.size() < length;) {
            if (b < 1 || b > m_noteSuccessors->Count())
                break;
            // b counts from 1: b = 11 is the third block of the second page, 128 bytes in.
            const qint64 pageIndex = (b - 1) / 8 + 1;
            if (pageIndex > m_notePages->Count())
                break;
            const qint64 block = m_notePages->Value(static_cast<qint32>(pageIndex)) + ((b - 1) % 8) * RecordSize;
            for (int k = 0; k < RecordSize && bytes.size() < length; k += 2)
                AppendBytes(bytes, block + k);
            // Successors are stored counting from 0, hence the 1 added here as for start.
            b = static_cast<qint64>(m_noteSuccessors->Value(static_cast<qint32>(b))) + 1;
        }
    } else {
        Visited visited;
        for (qint32 page = start; page > 0 && bytes.size() < length && visited.FirstVisit(page);
             page = NextPage(page)) {
            // Such a page gives no text, but the walk goes on to its successor; a break would cut
            // the note off here.
            if ((page & 8388607) >= 4194303)
                continue;
            const qint64 offset = PageOffset(page);
            if (offset < 0)
                break;
            for (int k = 0; k < PageSize && bytes.size() < length; k += 2)
                AppendBytes(bytes, offset + k);
        }
    }
    return FromUtf16(bytes);
}

// Takes two steps: byte 8 of the reference names a second record, and byte 24 of that one holds
// the result. It is 0 when either record is missing.
qint32 WFTWCollection::NoteOfReference(qint32 reference) const
{
    const qint64 a = RecordAddress(reference);
    if (a == 0)
        return 0;
    const qint64 b = RecordAddress(Int32At(a + 8));
    return b == 0 ? 0 : Int32At(b + 24);
}

// Splits one text chain into citations, each made of a note text, a detail text and eight
// characters for the source record. Items are cleared first, so a record below 1 leaves an empty
// list.
qint32 WFTWCollection::ParseCitations(qint32 record, QList<FtwCitationItem>& items) const
{
    items.clear();
    if (record < 1)
        return 0;
    const QByteArray raw = ReadTextChain(record);
    const qsizetype n = raw.size();
    // Reads past the end give 0, so a list that is cut short still yields an item, with the
    // missing parts empty or 0.
    auto byteAt = [&raw, n](qsizetype i) { return i < n ? static_cast<quint8>(raw[i]) : 0; };
    auto readText = [&](qsizetype& pos) {
        QByteArray chars;
        while (pos + 1 < n && byteAt(pos) != 0) {
            chars.append(raw.constData() + pos, 2);
            pos += 2;
        }
        // Steps over the closing zero even when the text ran to the end; pos may then lie past n,
        // which the loops allow for.
        pos += 2;
        return FromUtf16(chars);
    };
    qsizetype pos = 0;
    while (pos < n && items.size() < MaxCitations) {
        if (byteAt(pos) == 0)
            pos += 2;
        if (pos >= n)
            break;
        FtwCitationItem item;
        item.NoteText = readText(pos);
        item.DetailText = readText(pos);
        while (pos < n && byteAt(pos) < 16)
            pos += 2;
        quint32 source = 0;
        // Each byte gives four bits, the lower byte of the number first and its upper half before
        // its lower: digits 1, 2, 3, 4 and four zeros make 0x3412, which is 13330.
        static constexpr int kShift[8] = {4, 0, 12, 8, 20, 16, 28, 24};
        for (int k = 0; k < 8; ++k)
            source |= static_cast<quint32>(byteAt(pos + k) & 15) << kShift[k];
        item.SourceRecord = static_cast<qint32>(source);
        items.append(item);
        pos += 12;
    }
    return static_cast<qint32>(items.size());
}

// Turns a source's 1-based place in the list into its record number; citations hold the record
// number directly.
qint32 WFTWCollection::SourceRecord(qint32 source) const
{
    if (!m_sources || source <= 0 || source > m_sources->Count())
        return 0;
    return m_sources->Value(source);
}

qint32 WFTWCollection::FileInfoPage() const
{
    return DescriptorFirstPage(kFileInfoDescriptor);
}

QString WFTWCollection::FileSizeText()
{
    return sx::ThousandsText(QFileInfo(m_fileName).size());
}

QString WFTWCollection::FileDateText()
{
    struct stat st { };
    // Asks the open handle, not the path, so the date belongs to the file being read even if
    // another has taken its name.
    if (!m_map || m_map->FileHandle() < 0 || ::fstat(m_map->FileHandle(), &st) != 0 || st.st_mtime <= 0)
        return {};
    const QDateTime modified = QDateTime::fromSecsSinceEpoch(st.st_mtime);
    // The C locale keeps the month names English whatever the system language.
    return QLocale::c().toString(modified, QStringLiteral("dd MMM yyyy, h:mm AP"));
}

std::unique_ptr<WABSIndividual> WFTWCollection::Individual(qint32 number)
{
    if (IndividualAddress(number) == 0)
        return nullptr;
    return std::make_unique<WFTWIndividual>(this, number);
}

std::unique_ptr<WABSMarriage> WFTWCollection::Raredo(qint32 number)
{
    if (number <= 0)
        return nullptr;
    return std::make_unique<WFTWMarriage>(this, number);
}

std::unique_ptr<WABSSubmitter> WFTWCollection::Submitter()
{
    return std::make_unique<WFTWSubmitter>(this);
}

std::unique_ptr<WABSNote> WFTWCollection::Note(qint32)
{
    return nullptr;
}

std::unique_ptr<WABSSource> WFTWCollection::Source(qint32 number)
{
    if (number <= 0 || number > SourceCount())
        return nullptr;
    // The new object gets the record number, not the place in the list, just as citations pass it.
    return std::make_unique<WFTWSource>(this, SourceRecord(number));
}

std::unique_ptr<WABSRepo> WFTWCollection::Repository(qint32)
{
    return nullptr;
}

// Like the other counts, 0 until Load has made the lists.
qint32 WFTWCollection::IndividualCount()
{
    return m_individuals ? m_individuals->Count() : 0;
}

qint32 WFTWCollection::RaredoCount()
{
    return m_famLinks ? m_famLinks->Count() : 0;
}

qint32 WFTWCollection::NoteCount()
{
    return m_notes ? m_notes->Count() : 0;
}

qint32 WFTWCollection::SourceCount()
{
    return m_sources ? m_sources->Count() : 0;
}

QList<HeaderRec> WFTWCollection::HeaderInfo()
{
    QList<HeaderRec> recs;
    if (m_map)
        recs.append(HeaderRec {QStringLiteral("File Type"), QStringLiteral("Raredo Tree Maker"), QString()});
    return recs;
}

QString WFTWCollection::HeaderText()
{
    return {};
}

QString WFTWCollection::NotAvailableText()
{
    return QStringLiteral("N/A");
}

// No lookup by id is done: the answer is 0, no individual, for any text.
qint32 WFTWCollection::FindIndividualById(const QString&)
{
    return 0;
}
