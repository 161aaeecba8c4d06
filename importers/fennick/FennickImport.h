#pragma once

#include "FennickDatabase.h"

#include <QHash>
#include <QString>

#include <vector>

// Pull Fennick without a window: the names list of a Fennick database, the
// walks over the chosen people (everyone, a list, or one person with
// ancestors and descendants) and over families, sources and places, and the
// two passes over them: the preview counts the media files found and
// missing, the import copies each one into a project folder with its item
// record and writes "reload.txt" last. The database is only read.
namespace cv::importers::fennick {

// One entry of the names list: its key is "KEY" + the PersonID.
struct FennickName {
    qint32 personId = 0;
    QString text;
};

// "Surname, Given Suffix ("Nickname")", each part trimmed and left out when
// empty; the prefix is not shown.
QString DisplayName(const FennickPersonRow& row);

// "#,#0".
QString Grouped(qint64 n);

enum class FennickWho { Everyone = 0, FromList = 1, Generations = 2 };

// What the wizard's pages chose.
struct FennickChoices {
    bool individuals = true;
    bool families = false;
    bool sources = false;
    bool places = false;
    FennickWho who = FennickWho::Everyone;
    // List mode: the chosen people in list order.
    std::vector<qint32> chosen;
    // Generation mode: the starting (highlighted) person.
    qint32 startPerson = 0;
    bool ancestors = false;
    bool descendants = false;
    bool allAncestorGenerations = false;
    bool allDescendantGenerations = false;
    int ancestorGenerations = 1;
    int descendantGenerations = 1;
    bool includeSpouses = false;
    bool pictures = true;
    bool sound = true;
    bool video = true;
    bool otherFiles = true;
    // "Put all items into one folder"; otherwise a folder for each person
    // and for families, sources and places.
    bool oneFolder = true;
};

// What the passes show while they run, and the warnings they give.
class FennickHost {
public:
    virtual ~FennickHost() = default;
    virtual void Warn(const QString&) { }
    virtual void ShowPeople(const QString&) { }
    virtual void ShowFilesFound(const QString&) { }
    virtual void ShowFilesNotFound(const QString&) { }
    virtual void ShowImportSpace(const QString&) { }
    virtual void ShowFilesImported(const QString&) { }
    virtual void ShowProgressText(const QString&) { }
    virtual void ShowProgress(float) { }
    virtual void ProcessEvents() { }
};

class FennickImport {
public:
    FennickImport(FennickDatabase& db, FennickHost& host);

    QString projectFolder; // without a trailing separator
    FennickChoices choices;

    // The names list, filled by LoadPeople.
    std::vector<FennickName> names;
    // Fills the names list from the people question; raises FennickError.
    void LoadPeople();
    // How far the last LoadPeople came (see FennickDatabase::peopleStep; 11
    // after the walk).
    int PeopleStep() const;
    // The list text of a person; raises FennickError when it has none.
    QString NameOf(qint32 personId) const;

    enum class Verdict { NoPeople, NoFiles, NotValid, Good };
    static QString VerdictText(Verdict v);
    Verdict DoPreview();
    // The import walk; false when it was stopped by an error or by a stop
    // request ("reload.txt" is then not written).
    bool ProcessEverything();
    // The closing note about files skipped because their name was taken;
    // empty when there were none.
    QString DuplicatesNote() const;

    bool passRunning = false;
    bool previewing = false;
    bool stopRequested = false; // the window closes: the pass stops
    qint64 peopleWithMedia = 0;
    qint64 filesFound = 0;
    qint64 importBytes = 0;
    qint64 filesMissing = 0;
    qint64 progressTotal = 0;
    qint64 progressDone = 0;
    QString progressSuffix;
    qint64 duplicates = 0;
    QString rootFolder;
    QString familiesFolder;
    QString sourcesFolder;
    QString placesFolder;
    QString itemFolder;
    QString personFolder;
    qint32 currentPerson = 0;
    QString currentName;
    qint32 lastFolderPerson = 0;
    int raredoEventMode = 0;
    bool mediaSeen = false;
    bool ancestorsFound = false;
    bool descendantsFound = false;

    // The walks, open for the tests.
    void LoopThroughPeople();
    void LoadAPerson(qint32 rin, const QString& name, const QString& generationFolder = {}, bool loadSpouse = false);
    void GetAncestors(qint32 startingPersonRIN, int numberToGo, const QString& generationFolder = {});
    void GetDescendants(qint32 startingPersonRIN, int numberToGo, const QString& generationFolder = {});
    void GetMediaByType(int type);
    bool LoadMedia(const FennickMediaRow& row);

private:
    void ImportItem(const FennickMediaRow& row);
    void IncrementProgress();
    QString Folder(QString& slot, const QString& parent, const QString& title);
    bool OnPath(qint32 id) const;

    FennickDatabase& m_db;
    FennickHost& m_host;
    QHash<qint32, qsizetype> m_nameIndex;
    // The people of the walk being followed, so that a link leading back to
    // one of them is not followed again.
    std::vector<qint32> m_path;
};

} // namespace cv::importers::fennick
