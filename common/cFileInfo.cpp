/*
 * Fills a file entry from one look at the file system; both checks come before the first
 * assignment, so a raised error cannot leave a new size beside an old name.
 */
#include "cFileInfo.h"

#include "ErrorReport.h"
#include "RaisedError.h"

#include <QFileInfo>

void cFileInfo::SetName(const QString& path)
{
    const QFileInfo fi(path);
    if (!fi.exists())
        throw cv::RaisedError(
            cv::ErrFileNotFound, QStringLiteral("cFileInfo"), QStringLiteral("File not found: ") + path);
    if (!fi.isFile())
        throw cv::RaisedError(cv::ErrFileNotFound, QStringLiteral("cFileInfo"), QStringLiteral("Not a file: ") + path);
    m_size = fi.size();
    m_name = path;
    m_modified = fi.lastModified();
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0)
        m_extension = path.mid(dot + 1);
}
