#pragma once

#include "MediaFileProbe.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

#include <utility>

#include <functional>
#include <memory>

class QFile;

namespace jet {
class JetTable;
class JetTableSource;
} // namespace jet

// Pull Brinmoor's work without its window: opening a family file, finding
// the media it references on disk, and the preview and import passes that
// walk its people and copy their pictures, sounds and videos into the
// project.
namespace cv::importers {

// What the user chose on the wizard's pages, and the two folder layouts that
// come from the settings only.
struct BrinmoorOptions {
    bool DataFile = true; // not stored: ticked at every start
    bool Pictures = true;
    bool Sound = true;
    bool Video = true;
    bool ImportAll = true; // else the people with the tag
    int TagIndex = 0; // the tag number is index + 1
    bool ItemIndividual = true;
    bool ItemIndividualEvents = true;
    bool ItemMarriage = true;
    bool ItemMarriageEvents = true;
    bool ItemMailingAddress = true;
    bool ItemSourceCitation = true;
    bool ItemMasterSources = true;
    bool ItemLocation = true;
    bool ItemTemple = true;
    bool Subfolders = true; // a folder for each individual, else all in the main folder
    bool SeparateMarriage = true; // a folder for each marriage, else into the individual's

    bool AnyMedia() const { return Pictures || Sound || Video; }

    // Section "Brinmoor Import" of application "Corvanta".
    static BrinmoorOptions Load();
    void Save() const;
};

// What a pass shows and asks of its window while it runs.
class BrinmoorPassHost {
public:
    virtual ~BrinmoorPassHost() = default;
    // A pass starts: the working panel shows with its Cancel button enabled;
    // at its end the button is disabled again.
    virtual void BeginPass() { }
    virtual void EndPass() { }
    virtual void ShowWorking(const QString& text) = 0;
    virtual void ShowCount(const QString& count) = 0;
    virtual void ShowSpace(const QString& space) = 0;
    virtual void ShowProgress(float percent) = 0;
    // Lets the window repaint and its Cancel button act.
    virtual void ProcessEvents() = 0;

protected:
    BrinmoorPassHost() = default;
};

// How a pass ended, for the preview page.
struct BrinmoorPassOutcome {
    bool Ended = false; // false: the user chose not to go on after an error
    QString WorkingText; // "Finished." or "Canceled."
    QString PreviewMessage; // "" keeps it hidden
    QString PaneText; // "" keeps the error pane hidden
    bool ViewLogVisible = false;
    bool NextEnabled = true;
};

class BrinmoorImport final {
public:
    BrinmoorImport();
    ~BrinmoorImport();
    BrinmoorImport(const BrinmoorImport&) = delete;
    BrinmoorImport& operator=(const BrinmoorImport&) = delete;

    // Where the default picture folders come from: Brinmoor.usr of each
    // installation, found through the registry look-up.
    void FindBrinmoorPaths();
    void FindBrinmoorPathsForKey(const QString& keyPath, const QString& valueName);
    QStringList defaultFolders;

    // Opens the family file (read-only) and its ten cursors. False with the
    // message for the file page's error pane.
    bool LoadStuff(const QString& familyFile, QString* errorText);
    // How LoadStuff opens a file: libmdb, unless a test puts in its own.
    using SourceOpener = std::function<std::unique_ptr<jet::JetTableSource>(const QString& path)>;
    static void SetSourceOpener(SourceOpener opener);
    // The same on a source a test built; the family file's path is only
    // logged and copied.
    bool LoadSource(std::unique_ptr<jet::JetTableSource> source, const QString& familyFile, QString* errorText);
    void CloseDatabase();
    bool IsOpen() const { return m_source != nullptr; }

    // The full path of a referenced file, or "": its folder row, the default
    // folders, then every folder row, each try logged.
    QString FindFileSource(const QString& fileName, qint32 folderId);

    // One pass: preview (count only) or import.
    BrinmoorPassOutcome ProcessStuff(bool preview, BrinmoorPassHost& host);

    // The text of the View Log report, written to the project's
    // Brinmoor_error.txt; returns that file's path ("" when it could not be
    // written).
    QString ViewLogText() const;
    QString WriteViewLog() const;

    static QString FormatMB(qint64 bytes);
    // What FormatMB shows, in tenths of a megabyte.
    static qint64 SpaceTenths(qint64 bytes);
    static QString FormatCount(qint64 count);
    static QString ImportLogPath();

    // Inputs.
    QString projectFolder;
    QString familyFile;
    BrinmoorOptions options;
    bool cancelFlag = false;
    // The window closed during a pass: it stops at once and writes neither
    // the data record file nor "reload.txt".
    bool abandonFlag = false;
    qint64 estimateBytes = 0; // the last preview's total

    // Results of the last pass.
    bool previewFlag = false;
    bool doneFlag = false;
    qint64 totalBytes = 0;
    qint64 foundCount = 0;
    qint64 duplicateCount = 0;
    qint64 missingCount = 0;
    qint64 errorCount = 0;
    QString duplicatesList;
    QString missingList;
    QString errorText;
    QString mainFolder;
    QString dataText;

private:
    struct Tables;
    void Log(const QString& line);
    // The log is written in blocks; the last one when it is closed.
    void LogLines(const QByteArray& lines);
    void FlushLog();
    void CloseLog();
    bool OpenLog(bool append);
    // CreateNewFolder, and the probe told that the project changed there.
    QString NewFolder(const QString& parent, const QString& title);
    void Step(const std::function<void()>& step, bool& ended, bool& stop);
    void ImportItem(int kind);
    void ImportIndividualFileType(int ownerKind);
    void ImportIndividualEvents();
    void ImportMarriageAndMarEvents();
    void ImportMarriageAndMarEventsSpecific(int which);
    QString MarriageFolderName();
    void ImportSources();
    void GetSXFiles();
    void ImportDataFile();
    void ImportMasterLists();
    void ImportPerson();
    // tblBR rows of one owner, each to ImportItem; stops on cancel.
    void ImportOwnerRows(int ownerKind, qint64 ownerId, int kind);
    void CitationsOf(qint64 ownerId, const QList<int>& types);
    QString TargetFolder(int kind, const QString& letter);
    int PersonKind() const;

    std::unique_ptr<jet::JetTableSource> m_source;
    std::unique_ptr<Tables> m_t;
    std::unique_ptr<QFile> m_log;
    BrinmoorPassHost* m_host = nullptr;
    QString m_personFolder;
    QString m_lastPerson;
    QString m_locationsFolder;
    QString m_templesFolder;
    QHash<QString, QString> m_marriageFolders;
    QString m_workingMessage;
    QByteArray m_logBuffer;
    qint64 m_foundSize = 0; // of the file FindFileSource found last
    // What an import pass found at each path it looked at: there, and the
    // size (a preview, which writes nothing, asks the probe alone).
    QHash<QString, std::pair<bool, qint64>> m_probed;
    MediaFileProbe m_files;
    // A search of a pass, by folder row and file name: the same paths tried
    // in the same order find the same, so a file referenced again is not
    // searched again; its log lines are written again as they were.
    struct Search {
        QString Found;
        qint64 Size = 0;
        QByteArray LogLines;
    };
    QHash<std::pair<qint32, QString>, Search> m_searches;
    qint64 m_shownSpaceTenths = -1; // the space label's value, in tenths of a megabyte
    bool m_passRunning = false;
};

} // namespace cv::importers
