/*
 * Loads a GEDCOM file as numbered records and answers questions about them from the file's text.
 * Load first scans the level-0 lines into tables of offsets and ids for each kind, then resolves
 * the ids that records name into link tables, and last reads the character set from the header.
 * AfterLoad sorts the spouse families and must follow a finished Load. Record objects are made
 * anew on each request. Numbers count from 1 within a kind, and 0 means no record.
 */
#include "WGEDCollection.h"

#include "GedIdTable.h"
#include "ModelTypes.h"
#include "PendingMessages.h"
#include "TextHelpers.h"
#include "ViewerError.h"
#include "WABSNote.h"
#include "WDate.h"
#include "WFamLinks.h"
#include "WGEDIndIndex.h"
#include "WGEDIndividual.h"
#include "WGEDMarriage.h"
#include "WGEDNote.h"
#include "WGEDRepo.h"
#include "WGEDSource.h"
#include "WGEDSubmitter.h"
#include "WGEDTextMMF.h"
#include "WIndLinks.h"
#include "WOffsetIndex.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>
#include <cstring>
#include <vector>

#include <sys/stat.h>

namespace {

// Records handled between two runs of the pending messages. Cancelling is checked at every record,
// not at this interval.
constexpr int kPumpEvery = 500;

// A pass through the file in file order lets go of the pages behind it a
// few megabytes at a time, and of all of them at its end: a file of
// hundreds of megabytes is never held whole while it loads, and the views
// afterwards read only the records they show.
class PassedPages {
public:
    explicit PassedPages(const WGEDTextMMF& map) : m_map(map) { }
    // Runs on early returns and exceptions too, so a pass that is cancelled also lets go of its
    // pages.
    ~PassedPages() { AllPassed(); }
    PassedPages(const PassedPages&) = delete;
    PassedPages& operator=(const PassedPages&) = delete;
    // Offsets are expected to rise; a lower one does nothing. With nothing released yet, offset
    // 5,000,000 releases bytes 0 to 4,999,999, and the next release waits for offset 9,194,304.
    void At(qint64 offset)
    {
        if (offset >= m_released + kStep) {
            m_map.ReleasePages(m_released, offset - m_released);
            m_released = offset;
        }
    }
    // Starts from 0 again, because id lookups during a pass can read pages that At has already
    // released.
    void AllPassed() const { m_map.ReleasePages(0, m_map.Size()); }

private:
    // 4,194,304 bytes.
    static constexpr qint64 kStep = 4 << 20;
    const WGEDTextMMF& m_map;
    qint64 m_released = 0;
};

// Links found on the other side of a pass: a family record names people
// all over the file, and a person record families. Adding each at once
// would write to records far apart for every link; held back and added a
// range of records at a time, in the order they were found, the writes of
// one range stay close together. The links of each record keep their
// order, so the result is that of adding them at once.
enum class LinkKind : quint32 { Spouse = 0, Parent = 1 };
// Apply is called as apply(target, other, kind).
template <typename Apply>
class LinkQueue {
public:
    // One start for each range from 0 to targets >> kRangeShift, and one more because AddAll
    // counts a range one place further on. For 40,000 targets the ranges are 0 to 2, so there are
    // four entries.
    LinkQueue(qint32 targets, Apply apply)
            : m_starts(static_cast<size_t>(targets >> kRangeShift) + 2), m_apply(std::move(apply))
    {
        m_held.reserve(kHeldLimit);
    }
    // Links still held are dropped here, not applied, so a completed pass has to call Finish after
    // its last Add.
    ~LinkQueue() = default;
    LinkQueue(const LinkQueue&) = delete;
    LinkQueue& operator=(const LinkQueue&) = delete;
    void Add(qint32 target, qint32 other, LinkKind kind = LinkKind::Spouse)
    {
        // The kind shares a word with the number, which must therefore fit in 31 bits: 5 as a
        // Parent link is held as 0x80000005. The target must not exceed the count given to the
        // constructor, as its range indexes m_starts.
        m_held.push_back({target, static_cast<quint32>(other) | (static_cast<quint32>(kind) << 31)});
        if (m_held.size() >= kHeldLimit)
            AddAll();
    }
    // Adds what is held, range by range (a counting sort, which keeps the
    // order within each range).
    void AddAll()
    {
        // Reset for each batch, since placing the links below moves the starts along.
        std::fill(m_starts.begin(), m_starts.end(), 0);
        for (const Link& l : m_held)
            ++m_starts[static_cast<size_t>(l.target >> kRangeShift) + 1];
        // Turns the counts into the first place of each range. For targets 5, 20000 and 7 the
        // counts are 0, 2, 1 and become the starts 0, 2, 3, so the links are applied in the order
        // 5, 7, 20000.
        for (size_t r = 1; r < m_starts.size(); ++r)
            m_starts[r] += m_starts[r - 1];
        m_inOrder.resize(m_held.size());
        // Going through the links in the order found, and moving the start on after each, is what
        // keeps that order within a range.
        for (const Link& l : m_held)
            m_inOrder[m_starts[static_cast<size_t>(l.target >> kRangeShift)]++] = l;
        for (const Link& l : m_inOrder)
            m_apply(l.target, static_cast<qint32>(l.other & 0x7fffffffu), static_cast<LinkKind>(l.other >> 31));
        m_held.clear();
        m_inOrder.clear();
    }
    // Adds what is held and lets go of the room.
    void Finish()
    {
        AddAll();
        m_held = {};
        m_inOrder = {};
    }

private:
    // Ranges of 16384 records, and at most 65536 links held (half a
    // megabyte, as much again to sort them) before they are added.
    static constexpr int kRangeShift = 14;
    static constexpr size_t kHeldLimit = 1 << 16;
    struct Link {
        qint32 target;
        quint32 other; // the other number, the kind in the top bit
    };
    std::vector<Link> m_held;
    std::vector<Link> m_inOrder;
    std::vector<size_t> m_starts;
    Apply m_apply;
};

WGEDCollection::Slot SlotOfKind(int kind)
{
    switch (kind) {
    case WGEDTextMMF::IndividualKind:
        return WGEDCollection::IndividualSlot;
    case WGEDTextMMF::FamilyKind:
        return WGEDCollection::FamilySlot;
    case WGEDTextMMF::NoteKind:
        return WGEDCollection::NoteSlot;
    case WGEDTextMMF::SourceKind:
        return WGEDCollection::SourceSlot;
    case WGEDTextMMF::SubmissionKind:
        return WGEDCollection::SubmissionSlot;
    case WGEDTextMMF::RepositoryKind:
        return WGEDCollection::RepositorySlot;
    case WGEDTextMMF::ObjectKind:
        return WGEDCollection::ObjectSlot;
    // Submitter looks its record up in OtherSlot, so submitter records have to end up here.
    default:
        return WGEDCollection::OtherSlot;
    }
}

// Ids are compared as raw bytes of the file, so an id that comes in as a string is brought to one
// byte per character first.
QByteArray IdBytes(const QString& id)
{
    return id.toLatin1();
}

} // namespace

WGEDCollection::WGEDCollection(const QString& path) : WABSCollection(path, sx::GedcomFile)
{
    m_map = std::make_unique<WGEDTextMMF>(path);
    CheckSize();
}

WGEDCollection::WGEDCollection(const QString& path, QByteArray bytes) : WABSCollection(path, sx::GedcomFile)
{
    m_map = std::make_unique<WGEDTextMMF>(path, std::move(bytes));
    CheckSize();
}

// Called from both constructors, so a file that is too large never becomes a collection. A size of
// 4,294,967,295 still passes: the last offset is then one less, and the offset plus one that
// m_marriageLines holds fits in 32 bits as well.
void WGEDCollection::CheckSize() const
{
    // Record offsets are kept in 32 bits.
    if (m_map->Size() > static_cast<qint64>(0xFFFFFFFFu))
        throw sx::ViewerError(sx::ViewerError::Kind::FileOpen,
            QStringLiteral("Error using the file %1\r\nFiles of 4 GB or more cannot be read.").arg(FileName()));
}

WGEDCollection::~WGEDCollection() = default;

// Depends on the encoding that Load takes from the header after its two passes; those passes
// compare raw bytes and need no conversion.
QString WGEDCollection::ConvertText(QByteArrayView raw) const
{
    switch (m_textEncoding) {
    case sx::AnselEncoding:
        return sx::AnselToAnsi(raw);
    case sx::Utf8Encoding:
        return sx::Utf8ToAnsi(raw);
    case sx::Ibm437Encoding:
        return sx::Ibm437ToText(raw);
    case sx::Windows1252Encoding:
        return PlainText(raw);
    default:
        // No character set named (as in every GEDCOM 7 file): UTF-8 when
        // the bytes are UTF-8.
        return sx::Utf8OrWindows1252(raw);
    }
}

QString WGEDCollection::PlainText(QByteArrayView raw)
{
    return sx::FromWindows1252(raw);
}

std::unique_ptr<WDate> WGEDCollection::DateOf(QByteArrayView raw) const
{
    return std::make_unique<WDate>(ConvertText(raw));
}

// Gives 0 before a load and after a cancelled one, when the tables do not exist, so the callers'
// range checks then turn every number away.
qint32 WGEDCollection::CountOf(Slot slot) const
{
    const auto& ids = m_ids[static_cast<size_t>(slot)];
    return ids ? ids->Count() : 0;
}

// Offsets of people are held in m_indIndex, those of the other kinds in m_offsets. Throws when the
// index has not been created.
quint32 WGEDCollection::RecordOffset(Slot slot, qint32 number) const
{
    if (slot == IndividualSlot) {
        if (!m_indIndex)
            throw sx::ViewerError(sx::ViewerError::Kind::Index, sx::InvalidIndexText(number));
        return m_indIndex->OffsetOf(number);
    }
    const auto& offsets = m_offsets[static_cast<size_t>(slot)];
    if (!offsets)
        throw sx::ViewerError(sx::ViewerError::Kind::Index, sx::InvalidIndexText(number));
    return offsets->OffsetOf(number);
}

qint32 WGEDCollection::NumberOfId(Slot slot, QByteArrayView id) const
{
    const auto& ids = m_ids[static_cast<size_t>(slot)];
    if (!ids || id.isNull())
        return 0;
    // The table does not hold long ids in full, so it is given a way to read the id of a record
    // back from the file.
    return ids->NumberOf(id, [this, slot](qint32 n) { return IdOfRecord(slot, n); });
}

QByteArrayView WGEDCollection::IdOfRecord(Slot slot, qint32 number) const
{
    // The id follows the level digit and a blank: for a record "0 @I1@ INDI" at offset 100 it is
    // read at 102. ScanRecords reads it at the same place.
    return m_map->XrefViewAt(static_cast<qint64>(RecordOffset(slot, number)) + 2, false);
}

void WGEDCollection::CreateIndexes()
{
    DropIndexes();
    const qint64 size = m_map->Size();
    // Guesses from the file size, not limits: a file of 3,000,000 bytes gives 20,000 people and
    // 7,500 families. Because CheckSize keeps the size within 32 bits, both results fit in a
    // qint32.
    const auto individuals = static_cast<qint32>(std::max<qint64>(size / 150, 1024));
    const auto families = static_cast<qint32>(std::max<qint64>(size / 400, 1024));
    m_indIndex = std::make_unique<WGEDIndIndex>(QString(), individuals);
    m_ids[IndividualSlot] = std::make_unique<GedIdTable>(individuals);
    m_offsets[FamilySlot] = std::make_unique<WOffsetIndex>(QString(), families);
    m_ids[FamilySlot] = std::make_unique<GedIdTable>(families);
    for (int s = NoteSlot; s <= SlotCount; ++s) {
        m_offsets[static_cast<size_t>(s)] = std::make_unique<WOffsetIndex>(QString(), 0);
        m_ids[static_cast<size_t>(s)] = std::make_unique<GedIdTable>(0);
    }
}

void WGEDCollection::DropIndexes()
{
    m_indLinks.reset();
    m_famLinks.reset();
    m_marriageLines = {};
    m_indIndex.reset();
    for (auto& o : m_offsets)
        o.reset();
    for (auto& i : m_ids)
        i.reset();
}

bool WGEDCollection::Load()
{
    if (!m_map)
        return false;
    CreateIndexes();
    // The order matters: BuildLinks looks up ids, which can be found only after ScanRecords has
    // built the id tables. A cancel before either step skips it.
    bool done = !sx::CancelRequested() && ScanRecords();
    done = done && !sx::CancelRequested() && BuildLinks();
    m_textEncoding = HeaderCharacterSet();
    // A cancel that comes in after the links were built still discards them, so true means that
    // the indexes are complete.
    if (!done || sx::CancelRequested()) {
        // Nothing of a cancelled read stays behind.
        DropIndexes();
        return false;
    }
    return true;
}

bool WGEDCollection::ScanRecords()
{
    const WGEDTextMMF& text = *m_map;
    const char* base = text.Base();
    // Searching for the first '0' steps over bytes ahead of the first record, such as a UTF-8 byte
    // order mark, after which the record starts at offset 3.
    const void* first = std::memchr(base, '0', static_cast<size_t>(text.Size()));
    const qint64 firstLine = first ? static_cast<const char*>(first) - base : -1;
    auto isHeader = [&text](qint64 line) {
        const GedLine l = text.ParseLine(line);
        return l.IsValid() && l.level == 0 && text.TagIs(l, "HEAD");
    };
    // The header is the first record. A file that does not begin with one
    // still has its records read (the header, if it comes later, is the
    // first HEAD record); none of them is taken for the header.
    m_headerStart = -1;
    qint64 line = -1;
    if (firstLine >= 0 && isHeader(firstLine)) {
        m_headerStart = firstLine;
        line = text.NextLevel0Line(firstLine);
    } else {
        // Unlike a header, this first line goes through the loop below and can be numbered as a
        // record.
        line = firstLine;
    }

    qint64 scanned = 0;
    qint64 records = 0;
    // Lives until the function returns, so the pages read while the id tables are built are let go
    // as well.
    PassedPages passed(text);
    for (; line >= 0; line = text.NextLevel0Line(line)) {
        if (sx::CancelRequested())
            return false;
        passed.At(line);
        // The start of the TRLR line ends the scan, and nothing after it is read. The size is
        // tested first so that the comparison stays within the text.
        if (line + 4 <= text.Size() && std::memcmp(base + line, "0 TR", 4) == 0)
            break;
        if (m_headerStart < 0 && isHeader(line))
            m_headerStart = line;
        const QByteArrayView id = text.XrefViewAt(line + 2, false);
        // A level-0 line without an id gets no number, as no other record could name it.
        if (!id.isNull()) {
            ++records;
            const Slot slot = SlotOfKind(text.RecordKind(line));
            const auto offset = static_cast<quint32>(line);
            // Offset and id are added together, so the same number means the same record in both
            // tables. IdOfRecord relies on this.
            if (slot == IndividualSlot)
                m_indIndex->AddIndividual(offset);
            else
                m_offsets[slot]->AddOffset(offset);
            m_ids[slot]->AddId(id);
        }
        ++scanned;
        // The messages run after the first record as well, then after 500, 1000 and so on.
        if (scanned == 1 || scanned % kPumpEvery == 0)
            sx::LetPendingMessagesRun();
    }
    if (sx::CancelRequested())
        return false;
    // Text without a header or a single record is no GEDCOM file; opening it
    // as an empty one would hide that nothing of it could be read.
    if (m_headerStart < 0 && records == 0)
        throw sx::ViewerError(sx::ViewerError::Kind::FileOpen,
            QStringLiteral("The file: %1\r\nholds no GEDCOM records.  Please select another file.").arg(FileName()));
    // Only possible once all offsets are in: while building, the tables compare longer ids by
    // reading them through IdOfRecord.
    for (int s = IndividualSlot; s <= SlotCount; ++s) {
        const auto slot = static_cast<Slot>(s);
        m_ids[static_cast<size_t>(s)]->Build([this, slot](qint32 n) { return IdOfRecord(slot, n); });
    }
    return true;
}

// Goes through the people first and the families second. FAMC and CHIL name the same tie from its
// two ends, and each is written to both the person's and the family's links. FAMS goes into the
// person's links alone, since it does not say whether the person is husband or wife; that comes
// from HUSB and WIFE. Returns false when cancelled, with the tables half filled, and Load then
// drops them.
bool WGEDCollection::BuildLinks()
{
    const WGEDTextMMF& text = *m_map;
    const qint32 individuals = IndividualCount();
    const qint32 families = RaredoCount();
    m_indLinks = std::make_unique<WIndLinks>(QString(), individuals);
    m_famLinks = std::make_unique<WFamLinks>(QString(), families);
    // A line without a value gives a null view, for which NumberOfId returns 0.
    auto idOf = [&text](const GedLine& l) { return l.value >= 0 ? text.XrefViewAt(l.value, false) : QByteArrayView(); };

    // A person's own links go in at once, the families' sides of them
    // through the queue (before the family records add theirs).
    LinkQueue childOf(families, [this](qint32 f, qint32 i, LinkKind) { m_famLinks->AddChild(f, i); });
    PassedPages passedPeople(text);
    for (qint32 i = 1; i <= individuals; ++i) {
        if (sx::CancelRequested())
            return false;
        const qint64 offset = m_indIndex->OffsetOf(i);
        passedPeople.At(offset);
        text.ForEachRecordLine(offset, [&](const GedLine& l) {
            // Links of the record itself stand at level 1; a deeper line with the same tag belongs
            // to something else. Returning true goes on to the next line.
            if (l.level != 1)
                return true;
            if (text.TagIs(l, "FAMC")) {
                const qint32 f = NumberOfId(FamilySlot, idOf(l));
                // 0 means that the file has no family with this id, and the link is left out.
                if (f > 0) {
                    m_indLinks->AddParentRaredo(i, false, false, sx::MotherRelation, sx::FatherRelation, f);
                    childOf.Add(f, i);
                }
            } else if (text.TagIs(l, "FAMS")) {
                const qint32 f = NumberOfId(FamilySlot, idOf(l));
                if (f > 0)
                    m_indLinks->AddSpouseRaredo(i, f, false);
            }
            return true;
        });
        if (i % kPumpEvery == 0)
            sx::LetPendingMessagesRun();
    }
    // The object itself lives until the function returns, so without this call the pages would be
    // kept through the pass over the families.
    passedPeople.AllPassed();
    childOf.Finish();
    LinkQueue linksOfPeople(individuals, [this](qint32 i, qint32 f, LinkKind kind) {
        if (kind == LinkKind::Parent)
            m_indLinks->AddParentRaredo(i, false, false, sx::MotherRelation, sx::FatherRelation, f);
        else
            m_indLinks->AddSpouseRaredo(i, f, false);
    });
    // Indexed by family number, so entry 0 is unused. A 0 in an entry means that the family has no
    // MARR line.
    m_marriageLines.assign(static_cast<size_t>(families) + 1, 0);
    PassedPages passedFamilies(text);
    for (qint32 f = 1; f <= families; ++f) {
        if (sx::CancelRequested())
            return false;
        quint32& marriage = m_marriageLines[static_cast<size_t>(f)];
        const qint64 offset = m_offsets[FamilySlot]->OffsetOf(f);
        passedFamilies.At(offset);
        text.ForEachRecordLine(offset, [&](const GedLine& l) {
            if (l.level != 1)
                return true;
            if (marriage == 0 && text.TagIs(l, "MARR")) {
                // Held as offset plus one to keep 0 free for none: a line at offset 812 is stored
                // as 813, and MarriageDateOf takes the one off again. The test for 0 above keeps
                // the first MARR line of several.
                marriage = static_cast<quint32>(l.start) + 1;
                return true;
            }
            const bool husband = text.TagIs(l, "HUSB");
            if (husband || text.TagIs(l, "WIFE")) {
                const qint32 h = NumberOfId(IndividualSlot, idOf(l));
                if (h > 0) {
                    if (husband)
                        m_famLinks->SetHusband(f, h);
                    else
                        m_famLinks->SetWife(f, h);
                    // Husband and wife are both queued with the default kind, Spouse.
                    linksOfPeople.Add(h, f);
                }
            } else if (text.TagIs(l, "CHIL")) {
                const qint32 c = NumberOfId(IndividualSlot, idOf(l));
                if (c > 0) {
                    m_famLinks->AddChild(f, c);
                    linksOfPeople.Add(c, f, LinkKind::Parent);
                }
            }
            return true;
        });
        if (f % kPumpEvery == 0)
            sx::LetPendingMessagesRun();
    }
    // Up to 65,535 links can still be waiting here, as Add empties the queue only when it is full.
    linksOfPeople.Finish();
    return true;
}

// Gives NoEncoding when there is no header, no CHAR line or an empty one, and ConvertText then
// decides by the bytes of each text.
quint8 WGEDCollection::HeaderCharacterSet() const
{
    if (m_headerStart < 0)
        return sx::NoEncoding;
    quint8 result = sx::NoEncoding;
    const WGEDTextMMF& text = *m_map;
    text.ForEachRecordLine(m_headerStart, [&](const GedLine& l) {
        if (l.level != 1 || !text.TagIs(l, "CHAR"))
            return true;
        // Blanks and case are evened out, so "utf-8 " counts as UTF-8. A name that is none of
        // those below, such as ANSI, is read as Windows-1252.
        const QByteArray v = (l.value >= 0 ? text.LineValue(l.value) : QByteArray()).trimmed().toUpper();
        if (v == "ANSEL")
            result = sx::AnselEncoding;
        else if (v == "UTF-8")
            result = sx::Utf8Encoding;
        else if (v == "IBMPC" || v == "IBM DOS" || v == "IBM PC")
            result = sx::Ibm437Encoding;
        else if (!v.isEmpty())
            result = sx::Windows1252Encoding;
        // Ends the walk at the first level-1 CHAR line, even when its value is empty.
        return false;
    });
    return result;
}

void WGEDCollection::Close()
{
    if (m_map)
        m_map->Flush();
}

QString WGEDCollection::FileSizeText()
{
    return sx::ThousandsText(m_map ? m_map->Size() : 0);
}

QString WGEDCollection::FileDateText()
{
    struct stat st { };
    // Empty when there is no open file behind the text or its status cannot be read.
    if (!m_map || m_map->FileHandle() < 0 || ::fstat(m_map->FileHandle(), &st) != 0)
        return {};
    const QDateTime modified = QDateTime::fromSecsSinceEpoch(st.st_mtime);
    // The C locale keeps the month names and AM/PM in English whatever the user's settings are.
    return QLocale::c().toString(modified, QStringLiteral("dd MMM yyyy, h:mm AP"));
}

void WGEDCollection::AfterLoad()
{
    if (m_indLinks)
        m_indLinks->SortSpouseFamilies(this);
    // Emptied after the sort, not before, so that marriage dates asked for during it come straight
    // from here. From then on MarriageDateOf searches the family's record.
    m_marriageLines = {};
    // The sort read families all over the file.
    if (m_map)
        m_map->ReleasePages(0, m_map->Size());
}

std::unique_ptr<WABSIndividual> WGEDCollection::Individual(qint32 number)
{
    if (number <= 0 || number > IndividualCount())
        return nullptr;
    return std::make_unique<WGEDIndividual>(this, number);
}

std::unique_ptr<WABSMarriage> WGEDCollection::Raredo(qint32 number)
{
    // Only 0 gives null here; any other number is handed on without a range check, unlike in
    // Individual.
    if (number == 0)
        return nullptr;
    return std::make_unique<WGEDMarriage>(this, number);
}

std::unique_ptr<WDate> WGEDCollection::MarriageDateOf(qint32 number)
{
    if (number <= 0 || number > RaredoCount())
        return nullptr;
    // The family's first level-1 MARR line, as its object finds it.
    qint64 marriage = -1;
    // True from BuildLinks until AfterLoad empties the list. An entry of 0 becomes -1, which is no
    // marriage.
    if (static_cast<size_t>(number) < m_marriageLines.size()) {
        marriage = static_cast<qint64>(m_marriageLines[static_cast<size_t>(number)]) - 1;
    } else {
        const WGEDTextMMF& text = *m_map;
        text.ForEachRecordLine(RecordOffset(FamilySlot, number), [&](const GedLine& l) {
            if (l.level != 1 || !text.TagIs(l, "MARR"))
                return true;
            marriage = l.start;
            // Stops at the first match, so that this search agrees with the line BuildLinks keeps.
            return false;
        });
    }
    return marriage < 0 ? nullptr : WGEDMarriage::DateBelow(this, marriage);
}

std::unique_ptr<WABSSubmitter> WGEDCollection::Submitter()
{
    if (m_headerStart < 0)
        return nullptr;
    const WGEDTextMMF& text = *m_map;
    QByteArray id;
    text.ForEachRecordLine(m_headerStart, [&](const GedLine& l) {
        // The level is not looked at, and a SUBM line without an id does not end the search.
        if (!text.TagIs(l, "SUBM") || l.value < 0)
            return true;
        id = text.XrefAt(l.value, false);
        return id.isNull();
    });
    // Without a SUBM id the array is still null, and the lookup then gives 0.
    const qint32 n = NumberOfId(OtherSlot, id);
    if (n == 0)
        return nullptr;
    return std::make_unique<WGEDSubmitter>(this, RecordOffset(OtherSlot, n));
}

std::unique_ptr<WABSNote> WGEDCollection::Note(qint32 number)
{
    if (number == 0)
        return nullptr;
    return std::make_unique<WGEDNote>(this, RecordOffset(NoteSlot, number));
}

std::unique_ptr<WABSSource> WGEDCollection::Source(qint32 number)
{
    // The count is tested before the offset is asked for, because RecordOffset throws when there
    // are no tables while this should simply give null.
    if (number == 0 || CountOf(SourceSlot) == 0)
        return nullptr;
    return WGEDSource::FromRecord(this, RecordOffset(SourceSlot, number));
}

std::unique_ptr<WABSRepo> WGEDCollection::Repository(qint32 number)
{
    if (number == 0 || CountOf(RepositorySlot) == 0)
        return nullptr;
    return std::make_unique<WGEDRepo>(this, RecordOffset(RepositorySlot, number));
}

qint32 WGEDCollection::IndividualCount()
{
    return CountOf(IndividualSlot);
}
// Raredo numbers are those of the FamilySlot records.
qint32 WGEDCollection::RaredoCount()
{
    return CountOf(FamilySlot);
}
qint32 WGEDCollection::NoteCount()
{
    return CountOf(NoteSlot);
}
qint32 WGEDCollection::SourceCount()
{
    return CountOf(SourceSlot);
}

// Walks the header once, carrying two pieces of state from line to line: the level-1 line it is
// below, and whether the line just read was the DATE line. Without a header the list is empty.
QList<HeaderRec> WGEDCollection::HeaderInfo()
{
    QList<HeaderRec> recs;
    if (m_headerStart < 0)
        return recs;
    const WGEDTextMMF& text = *m_map;
    auto add = [&recs](const char* label, const QString& value) {
        // Entries beyond MaxHeaderRecs are dropped without notice.
        if (recs.size() < MaxHeaderRecs)
            recs.append(HeaderRec {QLatin1String(label), value, QString()});
    };
    auto value = [&](const GedLine& l) { return ConvertText(l.value >= 0 ? text.LineValue(l.value) : QByteArray()); };
    // The level-1 line whose children are being read, with its kind.
    enum class Parent { None, Gedc, Sour };
    Parent parent = Parent::None;
    bool dateOpen = false;
    text.ForEachRecordLine(m_headerStart, [&](const GedLine& l) {
        if (l.level == 1) {
            // Each level-1 line closes the one before it, so that a VERS line is credited to GEDC
            // or SOUR according to where it stands.
            parent = Parent::None;
            dateOpen = false;
            if (text.TagIs(l, "GEDC")) {
                parent = Parent::Gedc;
            } else if (text.TagIs(l, "FILE")) {
                add("File name", value(l));
            } else if (text.TagIs(l, "DATE")) {
                add("Date", value(l));
                dateOpen = true;
                return true;
            } else if (text.TagIs(l, "CHAR")) {
                add("Char Set", value(l));
            } else if (text.TagIs(l, "SOUR")) {
                add("Application", value(l));
                parent = Parent::Sour;
            } else if (text.TagIs(l, "DEST")) {
                add("Destination", value(l));
            }
            return true;
        }
        if (dateOpen) {
            // Holds for one line only: a TIME is joined to the date when it directly follows the
            // DATE line.
            dateOpen = false;
            // The label is checked because a full list may have dropped the date, and the time
            // would then be added to some other entry.
            if (text.TagIs(l, "TIME") && !recs.isEmpty() && recs.back().Label == QLatin1String("Date"))
                recs.back().Value += QLatin1Char(' ') + value(l);
        }
        if (parent == Parent::Gedc && l.level == 2) {
            if (text.TagIs(l, "VERS"))
                add("GEDC Version", value(l));
            else if (text.TagIs(l, "FORM"))
                add("GEDC Form", value(l));
        } else if (parent == Parent::Sour) {
            // There is no level test here as there is for GEDC, so an ADDR below CORP, one level
            // deeper than NAME, is found too.
            if (text.TagIs(l, "NAME"))
                add("Application Name", value(l));
            else if (text.TagIs(l, "VERS"))
                add("Application Version", value(l));
            else if (text.TagIs(l, "CORP"))
                add("Application Corp.", value(l));
            else if (text.TagIs(l, "ADDR"))
                add("Application Address", value(l));
        }
        return true;
    });
    return recs;
}

QString WGEDCollection::HeaderText()
{
    if (m_headerStart < 0)
        return {};
    QByteArray raw = m_map->RecordText(m_headerStart);
    // Done only for files with bare LF ends; a CRLF end would become CR CR LF.
    if (m_map->UsesLf())
        raw.replace("\n", "\r\n");
    return ConvertText(raw);
}

QString WGEDCollection::NotAvailableText()
{
    return QStringLiteral("N/A");
}

qint32 WGEDCollection::FindIndividualById(const QString& id)
{
    return id.isNull() ? 0 : NumberOfId(IndividualSlot, IdBytes(id));
}
qint32 WGEDCollection::FindRaredoById(const QString& id)
{
    return id.isNull() ? 0 : NumberOfId(FamilySlot, IdBytes(id));
}
qint32 WGEDCollection::FindNoteById(const QString& id)
{
    return id.isNull() ? 0 : NumberOfId(NoteSlot, IdBytes(id));
}
qint32 WGEDCollection::FindSourceById(const QString& id)
{
    return id.isNull() ? 0 : NumberOfId(SourceSlot, IdBytes(id));
}
qint32 WGEDCollection::FindRepositoryById(const QString& id)
{
    return id.isNull() ? 0 : NumberOfId(RepositorySlot, IdBytes(id));
}

// Serves both forms of a NOTE line: one that names a note record by id, and one that carries the
// text itself. A null result means that the line is not valid or that its id is unknown.
std::unique_ptr<WABSNote> WGEDCollection::NoteFromLine(qint64 noteLine)
{
    const WGEDTextMMF& text = *m_map;
    const GedLine note = text.ParseLine(noteLine);
    if (!note.IsValid())
        return nullptr;
    if (note.value >= 0) {
        const QByteArray id = text.XrefAt(note.value, false);
        // An id that is not in the file gives number 0, for which Note returns null; the id is not
        // shown as text.
        if (!id.isNull())
            return Note(NumberOfId(NoteSlot, id));
    }
    // Text given in place has no record, so it is collected into a plain WABSNote, already
    // converted.
    auto result = std::make_unique<WABSNote>();
    auto addLines = [&](const GedLine& l) {
        for (const QByteArray& t : text.ContinuedLines(l.value >= 0 ? l.value : l.end))
            result->AddLine(ConvertText(t));
    };
    addLines(note);
    for (qint64 p = text.Following(note.start); p >= 0; p = text.Following(p)) {
        const GedLine l = text.ParseLine(p);
        if (l.level < note.level || (l.level == note.level && !text.TagIs(l, "NOTE")))
            break;
        // A NOTE one level below is joined to the same note; other deeper lines are passed over.
        if (l.level == note.level + 1 && text.TagIs(l, "NOTE"))
            addLines(l);
    }
    return result;
}
