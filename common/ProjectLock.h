#pragma once

#include <QString>

// The lock that marks a project as in use: an advisory file lock (flock) on
// the project's "lock.dat", held on an open handle for as long as the
// project is open. Every program of the system tests and takes it through
// here, so they all agree. The system closes the handle when the process
// ends, so a program that died leaves no lock behind; child processes never
// inherit it.
namespace cv {

class ProjectLock final {
public:
    enum class TakeResult {
        Taken,
        HeldElsewhere, // another process holds the lock
        Failed, // the file could not be opened or created (see errorNumber)
    };

    ProjectLock() = default;
    ~ProjectLock();
    ProjectLock(const ProjectLock&) = delete;
    ProjectLock& operator=(const ProjectLock&) = delete;

    // Opens the file for writing (created empty when missing, never
    // truncated or written) and locks it without waiting. A lock already
    // held by this object is given up first. On success the file's
    // modification time becomes now, so that its age tells since when the
    // project is in use. errorNumber (when given) gets the classic error
    // number of a failure.
    TakeResult Take(const QString& lockFilePath, int* errorNumber = nullptr);
    // Closes the handle; nothing happens when none is open.
    void Release();
    bool IsHeld() const { return m_fd >= 0; }
    // The file held, as resolved on disk; "" when none.
    const QString& Path() const { return m_path; }

    // True when some process (this one included, through another handle)
    // holds the file locked, or the file cannot be opened for reading. False
    // for a missing file.
    static bool IsHeldElsewhere(const QString& lockFilePath);

private:
    int m_fd = -1;
    QString m_path;
};

} // namespace cv
