/*
 * Serves a family's children and citations from its record in the mapped file. TakeRecord empties
 * the lists and takes the record pointer, ReadChildren follows the linked child records into
 * m_children, and SortChildren reorders that list in place, which changes what Child returns for
 * an index. Citations are read on demand, through the LoadCitations of the derived class.
 */
#include "WPAFMarriage.h"

#include "ModelTypes.h"
#include "PAFdbd.h"
#include "RecordBytes.h"
#include "WABSIndividual.h"
#include "WABSVitEvent.h"
#include "WDate.h"
#include "WOptions.h"
#include "WPAFCollection.h"
#include "WPAFMMF.h"

#include <QSet>

#include <vector>

WPAFMarriage::WPAFMarriage(WPAFCollection* collection, WPAFMMF* mapping, qint32 mrin, qint32 recordBytes)
        : WABSMarriage(collection, mrin), m_paf(collection), m_mapping(mapping), m_recordBytes(recordBytes)
{
}

WPAFMarriage::~WPAFMarriage() = default;

qint32 WPAFMarriage::Child(qint32 index)
{
    if (index < 1 || index > m_children.size())
        return 0;
    return m_children[index - 1];
}

QString WPAFMarriage::RecordText()
{
    return {};
}

qint32 WPAFMarriage::CitationCount()
{
    LoadCitations();
    return m_citationCount;
}

void WPAFMarriage::TakeRecord(qint64 address)
{
    m_citationCount = 0;
    m_citationsLoaded = false;
    m_citations.clear();
    m_children.clear();
    m_childCount = 0;
    m_childrenSorted = false;
    m_address = address;
    m_record = m_mapping->RecordAt(address, m_recordBytes);
}

qint32 WPAFMarriage::Field(int offset) const
{
    return m_record ? sx::GetI32(m_record + offset) : 0;
}

qint32 WPAFMarriage::CitationNumber(qint32 index)
{
    LoadCitations();
    if (index < 1 || index > m_citationCount || index > m_citations.size())
        return 0;
    return m_citations[index - 1];
}

void WPAFMarriage::LoadCitationChain(int firstCitationField)
{
    if (m_citationsLoaded)
        return;
    // Set even without a record, so the empty result stands until TakeRecord clears the flag.
    m_citationsLoaded = true;
    m_citationCount = m_record ? m_paf->CitationChain(Field(firstCitationField), m_citations) : 0;
}

// Appends without clearing, so TakeRecord has to run first. A link that is no reference, a link
// record not wholly in the file or the limit MaxChildren also ends the walk, and the children
// found so far are kept. Links to children 5, 8 and 5 again give the list 5, 8 and a count of 2.
void WPAFMarriage::ReadChildren(qint32 first, int childField, int nextField, int childLinkBytes)
{
    // A chain that comes back to a child already listed ends there, so a
    // looping chain lists each child once.
    QSet<qint32> listed;
    for (qint32 link = first; PAFdbd::IsReference(link);) {
        const char* rec = m_mapping->RecordAt(m_paf->ChildLinkAddress(link), childLinkBytes);
        if (!rec)
            break;
        // The list holds display numbers, and the test for a repeated child compares these too.
        const qint32 child = m_paf->RecordToDisplay(sx::GetI32(rec + childField));
        if (listed.contains(child))
            break;
        listed.insert(child);
        m_children.append(child);
        if (m_children.size() >= PAFdbd::MaxChildren)
            break;
        link = sx::GetI32(rec + nextField);
    }
    m_childCount = static_cast<qint32>(m_children.size());
}

void WPAFMarriage::SortChildren()
{
    // Leaving here does not set m_childrenSorted, so a later call can still sort once the option
    // is switched on.
    if (m_childrenSorted || !WOptions::GetBool(WOpt::SortChildren) || m_children.size() < 2)
        return;
    const qsizetype n = m_children.size();
    // Holds the birth events in step with m_children, so each is fetched once and stays alive
    // while its date is compared. An entry stays null when no person object is given for the
    // child.
    std::vector<std::unique_ptr<WABSVitEvent>> births(static_cast<size_t>(n));
    for (qsizetype i = 0; i < n; ++i) {
        if (std::unique_ptr<WABSIndividual> child = m_paf->Individual(m_children[i]))
            births[static_cast<size_t>(i)] = child->Event(sx::BirthEvent, 1);
    }
    auto dateOf = [&births](qsizetype i) -> const WDate* {
        const auto& e = births[static_cast<size_t>(i)];
        const WDate* d = e ? e->Date() : nullptr;
        return d && d->IsValid() ? d : nullptr;
    };
    // Exchange sort: children without a birth date end behind the dated ones.
    for (qsizetype i = 0; i + 1 < n; ++i) {
        for (qsizetype j = i + 1; j < n; ++j) {
            const WDate* a = dateOf(i);
            const WDate* b = dateOf(j);
            if ((!a && b) || (a && b && a->CompareTo(b) > 0)) {
                // Both lists are swapped together because dateOf looks up by position. With births
                // none, 1850, 1820 the order becomes 1850, none, 1820, then 1820, none, 1850, and
                // at last 1820, 1850, none.
                std::swap(m_children[i], m_children[j]);
                std::swap(births[static_cast<size_t>(i)], births[static_cast<size_t>(j)]);
            }
        }
    }
    m_childrenSorted = true;
}
