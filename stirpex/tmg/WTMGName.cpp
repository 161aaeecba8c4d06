/*
 * Reads one name row: the constructor splits its name memo into the four parts and collects its
 * citations, so the getters only return stored values. The note is read from a separate memo when
 * asked for.
 */
#include "WTMGName.h"

#include "TmgText.h"
#include "WTMGCitation.h"
#include "WTMGCollection.h"
#include "WTMGNote.h"
#include "WTMGTabN.h"
#include "WTMGTabS.h"

WTMGName::WTMGName(WTMGCollection* collection, qint32 namePosition) : m_tmg(collection), m_position(namePosition)
{
    const WTMGTabN* n = collection->TabN();
    if (!n)
        return;
    const QStringList pieces = sx::TmgPieces(collection->MemoText('N', n->NameMemo(namePosition)));
    // A memo with fewer pieces leaves the later parts empty: "Smith$!&Dr$!&John" gives surname,
    // prefix and given name, and an empty suffix.
    auto piece = [&pieces](int i) { return i < pieces.size() ? pieces[i].trimmed() : QString(); };
    m_surname = piece(0);
    m_prefix = piece(1);
    m_given = piece(2);
    m_suffix = piece(3);
    if (collection->TabS())
        m_citations = collection->TabS()->Citations(WTMGTabS::NameKind, n->RecNo(namePosition));
    m_citationCount = static_cast<qint32>(m_citations.size());
}

std::unique_ptr<WABSCitation> WTMGName::Citation(qint32 index)
{
    if (index < 1 || index > m_citations.size())
        return nullptr;
    return std::make_unique<WTMGCitation>(m_tmg, m_citations[index - 1]);
}

std::unique_ptr<WABSNote> WTMGName::Note()
{
    const WTMGTabN* n = m_tmg->TabN();
    const QString text = n ? m_tmg->MemoText('N', n->NoteMemo(m_position)) : QString();
    // Null tells the caller there is no note, so an empty memo never becomes an empty note object.
    if (text.isEmpty())
        return nullptr;
    return std::make_unique<WTMGNote>(text);
}
