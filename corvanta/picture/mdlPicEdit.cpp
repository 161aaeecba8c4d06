/*
 * Decides by text alone what the details boxes show and whether a narration needs converting;
 * FillDetails falls back on FileTitleFromPath for a missing title.
 */
#include "mdlPicEdit.h"

namespace mdlPicEdit {

QString FileTitleFromPath(const QString& path)
{
    QString rest = path;
    const qsizetype slash = std::max(rest.lastIndexOf(QLatin1Char('\\')), rest.lastIndexOf(QLatin1Char('/')));
    if (slash >= 0)
        rest = rest.mid(slash + 1);
    // Searched only after the folders are gone, so a full stop in a folder name is not taken for
    // an extension.
    const qsizetype dot = rest.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? rest : rest.left(dot);
}

DetailsFill FillDetails(const QString& fileName, const QString& title, const QString& caption, const QString& date)
{
    const QString none = QStringLiteral("(none)");
    return {title == kNothing ? FileTitleFromPath(fileName) : title, caption == kNothing ? none : caption,
        date == kNothing ? none : date};
}

NarrationConversion NarrationConversionFor(const QString& matchedName, int audioRecordingFormat)
{
    // An empty name means no match; its last three letters fit no format, so without this it would
    // ask for a conversion.
    if (matchedName.isEmpty())
        return NarrationConversion::None;
    const QString last3 = matchedName.right(3).toUpper();
    if (audioRecordingFormat != 0)
        return last3 == QLatin1String("WAV") ? NarrationConversion::None : NarrationConversion::ToWav;
    return last3 == QLatin1String("OGG") || last3 == QLatin1String("WAV") ? NarrationConversion::None
                                                                            : NarrationConversion::ToOgg;
}

} // namespace mdlPicEdit
