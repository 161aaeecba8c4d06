#pragma once

// For tests that drive a real program under an X server of their own.

#include "FreshHomeProcess.h"

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <QThread>
#include <QUuid>

#include <algorithm>
#include <functional>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace cv::testing {

// How long a program test waits for one step (a window, a file, an end): a
// sanitized build on a machine running many other jobs can take a minute
// where an idle one takes a second, so only a hung program reaches it.
inline constexpr int kStepLimitMs = 4 * 60 * 1000;

// Waits (polling) until the condition holds; false after the limit, which
// only a hung program reaches.
inline bool WaitFor(const std::function<bool()>& condition, int limitMs = kStepLimitMs)
{
    QElapsedTimer t;
    t.start();
    while (!condition()) {
        if (t.elapsed() > limitMs)
            return false;
        QThread::msleep(100);
    }
    return true;
}

// The CPU time a process has used, in clock ticks; -1 when it is gone.
inline qint64 CpuTicks(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray stat = f.readAll();
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 12 ? fields[11].toLongLong() + fields[12].toLongLong() : -1;
}

// Waits until the program has used at most toleranceTicks clock ticks of CPU
// in the last quietMs: it has handled what it was given and waits for the
// user (a loaded machine takes longer, so no fixed pause is enough). A text
// box's blinking cursor costs a tick now and then, so a caller whose program
// may have one in the focus allows a few. Returns at once when the process
// is gone.
inline void WaitUntilIdle(qint64 pid, int quietMs = 800, int toleranceTicks = 0)
{
    const int samplesInWindow = std::max(1, quietMs / 100) + 1;
    QList<qint64> samples {CpuTicks(pid)};
    QElapsedTimer total;
    total.start();
    while (total.elapsed() < kStepLimitMs) {
        QThread::msleep(100);
        const qint64 now = CpuTicks(pid);
        if (now < 0)
            return;
        samples << now;
        if (samples.size() > samplesInWindow)
            samples.removeFirst();
        if (samples.size() == samplesInWindow && samples.last() - samples.first() <= toleranceTicks)
            return;
    }
}

// Runs xdotool with the arguments in the environment; its trimmed output.
inline QString RunXdotool(const QProcessEnvironment& env, const QStringList& args, int limitMs = kStepLimitMs)
{
    QProcess x;
    x.setProcessEnvironment(env);
    x.start(QStandardPaths::findExecutable(QStringLiteral("xdotool")), args);
    if (!x.waitForFinished(limitMs)) {
        x.kill();
        x.waitForFinished(5000);
    }
    return QString::fromUtf8(x.readAllStandardOutput()).trimmed();
}

// The name of the variable that marks every process started for one test
// (see EndMarkedProcesses).
inline const QString kTestMark = QStringLiteral("CV_TEST_MARK");

// A new mark for the processes of one test.
inline QString NewTestMark() { return QUuid::createUuid().toString(QUuid::Id128); }

// Ends every process whose environment carries the mark: a program the test
// started and whatever that program started in turn (a detached child has
// no parent left to follow, but it inherits the environment). Returns once
// none is left.
inline void EndMarkedProcesses(const QString& mark)
{
    const QByteArray entry = (kTestMark + QLatin1Char('=') + mark).toUtf8();
    const QString self = QString::number(::getpid());
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < kStepLimitMs) {
        bool found = false;
        for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            if (pid == self || !pid.front().isDigit())
                continue;
            QFile f(QStringLiteral("/proc/%1/environ").arg(pid));
            if (!f.open(QIODevice::ReadOnly))
                continue;
            // A process that has ended (a zombie) shows no environment.
            if (f.readAll().split('\0').contains(entry)) {
                ::kill(pid_t(pid.toInt()), SIGKILL);
                found = true;
            }
        }
        if (!found)
            return;
        QThread::msleep(100);
    }
}

// An X server of its own, on a display number the server chose itself
// (-displayfd), never a fixed one; Name() is empty when it did not start.
// Every process started with Environment() is ended before the server goes:
// one left behind would meet the next server that takes this number,
// another test's.
class VirtualDisplay {
public:
    VirtualDisplay()
    {
        int fds[2];
        if (::pipe(fds) != 0)
            return;
        m_server.setProgram(QStandardPaths::findExecutable(QStringLiteral("Xvfb")));
        // -noreset: by default the server starts over whenever its last
        // client leaves (each xdotool call is one), and a program connecting
        // in that moment is turned away and ends at once.
        m_server.setArguments({QStringLiteral("-displayfd"), QStringLiteral("3"), QStringLiteral("-screen"),
            QStringLiteral("0"), QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
            QStringLiteral("-noreset")});
        const int writeEnd = fds[1];
        m_server.setChildProcessModifier([writeEnd] { ::dup2(writeEnd, 3); });
        m_server.start();
        ::close(fds[1]);
        QByteArray number;
        char c = 0;
        while (::read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        ::close(fds[0]);
        if (!number.isEmpty())
            m_name = QLatin1Char(':') + QString::fromLatin1(number);
    }
    ~VirtualDisplay()
    {
        EndMarkedProcesses(m_mark);
        m_server.terminate();
        if (!m_server.waitForFinished(kStepLimitMs))
            m_server.kill();
        m_server.waitForFinished(kStepLimitMs);
    }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;
    const QString& Name() const { return m_name; }

    // env with this display as the only one (no Wayland), the X platform
    // and the display's mark.
    QProcessEnvironment Environment(QProcessEnvironment env) const
    {
        env.insert(QStringLiteral("DISPLAY"), m_name);
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(kTestMark, m_mark);
        return env;
    }

    // The environment of a program shown on this display with home as its
    // whole account (see FreshHomeEnvironment).
    QProcessEnvironment Environment(const QString& home) const { return Environment(FreshHomeEnvironment(home)); }

private:
    QProcess m_server;
    QString m_name;
    const QString m_mark = NewTestMark();
};

}  // namespace cv::testing
