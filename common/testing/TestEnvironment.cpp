#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUuid>

#include <cstdlib>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#ifdef CV_LEAK_FLAGS
// Every test main calls PrepareTestHome, so this comes with it: the sanitized
// test programs check for leaks at exit, leaving out only what the shared
// file names (outside libraries that keep memory until the process ends);
// see CV_LEAK_FLAGS in cmake/CvTargets.cmake.
extern "C" const char* __lsan_default_options()
{
    return CV_LEAK_FLAGS;
}
#endif

namespace cv::testing {

namespace {
QString& HomePath()
{
    static QString path;
    return path;
}

// Points HOME and every XDG folder into the folder.
void UseHome(const QString& home)
{
    HomePath() = home;
    auto set = [&](const char* name, const QString& sub) {
        const QString path = home + sub;
        QDir().mkpath(path);
        qputenv(name, QFile::encodeName(path));
    };
    set("HOME", QString());
    set("XDG_DATA_HOME", QStringLiteral("/.local/share"));
    set("XDG_STATE_HOME", QStringLiteral("/.local/state"));
    set("XDG_CONFIG_HOME", QStringLiteral("/.config"));
    set("XDG_CACHE_HOME", QStringLiteral("/.cache"));
    set("XDG_RUNTIME_DIR", QStringLiteral("/run"));
    QFile::setPermissions(home + QStringLiteral("/run"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_DATA_DIRS", QFile::encodeName(home + QStringLiteral("/share")));
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(home + QStringLiteral("/etc-xdg")));
}

// The cases of a suite run in one process (see cmake/GTestSuites.cmake);
// each after the first gets a fresh home as it would in a process of its
// own. The earlier homes stay until the process ends: something a case left
// running may still write there.
class FreshHomeForEachCase final : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override
    {
        if (m_first) {
            m_first = false;
            return;
        }
        m_homes.push_back(std::make_unique<QTemporaryDir>());
        UseHome(m_homes.back()->path());
    }

private:
    bool m_first = true;
    std::vector<std::unique_ptr<QTemporaryDir>> m_homes;
};
}  // namespace

void PrepareTestHome(QTemporaryDir& dir)
{
    UseHome(dir.path());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Only a display a test started itself is shown on; see VirtualDisplay.
    qunsetenv("DISPLAY");
    qunsetenv("WAYLAND_DISPLAY");
#ifdef CV_LEAK_FLAGS
    // The programs a test starts check for leaks the same way; what a user
    // set for a run comes after and wins.
    qputenv("LSAN_OPTIONS", QByteArray(CV_LEAK_FLAGS ":") + qgetenv("LSAN_OPTIONS"));
#endif
}

void GiveEachCaseAFreshHome()
{
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshHomeForEachCase);
}

QString TestHome() { return HomePath(); }

QString MakeTempDir(const QString& hint)
{
    const QString path = HomePath() + QStringLiteral("/tmp/") + hint + QLatin1Char('-') +
                         QUuid::createUuid().toString(QUuid::Id128).left(12);
    QDir().mkpath(path);
    return path;
}

QByteArray ReadBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

}  // namespace cv::testing
