/*
 * Finds the media files a Fennick database refers to and copies them, with a record for each, into
 * a project. DoPreview and ProcessEverything both run LoopThroughPeople, which walks the chosen
 * people, families, sources and places down to LoadMedia; the previewing flag decides there
 * whether a file is counted or passed to ImportItem. LoadPeople has to come first, as names are
 * looked up in its list, and the preview before the import, which takes its total and its folder
 * decisions from it. Members such as currentPerson, personFolder and raredoEventMode tell
 * ImportItem where an item belongs. Most levels catch and report their own errors, so one bad row
 * does not end the pass.
 */
#include "FennickImport.h"

#include "FennickDates.h"

#include "FileSystem.h"
#include "ImportHandOff.h"
#include "ImportRecords.h"
#include "mdlFileFormat.h"
#include "mdlImportsError.h"

#include <algorithm>
#include <exception>

namespace cv::importers::fennick {

namespace {

QString S(const char* text)
{
    return QString::fromLatin1(text);
}

QString Described(const std::exception& e)
{
    // FennickError carries its text as a QString, which is taken directly; other exceptions are
    // read as UTF-8.
    if (const auto* f = dynamic_cast<const FennickError*>(&e))
        return f->Text();
    return QString::fromUtf8(e.what());
}

// The last component of a referenced path, made fit to be both the copy's
// name and its record's "filename".
QString BareName(const QString& path)
{
    // Without a separator the loop ends at -1 and the whole path is the name; "media/a.jpg" stops
    // at 5 and gives "a.jpg".
    qsizetype i = path.size() - 1;
    while (i >= 0 && !cv::fs::IsSeparator(path[i]))
        --i;
    return CleanFileName(path.mid(i + 1).trimmed());
}

const char* const kAdvice = "  Maybe click the \"Back\" button and try some different import options.";

} // namespace

QString DisplayName(const FennickPersonRow& row)
{
    // A full row reads Lee, Ann Jr ("Annie"). The row's prefix is not used.
    QString text = row.surname.trimmed();
    if (!row.given.trimmed().isEmpty())
        text += S(", ") + row.given.trimmed();
    if (!row.suffix.trimmed().isEmpty())
        text += S(" ") + row.suffix.trimmed();
    if (!row.nickname.trimmed().isEmpty())
        text += S(" (\"") + row.nickname.trimmed() + S("\")");
    return text;
}

QString Grouped(qint64 n)
{
    QString digits = QString::number(n < 0 ? -n : n);
    // Working from the right keeps the positions still to come valid: 1234567 becomes 1234,567 and
    // then 1,234,567. With three digits the loop does not run.
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, QLatin1Char(','));
    return n < 0 ? S("-") + digits : digits;
}

// The database is held by reference, its class being abstract, so it must outlive this object.
FennickImport::FennickImport(FennickDatabase& db, FennickHost& host) : m_db(db), m_host(host) { }

void FennickImport::LoadPeople()
{
    // The index stores positions in names, so the two must be cleared and filled together.
    names.clear();
    m_nameIndex.clear();
    m_db.WalkPeople([this](const FennickPersonRow& row) {
        // A person with two primary names: the first entry is the one named.
        if (!m_nameIndex.contains(row.personId))
            m_nameIndex.insert(row.personId, static_cast<qsizetype>(names.size()));
        names.push_back({row.personId, DisplayName(row)});
    });
    // Reached only when the walk ended without an exception. A failure passes on to the caller
    // with the lower step and the names read so far in place.
    m_db.peopleStep = 11;
}

int FennickImport::PeopleStep() const
{
    return m_db.peopleStep;
}

QString FennickImport::NameOf(qint32 personId) const
{
    const auto it = m_nameIndex.constFind(personId);
    // An index hit counts only if that entry still carries the id; otherwise the list is searched,
    // so a list that was reordered or cut since loading still gives the right name.
    if (it != m_nameIndex.cend() && static_cast<size_t>(*it) < names.size()
        && names[static_cast<size_t>(*it)].personId == personId)
        return names[static_cast<size_t>(*it)].text;
    for (const FennickName& n : names) {
        if (n.personId == personId)
            return n.text;
    }
    // Where this is caught decides how much is lost: a parent without a name ends that branch,
    // while a chosen person without one ends the whole pass.
    throw FennickError(S("Person ") + QString::number(personId) + S(" has no name in the list."));
}

QString FennickImport::VerdictText(Verdict v)
{
    switch (v) {
    case Verdict::NoPeople:
        return S("No people found with valid media files.") + S(kAdvice);
    case Verdict::NoFiles:
        return S("No files found.") + S(kAdvice);
    case Verdict::NotValid:
        return S("Files found weren't valid.") + S(kAdvice);
    case Verdict::Good:
        break;
    }
    return S("Everything looks good to go!  Click on the \"Finish\" button to actually perform the import.  Or, you "
             "can always click the \"Back\" button and change import options.");
}

FennickImport::Verdict FennickImport::DoPreview()
{
    // Both flags are set by this pass and read by the import pass, which must know whether there
    // are relatives before it creates a folder for them.
    ancestorsFound = false;
    descendantsFound = false;
    m_host.ShowPeople(S("0"));
    m_host.ShowFilesFound(S("0"));
    m_host.ShowFilesNotFound(S("0"));
    m_host.ShowImportSpace(S("0 Kb"));
    m_host.ProcessEvents();
    previewing = true;
    LoopThroughPeople();
    // The order matters: with individuals chosen, no person with media is the verdict even if
    // families or sources had files.
    if (choices.individuals && peopleWithMedia == 0)
        return Verdict::NoPeople;
    if (filesFound == 0)
        return Verdict::NoFiles;
    // Files were found but their sizes add up to 0, so each of them is empty.
    if (importBytes == 0)
        return Verdict::NotValid;
    return Verdict::Good;
}

bool FennickImport::ProcessEverything()
{
    try {
        // The totals must be taken before LoopThroughPeople, which sets filesFound back to 0, and
        // the import pass does not count it up again.
        progressSuffix = S(" / ") + Grouped(filesFound);
        m_host.ShowFilesImported(S("0"));
        progressTotal = filesFound;
        progressDone = 0;
        duplicates = 0;
        m_host.ShowProgressText(S("Preparing..."));
        m_host.ProcessEvents();
        previewing = false;
        LoopThroughPeople();
        // A stopped import leaves the files copied so far in place but writes no reload file.
        if (stopRequested)
            return false;
        const AppendResult reload = WriteReloadFile(projectFolder, S("Fennick"));
        if (!reload.ok)
            throw FennickError(reload.message);
        // True means the pass ran to its end; single items may still have failed, each with its
        // own warning.
        return true;
    } catch (const std::exception& e) {
        m_host.Warn(S("ProcessEverything error: ") + Described(e));
        return false;
    }
}

QString FennickImport::DuplicatesNote() const
{
    if (duplicates <= 0)
        return QString();
    // Progress advances for duplicates too, which explains the note: 10 files found with 2
    // duplicates show 10 imported while 8 were copied.
    const QString n = QString::number(duplicates);
    return S("NOTE: ") + n
        + S(" duplicate files were found.  This means that files attempted to be imported in a folder that already "
            "had a file of that same name.  If you count the imported files, there will be ")
        + n + S(" less than what appeared to have been imported.");
}

void FennickImport::LoopThroughPeople()
{
    peopleWithMedia = 0;
    filesFound = 0;
    importBytes = 0;
    filesMissing = 0;
    passRunning = true;
    try {
        if (choices.individuals) {
            switch (choices.who) {
            case FennickWho::Everyone:
                for (const FennickName& n : names) {
                    if (stopRequested)
                        break;
                    LoadAPerson(n.personId, n.text);
                }
                break;
            case FennickWho::FromList:
                for (qint32 id : choices.chosen) {
                    if (stopRequested)
                        break;
                    LoadAPerson(id, NameOf(id));
                }
                break;
            case FennickWho::Generations: {
                // The start person's folder is created inside the root, so the root must exist
                // now. With the other choices ImportItem creates it at the first item.
                if (!previewing && rootFolder.isEmpty())
                    rootFolder
                        = mdlImportsError::CreateNewFolder(projectFolder, kRootParent, S("Fennick Import"), true);
                const qint32 start = choices.startPerson;
                LoadAPerson(start, NameOf(start), rootFolder);
                // Each later LoadAPerson may change personFolder, so the start person's is kept
                // for both branches below.
                const QString startFolder = personFolder;
                const bool newFolders = !previewing && !choices.oneFolder;
                if (choices.ancestors && !stopRequested) {
                    QString folder;
                    // ancestorsFound still holds the preview's answer here, because GetAncestors
                    // sets it only later in this pass.
                    if (newFolders && ancestorsFound && mediaSeen)
                        folder = mdlImportsError::CreateNewFolder(projectFolder, startFolder, S("Ancestors"), true);
                    // 1000000 serves as no limit; the walk ends where no parents are recorded or a
                    // line meets itself.
                    GetAncestors(start, choices.allAncestorGenerations ? 1000000 : choices.ancestorGenerations, folder);
                }
                if (choices.descendants && !stopRequested) {
                    QString folder;
                    if (newFolders && descendantsFound && mediaSeen)
                        folder = mdlImportsError::CreateNewFolder(projectFolder, startFolder, S("Descendants"), true);
                    GetDescendants(
                        start, choices.allDescendantGenerations ? 1000000 : choices.descendantGenerations, folder);
                }
                break;
            }
            }
        }
        // These three depend on their own choices alone and run whichever people were picked, even
        // with individuals turned off.
        if (choices.families && !stopRequested)
            GetMediaByType(1);
        if (choices.sources && !stopRequested)
            GetMediaByType(3);
        if (choices.places && !stopRequested)
            GetMediaByType(5);
    } catch (const std::exception& e) {
        m_host.Warn(S("LoopThroughPeople error: ") + Described(e));
    }
    passRunning = false;
}

void FennickImport::LoadAPerson(qint32 rin, const QString& name, const QString& generationFolder, bool loadSpouse)
{
    try {
        currentPerson = rin;
        currentName = name;
        // Without a generation folder personFolder keeps its earlier value.
        if (!choices.oneFolder && !generationFolder.isEmpty())
            personFolder = mdlImportsError::CreateNewFolder(projectFolder, generationFolder, name, true);
        bool any = false;
        for (const FennickMediaRow& row : m_db.PersonMedia(rin)) {
            if (stopRequested)
                return;
            // LoadMedia stands first so that it runs for every row; the other way round, || would
            // skip it once any is true.
            any = LoadMedia(row) || any;
        }
        // Event rows carry the letter E for people and families alike; 0 makes ImportItem place
        // them with the person.
        raredoEventMode = 0;
        for (qint32 event : m_db.PersonEvents(rin)) {
            for (const FennickMediaRow& row : m_db.EventMedia(event)) {
                if (stopRequested)
                    return;
                any = LoadMedia(row) || any;
            }
        }
        if (any)
            ++peopleWithMedia;
        if (loadSpouse) {
            if (const std::optional<FennickCouple> partner = m_db.Partner(rin)) {
                // The couple can contain the person, so the other one is taken: for person 12 and
                // couple 12 and 15, 15 is loaded. The partner comes last because the nested call
                // overwrites currentPerson and currentName, which this person's own files needed.
                if (partner->father != rin && partner->father != 0)
                    LoadAPerson(partner->father, NameOf(partner->father));
                else if (partner->mother != rin && partner->mother != 0)
                    LoadAPerson(partner->mother, NameOf(partner->mother));
            }
        }
        m_host.ShowPeople(Grouped(peopleWithMedia));
        m_host.ProcessEvents();
    } catch (const std::exception& e) {
        m_host.Warn(S("LoadAPerson error: ") + Described(e));
    }
}

bool FennickImport::OnPath(qint32 id) const
{
    // m_path holds only the line being followed, not everyone visited, so a person reached by two
    // separate lines is loaded on both.
    return std::find(m_path.begin(), m_path.end(), id) != m_path.end();
}

void FennickImport::GetAncestors(qint32 startingPersonRIN, int numberToGo, const QString& generationFolder)
{
    // A link back to someone already on this line is not followed again.
    if (OnPath(startingPersonRIN) || stopRequested)
        return;
    m_path.push_back(startingPersonRIN);
    try {
        QString folder = generationFolder;
        // LoopThroughPeople has already loaded the start person; loading again would count them
        // twice.
        if (startingPersonRIN != choices.startPerson) {
            LoadAPerson(startingPersonRIN, NameOf(startingPersonRIN), generationFolder);
            // Parents go inside the folder of the person they belong to. The local copy is needed
            // because the father's branch changes personFolder before the mother's turn.
            folder = personFolder;
        }
        // With 1 generation asked for, the start person's parents are called with 0: they are
        // loaded, but their own parents are not.
        if (numberToGo > 0) {
            const qint32 family = m_db.ParentFamily(startingPersonRIN);
            const FennickCouple parents = m_db.Parents(family);
            if (parents.father > 0) {
                GetAncestors(parents.father, numberToGo - 1, folder);
                ancestorsFound = true;
            }
            if (parents.mother > 0) {
                GetAncestors(parents.mother, numberToGo - 1, folder);
                ancestorsFound = true;
            }
        }
    } catch (const std::exception& e) {
        m_host.Warn(S("GetAncestors Error: ") + Described(e));
    }
    // Outside the try, so the entry is removed after an exception as well and the path stays
    // matched to the calls.
    m_path.pop_back();
}

void FennickImport::GetDescendants(qint32 startingPersonRIN, int numberToGo, const QString& generationFolder)
{
    if (OnPath(startingPersonRIN) || stopRequested)
        return;
    m_path.push_back(startingPersonRIN);
    try {
        QString folder = generationFolder;
        if (startingPersonRIN != choices.startPerson) {
            // Unlike ancestors, descendants may bring their partners along, as the choice says.
            LoadAPerson(startingPersonRIN, NameOf(startingPersonRIN), generationFolder, choices.includeSpouses);
            folder = personFolder;
        }
        if (numberToGo >= 1) {
            const qint32 family = m_db.OwnFamily(startingPersonRIN);
            std::vector<qint32> children = m_db.Children(family);
            if (!children.empty())
                descendantsFound = true;
            // At most 32767 children of one family are followed; the rest are dropped.
            if (children.size() > 32767)
                children.resize(32767);
            for (qint32 child : children)
                GetDescendants(child, numberToGo - 1, folder);
        }
    } catch (const std::exception& e) {
        m_host.Warn(S("GetDescendants Error: ") + Described(e));
    }
    m_path.pop_back();
}

void FennickImport::GetMediaByType(int type)
{
    try {
        for (const FennickMediaRow& row : m_db.MediaByType(type)) {
            if (stopRequested)
                return;
            LoadMedia(row);
        }
        if (type == 1) {
            // The events that follow belong to families, so their E rows go to the Families
            // folder. The value stays 1 until the next LoadAPerson; source and place rows are
            // placed by their own letters and do not look at it.
            raredoEventMode = 1;
            for (qint32 event : m_db.FamilyEvents()) {
                for (const FennickMediaRow& row : m_db.EventMedia(event)) {
                    if (stopRequested)
                        return;
                    LoadMedia(row);
                }
            }
        }
    } catch (const std::exception& e) {
        m_host.Warn(S("GetMediaByType Error: ") + Described(e));
    }
}

// True means the file exists and was counted or handed to ImportItem, not that it was copied,
// because ImportItem reports its own failures and returns nothing.
bool FennickImport::LoadMedia(const FennickMediaRow& row)
{
    try {
        if (row.kind == MediaPicture && !choices.pictures)
            return false;
        mediaSeen = true;
        // Kinds outside the four known ones have no choice of their own and pass through.
        if ((row.kind == MediaSound && !choices.sound) || (row.kind == MediaVideo && !choices.video)
            || (row.kind == MediaOtherFile && !choices.otherFiles))
            return false;
        const QString path = SplitMediaText(row.text).path;
        // A path shorter than four characters is not looked up on disk.
        const cv::fs::Info info = path.size() >= 4 ? cv::fs::Stat(path) : cv::fs::Info {};
        if (info.kind == cv::fs::Kind::File) {
            // The import pass leaves before the counters below, so the space and the found count
            // belong to the preview alone.
            if (!previewing) {
                ImportItem(row);
                m_host.ProcessEvents();
                return true;
            }
            importBytes += info.size;
            // Whole kilobytes plus one, so a small file does not show as 0: 1500 bytes give 2 Kb,
            // and 2048 give 3.
            m_host.ShowImportSpace(Grouped(importBytes / 1024 + 1) + S(" Kb"));
            ++filesFound;
            m_host.ShowFilesFound(Grouped(filesFound));
            m_host.ProcessEvents();
            return true;
        }
        ++filesMissing;
        m_host.ShowFilesNotFound(Grouped(filesMissing));
        m_host.ProcessEvents();
        return false;
    } catch (const std::exception& e) {
        m_host.Warn(S("LoadMedia error: ") + Described(e));
        return false;
    }
}

QString FennickImport::Folder(QString& slot, const QString& parent, const QString& title)
{
    // Created at first need and then reused. A failure leaves the slot empty, so the next item
    // tries again.
    if (slot.isEmpty())
        slot = mdlImportsError::CreateNewFolder(projectFolder, parent, title, true);
    return slot;
}

void FennickImport::ImportItem(const FennickMediaRow& row)
{
    try {
        const QString title = row.caption.trimmed();
        QString source;
        QString description;
        // The newer rows keep path and description in separate columns; the older ones need the
        // text split at its form feed.
        if (m_db.IsSQLite()) {
            source = row.text;
            description = row.description.trimmed();
        } else {
            const FennickMediaFile file = SplitMediaText(row.text);
            source = file.path;
            description = file.description;
        }
        // A date that cannot be read is warned about, and the item is still imported with whatever
        // text came out.
        const QString date
            = FennickDate(row.date.trimmed(), m_db.IsSQLite(), [this](const QString& w) { m_host.Warn(w); });
        m_host.ShowProgressText(S("Importing \"") + (title.isEmpty() ? source : title) + S("\"..."));
        // Counted before any of the exits below, so skipped, duplicate and failed items move the
        // progress as well.
        IncrementProgress();

        // Every kind is placed by its owner: families, sources and places in
        // their folders, anything else with the person being loaded.
        QString folder;
        // The root is the parent of all the other folders, so it has to exist before one is
        // chosen.
        if (Folder(rootFolder, kRootParent, S("Fennick Import")).isEmpty())
            return; // the folder's failure has been told
        if (choices.oneFolder) {
            folder = rootFolder;
        } else if (row.ownerLetter == 'F' || (row.ownerLetter == 'E' && raredoEventMode == 1)) {
            folder = Folder(familiesFolder, rootFolder, S("Families"));
        } else if (row.ownerLetter == 'S') {
            folder = Folder(sourcesFolder, rootFolder, S("Sources"));
        } else if (row.ownerLetter == 'L') {
            folder = Folder(placesFolder, rootFolder, S("Places"));
        } else if (choices.who == FennickWho::Generations) {
            folder = personFolder.isEmpty() ? rootFolder : personFolder;
        } else {
            // A person's folder is made with their first item and shared by the following ones; a
            // new currentPerson, or an earlier failure that left the name empty, creates another.
            if (currentPerson != lastFolderPerson || itemFolder.isEmpty())
                itemFolder = mdlImportsError::CreateNewFolder(projectFolder, rootFolder, currentName, true);
            folder = itemFolder;
        }
        if (folder.isEmpty())
            return; // the folder's failure has been told; the item is skipped
        const QString directory = FilesFolder(projectFolder) + QLatin1Char('/') + folder;
        lastFolderPerson = currentPerson;

        const QString name = BareName(source);
        if (name.isEmpty())
            throw FennickError(S("The file has no name: ") + source);
        const QString target = directory + QLatin1Char('/') + name;
        // Whatever already has this name is left untouched. The item gets neither a copy nor a
        // record, even if its source is a different file.
        if (cv::fs::Stat(target).kind != cv::fs::Kind::Missing) {
            ++duplicates;
            return;
        }
        // The copy comes before the record, so a failed copy leaves no entry in the item list.
        const cv::fs::Result copied = cv::fs::CopyFile(source, target);
        if (!copied.ok)
            throw FennickError(
                copied.message.isEmpty() ? cv::fs::ErrorDescription(copied.errorNumber) : copied.message);
        const AppendResult r = AppendRecordText(ItemListPath(directory),
            RecordText(S("File"),
                {
                    {S("filename"), name},
                    {S("title"), title.isEmpty() ? name : mdlImportsError::StripControlChars(title)},
                    {S("description"),
                        description.isEmpty() ? S("(none)") : mdlImportsError::StripControlChars(description),
                        mdlFileFormat::LineMode::MultiLine},
                    {S("original filename"), source},
                    {S("date"), mdlImportsError::StripControlChars(date)},
                }));
        if (!r.ok)
            throw FennickError(r.message);
    } catch (const std::exception& e) {
        m_host.Warn(S("ImportItem error: ") + Described(e));
    }
}

void FennickImport::IncrementProgress()
{
    // Capped at the total, so the percentage cannot pass 100; 3 of 8 shows 37.5. With a total of 0
    // the division is skipped.
    if (progressDone < progressTotal)
        ++progressDone;
    if (progressTotal > 0)
        m_host.ShowProgress(static_cast<float>(double(progressDone) / double(progressTotal) * 100.0));
    m_host.ShowFilesImported(Grouped(progressDone) + progressSuffix);
    m_host.ProcessEvents();
}

} // namespace cv::importers::fennick
