/*
 * Gives a citation's note and source, looked up by its position in the collection's TabS table at
 * each call.
 */
#include "WTMGCitation.h"

#include "WTMGCollection.h"
#include "WTMGNote.h"
#include "WTMGSource.h"
#include "WTMGTabS.h"

WTMGCitation::WTMGCitation(WTMGCollection* collection, qint32 citationPosition)
        : m_tmg(collection), m_position(citationPosition)
{
}

QString WTMGCitation::DetailText()
{
    return {};
}

std::unique_ptr<WABSNote> WTMGCitation::Note()
{
    const WTMGTabS* s = m_tmg->TabS();
    // Without the table the text is empty, which gives no note at all instead of an empty one.
    const QString text = s ? m_tmg->MemoText('S', s->DetailMemo(m_position)) : QString();
    if (text.isEmpty())
        return nullptr;
    return std::make_unique<WTMGNote>(text);
}

std::unique_ptr<WABSSource> WTMGCitation::Source()
{
    const WTMGTabS* s = m_tmg->TabS();
    // A missing table counts as id 0, and ids of 0 or below mean no source.
    const qint32 id = s ? s->SourceId(m_position) : 0;
    if (id <= 0)
        return nullptr;
    return WTMGSource::FromId(m_tmg, id);
}
