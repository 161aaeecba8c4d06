/*
 * Reads a Raredo Tree Maker file and copies its scrapbook pictures, embedded files and notes into
 * a project. LoadStuff opens the compound file, extracts its database streams to temporary files
 * and fills the table of people that the later steps index by person number. DoPreview then runs
 * over the chosen people, through GrabPictures and TryToAdd, once to count items and again to
 * write them; the count from the first pass is the progress total of the second. WriteResults and
 * WriteErrorLog save the text gathered in dataRecordText and errorLogText. The host and choices
 * pointers are set only while DoPreview runs.
 */
#include "FtmImport.h"

#include "CompoundStorage.h"
#include "ErrorReport.h"
#include "FileSystem.h"
#include "FtwFileCheck.h"
#include "ImportHandOff.h"
#include "ImportRecords.h"
#include "ImportThumbnails.h"
#include "Module3.h"
#include "RaisedError.h"
#include "SettingsStore.h"
#include "mdlFileFormat.h"
#include "mdlImportsError.h"
#include "mdlKNVL.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QProcessEnvironment>
#include <QtEndian>

namespace cv::importers::ftm {

namespace {

QString S(const char* s)
{
    return QString::fromUtf8(s);
}

const QString kCrLf = QStringLiteral("\r\n");
const QString kFive = QStringLiteral("     ");
const QString kApp = QStringLiteral("Corvanta");
const QString kSection = QStringLiteral("Raredo Tree Maker Import");
const QString kInvalid = QStringLiteral("This doesn't appear to be a valid Raredo Tree Maker file.");
const QString kInUse = QStringLiteral("This file is in use by another program.  Please close that and try again.");

// A name from the file that becomes part of a file name on disk: no
// separator, NUL, control character or "..", and not empty.
bool BareName(const QString& name)
{
    // The ".." test works on the whole text, so "a..b" is refused as well as "../a". The empty
    // test matters to TryToAdd, where a malformed entry leaves the storage name empty and has to
    // fail here.
    if (name.isEmpty() || name.contains(QLatin1String("..")))
        return false;
    for (QChar c : name)
        if (c.unicode() < 32 || c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() == 127)
            return false;
    return true;
}

// An extension keeps its letters and digits.
QString CleanExtension(const QString& ext)
{
    // Only ASCII letters and digits survive, in lower case: "J-P_G" gives "jpg". The result can be
    // empty, so a caller that needs an extension must supply its own fallback.
    QString out;
    for (QChar c : ext)
        if ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            || (c >= QLatin1Char('0') && c <= QLatin1Char('9')))
            out += c;
    return out.toLower();
}

QString Utf16Text(const QByteArray& bytes)
{
    // Two bytes make one character, so an odd last byte is dropped: 7 bytes give 3 characters. The
    // string starts uninitialized, which is fine because the loop writes each position.
    QString s(bytes.size() / 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < s.size(); ++i)
        s[i] = QChar(qFromLittleEndian<quint16>(bytes.constData() + 2 * i));
    return s;
}

// XDG_DATA_DIRS is a colon-separated list in order of preference; only its first entry is used. An
// unset variable and a list starting with a colon both give the default.
QString FirstDataDir()
{
    const QString dirs = QProcessEnvironment::systemEnvironment().value(S("XDG_DATA_DIRS"));
    const QString first = dirs.section(QLatin1Char(':'), 0, 0);
    return first.isEmpty() ? S("/usr/local/share") : first;
}

QString EnvOr(const char* name, const QString& fallback)
{
    const QString v = QProcessEnvironment::systemEnvironment().value(QString::fromLatin1(name));
    return v.isEmpty() ? fallback : v;
}

// Ends the import of a single item. It doesn't derive from std::exception, so a handler for that
// type won't catch it; TryToAdd has a handler of its own for it and turns it into an error log
// entry.
struct ItemFailure {
    QString description;
};

[[noreturn]] void FailItem(const QString& description)
{
    throw ItemFailure {description};
}

// RecordDepth is shared state of mdlFileFormat, so it is set to zero for this one line and then
// put back. Callers nested in a record keep their own depth.
QString FieldAtZero(const QString& name, const QString& value)
{
    const int depth = mdlFileFormat::RecordDepth;
    mdlFileFormat::RecordDepth = 0;
    const QString line = mdlFileFormat::FieldLine(name, value, mdlFileFormat::LineMode::OneLine);
    mdlFileFormat::RecordDepth = depth;
    return line;
}

} // namespace

// Whole kilobytes plus one, so a tiny file never shows as zero: 500 bytes give 0 + 1 = 1 Kb, and
// 5000 bytes give 4 + 1 = 5 Kb. Digits are grouped by the user's locale.
QString KbText(qint64 bytes)
{
    return QLocale().toString(bytes / 1024 + 1) + S(" Kb");
}

// Takes the digits at the start and ignores the rest: " 3 levels" gives 3, and "all" or an empty
// text gives 0. Stopping at 15 digits keeps the value well inside the range of qint64.
qint64 LeadingNumber(const QString& text)
{
    const QString t = text.trimmed();
    qsizetype i = 0;
    while (i < t.size() && t[i].isDigit() && i < 15)
        ++i;
    return i == 0 ? 0 : t.left(i).toLongLong();
}

FtmImport::FtmImport() = default;
FtmImport::~FtmImport() = default;

// --- The file Raredo Tree Maker used last ---------------------------------------

QStringList FtmImport::IniBases()
{
    const QString home = QDir::homePath();
    return {EnvOr("XDG_DATA_HOME", home + S("/.local/share")), FirstDataDir(),
        EnvOr("XDG_STATE_HOME", home + S("/.local/state"))};
}

// Chooses the most recently changed FTW.ini among the bases and returns the file named by its
// LASTFILE entry. The result is empty if there is no ini file, no such entry, or the named file no
// longer exists.
QString FtmImport::GrabLastUsedFTWFile(const QStringList& bases)
{
    QString best;
    QDateTime bestTime;
    for (QString base : bases) {
        if (base.isEmpty())
            base = S("/");
        if (!base.endsWith(QLatin1Char('/')))
            base += QLatin1Char('/');
        const QString candidate = base + S("FTW/FTW.ini");
        if (!mdlKNVL::FileExists(candidate))
            continue;
        const QDateTime t = QFileInfo(cv::fs::ResolvePath(candidate)).lastModified();
        // The comparison is strict, so of two ini files with the same time the one from the
        // earlier base wins.
        if (best.isEmpty() || t > bestTime) {
            best = candidate;
            bestTime = t;
        }
    }
    if (best.isEmpty())
        return QString();
    QString text = mdlFileFormat::LoadFile(best);
    // Each kind of line break becomes the same marker, so one search finds an entry at the start
    // of a line whatever the line ending. A CR LF pair gives two markers in a row, which does no
    // harm.
    text.replace(QLatin1Char('\r'), S("~!~"));
    text.replace(QLatin1Char('\n'), S("~!~"));
    const qsizetype p = text.indexOf(S("~!~LASTFILE="));
    if (p < 0)
        return QString();
    // The search marker "~!~LASTFILE=" is 12 characters long. Starting at p + 5 steps past its own
    // leading "~!~", so q is the end of the line. With p = 40 and q = 60 the value is the 8
    // characters from 52. A missing end gives q = -1, and the test below rejects that along with
    // values shorter than 2 characters.
    const qsizetype q = text.indexOf(S("~!~"), p + 5);
    if (q < p + 14)
        return QString();
    const QString value = text.mid(p + 12, q - p - 12);
    if (value.size() < 2 || !mdlKNVL::FileExists(value))
        return QString();
    return value;
}

QString FtmImport::RememberedFile()
{
    return cv::Settings().read(kApp, kSection, S("FTW File")).value_or(QString());
}

void FtmImport::RememberFile(const QString& path)
{
    cv::Settings().write(kApp, kSection, S("FTW File"), path);
}

// The path ends in a slash, and callers append file names to it directly.
QString FtmImport::TempFolder()
{
    return Module3::GetDataFolder(1) + S("tempImport/");
}

// --- Opening and analysing ----------------------------------------------------

bool FtmImport::LoadStuff(FtmHost& host, QString* errorText)
{
    analysisProgress = 0;
    analysisError.clear();
    // The path is remembered before any check, so a file that then fails to open is remembered
    // too.
    RememberFile(ftwPath);
    bool ok = true;
    // A file another program holds is not read here; GrabDBFiles says so.
    const QString local = cv::fs::ResolvePath(ftwPath);
    if (!cv::fs::IsLocked(local)) {
        const ftw::FileCheck check = ftw::CheckFile(local);
        // Only a whole file goes on to be read. A damaged one gets its own message, while other
        // verdicts leave analysisError empty and so end in the general "not valid" text below.
        ok = check.verdict == ftw::Verdict::Whole;
        if (check.verdict == ftw::Verdict::Damaged)
            analysisError = ftw::DamagedText(ftwPath, check.damage)
                + S(" Open it in Raredo Tree Maker, or use a backup copy of it.");
    }
    if (ok) {
        ok = GrabDBFiles(host);
        host.ProcessEvents();
    }
    if (ok) {
        ok = GrabDBHeader();
        host.ProcessEvents();
    }
    if (ok) {
        ok = GrabIndividuals(host);
        host.ProcessEvents();
    }
    if (ok) {
        // The root storage has to stay open until here, because GrabIndividuals reads streams
        // through it. DoPreview opens the file again for itself.
        m_root.reset();
        return true;
    }
    if (errorText)
        *errorText = analysisError.isEmpty() ? kInvalid : analysisError;
    return false;
}

// Copies the streams whose names contain ".DB" or ".NDX" into the temporary folder, each with the
// prefix "1_". The steps after this one look for the copies by those names, so it has to run
// first. It leaves m_root open for GrabIndividuals.
bool FtmImport::GrabDBFiles(FtmHost& host)
{
    m_root.reset();
    compound::OpenError error = compound::OpenError::None;
    m_root = compound::Storage::OpenRoot(ftwPath, &error);
    if (!m_root) {
        analysisError = error == compound::OpenError::InUse ? kInUse : kInvalid;
        mdlImportsError::LogError(
            error == compound::OpenError::InUse ? 30033 : cv::ErrFileNotFound, analysisError, S("GrabDBFiles"),
            QString(), true);
        return false;
    }
    for (int index = 0;; ++index) {
        compound::ElementType type = compound::ElementType::None;
        const QString name = m_root->Directory(index, &type);
        if (type == compound::ElementType::None)
            return true;
        // Only streams can be extracted; a storage with such a name is skipped.
        if (type != compound::ElementType::Stream
            || !(name.contains(S(".DB")) || name.contains(S(".NDX"))))
            continue;
        // The stream name comes from the file and becomes part of a path on disk. A bad name costs
        // only that stream, whereas a stream that can't be read or written ends the whole
        // analysis.
        if (!BareName(name)) {
            mdlImportsError::LogError(cv::ErrBadFileNameOrNumber, S("Bad file name or number"), S("GrabDBFiles"),
                S("stream: ") + name, true);
            continue;
        }
        const auto bytes = m_root->ReadStream(name);
        if (!bytes) {
            analysisError = kInvalid;
            mdlImportsError::LogError(cv::ErrFileNotFound, S("Couldn't read the stream ") + name, S("GrabDBFiles"),
                QString(), true);
            return false;
        }
        if (!mdlKNVL::FolderExists(TempFolder()))
            mdlKNVL::MakeAllFolders(TempFolder());
        const QString path = TempFolder() + S("1_") + name;
        const cv::fs::Result w = cv::fs::WriteWholeFile(path, *bytes);
        if (!w.ok) {
            analysisError = w.message;
            mdlImportsError::LogError(w.errorNumber, w.message, S("GrabDBFiles"), QString(), true);
            return false;
        }
        // Recorded only after the write succeeded; RemoveTempFiles works from this list.
        tempFiles.append(path);
        // Extraction has no known total, so each stream adds a fixed step until the value passes
        // 51. Six streams give 49.8, the seventh brings it to 58.1, and later ones add nothing.
        if (analysisProgress < 51)
            analysisProgress += 8.3f;
    }
}

// Checks only that the extracted GENERAL.DB is there; its content is read in GrabIndividuals.
bool FtmImport::GrabDBHeader()
{
    const QString path = TempFolder() + S("1_GENERAL.DB");
    if (!mdlKNVL::FileExists(path)) {
        mdlImportsError::LogError(1, S("GENERAL.DB not found"), S("GrabDBHeader"), QString(), false);
        return false;
    }
    return true;
}

// Loads the three extracted tables into an FtmDatabase and has it build the people. It replaces
// people and personCount, and drops the child index, which was built from the old people. Finding
// no people counts as failure.
bool FtmImport::GrabIndividuals(FtmHost& host)
{
    const QString folder = TempFolder();
    for (const char* name : {"IND.DB", "AUX.DB"}) {
        if (!mdlKNVL::FileExists(folder + S("1_") + S(name))) {
            mdlImportsError::LogError(1, S(name) + S(" not found"), S("GrabIndividuals"), QString(), false);
            return false;
        }
    }
    FtmDatabase db;
    cv::fs::ReadWholeFile(folder + S("1_GENERAL.DB"), db.general);
    cv::fs::ReadWholeFile(folder + S("1_IND.DB"), db.ind);
    cv::fs::ReadWholeFile(folder + S("1_AUX.DB"), db.aux);
    compound::Storage* root = m_root.get();
    // The database holds a plain pointer to the root storage. That works because db is local to
    // this method and m_root isn't reset before it returns.
    db.readStream = [root](const QString& name) -> std::optional<QByteArray> {
        return root ? root->ReadStream(name) : std::nullopt;
    };
    personCount = db.PersonCount();
    people.clear();
    m_children.clear();
    // Besides rejecting an empty file, this keeps the percentage below from dividing by zero.
    if (personCount < 1) {
        mdlImportsError::LogError(9, S("Subscript out of range"), S("GrabIndividuals"), QString(), false);
        return false;
    }
    people = db.ReadPeople([&](qint32 n) {
        if (n % 10 == 0)
            host.ProcessEvents();
        const float p = float(n) / float(personCount) * 100.0f;
        // The host is told only when the value has moved by more than 0.4. With 100 people each
        // person is a step of 1 and is shown; with 10000 a step is 0.01 and about forty pass
        // between updates.
        if (std::abs(analysisProgress - p) > 0.4f) {
            host.ShowAnalysisProgress(p);
            analysisProgress = p;
        }
        // False asks the reader to stop, once the user has given up.
        return !abandon;
    });
    return !people.empty();
}

void FtmImport::RemoveTempFiles()
{
    for (const QString& path : std::as_const(tempFiles))
        if (!path.isEmpty() && mdlKNVL::FileExists(path))
            cv::fs::RemoveFile(path);
    tempFiles.clear();
    // QDir::rmdir removes only an empty folder, so files that aren't in the list keep the folder
    // in place.
    QDir().rmdir(cv::fs::ResolvePath(TempFolder()));
}

// --- Ancestors and descendants ---------------------------------------------------

bool FtmImport::ValidParent(qint32 p) const
{
    // Parent numbers come from the file and may be zero, out of range or point to a vacant record.
    // The limit is personCount as well as the table size, since the table is indexed from 1 and
    // may be shorter than the count after a stopped read.
    return p != 0 && p > 0 && p <= personCount && size_t(p) < people.size() && !people[size_t(p)].vacant;
}

// Turns the parent links around, once, so that finding children needs no scan of all people. An
// index that isn't empty is taken as current, so code that changes people must clear m_children.
void FtmImport::BuildChildIndex() const
{
    if (!m_children.empty() || people.empty())
        return;
    m_children.assign(people.size(), {});
    for (qint32 i = 1; i <= personCount && size_t(i) < people.size(); ++i) {
        const PersonEntry& e = people[size_t(i)];
        const qint32 f = e.fatherId, m = e.motherId;
        if (f > 0 && size_t(f) < people.size())
            m_children[size_t(f)].push_back(i);
        // A person whose father and mother carry the same number is listed under that parent once,
        // not twice.
        if (m > 0 && m != f && size_t(m) < people.size())
            m_children[size_t(m)].push_back(i);
    }
}

// Gives one step up or down: the valid parents, father first, or the children in rising number
// order. The numbers returned are always inside the people table, and CountPaths and Walk index
// their own tables with them unchecked.
QList<qint32> FtmImport::Relatives(qint32 id, bool ancestors) const
{
    QList<qint32> out;
    if (id <= 0 || size_t(id) >= people.size())
        return out;
    if (ancestors) {
        for (qint32 p : {people[size_t(id)].fatherId, people[size_t(id)].motherId})
            if (ValidParent(p))
                out.append(p);
    } else {
        BuildChildIndex();
        for (qint32 c : m_children[size_t(id)])
            out.append(c);
    }
    return out;
}

namespace {

// Counts the people above (or below) a person path by path, without
// recursion, so a long line cannot exhaust the stack. A person already on
// the current path is skipped (a damaged file's loop); a count whose walk met
// no such person does not depend on the path and is kept.
qint64 CountPaths(qint32 start, size_t size, const std::function<QList<qint32>(qint32)>& relatives)
{
    if (start <= 0 || size_t(start) >= size)
        return 0;
    // One person on the path from the start: at is the next relative to visit, acc the count
    // gathered so far, and tainted says that a loop was cut somewhere below.
    struct Frame {
        qint32 node;
        QList<qint32> next;
        qsizetype at;
        qint64 acc;
        bool tainted;
    };
    // -1 means not counted yet, as 0 is a real answer for a person without relatives.
    std::vector<qint64> memo(size, -1);
    std::vector<char> onPath(size, 0);
    std::vector<Frame> stack;
    stack.push_back({start, relatives(start), 0, 0, false});
    onPath[size_t(start)] = 1;
    qint64 result = 0;
    while (!stack.empty()) {
        Frame& f = stack.back();
        if (f.at >= f.next.size()) {
            // Both values are copied out first because pop_back destroys the frame that f refers
            // to.
            const qint64 acc = f.acc;
            const bool tainted = f.tainted;
            if (!tainted)
                memo[size_t(f.node)] = acc;
            onPath[size_t(f.node)] = 0;
            stack.pop_back();
            if (stack.empty()) {
                result = acc;
            } else {
                // A finished relative counts for itself plus everyone beyond it. With two parents
                // and four grandparents, each parent ends at 2, and the start gets (1 + 2) + (1 +
                // 2) = 6. Somebody reached along two lines is counted once for each.
                stack.back().acc += 1 + acc;
                stack.back().tainted = stack.back().tainted || tainted;
            }
            continue;
        }
        const qint32 p = f.next[f.at++];
        if (onPath[size_t(p)]) {
            // The count now depends on where the walk came from, so neither this person's total
            // nor the totals above it on the path may be kept in memo.
            f.tainted = true;
            continue;
        }
        if (memo[size_t(p)] >= 0) {
            f.acc += 1 + memo[size_t(p)];
            continue;
        }
        onPath[size_t(p)] = 1;
        QList<qint32> next = relatives(p);
        // Growing the vector can move the frames, so f must not be used after this push.
        stack.push_back({p, std::move(next), 0, 0, false});
    }
    return result;
}

} // namespace

qint64 FtmImport::FindNumAncestors(qint32 id) const
{
    return CountPaths(id, people.size(), [this](qint32 n) { return Relatives(n, true); });
}

qint64 FtmImport::FindNumDescendants(qint32 id) const
{
    return CountPaths(id, people.size(), [this](qint32 n) { return Relatives(n, false); });
}

// --- The passes -------------------------------------------------------------------

QString FtmImport::FolderPath(const QString& folder) const
{
    return FilesFolder(projectFolder) + QLatin1Char('/') + folder;
}

void FtmImport::ShowCounts()
{
    m_host->ShowFound(QString::number(itemsFound), KbText(bytesFound));
}

// Called once for each item about to be written. The total is the item count of the last preview:
// the third of 12 shows "3 of 12" and 25 percent. The percentage is capped at 100, and a total of
// zero shows 100.
void FtmImport::Progress()
{
    ++progressDone;
    const float percent = progressTotal > 0 ? std::min(100.0f, float(progressDone) / float(progressTotal) * 100.0f) : 100.0f;
    m_host->ShowImported(QString::number(progressDone) + S(" of ") + QString::number(progressTotal), percent);
}

// Runs one pass, either counting only or really importing. Both take the same route through people
// and items, so the preview count can serve as the import total; that is why the preview has to
// come first. An error that reaches this method is logged and leaves out.ended false; failures of
// single items are gathered in the error log text and don't stop the pass.
PassOutcome FtmImport::DoPreview(bool performImport, const FtmChoices& choices, FtmHost& host)
{
    PassOutcome out;
    m_host = &host;
    m_choices = &choices;
    dataRecordText.clear();
    errorLogText.clear();
    failedCount = 0;
    progressDone = 0;
    ancestorsFolder.clear();
    descendantsFolder.clear();
    itemsFound = 0;
    bytesFound = 0;
    previewOnly = !performImport;
    // Forces the child index to be built again from the current people.
    m_children.clear();
    try {
        // pullFolder isn't cleared between passes, so a repeated import goes into the folder that
        // was already made.
        if (performImport && pullFolder.isEmpty())
            pullFolder = mdlImportsError::CreateNewFolder(projectFolder, kRootParent, S("Raredo Tree Maker Import"), true);
        if (choices.dataFile) {
            const cv::fs::Info info = cv::fs::Stat(ftwPath);
            if (info.kind != cv::fs::Kind::File)
                throw cv::RaisedError(cv::ErrFileNotFound, S("DoPreview"), S("File not found"));
            if (!performImport) {
                bytesFound += info.size;
            } else {
                const QString name = QFileInfo(cv::fs::ResolvePath(ftwPath)).fileName();
                const QString folder = FolderPath(pullFolder);
                const cv::fs::Result copied = cv::fs::CopyFile(ftwPath, folder + QLatin1Char('/') + name);
                if (!copied.ok)
                    throw cv::RaisedError(copied.errorNumber, S("DoPreview"), copied.message);
                const AppendResult r = AppendRecordText(ItemListPath(folder),
                    RecordText(S("File"), {{S("filename"), name}, {S("title"), mdlKNVL::StripExtension(name)}}));
                if (!r.ok)
                    throw cv::RaisedError(r.errorNumber, S("DoPreview"), r.message);
                // The data record joins folder and file name with a backslash, unlike the paths
                // used on disk above.
                dataRecordText += FieldAtZero(S("FTWFile"), pullFolder + S("\\") + name);
            }
        }
        m_root.reset();
        compound::OpenError error = compound::OpenError::None;
        m_root = compound::Storage::OpenRoot(ftwPath, &error);
        if (!m_root)
            throw cv::RaisedError(error == compound::OpenError::InUse ? 30033 : cv::ErrFileNotFound, S("DoPreview"),
                error == compound::OpenError::InUse ? kInUse : kInvalid);
        if (choices.items) {
            if (performImport)
                scrapbookFolder = mdlImportsError::CreateNewFolder(projectFolder, pullFolder, S("Scrapbook"), true);
            dataRecordText += FieldAtZero(S("ScrapbookFolder"), performImport ? scrapbookFolder : QString());
            // 0 takes all rows, 1 the checked rows, and 2 the current person together with
            // ancestors and descendants. In the first two cases only rows with scrapbook items
            // count, so no folders are made for people without any.
            if (choices.who == 0 || choices.who == 1) {
                for (qsizetype i = 0; i < choices.rows.size() && !abandon; ++i) {
                    if ((i + 1) % 5 == 0)
                        host.ProcessEvents();
                    const GridRow& row = choices.rows[i];
                    if (!((choices.who == 0 || row.checked) && row.scrapbook > 0))
                        continue;
                    if (row.person <= 0 || size_t(row.person) >= people.size())
                        continue;
                    QString folder;
                    if (performImport)
                        folder = choices.oneFolder ? scrapbookFolder
                                                   : mdlImportsError::CreateNewFolder(projectFolder, scrapbookFolder,
                                                       people[size_t(row.person)].fullName, true);
                    GrabPictures(row.person, folder);
                }
            } else if (choices.who == 2) {
                const qint32 start = choices.currentPerson;
                if (start > 0 && size_t(start) < people.size()) {
                    QString startFolder;
                    if (performImport && !choices.oneFolder)
                        startFolder = mdlImportsError::CreateNewFolder(
                            projectFolder, scrapbookFolder, people[size_t(start)].fullName, true);
                    // Walk doesn't import the person it starts from, so that person is handled
                    // here, once, before both walks.
                    GrabPictures(start, choices.oneFolder ? scrapbookFolder : startFolder);
                    // Choice 1 leaves the ancestors out, and the test on the count avoids an empty
                    // "Ancestors" folder. The descendants below follow the same rule.
                    if (!(ancestorCount < 1 || choices.ancestorsChoice == 1) && !abandon) {
                        if (performImport && !choices.oneFolder)
                            ancestorsFolder
                                = mdlImportsError::CreateNewFolder(projectFolder, startFolder, S("Ancestors"), true);
                        Walk(start, choices.oneFolder ? scrapbookFolder : ancestorsFolder, true);
                    }
                    if (descendantCount > 0 && choices.descendantsChoice != 1 && !abandon) {
                        if (performImport && !choices.oneFolder)
                            descendantsFolder
                                = mdlImportsError::CreateNewFolder(projectFolder, startFolder, S("Descendants"), true);
                        Walk(start, choices.oneFolder ? scrapbookFolder : descendantsFolder, false);
                    }
                }
            }
        }
        if (!performImport) {
            ShowCounts();
            // Kept for the import pass, where Progress divides by it; itemsFound itself starts
            // again from zero there.
            progressTotal = itemsFound;
            if (itemsFound == 0) {
                out.previewMessage = S("No scrapbook items found to import.  Click the \"Back\" button to try a "
                                       "different file, or click \"Cancel\".");
            } else if (bytesFound == 0) {
                out.previewMessage = S("Files found weren't valid.  Maybe click the \"Back\" button and try some "
                                       "different import options.");
            } else {
                out.previewMessage = S("Click \"Finish\" to actually perform the import.");
                out.nextEnabled = true;
            }
        } else {
            out.nextEnabled = true;
        }
        m_root.reset();
        if (!errorLogText.isEmpty()) {
            // The start line is added only when something failed, so an empty errorLogText still
            // means that no item failed.
            errorLogText.prepend(S("Started ") + QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat)
                + kCrLf + kCrLf + kCrLf);
            out.errorProcessing = S("Can't import ") + QString::number(failedCount) + S(" scrapbook item")
                + AddS(failedCount) + S(".");
        }
        out.ended = true;
    } catch (const cv::RaisedError& e) {
        // The root storage is released on the error paths as well, so the file isn't held open
        // after a failed pass.
        m_root.reset();
        mdlImportsError::LogError(int(e.number()), e.description(), S("DoPreview"), QString(), false);
    } catch (const std::exception& e) {
        m_root.reset();
        mdlImportsError::LogError(cv::ErrPathFileAccess, QString::fromUtf8(e.what()), S("DoPreview"), QString(), false);
    }
    // Both point to the caller's objects and must not outlive this call.
    m_host = nullptr;
    m_choices = nullptr;
    return out;
}

// Imports the ancestors or descendants of start, depth first, with each person's folder inside
// that of the person they were reached from. Like CountPaths it uses its own stack instead of
// recursion. Somebody reached along two lines is imported once for each.
void FtmImport::Walk(qint32 start, const QString& folder, bool ancestors)
{
    const int choice = ancestors ? m_choices->ancestorsChoice : m_choices->descendantsChoice;
    const qint64 limit = LeadingNumber(ancestors ? m_choices->ancestorsText : m_choices->descendantsText);
    // A call at level L imports the relatives of its person; "Other" with n
    // stops before level n + 1.
    auto allowed = [&](qint64 level) { return !(choice == 2 && limit < level); };
    struct Frame {
        qint32 id;
        QString folder;
        qint64 level;
        QList<qint32> next;
        qsizetype at;
    };
    // Marks only the people on the current path. That is enough to stop a loop in the parent
    // links, while a person may still appear again on another line.
    std::vector<char> onPath(people.size(), 0);
    std::vector<Frame> stack;
    m_host->ProcessEvents();
    // With choice 2 and a number of 0, or text without a leading number, even the first level is
    // refused and nothing is imported.
    if (!allowed(1))
        return;
    stack.push_back({start, folder, 1, Relatives(start, ancestors), 0});
    onPath[size_t(start)] = 1;
    while (!stack.empty() && !abandon) {
        Frame& f = stack.back();
        if (f.at >= f.next.size()) {
            onPath[size_t(f.id)] = 0;
            stack.pop_back();
            continue;
        }
        const qint32 p = f.next[f.at++];
        if (onPath[size_t(p)])
            continue;
        QString own;
        if (!previewOnly && !m_choices->oneFolder)
            own = mdlImportsError::CreateNewFolder(projectFolder, f.folder, people[size_t(p)].fullName, true);
        // The relatives of start are found at level 1. With choice 2 and "2", parents are imported
        // and pushed as level 2, which lets the grandparents in; those would be level 3, and since
        // 2 < 3 they aren't pushed.
        const qint64 level = f.level + 1;
        GrabPictures(p, m_choices->oneFolder ? scrapbookFolder : own);
        m_host->ProcessEvents();
        if (allowed(level) && !abandon) {
            onPath[size_t(p)] = 1;
            QList<qint32> next = Relatives(p, ancestors);
            // The push may move the frames and leave f dangling, which is why own and level were
            // taken from it beforehand.
            stack.push_back({p, own, level, std::move(next), 0});
        }
    }
}

// Handles all scrapbook entries of one person. Errors are logged and end here, so the pass goes on
// with the next person. A person without entries is left at once, and then the note isn't saved
// either.
void FtmImport::GrabPictures(qint32 person, const QString& folder)
{
    try {
        const PersonEntry& e = people.at(size_t(person));
        if (e.itemList.isEmpty())
            return;
        const QStringList entries = e.itemList.split(kEntrySeparator);
        // A note of more than 30 characters gets its own Note.txt when each person has a folder.
        // Otherwise it is handed to TryToAdd, which uses it as the description of items that have
        // none. In one shared folder the Note.txt files of different people would collide.
        const bool noteFile = !previewOnly && e.noteText.size() > 30 && !m_choices->oneFolder;
        if (noteFile)
            mdlFileFormat::SaveFile(FolderPath(folder) + S("/Note.txt"), e.noteText);
        for (const QString& entry : entries) {
            if (abandon)
                return;
            TryToAdd(entry, e.fullName, noteFile ? QString() : e.noteText, folder);
        }
        // Note.txt gets its entry in the item list after the pictures and files.
        if (noteFile) {
            const AppendResult r = AppendRecordText(ItemListPath(FolderPath(folder)),
                RecordText(S("File"),
                    {{S("filename"), S("Note.txt")}, {S("title"), S("Note")},
                        {S("description"), S("Automatically extracted from Raredo Tree Maker file")}}));
            if (!r.ok)
                throw cv::RaisedError(r.errorNumber, S("GrabPictures"), r.message);
        }
    } catch (const cv::RaisedError& e) {
        mdlImportsError::LogError(int(e.number()), e.description(), S("GrabPictures"), QString(), false);
    } catch (const std::exception& e) {
        mdlImportsError::LogError(cv::ErrPathFileAccess, QString::fromUtf8(e.what()), S("GrabPictures"), QString(), false);
    }
}

void FtmImport::Fail(const QString& s, const QString& theName, const QString& theFolder, const QString& description)
{
    QString fields = s;
    // Puts each field of the raw entry on its own indented line in the log.
    fields.replace(kFieldSeparator, kCrLf + kFive);
    errorLogText += S("Error trying to add scrapbook item for ") + theName + S(": ") + kCrLf + kFive + description
        + kCrLf + kFive + theFolder + kCrLf + kFive + fields + kCrLf + kCrLf;
    ++failedCount;
}

// Imports one entry, or in a preview only counts it. The entry names a storage in the file, and
// the streams found there decide how it is handled. Failures go to Fail and give 0. On success the
// result is the size of the picture stream, and 0 for an embedded file.
qint64 FtmImport::TryToAdd(const QString& s, const QString& theName, const QString& theNote, const QString& theFolder)
{
    qint64 result = 0;
    const QString data = Module3::GetDataFolder(1);
    try {
        const QStringList parts = s.split(kFieldSeparator);
        QString storageName, kind, title, description, date;
        // An entry without exactly six fields leaves all of these empty; the empty storage name
        // then fails BareName, and the entry is logged as a failure.
        if (parts.size() == 6) {
            storageName = parts[0];
            kind = parts[1];
            title = parts[2];
            description = parts[4];
            date = parts[5];
        }
        if (!m_root)
            FailItem(S("The file is not open."));
        std::unique_ptr<compound::Storage> item = BareName(storageName) ? m_root->OpenStorage(storageName) : nullptr;
        if (!item)
            FailItem(S("Couldn't open the item's storage ") + storageName + S("."));
        bool image = false, objdata = false, ole = false, thumb = false, other = false;
        qint64 itemSize = 0;
        QByteArray picture;
        QString nameSource, sourcePath;
        for (int index = 0;; ++index) {
            compound::ElementType type = compound::ElementType::None;
            const QString name = item->Directory(index, &type);
            if (type == compound::ElementType::None)
                break;
            if (type != compound::ElementType::Stream)
                continue;
            // The first character is left out of the comparison unless the second is NUL, and case
            // is ignored, so a one-character prefix before "Image.db" still matches IMAGE.DB.
            // Reading goes on using the full name.
            QString compared = name;
            if (name.size() > 2 && name.at(1) != QChar(0))
                compared = name.mid(1);
            compared = compared.toUpper();
            auto read = [&]() {
                const auto bytes = item->ReadStream(name);
                if (!bytes)
                    FailItem(S("Couldn't read the stream ") + compared + S("."));
                return *bytes;
            };
            // With kind "1" the picture streams fall through to the last branch and set other,
            // which has no effect there, as that kind needs only the OLE10NATIVE stream.
            if (compared == S("IMAGE.DB") && kind != S("1")) {
                image = true;
                itemSize = item->StreamSize(name).value_or(0);
                // A preview needs only the size, so the picture data isn't loaded.
                if (!previewOnly)
                    picture = read();
            } else if (compared == S("OBJDATA.DB") && kind != S("1")) {
                objdata = true;
                // The path text starts after the first 16 bytes of the stream and is little-endian
                // UTF-16. It gives both the name for the new file and the place to look for the
                // original picture.
                const QString text = Utf16Text(read().mid(16));
                // The path ends at its NUL; what follows is not part of it.
                nameSource = NoNulls(StopAtFirstNull(text));
                sourcePath = StopAtFirstNull(text.trimmed());
            } else if (compared == S("OLE10NATIVE")) {
                const QByteArray bytes = read();
                cv::fs::RemoveFile(data + S("tempData.dat"));
                // Written in a preview too, because ProcessOle10Native reads the data back from
                // this file to check it and find its size.
                const cv::fs::Result w = cv::fs::WriteWholeFile(data + S("tempData.dat"), bytes);
                if (!w.ok)
                    FailItem(w.message);
                ole = true;
            } else if (compared == S("THUMBNAIL.DB") && kind != S("1")) {
                thumb = true;
                const cv::fs::Result w = cv::fs::WriteWholeFile(data + S("temp.bmp"), read());
                if (!w.ok)
                    FailItem(w.message);
            } else {
                other = true;
            }
        }
        item.reset();
        const QString folderPath = FolderPath(theFolder);
        // Adds a number until the name is free: "Photo.jpg", then "Photo 1.jpg", then "Photo
        // 2.jpg". Existing files are therefore not overwritten.
        auto uniqueName = [&](const QString& base, const QString& ext) {
            QString fileName = base + S(".") + ext;
            for (int n = 1; mdlKNVL::FileExists(folderPath + QLatin1Char('/') + fileName); ++n)
                fileName = base + S(" ") + QString::number(n) + S(".") + ext;
            return fileName;
        };
        // Fills gaps from the person: the name stands in for a missing title, the note for a
        // missing description. Called after the file is in place, so a failed copy leaves no
        // record behind.
        auto appendRecord = [&](const QString& object, const QString& fileName) {
            if (title.isEmpty())
                title = theName;
            if (description.isEmpty())
                description = theNote;
            const AppendResult r = AppendRecordText(ItemListPath(folderPath),
                RecordText(object,
                    {{S("filename"), fileName}, {S("title"), title},
                        {S("description"), description, mdlFileFormat::LineMode::MultiLine}, {S("date"), date}}));
            if (!r.ok)
                FailItem(r.message);
            m_host->ProcessEvents();
        };
        if (kind == S("1") && ole) {
            if (!ProcessOle10Native())
                FailItem(S("Couldn't ProcessOle10Native"));
            // An empty label is allowed and gets the default name below; a label with path parts
            // is refused.
            if (!BareName(oleLabel) && !oleLabel.isEmpty())
                FailItem(S("The item's name is not a plain file name: ") + oleLabel);
            ++itemsFound;
            bytesFound += oleDataSize;
            ShowCounts();
            if (previewOnly)
                return 0;
            Progress();
            QString base = mdlKNVL::MakeSafeName(mdlKNVL::StripExtension(oleLabel));
            if (base.isEmpty())
                base = S("Scrapbook Item");
            QString ext = CleanExtension(mdlKNVL::GetExtension(oleLabel));
            if (ext.isEmpty())
                ext = S("dat");
            if (title.isEmpty())
                title = base;
            const QString fileName = uniqueName(base, ext);
            // By now ProcessOle10Native has cut tempData.dat down to the embedded data, so a plain
            // copy gives the finished file.
            const cv::fs::Result copied
                = cv::fs::CopyFile(data + S("tempData.dat"), folderPath + QLatin1Char('/') + fileName);
            if (!copied.ok)
                FailItem(copied.message);
            appendRecord(S("File"), fileName);
        } else if (image && objdata && thumb && !other) {
            m_host->DisplayThumb(data + S("temp.bmp"));
            cv::fs::RemoveFile(data + S("temp.bmp"));
            result = itemSize;
            ++itemsFound;
            // If the original picture still exists on disk, that file is counted and copied
            // instead of the data stored in the item, and its size is the one added to bytesFound.
            const bool sourceExists = !sourcePath.isEmpty() && mdlKNVL::FileExists(sourcePath);
            bytesFound += sourceExists ? cv::fs::Stat(sourcePath).size : itemSize;
            ShowCounts();
            if (previewOnly)
                return result;
            Progress();
            QString base = mdlKNVL::MakeSafeName(mdlKNVL::GetFileNamePart(mdlKNVL::StripExtension(nameSource)));
            if (base.isEmpty())
                base = S("Picture");
            // A copy of the source file keeps that file's extension; "jpg"
            // only names the JPEG data of the item itself.
            QString ext;
            if (sourceExists)
                ext = CleanExtension(QFileInfo(cv::fs::ResolvePath(sourcePath)).suffix());
            else if (picture.size() >= 2 && quint8(picture[0]) == 0xFF && quint8(picture[1]) == 0xD8)
                ext = S("jpg");
            else
                ext = CleanExtension(mdlKNVL::GetExtension(nameSource));
            const QString fileName = uniqueName(base, ext);
            const QString target = folderPath + QLatin1Char('/') + fileName;
            const cv::fs::Result w
                = sourceExists ? cv::fs::CopyFile(sourcePath, target) : cv::fs::WriteWholeFile(target, picture);
            if (!w.ok)
                FailItem(w.message);
            appendRecord(S("Picture"), fileName);
            Createthumbnail(target);
            m_host->ProcessEvents();
        } else {
            FailItem(S("Corvanta not able to import this item."));
        }
    } catch (const ItemFailure& f) {
        Fail(s, theName, theFolder, f.description);
        return 0;
    } catch (const std::exception& e) {
        Fail(s, theName, theFolder, QString::fromUtf8(e.what()));
        return 0;
    }
    return result;
}

// Checks the layout of tempData.dat, which TryToAdd must have written just before, and sets
// oleLabel and oleDataSize. In an import it also replaces the file with the embedded data alone,
// so it can't be run twice on the same file.
bool FtmImport::ProcessOle10Native()
{
    // Cleared first, so an item that fails can't leave the label or size of the one before.
    oleDataSize = 0;
    oleLabel.clear();
    const QString path = Module3::GetDataFolder(1) + S("tempData.dat");
    QByteArray b;
    if (!cv::fs::ReadWholeFile(path, b).ok)
        return false;
    qsizetype pos = 6;
    // Reads up to the next NUL and steps past it, taking each byte as one character. Without an
    // out pointer the text is only skipped. Running into the end of the data means failure.
    auto text = [&](QString* out) {
        while (pos < b.size() && b.at(pos) != 0) {
            if (out)
                *out += QChar(quint8(b.at(pos)));
            ++pos;
        }
        if (pos >= b.size())
            return false;
        ++pos;
        return true;
    };
    QString label;
    if (!text(&label) || !text(nullptr))
        return false;
    pos += 8;
    if (pos > b.size() || !text(nullptr) || pos + 4 > b.size())
        return false;
    const qint32 length = qFromLittleEndian<qint32>(b.constData() + pos);
    pos += 4;
    // The data must be followed by exactly two more bytes. With strings of 5, 8 and 8 characters,
    // pos goes 6, 12, 21, 29, 38, the length is read at 38 and the data starts at 42; a length of
    // 100 then needs a file of 144 bytes. The negative test comes first, as the length is a signed
    // number from the file.
    if (length < 0 || length > b.size() || pos + qint64(length) + 2 != b.size())
        return false;
    oleLabel = label;
    oleDataSize = length;
    if (!previewOnly) {
        if (!cv::fs::WriteWholeFile(path, b.mid(pos, length)).ok)
            return false;
    }
    return true;
}

// Replaces the log of an earlier run and returns its path, or an empty string if it couldn't be
// saved.
QString FtmImport::WriteErrorLog() const
{
    const QString path = Module3::GetDataFolder(1) + S("FTM_error.txt");
    cv::fs::RemoveFile(path);
    return mdlFileFormat::SaveFile(path, errorLogText) ? path : QString();
}

bool FtmImport::WriteResults() const
{
    // SaveFile ends the text with a line break of its own.
    QString data = dataRecordText;
    // Two characters are the length of kCrLf; without this the file would end in an empty line.
    if (data.endsWith(kCrLf))
        data.chop(2);
    const bool saved = mdlFileFormat::SaveFile(projectFolder + S("/FTM_data.knvl"), data);
    // Written even if saving the data failed. The result is true only when both files were
    // written.
    const AppendResult reload = WriteReloadFile(projectFolder, S("FTM"));
    if (!reload.ok)
        mdlImportsError::LogError(reload.errorNumber, reload.message, S("cmdNext_Click"), projectFolder + S("/reload.txt"), false);
    return saved && reload.ok;
}

} // namespace cv::importers::ftm
