/*
 * Finds disc paths whose names differ only in capitals, folders on the way included. Places
 * remembers the first spelling of each folder and file path, and Add compares later ones with it;
 * Find runs a whole list through Add, and Message words the result. The order of the paths decides
 * which spelling counts as first.
 */
#include "CaseClashes.h"

namespace CaseClashes {

bool Places::Add(const QString& discPath, QList<Clash>& clashes)
{
    bool clash = false;
    // The folders on the way clash as the files do; a path in the folder of
    // the one before has had them checked already.
    const qsizetype lastSlash = discPath.lastIndexOf(QLatin1Char('/'));
    const QStringView folder = lastSlash < 0 ? QStringView() : QStringView(discPath).left(lastSlash + 1);
    qsizetype end = -1;
    // The folder's answer is carried over, so each further file in a clashing folder is a clash
    // too.
    if (m_haveFolder && folder == m_lastFolder) {
        clash = m_lastFolderClashes;
        end = lastSlash;
    }
    while (true) {
        // For "a/b/c.txt" the parts are "a", "a/b" and the whole path. After the last slash, or at
        // once when there is none, end becomes -1 to mark the whole path.
        end = end == lastSlash ? -1 : discPath.indexOf(QLatin1Char('/'), end + 1);
        const QString part = end < 0 ? discPath : discPath.left(end);
        // The first spelling met stays; a later one is only compared.
        const QString& first = m_spelled.insert(FoldedName {part})->text;
        if (first != part) {
            clash = true;
            const QString pair = first + QLatin1Char('\n') + part;
            // A pair is told once, however many files lie under it.
            if (!m_told.contains(pair)) {
                m_told.insert(pair);
                clashes.append(Clash {first, part});
            }
        }
        if (end < 0)
            return clash;
        if (end == lastSlash) {
            m_lastFolder = folder.toString();
            m_haveFolder = true;
            m_lastFolderClashes = clash;
        }
    }
}

QList<Clash> Find(const QStringList& discPaths)
{
    Places places;
    places.Reserve(discPaths.size());
    QList<Clash> clashes;
    for (const QString& path : discPaths)
        places.Add(path, clashes);
    return clashes;
}

QString Message(const QList<Clash>& clashes)
{
    QString text = QStringLiteral("These names in the project differ only in capitals. A disc or a published folder "
                                  "cannot hold them side by side, so nothing was written:\r\n");
    for (const Clash& c : clashes)
        text += QStringLiteral("\r\n\"") + c.first + QStringLiteral("\" and \"") + c.second + QLatin1Char('"');
    return text + QStringLiteral("\r\n\r\nRename one of each pair in the project's folder, then publish again.");
}

} // namespace CaseClashes
