/*
 * Replaces a text file through the atomic writer and walks a folder tree into two parallel lists,
 * in which the same index belongs to the same file.
 */
#include "FreshenFiles.h"

#include "AtomicFile.h"
#include "TextCodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace freshen {

bool SaveFile(const QString& path, const QString& text)
{
    // A missing folder is not created; it ends the call before any write.
    if (!QFileInfo(path).absoluteDir().exists())
        return false;
    return cv::ReplaceFileContents(path, cv::TextCodec::EncodeStored(text + QStringLiteral("\r\n"))).ok;
}

void BuildFileCollection(const QString& folder, QStringList& folders, QStringList& files, bool recurse,
    bool skipPrjFiles)
{
    const QDir dir(folder);
    if (!dir.exists())
        return;
    const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    QStringList subfolders;
    for (const QFileInfo& entry : entries) {
        // A link to a folder fails both tests, because isFile follows links, so it is neither
        // listed nor walked and cannot send the recursion in circles.
        if (entry.isDir() && !entry.isSymLink()) {
            subfolders << prefix + entry.fileName();
        } else if (entry.isFile()) {
            files << entry.fileName();
            folders << prefix;
        }
    }
    if (!recurse)
        return;
    for (const QString& sub : subfolders) {
        if (skipPrjFiles && sub.size() > 9 && sub.toUpper().endsWith(QLatin1String("/PRJFILES")))
            continue;
        BuildFileCollection(sub, folders, files, true, false);
    }
}

} // namespace freshen
