/*
 * Keeps the reader programs and their list together in one folder, and turns list records into
 * dialog fields and back. The list is loaded and saved whole as text through mdlFileFormat, while
 * the programs are copied in by ChooseReaderProgram and deleted by RemoveReaderProgram.
 * ReaderProgramPath is the common gate: showing a reader, checking the fields on OK and removing a
 * program all go through its name test. A file's size and date are not stored in the list but read
 * from the file when the fields are filled.
 */
#include "ReaderRecords.h"

#include "FileChooser.h"
#include "FileModes.h"
#include "FileSystem.h"
#include "ProjectState.h"
#include "Prompt.h"
#include "mdlFileFormat.h"
#include "mdlKNVL.h"
#include "mdlRaredoFolders.h"
#include "mdlRaredoLookup.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <cstdio>

namespace mdlRaredo {

namespace {
const QString kListName = QStringLiteral("readers.knvl");
const QString kReader = QStringLiteral("Reader");

// The user has agreed to the replacement already: the new program is copied
// beside the old one under a hidden name and then renamed over it, so the
// copy asks nothing more and the old program stays whole until the new one is.
bool ReplaceProgram(const QString& chosen, const QString& target)
{
    // The new copy must lie in the same folder as the old program, because a rename cannot cross
    // file systems. A program named "view" is first written as ".view.new" beside it.
    const QString existing = cv::fs::ResolvePath(target);
    const QString part = mdlKNVL::GetFolderPart(existing) + QStringLiteral(".") + mdlKNVL::GetFileNamePart(existing)
        + QStringLiteral(".new");
    // Clears a copy left behind by an interrupted earlier run; the result is not looked at, since
    // normally there is none.
    QFile::remove(part);
    if (!CopyFileWithRetry(chosen, part))
        return false;
    // Set before the rename, so that the program never stands under its final name without its
    // execute bits.
    cv::fs::KeepExecuteBits(chosen, part);
    // The rename takes the place of the existing file in one step. When it fails, the old program
    // is untouched and only the hidden copy has to go.
    if (::rename(QFile::encodeName(part).constData(), QFile::encodeName(existing).constData()) != 0) {
        QFile::remove(part);
        return false;
    }
    // The rename went past the cv::fs layer, which could otherwise go on answering from listings
    // made before it.
    cv::fs::ForgetListings();
    return true;
}
} // namespace

QString ReadersFolder()
{
    return GetFolder(ReadersFolderKind, CurrentProject);
}

QList<ReaderRecord> ParseReaderList(const QString& text)
{
    QList<ReaderRecord> readers;
    const ParsedRecord all = mdlFileFormat::ParseRecord(text);
    for (qsizetype i = 0; i < all.ObjectCount; ++i) {
        // The comparison minds letter case: an object named "reader" is skipped, and the next save
        // then drops it from the file.
        if (all.ObjectNames[i] != kReader)
            continue;
        const ParsedRecord r = mdlFileFormat::ParseRecord(all.ObjectBodies[i]);
        // The values are matched to ReaderRecord by position, so this order must follow the order
        // of its members. A missing "use" becomes "", which FieldsForReader shows as unticked.
        readers.append({mdlFileFormat::GetField(r, QStringLiteral("filename"), QString()),
            mdlFileFormat::GetField(r, QStringLiteral("extensions"), QString()),
            mdlFileFormat::GetField(r, QStringLiteral("short description"), QStringLiteral("(no description)")),
            mdlFileFormat::GetField(r, QStringLiteral("use"), QString())});
    }
    return readers;
}

QString ReaderListText(const QList<ReaderRecord>& readers)
{
    using namespace mdlFileFormat;
    QString text;
    for (const ReaderRecord& r : readers) {
        // The nesting depth is state held by mdlFileFormat, not by this text, so each block starts
        // from a fresh depth and the last reset leaves none behind for the next writer.
        ResetDepth();
        text += BeginObject(kReader);
        text += FieldLine(QStringLiteral("filename"), r.filename, LineMode::OneLine);
        text += FieldLine(QStringLiteral("extensions"), r.extensions, LineMode::OneLine);
        text += FieldLine(QStringLiteral("short description"), r.shortDescription, LineMode::OneLine);
        text += FieldLine(QStringLiteral("use"), r.use, LineMode::OneLine);
        text += EndObject(kReader);
    }
    ResetDepth();
    return text;
}

QList<ReaderRecord> LoadReaderList()
{
    MakeFolderPath(ReadersFolderKind, CurrentProject);
    const QString path = ReadersFolder() + kListName;
    // No list file yet is an ordinary state, not an error, and gives an empty list.
    if (!mdlKNVL::FileExists(path))
        return {};
    return ParseReaderList(mdlFileFormat::LoadFile(path));
}

bool SaveReaderList(const QList<ReaderRecord>& readers)
{
    // Made here as well as in LoadReaderList, so a save does not depend on an earlier load.
    MakeFolderPath(ReadersFolderKind, CurrentProject);
    return mdlFileFormat::SaveFile(ReadersFolder() + kListName, ReaderListText(readers));
}

QString ReaderProgramPath(const QString& fileName)
{
    // The list file lies in the same folder as the programs. Refusing its name in any letter case
    // keeps a record that names it from being shown as a program or deleted by
    // RemoveReaderProgram.
    if (!cv::fs::IsBareName(fileName) || fileName.compare(kListName, Qt::CaseInsensitive) == 0)
        return QString();
    const QString path = ReadersFolder() + fileName;
    return mdlKNVL::FileExists(path) ? path : QString();
}

QString ReaderDateText(const QString& path)
{
    const cv::fs::Info info = cv::fs::Stat(path);
    // A folder or a missing file has no date to show and gives the same "-" as an invalid time.
    if (info.kind != cv::fs::Kind::File)
        return QStringLiteral("-");
    const QDateTime when = QDateTime::fromMSecsSinceEpoch(info.modifiedMs).toLocalTime();
    return when.isValid() ? QLocale().toString(when, QLocale::ShortFormat) : QStringLiteral("-");
}

ReaderFields FieldsForNewReader()
{
    return {};
}

ReaderFields FieldsForReader(const ReaderRecord& reader)
{
    // Starts with the browse prompt and "-" from the member defaults, which stay when the program
    // is not found; the other fields are still filled from the record.
    ReaderFields f;
    const QString path = ReaderProgramPath(reader.filename);
    if (!path.isEmpty()) {
        f.program = reader.filename;
        f.size = mdlKNVL::FileSizeKBText(path);
        f.date = ReaderDateText(path);
    }
    f.extensions = reader.extensions;
    f.description = reader.shortDescription;
    // Only exactly "1" ticks the box; "0", "" and other text leave it clear, and RecordFromFields
    // then writes "0".
    f.include = reader.use == QStringLiteral("1");
    return f;
}

ReaderRecord RecordFromFields(const ReaderFields& f)
{
    return {f.program, f.extensions, f.description, f.include ? QStringLiteral("1") : QStringLiteral("0")};
}

bool ChooseReaderProgram(QWidget* owner, ReaderFields& fields)
{
    try {
        const QString chosen = cv::CurrentFileChooser().ChooseOpenFile(owner, kReaderChooserTitle, kReaderChooserFilter);
        if (chosen.isEmpty() || !mdlKNVL::FileExists(chosen))
            return false;
        const QString name = mdlKNVL::GetFileNamePart(chosen);
        // The list file itself is never replaced by a program.
        if (!cv::fs::IsBareName(name) || name.compare(kListName, Qt::CaseInsensitive) == 0)
            return false;
        MakeFolderPath(ReadersFolderKind, CurrentProject);
        const QString target = ReadersFolder() + name;
        if (mdlKNVL::FileExists(target)) {
            // Canonical paths see through links, so a program picked by another route to the same
            // file is still recognised and not copied onto itself.
            if (QFileInfo(cv::fs::ResolvePath(chosen)).canonicalFilePath()
                == QFileInfo(cv::fs::ResolvePath(target)).canonicalFilePath()) {
                // Chosen from the Readers folder itself: nothing to copy.
            } else {
                if (cv::Ask(QStringLiteral("Overwrite existing file?"), cv::PromptButtons::YesNo,
                        cv::PromptIcon::Question)
                    != cv::PromptAnswer::Yes)
                    return false;
                if (!ReplaceProgram(chosen, target))
                    return false;
            }
        } else if (!CopyFileWithRetry(chosen, target)) {
            return false;
        } else {
            // A reader is a program: the copy must stay one.
            cv::fs::KeepExecuteBits(chosen, target);
        }
        // Filled only after the program is in place, so the earlier returns leave the dialog's
        // fields as they were.
        fields.program = name;
        fields.size = mdlKNVL::FileSizeKBText(chosen);
        fields.date = ReaderDateText(chosen);
        return true;
    } catch (...) {
        // An exception from the chooser, the prompt or the copying ends like a cancel; the caller
        // cannot tell them apart.
        return false;
    }
}

ReaderProblem CheckReaderFields(const ReaderFields& f)
{
    // The program must be on disk at this moment, not merely named. The browse prompt is looked up
    // as a file name too, so an untouched new reader normally stops here.
    if (ReaderProgramPath(f.program).isEmpty())
        return ReaderProblem::NoProgram;
    // Trimming serves the test alone: blanks count as empty, but RecordFromFields keeps the text
    // as typed.
    if (f.description.trimmed().isEmpty())
        return ReaderProblem::NoDescription;
    if (f.extensions.trimmed().isEmpty())
        return ReaderProblem::NoExtensions;
    return ReaderProblem::None;
}

QString ReaderProblemText(ReaderProblem problem)
{
    switch (problem) {
    case ReaderProblem::NoProgram:
        return QStringLiteral("No Reader Program Selected");
    case ReaderProblem::NoDescription:
        return QStringLiteral("Please enter a description.");
    case ReaderProblem::NoExtensions:
        return QStringLiteral("Please enter at least one file extension for this reader.");
    case ReaderProblem::None:
        break;
    }
    return QString();
}

bool RemoveReaderProgram(const ReaderRecord& reader)
{
    // With no program to delete there is nothing to ask, and True lets the caller drop the row.
    // Past this line the name is known to be bare and not that of the list file.
    if (ReaderProgramPath(reader.filename).isEmpty())
        return true;
    const QString question = QStringLiteral("Delete this reader?\r\n\r\n(You can always uncheck the \"Use\" box instead.)");
    if (cv::Ask(question, cv::PromptButtons::YesNo, cv::PromptIcon::Question) != cv::PromptAnswer::Yes)
        return false;
    mdlKNVL::DeleteFiles(ReadersFolder(), reader.filename);
    return true;
}

} // namespace mdlRaredo
