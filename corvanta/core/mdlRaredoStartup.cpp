/*
 * Runs the program's start as a fixed sequence of steps, from creating folders to showing the main
 * window. StartUpStep is set before each step, so when something throws, Main can log how far the
 * start had come. The start can end early in three ways: the work is handed to a running instance
 * through files in the data folder, the user refuses the default projects folder, or an error is
 * caught. SetCommandLine has to be called before Main, because several steps decide by the stored
 * command line. ExitCodeOf then turns the outcome into the process's exit code.
 */
#include "mdlRaredoStartup.h"

#include "mdlKNVL.h"

#include "FileSystem.h"

#include "AppInfo.h"
#include "ErrorReport.h"
#include "HandOffFiles.h"
#include "InstanceLock.h"
#include "Module3.h"
#include "ProjectState.h"
#include "Prompt.h"
#include "RaisedError.h"
#include "SettingsStore.h"
#include "StartupServices.h"
#include "cClipFiles.h"
#include "mdlFileFormat.h"
#include "mdlKNVLShell.h"
#include "mdlRaredoErrorLog.h"
#include "mdlRaredoFolders.h"
#include "mdlRaredoInstalledProgram.h"
#include "mdlSettings.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <sys/stat.h>

namespace mdlRaredo {

namespace {
const QString kCrLf = QStringLiteral("\r\n");

QString& StoredCommandLine()
{
    static QString line;
    return line;
}

// One lock object serves the whole process; it is built at the first question and stays until the
// process ends, so all hand-off checks ask the same object.
cv::InstanceLock& ProgramInstance()
{
    static cv::InstanceLock lock(QStringLiteral("Corvanta"));
    return lock;
}

bool AnotherInstanceRuns()
{
    return ProgramInstance().AnotherInstanceRuns();
}

// Ends the start: the exception leaves RunSteps and is logged in Main together with the current
// step.
[[noreturn]] void Fail(int number, const QString& description)
{
    throw cv::RaisedError(number, QStringLiteral("Main"), description);
}

bool IsFolder(const QString& path)
{
    return cv::fs::IsFolder(path);
}

// Creates a per-user folder, with the base folders above it that a fresh
// account may not have yet.
void MakeFolder(const QString& path)
{
    if (IsFolder(path))
        return;
    if (!MakePath(path))
        Fail(cv::ErrPathNotFound, QStringLiteral("The folder could not be created: ") + path);
}

// A setting that cannot be written stops the start, unlike a hand-off file, whose failure is
// passed over.
void WriteSetting(const QString& section, const QString& key, const QString& value)
{
    if (!cv::Settings().write(App::Title(), section, key, value))
        Fail(cv::ErrPathFileAccess, QStringLiteral("The settings could not be written: ") + key);
}

// The default applies only when there is no stored value; a stored empty text comes back empty.
QString ReadSetting(const QString& section, const QString& key, const QString& defaultValue)
{
    return cv::Settings().read(App::Title(), section, key).value_or(defaultValue);
}

// Turns "D:\Work" into "D:/Work/". An empty path would become "/", so the caller tests for blank
// text first.
QString WithSlash(QString path)
{
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

// A hand-off file is written through the record writer, which reports a
// failure itself; the start goes on as if it had been written.
void WriteHandOff(const QString& name, const QString& text)
{
    mdlFileFormat::SaveFile(Module3::GetDataFolder(1) + name, text);
}

void Trace(const QString& text)
{
    cv::ShowMessage(text, cv::PromptIcon::Information);
}

// The steps before step 0; false when the process ends here.
bool FoldersAndImportHandOffs(StartupServices& services)
{
    const QString cmd = CommandLine();
    const QString upper = cmd.toUpper();
    if (upper.contains(QLatin1String("/STARTUPMESSAGES")))
        Trace(QStringLiteral("First line of code!"));

    const QString local = Module3::GetDataFolder(2);
    const QString data = Module3::GetDataFolder(1);
    // These come before the hand-offs below, which write into the data folder.
    MakeFolder(local);
    MakeFolder(data);
    // Ends up true only when this very start had to create the default Projects folder.
    ProjectsFolderCreated = false;
    if (!IsFolder(data + QStringLiteral("Projects"))) {
        MakeFolder(data + QStringLiteral("Projects"));
        ProjectsFolderCreated = true;
    }
    for (const char* name : {"prjFiles", "Readers", "Images", "Templates", "Sounds", "JumpStarts"}) {
        if (!EnsureDataSubfolder(QLatin1String(name)))
            Fail(
                cv::ErrPathNotFound, QStringLiteral("The folder could not be created: ") + local + QLatin1String(name));
    }
    services.SetDebugMode(false);

    // With no other instance running, "/WRF" ends nothing here and the normal start goes on.
    if (upper.contains(QLatin1String("/WRF")) && AnotherInstanceRuns()) {
        WriteHandOff(QStringLiteral("launchWRFImport.dat"), cmd);
        return false;
    }
    // Unlike the other hand-offs, this file is written even when no other instance runs; the
    // process then simply carries on starting. It needs the marker at the very beginning of the
    // command line.
    if (upper.contains(QLatin1String(".FDB")) && upper.size() > 5 && upper.startsWith(QLatin1String("FROMBRINMOOR"))) {
        WriteHandOff(QStringLiteral("Import.Brinmoor"), BrinmoorPathFromCommandLine(cmd));
        if (AnotherInstanceRuns())
            return false;
    }
    if (upper.contains(QLatin1String(".CVIMPORT")) && AnotherInstanceRuns()) {
        WriteHandOff(QStringLiteral("launchCVImport.dat"), cmd);
        return false;
    }
    // Takes command lines with the marker that the ".FDB" branch did not end, for example when no
    // ".FDB" is named. The whole command line is passed on, not just a path.
    if (upper.contains(QLatin1String("FROMBRINMOOR")) && AnotherInstanceRuns()) {
        WriteHandOff(QStringLiteral("launchCVImport.dat"), cmd);
        return false;
    }
    DiscStagingLogging = false;
    return true;
}

void RegisterComponents(const QString& programFolder)
{
    auto reg = [&](const char* name) {
        // Components missing from the program folder are skipped without a message, so an
        // incomplete set does not stop the start.
        if (cv::fs::IsFile(programFolder + QLatin1String(name)))
            mdlKNVL::RegisterComponent(QLatin1String(name));
    };
    for (const char* name :
        {"NCTVideoCompose.dll", "NCTAudioCompress2.dll", "ALPHAN~1.ocx", "dhRichClient3.dll", "sqlite36_engine.dll"})
        reg(name);
    RegisterRichTextControl();
    reg("CompressZIt.ocx");
}

// Step 15; false when the user refuses the default.
bool CheckProjectsFolder()
{
    if (IsFolder(ProjectState.ProjectsFolder))
        return true;
    // This folder was created, if needed, by FoldersAndImportHandOffs earlier in the same start,
    // so the default can be used without another check.
    const QString fallback = Module3::GetDataFolder(1) + QStringLiteral("Projects/");
    const QString five = QStringLiteral("     ");
    const QString text = QStringLiteral("Projects Folder could not be found:") + kCrLf + five
        + ProjectState.ProjectsFolder + kCrLf + kCrLf + QStringLiteral("Change to default?") + kCrLf + five + fallback;
    if (cv::Ask(text, cv::PromptButtons::YesNo, cv::PromptIcon::Exclamation, QStringLiteral("Path not found"))
        == cv::PromptAnswer::Yes) {
        // Saved before it is taken over: if the write fails, the start ends with ProjectsFolder
        // unchanged.
        WriteSetting(QStringLiteral("Projects Folder"), QStringLiteral("Projects Folder"), fallback);
        ProjectState.ProjectsFolder = fallback;
        return true;
    }
    cv::ShowMessage(
        QStringLiteral("Please check your network connections and try again."), cv::PromptIcon::Exclamation);
    return false;
}

// Step 21. A stored value that is no number opens no project.
void ReopenLastProject(StartupServices& services)
{
    const QString text = ReadSetting(App::Title(), QStringLiteral("LastOpenProject"), QStringLiteral("-1"));
    bool isNumber = false;
    const qint32 number = text.trimmed().toInt(&isNumber);
    // Needs the preferences loaded in step 16. A stored "12" reopens project 12 if the preference
    // is on; "-1", "abc" or a missing value leads to -1, as does a SetProject that fails.
    if (isNumber && number > -1 && Preferences.OpenLastProject) {
        if (!services.SetProject(number))
            ProjectState.ProjectNumber = -1;
        return;
    }
    ProjectState.ProjectNumber = -1;
}

StartupEnd RunSteps()
{
    StartupServices& services = CurrentStartupServices();
    const QString cmd = CommandLine();
    const bool trace = StartupMessagesWanted();

    StartUpStep = 0;
    if (!FoldersAndImportHandOffs(services))
        return StartupEnd::HandedOff;

    StartUpStep = 0;
    // With 1440 twips to the inch, 12 per pixel means 120 pixels per inch. Any other value,
    // smaller ones included, keeps the factor 1.0.
    services.SetScreenScaleFactor(services.TwipsPerPixelX() == 12 ? 0.8f : 1.0f);

    StartUpStep = 1;
    // Written before the check for a running instance, so a process that is about to hand off also
    // replaces this file.
    WriteHandOff(QStringLiteral("args.txt"), cmd);

    StartUpStep = 2;
    const QString programFolder = services.ProgramFolder();
    RegisterComponents(programFolder);

    StartUpStep = 3;
    StartUpStep = 5;
    // Has to stay ahead of the steps below: a second process must leave before it writes settings,
    // merges reader files or applies updates alongside the running one.
    if (HandOffToRunningInstance())
        return StartupEnd::HandedOff;

    StartUpStep = 6;
    // An id is made once and then kept; an empty stored value counts as none. The sub-steps tell
    // failures apart: 602 in the log means the id was generated but could not be saved.
    if (ReadSetting(App::Title(), QStringLiteral("MachineID"), QString()).isEmpty()) {
        StartUpStep = 601;
        const QString id = NewMachineId();
        StartUpStep = 602;
        WriteSetting(App::Title(), QStringLiteral("MachineID"), id);
        StartUpStep = 603;
    }

    StartUpStep = 7;
    QString installed = programFolder;
    // Stored without the final slash, "/opt/app/" as "/opt/app"; the size test keeps a bare "/"
    // whole.
    if (installed.size() > 1 && installed.endsWith(QLatin1Char('/')))
        installed.chop(1);
    WriteSetting(App::Title(), QStringLiteral("InstalledPath"), installed);

    StartUpStep = 8;
    services.MergeReaderInfoFiles();

    StartUpStep = 9;
    services.BuildAutoRunFilesList();

    StartUpStep = 10;
    const QString defaultFolder = Module3::GetDataFolder(1) + QStringLiteral("Projects/");
    const QString stored = ReadSetting(QStringLiteral("Projects Folder"), QStringLiteral("Projects Folder"), QString());
    // Only the text is settled here; whether the folder exists is checked in step 15.
    ProjectState.ProjectsFolder = stored.trimmed().isEmpty() ? defaultFolder : WithSlash(stored);

    StartUpStep = 12;
    HelpFile = FindHelpFile();
    WriteInstalledProgramFile();

    StartUpStep = 13;
    StartUpStep = 14;
    services.ApplyUpdates();

    StartUpStep = 15;
    if (!CheckProjectsFolder())
        return StartupEnd::Refused;

    StartUpStep = 16;
    services.ResetFaceLabelBoxes();
    // Must precede the next line and step 21, which both read Preferences.
    mdlSettings::LoadSettings();
    SetSoundTypeLists(Preferences.AudioRecordingFormat);

    StartUpStep = 17;
    // True only while the splash is being shown. If ShowSplash throws, Main clears the flag.
    SplashAtStartUp = true;
    services.ShowSplash();
    SplashAtStartUp = false;

    StartUpStep = 20;
    ClipboardFiles = std::make_unique<cClipFiles>();
    if (!MakeFolderPath(ProjectFolderKind, CurrentProject))
        Fail(cv::ErrPathNotFound,
            QStringLiteral("The folder could not be created: ") + GetFolder(ProjectFolderKind, CurrentProject));
    if (!MakeFolderPath(TempFolderKind, CurrentProject))
        Fail(cv::ErrPathNotFound,
            QStringLiteral("The folder could not be created: ") + GetFolder(TempFolderKind, CurrentProject));

    StartUpStep = 21;
    // Runs after the project and temp folders of CurrentProject have been made, and before the
    // main window appears.
    ReopenLastProject(services);

    StartUpStep = 22;
    if (trace)
        Trace(QStringLiteral("Before Main Show!"));
    // An exception from here to the end still makes the start Failed, even though the window may
    // already be visible; the log then says 22.
    services.ShowMainWindow();
    if (trace)
        Trace(QStringLiteral("After Main Show!"));
    services.HideGraphicsWindow();
    services.SetupFTMDLL(true);

    StartUpStep = 23;
    return StartupEnd::MainWindowShown;
}
} // namespace

void SetCommandLine(const QString& commandLine)
{
    StoredCommandLine() = commandLine;
}

QString CommandLine()
{
    return StoredCommandLine();
}

bool StartupMessagesWanted()
{
    return CommandLine().toUpper().contains(QLatin1String("/STARTUPMESSAGES"));
}

StartupEnd Main()
{
    try {
        return RunSteps();
    } catch (const cv::RaisedError& e) {
        LogError(qint32(e.number()), e.description(), QStringLiteral("Main"),
            QStringLiteral("LogNumber: ") + QString::number(StartUpStep), false);
    } catch (const std::exception& e) {
        LogError(cv::ErrInvalidProcedureCall, QString::fromLocal8Bit(e.what()), QStringLiteral("Main"),
            QStringLiteral("LogNumber: ") + QString::number(StartUpStep), false);
    } catch (...) {
        LogError(cv::ErrInvalidProcedureCall, QStringLiteral("Unexpected error"), QStringLiteral("Main"),
            QStringLiteral("LogNumber: ") + QString::number(StartUpStep), false);
    }
    SplashAtStartUp = false;
    return StartupEnd::Failed;
}

// Handing off counts as success, since the other instance takes over the work. Refused and Failed
// give 1.
int ExitCodeOf(StartupEnd end)
{
    switch (end) {
    case StartupEnd::MainWindowShown:
    case StartupEnd::HandedOff:
        return 0;
    case StartupEnd::Refused:
    case StartupEnd::Failed:
        break;
    }
    return 1;
}

bool HandOffToRunningInstance()
{
    // False, meaning "go on starting", comes only when no other instance runs. An exception, even
    // one from the instance check itself, gives true and so ends this process.
    try {
        if (!AnotherInstanceRuns())
            return false;
        const QString cmd = CommandLine();
        // A blank command line leaves nothing to pass on, so the user is told instead and no file
        // is written.
        if (!cmd.trimmed().isEmpty()) {
            WriteHandOff(QStringLiteral("sendTo.dat"), cmd);
            WriteHandOff(QStringLiteral("sendToBak.dat"), cmd);
        } else {
            cv::ShowMessage(App::Title() + QStringLiteral(" is already running."), cv::PromptIcon::Information);
        }
    } catch (...) {
        // The process ends here whatever went wrong.
    }
    return true;
}

void RegisterRichTextControl() { }

QString BrinmoorPathFromCommandLine(const QString& commandLine)
{
    QString path = commandLine;
    // Removes the marker wherever it occurs, in any letter case, so a path containing that word
    // loses it too. For example, FROMBRINMOOR "C:\Data\a.fdb" becomes C:\Data\a.fdb.
    path.remove(QStringLiteral("FROMBRINMOOR"), Qt::CaseInsensitive);
    path = mdlFileFormat::TrimWS(path);
    while (path.startsWith(QLatin1Char(' ')))
        path.remove(0, 1);
    while (path.endsWith(QLatin1Char(' ')))
        path.chop(1);
    // Quotes go last, so spaces just inside them survive the trimming above.
    path.remove(QLatin1Char('"'));
    return path;
}

QString NewMachineId()
{
    QString id;
    // Four 32-bit numbers of eight hex digits each make 32 characters. Zero padding keeps the
    // length fixed: 0x1F gives "0000001F" after upper-casing.
    for (int i = 0; i < 4; ++i)
        id += QStringLiteral("%1").arg(QRandomGenerator::system()->generate(), 8, 16, QLatin1Char('0'));
    return id.toUpper();
}

void SetSoundTypeLists(qint16 audioRecordingFormat)
{
    // Folds every format other than 0, negative ones included, into 1.
    mdlKNVL::SetSoundTypesForFormat(audioRecordingFormat == 0 ? 0 : 1);
}

void ResetStartupForTesting()
{
    // Lets a test run the start again in the same process. The stored command line, HelpFile and
    // Preferences are not reset here, so a test that depends on them has to set them itself.
    ProgramInstance().Release();
    ProjectsFolderCreated = false;
    SplashAtStartUp = false;
    StartUpStep = 0;
    DiscStagingLogging = false;
    CurrentVolume = 32768;
    ClipboardFiles.reset();
    mdlKNVL::NativeSoundTypes.clear();
    mdlKNVL::ConvertibleSoundTypes.clear();
    FirstRunFolders().clear();
    ProjectState = ProjectStateRecord {};
}

} // namespace mdlRaredo
