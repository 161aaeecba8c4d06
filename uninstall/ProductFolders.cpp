#include "ProductFolders.h"

#include "IniSettingsStore.h"
#include "Module3.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace cv::uninstall {

namespace {

constexpr int kAppData = 26;
constexpr int kLocalAppData = 28;

QString WithSlash(QString path)
{
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

QString Canonical(const QString& path)
{
    return QFileInfo(path).canonicalFilePath();
}

bool IsAbsoluteVariable(const char* name)
{
    const QString value = QFile::decodeName(qgetenv(name));
    return !value.trimmed().isEmpty() && QDir::isAbsolutePath(value);
}

} // namespace

ProductFolder GetProductFolder(int kind)
{
    ProductFolder folder;
    if (kind != 1 && kind != 2)
        return folder;
    const QString base = Module3::GetSpecialFolderPath(kind == 1 ? kAppData : kLocalAppData, 0);
    if (base.trimmed().isEmpty())
        return folder;
    const QString data = Module3::GetDataFolder(kind);
    // The data-folder service falls back to the program folder; that answer
    // is never a product folder.
    if (data != WithSlash(base) + QStringLiteral("Corvanta/"))
        return folder;
    // The folder above is taken canonical; the folder itself never is, so a
    // product folder that links elsewhere ($HOME, a documents folder) is
    // never taken for the place it points at.
    const QString cleaned = QDir::cleanPath(data);
    const QString above = cleaned.left(cleaned.lastIndexOf(QLatin1Char('/')));
    const QString name = cleaned.mid(above.size() + 1);
    const QString canonicalAbove = Canonical(above.isEmpty() ? QStringLiteral("/") : above);
    const QString path = canonicalAbove.isEmpty() ? cleaned : WithSlash(canonicalAbove) + name;
    folder.isLink = QFileInfo(path).isSymLink();
    if (!folder.isLink && QFileInfo::exists(path)) {
        const QString canonical = Canonical(path);
        if (canonical == QLatin1String("/") || canonical == Canonical(cv::ProgramFolder()))
            return folder;
    }
    folder.path = WithSlash(path);
    folder.known = true;
    return folder;
}

bool IsInsideProductFolders(const QString& path)
{
    if (path.isEmpty() || !QDir::isAbsolutePath(path) || QDir::cleanPath(path) != path)
        return false;
    for (int kind : {1, 2}) {
        const ProductFolder root = GetProductFolder(kind);
        if (!root.known)
            continue;
        if (WithSlash(path) == root.path)
            return true;
        if (!path.startsWith(root.path) || root.isLink)
            continue;
        // Every folder between the root and the entry must be a real one: a
        // path that only reaches below the root through a link leads outside.
        const QString parent = path.left(path.lastIndexOf(QLatin1Char('/')));
        const QString canonicalParent = Canonical(parent);
        if (canonicalParent.isEmpty())
            return !QFileInfo::exists(parent) && !QFileInfo(parent).isSymLink();
        if (WithSlash(canonicalParent) == WithSlash(parent))
            return true;
    }
    return false;
}

QString UserSettingsFolder()
{
    if (!IsAbsoluteVariable("XDG_CONFIG_HOME") && !IsAbsoluteVariable("HOME"))
        return QString();
    return IniSettingsStore::DefaultFolder();
}

} // namespace cv::uninstall
