/*
 * Builds a single note from the memo and, if the option is on and the template is not empty, the
 * sentence's text below a dashed line.
 */
#include "TmgEventNote.h"

#include "WOptions.h"
#include "WTMGEventSent.h"
#include "WTMGNote.h"

namespace sx {

std::unique_ptr<WABSNote> TmgEventNote(const QString& memo, WTMGEventSent* sentence)
{
    std::unique_ptr<WTMGNote> note;
    if (!memo.isEmpty())
        note = std::make_unique<WTMGNote>(memo);
    if (sentence && WOptions::GetBool(WOpt::TMGTagSent) && !sentence->Template().isEmpty()) {
        // An empty memo has left no note so far, so the sentence gets one of its own.
        if (!note)
            note = std::make_unique<WTMGNote>(QString());
        note->AddText(QString(100, u'-') + QStringLiteral("\r\nSENTENCE CONTRUCTION RULE:"));
        note->AddText(sentence->Text());
    }
    return note;
}

} // namespace sx
