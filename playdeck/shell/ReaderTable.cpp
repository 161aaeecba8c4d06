/*
 * Keeps a table that maps file extensions to reader programs. LoadReaderList fills it from a list
 * file, and FindReaderIndex searches it by extension. Rows keep the program name as the list
 * spells it; ReaderProgramPath turns that name into a path and depends on ReadersFolder, which
 * belongs to the list loaded last.
 */
#include "ReaderTable.h"

#include "FileSystem.h"
#include "mdlFileFormat.h"
#include "mdlKNVL.h"

namespace mdlPlaydeck2 {

std::array<ReaderTableRow, kReaderRows + 1> ReaderTable;
QString ReadersFolder;

void ClearReaders()
{
    // Default rows have an empty Extension, which is the end mark FindReaderIndex stops at.
    ReaderTable.fill(ReaderTableRow {});
    ReadersFolder.clear();
}

void LoadReaderList(const QString& path)
{
    ClearReaders();
    // Has to be set before the loop, because ReaderProgramPath looks for each program in this
    // folder and finds nothing while it is empty.
    ReadersFolder = mdlKNVL::GetFolderPart(path);
    if (!ReadersFolder.isEmpty() && !ReadersFolder.endsWith(QLatin1Char('/')))
        ReadersFolder += QLatin1Char('/');
    const ParsedRecord list = mdlFileFormat::ParseRecord(mdlFileFormat::LoadFile(path));
    int row = 1;
    for (qsizetype i = 0; i < list.ObjectCount; ++i) {
        if (list.ObjectNames.at(i) != QLatin1String("Reader"))
            continue;
        const ParsedRecord reader = mdlFileFormat::ParseRecord(list.ObjectBodies.at(i));
        if (mdlFileFormat::GetField(reader, QStringLiteral("use"), QStringLiteral("1")) != QLatin1String("1"))
            continue;
        const QString extensions = mdlFileFormat::GetField(reader, QStringLiteral("extensions"), QString());
        const QString fileName = mdlFileFormat::GetField(reader, QStringLiteral("filename"), QString());
        // A name with a folder in it would start a program outside the readers folder.
        if (extensions.isEmpty() || ReaderProgramPath(fileName).isEmpty())
            continue;
        const QString description = mdlFileFormat::GetField(reader, QStringLiteral("short description"), QString());
        // Each piece gets a row of its own: "pdf, ,djvu" fills two, PDF and DJVU, both with the
        // same program. An extension that is already in the table is added again, but the search
        // returns the earlier row.
        for (const QString& piece : extensions.split(QLatin1Char(','))) {
            const QString extension = piece.trimmed().toUpper();
            if (extension.isEmpty())
                continue;
            // Rows are numbered from 1, so row 50 is still filled and the next piece ends the
            // whole load.
            if (row > kReaderRows)
                return;
            ReaderTable[row] = ReaderTableRow {extension, fileName, description};
            ++row;
        }
    }
}

QString ReaderProgramPath(const QString& fileName)
{
    // A name with a folder in it would start a program outside the readers folder.
    if (ReadersFolder.isEmpty() || !cv::fs::IsBareName(fileName))
        return QString();
    if (cv::fs::IsFile(ReadersFolder + fileName))
        return cv::fs::ResolvePath(ReadersFolder + fileName);
    // Lists written for the old system name the viewer with ".exe".
    if (fileName.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive)) {
        // Drops the four characters of the ending, so "Viewer.exe" is also looked for as "Viewer".
        const QString bare = ReadersFolder + fileName.chopped(4);
        if (cv::fs::IsFile(bare))
            return cv::fs::ResolvePath(bare);
    }
    return QString();
}

qint16 FindReaderIndex(const QString& extension)
{
    const QString key = extension.trimmed().toUpper();
    if (key.isEmpty())
        return -1;
    for (int row = 1; row <= kReaderRows; ++row) {
        // Rows are filled without gaps, so nothing follows the first empty one.
        if (ReaderTable[row].Extension.isEmpty())
            break;
        if (ReaderTable[row].Extension == key)
            return qint16(row);
    }
    return -1;
}

bool IsGenealogyViewer(const ReaderTableRow& row)
{
    return IsGenealogyViewerFile(row.FileName);
}

bool IsGenealogyViewerFile(const QString& fileName)
{
    // Compares the whole name, so one with a folder in front does not match.
    const QString name = fileName.toUpper();
    return name == QLatin1String("STIRPEXLITE") || name == QLatin1String("STIRPEXLITE.EXE");
}

} // namespace mdlPlaydeck2
