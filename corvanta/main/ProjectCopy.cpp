/*
 * Copies whole project folders into newly numbered ones and finds the titles used to offer them.
 * DuplicateProject and ImportProject settle with the user what to copy, then both hand over to
 * CopyProject with options that fit the source. CopyProject takes a number, makes the folder,
 * copies while this program's project lock is given up, and then adjusts permissions and title.
 * Standard exceptions are logged through Report and end there, so callers learn the result from
 * return values.
 */
#include "ProjectCopy.h"

#include "AppInfo.h"
#include "BusyPointer.h"
#include "DiscDrives.h"
#include "ErrorReport.h"
#include "FileSystem.h"
#include "ProjectInfoConversion.h"
#include "Prompt.h"
#include "RaisedError.h"
#include "mdlFileFormat.h"
#include "mdlKNVL.h"
#include "mdlRaredoErrorLog.h"
#include "mdlRaredoFolders.h"
#include "mdlRaredoLock.h"
#include "mdlRaredoShellCopy.h"
#include "mdlSettings.h"

#include <QCoreApplication>

#include <exception>

namespace mdlProjects {

namespace {
const QString kCrLf = QStringLiteral("\r\n");
const QString kQuote = QStringLiteral("\"");

QString WithSlash(const QString& folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

void Report(const std::exception& e, const QString& procedure)
{
    // A RaisedError keeps its own number and description; any other exception is logged under one
    // general number with its what() text.
    if (const auto* raised = dynamic_cast<const cv::RaisedError*>(&e))
        mdlRaredo::LogError(static_cast<qint32>(raised->number()), raised->description(), procedure, QString(), false);
    else
        mdlRaredo::LogError(cv::ErrInvalidProcedureCall, QString::fromLocal8Bit(e.what()), procedure, QString(), false);
}

// Owner write permission on everything below the folder; links are not
// followed.
void MakeWritable(const QString& folder)
{
    // Each call clears its own folder first, so the recursion below covers subfolders and only
    // files need the read-only test.
    cv::fs::SetReadOnly(folder, false);
    const cv::fs::Listing listing = cv::fs::List(folder, QStringLiteral("*"),
        cv::fs::ListFlags(cv::fs::ListFlag::Files) | cv::fs::ListFlag::Folders | cv::fs::ListFlag::Hidden);
    for (const cv::fs::Entry& entry : listing.entries) {
        // Following a link could change permissions outside the copy, or loop without end.
        if (entry.isLink)
            continue;
        const QString path = listing.folder + QLatin1Char('/') + entry.name;
        if (entry.kind == cv::fs::Kind::Folder)
            MakeWritable(path);
        else if (entry.kind == cv::fs::Kind::File && entry.readOnly)
            cv::fs::SetReadOnly(path, false);
    }
}

void ImportTrace(const QString& text)
{
    if (ImportTraceHook())
        ImportTraceHook()(text);
}

void MarkTitleInFolder(const QString& newFolder)
{
    const QString record = newFolder + kRecordFile;
    if (!cv::fs::IsFile(record))
        return;
    // The record may have been copied read-only, which would stop the save below.
    mdlKNVL::ClearReadOnly(record);
    const QString text = mdlFileFormat::LoadFile(record);
    // An unchanged text means no top-level title was found, and the file is then not rewritten.
    const QString marked = MarkCopyTitle(text);
    if (marked != text)
        mdlFileFormat::SaveFile(record, marked);
}

// Gives up this program's lock for the copy, when it holds one; the guard
// takes it back whatever happens.
class LockPause final {
public:
    // The state is remembered because WriteProjectLock(true) gives the lock up; the destructor may
    // call it with false only if the lock was held before.
    LockPause() : m_held(mdlRaredo::ProjectLockHeld())
    {
        if (m_held)
            mdlRaredo::WriteProjectLock(true);
    }
    ~LockPause()
    {
        if (m_held)
            mdlRaredo::WriteProjectLock(false);
    }
    // A copied guard would take the lock back a second time.
    LockPause(const LockPause&) = delete;
    LockPause& operator=(const LockPause&) = delete;

private:
    bool m_held;
};
} // namespace

std::function<void(const QString&)>& ImportTraceHook()
{
    // Created at the first call and returned by reference, so a caller installs a hook by
    // assigning to the result. While it is empty, ImportTrace does nothing.
    static std::function<void(const QString&)> hook;
    return hook;
}

QString MarkCopyTitle(const QString& recordText)
{
    static const QString field = QStringLiteral("title &{");
    qsizetype at = 0;
    if (!recordText.startsWith(field)) {
        // Searching with the line break in front keeps "subtitle &{" and indented titles from
        // matching.
        at = recordText.indexOf(QLatin1Char('\n') + field);
        if (at < 0)
            return recordText;
        // Steps over the line break. In "id" + line break + "title &{Tour}" the break is at 2, so
        // the field starts at 3 and the insertion at 3 + 8 = 11 gives "title &{Copy of Tour}".
        at += 1;
    }
    QString out = recordText;
    out.insert(at + field.size(), QStringLiteral("Copy of "));
    return out;
}

CopyOutcome CopyProject(const QString& listedFolder, const QString& fromFolder, const CopyOptions& options)
{
    CopyOutcome outcome;
    const QString from = WithSlash(fromFolder);
    const QString listed = WithSlash(listedFolder);
    cv::BusyPointer busy;
    busy.Restore();
    try {
        // The counter holds the last number taken. With 7 stored and folders 8 and 9 present, the
        // copy becomes 10. Anything with that name blocks the number, even a plain file.
        qint32 n = mdlSettings::GetLongSetting(QStringLiteral("KVP"), 0) + 1;
        while (cv::fs::Stat(listed + mdlRaredo::ProjectFolderName(n)).kind != cv::fs::Kind::Missing)
            ++n;
        // Saved before the folder is made, so a number stays used even when the copy then fails.
        mdlSettings::SaveLongSetting(QStringLiteral("KVP"), n);
        outcome.number = n;
        outcome.newFolder = listed + mdlRaredo::ProjectFolderName(n) + QLatin1Char('/');
        const cv::fs::Result made = cv::fs::MakeFolder(outcome.newFolder);
        if (!made.ok)
            throw cv::RaisedError(made.errorNumber, QStringLiteral("CopyProject"), made.message + QStringLiteral(": ") + made.path);

        busy.Busy();
        // Lets waiting events such as repaints run before the long copy; without an application
        // object there are none to run.
        if (QCoreApplication::instance())
            QCoreApplication::processEvents();
        {
            // The guard lives to the end of this block, so the lock is also taken back when the
            // copy throws.
            LockPause pause;
            bool copied = false;
            try {
                copied = mdlRaredo::ShellCopy(from + QLatin1Char('*'), outcome.newFolder);
            } catch (...) {
                // Files copied before the error are made writable too, so the partial project can
                // be changed or deleted; the error then goes on to the outer handler.
                if (options.makeWritable)
                    MakeWritable(outcome.newFolder);
                throw;
            }
            if (options.makeWritable)
                MakeWritable(outcome.newFolder);
            // A cancel is not an error: after the message the title is still marked and ok becomes
            // true.
            if (!copied) {
                busy.Restore();
                cv::ShowMessage(QStringLiteral("The copy has been cancelled.  Some of the files may be copied already.")
                        + kCrLf + QStringLiteral("You may need to delete the project."),
                    cv::PromptIcon::Information, App::Title());
            }
            if (options.copyOfInTitle)
                MarkTitleInFolder(outcome.newFolder);
        }
        outcome.ok = true;
    } catch (const std::exception& e) {
        // The number and folder already set in the outcome stay there after an error, with ok left
        // false.
        busy.Restore();
        Report(e, QStringLiteral("CopyProject"));
    }
    return outcome;
}

bool DuplicateProject(const QString& listedFolder, qint32 number, const QString& title)
{
    // False means only that the user declined. The outcome of CopyProject is not passed on, as it
    // has reported its own errors.
    try {
        const QString question = QStringLiteral("Make a copy of ") + kQuote + title + kQuote + QStringLiteral("?");
        if (cv::Ask(question, cv::PromptButtons::YesNo, cv::PromptIcon::Question, QStringLiteral("Duplicate Project?"))
            != cv::PromptAnswer::Yes)
            return false;
        CopyProject(listedFolder, WithSlash(listedFolder) + mdlRaredo::ProjectFolderName(number) + QLatin1Char('/'),
            CopyOptions {true, false});
        return true;
    } catch (const std::exception& e) {
        Report(e, QStringLiteral("cmdDuplicate_Click"));
        return true;
    }
}

bool DiscProjectTitle(const QString& discRoot, QString& title)
{
    title.clear();
    const QString root = WithSlash(discRoot);
    if (cv::fs::IsFile(root + kRecordFile)) {
        // Once a record exists it alone decides: an empty title gives False without a look at the
        // old information file.
        const ParsedRecord record = mdlFileFormat::ParseRecord(mdlFileFormat::LoadFile(root + kRecordFile));
        title = mdlFileFormat::GetField(record, QStringLiteral("title"), QString());
        return !title.isEmpty();
    }
    if (!cv::fs::IsFile(root + kOldInfoFile))
        return false;
    const QStringList lines = mdlFileFormat::LoadFile(root + kOldInfoFile).split(QLatin1Char('\n'));
    for (QString line : lines) {
        line.remove(QLatin1Char('\r'));
        // Only the first "=" splits the line, so "Title = A=B" gives "A=B". Lines without one are
        // skipped, and the key is compared without case or outer blanks.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        if (line.left(eq).trimmed().compare(QLatin1String("TITLE"), Qt::CaseInsensitive) == 0) {
            title = line.mid(eq + 1).trimmed();
            return true;
        }
    }
    return false;
}

bool ImportProject(const QString& listedFolder, const std::function<QString()>& chooser)
{
    cv::BusyPointer busy;
    try {
        ImportTrace(QStringLiteral("cmdImport 1"));
        for (const cv::MountedDisc& disc : cv::CurrentDiscDrives().MountedDiscs()) {
            ImportTrace(QStringLiteral("cmdImport 2"));
            const QString root = WithSlash(disc.mountPoint);
            QString title;
            ImportTrace(QStringLiteral("cmdImport 4"));
            // Discs without a titled project are passed over without a question.
            if (!DiscProjectTitle(root, title))
                continue;
            busy.Restore();
            const QString question = QStringLiteral("Copy ") + kQuote + title + kQuote + QStringLiteral(" from drive ")
                + disc.mountPoint + QStringLiteral("?") + kCrLf + kCrLf + QStringLiteral("(Click ") + kQuote
                + QStringLiteral("No") + kQuote + QStringLiteral(" for more import options.)");
            if (cv::Ask(question, cv::PromptButtons::YesNo, cv::PromptIcon::Question, App::Title())
                == cv::PromptAnswer::Yes) {
                ImportTrace(QStringLiteral("cmdImport 11"));
                // Disc copies are made writable but keep their title; the first accepted disc ends
                // the import.
                CopyProject(listedFolder, root, CopyOptions {false, true});
                ImportTrace(QStringLiteral("cmdImport 12"));
                return true;
            }
            busy.Busy();
        }
        ImportTrace(QStringLiteral("cmdImport 13"));
        busy.Restore();
        // No chooser function counts as choosing nothing.
        const QString choice = chooser ? chooser() : QString();
        if (choice.isEmpty())
            return false;
        CopyProject(listedFolder, choice, CopyOptions {false, false});
        return true;
    } catch (const std::exception& e) {
        // CopyProject handles its own standard exceptions, so those arriving here come from the
        // drives, the questions or the chooser.
        busy.Restore();
        Report(e, QStringLiteral("cmdImport"));
        return true;
    }
}

} // namespace mdlProjects
