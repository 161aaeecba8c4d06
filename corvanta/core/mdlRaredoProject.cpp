/*
 * Creates projects, makes them current and edits their details. NewProject picks a number, lays
 * out the folders and a first record, and then leaves the opening to SetProject, which loads the
 * record into ProjectState, brings it up to date, refreshes the main window and runs the
 * old-format conversion. Both take a snapshot of the previous project first and put it back when a
 * later step fails. Steps report failure by throwing, which these two turn into a log entry and
 * False, while EditProjectDetails lets the error through to its caller.
 */
#include "mdlRaredoProject.h"

#include "AppInfo.h"
#include "ErrorReport.h"
#include "FileSystem.h"
#include "MainWindowHost.h"
#include "OldProjectConversion.h"
#include "ProjectDetailsDialog.h"
#include "ProjectState.h"
#include "Prompt.h"
#include "RaisedError.h"
#include "TextCodec.h"
#include "mdlFileFormat.h"
#include "mdlKNVL.h"
#include "mdlRaredoErrorLog.h"
#include "mdlRaredoFolders.h"
#include "mdlRaredoLock.h"
#include "mdlRaredoProjectInfoFile.h"
#include "mdlSettings.h"

#include <QCoreApplication>

#include <exception>

namespace mdlRaredo {

namespace {
const QString kCrLf = QStringLiteral("\r\n");
const QString kRecordFile = QStringLiteral("project.knvl");
const QString kLastOpenProject = QStringLiteral("LastOpenProject");

// What a failed opening puts back.
struct PreviousProject {
    qint32 number = -1;
    QString title;
    QString author;
    QString notes;
    double sizeBytes = 0;
    // Comes from the settings, unlike the other members, which mirror ProjectState; -1 stands for
    // a setting that isn't there.
    qint32 lastOpen = -1;
};

// Has to run before the first change to ProjectState, or the snapshot would hold the new project's
// values.
PreviousProject Remember()
{
    return PreviousProject {ProjectState.ProjectNumber, ProjectState.ProjectTitle, ProjectState.ProjectAuthor,
        ProjectState.ProjectNotes, ProjectState.ProjectSizeBytes, mdlSettings::GetLongSetting(kLastOpenProject, -1)};
}

// ProjectState is restored in every case. The setting and the window are touched only when the
// caller says it had reached them, so an early failure causes no needless write or redraw.
void PutBack(const PreviousProject& p, bool lastOpenWritten, bool windowShown)
{
    ProjectState.ProjectNumber = p.number;
    ProjectState.ProjectTitle = p.title;
    ProjectState.ProjectAuthor = p.author;
    ProjectState.ProjectNotes = p.notes;
    ProjectState.ProjectSizeBytes = p.sizeBytes;
    if (lastOpenWritten)
        mdlSettings::SaveLongSetting(kLastOpenProject, p.lastOpen);
    if (windowShown) {
        if (MainWindowHost* host = CurrentMainWindowHost()) {
            host->ShowProjectTitle(p.title);
            host->DisplayFrontPageThumb(0, true);
            host->CheckEnables();
        }
    }
}

bool StartupMessages()
{
    // QCoreApplication::arguments() needs an application object, so without one the answer is
    // False.
    if (!QCoreApplication::instance())
        return false;
    // The arguments are joined and put in upper case, so the switch is found in any capitals and
    // also inside a longer argument.
    return QCoreApplication::arguments().join(QLatin1Char(' ')).toUpper().contains(QLatin1String("/STARTUPMESSAGES"));
}

QString TrueFalse(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

// Works on the current project, which is why NewProject sets ProjectNumber before its first call.
void MakeFolderOrRaise(qint32 kind)
{
    const QString path = GetFolder(kind, CurrentProject);
    const cv::fs::Result r = cv::fs::MakeFolders(path);
    if (!r.ok)
        throw cv::RaisedError(r.errorNumber, QStringLiteral("MakeFolder"), r.message);
}

struct Failure {
    qint32 number = 0;
    QString description;
};

// A RaisedError keeps its own number and text. Any other standard exception has no number, so it
// is given ErrInvalidProcedureCall with its what() text.
Failure FailureOf(const std::exception& e)
{
    if (const auto* raised = dynamic_cast<const cv::RaisedError*>(&e))
        return Failure {static_cast<qint32>(raised->number()), raised->description()};
    return Failure {cv::ErrInvalidProcedureCall, QString::fromLocal8Bit(e.what())};
}
} // namespace

// IsOutdatedRecordVersion compares a stored version with exactly this text, so the format must
// stay the same for writing and testing.
QString ProgramVersionText()
{
    return QStringLiteral("%1.%2.%3").arg(App::Major()).arg(App::Minor()).arg(App::Revision());
}

// The name depends on the application's title. Writer and reader both take it from here, so a
// record stamped under another title has no version under this name and counts as outdated.
QString VersionFieldName()
{
    return App::Title() + QStringLiteral(" version");
}

QString ProjectRecordText(const QString& title, const QString& author, const QString& notes)
{
    using mdlFileFormat::FieldLine;
    using mdlFileFormat::LineMode;
    // The writer's depth is shared, so an object left open by earlier work would otherwise shift
    // these fields.
    mdlFileFormat::ResetDepth();
    return FieldLine(QStringLiteral("title"), title, LineMode::OneLine)
        + FieldLine(QStringLiteral("author"), author, LineMode::OneLine) + FieldLine(QStringLiteral("notes"), notes)
        + FieldLine(VersionFieldName(), ProgramVersionText(), LineMode::OneLine);
}

void WriteProjectRecord(const QString& path, const QString& title, const QString& author, const QString& notes)
{
    if (cv::fs::IsFile(path))
        mdlKNVL::ClearReadOnly(path);
    const QByteArray bytes = cv::TextCodec::EncodeStored(ProjectRecordText(title, author, notes));
    const cv::fs::Result r = cv::fs::WriteWholeFile(path, bytes);
    if (!r.ok)
        throw cv::RaisedError(
            r.errorNumber, QStringLiteral("WriteProjectRecord"), r.message + QStringLiteral(": ") + path);
}

QString DamagedRecordMessage(qint32 projectNumber, const QString& recordPath, const QString& keptPath)
{
    return mdlFileFormat::DamagedFileMessage(
        QStringLiteral("The record of project ") + QString::number(projectNumber), recordPath, keptPath);
}

bool IsOutdatedRecordVersion(const QString& version)
{
    // A record of this very program is never old, whatever its number says.
    if (version == ProgramVersionText())
        return false;
    // The closing dots keep the match to whole parts: "1.9.4" and "2.0.12" are old, "10.1.0" and
    // "2.1.0" are not. A record without a version is old as well.
    return version.isEmpty() || version.startsWith(QLatin1String("1.")) || version.startsWith(QLatin1String("2.0."));
}

bool NewProject(bool showImportNote)
{
    // The last step reached, written to the log as "Log: n". The numbers have gaps, so they are
    // labels and not a count of steps.
    int counter = 0;
    bool numberChosen = false;
    const PreviousProject previous = Remember();
    try {
        ProjectDetailsRequest request;
        request.caption = QStringLiteral("New Project");
        request.layOut = true;
        request.showImportNote = showImportNote;
        request.author = mdlSettings::GetStringSetting(QStringLiteral("Author"), {});
        counter = 1;
        ProjectDetailsDialog* dialog = CurrentProjectDetailsDialog();
        const ProjectDetailsAnswer answer = dialog ? dialog->Show(request) : ProjectDetailsAnswer {};
        counter = 2;
        // Nothing has been changed yet, so there is nothing to put back.
        if (answer.cancelPressed)
            return false;

        // Anything that isn't reported missing counts as taken. With "KVP" at 7 and a folder for
        // project 8 on disk, the search starts at 8 and settles on 9.
        qint32 n = mdlSettings::GetLongSetting(QStringLiteral("KVP"), 0) + 1;
        while (cv::fs::Stat(GetFolder(ProjectFolderKind, n)).kind != cv::fs::Kind::Missing)
            ++n;
        ProjectState.ProjectNumber = n;
        numberChosen = true;
        counter = 3;
        // Saved before the folders exist and not taken back on failure, so a number is used up
        // even when the project can't be finished.
        mdlSettings::SaveLongSetting(QStringLiteral("KVP"), n);

        MakeFolderOrRaise(CurrentProjectFolderKind);
        counter = 4;
        MakeFolderOrRaise(FrontPageFolderKind);
        counter = 5;
        MakeFolderOrRaise(ImageDesignerFolderKind);
        counter = 6;
        // The record must be in place before SetProject, which reads the title, author and notes
        // back from it.
        WriteProjectRecord(GetFolder(CurrentProjectFolderKind, CurrentProject) + kRecordFile, answer.title,
            answer.author, answer.notes);
        counter = 9;
        VerifySpaceAvailable();
        counter = 10;
        // ProjectNumber is n already, so SetProject skips its lock test here.
        if (!SetProject(n)) {
            // SetProject put back what it found, which was already the new
            // number; the project before the new one comes back here.
            PutBack(previous, true, true);
            return false;
        }
        counter = 12;
        return true;
    } catch (const std::exception& e) {
        const Failure f = FailureOf(e);
        // Taken before PutBack, so the log names the folder being made. If the failure came before
        // a number was chosen, it is the previous project's folder.
        const QString folder = GetFolder(CurrentProjectFolderKind, CurrentProject);
        LogError(f.number, f.description, QStringLiteral("NewProject"),
            QStringLiteral("Log: ") + QString::number(counter) + QStringLiteral(" - ") + folder + QStringLiteral(" - ")
                + TrueFalse(mdlKNVL::FolderExists(folder)),
            false);
        // The window and "LastOpenProject" change only inside SetProject, which answers a caught
        // error with False, so neither needs restoring here.
        if (numberChosen)
            PutBack(previous, false, false);
        return false;
    }
}

bool SetProject(qint32 n)
{
    const PreviousProject previous = Remember();
    // Both flags are raised just before the step they stand for, so a step that fails halfway is
    // still undone.
    bool lastOpenWritten = false;
    bool windowShown = false;
    try {
        if (StartupMessages())
            cv::ShowMessage(QStringLiteral("SetProject 1!"), cv::PromptIcon::Information);
        // Reopening the current project skips the lock test. This return and the refusals below it
        // come before ProjectState changes, so they need no PutBack.
        if (n != ProjectState.ProjectNumber && CheckProjectLock(n))
            return false;

        const QString folder = GetFolder(ProjectFolderKind, n);
        if (!mdlKNVL::FolderExists(folder)) {
            cv::ShowMessage(QStringLiteral("Tried to open project ") + QString::number(n)
                    + QStringLiteral(", but couldn't find the folder."),
                cv::PromptIcon::Information);
            return false;
        }

        // A project counts as old when it has "EnSetup" but no "Files" folder. The question only
        // gives permission; the conversion itself runs further down, once the record is loaded.
        if (!cv::fs::IsFolder(folder + QStringLiteral("Files"))
            && cv::fs::IsFolder(folder + QStringLiteral("EnSetup"))) {
            const QString app = App::Title();
            const QString question = QStringLiteral("This is a Kinvale project.  Do you want to convert it to a ") + app
                + QStringLiteral(" project?") + kCrLf + kCrLf
                + QStringLiteral("(This is not reversible.  It might be a good idea to create a CD with Kinvale before "
                                 "converting your project to ")
                + app + QStringLiteral(", just in case you ever want to go back to the \"old way\" for any reason.");
            if (cv::Ask(question, cv::PromptButtons::YesNo, cv::PromptIcon::Question) != cv::PromptAnswer::Yes) {
                cv::ShowMessage(QStringLiteral("Cannot open in ") + app + QStringLiteral(" until you convert it.")
                        + kCrLf + kCrLf + QStringLiteral("Open this project again when you're ready to do that."),
                    cv::PromptIcon::Information);
                return false;
            }
        }

        // An old-layout project keeps its details in "project.kvb" until the
        // project lists or this opening turn them into its record.
        if (!cv::fs::IsFile(folder + kRecordFile) && cv::fs::IsFile(folder + QStringLiteral("project.kvb")))
            ConvertProjectInfoFile(folder);

        // From here on ProjectState describes the new project, so a failure has to leave through
        // the catch block, which restores the old one. A plain return would keep a half-opened
        // project current.
        ProjectState.ProjectNumber = n;
        ProjectState.ProjectTitle.clear();
        ProjectState.ProjectAuthor.clear();
        ProjectState.ProjectNotes.clear();

        const QString recordPath = folder + kRecordFile;
        mdlFileFormat::RecordFileReading reading;
        // Without a record file the reading stays empty, and the fields below fall back to
        // "(untitled)", "(none)" and no notes.
        if (cv::fs::IsFile(recordPath))
            reading = mdlFileFormat::ReadRecordFile(recordPath);
        const ParsedRecord& record = reading.record;
        ProjectState.ProjectTitle
            = mdlFileFormat::GetField(record, QStringLiteral("title"), QStringLiteral("(untitled)"));
        ProjectState.ProjectAuthor
            = mdlFileFormat::GetField(record, QStringLiteral("author"), QStringLiteral("(none)"));
        ProjectState.ProjectNotes = mdlFileFormat::GetField(record, QStringLiteral("notes"), QString());

        if (reading.damaged) {
            // What could be read is written back; the file as it was stays beside.
            const QString kept = mdlFileFormat::KeepDamagedCopy(recordPath, reading.bytes);
            cv::ShowMessage(DamagedRecordMessage(n, recordPath, kept), cv::PromptIcon::Exclamation, App::Title());
            // The record is rewritten only when its bytes were kept elsewhere; otherwise the
            // rewrite would destroy the only copy of what couldn't be read.
            if (!kept.isEmpty())
                WriteProjectRecord(
                    recordPath, ProjectState.ProjectTitle, ProjectState.ProjectAuthor, ProjectState.ProjectNotes);
        } else if (IsOutdatedRecordVersion(mdlFileFormat::GetField(record, VersionFieldName(), QString()))) {
            cv::ShowMessage(App::Title()
                    + QStringLiteral(" has been updated since this project was open last.  If you use sound in this "
                                     "project, you will need to go to where the sound is used so that it can be "
                                     "converted into a better format.  (This includes narrations, presentation and "
                                     "slideshow music, etc.)")
                    + kCrLf + kCrLf
                    + QStringLiteral("This was done to help make Corvanta Presentations widely compatible with Windows "
                                     "computers.  This message won't show again for this project."),
                cv::PromptIcon::Information);
            // Stamps the running version into the record, so the next opening finds it current and
            // doesn't show the message again.
            WriteProjectRecord(
                recordPath, ProjectState.ProjectTitle, ProjectState.ProjectAuthor, ProjectState.ProjectNotes);
        }

        RemoveInterruptedSaves();
        VerifySpaceAvailable();

        MainWindowHost* host = CurrentMainWindowHost();
        // Set even without a main window, which is harmless because PutBack asks for the host
        // again and skips the redraw when there is none.
        windowShown = true;
        if (host) {
            host->ShowProjectTitle(ProjectState.ProjectTitle);
            host->DisplayFrontPageThumb(0, true);
        }
        lastOpenWritten = true;
        mdlSettings::SaveLongSetting(kLastOpenProject, n);

        // An exception from the conversion jumps over DeleteOldFormatFiles, so that call is
        // reached only after ConvertOldProject has returned.
        ConvertOldProject();
        DeleteOldFormatFiles();

        if (host)
            host->CheckEnables();

        // Comes after all the other work of opening, so an error in any step before it means no
        // lock is written for this project here.
        WriteProjectLock(false);

        if (StartupMessages())
            cv::ShowMessage(QStringLiteral("SetProject end!"), cv::PromptIcon::Information);
        return true;
    } catch (const std::exception& e) {
        const Failure f = FailureOf(e);
        // A missing path or file is left out of the log, but the previous project still comes back
        // and the caller still gets False.
        if (f.number != cv::ErrPathNotFound && f.number != cv::ErrFileNotFound)
            LogError(f.number, f.description, QStringLiteral("SetProject"), QString(), false);
        PutBack(previous, lastOpenWritten, windowShown);
        return false;
    }
}

// Works on the Details texts and DetailsFile, which the caller must have filled for the same
// project. ProjectTitle, ProjectAuthor and ProjectNotes are not changed, even when the edited
// project is the current one.
bool EditProjectDetails()
{
    ProjectDetailsRequest request;
    request.caption = QStringLiteral("Project Details");
    request.title = ProjectState.DetailsTitle;
    request.notes = ProjectState.DetailsNotes;
    request.author = ProjectState.DetailsAuthor;
    ProjectDetailsDialog* dialog = CurrentProjectDetailsDialog();
    const ProjectDetailsAnswer answer = dialog ? dialog->Show(request) : ProjectDetailsAnswer {};
    if (answer.cancelPressed)
        return false;
    ProjectState.DetailsTitle = answer.title;
    ProjectState.DetailsNotes = answer.notes;
    ProjectState.DetailsAuthor = answer.author;
    WriteProjectRecord(ProjectState.DetailsFile, answer.title, answer.author, answer.notes);
    return true;
}

} // namespace mdlRaredo
