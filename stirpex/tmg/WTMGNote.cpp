/*
 * Feeds text to the note line by line; "a\r\n\r\nb" keeps its empty middle line.
 */
#include "WTMGNote.h"

WTMGNote::WTMGNote(const QString& text)
{
    AddText(text);
}

void WTMGNote::AddText(const QString& text)
{
    QString t = text;
    t.remove(QLatin1Char('\n'));
    for (const QString& line : t.split(QLatin1Char('\r')))
        AddLine(line);
}
