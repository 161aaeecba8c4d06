#pragma once

#include <QProcess>
#include <QString>

// Another program that holds a project's lock for as long as the object
// lives (the lock tests' helper program).
class LockHolderProcess final {
public:
    explicit LockHolderProcess(const QString& lockFile)
    {
        m_process.start(QStringLiteral(CV_LOCK_HOLDER), {lockFile});
        if (m_process.waitForStarted(5000) && m_process.waitForReadyRead(5000))
            word = QString::fromUtf8(m_process.readLine()).trimmed();
    }
    ~LockHolderProcess()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.closeWriteChannel();
        m_process.waitForFinished(5000);
    }
    LockHolderProcess(const LockHolderProcess&) = delete;
    LockHolderProcess& operator=(const LockHolderProcess&) = delete;

    QString word; // "locked" once the lock is held

private:
    QProcess m_process;
};
