/*
 * Prepares a project for its copy to a disc or folder, in two halves that share no state. One
 * fills the start folder under the local data folder with the autorun file, labelled with the
 * project's title, and the start script. The other walks the FILES folders inside the project,
 * packs their item lists and small thumbnails, and adds ready-made item rows to the item pack.
 * Both must run before the files are collected, because the collection lists what lies on disk at
 * that time.
 */
#include "mdlRaredoDiscStaging.h"

#include "ErrorReport.h"
#include "FileSystem.h"
#include "mdlFileFormat.h"
#include "mdlKNVL.h"
#include "AnsiText.h"
#include "AtomicFile.h"
#include "ItemRowsIndex.h"
#include "TextCodec.h"

#include <QFile>

namespace mdlRaredo {

namespace {

// Follows each path in the lists given to PackFiles, the last one too, so a list of two paths
// holds two separators.
const QString kSep = QStringLiteral("~!~");

QString WithSlash(QString folder)
{
    if (!folder.isEmpty() && !cv::fs::IsSeparator(folder.back()))
        folder += QLatin1Char('/');
    return folder;
}

// Adds the rows of the pack's item lists as its last entry, so the player's
// viewer need not parse the lists again; the pack is replaced whole.
bool AppendItemRows(const QString& master)
{
    const cv::fs::Info info = cv::fs::Stat(master);
    if (info.kind != cv::fs::Kind::File)
        return false;
    const QString& path = info.path;
    QByteArray pack;
    if (!cv::fs::ReadWholeFile(path, pack).ok)
        return false;
    const mdlFileFormat::PackReadResult read = mdlFileFormat::ReadPack(pack, mdlFileFormat::PackNames::WithFolder);
    if (!read.ok)
        return false;
    const QByteArray rows = ItemRowsIndex::Build(read.entries);
    // Lists without rows leave the pack as PackFiles wrote it, and that counts as success.
    if (rows.isEmpty())
        return true;
    const QByteArray name = cv::TextCodec::EncodeStored(ItemRowsIndex::kEntryName);
    // PackEntryHeader is told the one-based place of the rows' first byte, so the header's length
    // is needed before the header is built. With a pack of 1000 bytes and an encoded name of 10,
    // the header takes 55 and the rows begin at 1000 + 1 + 55 = 1056. The sum must match the
    // length PackEntryHeader really returns.
    const qint64 header = name.size() + 45;
    pack += mdlFileFormat::PackEntryHeader(name, pack.size() + 1 + header, rows.size());
    pack += rows;
    return cv::ReplaceFileContents(path, pack).ok;
}

} // namespace

QString AutorunTitle(const QString& projectTitle)
{
    QString title;
    title.reserve(projectTitle.size());
    for (const QChar c : projectTitle) {
        // A line end or a control character would break the file's lines.
        if (c == QLatin1Char('"') || c.unicode() < 0x20 || c.unicode() == 0x7f || c.category() == QChar::Other_Control)
            continue;
        title += c;
    }
    return title;
}

QString AutorunInfText(const QString& projectTitle, const QString& templateText)
{
    const QString title = AutorunTitle(projectTitle);
    // Null alone means that there is no template; an empty but non-null text counts as one and
    // comes back empty.
    if (!templateText.isNull()) {
        QString text = templateText;
        return text.replace(QStringLiteral("PROJECT_TITLE"), title);
    }
    const QString crlf = QStringLiteral("\r\n");
    return QStringLiteral("[autorun]") + crlf + QStringLiteral("OPEN=PrjFiles\\Playdeck.exe") + crlf
        + QStringLiteral("Label=\"") + title + QStringLiteral("\"") + crlf + QStringLiteral("ICON=PrjFiles\\Playdeck.exe")
        + crlf;
}

// The script changes to its own folder first, because the player's path is relative. The lines end
// in a bare line feed, since sh would take a carriage return as part of the command.
QByteArray StartScriptBytes()
{
    return QByteArrayLiteral("#!/bin/sh\n"
                             "cd \"$(dirname \"$0\")\" || exit 1\n"
                             "exec ./PrjFiles/Playdeck\n");
}

QString DiscStartFolder(const QString& localDataFolder)
{
    return WithSlash(localDataFolder) + QStringLiteral("DiscStart/");
}

bool CreateAutorunInfFile(const QString& projectFolder, const QString& localDataFolder, const QString& projectTitle)
{
    // Earlier versions wrote the start files into the project itself.
    const QString project = WithSlash(projectFolder);
    mdlKNVL::DeleteFiles(project, QStringLiteral("Autorun.inf"));
    if (cv::fs::IsFile(project + kStartScriptName))
        cv::fs::RemoveFile(project + kStartScriptName);

    const QString folder = DiscStartFolder(localDataFolder);
    const cv::fs::Result made = cv::fs::MakeFolders(folder);
    if (!made.ok) {
        cv::ReportError(QStringLiteral("CreateAutorunInfFile"), made.errorNumber, made.message, folder, false);
        return false;
    }
    const QString inf = folder + QStringLiteral("Autorun.inf");
    mdlKNVL::DeleteFiles(folder, QStringLiteral("Autorun.inf"));
    const QString templatePath = WithSlash(localDataFolder) + QStringLiteral("prjfiles/autorun.inf");
    QString templateText;
    if (cv::fs::IsFile(templatePath)) {
        templateText = mdlFileFormat::LoadFile(templatePath);
        // A template that exists but loads as null is turned into a non-null text, or
        // AutorunInfText would fall back to its built-in lines.
        if (templateText.isNull())
            templateText = QString(QLatin1String(""));
    }
    // The autorun file is read by systems that know only their ANSI code
    // page; it ends with the record writer's line end like every such file.
    const QByteArray infBytes
        = cv::TextCodec::EncodeWindows1252(AutorunInfText(projectTitle, templateText) + QStringLiteral("\r\n"));
    const cv::fs::Result infWritten = cv::fs::WriteWholeFile(inf, infBytes);
    if (!infWritten.ok) {
        cv::ReportError(QStringLiteral("CreateAutorunInfFile"), infWritten.errorNumber, infWritten.message, inf, false);
        return false;
    }

    const QString script = folder + kStartScriptName;
    const cv::fs::Result written = cv::fs::WriteWholeFile(script, StartScriptBytes());
    if (!written.ok) {
        cv::ReportError(QStringLiteral("CreateAutorunInfFile"), written.errorNumber, written.message, script, false);
        return false;
    }
    const QString native = cv::fs::ResolvePath(script);
    // Owner and user flags together give 7, group and others read and execute, 5 each; without the
    // execute bits the script could not be started directly.
    const QFile::Permissions mode = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser
        | QFile::WriteUser | QFile::ExeUser | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    // setPermissions answers just yes or no, so one fixed error number is reported whatever the
    // cause was.
    if (!QFile::setPermissions(native, mode)) {
        cv::ReportError(QStringLiteral("CreateAutorunInfFile"), cv::ErrPermissionDenied,
            cv::fs::ErrorDescription(cv::ErrPermissionDenied), script, false);
        return false;
    }
    return true;
}

// Makes two passes: the first gathers the folders and their item lists for the one shared pack,
// the second writes a thumbnail pack per folder. Without a FILES folder the result is that of the
// item pack.
bool CreateItemQuickLoadFile(const QString& filesFolder)
{
    const QString files = WithSlash(filesFolder);
    const QString master = files + QStringLiteral("masteritems.cvx");
    mdlKNVL::DeleteFileQuiet(master);

    const cv::fs::Listing listing = cv::fs::List(files, QStringLiteral("FILES*"), cv::fs::ListFlag::Folders);
    QStringList folders;
    QString itemLists;
    for (const cv::fs::Entry& e : listing.entries) {
        // Capitals do not matter here, and a linked folder is left out, so its contents go into
        // neither pack.
        if (!e.name.toUpper().startsWith(QLatin1String("FILES")) || e.isLink)
            continue;
        const QString folder = files + e.name + QLatin1Char('/');
        folders << folder;
        const cv::fs::Info items = cv::fs::Stat(folder + QStringLiteral("items.knvl"));
        if (items.kind == cv::fs::Kind::File)
            itemLists += items.path + kSep;
    }
    bool result = mdlFileFormat::PackFiles(itemLists, master, true);
    // Only a pack written whole from the lists gets their rows: a pack that
    // left a list out, or could not be replaced, is read as it stands.
    if (result)
        result = AppendItemRows(master);

    for (const QString& folder : folders) {
        const QString thumbs = folder + QStringLiteral("THUMBS/");
        const cv::fs::Listing small
            = cv::fs::List(thumbs, QStringLiteral("*.KNVL_SmallThumb.jpg"), cv::fs::ListFlag::Files);
        QString list;
        for (const cv::fs::Entry& e : small.entries)
            list += small.folder + QLatin1Char('/') + e.name + kSep;
        const QString pack = thumbs + QStringLiteral("masterthumbs.cvx");
        if (cv::fs::IsFile(pack)) {
            // The read-only mark goes first, because some systems refuse to delete a file that
            // bears it.
            cv::fs::SetReadOnly(pack, false);
            cv::fs::RemoveFile(pack);
        }
        // A folder without THUMBS gets no pack; the writer says so quietly.
        result = mdlFileFormat::PackFiles(list, pack, false);
    }
    return result;
}

} // namespace mdlRaredo
