/*
 * Reads the dpkg status file line by line and reports which wanted packages no installed paragraph
 * names or provides. MissingPackages gathers three fields per paragraph and hands them to
 * CollectInstalled at each blank line and once more at the end of the file.
 */
#include "CodecPackages.h"

#include <QFile>
#include <QSet>

namespace cv {

namespace {

QString& DatabaseOverride()
{
    static QString path;
    return path;
}

QString DatabasePath()
{
    return DatabaseOverride().isEmpty() ? QStringLiteral("/var/lib/dpkg/status") : DatabaseOverride();
}

// Adds the names a paragraph of the status file installs: its package and
// everything it provides (versions dropped).
void CollectInstalled(const QString& package, const QString& status, const QString& provides, QSet<QString>& out)
{
    // The third word of the status is the state: "install ok installed" passes, while "deinstall
    // ok config-files" has "config-files" at index 2 and adds nothing.
    if (package.isEmpty() || status.split(QLatin1Char(' '), Qt::SkipEmptyParts).value(2) != QLatin1String("installed"))
        return;
    out.insert(package);
    for (const QString& item : provides.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        // "libfoo (= 1.2)" is cut at the first space to "libfoo"; the second cut is for "libfoo(=
        // 1.2)", which the first one leaves as "libfoo(=".
        const QString name = item.trimmed().section(QLatin1Char(' '), 0, 0).section(QLatin1Char('('), 0, 0);
        if (!name.isEmpty())
            out.insert(name);
    }
}

} // namespace

QStringList Mpeg4CodecPackages()
{
    return {QStringLiteral("libavcodec59"), QStringLiteral("libavformat59")};
}

std::optional<QStringList> MissingPackages(const QStringList& packages, QString* error)
{
    QFile file(DatabasePath());
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("The package database cannot be read: ") + file.fileName();
        return std::nullopt;
    }
    QSet<QString> installed;
    QString package, status, provides;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty()) {
            CollectInstalled(package, status, provides, installed);
            package.clear();
            status.clear();
            provides.clear();
        } else if (line.startsWith(QLatin1String("Package:"))) {
            package = line.mid(8).trimmed();
        } else if (line.startsWith(QLatin1String("Status:"))) {
            status = line.mid(7).trimmed();
        } else if (line.startsWith(QLatin1String("Provides:"))) {
            provides = line.mid(9).trimmed();
        }
    }
    // The last paragraph may have no blank line after it. If it had one, the package name is empty
    // by now and the call adds nothing.
    CollectInstalled(package, status, provides, installed);

    QStringList missing;
    for (const QString& p : packages) {
        if (!installed.contains(p))
            missing << p;
    }
    return missing;
}

void SetPackageDatabaseForTesting(const QString& statusFile)
{
    DatabaseOverride() = statusFile;
}

} // namespace cv
