#pragma once

#include <QString>

// Whether another process of the same program runs for this user: an
// advisory lock (flock) on a file in the user's runtime folder, held by the
// running instance for as long as it lives and dropped by the system when it
// ends, however it ends.
namespace cv {

class InstanceLock final {
public:
    // programName names the lock file ("<programName>.instance.lock").
    explicit InstanceLock(QString programName);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // True when another process holds the lock. Otherwise this process takes
    // it (when it does not hold it already) and keeps it, so that later starts
    // find it running. When the lock file cannot be used at all, False: the
    // start goes on as the running instance.
    bool AnotherInstanceRuns();
    bool Held() const { return m_fd >= 0; }
    void Release();

    QString Path() const;

    // $XDG_RUNTIME_DIR when it is an absolute folder of this user that no one
    // else may enter, else the per-user data folder; ends with "/".
    static QString LockFolder();

private:
    QString m_programName;
    int m_fd = -1;
};

} // namespace cv
