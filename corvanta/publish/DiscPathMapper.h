#pragma once

#include <QString>

// Where a collected file goes on a disc or in a published folder: the
// project folder becomes the root, the per-user "prjFiles" and "Readers"
// folders become "PrjFiles" and "Readers" below it (whatever their capitals
// on this disk), and the start files (those of the per-user "DiscStart"
// folder, and those found directly in the player's folder) go to the root.
// Burning and the copy to a folder share it.
class DiscPathMapper final {
public:
    // Folders end with "/" (added when missing).
    DiscPathMapper(const QString& projectFolder, const QString& localDataFolder);

    struct Target {
        bool ok = false;
        // The disc folder: "" for the root, else relative with "/" at the end
        // ("PrjFiles/", "Files/FILES00000001/").
        QString folder;
    };

    // A source folder outside the project and both per-user folders is not ok.
    Target Map(const QString& sourceFolder, const QString& fileName) const;
    // The same for a folder already in Canonical form (no lookup on disk).
    Target MapCanonical(const QString& canonicalFolder, const QString& fileName) const;
    // Whether MapCanonical needs the file's name for the files of this
    // folder (the player's folder sends its start files to the root); when
    // not, one mapping serves them all.
    bool MapsByName(const QString& canonicalFolder) const;

    // The project's own bookkeeping, which no disc carries: the lock and its
    // owner, the size and test-run markers, and start files that earlier
    // versions wrote into the project (the disc gets fresh ones).
    bool IsLeftOut(const QString& sourceFolder, const QString& fileName) const;
    bool IsLeftOutCanonical(const QString& canonicalFolder, const QString& fileName) const;

    // True when the folder is the project folder, the per-user "prjFiles" or
    // "Readers" folder, or lies inside one of them: a copy there would copy
    // into itself.
    bool IsInsideSources(const QString& folder) const;

    // The canonical form of a folder for prefix tests: absolute, cleaned,
    // resolved through the file system, ending with "/".
    static QString Canonical(const QString& folder);
    // True when folder is base or lies below it (names without regard to case).
    static bool IsBelow(const QString& folder, const QString& base);

    const QString& ProjectFolder() const { return m_project; }
    const QString& PlayerFolder() const { return m_player; }
    const QString& ReadersFolder() const { return m_readers; }
    const QString& StartFolder() const { return m_start; }

private:
    QString m_project;
    QString m_player;
    QString m_readers;
    QString m_start;
};
