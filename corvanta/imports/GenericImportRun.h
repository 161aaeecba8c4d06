#pragma once

#include "ParsedRecord.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

// One import of an interchange file (".cvimport") into the current project,
// without a window: a root folder named after the exporting program with the
// family data file, one folder per person who has media, a "Media" folder for
// media nobody uses, thumbnails for the pictures, and "reload.txt" for the
// organizer. Every status change is a point where a cancel takes effect.
class GenericImportRun {
public:
    // What the import window shows while the import runs.
    class View {
    public:
        virtual ~View() = default;
        // A status through SetStatus; pending window events run here.
        virtual void StatusChanged(const QString& text) { }
        // A text put on the status label directly.
        virtual void StatusLabel(const QString& text) { }
        virtual void ProgramNameShown(const QString& name) { }
        virtual void ProgressAreaShown() { }
        virtual void ProgressChanged(int percent) { }
        virtual void ErrorShown(const QString& text, bool viewDetails) { }
        virtual void Finished() { }
    };

    // projectFolder: the current project's folder, ending with "/".
    GenericImportRun(QString importFilename, QString projectFolder, View* view = nullptr);

    // Makes thumbnails for a copied picture; CreateThumbnail by default.
    std::function<void(const QString& picturePath)> createThumbnail;

    // The import (the window's one-shot timer). Never throws.
    void Run();
    // The user confirmed Cancel: the next status change ends the import.
    void RequestCancel() { m_cancel = true; }

    // Empty, or the four field lines the jump-start offer reads.
    const QString& JumpstartData() const { return m_jumpstartData; }
    const QString& Log() const { return m_log; }
    int LogLines() const { return m_logLines; }
    const QString& ErrorText() const { return m_errorText; } // "" when none was shown
    bool ErrorHasDetails() const { return m_errorDetails; }
    bool Done() const { return m_done; } // finished or failed: the button says "&OK"

    // The log as "CVImport_error.txt" in the per-user data folder (replaced);
    // the path, or "" when it could not be written.
    QString WriteLogFile() const;

    // The pieces of the import, as the window names them.
    QString CreateNewFolder(const QString& parent, const QString& title, bool unused);
    void ImportThisFile(const QString& mediaFileText, const QString& folder);
    QString MediaFileWithAbsolutePath(const QString& fileName) const;
    void AddLog(const QString& text);
    void SetStatus(const QString& text);
    void ShowError(const QString& text);

private:
    void Import();
    void CopyDataFile(const ParsedRecord& general);
    QString FolderDirectory(const QString& folder) const;

    QString m_importFilename;
    QString m_projectFolder;
    View* m_view;
    View m_noView;

    bool m_cancel = false;
    QString m_log;
    int m_logLines = 0;
    QString m_mediaDirectory;
    QString m_rootFolder;
    bool m_rootCreated = false;
    bool m_copyingDataFile = false;
    QString m_dataFileRelative;
    QHash<QString, QString> m_media; // id (lower case) -> MEDIAFILE text
    QHash<QString, int> m_uses;
    int m_notFound = 0;
    QString m_mediaFolder;
    QStringList m_pictures;
    QString m_jumpstartData;
    QString m_errorText;
    bool m_errorDetails = false;
    bool m_done = false;
};
