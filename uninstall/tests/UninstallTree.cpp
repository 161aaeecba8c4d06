/*
 * Builds, clears and lists the two product folders that the uninstall tests work on, and swaps
 * environment variables for a scope. The roots are read from the environment at each call, so they
 * follow whatever the variables hold at that moment. Clearing restores access rights before it
 * deletes, because MakeProductTree leaves read-only entries behind. Links are handled as entries
 * of their own throughout, so their targets are neither changed nor listed.
 */
#include "UninstallTree.h"

#include "TestEnvironment.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace cv::testing {

QString RoamingRoot()
{
    return QFile::decodeName(qgetenv("XDG_DATA_HOME")) + QStringLiteral("/Corvanta");
}

QString LocalRoot()
{
    return QFile::decodeName(qgetenv("XDG_STATE_HOME")) + QStringLiteral("/Corvanta");
}

namespace {

void MakeWritable(const QString& root)
{
    // Permissions set on a link would land on its target, so a linked root is left alone, as is
    // one that does not exist.
    if (!QFileInfo(root).isDir() || QFileInfo(root).isSymLink())
        return;
    // The root must be readable and searchable before the iterator can list it, and writable
    // before its entries can be removed.
    QFile::setPermissions(root, QFile::permissions(root) | QFile::WriteOwner | QFile::ReadOwner | QFile::ExeOwner);
    QDirIterator it(
        root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        if (info.isSymLink())
            continue;
        QFile::setPermissions(path, QFile::permissions(path) | QFile::WriteOwner | QFile::ReadOwner | QFile::ExeOwner);
    }
}

void Clear(const QString& root)
{
    MakeWritable(root);
    // removeRecursively() on a linked folder would empty the target, so the link itself is
    // removed. A missing root takes the other branch, where there is nothing to do.
    if (QFileInfo(root).isSymLink())
        QFile::remove(root);
    else
        QDir(root).removeRecursively();
}

} // namespace

void ClearProductFolders()
{
    Clear(RoamingRoot());
    Clear(LocalRoot());
}

void MakeProductTree()
{
    const QString roaming = RoamingRoot();
    const QString local = LocalRoot();
    for (const char* name :
        {"JumpStarts", "prjFiles", "Readers", "ImageLibraryThumbs", "Images", "Templates", "Sounds"}) {
        WriteBytes(local + '/' + QLatin1String(name) + "/one.dat", "1");
        WriteBytes(local + '/' + QLatin1String(name) + "/sub/two.dat", "2");
    }
    for (const char* name : {"DVDBurnTemp", "ImageDesigner", "Temp", "ziptemp", "Updates", "tempImport"}) {
        WriteBytes(roaming + '/' + QLatin1String(name) + "/one.dat", "1");
        WriteBytes(roaming + '/' + QLatin1String(name) + "/sub/two.dat", "2");
    }
    // Read-only entries go too.
    QFile::setPermissions(local + "/Images/one.dat", QFile::ReadOwner);
    // Comes after the files are written, since nothing can be created in a folder without write
    // permission.
    QFile::setPermissions(local + "/Images/sub", QFile::ReadOwner | QFile::ExeOwner);
    WriteBytes(roaming + "/errorlog.txt", "log");
    WriteBytes(roaming + "/currentpgm.knvl", "pgm");
    WriteBytes(local + "/state.dat", "state");
    WriteBytes(roaming + "/Projects/KVP99999/project.knvl", "sample");
}

QStringList TreeOf(const QString& folder)
{
    QStringList paths;
    // Hidden brings in dot files and System brings in broken links, which would otherwise be
    // missing from the list. Without FollowSymlinks the iterator does not enter linked folders.
    QDirIterator it(
        folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        paths << QDir(folder).relativeFilePath(it.next());
    // The iterator promises no order; sorting makes two listings comparable and puts a folder
    // before its contents.
    paths.sort();
    return paths;
}

bool Exists(const QString& path)
{
    const QFileInfo info(path);
    // exists() looks at the target, so it is false for a broken link; the second test catches that
    // case.
    return info.exists() || info.isSymLink();
}

EnvGuard::EnvGuard(const char* name, const QByteArray& value, bool unset)
        : m_name(name), m_old(qgetenv(name)), m_had(qEnvironmentVariableIsSet(name))
{
    if (unset)
        qunsetenv(name);
    else
        qputenv(name, value);
}

EnvGuard::~EnvGuard()
{
    if (m_had)
        qputenv(m_name.constData(), m_old);
    else
        qunsetenv(m_name.constData());
}

} // namespace cv::testing
