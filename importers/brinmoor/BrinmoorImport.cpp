/*
 * Copies the media files that a Brinmoor family database refers to, and on request the database
 * file itself, into a project folder, with item records for the copies and a log of the pass.
 * LoadStuff opens the tables; ProcessStuff then runs one pass, either a preview that only adds up
 * sizes or an import that copies. The pass walks the persons, follows those taken to their events,
 * address, marriages and citations, and hands the media rows it meets to ImportItem. The methods
 * pass little to one another: they read the current row of shared table cursors, so a cursor must
 * stay put while a caller is walking it. cancelFlag, tested between the steps, unwinds the nested
 * walks.
 */
#include "BrinmoorImport.h"

#include "Clock.h"
#include "EllReg.h"
#include "ErrorReport.h"
#include "FileSystem.h"
#include "FileSystemBurst.h"
#include "ImportHandOff.h"
#include "ImportRecords.h"
#include "ImportThumbnails.h"
#include "JetError.h"
#include "JetTable.h"
#include "JetTableSource.h"
#include "MdbTableSource.h"
#include "Module3.h"
#include "Prompt.h"
#include "RaisedError.h"
#include "SettingsStore.h"
#include "mdlFileFormat.h"
#include "mdlImportsError.h"
#include "mdlKNVL.h"

#include <QFile>
#include <QLocale>

#include <cmath>

namespace cv::importers {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kApp = QStringLiteral("Corvanta");
const QString kSection = QStringLiteral("Brinmoor Import");
const QString kMainTitle = QStringLiteral("Brinmoor Import");
// Third key for seeks in tblER. Starting this low lets a seek reach events whose third key is
// negative, which a start at 0 would pass over.
constexpr qint32 kLowKey = -2147483647;
// Log text is gathered up to 65,536 bytes before it is written, since the log file itself is
// opened without a buffer.
constexpr qsizetype kLogBlock = 1 << 16;

// An error of a step of the pass, with its classic number.
struct PassError {
    int number;
    QString description;
};

// Throws a PassError, which does not derive from std::exception, so a handler for std::exception
// alone lets it through. An empty description is replaced by the standard text for the number.
[[noreturn]] void Fail(int number, const QString& description = QString())
{
    throw PassError {number, description.isEmpty() ? cv::fs::ErrorDescription(number) : description};
}

QString S(const char* text)
{
    return QString::fromLatin1(text);
}

// The last component of a referenced name, made fit to be the copy's name
// and its record's "filename": a name from the database never leaves its
// project folder.
QString BareName(const QString& name)
{
    // Scans back to the last separator. For "pics\smith.jpg" it stops at index 4 and the rest,
    // "smith.jpg", is kept; with no separator i ends at -1 and mid(0) keeps the whole name.
    qsizetype i = name.size() - 1;
    while (i >= 0 && !cv::fs::IsSeparator(name[i]))
        --i;
    return CleanFileName(name.mid(i + 1).trimmed());
}

// The fallback serves only a key that is absent. A value that is present but not a number reads as
// false, and a nonzero number such as "2" reads as true.
bool ReadFlag(const QString& key, bool fallback)
{
    const std::optional<QString> v = cv::Settings().read(kApp, kSection, key);
    if (!v)
        return fallback;
    bool ok = false;
    const double n = v->trimmed().toDouble(&ok);
    return ok && n != 0;
}

// The fallback is for an absent key only; text that is no number, or not a finite one, gives 0.
int ReadNumber(const QString& key, int fallback)
{
    const std::optional<QString> v = cv::Settings().read(kApp, kSection, key);
    if (!v)
        return fallback;
    bool ok = false;
    const double n = v->trimmed().toDouble(&ok);
    // The clamp comes before the cast because converting a double outside the range of int is
    // undefined. "2.7" becomes 2 and "5e12" becomes 1000000000.
    return ok && std::isfinite(n) ? int(std::clamp(n, -1e9, 1e9)) : 0;
}

void WriteFlag(const QString& key, bool value)
{
    cv::Settings().write(kApp, kSection, key, value ? S("1") : S("0"));
}

// Ties a stored setting name to the option it holds.
struct FlagKey {
    const char* key;
    bool BrinmoorOptions::*member;
};

// Load and Save both run over this one table, so an option added here is read and written alike.
// The names are what stored settings are found by: changing one makes the user's saved choice read
// as absent, and so as ticked. DataFile has no entry and is neither loaded nor saved here.
const FlagKey kFlagKeys[] = {
    {"chkItemIndividual", &BrinmoorOptions::ItemIndividual},
    {"chkItemIndividualEvents", &BrinmoorOptions::ItemIndividualEvents},
    {"chkItemMarriage", &BrinmoorOptions::ItemMarriage},
    {"chkItemMarriageEvents", &BrinmoorOptions::ItemMarriageEvents},
    {"chkItemMailingAddress", &BrinmoorOptions::ItemMailingAddress},
    {"chkItemSourceCitation", &BrinmoorOptions::ItemSourceCitation},
    {"chkItemMasterSources", &BrinmoorOptions::ItemMasterSources},
    {"chkItemLocation", &BrinmoorOptions::ItemLocation},
    {"chkItemTemple", &BrinmoorOptions::ItemTemple},
    {"chkPictures", &BrinmoorOptions::Pictures},
    {"chkSound", &BrinmoorOptions::Sound},
    {"chkVideo", &BrinmoorOptions::Video},
    {"MainBrinmoorFolder", &BrinmoorOptions::Subfolders},
    {"SeparateMarriageFolder", &BrinmoorOptions::SeparateMarriage},
};

QString Plural(qint64 n)
{
    return n == 1 ? QString() : S("s");
}

} // namespace

// --- Options -----------------------------------------------------------------

BrinmoorOptions BrinmoorOptions::Load()
{
    BrinmoorOptions o;
    // 0 stands for all individuals and any other number for the tagged ones. An absent or
    // unreadable setting gives 0, so it means all.
    o.ImportAll = ReadNumber(S("IndividualsToImport"), 0) == 0;
    const int tag = ReadNumber(S("Tag"), 0);
    // TagIndex counts from 0 and picks one of the nine columns Tag1 to Tag9. A stored value
    // outside 0 to 8, such as 9, falls back to 0 and so to Tag1.
    o.TagIndex = tag >= 0 && tag <= 8 ? tag : 0;
    for (const FlagKey& f : kFlagKeys)
        o.*f.member = ReadFlag(S(f.key), true);
    return o;
}

void BrinmoorOptions::Save() const
{
    cv::Settings().write(kApp, kSection, S("IndividualsToImport"), ImportAll ? S("0") : S("1"));
    cv::Settings().write(kApp, kSection, S("Tag"), QString::number(TagIndex));
    for (const FlagKey& f : kFlagKeys)
        WriteFlag(S(f.key), this->*f.member);
}

// --- The database ------------------------------------------------------------

struct BrinmoorImport::Tables {
    std::unique_ptr<jet::JetTable> IR; // walks
    std::unique_ptr<jet::JetTable> IRSeek;
    std::unique_ptr<jet::JetTable> MR, CR, NX, ER, SR, SX, BR, BP;
    // The places of the columns the walks read, looked up once (-1 for one
    // the table lacks, which reads as empty).
    struct {
        int idbr, IDIR, IDTYPE, PicType, PicName, IDBPPic, PicSoundName, IDBPSound, PicCaption, PicDesc, PicDate;
    } br {};
    struct {
        int IDIR, Surname, GivenName, IDAR;
        int Tag[9];
    } ir {}; // both cursors on tblIR
    struct {
        int IDER, IDIR, IDType;
    } er {};
    struct {
        int IDMR, IDIRHusb, IDIRWife;
    } mr {};
    struct {
        int IDSX, IDIME, Type, IDSR;
    } sx {};
    struct {
        int IDNX, IDIR;
    } nx {};
    struct {
        int IDCR, IDIR;
    } cr {};
    int bpPicPath = -1;

    // Must run after all the tables are open and before a walk reads them, since the walks fetch
    // values by these places and not by name.
    void FindColumns()
    {
        auto at = [](const jet::JetTable& t, const char* name) { return t.ColumnOf(QString::fromLatin1(name)); };
        // The values are assigned by position, so their order has to follow the order of the
        // members in the struct above. A swap compiles without complaint and reads the wrong
        // column.
        br = {at(*BR, "idbr"), at(*BR, "IDIR"), at(*BR, "IDTYPE"), at(*BR, "PicType"), at(*BR, "PicName"),
            at(*BR, "IDBPPic"), at(*BR, "PicSoundName"), at(*BR, "IDBPSound"), at(*BR, "PicCaption"),
            at(*BR, "PicDesc"), at(*BR, "PicDate")};
        ir.IDIR = at(*IR, "IDIR");
        ir.Surname = at(*IR, "Surname");
        ir.GivenName = at(*IR, "GivenName");
        ir.IDAR = at(*IR, "IDAR");
        // Tag[0] is the place of column Tag1 and Tag[8] that of Tag9.
        for (int t = 0; t < 9; ++t)
            ir.Tag[t] = IR->ColumnOf(QStringLiteral("Tag") + QString::number(t + 1));
        er = {at(*ER, "IDER"), at(*ER, "IDIR"), at(*ER, "IDType")};
        mr = {at(*MR, "IDMR"), at(*MR, "IDIRHusb"), at(*MR, "IDIRWife")};
        sx = {at(*SX, "IDSX"), at(*SX, "IDIME"), at(*SX, "Type"), at(*SX, "IDSR")};
        nx = {at(*NX, "IDNX"), at(*NX, "IDIR")};
        cr = {at(*CR, "IDCR"), at(*CR, "IDIR")};
        bpPicPath = at(*BP, "PicPath");
    }
};

BrinmoorImport::BrinmoorImport() = default;
BrinmoorImport::~BrinmoorImport() = default;

// Rebuilds defaultFolders from the registry keys, newer versions first. The order counts, because
// the media search tries these folders in turn and takes the first hit. The same folder can be
// listed more than once, as keys without an entry all fall back to the same default folder.
void BrinmoorImport::FindBrinmoorPaths()
{
    defaultFolders.clear();
    const QString base = S("SOFTWARE\\Quelmar Corporation\\");
    for (const char* version :
        {"Brinmoor 6.0\\", "Brinmoor 6.0 Beta\\", "Brinmoor 5.0\\", "Brinmoor 5.0 Beta\\", "Brinmoor 4.0\\"})
        FindBrinmoorPathsForKey(base + S(version), S("InstallPath"));
    FindBrinmoorPathsForKey(S("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Brinmoor.exe\\"), S("Path"));
}

// Reads the program folder from a registry value and takes three media folders from the
// Brinmoor.usr file in it. If that file is absent, nothing is added and no error is raised.
void BrinmoorImport::FindBrinmoorPathsForKey(const QString& keyPath, const QString& valueName)
{
    QString folder = EllReg::GetKeyValue(EllReg::HKEY_LOCAL_MACHINE, keyPath, valueName);
    // Without an installation the default folder of the Windows program; it
    // is found here only through the drive map.
    if (folder.isEmpty() || folder == EllReg::kNotFound)
        folder = S("c:\\brinmoor");
    // back() needs a string that is not empty, which the default set just above ensures.
    if (!cv::fs::IsSeparator(folder.back()))
        folder += QLatin1Char('\\');
    if (!mdlKNVL::FileExists(folder + S("Brinmoor.usr")))
        return;
    const QString text = mdlFileFormat::LoadFile(folder + S("Brinmoor.usr"));
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast(); // the break after the last line
    for (int n = 1; n <= lines.size() && n <= 385; ++n) {
        if (n != 344 && n != 345 && n != 385)
            continue;
        QString line = lines[n - 1];
        // Splitting at the line feed leaves the carriage return of a Windows line break on the
        // line, where it would become part of the folder name.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // Folders in this list end with a separator, and FindFileSource relies on it when it joins
        // a file name straight on. The test for an empty line comes first because back() may not
        // be called on one.
        if (line.isEmpty() || !cv::fs::IsSeparator(line.back()))
            line += QLatin1Char('\\');
        defaultFolders.append(line);
    }
}

namespace {
// Holds the replacement for opening files, shared by all importers in the process. It is returned
// by reference so that SetSourceOpener can assign to it, and it is empty until then.
BrinmoorImport::SourceOpener& Opener()
{
    static BrinmoorImport::SourceOpener opener;
    return opener;
}
} // namespace

void BrinmoorImport::SetSourceOpener(SourceOpener opener)
{
    Opener() = std::move(opener);
}

// Opens the file through the opener that was set, or as an Access database if there is none. The
// resolved path is used only for the opening; LoadSource gets the path as it was given, and that
// is what familyFile keeps. The handler here covers the opening of the source, as LoadSource deals
// with its own JetErrors.
bool BrinmoorImport::LoadStuff(const QString& path, QString* errorText)
{
    try {
        // Read only: the family file is never changed by an import.
        const QString resolved = cv::fs::ResolvePath(path);
        const QString file = resolved.isEmpty() ? path : resolved;
        return LoadSource(Opener() ? Opener()(file) : std::make_unique<jet::MdbTableSource>(file), path, errorText);
    } catch (const jet::JetError& e) {
        CloseDatabase();
        if (errorText)
            *errorText = S("There was a problem opening the Brinmoor file: ") + e.message();
        return false;
    }
}

// Closes the database held so far before it tries the new one, so after a failure none is open,
// and familyFile still names the last one that loaded.
bool BrinmoorImport::LoadSource(std::unique_ptr<jet::JetTableSource> source, const QString& path, QString* errorText)
{
    CloseDatabase();
    try {
        // Any Access database opens; one without these tables is another
        // program's.
        source->RequireTables({S("tblIR"), S("tblMR"), S("tblCR"), S("tblNX"), S("tblER"), S("tblSR"), S("tblSX"),
                                  S("tblBR"), S("tblBP")},
            path, S("Brinmoor"));
        auto t = std::make_unique<Tables>();
        t->IR = source->OpenTable(S("tblIR"));
        t->IRSeek = source->OpenTable(S("tblIR"));
        t->MR = source->OpenTable(S("tblMR"));
        t->CR = source->OpenTable(S("tblCR"));
        t->NX = source->OpenTable(S("tblNX"));
        t->ER = source->OpenTable(S("tblER"));
        t->SR = source->OpenTable(S("tblSR"));
        t->SX = source->OpenTable(S("tblSX"));
        t->BR = source->OpenTable(S("tblBR"));
        t->BP = source->OpenTable(S("tblBP"));
        t->FindColumns();
        // The members are set only once every table is open and its columns are found. A JetError
        // before this point discards the half-filled set, and m_t is then null, which ProcessStuff
        // tests for.
        m_t = std::move(t);
        m_source = std::move(source);
        familyFile = path;
        return true;
    } catch (const jet::JetError& e) {
        if (errorText)
            *errorText = S("There was a problem opening the Brinmoor file: ") + e.message();
        return false;
    }
}

// The tables were opened from the source, so they are released before it. Closing with nothing
// open does no harm.
void BrinmoorImport::CloseDatabase()
{
    m_t.reset();
    m_source.reset();
}

// --- The media search --------------------------------------------------------

QString BrinmoorImport::FindFileSource(const QString& fileName, qint32 folderId)
{
    // Within a pass, a search for the same folder id and name is answered from memory. Its log
    // lines are written again, so the log shows the lookup for each reference, and m_foundSize is
    // set again because later probes have overwritten it.
    if (m_passRunning) {
        if (const auto known = m_searches.constFind({folderId, fileName}); known != m_searches.cend()) {
            LogLines(known->LogLines);
            m_foundSize = known->Size;
            return known->Found;
        }
    }
    QString found;
    // The lines are collected here and not logged at once, so that they can be stored with the
    // result and repeated for the next reference to the same file.
    QByteArray lines;
    auto log = [&lines](const QString& line) {
        lines += line.toUtf8();
        lines += "\r\n";
    };
    bool searched = false;
    try {
        // One look at the disk per candidate and pass tells whether it is
        // there and its size, which the pass adds up: a picture shown with
        // every person in it is referenced once for each of them.
        auto probe = [&](const char* pass, const QString& candidate) {
            bool there = false;
            if (!m_passRunning) {
                const MediaFileProbe::Answer a = MediaFileProbe::Look(candidate);
                there = a.There;
                m_foundSize = a.Size;
            } else if (previewFlag) {
                // A preview writes nothing, so the probe's answers hold for
                // the whole pass; an import reads a folder again once it has
                // written there, and a path keeps the answer it had first.
                const MediaFileProbe::Answer a = m_files.Probe(candidate);
                there = a.There;
                m_foundSize = a.Size;
            } else if (const auto known = m_probed.constFind(candidate); known != m_probed.cend()) {
                there = known->first;
                m_foundSize = known->second;
            } else {
                const MediaFileProbe::Answer a = m_files.Probe(candidate);
                there = a.There;
                m_foundSize = a.Size;
                m_probed.insert(candidate, {there, m_foundSize});
            }
            log(QStringLiteral("      Looking for item (") + S(pass) + QStringLiteral("): ") + candidate
                + (there ? QStringLiteral(" -- found!") : QStringLiteral(" -- not found")));
            return there;
        };
        found = [&]() -> QString {
            jet::JetTable& bp = *m_t->BP;
            bp.SetIndex(QStringLiteral("IDBP"));
            // A folder id without a row in tblBP leaves the name to be tried as it stands, which
            // works if the name carries its own path.
            const QString first = bp.Seek(folderId) ? bp.Text(m_t->bpPicPath) + QLatin1Char('\\') + fileName : fileName;
            if (probe("pass 1", first))
                return first;
            for (const QString& folder : defaultFolders) {
                if (probe("default paths", folder + fileName))
                    return folder + fileName;
            }
            // Without an index the walk covers the whole table. The index is put back after an
            // unsuccessful walk, and the next search sets it again before it seeks in any case.
            bp.SetIndex(QString());
            for (bp.MoveFirst(); !bp.AtEnd(); bp.MoveNext()) {
                const QString candidate = bp.Text(m_t->bpPicPath) + QLatin1Char('\\') + fileName;
                if (probe("all folders", candidate))
                    return candidate;
            }
            bp.SetIndex(QStringLiteral("IDBP"));
            log(QStringLiteral("      Giving up looking for ") + fileName
                + QStringLiteral(" -- all available paths searched."));
            return QString();
        }();
        // Stays false if an exception cut the search short. Such a result is not stored below, so
        // the next reference to the file searches again instead of being told that it is missing.
        searched = true;
    } catch (const std::exception& e) {
        ++errorCount;
        errorText += QStringLiteral("     Error finding file source for ") + fileName + QStringLiteral(": ")
            + QString::fromUtf8(e.what()) + kCrLf;
    }
    LogLines(lines);
    // Outside a pass nothing is stored, since the files on disk can change between two calls.
    if (searched && m_passRunning)
        m_searches.insert({folderId, fileName}, Search {found, m_foundSize, lines});
    return found;
}

// --- The pass ----------------------------------------------------------------

QString BrinmoorImport::ImportLogPath()
{
    return Module3::GetDataFolder(1) + S("ImportLog.txt");
}

qint64 BrinmoorImport::SpaceTenths(qint64 bytes)
{
    const double mb = double(bytes) / 1024.0 / 1024.0 + 0.1;
    // Halves away from zero, as the format of the numbers shown always did.
    return qint64(std::floor(mb * 10.0 + 0.5));
}

QString BrinmoorImport::FormatMB(qint64 bytes)
{
    return QString::number(double(SpaceTenths(bytes)) / 10.0, 'f', 1) + S(" MB");
}

QString BrinmoorImport::FormatCount(qint64 count)
{
    // Digits grouped in threes with commas, as English writes them; made by
    // hand, since the count is shown for every file found.
    char digits[32];
    int n = 0;
    // Negating in unsigned arithmetic also works for the lowest qint64, whose positive value a
    // qint64 cannot hold.
    quint64 magnitude = count < 0 ? 0 - quint64(count) : quint64(count);
    do {
        // Digits are made from the right, and with the commas counted in n each fourth place is a
        // comma. 1234567 is stored as "765,432,1" and turned round below to "1,234,567". The
        // longest result, 19 digits with 6 commas and a sign, fits in the 32 places.
        if (n % 4 == 3)
            digits[n++] = ',';
        digits[n++] = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (count < 0)
        digits[n++] = '-';
    QString text(n, Qt::Uninitialized);
    for (int i = 0; i < n; ++i)
        text[i] = QLatin1Char(digits[n - 1 - i]);
    return text;
}

// Does nothing when no log is open, so a pass whose log could not be opened runs on without one.
void BrinmoorImport::Log(const QString& line)
{
    if (!m_log || !m_log->isOpen())
        return;
    m_logBuffer += line.toUtf8();
    m_logBuffer += "\r\n";
    if (m_logBuffer.size() >= kLogBlock)
        FlushLog();
}

// Takes lines that are already UTF-8 and have their line breaks, as FindFileSource collects them.
void BrinmoorImport::LogLines(const QByteArray& lines)
{
    if (!m_log || !m_log->isOpen())
        return;
    m_logBuffer += lines;
    if (m_logBuffer.size() >= kLogBlock)
        FlushLog();
}

void BrinmoorImport::FlushLog()
{
    if (m_log && m_log->isOpen() && !m_logBuffer.isEmpty())
        m_log->write(m_logBuffer);
    // The buffer is emptied even if no log is open to take it, so text left without a log is
    // dropped.
    m_logBuffer.resize(0); // keeps its room for the next block
}

// The flush has to come first, as the last block is still in memory and would be lost with the
// file object.
void BrinmoorImport::CloseLog()
{
    FlushLog();
    m_log.reset();
}

// Needs m_log to be set. Appending is for the reopening in Step, where truncating would wipe out
// the lines written so far in this pass.
bool BrinmoorImport::OpenLog(bool append)
{
    // Written in blocks of its own.
    return m_log->open(
        QIODevice::WriteOnly | QIODevice::Unbuffered | (append ? QIODevice::Append : QIODevice::Truncate));
}

// Creates a folder entry in the project and drops what m_files remembers of the files folder,
// whose listing has just changed.
QString BrinmoorImport::NewFolder(const QString& parent, const QString& title)
{
    const QString folder = mdlImportsError::CreateNewFolder(projectFolder, parent, title, true);
    m_files.ForgetFolder(FilesFolder(projectFolder));
    return folder;
}

// The folder kind for items of a person: 5 for a folder of their own, 4 for the main folder.
// TargetFolder turns these numbers into folders.
int BrinmoorImport::PersonKind() const
{
    return options.Subfolders ? 5 : 4;
}

// Runs one step of the pass and puts an error to the user. Yes gives up the rest of that step and
// lets the pass go on. No sets stop, which turns later calls into no-ops, and clears ended, which
// makes ProcessStuff return early. Errors that ImportItem meets are caught there and do not come
// up to this prompt.
void BrinmoorImport::Step(const std::function<void()>& step, bool& ended, bool& stop)
{
    if (stop)
        return;
    bool retried = false;
    for (;;) {
        try {
            step();
            return;
        } catch (const PassError& e) {
            // A log left open by a step: closed and the step tried once more.
            if (e.number == cv::ErrFileAlreadyOpen && !retried) {
                retried = true;
                FlushLog();
                if (m_log)
                    m_log->close();
                if (m_log && !OpenLog(true))
                    m_log.reset();
                continue;
            }
            if (cv::Ask(S("An error occurred: ") + e.description + kCrLf + kCrLf + S("Attempt to proceed?"),
                    cv::PromptButtons::YesNo, cv::PromptIcon::Exclamation, S("Error"))
                == cv::PromptAnswer::No) {
                ended = false;
                stop = true;
            }
            return;
        } catch (const std::exception& e) {
            if (cv::Ask(
                    S("An error occurred: ") + QString::fromUtf8(e.what()) + kCrLf + kCrLf + S("Attempt to proceed?"),
                    cv::PromptButtons::YesNo, cv::PromptIcon::Exclamation, S("Error"))
                == cv::PromptAnswer::No) {
                ended = false;
                stop = true;
            }
            return;
        }
    }
}

// Runs a preview or an import over the loaded database and returns the texts and button states for
// the caller to show. A preview and an import take the same path through the walks, so both count
// the same references; they part in ImportItem and ImportDataFile, before anything is written to
// the project. The host must outlive the call only, as m_host is cleared at each return.
BrinmoorPassOutcome BrinmoorImport::ProcessStuff(bool preview, BrinmoorPassHost& host)
{
    BrinmoorPassOutcome out;
    out.Ended = true;
    m_host = &host;
    dataText.clear();
    duplicateCount = 0;
    duplicatesList.clear();

    const QString logPath = ImportLogPath();
    // The data folder is made before the log is opened in it. If the opening still fails, m_log is
    // dropped and the pass goes on without a log.
    cv::fs::MakeFolders(Module3::GetDataFolder(1));
    const QString resolvedLog = cv::fs::ResolvePath(logPath);
    m_logBuffer.clear();
    m_log = std::make_unique<QFile>(resolvedLog.isEmpty() ? logPath : resolvedLog);
    if (!OpenLog(false))
        m_log.reset();
    const QString now
        = QLocale(QLocale::English, QLocale::UnitedStates).toString(cv::CurrentClock().Now(), S("M/d/yyyy h:mm:ss AP"));
    Log(QString());
    Log(QString());
    Log(S("BRINMOOR IMPORT LOG FILE"));
    Log(S("======================"));
    Log(QString());
    Log(S("Import attempted: ") + now);
    Log(S("Filename: ") + familyFile);
    Log(QString());
    Log(QString());

    // Clears a cancel left from an earlier pass but keeps a request to abandon. The pass sets the
    // flag nowhere else, so a cancel comes from outside, and the tests that follow ProcessEvents
    // are where it takes hold.
    cancelFlag = abandonFlag;
    // The pass looks up every reference in a few picture folders: each
    // folder's listing is read once for all of them.
    const cv::fs::LookupBurst burst;
    // What a pass learnt of the disk is for that pass only.
    struct PassProbes {
        BrinmoorImport& import;
        explicit PassProbes(BrinmoorImport& i) : import(i) { import.m_passRunning = true; }
        ~PassProbes()
        {
            import.m_passRunning = false;
            import.m_probed.clear();
            import.m_files.Clear();
            import.m_searches.clear();
        }
    } probes(*this);
    host.BeginPass();
    host.ShowWorking(preview ? S("Calculating space needed...") : S("Preparing to import..."));
    host.ProcessEvents();

    errorCount = 0;
    errorText.clear();
    previewFlag = preview;
    totalBytes = 0;
    foundCount = 0;
    missingCount = 0;
    missingList.clear();
    // No total gives -1 tenths, so the first file found is sure to update the space label.
    m_shownSpaceTenths = -1;
    // The folder names are forgotten so that this pass makes its own folders when the first item
    // needs them. If they were kept, items could be filed under folders of an earlier pass.
    mainFolder.clear();
    m_personFolder.clear();
    m_locationsFolder.clear();
    m_templesFolder.clear();
    m_lastPerson.clear();
    m_marriageFolders.clear();
    m_workingMessage.clear();

    bool stop = false;
    bool ended = true;
    Log(S("IMPORTING MASTER LIST ITEMS --"));
    if (options.DataFile)
        Step([this] { ImportDataFile(); }, ended, stop);
    // Without an open database the walks are left out, and only the data file can be taken.
    if (options.AnyMedia() && m_t) {
        Step([this] { ImportMasterLists(); }, ended, stop);
        if (!cancelFlag) {
            Step(
                [this] {
                    m_t->BR->SetIndex(S("IDIROrder"));
                    m_t->SX->SetIndex(S("IDIMETypeOrder"));
                    m_t->NX->SetIndex(S("IDIROrder"));
                    m_t->CR->SetIndex(S("IDIR"));
                    m_t->ER->SetIndex(S("IDIREventSD"));
                    m_t->IRSeek->SetIndex(S("IDIR"));
                    // IR is the cursor of the outer walk, here in the order of its LastFirst
                    // index. The person methods read the current row from it, so they must not
                    // move it or change its index; lookups of other persons go through IRSeek.
                    m_t->IR->SetIndex(S("LastFirst"));
                    m_t->IR->MoveFirst();
                },
                ended, stop);
            jet::JetTable& ir = *m_t->IR;
            while (!stop && !cancelFlag && !ir.AtEnd()) {
                Step([this] { ImportPerson(); }, ended, stop);
                if (stop || cancelFlag)
                    break;
                // Moving on is a step of its own, so that an error in it is put to the user in the
                // same way as one in the import of a person.
                Step([&ir] { ir.MoveNext(); }, ended, stop);
            }
        }
    }
    // An abandoned pass, or one the user stopped after an error, ends here with Ended false.
    // EndPass is not called and no data or reload file is written, though files already copied
    // stay.
    if (!ended || abandonFlag) {
        CloseLog();
        m_host = nullptr;
        out.Ended = false;
        return out;
    }

    out.WorkingText = cancelFlag ? S("Canceled.") : S("Finished.");
    host.ShowWorking(out.WorkingText);
    host.EndPass();
    host.ProcessEvents();

    // Nothing was counted, so there is nothing to finish. This is tested before the preview and
    // cancel cases and therefore also covers a cancel that came before the first file was found.
    if (totalBytes == 0) {
        out.PaneText = S("Nothing found to import with the selected options.") + kCrLf
            + S("Click \"Back\" to change options and try again.");
        out.ViewLogVisible = false;
        out.NextEnabled = false;
        CloseLog();
        m_host = nullptr;
        return out;
    }
    if (preview) {
        out.PreviewMessage = S("Click \"Finish\" to perform the import.");
        CloseLog();
        m_host = nullptr;
        return out;
    }
    if (!cancelFlag)
        host.ShowProgress(100);
    out.PreviewMessage = cancelFlag ? S("Import Canceled.") : S("Import complete!");
    // The three blocks that follow overwrite one another, so the most serious message wins: errors
    // over missing files, and missing files over duplicates. With 2 duplicates and 1 missing file
    // the pane reads "1 multimedia file couldn't be found."
    if (duplicateCount > 0) {
        out.PaneText = S("There ") + (duplicateCount == 1 ? S("was") : S("were")) + S(" ")
            + QString::number(duplicateCount) + S(" duplicate file") + Plural(duplicateCount) + S(" found.");
        out.ViewLogVisible = false;
    }
    if (missingCount > 0) {
        out.PaneText
            = QString::number(missingCount) + S(" multimedia file") + Plural(missingCount) + S(" couldn't be found.");
        out.ViewLogVisible = true;
    }
    if (errorCount > 0) {
        out.PaneText = QString::number(errorCount) + S(" error message") + Plural(errorCount);
        out.ViewLogVisible = true;
    }
    // Set for a cancelled import too: files may have been copied by then, and the data and reload
    // files are still written so that the project covers them.
    doneFlag = true;
    const int depth = mdlFileFormat::RecordDepth;
    // RecordDepth is shared by all that write records, so it is set to 0 for this one top-level
    // field and then put back.
    mdlFileFormat::RecordDepth = 0;
    dataText += mdlFileFormat::FieldLine(S("ScrapbookFolder"), mainFolder, mdlFileFormat::LineMode::OneLine);
    mdlFileFormat::RecordDepth = depth;
    // SaveFile ends the text with a line break of its own.
    QString data = dataText;
    if (data.endsWith(kCrLf))
        data.chop(2);
    mdlFileFormat::SaveFile(projectFolder + S("/Brinmoor_data.knvl"), data);
    const AppendResult reload = WriteReloadFile(projectFolder, S("Brinmoor"));
    // A reload file that could not be written is logged as an error but does not undo the import.
    if (!reload.ok)
        mdlImportsError::LogError(
            reload.errorNumber, reload.message, S("ProcessStuff"), projectFolder + S("/reload.txt"), false);
    CloseLog();
    m_host = nullptr;
    return out;
}

// Copies the family file itself into the main folder and records it there. A preview only adds its
// size. Errors are thrown with Fail and reach the user through Step, unlike those of media files,
// which ImportItem collects.
void BrinmoorImport::ImportDataFile()
{
    const cv::fs::Info info = cv::fs::Stat(familyFile);
    if (info.kind != cv::fs::Kind::File)
        Fail(cv::ErrFileNotFound);
    totalBytes += info.size;
    if (previewFlag) {
        m_host->ShowSpace(FormatMB(totalBytes));
        m_host->ProcessEvents();
        return;
    }
    // The main folder is made by whichever comes first, this step or the first media item in
    // TargetFolder, and then shared by both.
    if (mainFolder.isEmpty())
        mainFolder = NewFolder(kRootParent, kMainTitle);
    if (mainFolder.isEmpty())
        Fail(cv::ErrPathNotFound);
    const QString name = BareName(familyFile);
    const QString folder = FilesFolder(projectFolder) + QLatin1Char('/') + mainFolder;
    const cv::fs::Result copied = cv::fs::CopyFile(familyFile, folder + QLatin1Char('/') + name);
    // Done before the result is tested, so the remembered listing is dropped whether or not the
    // copy succeeded.
    m_files.ForgetFolder(folder);
    if (!copied.ok)
        Fail(copied.errorNumber, copied.message);
    const AppendResult r = AppendRecordText(ItemListPath(folder),
        RecordText(S("File"),
            {
                {S("filename"), name},
                {S("title"), mdlImportsError::StripControlChars(mdlKNVL::StripExtension(name))},
                {S("description"), S("Brinmoor Data File")},
                {S("original filename"), familyFile},
            }));
    if (!r.ok)
        Fail(r.errorNumber, r.message);
    const int depth = mdlFileFormat::RecordDepth;
    mdlFileFormat::RecordDepth = 0;
    dataText += mdlFileFormat::FieldLine(
        S("DataFile"), mainFolder + QLatin1Char('\\') + name, mdlFileFormat::LineMode::OneLine);
    mdlFileFormat::RecordDepth = depth;
}

// Takes the rows of tblBR that belong to locations (owner type 71) or temples (72) and not to a
// person. One walk over the whole table serves both, which is why it runs without an index. The
// kinds 2 and 3 lead to the Locations and Temples folders.
void BrinmoorImport::ImportMasterLists()
{
    const bool locations = options.ItemLocation;
    const bool temples = options.ItemTemple;
    if (!locations && !temples)
        return;
    m_workingMessage = locations && temples ? S("Searching for temple and location files...")
        : locations                         ? S("Searching for location files...")
                                            : S("Searching for temple files...");
    m_host->ShowWorking(m_workingMessage);
    m_host->ProcessEvents();
    jet::JetTable& br = *m_t->BR;
    br.SetIndex(QString());
    for (br.MoveFirst(); !br.AtEnd(); br.MoveNext()) {
        const qint64 owner = br.Integer(m_t->br.IDTYPE);
        if (owner == 71 && locations)
            ImportItem(2);
        else if (owner == 72 && temples)
            ImportItem(3);
        m_host->ProcessEvents();
        if (cancelFlag)
            return;
    }
}

// Imports what hangs on the person IR stands on, group by group as the options ask. After each
// group cancelFlag is tested, so a cancel is not followed by a search in the next one; the last
// group needs no test.
void BrinmoorImport::ImportPerson()
{
    jet::JetTable& ir = *m_t->IR;
    const qint64 id = ir.Integer(m_t->ir.IDIR);
    const QString name = ir.Text(m_t->ir.GivenName) + QLatin1Char(' ') + ir.Text(m_t->ir.Surname);
    // An index out of range gives column -1, which reads as empty, so no person then counts as
    // tagged.
    const int tag = options.TagIndex >= 0 && options.TagIndex < 9 ? m_t->ir.Tag[options.TagIndex] : -1;
    // A person is taken if the id is not 0 and either all are wanted or the chosen tag column
    // holds 1.
    const bool taken = id != 0 && (options.ImportAll || ir.Integer(tag) == 1);
    if (!taken) {
        Log(S("SKIPPING ITEMS FOR ") + name + S("..."));
        return;
    }
    Log(QString());
    Log(S("IMPORTING ITEMS FOR ") + name + S("..."));
    m_workingMessage = S("Searching for files on ") + name + S("...");
    m_host->ShowWorking(m_workingMessage);
    m_host->ProcessEvents();
    if (options.ItemIndividual)
        ImportIndividualFileType(0);
    if (cancelFlag)
        return;
    if (options.ItemIndividualEvents) {
        for (int kind : {1, 2, 3, 4}) {
            ImportIndividualFileType(kind);
            if (cancelFlag)
                return;
        }
        ImportIndividualEvents();
        if (cancelFlag)
            return;
    }
    if (options.ItemMailingAddress) {
        // The rows belong to the address and not to the person, so persons with the same IDAR
        // reach the same files. In a shared main folder the second one finds the copy already
        // there and ImportItem counts a duplicate.
        ImportOwnerRows(70, ir.Integer(m_t->ir.IDAR), PersonKind());
        if (cancelFlag)
            return;
    }
    if (options.ItemSourceCitation || options.ItemMasterSources) {
        ImportSources();
        if (cancelFlag)
            return;
    }
    if (options.ItemMarriage || options.ItemMarriageEvents)
        ImportMarriageAndMarEvents();
}

// Imports the media rows of one owner, named by its type and id together, into folders of the
// given kind. The numbers passed in are 20 for a marriage, 30 for an event, 40 and 41 for master
// sources and citations, and 70 for an address. The index is set on each call, as
// ImportMasterLists leaves the table without one.
void BrinmoorImport::ImportOwnerRows(int ownerKind, qint64 ownerId, int kind)
{
    jet::JetTable& br = *m_t->BR;
    br.SetIndex(QStringLiteral("IDIROrder"));
    // The seek stops at the first row at or after the key, which may belong to another owner. If
    // event 512 has no rows it can land on event 513, and the loop condition then ends the walk
    // before anything is imported.
    if (!br.Seek(jet::JetTable::SeekKind::AtLeast, {ownerKind, ownerId, 0}))
        return;
    for (; !br.AtEnd() && br.Integer(m_t->br.IDTYPE) == ownerKind && br.Integer(m_t->br.IDIR) == ownerId;
         br.MoveNext()) {
        ImportItem(kind);
        m_host->ProcessEvents();
        if (cancelFlag)
            return;
    }
}

// Like ImportOwnerRows for the current person, except that the row with idbr 1 is passed over. The
// continue still goes through MoveNext, so the walk does not stick on that row.
void BrinmoorImport::ImportIndividualFileType(int ownerKind)
{
    jet::JetTable& br = *m_t->BR;
    const qint64 person = m_t->IR->Integer(m_t->ir.IDIR);
    br.SetIndex(QStringLiteral("IDIROrder"));
    if (!br.Seek(jet::JetTable::SeekKind::AtLeast, {ownerKind, person, 0}))
        return;
    for (; !br.AtEnd() && br.Integer(m_t->br.IDTYPE) == ownerKind && br.Integer(m_t->br.IDIR) == person;
         br.MoveNext()) {
        if (br.Integer(m_t->br.idbr) == 1)
            continue;
        ImportItem(PersonKind());
        m_host->ProcessEvents();
        if (cancelFlag)
            return;
    }
}

// Events of a person are the tblER rows of type 0 with the person's id. Each leads on to its media
// rows through its own id, IDER, under owner type 30. The nested walk moves only the tblBR cursor,
// so this one keeps its place.
void BrinmoorImport::ImportIndividualEvents()
{
    jet::JetTable& er = *m_t->ER;
    const qint64 person = m_t->IR->Integer(m_t->ir.IDIR);
    er.SetIndex(QStringLiteral("IDIREventSD"));
    if (!er.Seek(jet::JetTable::SeekKind::AtLeast, {0, person, kLowKey}))
        return;
    for (; !er.AtEnd() && er.Integer(m_t->er.IDType) == 0 && er.Integer(m_t->er.IDIR) == person; er.MoveNext()) {
        ImportOwnerRows(30, er.Integer(m_t->er.IDER), PersonKind());
        if (cancelFlag)
            return;
    }
}

// Goes through the marriages in which the person is the husband, then those as wife. If both
// spouses are taken, a marriage is met twice: with separate marriage folders the second visit
// finds the files already copied and counts duplicates, while with person folders each visit files
// them under the spouse being walked.
void BrinmoorImport::ImportMarriageAndMarEvents()
{
    jet::JetTable& mr = *m_t->MR;
    const qint64 person = m_t->IR->Integer(m_t->ir.IDIR);
    for (const bool husband : {true, false}) {
        mr.SetIndex(husband ? QStringLiteral("IDIRHusbOrder") : QStringLiteral("IDIRWifeOrder"));
        if (!mr.Seek(jet::JetTable::SeekKind::AtLeast, {person, 0}))
            continue;
        const int spouse = husband ? m_t->mr.IDIRHusb : m_t->mr.IDIRWife;
        for (; !mr.AtEnd() && mr.Integer(spouse) == person; mr.MoveNext()) {
            // Both calls read the marriage from the current row of MR, and so does TargetFolder
            // when it names a marriage folder. Nothing they call may move that cursor.
            if (options.ItemMarriage)
                ImportMarriageAndMarEventsSpecific(20);
            if (cancelFlag)
                return;
            if (options.ItemMarriageEvents)
                ImportMarriageAndMarEventsSpecific(30);
            if (cancelFlag)
                return;
        }
    }
}

// With 20 it takes the media of the marriage itself, with any other value the media of its events.
// Those are the tblER rows of type 20 whose IDIR column holds the marriage id in place of a
// person's.
void BrinmoorImport::ImportMarriageAndMarEventsSpecific(int which)
{
    // Without subfolders everything goes to the main folder (4). With them, marriage items go to a
    // folder per marriage (6) or into the current person's folder (5).
    const int kind = !options.Subfolders ? 4 : (options.SeparateMarriage ? 6 : 5);
    const qint64 marriage = m_t->MR->Integer(m_t->mr.IDMR);
    if (which == 20) {
        ImportOwnerRows(20, marriage, kind);
        return;
    }
    jet::JetTable& er = *m_t->ER;
    er.SetIndex(QStringLiteral("IDIREventSD"));
    if (!er.Seek(jet::JetTable::SeekKind::AtLeast, {20, marriage, kLowKey}))
        return;
    for (; !er.AtEnd() && er.Integer(m_t->er.IDType) == 20 && er.Integer(m_t->er.IDIR) == marriage; er.MoveNext()) {
        ImportOwnerRows(30, er.Integer(m_t->er.IDER), kind);
        if (cancelFlag)
            return;
    }
}

// Builds the title from the names of both spouses. It looks them up with IRSeek, because moving IR
// would lose the person the pass has reached.
QString BrinmoorImport::MarriageFolderName()
{
    jet::JetTable& ir = *m_t->IRSeek;
    ir.SetIndex(S("IDIR"));
    if (!ir.Seek(m_t->MR->Integer(m_t->mr.IDIRHusb)))
        return S("(husband not found)");
    // The husband's name has to be copied out before the second seek, which moves the same cursor
    // to the wife.
    QString title = S("Marriage: ") + ir.Text(m_t->ir.Surname) + S(", ") + ir.Text(m_t->ir.GivenName);
    if (!ir.Seek(m_t->MR->Integer(m_t->mr.IDIRWife)))
        return S("(wife not found)");
    return title + S(" and ") + ir.Text(m_t->ir.Surname) + S(", ") + ir.Text(m_t->ir.GivenName);
}

// Follows the citations of one owner whose type is among those given. The types are needed because
// IDIME holds ids from several tables: person 12 and marriage 12 both have 12 there, and only the
// type tells their citations apart.
void BrinmoorImport::CitationsOf(qint64 ownerId, const QList<int>& types)
{
    jet::JetTable& sx = *m_t->SX;
    sx.SetIndex(QStringLiteral("IDIMETypeOrder"));
    if (!sx.Seek(jet::JetTable::SeekKind::AtLeast, {ownerId, 0, 0}))
        return;
    for (; !sx.AtEnd() && sx.Integer(m_t->sx.IDIME) == ownerId; sx.MoveNext()) {
        if (!types.contains(int(sx.Integer(m_t->sx.Type))))
            continue;
        GetSXFiles();
        if (cancelFlag)
            return;
    }
}

// Collects citations from all the places that belong to the person: the person's own row, the rows
// in tblNX and tblCR, the marriages, and the events of person and marriages. Each call passes the
// type numbers that go with the table its id comes from; a wrong list would pick up citations of
// an unrelated owner with the same id.
void BrinmoorImport::ImportSources()
{
    const qint64 person = m_t->IR->Integer(m_t->ir.IDIR);
    CitationsOf(person, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 15, 16});
    if (cancelFlag)
        return;
    jet::JetTable& nx = *m_t->NX;
    nx.SetIndex(QStringLiteral("IDIROrder"));
    if (nx.Seek(jet::JetTable::SeekKind::AtLeast, {person, 0})) {
        for (; !nx.AtEnd() && nx.Integer(m_t->nx.IDIR) == person && !cancelFlag; nx.MoveNext())
            CitationsOf(nx.Integer(m_t->nx.IDNX), {10});
    }
    jet::JetTable& cr = *m_t->CR;
    cr.SetIndex(QStringLiteral("IDIR"));
    if (!cancelFlag && cr.Seek(jet::JetTable::SeekKind::AtLeast, {person})) {
        for (; !cr.AtEnd() && cr.Integer(m_t->cr.IDIR) == person && !cancelFlag; cr.MoveNext())
            CitationsOf(cr.Integer(m_t->cr.IDCR), {11, 12, 13, 17});
    }
    // Marriages with the person as husband, then as wife; the events of
    // those marriages carry the marriage-event citations.
    QList<qint64> marriages;
    jet::JetTable& mr = *m_t->MR;
    for (const bool husband : {true, false}) {
        mr.SetIndex(husband ? QStringLiteral("IDIRHusbOrder") : QStringLiteral("IDIRWifeOrder"));
        if (!mr.Seek(jet::JetTable::SeekKind::AtLeast, {person, 0}))
            continue;
        const int spouse = husband ? m_t->mr.IDIRHusb : m_t->mr.IDIRWife;
        for (; !mr.AtEnd() && mr.Integer(spouse) == person; mr.MoveNext())
            marriages.append(mr.Integer(m_t->mr.IDMR));
    }
    for (qint64 m : marriages) {
        if (cancelFlag)
            return;
        CitationsOf(m, {18, 20, 21});
    }
    jet::JetTable& er = *m_t->ER;
    // Returns the event ids of one owner, type 0 for a person and 20 for a marriage. The walk of
    // tblER is finished before any citation is followed.
    auto eventsOf = [&](int ownerKind, qint64 owner) {
        QList<qint64> events;
        er.SetIndex(QStringLiteral("IDIREventSD"));
        if (er.Seek(jet::JetTable::SeekKind::AtLeast, {qint64(ownerKind), owner, kLowKey})) {
            for (; !er.AtEnd() && er.Integer(m_t->er.IDType) == ownerKind && er.Integer(m_t->er.IDIR) == owner;
                 er.MoveNext())
                events.append(er.Integer(m_t->er.IDER));
        }
        return events;
    };
    for (qint64 e : eventsOf(0, person)) {
        if (cancelFlag)
            return;
        CitationsOf(e, {30});
    }
    for (qint64 m : marriages) {
        for (qint64 e : eventsOf(20, m)) {
            if (cancelFlag)
                return;
            CitationsOf(e, {31});
        }
    }
}

// Works on the citation SX stands on. The citation's own media hang on IDSX under owner type 41,
// those of the master source it cites on IDSR under type 40. Several citations can share a source,
// whose files are then met again. An error is shown and counted, and CitationsOf goes on to the
// next citation.
void BrinmoorImport::GetSXFiles()
{
    try {
        jet::JetTable& sx = *m_t->SX;
        if (options.ItemSourceCitation)
            ImportOwnerRows(41, sx.Integer(m_t->sx.IDSX), PersonKind());
        if (cancelFlag)
            return;
        if (options.ItemMasterSources)
            ImportOwnerRows(40, sx.Integer(m_t->sx.IDSR), PersonKind());
    } catch (const std::exception& e) {
        const QString text = QString::fromUtf8(e.what());
        cv::ShowMessage(S("Error getting SX files: ") + text);
        ++errorCount;
        errorText += S("     Error getting SX files: ") + text + kCrLf;
    }
}

// Returns the folder for an item, relative to the project's files folder, and creates it on first
// need. An empty result means that it could not be made, or that the kind is unknown. Kind 5 reads
// the current row of IR and kind 6 that of MR, so those cursors must stand on the owner of the
// item.
QString BrinmoorImport::TargetFolder(int kind, const QString& letter)
{
    if (mainFolder.isEmpty())
        mainFolder = NewFolder(kRootParent, kMainTitle);
    if (mainFolder.isEmpty())
        return QString();
    switch (kind) {
    case 4:
        return mainFolder;
    case 5: {
        jet::JetTable& ir = *m_t->IR;
        const QString person = ir.Text(m_t->ir.IDIR);
        // Compares the id and not the name, so two persons of the same name each get a folder made
        // for them. Only the last person is remembered, which is enough because the pass finishes
        // one person before it moves on.
        if (person != m_lastPerson || m_personFolder.isEmpty()) {
            m_personFolder = NewFolder(mainFolder, ir.Text(m_t->ir.Surname) + S(", ") + ir.Text(m_t->ir.GivenName));
            m_lastPerson = person;
        }
        return m_personFolder;
    }
    case 6: {
        // The letter keeps pictures apart from sound and video: marriage 12 has the keys "12P" and
        // "12M", each with its own folder entry.
        const QString key = m_t->MR->Text(m_t->mr.IDMR) + letter;
        if (!m_marriageFolders.contains(key))
            m_marriageFolders.insert(key, NewFolder(mainFolder, MarriageFolderName()));
        return m_marriageFolders.value(key);
    }
    case 2:
        if (m_locationsFolder.isEmpty())
            m_locationsFolder = NewFolder(mainFolder, S("Locations"));
        return m_locationsFolder;
    case 3:
        if (m_templesFolder.isEmpty())
            m_templesFolder = NewFolder(mainFolder, S("Temples"));
        return m_templesFolder;
    default:
        return QString();
    }
}

// Imports the media row BR stands on: finds the file, counts it, and outside a preview copies it
// and appends its record. Callers are in the middle of a walk over BR, so nothing here may move
// it. A failure is noted in errorText and does not leave the method, so one bad file does not end
// the walk.
void BrinmoorImport::ImportItem(int kind)
{
    jet::JetTable& br = *m_t->BR;
    const auto& c = m_t->br;
    const qint64 type = br.Integer(c.PicType);
    // Rows of another media type than picture, sound and video have no place
    // among the items; they are left out like an unticked type.
    if (type < 0 || type > 2 || (type == 0 && !options.Pictures) || (type == 1 && !options.Sound)
        || (type == 2 && !options.Video))
        return;
    QString fileName;
    try {
        const QString picture = br.Text(c.PicName);
        const QString sound = br.Text(c.PicSoundName);
        Log(QStringLiteral("   Attempting to import item: ") + br.Text(c.PicType) + QLatin1Char(' ') + picture
            + QLatin1Char(' ') + br.Text(c.IDBPPic) + QLatin1Char(' ') + sound + QLatin1Char(' ')
            + br.Text(c.IDBPSound));
        // Pictures keep their name and folder id in PicName and IDBPPic, while sound and video
        // share PicSoundName and IDBPSound.
        fileName = type == 0 ? picture : sound;
        const qint32 folderId = qint32(type == 0 ? br.Integer(c.IDBPPic) : br.Integer(c.IDBPSound));
        // A blank name is not searched for, as joined to a folder it would only give the folder
        // itself. It goes straight to the missing files.
        const QString source = fileName.trimmed().isEmpty() ? QString() : FindFileSource(fileName, folderId);
        if (source.isEmpty()) {
            // Counts references and not files: a missing picture that three persons refer to adds
            // 3 here and three lines to the list.
            ++missingCount;
            missingList += QStringLiteral("     ") + QString::number(folderId) + QLatin1Char(' ') + fileName + kCrLf;
            return;
        }
        ++foundCount;
        totalBytes += m_foundSize;
        m_host->ShowCount(FormatCount(foundCount));
        // The space label changes in tenths of a megabyte, far less often
        // than the count.
        if (const qint64 tenths = SpaceTenths(totalBytes); tenths != m_shownSpaceTenths) {
            m_shownSpaceTenths = tenths;
            m_host->ShowSpace(FormatMB(totalBytes));
        }
        // A preview stops here, before folders are made or duplicates are looked for, so its
        // totals include repeated references to one file.
        if (previewFlag)
            return;
        // The share of the estimate done so far: 30 MB of 120 MB gives 25. The minimum keeps it at
        // 100 if more turns up than was estimated, and the test for 0 avoids a division by zero.
        m_host->ShowProgress(
            estimateBytes > 0 ? float(std::min(100.0, double(totalBytes) / double(estimateBytes) * 100.0)) : 0.0f);
        const QString letter = type == 0 ? QStringLiteral("P") : QStringLiteral("M");
        const QString folder = TargetFolder(kind, letter);
        if (folder.isEmpty())
            Fail(cv::ErrPathNotFound);
        const QString directory = FilesFolder(projectFolder) + QLatin1Char('/') + folder;
        const QString name = BareName(fileName);
        const QString target = directory + QLatin1Char('/') + name;
        // Whatever already has this name in the target folder makes the item a duplicate. It is
        // taken out of foundCount again, but its bytes stay in totalBytes, just as a preview
        // counts them.
        if (cv::fs::Stat(target).kind != cv::fs::Kind::Missing) {
            ++duplicateCount;
            --foundCount;
            duplicatesList += QStringLiteral("     ") + fileName + kCrLf;
            return;
        }
        m_host->ShowWorking(m_workingMessage + QStringLiteral("Copying ") + name);
        m_host->ProcessEvents();
        const cv::fs::Result copied = cv::fs::CopyFile(source, target);
        m_host->ShowWorking(m_workingMessage);
        m_host->ProcessEvents();
        if (!copied.ok)
            Fail(copied.errorNumber, copied.message);
        // An empty title or description is recorded as "(none)"; an empty date stays empty.
        auto orNone = [](const QString& v) { return v.isEmpty() ? QStringLiteral("(none)") : v; };
        const AppendResult r = AppendRecordText(ItemListPath(directory),
            RecordText(QStringLiteral("File"),
                {
                    {QStringLiteral("filename"), name},
                    {QStringLiteral("title"),
                        orNone(mdlImportsError::StripControlChars(br.Text(c.PicCaption).trimmed()))},
                    {QStringLiteral("description"),
                        orNone(mdlImportsError::StripControlChars(br.Text(c.PicDesc).trimmed())),
                        mdlFileFormat::LineMode::MultiLine},
                    {QStringLiteral("original filename"), source},
                    {QStringLiteral("date"), mdlImportsError::StripControlChars(br.Text(c.PicDate))},
                }));
        if (!r.ok)
            Fail(r.errorNumber, r.message);
        if (mdlKNVL::GetFileClass(name) == mdlKNVL::FileClass(1))
            Createthumbnail(target);
        // The folder has a new file and perhaps a thumbnail now, so the listing remembered for it
        // no longer holds.
        m_files.ForgetFolder(directory);
    } catch (const PassError& e) {
        ++errorCount;
        errorText += QStringLiteral("     Error importing ") + fileName + QStringLiteral(": ") + e.description + kCrLf;
    } catch (const std::exception& e) {
        ++errorCount;
        errorText += QStringLiteral("     Error importing ") + fileName + QStringLiteral(": ")
            + QString::fromUtf8(e.what()) + kCrLf;
    }
}

// --- The log view ------------------------------------------------------------

QString BrinmoorImport::ViewLogText() const
{
    QString text;
    const QString gap = kCrLf + kCrLf + kCrLf;
    if (!errorText.isEmpty())
        text += S("The following errors occurred:") + kCrLf + errorText + gap;
    if (!missingList.isEmpty())
        text += S("The following files couldn't be found to import:") + kCrLf + missingList + gap;
    if (!duplicatesList.isEmpty())
        text += S("The following files are duplicates.  In other words, the same file is referenced in more than "
                  "one place in Brinmoor, so it was only imported once.")
            + kCrLf + duplicatesList + gap;
    return text.isEmpty() ? S("(No informational messages.)") : text;
}

// Replaces the file from an earlier call and returns its path, or an empty string if it could not
// be saved, which the caller has to test before opening it.
QString BrinmoorImport::WriteViewLog() const
{
    const QString path = projectFolder + S("/Brinmoor_error.txt");
    cv::fs::RemoveFile(path);
    return mdlFileFormat::SaveFile(path, ViewLogText()) ? path : QString();
}

} // namespace cv::importers
