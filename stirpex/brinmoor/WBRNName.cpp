/*
 * Copies a person's name parts at construction, from the name cache if there is one and otherwise
 * from the row, and serves them with the name's citations.
 */
#include "WBRNName.h"

#include "WABSCitation.h"
#include "WABSNote.h"
#include "WBRNCollection.h"
#include "WBRNTabInd.h"
#include "WBRNTabSX.h"

namespace {
// Type code that keeps citations of the name apart from those of the person.
constexpr int kNameCitations = 1;
}

WBRNName::WBRNName(WBRNCollection* collection, qint32 individual) : m_collection(collection)
{
    WBRNTabInd* ir = collection->IndTable();
    m_id = ir->IdOf(individual);
    // The cache is addressed by person number, the row by key. Cached parts are cut to fixed
    // widths, while those read from the row are not.
    if (!ir->CachedName(individual, m_surname, m_given, m_prefix, m_title)) {
        m_surname = ir->FieldText(m_id, QStringLiteral("SurName"));
        m_given = ir->FieldText(m_id, QStringLiteral("GivenName"));
        m_prefix = ir->FieldText(m_id, QStringLiteral("prefix"));
        m_title = ir->FieldText(m_id, QStringLiteral("title"));
    }
    m_citationCount = collection->SXTable() ? collection->SXTable()->CitationCount(m_id, kNameCitations) : 0;
}

std::unique_ptr<WABSCitation> WBRNName::Citation(qint32 index)
{
    return m_collection->SXTable() ? m_collection->SXTable()->Citation(m_id, index, kNameCitations) : nullptr;
}

std::unique_ptr<WABSNote> WBRNName::Note()
{
    return nullptr;
}
