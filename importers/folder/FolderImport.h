#pragma once

#include <QString>

// Pull Folder's work without its window: the start from the hand-off, the
// gathering that sizes the import against the free space, and the copy of a
// folder tree into new project folders with their folder and item records.
namespace cv::importers {

// What the copy shows and asks of its window while it runs.
class FolderCopyHost {
public:
    virtual ~FolderCopyHost() = default;
    // The upper label of the copying page.
    virtual void ShowCopying(const QString& caption) = 0;
    // The percentage label and the progress bar.
    virtual void ShowPercent(float percentDone) = 0;
    // Lets the window repaint and its buttons and keys act.
    virtual void ProcessEvents() = 0;
    // The window was closed: the rest of the copy is left out.
    virtual bool StopRequested() const = 0;

protected:
    FolderCopyHost() = default;
};

// What the information page shows after a gathering.
struct GatherReport {
    bool ok = false;
    QString aboutToImport; // "#,0 KB"
    QString projectSizeAfter;
    QString freeSpace;
    QString warning; // "" when no warning shows
    bool finishEnabled = true;
    QString errorText; // the error when not ok
};

class FolderImport final {
public:
    // Import margin: the import must leave this much free on the disk.
    static constexpr qint64 kSpareKB = 5000;
    static constexpr qint64 kLargeImportKB = 1000000;

    QString sourceFolder;
    QString projectPath;
    QString topParent = QStringLiteral("(root)");
    qint64 projectKB = 0;
    qint64 importKB = 0;
    qint64 freeKB = 0;
    double totalBytes = 0;
    double copiedBytes = 0;
    float percentDone = 0;
    qint32 pictureCount = 0;
    // Entries (files, or folders that could not be made or read) left out
    // by the copy; each is in the error log.
    qint32 failedCount = 0;
    bool copyStarted = false;
    bool includeSubfolders = true; // "Include Subfolders"

    // Reads and deletes the hand-off and checks the project. False (after
    // "No Project information found.") when the program is to end.
    bool Start(const QString& programName);
    bool SourceFolderIsValid() const;

    GatherReport GatherFiles();

    // Copies one source folder into a new project folder numbered above
    // lastUsedNumber, and its subfolders when they are included. An entry
    // that cannot be copied is left out, logged and counted, and the copy
    // goes on. A name that is not valid UTF-8 is read as Windows-1252 and
    // copied under that name, made fit for a record. A link to a file
    // outside the folder given is left out and counted the same way.
    void CopyThisFolder(QString folder, const QString& parentName, qint64 lastUsedNumber, FolderCopyHost& host);

    // "" when nothing failed; else how many entries were left out and the
    // error log that lists them.
    QString FailuresMessage() const;

    // Writes the empty "reload.txt" once a copy has begun; false (with the
    // error in the arguments) when it could not be written.
    bool WriteReloadIfStarted(int* errorNumber = nullptr, QString* errorText = nullptr);

    QString PicturesMessage() const;

    static QString FormatKB(qint64 kb);
    // The whole part of the percentage and " %".
    static QString PercentText(float percent);

private:
    // folder: where the entries are read; title: the folder's title;
    // shown: the folder as the records name it.
    void CopyFolderAs(const QString& folder, const QString& title, const QString& shown, const QString& parentName,
        qint64 lastUsedNumber, FolderCopyHost& host);
    void LeftOut(int number, const QString& description, const QString& path);
    // True when the file, its links followed, is not inside the tree that
    // CopyThisFolder was given.
    bool LeadsOutOfTheTree(const QString& target) const;

    QString m_treeRoot;
};

} // namespace cv::importers
