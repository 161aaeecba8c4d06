/*
 * Stores the families a person belongs to as child and as spouse, in an 8-byte short record until
 * something does not fit. The sign of the parent word selects the form: readers take zero or above
 * from the short record and follow a negative word to the full one. MakeFull is the one-way step
 * between them, taken by the Add methods and by flag or field writes. In a full record the first
 * family of each kind sits inline and the others in a chain, so promoting one is a swap between
 * the two. SortSpouseFamilies then orders the spouse families not yet fixed.
 */
#include "WIndLinks.h"

#include "DateOrder.h"
#include "RecordBytes.h"
#include "WABSCollection.h"
#include "WDate.h"
#include "WLinkArray.h"

#include <algorithm>

namespace {
// The short record: the parent word (the one parent family; 0 none; below 0
// the negated number of the person's full record) and the one spouse family.
constexpr int kShortParent = 0;
constexpr int kShortSpouse = 4;
constexpr int kShortSize = 8;
// The full record.
constexpr int kFlags = 0;
constexpr int kParentCount = 4;
constexpr int kFirstParent = 8;
constexpr int kFirstFatherRelation = 12; // 16-bit
constexpr int kFirstMotherRelation = 14; // 16-bit
constexpr int kParentBlock = 16;
constexpr int kSpouseCount = 20;
constexpr int kFirstSpouse = 24;
constexpr int kSpouseBlock = 28;
constexpr int kRecordSize = 32;
// These are bit numbers, not masks: SetFlag shifts 1 by them, giving 1 for the parent bit and 2
// for the spouse bit.
constexpr int kPreferredParentBit = 0;
constexpr int kSpouseOrderBit = 1;
} // namespace

WIndLinks::WIndLinks(const QString& fileName, qint32 individualCount)
        : WABSArrayIndex(fileName, false, kShortSize, individualCount),
          m_parents(std::make_unique<WLinkArray>(individualCount / 3)),
          m_spouses(std::make_unique<WLinkArray>(individualCount / 3, WLinkArray::ValuesOnly))
{
    GrowTo(individualCount);
}

WIndLinks::~WIndLinks() = default;

const char* WIndLinks::Full(qint32 individual) const
{
    const char* p = Record(individual);
    if (!p || !m_full)
        return nullptr;
    // A parent word of -7 means full record 7, so record numbers have to start above 0 for the
    // sign to work.
    const qint32 word = sx::GetI32(p + kShortParent);
    return word < 0 ? m_full->Record(-word) : nullptr;
}

char* WIndLinks::Full(qint32 individual)
{
    return const_cast<char*>(static_cast<const WIndLinks*>(this)->Full(individual));
}

char* WIndLinks::MakeFull(qint32 individual)
{
    if (char* full = Full(individual))
        return full;
    const char* p = Record(individual);
    if (!p)
        return nullptr;
    char rec[kRecordSize] = {};
    // The short form has no room for relations, so a parent held there stands for the usual ones,
    // and they are written out here.
    if (const qint32 parent = sx::GetI32(p + kShortParent); parent > 0) {
        sx::PutI32(rec + kParentCount, 1);
        sx::PutI32(rec + kFirstParent, parent);
        sx::PutU16(rec + kFirstFatherRelation, m_usualFather);
        sx::PutU16(rec + kFirstMotherRelation, m_usualMother);
    }
    if (const qint32 spouse = sx::GetI32(p + kShortSpouse); spouse > 0) {
        sx::PutI32(rec + kSpouseCount, 1);
        sx::PutI32(rec + kFirstSpouse, spouse);
    }
    // Made at the first person who needs one. Sized for everyone, which
    // costs only address space until records are written.
    if (!m_full)
        m_full = std::make_unique<WABSArrayIndex>(QString(), false, kRecordSize, std::max(Count(), 1));
    const qint32 number = m_full->Append(rec);
    char* q = Record(individual);
    // From here on the negative word sends readers to the full record. The short spouse field is
    // cleared because its value now lives there.
    sx::PutI32(q + kShortParent, -number);
    sx::PutI32(q + kShortSpouse, 0);
    return m_full->Record(number);
}

qint32 WIndLinks::Field(qint32 individual, int offset) const
{
    const char* p = Full(individual);
    return p ? sx::GetI32(p + offset) : 0;
}

// Writing a field gives the person a full record if they had none; Field, by contrast, reads 0 and
// creates nothing.
void WIndLinks::SetField(qint32 individual, int offset, qint32 value)
{
    if (char* p = MakeFull(individual))
        sx::PutI32(p + offset, value);
}

// A number outside the table reads as set, while a person with only a short record reads as unset,
// since any flag would have made a full record.
bool WIndLinks::Flag(qint32 individual, int bit) const
{
    if (!InRange(individual))
        return true;
    const char* p = Full(individual);
    return p && ((static_cast<quint8>(p[kFlags]) >> bit) & 1);
}

void WIndLinks::SetFlag(qint32 individual, int bit)
{
    if (char* p = MakeFull(individual))
        p[kFlags] = static_cast<char>(static_cast<quint8>(p[kFlags]) | (1u << bit));
}

// Tries the short record first, then the first slot of the full record, then the chain. A
// preferred parent skips the short form, since its flag needs a full record.
void WIndLinks::AddParentRaredo(
    qint32 individual, bool allowDuplicate, bool makePreferred, int motherRelation, int fatherRelation, qint32 family)
{
    char* s = Record(individual);
    if (!s)
        return;
    if (const qint32 word = sx::GetI32(s + kShortParent); word >= 0 && !makePreferred) {
        const auto mother = static_cast<quint16>(motherRelation);
        const auto father = static_cast<quint16>(fatherRelation);
        // The first non-preferred parent added to a person with a short record fixes the usual
        // relations for the whole table. Changing them later would alter the relations of each
        // parent already held in short form.
        if (!m_usualKnown) {
            m_usualKnown = true;
            m_usualMother = mother;
            m_usualFather = father;
        }
        // Only a positive number fits: 0 means no parent, and a negative one would be read as a
        // full record number.
        if (word == 0 && family > 0 && mother == m_usualMother && father == m_usualFather) {
            sx::PutI32(s + kShortParent, family);
            return;
        }
        // A repeat of the same family is dropped even if its relations differ; the stored ones
        // stay.
        if (word > 0 && !allowDuplicate && family == word)
            return;
    }
    char* p = MakeFull(individual);
    if (makePreferred)
        SetFlag(individual, kPreferredParentBit);
    const auto father = static_cast<quint8>(fatherRelation);
    const auto mother = static_cast<quint8>(motherRelation);
    if (sx::GetI32(p + kParentCount) == 0) {
        sx::PutI32(p + kFirstParent, family);
        sx::PutU16(p + kFirstFatherRelation, static_cast<quint16>(fatherRelation));
        sx::PutU16(p + kFirstMotherRelation, static_cast<quint16>(motherRelation));
        sx::PutI32(p + kParentCount, 1);
        return;
    }
    // The preferred flag is already set by now, and a family in the first slot needs no move.
    if (!allowDuplicate && family == sx::GetI32(p + kFirstParent))
        return;
    const qint32 chain = sx::GetI32(p + kParentBlock);
    if (chain != 0) {
        // Add turns down a repeated family unless duplicates are allowed, and the count then
        // stays. The promotion below still runs, which lets a repeated call move a listed family
        // to the front.
        if (m_parents->Add(chain, allowDuplicate, mother, father, family))
            SetField(individual, kParentCount, Field(individual, kParentCount) + 1);
        if (makePreferred)
            MakePreferredParent(individual, family);
        return;
    }
    // The count was 1 and no chain exists yet. With family 10 first and 20 added, a plain call
    // chains 20; a preferred one puts 10 in the chain and 20 first.
    SetField(individual, kParentCount, Field(individual, kParentCount) + 1);
    if (makePreferred) {
        const qint32 oldFirst = Field(individual, kFirstParent);
        const char* r = Full(individual);
        const auto oldFather = static_cast<quint8>(sx::GetU16(r + kFirstFatherRelation));
        const auto oldMother = static_cast<quint8>(sx::GetU16(r + kFirstMotherRelation));
        const qint32 block = m_parents->NewBlock(oldFirst, oldFather, oldMother);
        char* q = Full(individual);
        sx::PutI32(q + kParentBlock, block);
        sx::PutI32(q + kFirstParent, family);
        sx::PutU16(q + kFirstFatherRelation, static_cast<quint16>(fatherRelation));
        sx::PutU16(q + kFirstMotherRelation, static_cast<quint16>(motherRelation));
    } else {
        SetField(individual, kParentBlock, m_parents->NewBlock(family, father, mother));
    }
}

void WIndLinks::AddSpouseRaredo(qint32 individual, qint32 family, bool makePreferred)
{
    char* s = Record(individual);
    if (!s)
        return;
    // The parent word decides the form for spouses too, so a person with a negative word skips the
    // short spouse field, which is 0 by then.
    if (sx::GetI32(s + kShortParent) >= 0 && !makePreferred) {
        const qint32 spouse = sx::GetI32(s + kShortSpouse);
        if (spouse == 0 && family > 0) {
            sx::PutI32(s + kShortSpouse, family);
            return;
        }
        if (spouse > 0 && family == spouse)
            return;
    }
    char* p = MakeFull(individual);
    if (makePreferred)
        SetFlag(individual, kSpouseOrderBit);
    if (sx::GetI32(p + kSpouseCount) == 0) {
        sx::PutI32(p + kFirstSpouse, family);
        sx::PutI32(p + kSpouseCount, 1);
        return;
    }
    if (family == sx::GetI32(p + kFirstSpouse))
        return;
    const qint32 chain = sx::GetI32(p + kSpouseBlock);
    if (chain != 0) {
        if (m_spouses->Add(chain, false, 0, 0, family))
            SetField(individual, kSpouseCount, Field(individual, kSpouseCount) + 1);
        if (makePreferred)
            MakePreferredSpouseRaredo(individual, family);
        return;
    }
    SetField(individual, kSpouseCount, Field(individual, kSpouseCount) + 1);
    if (makePreferred) {
        const qint32 oldFirst = Field(individual, kFirstSpouse);
        SetField(individual, kSpouseBlock, m_spouses->NewBlock(oldFirst, 0, 0));
        SetField(individual, kFirstSpouse, family);
    } else {
        SetField(individual, kSpouseBlock, m_spouses->NewBlock(family, 0, 0));
    }
}

qint32 WIndLinks::ParentRaredoCount(qint32 individual) const
{
    const char* s = Record(individual);
    if (!s)
        return 0;
    const qint32 word = sx::GetI32(s + kShortParent);
    return word >= 0 ? (word > 0 ? 1 : 0) : Field(individual, kParentCount);
}

qint32 WIndLinks::SpouseRaredoCount(qint32 individual) const
{
    const char* s = Record(individual);
    if (!s)
        return 0;
    if (sx::GetI32(s + kShortParent) >= 0)
        return sx::GetI32(s + kShortSpouse) > 0 ? 1 : 0;
    return Field(individual, kSpouseCount);
}

qint32 WIndLinks::ParentRaredo(qint32 individual, qint32 index) const
{
    if (index < 1 || index > ParentRaredoCount(individual))
        return 0;
    const char* p = Full(individual);
    if (!p)
        return sx::GetI32(Record(individual) + kShortParent);
    if (index == 1)
        return sx::GetI32(p + kFirstParent);
    // The chain leaves out the first family: parent 3 is its entry 2.
    return m_parents->ValueAt(sx::GetI32(p + kParentBlock), index - 1);
}

qint32 WIndLinks::SpouseRaredo(qint32 individual, qint32 index) const
{
    if (index < 1 || index > SpouseRaredoCount(individual))
        return 0;
    const char* p = Full(individual);
    if (!p)
        return sx::GetI32(Record(individual) + kShortSpouse);
    if (index == 1)
        return sx::GetI32(p + kFirstSpouse);
    return m_spouses->ValueAt(sx::GetI32(p + kSpouseBlock), index - 1);
}

// On false the three results stay as the caller left them.
bool WIndLinks::ParentRaredoWithRelations(
    qint32 individual, qint32 index, int& motherRelation, int& fatherRelation, qint32& family) const
{
    if (index < 1 || index > ParentRaredoCount(individual))
        return false;
    const char* p = Full(individual);
    if (!p) {
        family = sx::GetI32(Record(individual) + kShortParent);
        // A parent stays in the short record only if its relations matched the usual pair when
        // added, so that pair is the answer here.
        fatherRelation = m_usualFather;
        motherRelation = m_usualMother;
        return true;
    }
    if (index == 1) {
        family = sx::GetI32(p + kFirstParent);
        fatherRelation = sx::GetU16(p + kFirstFatherRelation);
        motherRelation = sx::GetU16(p + kFirstMotherRelation);
        return true;
    }
    quint8 b = 0;
    quint8 a = 0;
    qint32 value = 0;
    if (!m_parents->EntryAt(sx::GetI32(p + kParentBlock), index - 1, b, a, value))
        return false;
    family = value;
    fatherRelation = a;
    motherRelation = b;
    return true;
}

bool WIndLinks::IsPreferredParentSet(qint32 individual) const
{
    return Flag(individual, kPreferredParentBit);
}
bool WIndLinks::IsSpouseOrderFixed(qint32 individual) const
{
    return Flag(individual, kSpouseOrderBit);
}
void WIndLinks::MarkPreferredParentSet(qint32 individual)
{
    SetFlag(individual, kPreferredParentBit);
}
void WIndLinks::MarkSpouseOrderFixed(qint32 individual)
{
    SetFlag(individual, kSpouseOrderBit);
}

// Swaps the family with the first one: 10 first with 20 and 30 chained, after preferring 30,
// becomes 30 first with 20 and 10. The flag is set even when the family is already first or is not
// listed at all.
void WIndLinks::MakePreferredParent(qint32 individual, qint32 family)
{
    if (!InRange(individual))
        return;
    SetFlag(individual, kPreferredParentBit);
    if (ParentRaredoCount(individual) <= 1 || family == Field(individual, kFirstParent))
        return;
    const qint32 chain = Field(individual, kParentBlock);
    const qint32 position = m_parents->FindPosition(chain, family);
    if (position == 0)
        return;
    quint8 b = 0;
    quint8 a = 0;
    qint32 value = 0;
    // The relations of the chosen entry are read before ReplaceValue overwrites that entry with
    // the old first parent.
    m_parents->EntryAt(chain, position, b, a, value);
    const char* p = Full(individual);
    const qint32 oldFirst = sx::GetI32(p + kFirstParent);
    const auto oldFather = static_cast<quint8>(sx::GetU16(p + kFirstFatherRelation));
    const auto oldMother = static_cast<quint8>(sx::GetU16(p + kFirstMotherRelation));
    m_parents->ReplaceValue(chain, family, oldMother, oldFather, oldFirst);
    char* q = Full(individual);
    sx::PutI32(q + kFirstParent, family);
    sx::PutU16(q + kFirstFatherRelation, a);
    sx::PutU16(q + kFirstMotherRelation, b);
}

void WIndLinks::MakePreferredSpouseRaredo(qint32 individual, qint32 family)
{
    if (!InRange(individual))
        return;
    SetFlag(individual, kSpouseOrderBit);
    if (SpouseRaredoCount(individual) <= 1 || family == Field(individual, kFirstSpouse))
        return;
    const qint32 chain = Field(individual, kSpouseBlock);
    if (m_spouses->FindPosition(chain, family) == 0)
        return;
    // The old first family has to go into the chain before the next line overwrites it.
    m_spouses->ReplaceValue(chain, family, 0, 0, Field(individual, kFirstSpouse));
    SetField(individual, kFirstSpouse, family);
}

void WIndLinks::SortSpouseFamilies(WABSCollection* collection)
{
    if (!collection)
        return;
    // Keeps the marriage dates alive while the entries point to them; both are refilled for each
    // person sorted.
    std::vector<std::unique_ptr<WDate>> dates;
    std::vector<std::pair<qint32, const WDate*>> entries;
    for (qint32 i = 1; i <= Count(); ++i) {
        const qint32 count = SpouseRaredoCount(i);
        // People with fewer than two families are skipped without a flag, so they can still be
        // sorted if a second family is added and this runs again.
        if (count < 2 || IsSpouseOrderFixed(i))
            continue;
        // Two or more families: the full record holds the first, the chain
        // the others, each read and written back in one walk.
        const qint32 chain = Field(i, kSpouseBlock);
        std::vector<qint32> families {Field(i, kFirstSpouse)};
        const std::vector<qint32> further = m_spouses->Values(chain, count - 1);
        families.insert(families.end(), further.begin(), further.end());
        dates.clear();
        entries.clear();
        for (const qint32 f : families) {
            dates.push_back(collection->MarriageDateOf(f));
            entries.emplace_back(f, dates.back().get());
        }
        sx::SortByDate(entries);
        // Two families do not fit a short record, so the full one exists and there is at least one
        // entry after the first.
        SetField(i, kFirstSpouse, entries[0].first);
        std::vector<qint32> rest;
        rest.reserve(entries.size() - 1);
        for (size_t k = 1; k < entries.size(); ++k)
            rest.push_back(entries[k].first);
        // The same families go back in a new order, so the chain keeps its length and the stored
        // count stays valid.
        m_spouses->SetValues(chain, rest);
        SetFlag(i, kSpouseOrderBit);
    }
}
