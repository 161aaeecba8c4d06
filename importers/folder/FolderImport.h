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
    bool copyStarted = false;
    bool includeSubfolders = true; // "Include Subfolders"

    // Reads and deletes the hand-off and checks the project. False (after
    // "No Project information found.") when the program is to end.
    bool Start(const QString& programName);
    bool SourceFolderIsValid() const;

    GatherReport GatherFiles();

    // Copies one source folder into a new project folder numbered above
    // lastUsedNumber, and its subfolders when they are included. A failure
    // shows "Error copying files:" and leaves out the rest of that folder.
    void CopyThisFolder(QString folder, const QString& parentName, qint64 lastUsedNumber, FolderCopyHost& host);

    // Writes the empty "reload.txt" once a copy has begun; false (with the
    // error in the arguments) when it could not be written.
    bool WriteReloadIfStarted(int* errorNumber = nullptr, QString* errorText = nullptr);

    QString PicturesMessage() const;

    static QString FormatKB(qint64 kb);
    // The whole part of the percentage and " %".
    static QString PercentText(float percent);
};

} // namespace cv::importers
