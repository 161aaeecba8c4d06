/*
 * Decodes project text and splits packed values into parts.
 */
#include "TmgText.h"

#include "TextHelpers.h"

namespace sx {

QString TmgText(QByteArrayView bytes)
{
    return FromWindows1252(bytes);
}

QStringList TmgPieces(const QString& text)
{
    // Empty parts are kept, so later parts hold their positions.
    return text.split(QStringLiteral("$!&"));
}

} // namespace sx
