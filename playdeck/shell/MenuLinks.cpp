/*
 * Turns the text stored with a menu button into something the desktop may open, or refuses it. Web
 * and mail texts become addresses, item keys are checked for their shape, and item files are
 * classified before they are opened. An empty string or false means refused, so callers must test
 * for it.
 */
#include "MenuLinks.h"

#include "DesktopApplications.h"
#include "FileSystem.h"
#include "SettingsStore.h"
#include "ShellLaunch.h"

#include <QFileInfo>
#include <QUrlQuery>

namespace MenuLinks {

QString WebAddressFor(const QString& functionInfo)
{
    const QString address = functionInfo.contains(QLatin1String("://")) ? functionInfo
                                                                        : QStringLiteral("http://") + functionInfo;
    const QString scheme = address.left(address.indexOf(QLatin1String("://"))).toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https") && scheme != QLatin1String("ftp"))
        return QString();
    return address;
}

QString MailAddressFor(const QString& address)
{
    const qsizetype question = address.indexOf(QLatin1Char('?'));
    if (question < 0)
        return QStringLiteral("mailto:") + address;
    QUrlQuery query(address.mid(question + 1));
    // queryItems returns a separate list, so removing from the query does not disturb the loop.
    // Removal uses the key as it was spelled, so "Attach" goes too: "x?subject=Hi&Attach=f"
    // becomes "mailto:x?subject=Hi".
    for (const auto& item : query.queryItems(QUrl::FullyEncoded)) {
        const QString key = item.first.toLower();
        if (key == QLatin1String("attach") || key == QLatin1String("attachment"))
            query.removeAllQueryItems(item.first);
    }
    const QString rest = query.toString(QUrl::FullyEncoded);
    return QStringLiteral("mailto:") + address.left(question) + (rest.isEmpty() ? QString() : QLatin1Char('?') + rest);
}

bool IsItemKey(const QString& functionInfo)
{
    QString key = functionInfo;
    key.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QStringList parts = key.split(QLatin1Char('/'));
    // Exactly two parts are required, so a deeper path or a doubled separator fails.
    return parts.size() == 2 && cv::fs::IsFolderKey(parts.at(0)) && cv::fs::IsBareName(parts.at(1));
}

bool OpenItemByType(const QString& path)
{
    const QString resolved = cv::fs::ResolvePath(path);
    if (resolved.isEmpty())
        return false;
    const QString absolute = QFileInfo(resolved).absoluteFilePath();
    switch (cv::ClassifyLaunchTarget(absolute)) {
    case cv::LaunchTarget::Document:
        return cv::OpenWithDefaultApplication(absolute, cv::MimeTypeForFile(absolute));
    case cv::LaunchTarget::Folder:
        return cv::OpenWithDefaultApplication(absolute, QStringLiteral("inode/directory"));
    default:
        return false;
    }
}

QString VendorPage(const QString& vendor)
{
    return cv::Settings()
        .read(QStringLiteral("Playdeck"), QStringLiteral("Vendor Pages"), vendor)
        .value_or(QString())
        .trimmed();
}

} // namespace MenuLinks
