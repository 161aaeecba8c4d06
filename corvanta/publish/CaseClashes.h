#pragma once

#include "FoldedName.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

// Places on a disc whose names differ only in capitals. The disc, an ISO
// file and a published folder are read without regard to case, as the
// player reads them, so such files cannot stand side by side: one would be
// refused or would replace the other. Publishing names them before it
// writes anything.
namespace CaseClashes {

struct Clash {
    QString first; // disc paths with "/", as first met
    QString second;
};

// The places met so far.
class Places final {
public:
    // True when the path, or a folder on its way, differs only in capitals
    // from one met before; each such pair is appended to clashes once. The
    // same path twice is no clash.
    bool Add(const QString& discPath, QList<Clash>& clashes);
    // Room for about that many paths (their folders are fewer).
    void Reserve(qsizetype paths) { m_spelled.reserve(paths + paths / 8); }

private:
    QSet<FoldedName> m_spelled; // the first spelling of each path
    QSet<QString> m_told; // "first\nsecond" of the pairs found
    QString m_lastFolder; // of the path before, with its final "/"
    bool m_haveFolder = false;
    bool m_lastFolderClashes = false;
};

// Every clash among the paths.
QList<Clash> Find(const QStringList& discPaths);

// The message that names them and what to do.
QString Message(const QList<Clash>& clashes);

} // namespace CaseClashes
