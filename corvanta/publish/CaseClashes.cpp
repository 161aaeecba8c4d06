#include "CaseClashes.h"

namespace CaseClashes {

bool Places::Add(const QString& discPath, QList<Clash>& clashes)
{
    bool clash = false;
    // The folders on the way clash as the files do.
    for (qsizetype end = discPath.indexOf(QLatin1Char('/'));; end = discPath.indexOf(QLatin1Char('/'), end + 1)) {
        const QString part = end < 0 ? discPath : discPath.left(end);
        const auto found = m_spelled.constFind(part.toCaseFolded());
        if (found == m_spelled.constEnd()) {
            m_spelled.insert(part.toCaseFolded(), part);
        } else if (*found != part) {
            clash = true;
            const QString pair = *found + QLatin1Char('\n') + part;
            if (!m_told.contains(pair)) {
                m_told.insert(pair);
                clashes.append(Clash {*found, part});
            }
        }
        if (end < 0)
            return clash;
    }
}

QList<Clash> Find(const QStringList& discPaths)
{
    Places places;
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
