/*
 * Names the files a disc needs beside its player, finds where the program folder holds each, and
 * sums up those present. The fixed names and the lines of the run-time set list are merged into
 * one ordered list of names. BuildAutoRunFilesList takes such a list, resolves each name to a path
 * and replaces the shared AutoRunFilesList and AutoRunFilesSize together.
 */
#include "mdlRaredoAutoRunFiles.h"

#include "Prompt.h"

#include <QFile>
#include <QFileInfo>

namespace mdlRaredo {

// Nothing is looked up on disk here: absent files drop out later, in BuildAutoRunFilesList.
QStringList PlayerRunTimeFileNames()
{
    // The classic list, in its order; "Playdeck" stands in the place of the
    // player's own run-time libraries, which the overload below adds.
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

QStringList PlayerRunTimeFileNames(const QString& programFolder)
{
    // Present even when the list file cannot be opened; a second "qt.conf" from the file is then
    // skipped as a duplicate.
    QStringList set {QStringLiteral("qt.conf")};
    QFile list(programFolder + kRunTimeSetListName);
    if (list.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : list.readAll().split('\n')) {
            // Trimming removes the CR of a CR LF line end, and a blank line becomes empty, which
            // IsRunTimeFileName refuses.
            const QString name = QString::fromUtf8(line.trimmed());
            if (IsRunTimeFileName(name) && !set.contains(name))
                set << name;
        }
    }
    QStringList names = PlayerRunTimeFileNames();
    // "Playdeck" has index 20, so the set goes in from 21 on, in its own order, and "ltmm_n.dll"
    // moves behind it.
    const qsizetype at = names.indexOf(QStringLiteral("Playdeck")) + 1;
    for (qsizetype i = 0; i < set.size(); ++i)
        names.insert(at + i, set[i]);
    return names;
}

bool IsRunTimeFileName(const QString& name)
{
    if (name.isEmpty() || name.contains(QLatin1Char('\\')) || name.startsWith(QLatin1Char('/')))
        return false;
    // "lib//a", "lib/" and "lib/../a" all fail here, the first two through an empty part.
    for (const QString& part : name.split(QLatin1Char('/'))) {
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
            return false;
    }
    return true;
}

namespace {
QString InFolderOrBeside(const QString& programFolder, const QString& folder, const QString& name)
{
    const QString inFolder = programFolder + folder + name;
    if (QFileInfo(inFolder).isFile())
        return inFolder;
    // Returned without a check that the file exists, so the caller has to test the path.
    return programFolder + name;
}
} // namespace

QString RunTimeFileSource(const QString& programFolder, const QString& name)
{
    return InFolderOrBeside(programFolder, QStringLiteral("PrjFiles/"), name);
}

QString ReaderProgramSource(const QString& programFolder, const QString& name)
{
    return InFolderOrBeside(programFolder, QStringLiteral("Readers/"), name);
}

void BuildAutoRunFilesList(const QString& programFolder, const QStringList& names, bool startupMessages)
{
    const QString separator = QStringLiteral("~!~");
    // The leading separator encloses each name on both sides, so a search for "~!~name~!~" matches
    // whole names only. With no file found the list is just "~!~".
    QString list = separator;
    double size = 0;
    for (const QString& name : names) {
        const QFileInfo info(RunTimeFileSource(programFolder, name));
        // A name that breaks the rules is left out even if its file exists, and is then reported
        // as missing too.
        if (IsRunTimeFileName(name) && info.isFile()) {
            list += name + separator;
            size += double(info.size());
        } else if (startupMessages) {
            cv::ShowMessage(QStringLiteral("Missing file: ") + name, cv::PromptIcon::Exclamation);
        }
    }
    AutoRunFilesList = list;
    AutoRunFilesSize = size;
}

QStringList InstalledReaderProgramNames()
{
    return {QStringLiteral("StirpexLite")};
}

} // namespace mdlRaredo
