/*
 * Splits a text at carriage returns and adds the pieces as note lines.
 */
#include "WBRNNote.h"

#include <QStringList>

WBRNNote::WBRNNote(const QString& text)
{
    QStringList pieces = text.split(QLatin1Char('\r'));
    // Drops the empty piece after a final carriage return, so "a\r" gives one line; an empty text
    // gives none.
    if (!pieces.isEmpty() && pieces.last().isEmpty())
        pieces.removeLast();
    for (QString& piece : pieces)
        AddLine(piece.remove(QLatin1Char('\n')));
}
