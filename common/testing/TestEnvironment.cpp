#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUuid>

#include <cstdlib>
#include <memory>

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
}  // namespace

void PrepareTestHome(QTemporaryDir& dir)
{
    const QString home = dir.path();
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
