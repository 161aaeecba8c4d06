#pragma once

#include <QHash>
#include <QSet>
#include <QString>

namespace cv::importers {

// Whether a file that a family file references is there (a regular file,
// links followed, its name found without regard to case as every path is)
// and its size. A look at one path costs a few system calls, and a pass
// looks up every reference in the same few picture folders, many of them in
// vain: a probe reads each folder's listing once and answers from it as a
// look at the path would have answered when the listing was read.
class MediaFileProbe final {
public:
    struct Answer {
        bool There = false;
        qint64 Size = 0; // when there
        bool operator==(const Answer&) const = default;
    };

    // A look at the path itself, now.
    static Answer Look(const QString& path);

    // The same from the listing of the path's folder, read at the first
    // question about that folder. A name found there only in other letter
    // case, and a folder that cannot be listed, are looked at directly, once.
    Answer Probe(const QString& path);

    // Something was written into this folder (a path as the file system
    // layer gives it) or below it: their listings, and every folder found
    // missing, are read again.
    void ForgetFolder(const QString& folder);
    void Clear()
    {
        m_folders.clear();
        m_looked.clear();
    }

private:
    struct Folder {
        enum class State { Missing, Listed, Unlisted };
        State Kind = State::Missing;
        QString Resolved; // as the listing names it, cleaned
        QHash<QString, Answer> Exact; // by the name as on disk
        QSet<QString> Folded; // every name, case-folded
    };
    const Folder& FolderOf(const QString& folder);
    Answer LookOnce(const QString& path);

    QHash<QString, Folder> m_folders; // by the folder as written, with its separator
    QHash<QString, Answer> m_looked; // paths looked at directly
};

} // namespace cv::importers
