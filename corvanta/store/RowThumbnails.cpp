/*
 * Keeps the thumbnail entries behind the rows' tags, whose numbers start at 1 while the vector
 * starts at 0. Picture decodes an entry on first use and keeps the image until Replace points the
 * entry at a file again.
 */
#include "RowThumbnails.h"

#include "FileSystem.h"

#include <QImageReader>

int RowThumbnails::Append(const QString& path)
{
    // Reset leaves old entries in the vector: after five, the next Append shrinks it to one and
    // reuses that entry, so each field is set anew.
    ++m_count;
    m_entries.resize(static_cast<size_t>(m_count));
    Entry& e = m_entries.back();
    e.path = path;
    e.image = QImage();
    e.decoded = false;
    e.revision = 0;
    return m_count;
}

void RowThumbnails::Replace(int index, const QString& path)
{
    if (index < 1 || index > m_count)
        return;
    Entry& e = m_entries[static_cast<size_t>(index - 1)];
    e.path = path;
    e.image = QImage();
    e.decoded = false;
    ++e.revision;
}

QString RowThumbnails::Path(int index) const
{
    if (index < 1 || index > m_count)
        return QString();
    return m_entries[static_cast<size_t>(index - 1)].path;
}

int RowThumbnails::Revision(int index) const
{
    if (index < 1 || index > m_count)
        return 0;
    return m_entries[static_cast<size_t>(index - 1)].revision;
}

QImage RowThumbnails::Picture(int index) const
{
    if (index < 1 || index > m_count)
        return QImage();
    const Entry& e = m_entries[static_cast<size_t>(index - 1)];
    if (!e.decoded) {
        // Set before the read, so an unreadable file is tried once and not at each repaint.
        e.decoded = true;
        QImageReader reader(cv::fs::ResolvePath(e.path));
        reader.setAutoTransform(false);
        e.image = reader.read();
    }
    return e.image;
}

bool RowThumbnails::IsDecoded(int index) const
{
    return index >= 1 && index <= m_count && m_entries[static_cast<size_t>(index - 1)].decoded;
}
