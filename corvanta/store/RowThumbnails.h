#pragma once

#include <QImage>
#include <QString>

#include <vector>

// The grid's small thumbnails, one entry per row that shows one, numbered
// from 1 (a row's tag is its entry). Loading only records each entry's file;
// the picture is decoded the first time a view asks for it, so opening a
// large folder reads no picture at all.
class RowThumbnails final {
public:
    // The entries in use; set to 0 at each folder load, entries past it are
    // dropped when the count next grows.
    int RowThumbnailCount() const { return m_count; }
    void Reset() { m_count = 0; }
    // Appends an entry for the file and returns its index.
    int Append(const QString& path);
    // Points an existing entry at a file (decoded afresh on the next ask),
    // the same file too when it was rewritten: the entry's revision grows,
    // so a view's own copy of the picture is known to be old.
    void Replace(int index, const QString& path);
    QString Path(int index) const;
    int Revision(int index) const;
    // The decoded picture; a null image for an index outside the count or a
    // file that cannot be read.
    QImage Picture(int index) const;
    // Whether the entry's picture has been decoded.
    bool IsDecoded(int index) const;

private:
    struct Entry {
        QString path;
        mutable QImage image;
        mutable bool decoded = false;
        int revision = 0;
    };
    std::vector<Entry> m_entries;
    int m_count = 0;
};
