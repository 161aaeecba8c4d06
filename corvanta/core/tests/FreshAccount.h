#pragma once

#include "TestEnvironment.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <array>
#include <utility>

// A user account that has never run the program: the data, state and
// runtime folders point into a new empty folder while the object lives.
class FreshAccount final {
public:
    FreshAccount()
    {
        root = cv::testing::MakeTempDir(QStringLiteral("account"));
        for (auto& [name, saved] : m_saved)
            saved = qgetenv(name);
        qputenv("XDG_DATA_HOME", QFile::encodeName(root + QStringLiteral("/data")));
        qputenv("XDG_STATE_HOME", QFile::encodeName(root + QStringLiteral("/state")));
        const QString run = root + QStringLiteral("/run");
        QDir().mkpath(run);
        QFile::setPermissions(run, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(run));
    }
    ~FreshAccount()
    {
        for (const auto& [name, saved] : m_saved)
            qputenv(name, saved);
    }
    FreshAccount(const FreshAccount&) = delete;
    FreshAccount& operator=(const FreshAccount&) = delete;

    QString root;

private:
    std::array<std::pair<const char*, QByteArray>, 3> m_saved {
        {{"XDG_DATA_HOME", {}}, {"XDG_STATE_HOME", {}}, {"XDG_RUNTIME_DIR", {}}}};
};
