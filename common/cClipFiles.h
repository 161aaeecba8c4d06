#pragma once

#include "cFileInfo.h"

#include <QList>
#include <QSet>

class QMimeData;

// The files of a file list on the clipboard (or dropped), in the list's
// order, each path once: paths that differ only in capitals count as one.
class cClipFiles final {
public:
    // Empties the list, then fills it from the desktop's clipboard. True when
    // the clipboard held a file list.
    bool GetClipboardFiles();
    // The same for given data (a drop, a test).
    bool GetFilesFrom(const QMimeData* data);

    void Clear();
    qint32 Count() const { return qint32(m_files.size()); }

    // The entries in the order they were added, for range-for loops.
    const QList<cFileInfo>& NewEnum() const { return m_files; }
    QList<cFileInfo>::const_iterator begin() const { return m_files.cbegin(); }
    QList<cFileInfo>::const_iterator end() const { return m_files.cend(); }

private:
    // Adds one file; a file that cannot be read, or a path already held, is
    // reported in a message box and left out.
    void AddFile(const QString& path);

    QList<cFileInfo> m_files;
    QSet<QString> m_keys;
};
