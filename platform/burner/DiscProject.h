#pragma once

#include "FoldedName.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

// The file system of a disc being put together: folders and files under disc
// paths written with "\" ("\" is the root, "\Files\FILES00000001" a folder),
// each file taken from a source path on this computer. Names are kept as
// given; a name that would leave its folder ("..", a separator) is refused.
namespace cv {

// Project types of the burner.
enum DiscProjectType : int {
    ProjectNone = 1,
    ProjectData = 2, // ISO 9660 with Joliet and Rock Ridge
    ProjectVideoCd = 3,
    ProjectSuperVideoCd = 4,
    ProjectUdf = 5,
    ProjectUdfIso = 8,
};

class DiscProject {
public:
    struct File {
        QString source;
        QString folder; // disc folder, "" for the root, "/"-separated
        QString name;
        qint64 size = 0; // the length when it was added
        bool movie = false;
    };

    void Reset(int type = ProjectNone);
    void SetType(int type) { m_type = type; }
    int Type() const { return m_type; }

    // These return a BurnerError code (0 on success).
    int CreateDir(const QString& name, const QString& parentPath);
    // knownSize: the source's size as the caller read it (an absolute
    // path), or -1 to look at the file.
    int AddFile(const QString& source, const QString& discFolder, const QString& discName, bool movie,
        qint64 knownSize = -1);
    // Adds the source folder as a folder of that name under discFolder with
    // its files that match the mask (DOS wildcards) and, when recursive, its
    // subfolders.
    int AddFolder(const QString& sourceFolder, const QString& discFolder, const QString& mask, bool recursive);

    // Folders in the order they were created ("Files", "Files/A", ...).
    const QStringList& Folders() const { return m_folders; }
    const QList<File>& Files() const { return m_files; }
    qint64 ContentBytes() const;

    // "\Files\A\" or "\Files\A" → "Files/A"; "\" → ""; false when a
    // component is empty, "." or "..", or holds "/".
    static bool NormalisePath(const QString& discPath, QString* out);

private:
    bool FolderExists(const QString& folder) const;

    int m_type = ProjectNone;
    QStringList m_folders;
    QList<File> m_files;
    // Looked up once per added entry, so a project of many thousands of
    // files is built in linear time: the folders as written, and the
    // disc path of every folder and file without regard to case.
    QSet<QString> m_folderSet;
    QSet<FoldedName> m_takenFolded;
    // The disc folder of the file added last and its normal form: files
    // come folder by folder.
    QString m_lastDiscFolder;
    QString m_lastFolder;
};

} // namespace cv
