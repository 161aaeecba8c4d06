#pragma once

// For tests that start a built program as a user does, on an account that
// has never run it, and check it from the outside: ProgramOnFreshHome runs it
// to its end; ProgramOnDisplay shows it on an X server of its own, where a
// Desktop drives it by pointer and keys (xdotool) and pictures its windows
// (import).

#include "FreshHomeProcess.h"
#include "VirtualDisplay.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

namespace cv::testing {

// Empty when every tool named is installed; otherwise what the test needs,
// for its skip message ("needs Xvfb and xdotool (Debian xvfb, xdotool)").
inline QString MissingTools(const QStringList& tools)
{
    bool missing = false;
    QStringList packages;
    for (const QString& tool : tools) {
        missing = missing || QStandardPaths::findExecutable(tool).isEmpty();
        packages << (tool == QLatin1String("Xvfb") ? QStringLiteral("xvfb")
                : tool == QLatin1String("import")  ? QStringLiteral("imagemagick")
                                                   : tool);
    }
    if (!missing)
        return QString();
    QStringList named = tools;
    const QString last = named.takeLast();
    return QStringLiteral("needs %1 (Debian %2)")
        .arg(named.isEmpty() ? last : named.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last,
            packages.join(QStringLiteral(", ")));
}

// The pointer and the keys of a display, its windows found by their titles
// and pictured into grabs.
class Desktop {
public:
    Desktop(QProcessEnvironment env, QString grabs) : m_env(std::move(env)), m_grabs(std::move(grabs)) { }

    QString Run(const QStringList& args, int limitMs = kStepLimitMs) const { return RunXdotool(m_env, args, limitMs); }

    // The shown windows whose whole title is `title`.
    QStringList Windows(const QString& title) const
    {
        return Run({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                       QLatin1Char('^') + QRegularExpression::escape(title) + QLatin1Char('$')})
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // The first shown window titled `title` other than `except`; empty when
    // none came within the limit.
    QString WaitForWindow(const QString& title, const QString& except = QString(), int limitMs = kStepLimitMs) const
    {
        QString id;
        WaitFor(
            [&] {
                for (const QString& w : Windows(title)) {
                    if (w != except) {
                        id = w;
                        return true;
                    }
                }
                return false;
            },
            limitMs);
        return id;
    }

    // The titles of every shown window, for a failure's message.
    QString ShownTitles() const
    {
        QStringList titles;
        for (const QString& w : Run({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                        QStringLiteral(".")})
                 .split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            titles << QLatin1Char('"') + Run({QStringLiteral("getwindowname"), w}) + QLatin1Char('"');
        return titles.join(QStringLiteral(", "));
    }

    // No window titled `title` is shown any more (false after the limit).
    bool Gone(const QString& title) const
    {
        return WaitFor([&] { return Windows(title).isEmpty(); });
    }

    // That window, titled `title`, is no longer shown; others of the same
    // title may be.
    bool WindowGone(const QString& window, const QString& title) const
    {
        return WaitFor([&] { return !Windows(title).contains(window); });
    }

    // Where the window stands on the screen and its size; empty when it is
    // gone.
    QRect Geometry(const QString& window) const
    {
        const QString text = Run({QStringLiteral("getwindowgeometry"), window});
        const QRegularExpressionMatch at
            = QRegularExpression(QStringLiteral("Position: (-?\\d+),(-?\\d+)")).match(text);
        const QRegularExpressionMatch size = QRegularExpression(QStringLiteral("Geometry: (\\d+)x(\\d+)")).match(text);
        if (!size.hasMatch())
            return QRect();
        const QPoint topLeft = at.hasMatch() ? QPoint(at.captured(1).toInt(), at.captured(2).toInt()) : QPoint();
        return QRect(topLeft, QSize(size.captured(1).toInt(), size.captured(2).toInt()));
    }

    QSize Size(const QString& window) const { return Geometry(window).size(); }

    void Focus(const QString& window) const { Run({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window}); }

    // The keys, one after the other, to the window given the focus.
    void Keys(const QString& window, const QStringList& keys) const
    {
        Focus(window);
        Run(QStringList {QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("100")} + keys);
    }

    // The text typed to whichever window has the focus.
    void Type(const QString& text, int delayMs = 40) const
    {
        Run({QStringLiteral("type"), QStringLiteral("--delay"), QString::number(delayMs), text});
    }

    // The path put into the file chooser window `chooser` (titled `title`)
    // of the program pid and accepted with Return, as a user does; true once
    // no window of that title is shown. Typed keys can be taken by the
    // chooser's completion list when it pops up late on a loaded machine, so
    // the path is pasted, read back from the field, and only then accepted.
    // Each miss leaves a picture of the screen (file_dialog_miss_N).
    bool ChooseFile(qint64 pid, const QString& chooser, const QString& title, const QString& path) const
    {
        QElapsedTimer t;
        t.start();
        for (int attempt = 1; t.elapsed() < kStepLimitMs && CpuTicks(pid) >= 0; ++attempt) {
            if (attempt > 1 && Windows(title).isEmpty())
                return true;
            WaitUntilIdle(pid);
            if (PasteInto(pid, chooser, path)) {
                Focus(chooser);
                Run({QStringLiteral("key"), QStringLiteral("Return")});
                // The chooser goes while the program handles the key; shown
                // still once the program has settled, the key was not taken.
                WaitUntilIdle(pid, 2000);
                if (Windows(title).isEmpty())
                    return true;
            }
            Grab(QStringLiteral("root"), QStringLiteral("file_dialog_miss_%1").arg(attempt));
        }
        return false;
    }

    // The text pasted into the field that has the focus in window of the
    // program pid, in place of what it held, and read back from it: true
    // when the field holds exactly text.
    bool PasteInto(qint64 pid, const QString& window, const QString& text) const
    {
        QProcess holder;
        holder.setProcessEnvironment(m_env);
        holder.start(ClipboardTool(), {QStringLiteral("set"), text});
        const bool owned = holder.waitForStarted(kStepLimitMs) && WaitFor([&] {
            holder.waitForReadyRead(100);
            return holder.canReadLine() || holder.state() != QProcess::Running;
        }) && holder.state() == QProcess::Running;
        if (owned) {
            Focus(window);
            Run({QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("100"), QStringLiteral("ctrl+a"),
                QStringLiteral("ctrl+v")});
            // The program fetches the text from the holder while it handles
            // the keys.
            WaitUntilIdle(pid);
        }
        holder.kill();
        holder.waitForFinished(kStepLimitMs);
        if (!owned)
            return false;
        // With the holder gone the clipboard is empty until the field's own
        // text is copied to it.
        Focus(window);
        Run({QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("100"), QStringLiteral("ctrl+a"),
            QStringLiteral("ctrl+c")});
        WaitUntilIdle(pid);
        return Clipboard() == text;
    }

    // What the display's clipboard holds.
    QString Clipboard() const
    {
        QProcess get;
        get.setProcessEnvironment(m_env);
        get.start(ClipboardTool(), {QStringLiteral("get")});
        if (!get.waitForFinished(kStepLimitMs)) {
            get.kill();
            get.waitForFinished(kStepLimitMs);
        }
        return QString::fromUtf8(get.readAllStandardOutput());
    }

    // A click at (x, y) of the window; the window's own popups (menus) count
    // too. One request: the move and the press reach the display in order.
    // (A synchronised move to where the pointer already is would wait for a
    // motion that never comes.)
    void Click(const QString& window, int x, int y, int button = 1) const
    {
        Run({QStringLiteral("mousemove"), QStringLiteral("--window"), window, QString::number(x), QString::number(y),
            QStringLiteral("click"), QString::number(button)});
    }

    // The wheel turned by notches at (x, y) of the window (button 4 up, 5
    // down), in one request as a click.
    void Wheel(const QString& window, int x, int y, int button, int notches) const
    {
        Run({QStringLiteral("mousemove"), QStringLiteral("--window"), window, QString::number(x), QString::number(y),
            QStringLiteral("click"), QStringLiteral("--repeat"), QString::number(notches), QStringLiteral("--delay"),
            QStringLiteral("60"), QString::number(button)});
    }

    // The window (or "root", the whole screen) as the screen shows it, kept
    // among the test's pictures as name.png.
    // A null picture when the window is gone.
    //
    // The picture is cut from the whole screen: given the id of a window
    // that has just gone, import does not fail but falls back to asking for
    // a window to be clicked, holding the pointer until then, so a test
    // that grabs a closing dialog would hang and have its clicks taken.
    QImage Grab(const QString& window, const QString& name) const
    {
        const QString path = m_grabs + QLatin1Char('/') + name + QStringLiteral(".png");
        QDir().mkpath(m_grabs);
        QFile::remove(path);
        QStringList args {QStringLiteral("-window"), QStringLiteral("root")};
        if (window != QLatin1String("root")) {
            QRect shown = Geometry(window);
            if (shown.isEmpty())
                return QImage();
            // Off the screen's top or left is cut off here; past its right
            // or bottom, import cuts it off.
            shown.setLeft(std::max(0, shown.left()));
            shown.setTop(std::max(0, shown.top()));
            if (shown.isEmpty())
                return QImage();
            args << QStringLiteral("-crop")
                 << QStringLiteral("%1x%2+%3+%4").arg(shown.width()).arg(shown.height()).arg(shown.left()).arg(shown.top())
                 << QStringLiteral("+repage");
        }
        QProcess p;
        p.setProcessEnvironment(m_env);
        p.start(QStringLiteral("import"), args << path);
        if (!p.waitForFinished(kStepLimitMs)) {
            p.kill();
            p.waitForFinished(5000);
        }
        return QImage(path);
    }

private:
    static QString ClipboardTool() { return QStringLiteral(CV_BIN_DIR "/../tests/cv_clipboard"); }

    QProcessEnvironment m_env;
    QString m_grabs;
};

// A built program in a process of its own on the account home (HOME and the
// XDG folders below it, see FreshHomeEnvironment); ended at the latest when
// this ends.
class ProgramOnFreshHome {
public:
    explicit ProgramOnFreshHome(QString home) : m_home(std::move(home)), m_env(FreshHomeEnvironment(m_home))
    {
        m_env.insert(kTestMark, NewTestMark());
    }
    virtual ~ProgramOnFreshHome() { Stop(); }
    ProgramOnFreshHome(const ProgramOnFreshHome&) = delete;
    ProgramOnFreshHome& operator=(const ProgramOnFreshHome&) = delete;

    const QString& Home() const { return m_home; }
    // The program's environment, to change before Start.
    QProcessEnvironment& Environment() { return m_env; }

    // A setting in an ini file of the account (relative to home), as the
    // user would have left it before the start.
    void WriteIni(const QString& file, const QString& key, const QVariant& value) const
    {
        const QString path = m_home + QLatin1Char('/') + file;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QSettings s(path, QSettings::IniFormat);
        s.setValue(key, value);
    }

    bool Start(const QString& program, const QStringList& args, int limitMs = kStepLimitMs)
    {
        m_process.setProcessEnvironment(m_env);
        m_process.start(program, args);
        return m_process.waitForStarted(limitMs);
    }

    QProcess& Process() { return m_process; }
    qint64 Pid() const { return m_process.processId(); }

    // Waits until the program waits for the user (see WaitUntilIdle).
    void Settle(int quietMs = 800, int toleranceTicks = 0) const { WaitUntilIdle(Pid(), quietMs, toleranceTicks); }

    // Waits for the program to end by itself; false (and the program
    // killed) when it did not within the limit. Its error output is kept
    // for Errors either way.
    bool WaitForEnd(int limitMs = kStepLimitMs)
    {
        const bool ended = m_process.waitForFinished(limitMs);
        m_errors += QString::fromLocal8Bit(m_process.readAllStandardError());
        Stop();
        return ended;
    }

    const QString& Errors() const { return m_errors; }
    std::string ErrorText() const { return m_errors.toStdString(); }

    // The checks of a program that ended by itself: a normal end with exit
    // code 0, and no report of undefined behaviour or of the address
    // sanitizer on its error output.
    void ExpectCleanExit() const
    {
        EXPECT_EQ(m_process.exitStatus(), QProcess::NormalExit) << ErrorText();
        EXPECT_EQ(m_process.exitCode(), 0) << ErrorText();
        EXPECT_FALSE(m_errors.contains(QLatin1String("runtime error:"))) << ErrorText();
        EXPECT_FALSE(m_errors.contains(QLatin1String("AddressSanitizer"))) << ErrorText();
    }

    // Kills the program if it still runs, and whatever it started.
    void Stop()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(kStepLimitMs);
        }
        EndMarkedProcesses(m_env.value(kTestMark));
    }

private:
    QString m_home;
    QProcessEnvironment m_env;
    QProcess m_process;
    QString m_errors;
};

// The program shown on a virtual display of its own (Xvfb); DisplayName() is
// empty when the server did not start. Desk() drives it, its pictures kept
// in grabs.
class ProgramOnDisplay : public ProgramOnFreshHome {
public:
    ProgramOnDisplay(QString home, QString grabs) : ProgramOnFreshHome(std::move(home)), m_grabs(std::move(grabs))
    {
        Environment() = m_display.Environment(Environment());
    }
    // The program, and whatever it started, ends before its display.
    ~ProgramOnDisplay() override { Stop(); }

    const QString& DisplayName() const { return m_display.Name(); }
    Desktop Desk() { return Desktop(Environment(), m_grabs); }

private:
    VirtualDisplay m_display;
    QString m_grabs;
};

} // namespace cv::testing
