/*
 * Turns the plain-text lists and folder names of an old project into record texts and new folder
 * names. One name rule, a type digit plus the last five characters, serves folder paths, folder
 * records and parent references, which keeps them in agreement. The record texts come from the
 * mdlFileFormat writer, whose nesting depth is shared state, so both list conversions reset it
 * before their outermost objects. A file that cannot be read or written is logged and ends the
 * work on that list; nothing is thrown here on purpose of reporting it.
 */
#include "mdlRaredoOldProject.h"

#include "ErrorReport.h"
#include "FileSystem.h"
#include "ProjectState.h"
#include "Prompt.h"
#include "TextCodec.h"
#include "mdlFileFormat.h"
#include "mdlRaredoErrorLog.h"
#include "mdlRaredoFolders.h"

#include <algorithm>

namespace mdlRaredo {

// The third digit after "FILES" equals the TypeDigit of the prefix: "FILES04400000" has 4, as PCT
// does. Content folders start with "FILES00" and these roots with "FILES01" to "FILES04", so a
// converted folder can't take a root's name.
const OldContentType kOldContentTypes[4]
    = {{"History", "HST", "FILES01100000", "Histories"}, {"Pictures", "PCT", "FILES04400000", "Pictures"},
        {"Media", "MED", "FILES02200000", "Audio/Video"}, {"Misc", "MSC", "FILES03300000", "Other"}};

namespace {

using mdlFileFormat::BeginObject;
using mdlFileFormat::EndObject;
using mdlFileFormat::FieldLine;

// Splits a line of either old list. Face labels within a field are joined with "|~" instead, so
// the two splits don't disturb each other.
const QString kFieldSeparator = QStringLiteral("~~!");

// Both pointers are borrowed: they are stored and handed out here, not deleted, and stay null
// until their setter is called.
ThumbnailWait* g_projectManagerWait = nullptr;
ThumbnailWait* g_waitWindow = nullptr;

// The last component of a path, with the capitals it has on disk.
QString OwnName(const QString& path)
{
    QString p = cv::fs::ResolvePath(path);
    if (p.isEmpty())
        p = path;
    // Without this a trailing separator would make the last component empty: "C:/P/Misc/MSC00003/"
    // must give "MSC00003".
    while (p.endsWith(QLatin1Char('/')) || p.endsWith(QLatin1Char('\\')))
        p.chop(1);
    // With no separator both searches give -1, so the cut starts at 0 and the whole text is the
    // name.
    return p.mid(std::max(p.lastIndexOf(QLatin1Char('/')), p.lastIndexOf(QLatin1Char('\\'))) + 1);
}

// Must stay in step with kOldContentTypes. An unknown prefix gives 0, which belongs to none of the
// four types.
QChar TypeDigit(const QString& name)
{
    const QString prefix = name.left(3).toUpper();
    if (prefix == QLatin1String("HST"))
        return QLatin1Char('1');
    if (prefix == QLatin1String("MED"))
        return QLatin1Char('2');
    if (prefix == QLatin1String("MSC"))
        return QLatin1Char('3');
    if (prefix == QLatin1String("PCT"))
        return QLatin1Char('4');
    return QLatin1Char('0');
}

// The lines of an old list, without their line ends.
bool ReadLines(const QString& path, QStringList& lines, cv::fs::Result& result)
{
    QByteArray bytes;
    result = cv::fs::ReadWholeFile(path, bytes);
    if (!result.ok)
        return false;
    // Splitting at the line feed and then cutting a carriage return accepts both kinds of line
    // end. A final line end leaves an empty last entry, which the callers skip as a blank line.
    lines = cv::TextCodec::DecodeStored(bytes).split(QLatin1Char('\n'));
    for (QString& l : lines) {
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    }
    return true;
}

// The fields of a line; a short line gets its missing fields empty.
QStringList Fields(const QString& line, int count)
{
    // Surplus fields stay in the list and the callers ignore them; what matters is that indexes 0
    // to count - 1 exist.
    QStringList f = line.split(kFieldSeparator);
    while (f.size() < count)
        f << QString();
    return f;
}

} // namespace

void SetProjectManagerWait(ThumbnailWait* panel)
{
    g_projectManagerWait = panel;
}

void SetConversionWaitWindow(ThumbnailWait* waitWindow)
{
    g_waitWindow = waitWindow;
}

ThumbnailWait* ProjectManagerWait()
{
    return g_projectManagerWait;
}

ThumbnailWait* ConversionWaitWindow()
{
    return g_waitWindow;
}

QString ConvertFaceLabels(const QString& oldText)
{
    const QStringList parts = oldText.split(QStringLiteral("|~"));
    // A single part means the text holds no "|~" at all, so it counts as having no labels.
    if (oldText.trimmed().isEmpty() || parts.size() == 1)
        return {};
    QString s = BeginObject(QStringLiteral("Face Labels"));
    static const char* const kNames[] = {"text", "box left", "box top", "box width", "box height"};
    // Each label takes five parts: seven parts give two labels, the second with "text" and "box
    // left" filled and the other three fields empty.
    for (qsizetype i = 0; i < parts.size(); i += 5) {
        s += BeginObject(QStringLiteral("Face Label"));
        for (int k = 0; k < 5; ++k)
            s += FieldLine(QLatin1String(kNames[k]), i + k < parts.size() ? parts[i + k] : QString());
        s += EndObject(QStringLiteral("Face Label"));
    }
    s += EndObject(QStringLiteral("Face Labels"));
    return s;
}

void ConvertItemsFile(const QString& oldFolderPath)
{
    const QString name = OwnName(oldFolderPath);
    if (name.size() <= 2 || !cv::fs::IsFolder(oldFolderPath)) {
        cv::ShowMessage(QStringLiteral("thePath is wrong: ") + oldFolderPath, cv::PromptIcon::Information);
        return;
    }
    // Picture lines have five fields, the other three types have three, and the folder's prefix
    // alone decides which layout is read.
    const bool pictures = name.left(3).compare(QLatin1String("PCT"), Qt::CaseInsensitive) == 0;
    const QString folder = cv::fs::ResolvePath(oldFolderPath) + QLatin1Char('/');
    const QString target = folder + QStringLiteral("Items.knvl");
    auto fail = [&](const cv::fs::Result& r, const QString& path) {
        LogError(r.errorNumber, r.message + QStringLiteral(": ") + path, QStringLiteral("ConvertItemsFile"), QString(),
            false);
    };

    QString text;
    const QString oldList = folder + QStringLiteral("Items.lst");
    if (cv::fs::IsFile(oldList)) {
        QStringList lines;
        cv::fs::Result read;
        // Returning here leaves an existing Items.knvl alone; going on would replace it with an
        // empty file.
        if (!ReadLines(oldList, lines, read)) {
            fail(read, oldList);
            return;
        }
        mdlFileFormat::ResetDepth();
        for (const QString& line : lines) {
            if (line.trimmed().isEmpty())
                continue;
            if (pictures) {
                const QStringList f = Fields(line, 5);
                text += BeginObject(QStringLiteral("Picture"));
                text += FieldLine(QStringLiteral("filename"), f[0]);
                text += FieldLine(QStringLiteral("description"), f[1]);
                // The old line runs filename, description, title, date, face labels, while the
                // record puts the date before the title, hence index 3 before index 2.
                text += FieldLine(QStringLiteral("date"), f[3]);
                text += FieldLine(QStringLiteral("title"), f[2]);
                text += ConvertFaceLabels(f[4]);
                text += EndObject(QStringLiteral("Picture"));
            } else {
                const QStringList f = Fields(line, 3);
                text += BeginObject(QStringLiteral("File"));
                text += FieldLine(QStringLiteral("filename"), f[0]);
                text += FieldLine(QStringLiteral("title"), f[1]);
                text += FieldLine(QStringLiteral("description"), f[2]);
                text += EndObject(QStringLiteral("File"));
            }
        }
    }
    const cv::fs::Result written = cv::fs::WriteWholeFile(target, cv::TextCodec::EncodeStored(text));
    if (!written.ok)
        fail(written, target);
}

QString ConvertingNewFolderShort(const QString& oldFolderName)
{
    if (oldFolderName.isEmpty()) {
        LogError(cv::ErrInvalidProcedureCall, QStringLiteral("No folder name"),
            QStringLiteral("ConvertingNewFolderShort"), QString(), false);
        return {};
    }
    // "PCT00012" becomes "FILES00" + "4" + "00012", that is "FILES00400012". The digit keeps
    // HST00012 and PCT00012 apart once both lie under the same "Files" folder.
    return QStringLiteral("FILES00") + TypeDigit(oldFolderName) + oldFolderName.right(5);
}

QString ConvertingNewFolder(const QString& oldFolderPath)
{
    const QString name = OwnName(oldFolderPath);
    if (name.isEmpty()) {
        LogError(cv::ErrInvalidProcedureCall, QStringLiteral("No folder name: ") + oldFolderPath,
            QStringLiteral("ConvertingNewFolder"), QString(), false);
        return {};
    }
    // The project folder holds the type folder that holds the content folder.
    QString path = cv::fs::ResolvePath(oldFolderPath);
    if (path.isEmpty())
        path = QString(oldFolderPath).replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    const qsizetype typeSlash = path.lastIndexOf(QLatin1Char('/'));
    // For "C:/P/Pictures/PCT00012" this finds the slash before "Pictures", so the result is
    // "C:/P/Files/FILES00400012". The test on typeSlash matters because a negative start makes
    // lastIndexOf count from the end of the text. With no second slash, -1 makes the project part
    // empty.
    const qsizetype projectSlash = typeSlash > 0 ? path.lastIndexOf(QLatin1Char('/'), typeSlash - 1) : -1;
    return path.left(projectSlash + 1) + QStringLiteral("Files/") + ConvertingNewFolderShort(name);
}

void ConvertFoldersLst(
    const OldContentType& type, const QString& projectFolder, QString& folderList, QStringList& listed)
{
    const QString rootName = QLatin1String(type.rootName);
    // Names are compared in upper case and the first record of a name wins. The list of names
    // belongs to the caller, so it also catches repeats across several calls.
    auto add = [&](const QString& name, const QString& title, const QString& parent, bool opened) {
        if (name.isEmpty() || listed.contains(name.toUpper()))
            return;
        listed << name.toUpper();
        mdlFileFormat::ResetDepth();
        folderList += mdlFileFormat::FolderRecordText(name, title, parent, opened, false);
    };
    auto fail = [](const cv::fs::Result& r, const QString& path) {
        LogError(r.errorNumber, r.message + QStringLiteral(": ") + path, QStringLiteral("ConvertFoldersLst"), QString(),
            false);
    };
    // The root's record goes in before anything can fail, so the type has its root even when the
    // folder or the old list causes an early return.
    add(rootName, QLatin1String(type.rootTitle), QStringLiteral("(root)"), true);
    // A root folder made by an earlier, unfinished opening is taken as it is.
    const QString root = projectFolder + QStringLiteral("Files/") + rootName;
    const cv::fs::Result made = cv::fs::MakeFolders(root);
    if (!made.ok) {
        fail(made, root);
        return;
    }
    const QString oldList = projectFolder + QLatin1String(type.typeFolder) + QStringLiteral("/Folders.lst");
    if (!cv::fs::IsFile(oldList))
        return;
    QStringList lines;
    cv::fs::Result read;
    if (!ReadLines(oldList, lines, read)) {
        fail(read, oldList);
        return;
    }
    for (const QString& line : lines) {
        if (line.trimmed().isEmpty())
            continue;
        const QStringList f = Fields(line, 4);
        const QString oldName = f[0].trimmed();
        if (oldName.isEmpty())
            continue;
        const QString oldParent = f[2].trimmed();
        // The parent goes through the same name rule as the folders themselves, so "HST00007"
        // refers to the record "FILES00100007". It isn't checked against the names listed so far.
        const QString parent
            = oldParent.compare(QLatin1String("(root)"), Qt::CaseInsensitive) == 0 || oldParent.isEmpty()
            ? rootName
            : ConvertingNewFolderShort(oldParent);
        // Only "1" marks the folder as opened; a missing field counts as closed.
        add(ConvertingNewFolderShort(oldName), f[1], parent, f[3].trimmed() == QLatin1String("1"));
    }
}

} // namespace mdlRaredo
