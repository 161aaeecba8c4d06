#pragma once

#include "JqPafDatabase.h"

#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QList>
#include <QString>

#include <memory>

// The people walks, the preview and the import pass of Pull Lindmark and
// Pull PAF, without a window: the names list and the page's labels are
// reached through the two small interfaces below.
namespace cv::importers {

// The names list as the walks see it: rows in list order.
class JqPafNamesList {
public:
    virtual ~JqPafNamesList() = default;
    virtual void AddRow(const QString& key, const QString& name, const QString& rinText) = 0;
    virtual int RowCount() const = 0;
    virtual QString RinText(int row) const = 0;
    virtual bool Checked(int row) const = 0;
    virtual bool Selected(int row) const = 0;
    // -1 when no row is selected.
    virtual int SelectedRow() const = 0;
};

// A names list in memory, for tests.
class MemoryNamesList final : public JqPafNamesList {
public:
    struct Row {
        QString key;
        QString name;
        QString rinText;
        bool checked = false;
        bool selected = false;
    };
    QList<Row> rows;
    int selectedRow = -1;

    void AddRow(const QString& key, const QString& name, const QString& rinText) override
    {
        rows.append({key, name, rinText});
    }
    int RowCount() const override { return static_cast<int>(rows.size()); }
    QString RinText(int row) const override { return rows.value(row).rinText; }
    bool Checked(int row) const override { return rows.value(row).checked; }
    bool Selected(int row) const override { return rows.value(row).selected; }
    int SelectedRow() const override { return selectedRow; }
};

// What the passes show while they run.
class JqPafHost {
public:
    virtual ~JqPafHost() = default;
    virtual void ShowPeople(const QString&) { }
    virtual void ShowFilesFound(const QString&) { }
    virtual void ShowFilesNotFound(const QString&) { }
    virtual void ShowSpace(const QString&) { }
    virtual void ShowProgressText(const QString&) { }
    virtual void ShowFilesImported(const QString&) { }
    virtual void ShowProgress(float) { }
    virtual void ShowLoading(float) { }
    virtual void ProcessEvents() { }
};

// The user's choices, as the pages hold them.
struct JqPafOptions {
    int importItems = -1; // 0 the database file, 1 multimedia files, 2 both
    bool preserveLinks = false;
    bool pictures = true;
    bool sound = true;
    bool video = true;
    int who = -1; // 0 everyone, 1 people from the list, 2 one person with generations
    bool selectWithChecks = true;
    bool ancestors = true;
    bool descendants = true;
    bool allAncestors = true;
    bool allDescendants = true;
    int ancestorGenerations = 3;
    int descendantGenerations = 3;
    bool includeSpouses = true;
    bool newFolderPerPerson = true;
};

// One row of the generations page: the number of generations (1 to 9) that
// the text box only shows, and the spin's position at its last change. Every
// change of the spin counts one step, however far it moved; up lowers the
// position and raises the count.
struct JqPafGenerationCount {
    static constexpr int kSpinStart = 16000;
    static constexpr int kSpinMax = 32000;
    int count = 3;
    int lastSpinPosition = kSpinStart;

    void Spin(int position);
    // A typed text of one digit from 1 to 9 sets the count; false otherwise.
    bool Typed(const QString& text);
};

class JqPafImport {
public:
    JqPafImport(JqPafBuild build, JqPafNamesList& names, JqPafHost& host);
    ~JqPafImport();

    JqPafBuild Build() const { return db.Build(); }
    bool IsLindmark() const { return db.IsLindmark(); }

    JqPafDatabase db;
    JqPafOptions options;
    QString projectFolder; // P, without a trailing separator
    QString databasePath;
    QString sourceName = QStringLiteral("Lindmark"); // Lindmark's texts

    // "PAF Import", or the source name and " Import".
    QString ImportTitle() const;
    // "PAF" or "JQ".
    QString ReloadText() const;
    // The record number padded to nine characters.
    static QString PadRin(qint32 rin);

    // Set by the window when it closes: every loop stops before its files
    // close.
    bool stopRequested = false;
    bool loadingNames = false;
    bool walkRunning = false;
    bool loadingMedia = false;
    bool previewOnly = true;

    qint32 peopleWithMedia = 0;
    qint32 filesFound = 0;
    qint64 bytesFound = 0;
    qint32 filesNotFound = 0;
    QString notFoundList;
    bool mediaFound = false;
    bool ancestorsFound = false;
    bool descendantsFound = false;
    qint32 currentRIN = 0;
    QString currentName;
    QString generationFolder;
    qint32 startMarriageLink = 0;
    QString importFolderName;
    QString databaseCopy;
    qint32 personFolderRIN = 0;
    QString personFolder;
    qint32 duplicateCount = 0;
    float progressTotal = 0;
    float progressCount = 0;
    QString progressSuffix;

    // Fills the names list; false when nobody was found (or the loading was
    // stopped).
    bool LoadPeopleIntoList();
    void LoopThroughPeople();
    QString LoadAPerson(qint32 rin, bool addToList = false, const QString& theGenerationFolder = {},
        bool loadSpouse = false);
    bool LoadMedia(qint32 m);
    void GetAncestors(qint32 rin, qint32 numberToGo, const QString& theGenerationFolder = {});
    void GetDescendants(qint32 rin, qint32 numberToGo, const QString& theGenerationFolder = {});

    // The verdict of the last preview; Finish is offered only for the last.
    enum class Verdict { NoPeople, NoFiles, NotValid, Good };
    Verdict DoPreview();
    static QString VerdictText(Verdict v);
    void ProcessEverything();
    QString DuplicateNote() const;
    void ImportItem();
    // False when the copy failed and was not retried: the program ends.
    bool JustCopyPAF();
    void IncrementProgress();
    QString NotFoundText() const;
    // Writes "paf_not_found.txt" in the per-user data folder; its path.
    QString WriteNotFoundFile() const;
    QString StartingRinText() const;
    // The window's unload: the database and its copy close.
    void CloseFiles();

    // Lindmark: the import log, written to "jq_log.txt" after each preview.
    QString logText;
    void AddToLog(const QString& line);
    void BeginLog(const QDateTime& now);
    QString WriteLogFile();

private:
    qint32 RinOfRow(int row) const;
    qint32 StartingRin() const;
    void RewriteLink(const QString& fileName, const QByteArray& storedPath);

    JqPafNamesList& m_names;
    JqPafHost& m_host;
    QFile m_copy; // the database copy, with links preserved
    // Which source each file this import copied came from, by target.
    QHash<QString, QString> m_copiedFrom;
    // The people on the current line of a generation walk.
    QList<qint32> m_path;
};

} // namespace cv::importers
