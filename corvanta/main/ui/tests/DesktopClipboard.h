#pragma once

// Text given to a program through the display's clipboard, as a user pastes
// it: a file chooser's completion list cannot take a paste half way, as it
// can take typed keys, and the field is read back the same way before it is
// accepted.

#include "ProgramOnDisplay.h"

#include <QProcess>
#include <QString>

namespace cv::testing {

// The tests' clipboard helper (common/testing/ClipboardTool.cpp).
inline const QString kDisplayClipboard = QStringLiteral(CV_BIN_DIR "/../tests/cv_clipboard");

class DesktopClipboard {
public:
    DesktopClipboard(const Desktop& desk, QProcessEnvironment env) : m_desk(desk), m_env(std::move(env))
    {
        m_env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    }
    // The holder ends before the display does.
    ~DesktopClipboard() { EndHold(); }
    DesktopClipboard(const DesktopClipboard&) = delete;
    DesktopClipboard& operator=(const DesktopClipboard&) = delete;

    // The field with the focus in window emptied and text pasted into it;
    // false when the clipboard could not be held.
    bool Paste(const QString& window, const QString& text)
    {
        EndHold();
        m_holder.setProcessEnvironment(m_env);
        m_holder.start(kDisplayClipboard, {QStringLiteral("set"), text});
        if (!WaitFor([&] {
                m_holder.waitForReadyRead(200);
                return m_held.append(m_holder.readAllStandardOutput()).contains("ready")
                    || m_holder.state() == QProcess::NotRunning;
            }, kStepLimitMs)
            || !m_held.contains("ready"))
            return false;
        m_desk.Keys(window, {QStringLiteral("ctrl+a"), QStringLiteral("ctrl+v")});
        return true;
    }

    // What the field with the focus in window holds, copied with Ctrl+A,
    // Ctrl+C (the program then owns the clipboard).
    QString FieldText(const QString& window)
    {
        EndHold();
        m_desk.Keys(window, {QStringLiteral("ctrl+a"), QStringLiteral("ctrl+c")});
        QString text;
        WaitFor([&] {
            QProcess print;
            print.setProcessEnvironment(m_env);
            print.start(kDisplayClipboard, {QStringLiteral("get")});
            print.waitForFinished(kStepLimitMs);
            text = QString::fromUtf8(print.readAllStandardOutput());
            return !text.isEmpty();
        }, kStepLimitMs);
        return text;
    }

private:
    void EndHold()
    {
        if (m_holder.state() != QProcess::NotRunning) {
            m_holder.terminate();
            if (!m_holder.waitForFinished(10000)) {
                m_holder.kill();
                m_holder.waitForFinished(10000);
            }
        }
        m_held.clear();
    }

    const Desktop& m_desk;
    QProcessEnvironment m_env;
    QProcess m_holder;
    QByteArray m_held;
};

} // namespace cv::testing
