#pragma once

// What the side-by-side benchmarks share: the median of their runs and the
// peer programs they time ours against.

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

#include <sys/resource.h>

#include <algorithm>
#include <functional>
#include <vector>

// The middle of the runs (the mean of the two middle ones for an even count).
inline double Median(std::vector<double> runs)
{
    if (runs.empty())
        return 0;
    std::sort(runs.begin(), runs.end());
    const size_t n = runs.size();
    return n % 2 ? runs[n / 2] : (runs[n / 2 - 1] + runs[n / 2]) / 2;
}

// Runs each of the contenders once, round after round starting one further
// on, so that a slow spell of a shared machine (or the clean-up of the run
// before) falls on all of them alike.
inline void RunInTurn(int round, const std::vector<std::function<void()>>& contenders)
{
    const size_t n = contenders.size();
    for (size_t k = 0; k < n; ++k)
        contenders[(size_t(round) + k) % n]();
}

// ImageMagick's own program: a wrapper named convert on the path would add
// its start-up to every figure.
inline QString ImageMagick()
{
    for (const char* name : {"magick", "convert-im6.q16", "convert"}) {
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!path.isEmpty())
            return path;
    }
    return {};
}

// Processor seconds of this process (who) or of its waited-for children.
inline double CpuSeconds(int who)
{
    rusage use {};
    getrusage(who, &use);
    return double(use.ru_utime.tv_sec + use.ru_stime.tv_sec)
        + double(use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e6;
}

// Runs a program to its end: its seconds on the clock and in processor time
// (-1 when it failed).
struct ProgramTimes {
    double seconds = -1;
    double cpu = -1;
};
inline ProgramTimes TimeProgram(const QString& program, const QStringList& arguments)
{
    const double cpu = CpuSeconds(RUSAGE_CHILDREN);
    QElapsedTimer clock;
    clock.start();
    QProcess child;
    child.start(program, arguments);
    if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        return {};
    return {clock.nsecsElapsed() / 1e9, CpuSeconds(RUSAGE_CHILDREN) - cpu};
}
