/*
 * Builds the place text once, in the constructor, from the memo that the place id leads to.
 * Without the places table the text stays empty.
 */
#include "WTMGPlace.h"

#include "TmgText.h"
#include "WABSCitation.h"
#include "WABSNote.h"
#include "WTMGCollection.h"
#include "WTMGTabP.h"

WTMGPlace::WTMGPlace(WTMGCollection* collection, qint32 placeId) : m_placeId(placeId)
{
    const WTMGTabP* p = collection->TabP();
    if (!p)
        return;
    QStringList parts;
    for (QString piece : sx::TmgPieces(collection->MemoText('P', p->PlaceMemo(p->NumberOfId(placeId))))) {
        piece = piece.trimmed();
        if (piece.isEmpty())
            continue;
        // Trimming comes first, so " ^1Ohio" is also recognised and becomes "Ohio".
        if (piece.startsWith(u'^'))
            piece.remove(0, 2);
        parts.append(piece);
    }
    m_text = parts.join(QStringLiteral(", "));
}

std::unique_ptr<WABSCitation> WTMGPlace::Citation(qint32)
{
    return nullptr;
}

std::unique_ptr<WABSNote> WTMGPlace::Note()
{
    return nullptr;
}
