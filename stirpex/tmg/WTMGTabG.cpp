/*
 * Reads event rows and keeps a second, sorted list of them for walking one person's events.
 * BuildPersonOrder copies the position and both principals of each live row into small records and
 * sorts them. FirstOfPerson then finds where a person starts, and the Ordered methods turn places
 * in that list back into row positions. Until the list is built, they find nothing.
 */
#include "WTMGTabG.h"

#include "RecordBytes.h"
#include "TmgText.h"
#include "WABSArrayIndex.h"
#include "WTMGDate.h"

namespace {

// Person-order record: position, first and second principal.
constexpr int kPosition = 0;
constexpr int kPer1 = 4;
constexpr int kPer2 = 8;
constexpr int kRecordSize = 12;

int Sign(qint64 d)
{
    return d < 0 ? -1 : (d > 0 ? 1 : 0);
}

int CompareOrder(const void* a, const void* b, void* context)
{
    if (!a || !b)
        return 0;
    // The sort hands over the table, because the records hold no dates and the sort dates must be
    // read from the rows.
    const auto* table = static_cast<const WTMGTabG*>(context);
    const auto* ra = static_cast<const char*>(a);
    const auto* rb = static_cast<const char*>(b);
    if (const int c = Sign(qint64(sx::GetI32(ra + kPer1)) - sx::GetI32(rb + kPer1)))
        return c;
    const WTMGDate da(table->SortDateCode(sx::GetI32(ra + kPosition)));
    const WTMGDate db(table->SortDateCode(sx::GetI32(rb + kPosition)));
    if (const int c = da.CompareTo(&db); c != 0)
        return c < 0 ? -1 : 1;
    // With equal dates, an event with second principal 0 comes before one with second principal 9.
    if (const int c = Sign(qint64(sx::GetI32(ra + kPer2)) - sx::GetI32(rb + kPer2)))
        return c;
    // Ties keep table order, so every run walks a person's events alike.
    return Sign(qint64(sx::GetI32(ra + kPosition)) - sx::GetI32(rb + kPosition));
}

int ComparePer1(const void* record, const void* key, void*)
{
    if (!record || !key)
        return 0;
    // Looks only at the leading sort key, which is what lets a search work on the sorted list. A
    // change to the first key of CompareOrder has to be made here too.
    return Sign(qint64(sx::GetI32(static_cast<const char*>(record) + kPer1)) - *static_cast<const qint32*>(key));
}

} // namespace

WTMGTabG::WTMGTabG(const QString& folder, const QString& prefix)
        : WTMGDBF(folder, u'G', prefix), m_etype(FieldIndex("ETYPE")), m_per1(FieldIndex("PER1")),
          m_per2(FieldIndex("PER2")), m_edate(FieldIndex("EDATE")), m_srtdate(FieldIndex("SRTDATE")),
          m_recNo(FieldIndex("RECNO")), m_placeNum(FieldIndex("PLACENUM")), m_efoot(FieldIndex("EFOOT"))
{
}

// Defined here because the header only declares WABSArrayIndex, and unique_ptr needs the full type
// to delete it.
WTMGTabG::~WTMGTabG() = default;

WTMGEventRow WTMGTabG::Event(qint32 position) const
{
    // Second principal before first, as WTMGEventRow declares them.
    return {FieldInteger(position, m_etype), FieldInteger(position, m_per2), FieldInteger(position, m_per1)};
}

qint32 WTMGTabG::EventType(qint32 position) const
{
    return FieldInteger(position, m_etype);
}

qint32 WTMGTabG::Principal1Id(qint32 position) const
{
    return FieldInteger(position, m_per1);
}

qint32 WTMGTabG::RecNo(qint32 position) const
{
    return FieldInteger(position, m_recNo);
}

qint32 WTMGTabG::PlaceId(qint32 position) const
{
    return FieldInteger(position, m_placeNum);
}

qint32 WTMGTabG::MemoBlock(qint32 position) const
{
    return FieldInteger(position, m_efoot);
}

QString WTMGTabG::DateCode(qint32 position) const
{
    return sx::TmgText(FieldValue(position, m_edate));
}

QString WTMGTabG::SortDateCode(qint32 position) const
{
    return sx::TmgText(FieldValue(position, m_srtdate));
}

void WTMGTabG::BuildPersonOrder()
{
    const qint32 n = LiveCount();
    m_order = std::make_unique<WABSArrayIndex>(QString(), false, kRecordSize, n);
    char rec[kRecordSize];
    // The record keeps the row position, since sorting separates places from positions. If rows 3
    // and 5 belong to person 7 and row 5 is earlier, row 5 gets the lower place.
    for (qint32 p = 1; p <= n; ++p) {
        sx::PutI32(rec + kPosition, p);
        sx::PutI32(rec + kPer1, FieldInteger(p, m_per1));
        sx::PutI32(rec + kPer2, FieldInteger(p, m_per2));
        m_order->Append(rec);
    }
    m_order->Sort(CompareOrder, this);
}

qint32 WTMGTabG::FirstOfPerson(qint32 personId) const
{
    // Finds events by first principal only; those where the person is just the second principal
    // are not reached this way.
    return m_order ? m_order->FindFirst(ComparePer1, &personId) : 0;
}

qint32 WTMGTabG::OrderedCount() const
{
    return m_order ? m_order->Count() : 0;
}

qint32 WTMGTabG::OrderedPosition(qint32 place) const
{
    // Place 0, the "none" of FirstOfPerson, gives position 0 without touching the list.
    const char* r = m_order && place > 0 ? m_order->Record(place) : nullptr;
    return r ? sx::GetI32(r + kPosition) : 0;
}

WTMGEventRow WTMGTabG::OrderedEvent(qint32 place) const
{
    return Event(OrderedPosition(place));
}
