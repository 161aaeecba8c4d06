#include "mdlRaredoAutoRunFiles.h"

#include "Prompt.h"

#include <QFileInfo>

namespace mdlRaredo {

QStringList PlayerRunTimeFileNames()
{
    // The classic list, in its order; the player's own build needs only the
    // player program beside it, so it stands in the run-time libraries' place.
    return {QStringLiteral("iGrid250_75B4A91C.ocx"), QStringLiteral("riched32.dll"), QStringLiteral("richtext.srg"),
        QStringLiteral("richtx32.dep"), QStringLiteral("richtx32.ocx"), QStringLiteral("lfbmp14N.dll"),
        QStringLiteral("LFCMP14N.DLL"), QStringLiteral("lfgif14N.dll"), QStringLiteral("lfpcx14N.dll"),
        QStringLiteral("Lfpng14N.dll"), QStringLiteral("LTDIS14N.dll"), QStringLiteral("ltefx14N.dll"),
        QStringLiteral("ltfil14N.DLL"), QStringLiteral("ltimg14N.dll"), QStringLiteral("ltkrn14n.dll"),
        QStringLiteral("ltocx14N.ocx"), QStringLiteral("lffax14N.dll"), QStringLiteral("lftga14N.dll"),
        QStringLiteral("lftif14N.dll"), QStringLiteral("ltrtw14N.dll"), QStringLiteral("Playdeck"),
        QStringLiteral("ltmm_n.dll"), QStringLiteral("unicows.dll"), QStringLiteral("COPYRIGHTS.rtf"),
        QStringLiteral("dsfOggDemux2.dll"), QStringLiteral("dsfVorbisDecoder.dll"),
        QStringLiteral("vbalIml201_75B4A91C.ocx"), QStringLiteral("wmfdist.exe")};
}

void BuildAutoRunFilesList(const QString& programFolder, const QStringList& names, bool startupMessages)
{
    const QString separator = QStringLiteral("~!~");
    QString list = separator;
    double size = 0;
    for (const QString& name : names) {
        const QFileInfo info(programFolder + name);
        if (info.isFile()) {
            list += name + separator;
            size += double(info.size());
        } else if (startupMessages) {
            cv::ShowMessage(QStringLiteral("Missing file: ") + name, cv::PromptIcon::Exclamation);
        }
    }
    AutoRunFilesList = list;
    AutoRunFilesSize = size;
}

} // namespace mdlRaredo
