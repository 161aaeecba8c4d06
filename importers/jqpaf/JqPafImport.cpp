/*
 * Walks the people of a Lindmark or PAF database, finds the media files their records name and
 * brings those files into project folders. One walk serves two passes: with previewOnly set, it
 * counts files and bytes; with it cleared, it copies the files and records each copy. The preview
 * has to come first, because its file count becomes the progress total and its found flags decide
 * which generation folders are made. Each step works on the database's single current record of a
 * kind, so values needed after a nested load are copied out beforehand.
 */
#include "JqPafImport.h"

#include "FileSystem.h"
#include "ImportHandOff.h"
#include "ImportRecords.h"
#include "Module3.h"
#include "TextCodec.h"
#include "mdlFileFormat.h"
#include "mdlImportsError.h"
#include "mdlKNVL.h"
#include "mdlRaredoLookup.h"

#include <QLocale>
#include <QSet>

#include <algorithm>

namespace cv::importers {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
// Stands for "no limit" in the generation walks: the number to go falls by one per level, so
// missing links or the check of the current line end a walk long before it does.
constexpr qint32 kAllGenerations = 1000000;

// "#,#0": digits grouped by thousands with commas.
QString Grouped(qint64 n)
{
    // The sign is set aside so that it can't be counted as a digit: -123456 becomes -123,456.
    // Commas go in from the right, so the positions still to come stay valid: 1234567 gets one at
    // 4, then one at 1, giving 1,234,567.
    QString digits = QString::number(n < 0 ? -n : n);
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, QLatin1Char(','));
    return n < 0 ? QLatin1Char('-') + digits : digits;
}

QString FolderPath(const QString& project, const QString& folder)
{
    return FilesFolder(project) + QLatin1Char('/') + folder;
}

} // namespace

JqPafImport::JqPafImport(JqPafBuild build, JqPafNamesList& names, JqPafHost& host)
        : db(build), m_names(names), m_host(host)
{
}

JqPafImport::~JqPafImport() = default;

QString JqPafImport::ImportTitle() const
{
    return IsLindmark() ? sourceName + QStringLiteral(" Import") : QStringLiteral("PAF Import");
}

QString JqPafImport::ReloadText() const
{
    return IsLindmark() ? QStringLiteral("JQ") : QStringLiteral("PAF");
}

QString JqPafImport::PadRin(qint32 rin)
{
    QString s = QString::number(rin);
    // Pads to nine characters, so 42 gets seven leading blanks, and equal widths make the texts
    // compare in number order. A ten-digit number stays as it is. RinOfRow trims the blanks off
    // again.
    while (s.size() <= 8)
        s.prepend(QLatin1Char(' '));
    return s;
}

// A row whose text isn't a number gives 0, which the walks treat as nobody.
qint32 JqPafImport::RinOfRow(int row) const
{
    return static_cast<qint32>(m_names.RinText(row).trimmed().toLongLong());
}

// Reads the list's selection afresh on each call, and 0 means no row is selected. The generation
// walks compare every person with it, so the selected row must stay the same while they run.
qint32 JqPafImport::StartingRin() const
{
    const int row = m_names.SelectedRow();
    return row < 0 ? 0 : RinOfRow(row);
}

QString JqPafImport::StartingRinText() const
{
    return PadRin(StartingRin());
}

bool JqPafImport::LoadPeopleIntoList()
{
    // With this cleared, LoadAPerson adds the name row and leaves the person's media alone.
    loadingMedia = false;
    if (IsLindmark()) {
        // Clearing this flag from outside while events are processed ends the loop below, just as
        // stopRequested does.
        loadingNames = true;
        // A count beyond what the file can hold comes from a damaged header.
        const qint32 n = static_cast<qint32>(
            std::min<qint64>(db.individualCount, db.MaxRecords(db.IndividualKind())));
        for (qint32 r = 1; r <= n; ++r) {
            LoadAPerson(r, true);
            m_host.ShowLoading(static_cast<float>(r) / static_cast<float>(n) * 100.0f);
            m_host.ProcessEvents();
            if (!loadingNames || stopRequested)
                return false;
        }
        loadingNames = false;
    } else {
        // Every indexed person once: a damaged index that leads back to a
        // person already listed ends the walk.
        QSet<qint32> listed;
        // Goes from the root through the following names to the end; the second loop then takes
        // the names before the root, nearest first. With A, B, C, D in name order and C as root,
        // the rows are added as C, D, B, A. Both loops share the set of listed people.
        for (qint32 r = db.indexRoot; r != 0 && !listed.contains(r); r = db.GetGreaterIARin(r)) {
            listed.insert(r);
            LoadAPerson(r, true);
            if (stopRequested)
                return false;
        }
        if (db.indexRoot != 0) {
            for (qint32 r = db.GetLesserIARin(db.indexRoot); r != 0 && !listed.contains(r); r = db.GetLesserIARin(r)) {
                listed.insert(r);
                LoadAPerson(r, true);
                if (stopRequested)
                    return false;
            }
        }
        m_host.ProcessEvents();
    }
    return m_names.RowCount() > 0;
}

// Makes the person current, then lists them, makes their folder or handles their media, depending
// on the arguments and flags. A deleted record returns an empty name and leaves currentRIN and
// currentName as they were.
QString JqPafImport::LoadAPerson(qint32 rin, bool addToList, const QString& theGenerationFolder, bool loadSpouse)
{
    db.LoadIndiv(rin);
    if (db.IsDeleted())
        return {};
    const QString name = db.DisplayName();
    currentRIN = rin;
    currentName = name;
    if (addToList)
        m_names.AddRow(QStringLiteral("RIN") + QString::number(rin), name, PadRin(rin));
    // A parent folder is passed in by the one-person and generation walks alone. The new folder is
    // left in generationFolder, where ImportItem places this person's files and where the walks
    // nest the next generation. If it can't be made, the earlier folder stays in use.
    if (!theGenerationFolder.isEmpty() && options.newFolderPerPerson) {
        const QString made = mdlImportsError::CreateNewFolder(projectFolder, theGenerationFolder, name, false);
        if (!made.isEmpty())
            generationFolder = made;
    }
    if (loadingMedia) {
        // Kept as a copy because loading a spouse below replaces the current individual.
        const JqPafIndiv person = db.currentIndiv;
        if (person.firstMedia > 0) {
            // The chain ends at a record met before or one that cannot be read.
            QSet<qint32> seen;
            const qint32 f = person.firstMedia;
            seen.insert(f);
            const bool ok = LoadMedia(f);
            // The link back is saved now, since the forward loop overwrites the current media
            // record. If the first record is 5, with 4 before it and 6 after it, the order is 5,
            // 6, 4.
            qint32 back = ok ? db.currentMedia.previousMedia : 0;
            if (ok) {
                // A person counts once the first media record can be read, even if its kind is
                // switched off or its file is missing.
                ++peopleWithMedia;
                for (qint32 next = db.currentMedia.nextMedia; next != 0 && !seen.contains(next) && !stopRequested;
                     next = db.currentMedia.nextMedia) {
                    seen.insert(next);
                    if (!LoadMedia(next))
                        break;
                }
            }
            while (back != 0 && !seen.contains(back) && !stopRequested) {
                seen.insert(back);
                if (!LoadMedia(back))
                    break;
                back = db.currentMedia.previousMedia;
            }
        }
        // Either partner may be the person at hand, so that one is skipped. The spouse is loaded
        // with loadSpouse false, or the two partners would keep loading each other, and without a
        // folder of their own, so their files join the person's folder.
        if (loadSpouse && person.marriageLink >= 1 && !stopRequested) {
            const JqPafMarriage keptMarriage = db.currentMarriage;
            if (db.LoadMarriage(person.marriageLink)) {
                const JqPafMarriage m = db.currentMarriage;
                for (const qint32 spouse : {m.husband, m.wife})
                    if (spouse >= 1 && spouse != rin)
                        LoadAPerson(spouse, addToList, {}, false);
            }
            // Puts back what the spouse's load replaced: GetDescendants reads the marriage link of
            // the current individual right after this call.
            db.currentIndiv = person;
            db.currentMarriage = keptMarriage;
        }
        m_host.ShowPeople(Grouped(peopleWithMedia));
        m_host.ProcessEvents();
    }
    return name;
}

// False means that the record can't be read, which ends the caller's chain. A file that is
// switched off, missing or a duplicate still returns true, so that the records after it are
// reached.
bool JqPafImport::LoadMedia(qint32 m)
{
    if (!db.LoadMedia(m))
        return false;
    const char kind = db.currentMedia.kindLetter;
    // Only P, S and V depend on an option; a record with another letter goes on as if it were
    // switched on.
    if ((kind == 'P' && !options.pictures) || (kind == 'S' && !options.sound) || (kind == 'V' && !options.video))
        return true;
    // Set before the file is looked for. The value left by the preview tells the import pass
    // whether folders for the starting person and the generations are worth making.
    mediaFound = true;
    const QString path = db.LoadNameKNVL(db.currentMedia.fileNameOffset);
    // A path under four characters is passed over silently for Lindmark, but counts as a file not
    // found for PAF.
    if (IsLindmark() && path.size() < 4)
        return true;
    if (path.size() < 4 || !mdlKNVL::FileExists(path)) {
        ++filesNotFound;
        if (!IsLindmark())
            notFoundList += path + kCrLf;
        m_host.ShowFilesNotFound(Grouped(filesNotFound));
        m_host.ProcessEvents();
        return true;
    }
    if (previewOnly) {
        bytesFound += cv::fs::Stat(path).size;
        // Whole kilobytes plus one, so small files don't show as zero: 500 bytes give 1 Kb and
        // 2048 bytes give 3 Kb.
        m_host.ShowSpace(Grouped(bytesFound / 1024 + 1) + QStringLiteral(" Kb"));
        ++filesFound;
        m_host.ShowFilesFound(Grouped(filesFound));
    } else {
        ImportItem();
    }
    m_host.ProcessEvents();
    return true;
}

void JqPafImport::LoopThroughPeople()
{
    peopleWithMedia = 0;
    filesFound = 0;
    bytesFound = 0;
    filesNotFound = 0;
    loadingMedia = true;
    walkRunning = true;
    // The database counts as one more file in both passes, which matches the progress step that
    // JustCopyPAF takes.
    if (options.importItems == 2) {
        ++filesFound;
        bytesFound += cv::fs::Stat(databasePath).size;
        if (!previewOnly) {
            // Without the copy the import can't go on. Setting stopRequested keeps later loops
            // from starting as well.
            if (!JustCopyPAF()) {
                walkRunning = false;
                stopRequested = true;
                return;
            }
            if (options.preserveLinks) {
                m_copy.setFileName(cv::fs::ResolvePath(databaseCopy));
                // If the copy can't be opened, the import still runs: RewriteLink returns at once
                // and the links keep their old paths.
                if (!m_copy.open(QIODevice::ReadWrite))
                    mdlImportsError::LogError(75,
                        QStringLiteral("The copy of the database could not be opened for writing."),
                        QStringLiteral("LoopThroughPeople"), databaseCopy, false);
            }
        }
    }
    if (options.who == 0 || options.who == 1) {
        for (int row = 0; row < m_names.RowCount() && !stopRequested; ++row) {
            if (options.who == 1 && !(options.selectWithChecks ? m_names.Checked(row) : m_names.Selected(row)))
                continue;
            LoadAPerson(RinOfRow(row), false, {}, false);
        }
    } else if (options.who == 2) {
        // Made here rather than at the first file, because it has to exist as the parent of the
        // starting person's own folder. For the other choices ImportItem makes it when it is
        // needed.
        if (!previewOnly && mediaFound && importFolderName.isEmpty())
            importFolderName = mdlImportsError::CreateNewFolder(projectFolder, kRootParent, ImportTitle(), true);
        const qint32 r = StartingRin();
        if (r > 0) {
            // Emptied so that the value read back below can only be the folder made for this
            // person.
            generationFolder.clear();
            LoadAPerson(r, false, importFolderName, false);
            // Both this link and the folder are saved now, because the ancestor walk replaces the
            // current individual and generationFolder before the descendants have their turn.
            startMarriageLink = db.currentIndiv.marriageLink;
            const QString p = generationFolder;
            const bool folders = options.newFolderPerPerson && !previewOnly && mediaFound && !p.isEmpty();
            if (options.ancestors && !stopRequested) {
                QString a;
                // ancestorsFound still holds the preview's result here, so a person without
                // ancestors gets no empty folder. The descendants' folder follows the same rule.
                if (folders && ancestorsFound)
                    a = mdlImportsError::CreateNewFolder(projectFolder, p, QStringLiteral("Ancestors"), false);
                // Starts the line with the person at its root, so that a link leading back to them
                // is recognised as a ring.
                m_path = {r};
                GetAncestors(r, options.allAncestors ? kAllGenerations : options.ancestorGenerations, a);
            }
            if (options.descendants && !stopRequested) {
                QString d;
                if (folders && descendantsFound)
                    d = mdlImportsError::CreateNewFolder(projectFolder, p, QStringLiteral("Descendants"), false);
                m_path = {r};
                GetDescendants(r, options.allDescendants ? kAllGenerations : options.descendantGenerations, d);
            }
            m_path.clear();
        }
    }
    walkRunning = false;
}

// Climbs from a person's child link to the family link, from there to the marriage, and then calls
// itself for both partners. The person is loaded before the limit is tested, so a limit of 2 gives
// parents (1 to go) and grandparents (0 to go), and stops there.
void JqPafImport::GetAncestors(qint32 rin, qint32 numberToGo, const QString& theGenerationFolder)
{
    if (stopRequested)
        return;
    QString f = theGenerationFolder;
    if (rin != StartingRin()) {
        LoadAPerson(rin, false, theGenerationFolder, false);
        f = generationFolder;
    } else {
        // LoopThroughPeople has already handled the starting person's media; only the record is
        // needed again for its child link.
        db.LoadIndiv(rin);
    }
    if (numberToGo <= 0 || db.currentIndiv.childLink <= 0)
        return;
    if (!db.LoadFamLink(db.currentIndiv.childLink) || db.currentFamLink.raredo <= 0)
        return;
    if (!db.LoadMarriage(db.currentFamLink.raredo))
        return;
    // Both numbers are copied out because climbing the husband's line loads other marriages over
    // the current one.
    const qint32 husband = db.currentMarriage.husband;
    const qint32 wife = db.currentMarriage.wife;
    // A parent already on this line is a ring of parent links: that branch
    // ends. A person reached along two lines is still visited twice.
    for (const qint32 parent : {husband, wife}) {
        if (parent <= 0 || m_path.contains(parent))
            continue;
        m_path.append(parent);
        GetAncestors(parent, numberToGo - 1, f);
        m_path.removeLast();
        ancestorsFound = true;
    }
}

// Follows the person's marriage link to the first child link, then the chain of next child links,
// and calls itself for each child. As with ancestors, a person is loaded before the limit is
// tested, so the last generation's files are included.
void JqPafImport::GetDescendants(qint32 rin, qint32 numberToGo, const QString& theGenerationFolder)
{
    if (stopRequested)
        return;
    QString f = theGenerationFolder;
    qint32 link = 0;
    if (rin == StartingRin()) {
        // The link saved by LoopThroughPeople is used because the current individual may by now be
        // an ancestor.
        link = startMarriageLink;
    } else {
        LoadAPerson(rin, false, theGenerationFolder, options.includeSpouses);
        f = generationFolder;
        link = db.currentIndiv.marriageLink;
    }
    if (numberToGo < 1 || link == 0 || !db.LoadMarriage(link))
        return;
    const qint32 first = db.currentMarriage.firstChildLink;
    if (first < 1 || !db.LoadFamLink(first))
        return;
    // Guards against a sibling chain that runs in a circle, while m_path guards against a person
    // being their own descendant. A child already on the line is skipped, but the siblings after
    // it are still visited.
    QSet<qint32> links {first};
    for (;;) {
        // The descent into a child loads other family links, so the next link has to come from
        // this copy.
        const JqPafFamLink kept = db.currentFamLink;
        const qint32 c = kept.child;
        if (c == 0 || stopRequested)
            return;
        descendantsFound = true;
        if (!m_path.contains(c)) {
            m_path.append(c);
            GetDescendants(c, numberToGo - 1, f);
            m_path.removeLast();
        }
        const qint32 next = kept.nextChildLink;
        if (next == 0 || links.contains(next) || !db.LoadFamLink(next))
            return;
        links.insert(next);
    }
}

JqPafImport::Verdict JqPafImport::DoPreview()
{
    // These flags are cleared here and not in LoopThroughPeople, so that the import pass can still
    // use what the preview found.
    mediaFound = false;
    ancestorsFound = false;
    descendantsFound = false;
    m_host.ShowPeople(QStringLiteral("0"));
    m_host.ShowFilesFound(QStringLiteral("0"));
    m_host.ShowFilesNotFound(QStringLiteral("0"));
    m_host.ShowSpace(QStringLiteral("0 Kb"));
    notFoundList.clear();
    m_host.ProcessEvents();
    previewOnly = true;
    LoopThroughPeople();
    if (peopleWithMedia == 0)
        return Verdict::NoPeople;
    if (filesFound == 0)
        return Verdict::NoFiles;
    // Reached when files exist but all are empty: three files of 0 bytes give a count of 3 and a
    // size of 0.
    if (bytesFound == 0)
        return Verdict::NotValid;
    return Verdict::Good;
}

QString JqPafImport::VerdictText(Verdict v)
{
    switch (v) {
    case Verdict::NoPeople:
        return QStringLiteral("No people found with valid media files.  Maybe click the \"Back\" button and try some "
                              "different import options.");
    case Verdict::NoFiles:
        return QStringLiteral(
            "No files found.  Maybe click the \"Back\" button and try some different import options.");
    case Verdict::NotValid:
        return QStringLiteral(
            "Files found weren't valid.  Maybe click the \"Back\" button and try some different import options.");
    case Verdict::Good:
        break;
    }
    return QStringLiteral("Everything looks good to go!  Click on the \"Finish\" button to actually perform the "
                          "import.  Or, you can always click the \"Back\" button and change import options.");
}

void JqPafImport::ProcessEverything()
{
    duplicateCount = 0;
    // The preview's count has to be taken before the walk starts, because LoopThroughPeople sets
    // filesFound back to zero.
    progressSuffix = QStringLiteral(" / ") + Grouped(filesFound);
    m_host.ShowFilesImported(QStringLiteral("0"));
    progressTotal = static_cast<float>(filesFound);
    progressCount = 0;
    m_host.ShowProgressText(QStringLiteral("Preparing..."));
    m_host.ProcessEvents();
    previewOnly = false;
    LoopThroughPeople();
}

// Duplicates also advance the progress count, so the number shown can exceed the number of files
// copied; this text explains the difference. It is empty when there were none.
QString JqPafImport::DuplicateNote() const
{
    if (duplicateCount <= 0)
        return {};
    const QString n = QString::number(duplicateCount);
    const QString were
        = IsLindmark() && duplicateCount == 1 ? QStringLiteral("file was") : QStringLiteral("files were");
    return QStringLiteral("NOTE: ") + n + QStringLiteral(" duplicate ") + were
        + QStringLiteral(" found.  This means that files attempted to be imported in a folder that already had a "
                         "file of that same name.  If you count the imported files, there will be ")
        + n + QStringLiteral(" less than what appeared to have been imported.");
}

void JqPafImport::ImportItem()
{
    const QString title = db.LoadNameKNVL(db.currentMedia.titleOffset, true);
    const QString description = db.LoadNameKNVL(db.currentMedia.descriptionOffset, true);
    // The undecoded bytes are kept so that RewriteLink can tell which encoding the stored path
    // uses.
    const QByteArray storedPath = db.TextBytes(db.currentMedia.fileNameOffset);
    const QString source = db.LoadNameKNVL(db.currentMedia.fileNameOffset);
    m_host.ShowProgressText(
        QStringLiteral("Importing \"") + (title.isEmpty() ? source : title) + QStringLiteral("\"..."));
    // Counted before anything can fail, so duplicates and failed copies move the progress on too.
    IncrementProgress();

    const bool linked = options.importItems == 2 && options.preserveLinks;
    if (importFolderName.isEmpty() && !linked)
        importFolderName = mdlImportsError::CreateNewFolder(projectFolder, kRootParent, ImportTitle(), true);
    // Every kind is placed alike; a kind letter that no box governs too.
    QString d;
    if (!options.newFolderPerPerson) {
        // With links preserved, personFolder is the full path that JustCopyPAF set, and the files
        // land beside the database copy. In the other branch it is a folder name within the
        // project and still needs FolderPath.
        d = linked ? personFolder : (importFolderName.isEmpty() ? QString() : FolderPath(projectFolder, importFolderName));
    } else {
        if (options.who == 0 || options.who == 1) {
            // A folder is made only when the person changes: for someone with three files, the
            // first makes it and the other two reuse it.
            if (personFolderRIN != currentRIN || personFolder.isEmpty())
                personFolder = importFolderName.isEmpty()
                    ? QString()
                    : mdlImportsError::CreateNewFolder(projectFolder, importFolderName, currentName, true);
        } else {
            personFolder = generationFolder;
        }
        d = personFolder.isEmpty() ? QString() : FolderPath(projectFolder, personFolder);
    }
    personFolderRIN = currentRIN;
    if (d.isEmpty()) {
        mdlImportsError::LogError(75, QStringLiteral("No folder could be made for this file."),
            QStringLiteral("ImportItem"), source, false);
        return;
    }
    // One cleaned bare name serves the copy, its record and the rewritten
    // link.
    const QString name = CleanFileName(mdlKNVL::GetFileNamePart(source));
    const QString target = d + QLatin1Char('/') + name;
    // An existing file is not overwritten, and a duplicate gets no second record in the item list.
    if (mdlKNVL::FileExists(target)) {
        ++duplicateCount;
        // A duplicate's link names the file beside it only when that file is
        // the same source's copy.
        if (linked && m_copiedFrom.value(target.toLower()) == source)
            RewriteLink(name, storedPath);
        return;
    }
    if (!mdlRaredo::CopyFileWithRetry(source, target))
        return;
    // The lower-case key lets a later target that differs only in case find this entry.
    m_copiedFrom.insert(target.toLower(), source);
    if (linked)
        RewriteLink(name, storedPath);
    const QString record = RecordText(QStringLiteral("File"),
        {{QStringLiteral("filename"), name},
            {QStringLiteral("title"), title.isEmpty() ? name : mdlImportsError::StripControlChars(title)},
            {QStringLiteral("description"),
                description.isEmpty() ? QStringLiteral("(none)") : mdlImportsError::StripControlChars(description)},
            {QStringLiteral("original filename"), source}});
    const AppendResult r = AppendRecordText(ItemListPath(d), record);
    if (!r.ok)
        mdlImportsError::LogError(r.errorNumber, r.message, QStringLiteral("ImportItem"), QString(), false);
}

// Overwrites the media path inside the database copy with the bare file name, in place, so no
// record moves. The name needs no folder because the file lies beside the copy.
void JqPafImport::RewriteLink(const QString& fileName, const QByteArray& storedPath)
{
    if (!m_copy.isOpen())
        return;
    // Uses the encoding the old path appears to have: UTF-8 if its bytes are valid as such,
    // otherwise Latin-1.
    const QByteArray bytes = cv::TextCodec::IsValidUtf8(storedPath) ? fileName.toUtf8() : fileName.toLatin1();
    const qint64 at = static_cast<qint64>(db.currentMedia.fileNameOffset) + db.TextStart();
    // The new text and its zero byte stay inside the text record and the
    // file.
    if (db.currentMedia.fileNameOffset <= 0 || bytes.size() + 1 > db.TextMax() || at + bytes.size() + 1 > m_copy.size())
        return;
    if (m_copy.seek(at)) {
        m_copy.write(bytes);
        // Text is read up to its first zero byte, so whatever remains of a longer old path after
        // this one is ignored.
        m_copy.write("\0", 1);
        m_copy.flush();
    }
}

bool JqPafImport::JustCopyPAF()
{
    const QString fileName = mdlKNVL::GetFileNamePart(databasePath);
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    // Only the last extension is dropped: "family.old.paf" gets the title "family.old".
    const QString title = dot < 0 ? fileName : fileName.left(dot);
    m_host.ProcessEvents();
    const QString folder = mdlImportsError::CreateNewFolder(projectFolder, kRootParent, ImportTitle(), true);
    if (folder.isEmpty())
        return false;
    const QString f = FolderPath(projectFolder, folder);
    const bool wasOpen = db.IsOpen();
    // The database is closed while its file is copied and opened again whether or not the copy
    // worked, so that the walk can go on reading it.
    if (wasOpen)
        db.Close();
    databaseCopy = f + QLatin1Char('/') + fileName;
    personFolder = f;
    const bool copied = mdlRaredo::CopyFileWithRetry(databasePath, databaseCopy);
    if (wasOpen)
        db.Reopen();
    if (!copied)
        return false;
    const QString record = RecordText(QStringLiteral("File"),
        {{QStringLiteral("filename"), fileName}, {QStringLiteral("title"), title},
            {QStringLiteral("description"), IsLindmark() ? sourceName : QStringLiteral("Personal Ancestral File")},
            {QStringLiteral("original filename"), databasePath}});
    const AppendResult r = AppendRecordText(ItemListPath(f), record);
    if (!r.ok)
        mdlImportsError::LogError(r.errorNumber, r.message, QStringLiteral("JustCopyPAF"), QString(), false);
    IncrementProgress();
    return true;
}

// The count stops at the total, so the bar can't pass 100: 3 of 4 shows 75. A total of zero skips
// the division.
void JqPafImport::IncrementProgress()
{
    if (progressCount < progressTotal)
        progressCount += 1;
    if (progressTotal > 0)
        m_host.ShowProgress(progressCount / progressTotal * 100.0f);
    m_host.ShowFilesImported(Grouped(static_cast<qint64>(progressCount)) + progressSuffix);
    m_host.ProcessEvents();
}

QString JqPafImport::NotFoundText() const
{
    return QStringLiteral("The following is a list of files that your PAF file referenced but couldn't be found")
        + kCrLf + QString(84, QLatin1Char('=')) + kCrLf + kCrLf + notFoundList;
}

// The file name is appended directly, so this relies on the data folder ending in a separator.
// WriteLogFile relies on it too.
QString JqPafImport::WriteNotFoundFile() const
{
    const QString folder = Module3::GetDataFolder(1);
    cv::fs::MakeFolders(folder);
    const QString path = folder + QStringLiteral("paf_not_found.txt");
    mdlFileFormat::SaveFile(path, NotFoundText());
    return path;
}

// The walks read the database and write to its copy, so they must have ended before this is
// called.
void JqPafImport::CloseFiles()
{
    if (m_copy.isOpen())
        m_copy.close();
    db.Close();
}

void JqPafImport::AddToLog(const QString& line)
{
    logText += line + kCrLf;
}

void JqPafImport::BeginLog(const QDateTime& now)
{
    logText.clear();
    const QString rule(26, QLatin1Char('='));
    AddToLog(sourceName.toUpper() + QStringLiteral(" IMPORT LOG"));
    AddToLog(rule);
    // The C locale keeps the date and the AM or PM mark the same whatever the user's regional
    // settings are.
    AddToLog(QLocale::c().toString(now, QStringLiteral("M/d/yyyy h:mm:ss AP")));
    AddToLog(sourceName + QStringLiteral(" file: ") + databasePath);
    AddToLog(rule);
}

// Adds the closing rule to logText itself, so a second call without BeginLog in between would
// write two of them.
QString JqPafImport::WriteLogFile()
{
    AddToLog(QString(26, QLatin1Char('=')));
    const QString folder = Module3::GetDataFolder(1);
    cv::fs::MakeFolders(folder);
    const QString path = folder + QStringLiteral("jq_log.txt");
    mdlFileFormat::SaveFile(path, logText);
    return path;
}

// Going from 16000 to 15999 raises a count of 3 to 4, and so does a jump to 15990. The position is
// stored even when the count is held at 1 or 9, so the first step back takes effect at once.
void JqPafGenerationCount::Spin(int position)
{
    if (position < lastSpinPosition)
        ++count;
    else if (position > lastSpinPosition)
        --count;
    lastSpinPosition = position;
    count = std::clamp(count, 1, 9);
}

bool JqPafGenerationCount::Typed(const QString& text)
{
    // The length is tested first, because comparing text alone would let "12" through. Rejected
    // input, such as an empty text or "0", leaves the count unchanged.
    if (text.size() != 1 || text < QStringLiteral("1") || text > QStringLiteral("9"))
        return false;
    count = text.toInt();
    return true;
}

} // namespace cv::importers
