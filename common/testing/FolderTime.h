#pragma once

// Folder times for tests of cached listings: a folder whose time lies ahead
// of the clock counts as changed a moment ago, however slowly the test runs.
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>

namespace cv::testing {

// A time a minute ahead of the clock.
inline timespec MomentAgo()
{
    timespec t {};
    clock_gettime(CLOCK_REALTIME, &t);
    t.tv_sec += 60;
    return t;
}

// Sets the folder's times to `t`. Set again after a change, it stands for a
// change within the same timestamp tick, which leaves a folder's time as it
// was.
inline void SetFolderTime(const QString& folder, const timespec& t)
{
    const timespec times[2] = {t, t};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(folder).constData(), times, 0), 0);
}

} // namespace cv::testing
