/*
 * Supplies default texts for a source. Empty parts are dropped before joining, so author "Smith"
 * and call number "12" alone give "Smith, 12".
 */
#include "WABSSource.h"

#include "TextHelpers.h"
#include "WABSNote.h"

QString WABSSource::RecordText()
{
    return {};
}

std::unique_ptr<WABSNote> WABSSource::DisplayNote()
{
    return Note();
}

QString WABSSource::DescriptionText()
{
    QStringList parts;
    for (const QString& t : {Author(), Title(), Publication(), CallNumber(), Abbreviation()}) {
        if (!t.isEmpty())
            parts.append(sx::LineBreaksToBlanks(t));
    }
    return parts.join(QStringLiteral(", "));
}
