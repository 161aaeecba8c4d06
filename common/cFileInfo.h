#pragma once

#include <QDateTime>
#include <QString>

// One file of a clipboard file list: its path and what the file system said
// about it when the path was set.
class cFileInfo final {
public:
    QString Name() const { return m_name; }
    // Sets the path and reads the length and last-modified time. A file that
    // cannot be read raises cv::RaisedError 53 (file not found) and leaves
    // the object as it was.
    void SetName(const QString& path);

    qint64 Size() const { return m_size; }
    QDateTime Modified() const { return m_modified; }
    // The text after the last "." of the whole path; kept from before when
    // the path has none.
    QString Extension() const { return m_extension; }

private:
    QString m_name;
    qint64 m_size = 0;
    QDateTime m_modified;
    QString m_extension;
};
