/*
 * Decides containment by a prefix test on two canonical paths; a missing entry has an empty one
 * and fails.
 */
#include "ContainedPaths.h"

#include <QFileInfo>

namespace cv::fs {

bool LiesWithin(const QString& path, const QString& root)
{
    const QString target = QFileInfo(path).canonicalFilePath();
    QString base = QFileInfo(root).canonicalFilePath();
    if (target.isEmpty() || base.isEmpty())
        return false;
    // The slash keeps "/a/bc" out of the root "/a/b"; the root "/" already ends in one.
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    return target.startsWith(base);
}

} // namespace cv::fs
