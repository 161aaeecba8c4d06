#pragma once

#include "TestEnvironment.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

// Fresh XDG data and config folders for one test, so that the applications
// and file-type defaults it writes are the only ones the desktop helpers see.
// The desktop's file-type database (shared-mime-info) is made visible
// through the test home's data folder.
class ShellSandbox {
public:
    ShellSandbox() : m_oldData(qgetenv("XDG_DATA_HOME")), m_oldConfig(qgetenv("XDG_CONFIG_HOME"))
    {
        LinkMimeDatabase();
        m_root = cv::testing::MakeTempDir(QStringLiteral("xdg"));
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_root + QStringLiteral("/data")));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_root + QStringLiteral("/config")));
    }
    ~ShellSandbox()
    {
        qputenv("XDG_DATA_HOME", m_oldData);
        qputenv("XDG_CONFIG_HOME", m_oldConfig);
    }
    ShellSandbox(const ShellSandbox&) = delete;
    ShellSandbox& operator=(const ShellSandbox&) = delete;

    QString Root() const { return m_root; }

    // The file-type database must be there before anything asks for a type
    // (Qt looks for it only now and then), so tests link it at their start.
    static void LinkMimeDatabase()
    {
        const QString mime = cv::testing::TestHome() + QStringLiteral("/share/mime");
        if (!QFileInfo::exists(mime)) {
            QDir().mkpath(cv::testing::TestHome() + QStringLiteral("/share"));
            QFile::link(QStringLiteral("/usr/share/mime"), mime);
        }
    }

    // Writes data/applications/<id> with the given name, command and types.
    void AddApplication(const QString& id, const QString& name, const QString& exec, const QString& mimeTypes,
        const QByteArray& extra = QByteArray())
    {
        cv::testing::WriteBytes(m_root + QStringLiteral("/data/applications/") + id,
            "[Desktop Entry]\nType=Application\nName=" + name.toUtf8() + "\nExec=" + exec.toUtf8()
                + "\nMimeType=" + mimeTypes.toUtf8() + "\n" + extra);
    }
    // Writes config/mimeapps.list.
    void SetMimeApps(const QByteArray& text)
    {
        cv::testing::WriteBytes(m_root + QStringLiteral("/config/mimeapps.list"), text);
    }

private:
    QByteArray m_oldData;
    QByteArray m_oldConfig;
    QString m_root;
};
