#pragma once

// For tests that drive a real program under an X server of their own.

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <QThread>

#include <algorithm>
#include <functional>

#include <unistd.h>

namespace cv::testing {

// Waits (polling) until the condition holds; false after the limit, which
// only a hung program reaches.
inline bool WaitFor(const std::function<bool()>& condition, int limitMs = 60000)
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
    while (total.elapsed() < 60000) {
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

// The environment of a program shown on the display, with home as its
// whole account (no smoke-start closing, no leak report at its end).
inline QProcessEnvironment DisplayEnvironment(const QString& display, const QString& home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_STATE_HOME"), home + QStringLiteral("/.local/state"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
    env.remove(QStringLiteral("CV_SMOKE_TEST"));
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    return env;
}

// Runs xdotool with the arguments in the environment; its trimmed output.
inline QString RunXdotool(const QProcessEnvironment& env, const QStringList& args, int limitMs = 60000)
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

// An X server of its own, on the first free display; Name() is empty when
// it did not start.
class VirtualDisplay {
public:
    VirtualDisplay()
    {
        int fds[2];
        if (::pipe(fds) != 0)
            return;
        m_server.setProgram(QStandardPaths::findExecutable(QStringLiteral("Xvfb")));
        m_server.setArguments({QStringLiteral("-displayfd"), QStringLiteral("3"), QStringLiteral("-screen"),
            QStringLiteral("0"), QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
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
        m_server.terminate();
        m_server.waitForFinished(5000);
    }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;
    const QString& Name() const { return m_name; }

private:
    QProcess m_server;
    QString m_name;
};

}  // namespace cv::testing
