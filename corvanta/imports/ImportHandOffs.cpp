/*
 * Turns requests left by other programs, as files or on the command line, into imports and then
 * offers a menu jump start. Two timer ticks share the work: one handles interchange and Wrenfield
 * requests, the other handles Brinmoor requests and the data files that importers leave in the
 * project folder. Wrenfield and Brinmoor imports run in separate programs, which find their input
 * in a hand-off record saved just before they start. An interchange import runs through the host
 * instead, and its result goes straight to ProcessJumpstartData. Both routes end there, where the
 * user is asked and the installed wizard is called.
 */
#include "ImportHandOffs.h"

#include "FileChooser.h"
#include "FileSystem.h"
#include "HandOffFiles.h"
#include "ProcessLauncher.h"
#include "ProjectState.h"
#include "Prompt.h"
#include "mdlFileFormat.h"
#include "mdlKNVL.h"
#include "mdlRaredoErrorLog.h"
#include "mdlRaredoFolders.h"
#include "mdlRaredoProject.h"

#include <exception>

namespace ImportHandOffs {

namespace {

const QString kLaunchCV = QStringLiteral("launchCVImport.dat");
const QString kLaunchWRF = QStringLiteral("launchWRFImport.dat");
const QString kBrinmoorHandOff = QStringLiteral("Import.Brinmoor");

// Returns a reference, so SetMenuJumpstart can assign through it. The pointer is not owned here:
// whoever installs a wizard must set it back to null before destroying it.
MenuJumpstart*& Wizard()
{
    static MenuJumpstart* wizard = nullptr;
    return wizard;
}

QString WithoutQuotes(QString text)
{
    return text.remove(QLatin1Char('"'));
}

// An empty folder stays empty. Adding the slash to it would give "/", the root, and the empty test
// in WrenfieldRequest would no longer catch a missing folder name.
QString WithSlash(QString folder)
{
    if (!folder.isEmpty() && !cv::fs::IsSeparator(folder.back()))
        folder += QLatin1Char('/');
    return folder;
}

// What a request file held when it was acted on: its bytes and time.
QString Signature(const QString& path, const QString& text)
{
    // The time is part of the signature so that a request written again with the same text counts
    // as a new one. Text and size alone could not tell the two apart.
    const cv::fs::Info info = cv::fs::Stat(path);
    return QString::number(info.modifiedMs) + QLatin1Char(':') + QString::number(info.size) + QLatin1Char(':') + text;
}

QString Field(const ParsedRecord& record, const QString& name)
{
    return mdlFileFormat::GetField(record, name, QString());
}

// Passes no arguments, so whatever the importer needs must already be saved in its record file. A
// missing program gives false without a launch attempt.
bool StartImporter(const QString& program)
{
    cv::ProcessRequest request;
    request.program = program;
    return cv::fs::IsFile(program) && cv::CurrentProcessLauncher().StartDetached(request);
}

// A hand-off record: one field line each, nesting depth 0.
QString HandOffRecord(const QList<QPair<QString, QString>>& fields)
{
    // RecordDepth belongs to mdlFileFormat and is shared with its other users, so the caller's
    // value is put back once the lines are built.
    const int saved = mdlFileFormat::RecordDepth;
    mdlFileFormat::RecordDepth = 0;
    QString text;
    for (const auto& [name, value] : fields)
        text += mdlFileFormat::FieldLine(name, value, mdlFileFormat::LineMode::OneLine);
    mdlFileFormat::RecordDepth = saved;
    return text;
}

} // namespace

bool ProjectHost::ProjectOpen()
{
    // Project numbers start at 0; a negative number means that no project is open.
    return ProjectState.ProjectNumber >= 0;
}

QString ProjectHost::ProjectFolder()
{
    return mdlRaredo::GetFolder(mdlRaredo::CurrentProjectFolderKind, CurrentProject);
}

bool ProjectHost::NewProject(bool showImportNote)
{
    return mdlRaredo::NewProject(showImportNote);
}

bool ProjectHost::JumpStartsExist()
{
    return mdlRaredo::JumpStartsExist();
}

void SetMenuJumpstart(MenuJumpstart* wizard)
{
    Wizard() = wizard;
}

MenuJumpstart* CurrentMenuJumpstart()
{
    return Wizard();
}

// An argument stays bare only if it starts with "/" and has no blank and no second "/". So "/WRF"
// and "/home/ann/out" become /WRF "/home/ann/out": the second slash shows that the latter is a
// path. WrenfieldRequest relies on these quotes to find the folder.
QString RequestCommandLine(const QStringList& arguments)
{
    QStringList parts;
    for (const QString& a : arguments)
        parts << (a.startsWith(QLatin1Char('/')) && !a.contains(QLatin1Char(' '))
                    && !a.mid(1).contains(QLatin1Char('/'))
                ? a
                : QLatin1Char('"') + a + QLatin1Char('"'));
    return parts.join(QLatin1Char(' '));
}

// Keeps the host by reference, so the host must outlive this object and its timers.
Imports::Imports(Host& host, Places places, QString commandLine)
        : m_host(host), m_places(std::move(places)), m_commandLine(std::move(commandLine))
{
}

Imports::~Imports() = default;

// The tick handlers capture this object, which also owns both timers. Calling Start is what sets
// the request handling going; the constructor only stores its arguments.
void Imports::Start()
{
    m_launchTimer = cv::CurrentClock().CreateTimer();
    m_launchTimer->OnTick([this] { tmrLaunchImports_Timer(); });
    m_launchTimer->Start(1000);
    m_jumpstartTimer = cv::CurrentClock().CreateTimer();
    m_jumpstartTimer->OnTick([this] { tmrShouldWeLaunchJumpstart_Timer(); });
    m_jumpstartTimer->Start(1000);
}

// Gives false when the file is missing, cannot be read, or still matches the signature of the last
// time it was acted on. In that last case the text is filled in all the same, and callers that
// ignore the result use it. Nothing is recorded here: until Consumed is called, the next tick
// takes the same file again.
bool Imports::Take(const QString& path, QString& text)
{
    if (cv::fs::Stat(path).kind == cv::fs::Kind::Missing)
        return false;
    const std::optional<QString> read = cv::ReadHandOffFile(path);
    if (!read)
        return false;
    text = *read;
    const auto seen = m_actedOn.constFind(path);
    return seen == m_actedOn.constEnd() || *seen != Signature(path, text);
}

// Call this while the file still exists, since the signature needs its time and size. Deleting
// first would record a signature that a file left in place does not match.
void Imports::Consumed(const QString& path, const QString& text)
{
    m_actedOn.insert(path, Signature(path, text));
}

// True means the current project is the one to import into. With no project open a new one is made
// without asking; otherwise Yes makes a new one, No keeps the open one, and Cancel gives false, as
// does a cancelled NewProject.
bool Imports::TargetProject(bool noteWhenNoneOpen)
{
    if (!m_host.ProjectOpen())
        return m_host.NewProject(noteWhenNoneOpen);
    m_host.BringToFront();
    const cv::PromptAnswer answer = cv::Ask(QStringLiteral("Would you like to import into a new project?\r\n\r\n"
                                                           "(Click \"No\" to import into existing project.)"),
        cv::PromptButtons::YesNoCancel, cv::PromptIcon::Question);
    if (answer == cv::PromptAnswer::Yes)
        return m_host.NewProject(true);
    return answer == cv::PromptAnswer::No;
}

// Picks one request per tick. "launchCVImport.dat" replaces whatever the command line held, while
// the Wrenfield file is read only if the command line has no "/WRF" of its own. Text containing
// "CVIMPORT" is then an interchange import, and everything else goes to WrenfieldRequest, which
// ignores text without its switch.
void Imports::tmrLaunchImports_Timer()
{
    QString request;
    try {
        // The command line never changes while the program runs, so it counts on the first tick
        // only. Without the flag the same import would start again every second.
        if (!CommandLineSeen)
            request = mdlFileFormat::TrimWS(m_commandLine);
        CommandLineSeen = true;

        const QString launchCV = m_places.dataFolder + kLaunchCV;
        const QString launchWRF = m_places.dataFolder + kLaunchWRF;
        QString text;
        if (Take(launchCV, text)) {
            if (InterchangeImportStarted)
                return; // the running import first; the request waits its turn
            request = mdlFileFormat::TrimWS(text);
        } else if (!request.toUpper().contains(QLatin1String("/WRF")) && Take(launchWRF, text)) {
            request = mdlFileFormat::TrimWS(text);
            Consumed(launchWRF, text);
            mdlKNVL::DeleteFileQuiet(launchWRF);
        }
        const QString upper = request.toUpper();

        if (upper.contains(QLatin1String("CVIMPORT"))) {
            if (InterchangeImportStarted)
                return; // the running import first; the request waits
            InterchangeImportStarted = true;
            // Clears the flag on every way out of the block, including an exception. If it stayed
            // set, later interchange requests would wait forever.
            struct Done {
                bool& flag;
                ~Done() { flag = false; }
            } done {InterchangeImportStarted};
            QString path = WithoutQuotes(request.trimmed());
            // The request can name the request file itself instead of the import file. The real
            // path is then read from inside it, which has to happen before the file is deleted
            // below.
            if (upper.contains(QLatin1String("LAUNCHCVIMPORT.DAT")))
                path = mdlFileFormat::TrimWS(cv::ReadHandOffFile(path).value_or(QString()));
            path = WithoutQuotes(path);
            // Removes the request file even when this request came from the command line. Take is
            // called just for the text, which Consumed needs for the signature.
            if (cv::fs::Stat(launchCV).kind != cv::fs::Kind::Missing) {
                QString held;
                Take(launchCV, held);
                Consumed(launchCV, held);
                mdlKNVL::ClearReadOnly(launchCV);
                mdlKNVL::DeleteFileQuiet(launchCV);
            }
            // The 9 is the length of ".CVIMPORT" with its dot, so "Smith.cvimport" passes in upper
            // or lower case. An empty path, left by an unreadable request file, fails here and
            // nothing is imported.
            if (cv::fs::IsFile(path) && path.right(9).compare(QLatin1String(".CVIMPORT"), Qt::CaseInsensitive) == 0)
                GenericImport(path);
            return;
        }
        WrenfieldRequest(request);
    } catch (const std::exception& e) {
        mdlRaredo::LogError(5, QString::fromUtf8(e.what()), QStringLiteral("tmrLaunchImports"), request, false);
    }
}

// Checks the whole export before the user is asked anything: the folder, "Export Info.txt", at
// least one CSV file, and the family file named on the first line of the info file. If one is
// missing, the request ends without a message.
void Imports::WrenfieldRequest(const QString& request)
{
    const QString upper = request.toUpper();
    const qsizetype at = upper.indexOf(QLatin1String("/WRF"));
    if (at < 0 || request.size() < 11)
        return;
    const QString launchWRF = m_places.dataFolder + kLaunchWRF;
    if (cv::fs::Stat(launchWRF).kind != cv::fs::Kind::Missing)
        mdlKNVL::DeleteFileQuiet(launchWRF);
    // The export folder: between the quotes after the switch. Arguments
    // without blanks reach us unquoted, so then it is the rest of the line.
    const QString after = request.mid(at + 4);
    // With /WRF "C:\Out" the text after the switch has its quotes at 1 and 8, so 6 characters from
    // position 2 give C:\Out. An opening quote without a closing one ends the request, because the
    // folder name may be cut short.
    const qsizetype open = after.indexOf(QLatin1Char('"'));
    const qsizetype close = open < 0 ? -1 : after.indexOf(QLatin1Char('"'), open + 1);
    QString folder;
    if (close > open)
        folder = after.mid(open + 1, close - open - 1);
    else if (open < 0)
        folder = after;
    else
        return;
    folder = WithSlash(mdlFileFormat::TrimWS(folder));
    if (folder.isEmpty() || !cv::fs::IsFolder(folder) || !cv::fs::IsFile(folder + QStringLiteral("Export Info.txt"))
        || cv::fs::List(folder, QStringLiteral("*.csv"), cv::fs::ListFlag::Files).entries.isEmpty())
        return;
    QByteArray info;
    if (!cv::fs::ReadWholeFile(folder + QStringLiteral("Export Info.txt"), info).ok)
        return;
    const QString infoText = QString::fromUtf8(info);
    const qsizetype lineEnd = infoText.indexOf(QLatin1Char('\n'));
    // The first line must end with a line feed. A file without one, perhaps still being written,
    // is not used.
    if (lineEnd < 0)
        return;
    const QString familyFile = mdlFileFormat::TrimWS(infoText.left(lineEnd));
    if (familyFile.isEmpty() || !cv::fs::IsFile(familyFile))
        return;
    if (!TargetProject(true))
        return;
    // Saved before the importer starts, since the record is its only source for the project and
    // file names.
    mdlFileFormat::SaveFile(m_places.dataFolder + QStringLiteral("Pull Wrenfield.knvl"),
        HandOffRecord(
            {{QStringLiteral("ProjectFolder"), m_host.ProjectFolder()}, {QStringLiteral("theFile"), familyFile},
                {QStringLiteral("AlreadyHaveData"), QStringLiteral("YES")}, {QStringLiteral("DataFolder"), folder}}));
    if (StartImporter(m_places.programFolder + QStringLiteral("Pull Wrenfield")))
        m_host.HideWait();
    else
        cv::ShowMessage(QStringLiteral("There was a problem extracting the scrapbook."), cv::PromptIcon::Exclamation);
}

void Imports::tmrShouldWeLaunchJumpstart_Timer()
{
    // A hand-off in the program folder wins over one in the per-user data folder, which is looked
    // at only when the first is missing.
    const QString inProgram = m_places.programFolder + kBrinmoorHandOff;
    const QString handOff
        = cv::fs::Stat(inProgram).kind != cv::fs::Kind::Missing ? inProgram : m_places.dataFolder + kBrinmoorHandOff;

    // Data files left by an importer come before a new Brinmoor request, as finding one ends the
    // tick. If both FTM and Brinmoor data are present, FTM is offered now and Brinmoor on the next
    // tick.
    if (m_host.ProjectOpen()) {
        const QString project = m_host.ProjectFolder();
        const QList<QPair<QString, QString>> dataFiles {{QStringLiteral("FTM_data.knvl"), QStringLiteral("FTM")},
            {QStringLiteral("WRF_data.knvl"), QStringLiteral("WRF")},
            {QStringLiteral("Brinmoor_data.knvl"), QStringLiteral("Brinmoor")}};
        for (const auto& [name, source] : dataFiles) {
            if (!cv::fs::IsFile(project + name))
                continue;
            const QString data = mdlFileFormat::LoadFile(project + name);
            // Deleted before the offer is made, because a tick that comes while the question is
            // open would otherwise find the file and ask again.
            mdlKNVL::DeleteFiles(project, name);
            ProcessJumpstartData(data, source);
            return; // one data file a tick
        }
    }
    QString text;
    // The text read here only shows that there is something to do; BrinmoorRequest reads the file
    // again for itself.
    if (Take(handOff, text))
        BrinmoorRequest(handOff);
}

void Imports::BrinmoorRequest(const QString& handOff)
{
    QString text;
    Take(handOff, text);
    // Recorded first and deleted second, both before any message box opens, so a tick during the
    // box does not take the same request again.
    Consumed(handOff, text);
    const QString familyFile = mdlFileFormat::TrimWS(text);
    mdlKNVL::DeleteSingleFile(handOff, true);
    if (!cv::fs::IsFile(familyFile)) {
        cv::ShowMessage(
            QStringLiteral(
                "It appears that Brinmoor tried to send Corvanta a file to import, but couldn't be found:\r\n")
                + familyFile,
            cv::PromptIcon::Exclamation);
        return;
    }
    if (!TargetProject(true))
        return;
    mdlFileFormat::SaveFile(m_places.dataFolder + QStringLiteral("Pull Brinmoor.knvl"),
        HandOffRecord(
            {{QStringLiteral("ProjectFolder"), m_host.ProjectFolder()}, {QStringLiteral("theFile"), familyFile}}));
    StartImporter(m_places.programFolder + QStringLiteral("Pull Brinmoor"));
}

// Settles the project first, because RunGenericImport works on the current one. It returns only
// when the import is over, so its jump-start data can be processed at once. Exceptions are logged
// and do not reach the caller.
void Imports::GenericImport(QString& fileName)
{
    try {
        if (!TargetProject(false))
            return;
        if (fileName.isEmpty()) {
            fileName = cv::CurrentFileChooser().ChooseOpenFile(nullptr, QStringLiteral("Find the Corvanta Import file"),
                QStringLiteral("Corvanta Import file (*.cvimport);;All files (*)"));
            if (fileName.isEmpty())
                return;
        }
        const QString data = m_host.RunGenericImport(fileName);
        ProcessJumpstartData(data, QStringLiteral("CVImport"));
    } catch (const std::exception& e) {
        mdlRaredo::LogError(5, QString::fromUtf8(e.what()), QStringLiteral("GenericImport"), QString(), false);
    }
}

// The source code decides the program name shown in the question. For interchange data the name
// comes from the record itself, with a general name if that field is empty. The wizard gets both
// the code and the name.
void Imports::ProcessJumpstartData(const QString& data, const QString& source)
{
    const ParsedRecord record = mdlFileFormat::ParseRecord(data);
    QString name;
    if (source == QLatin1String("FTM"))
        name = QStringLiteral("Raredo Tree Maker");
    else if (source == QLatin1String("WRF"))
        name = QStringLiteral("Wrenfield");
    else if (source == QLatin1String("Brinmoor"))
        name = QStringLiteral("Brinmoor");
    else {
        // A cancelled or failed interchange import hands back nothing to offer.
        if (mdlFileFormat::TrimWS(data).isEmpty())
            return;
        name = Field(record, QStringLiteral("JumpstartDescription"));
        if (name.isEmpty())
            name = QStringLiteral("Corvanta Import");
    }
    // The offer needs an installed wizard, existing jump starts and a closed menu designer.
    // Otherwise the data is dropped, as the callers have already removed its file.
    MenuJumpstart* wizard = CurrentMenuJumpstart();
    if (!wizard || !m_host.JumpStartsExist() || m_host.DesignerOpen())
        return;
    QString question = QStringLiteral("Now that you have imported data from your ") + name
        + QStringLiteral(" file, \r\nwould you like Corvanta to give you a jump start on your menu?");
    const QString frontPage
        = mdlRaredo::GetFolder(mdlRaredo::FrontPageFolderKind, CurrentProject) + QStringLiteral("FrontPage.jpg");
    if (cv::fs::IsFile(frontPage))
        question += QStringLiteral("\r\n\r\n(NOTE:  This will overwrite your current menu.)");
    if (cv::Ask(question, cv::PromptButtons::YesNo, cv::PromptIcon::Question) != cv::PromptAnswer::Yes)
        return;
    QString familyFile;
    // The importers name the family file differently, so the first field with a value wins. A
    // record with only DataFile set stops at the third name; with none set the wizard gets an
    // empty string.
    for (const char* field : {"FTWFile", "FTMFile", "DataFile", "WRFFile"}) {
        familyFile = Field(record, QLatin1String(field));
        if (!familyFile.isEmpty())
            break;
    }
    wizard->RunMenuJumpstart(true, familyFile, Field(record, QStringLiteral("ScrapbookFolder")), source, name,
        Field(record, QStringLiteral("Get Software URL")));
}

} // namespace ImportHandOffs
