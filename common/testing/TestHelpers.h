#pragma once

#include "ErrorReport.h"

#include <QFile>
#include <QString>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

namespace cv::testing {

// Collects what shared code reports, instead of printing it, while it lives.
class ReportCapture {
public:
    ReportCapture()
    {
        cv::SetErrorReporter([this](const cv::ErrorReport& r) { reports.push_back(r); });
    }
    ~ReportCapture() { cv::SetErrorReporter({}); }
    ReportCapture(const ReportCapture&) = delete;
    ReportCapture& operator=(const ReportCapture&) = delete;
    std::vector<cv::ErrorReport> reports;
};

// Another program holding a file under its lock: an open file description of
// its own with an exclusive flock.
class HeldLock {
public:
    explicit HeldLock(const QString& path) : m_fd(::open(QFile::encodeName(path).constData(), O_RDONLY))
    {
        if (m_fd >= 0)
            ::flock(m_fd, LOCK_EX);
    }
    ~HeldLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;

private:
    int m_fd;
};

}  // namespace cv::testing
