/*
 * Assembles a citation's full text, taking detail, note, source description and source note in
 * that order.
 */
#include "WABSCitation.h"

#include "WABSNote.h"
#include "WABSSource.h"

QString WABSCitation::CitationText()
{
    QString s = DetailText();
    // The separator is added only after existing text, so an empty detail leaves no leading comma.
    auto add = [&s](const QString& t) {
        if (!s.isEmpty())
            s += QStringLiteral(", ");
        s += t;
    };
    if (std::unique_ptr<WABSNote> note = Note())
        add(note->JoinedText(QStringLiteral("\r\n")));
    if (std::unique_ptr<WABSSource> source = Source()) {
        add(source->DescriptionText());
        if (std::unique_ptr<WABSNote> sourceNote = source->Note())
            add(sourceNote->JoinedText(QStringLiteral("\r\n")));
    }
    return s;
}
