/*
 * Works out per-user folders from the environment at each call. GetDataFolder maps its kind to a
 * folder number, GetSpecialFolderPath maps that to an XDG variable with a default below HOME, and
 * an empty answer on the way leads to the program's folder. WithSlash gives the results their
 * final "/".
 */
#include "Module3.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
constexpr int kAppData = 26;
constexpr int kLocalAppData = 28;

QString WithSlash(QString path)
{
    // The root folder "/" already ends with one and stays as it is.
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

// An XDG base folder: the variable when it holds an absolute path, else the
// default below the home folder.
QString XdgFolder(const char* variable, const char* fallbackBelowHome)
{
    const QString value = QFile::decodeName(qgetenv(variable));
    // A relative value counts as unset, so the answer never depends on the current folder.
    if (!value.trimmed().isEmpty() && QDir::isAbsolutePath(value))
        return QDir::cleanPath(value);
    const QString home = QFile::decodeName(qgetenv("HOME"));
    if (home.trimmed().isEmpty() || !QDir::isAbsolutePath(home))
        return QString();
    // With HOME=/home/u and XDG_DATA_HOME unset, this gives "/home/u/.local/share".
    return QDir::cleanPath(home + QLatin1Char('/') + QLatin1String(fallbackBelowHome));
}
}  // namespace

namespace Module3 {

QString GetSpecialFolderPath(int csidl, int /*flags*/)
{
    switch (csidl) {
    case kAppData:
        return XdgFolder("XDG_DATA_HOME", ".local/share");
    case kLocalAppData:
        return XdgFolder("XDG_STATE_HOME", ".local/state");
    default:
        return QString();
    }
}

QString GetDataFolder(int kind)
{
    QString base;
    if (kind == 1)
        base = GetSpecialFolderPath(kAppData, 0);
    else if (kind == 2)
        base = GetSpecialFolderPath(kLocalAppData, 0);
    if (base.trimmed().isEmpty())
        return cv::ProgramFolder();
    return WithSlash(base) + QStringLiteral("Corvanta/");
}

QString TrimAtNull(const QString& text)
{
    const qsizetype i = text.indexOf(QChar(0));
    return i < 0 ? text : text.left(i);
}

}  // namespace Module3

namespace cv {

QString ProgramFolder()
{
    QString dir;
    if (QCoreApplication::instance())
        dir = QCoreApplication::applicationDirPath();
    // applicationDirPath needs the application object; the /proc link also answers before one
    // exists.
    if (dir.isEmpty())
        dir = QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
    return WithSlash(dir);
}

}  // namespace cv
