/*
 * Fills a hash of pictures from a folder or one at a time, and hands them out by key. A key added
 * again replaces the earlier picture.
 */
#include "ImageList.h"

#include "RaisedError.h"

#include <QDir>
#include <QFileInfo>

namespace cv {

int ImageList::LoadFolder(const QString& folder)
{
    int added = 0;
    const QFileInfoList files = QDir(folder).entryInfoList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
    for (const QFileInfo& f : files) {
        QPixmap picture(f.filePath());
        if (picture.isNull())
            continue;
        // Only the last suffix is cut off: a.b.png gets the key a.b.
        m_pictures.insert(f.completeBaseName(), picture);
        ++added;
    }
    return added;
}

void ImageList::Add(const QString& key, const QPixmap& picture)
{
    m_pictures.insert(key, picture);
}

// The reference points into the hash, so use or copy it before the list changes.
const QPixmap& ImageList::ItemPicture(const QString& key) const
{
    const auto it = m_pictures.constFind(key);
    if (it == m_pictures.constEnd())
        throw RaisedError(35601, QStringLiteral("ImageList"), QStringLiteral("Element not found: ") + key);
    return *it;
}

} // namespace cv
