/*
 * Builds a project table's path from folder, prefix and letter, then looks it up on disc so that a
 * file name differing in case is still found.
 */
#include "TableFileName.h"

#include <QDir>
#include <QFileInfo>

namespace dbase {

QString TableStem(const QString& prefix, QChar letter)
{
    // Prefix "ab" with letter P gives "ab_____P"; a longer prefix is cut at 7 so that the letter
    // keeps its place.
    QString stem(8, QLatin1Char('_'));
    const qsizetype n = std::min<qsizetype>(prefix.size(), 7);
    for (qsizetype i = 0; i < n; ++i)
        stem[i] = prefix[i];
    stem[7] = letter;
    return stem;
}

QString TableFileName(const QString& folder, QChar letter, const QString& prefix, const QString& extension)
{
    QString path = folder;
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return ExistingFileIgnoringCase(path + TableStem(prefix, letter) + extension);
}

QString ExistingFileIgnoringCase(const QString& path)
{
    const QFileInfo info(path);
    if (info.exists())
        return path;
    const QDir dir = info.dir();
    if (!dir.exists())
        return path;
    // Just the file name is compared without regard to case; the folder itself has to exist as
    // given.
    const QString name = info.fileName();
    QString match;
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        if (!match.isEmpty())
            return path; // two case-twins: neither is more right than the other
        match = entry;
    }
    return match.isEmpty() ? path : dir.filePath(match);
}

} // namespace dbase
