/*
 * Keeps a sorted array of the other events and hands them out person by person. Load sorts by
 * person and order; EventCount then collects the row keys of one person into a list, which Event
 * uses to seek the full row. The list is kept until another person is asked for, so stepping
 * through one person's events searches the array once.
 */
#include "WBRNTabER.h"

#include "JetTable.h"
#include "RecordBytes.h"
#include "WABSArrayIndex.h"
#include "WBRNCollection.h"
#include "WBRNTabET.h"
#include "WBRNUVEvent.h"

namespace {

// Compares the person key alone. It must agree with the leading part of the sort order below, or
// the search for a person's first event would fail.
int CompareOwners(const void* a, const void* b, void*)
{
    const qint32 x = sx::GetI32(static_cast<const char*>(a) + 4);
    const qint32 y = sx::GetI32(static_cast<const char*>(b) + 4);
    return x < y ? -1 : (x > y ? 1 : 0);
}

// The sort order: by person, and within a person by the order value at byte 12.
int CompareOwnerAndOrder(const void* a, const void* b, void* context)
{
    if (const int c = CompareOwners(a, b, context); c != 0)
        return c;
    const qint32 x = sx::GetI32(static_cast<const char*>(a) + 12);
    const qint32 y = sx::GetI32(static_cast<const char*>(b) + 12);
    return x < y ? -1 : (x > y ? 1 : 0);
}

} // namespace

WBRNTabER::WBRNTabER(WBRNCollection* collection, jet::JetTableSource& database, WBRNTabET* types, WBRNTabLR* locations)
        : WBRNTable(collection, database, QStringLiteral("TBLER"), 16), m_types(types), m_locations(locations)
{
}

void WBRNTabER::Load()
{
    qint32 rows = 0;
    for (m_table->MoveFirst(); !m_table->AtEnd(); m_table->MoveNext()) {
        const qint32 id = Int(QStringLiteral("IDER"));
        if (id > 0) {
            char rec[16];
            sx::PutI32(rec, id);
            sx::PutI32(rec + 4, Int(QStringLiteral("IDIR")));
            // Keeps the low byte of the type: 257 becomes 1, and 256 becomes 0.
            sx::PutI32(rec + 8, Int(QStringLiteral("IDType")) & 0xFF);
            sx::PutI32(rec + 12, Int(QStringLiteral("Order")));
            m_array->Append(rec);
        }
        RowStep(rows, false);
    }
    m_count = m_array->Count();
    m_array->Sort(CompareOwnerAndOrder, nullptr);
    UseIndex(QStringLiteral("IDER"));
    // The list belongs to the old array, so it is dropped and the next request builds a new one.
    m_lastOwner = 0;
    m_list.clear();
}

qint32 WBRNTabER::EventCount(qint32 personId)
{
    if (personId != m_lastOwner && personId > 0) {
        m_lastOwner = personId;
        m_list.clear();
        char key[16] = {};
        sx::PutI32(key + 4, personId);
        // An empty array is not searched; position 0 keeps the loop below from starting.
        const qint32 first = m_count > 0 ? m_array->FindFirst(CompareOwners, key) : 0;
        // A person's events lie side by side after the sort, so the walk starts at the first and
        // stops at the next person.
        for (qint32 n = first; n >= 1 && n <= m_count; ++n) {
            const char* r = ArrayRecord(n);
            // The limit applies to events put in the list, not to rows passed over.
            if (CompareOwners(r, key, nullptr) != 0 || static_cast<int>(m_list.size()) >= MaxEvents)
                break;
            // Only rows of type 0 are listed, so the count can be lower than the person's number
            // of rows.
            if (sx::GetI32(r + 8) == 0)
                m_list.push_back(sx::GetI32(r));
        }
    }
    return static_cast<qint32>(m_list.size());
}

std::unique_ptr<WABSVitEvent> WBRNTabER::Event(qint32 personId, qint32 i)
{
    // Called for its effect: it makes the list that of this person before the index is checked.
    EventCount(personId);
    // The index starts at 1, so index 1 takes list entry 0. The seek also places the table on the
    // row read below.
    if (i < 1 || i > static_cast<qint32>(m_list.size()) || !SeekRow(m_list[static_cast<size_t>(i - 1)]))
        return nullptr;
    // The column is not present in every collection, so it is asked for only where it exists.
    const QString description = m_collection->HasDescriptionColumn() ? Text(QStringLiteral("Description")) : QString();
    // The type name comes from another table, so looking it up does not move this one off the
    // event's row.
    return std::make_unique<WBRNUVEvent>(m_collection, m_locations, Int(QStringLiteral("IDER")),
        m_types->EventTypeName(Int(QStringLiteral("IDET"))), Text(QStringLiteral("EventD")),
        Int(QStringLiteral("IDLREvent")), Text(QStringLiteral("Desc")), description);
}
