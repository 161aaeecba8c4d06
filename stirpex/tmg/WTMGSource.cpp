/*
 * Presents one row of the sources table through the general source interface. The constructor
 * loads the information memo, cuts it into pieces and selects the footnote template. Title, text
 * and abbreviation are read from the table on request, author and publication come from the
 * pieces, and the footnote is expanded by a WTMGSourceSent.
 */
#include "WTMGSource.h"

#include "TmgText.h"
#include "WTMGCollection.h"
#include "WTMGNote.h"
#include "WTMGSourceSent.h"
#include "WTMGTabA.h"
#include "WTMGTabM.h"

WTMGSource::WTMGSource(WTMGCollection* collection, qint32 sourcePosition)
        : m_tmg(collection), m_position(sourcePosition)
{
    const WTMGTabM* m = collection->TabM();
    if (!m)
        return;
    m_id = m->SourceId(sourcePosition);
    m_information = collection->MemoText('M', m->InfoMemo(sourcePosition));
    if (!m_information.isEmpty())
        m_pieces = sx::TmgPieces(m_information);
    // The source's own template goes first; the source type's is looked up only when the row has
    // none. If the type is not found either, the template stays empty.
    if (const qint32 form = m->FormMemo(sourcePosition); form > 0) {
        m_template = collection->MemoText('M', form);
    } else if (const WTMGTabA* a = collection->TabA()) {
        const qint32 type = a->FindSourceType(m->SourceType(sourcePosition));
        if (type > 0)
            m_template = collection->MemoText('A', a->FootnoteMemo(type));
    }
}

std::unique_ptr<WTMGSource> WTMGSource::FromId(WTMGCollection* collection, qint32 sourceId)
{
    // A missing table and an unknown number both end as position 0, hence no source.
    const qint32 position = collection->TabM() ? collection->TabM()->NumberOfId(sourceId) : 0;
    if (position <= 0)
        return nullptr;
    return std::make_unique<WTMGSource>(collection, position);
}

QString WTMGSource::Piece(int n) const
{
    // Pieces count from 1, so n must be at least 1. Asking for piece 15 of a memo with ten pieces
    // gives an empty string.
    return n <= m_pieces.size() ? m_pieces[n - 1] : QString();
}

QString WTMGSource::TextMemo() const
{
    return m_tmg->TabM() ? m_tmg->MemoText('M', m_tmg->TabM()->TextMemo(m_position)) : QString();
}

qint32 WTMGSource::RepositoryNumber()
{
    return 0;
}

QString WTMGSource::Author()
{
    return Piece(6);
}

QString WTMGSource::Title()
{
    return m_tmg->TabM() ? m_tmg->MemoText('M', m_tmg->TabM()->TitleMemo(m_position)) : QString();
}

QString WTMGSource::Publication()
{
    return Piece(15);
}

QString WTMGSource::CallNumber()
{
    return {};
}

QString WTMGSource::Abbreviation()
{
    return m_tmg->TabM() ? m_tmg->TabM()->Abbreviation(m_position) : QString();
}

std::unique_ptr<WABSNote> WTMGSource::Note()
{
    return nullptr;
}

std::unique_ptr<WABSNote> WTMGSource::Text()
{
    const QString text = TextMemo();
    if (text.isEmpty())
        return nullptr;
    return std::make_unique<WTMGNote>(text);
}

QString WTMGSource::RecordText()
{
    return {};
}

std::unique_ptr<WABSNote> WTMGSource::DisplayNote()
{
    // The footnote serves as the displayed note, although Note() itself returns nothing.
    const QString footnote = DescriptionText();
    if (footnote.isEmpty())
        return nullptr;
    return std::make_unique<WTMGNote>(footnote);
}

bool WTMGSource::HasNote()
{
    return false;
}

bool WTMGSource::HasText()
{
    // Uses the same test as Text(), so true here means that Text() returns a note.
    return !TextMemo().isEmpty();
}

bool WTMGSource::HasRepository()
{
    return false;
}

QString WTMGSource::DescriptionText()
{
    // Expanded anew on each call, since the sentence object is temporary.
    return WTMGSourceSent(m_tmg, m_template, m_information).Text();
}
