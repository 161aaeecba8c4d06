/*
 * Finds the address and key an installation uses for updates and tells whether a check can run
 * with them. UpdateBaseAddress reads the address through UpdateSetting, where a stored setting
 * wins over install.ini. SourceState combines that address with the IsReleaseKey verdict, and
 * SourceStateText turns the state into a message.
 */
#include "UpdateSource.h"

#include "SettingsStore.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSettings>

namespace freshen {

namespace {
const QString kApp = QStringLiteral("Corvanta");
const QString kSection = QStringLiteral("Update");
} // namespace

QString UpdateSetting(const QString& key, const QString& installIniPath)
{
    QString value = cv::Settings().read(kApp, kSection, key).value_or(QString()).trimmed();
    // A setting made of blanks only counts as unset after trimming, so install.ini still gets its
    // turn.
    if (value.isEmpty() && QFile::exists(installIniPath)) {
        const QSettings ini(installIniPath, QSettings::IniFormat);
        value = ini.value(kSection + QLatin1Char('/') + key).toString().trimmed();
    }
    return value;
}

QString UpdateBaseAddress(const QString& installIniPath)
{
    QString base = UpdateSetting(QStringLiteral("UpdateBase"), installIniPath);
    // An empty address must stay empty, since SourceState recognizes a missing one by that.
    if (!base.isEmpty() && !base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    return base;
}

bool IsReleaseKey(const QByteArray& publicKeyPem)
{
    // Only blank text is turned down here; the key is not parsed.
    if (publicKeyPem.trimmed().isEmpty())
        return false;
    // The build gives the SHA-256 of the stand-in's bytes.
    return QCryptographicHash::hash(publicKeyPem, QCryptographicHash::Sha256).toHex()
        != QByteArrayLiteral(CV_STANDIN_UPDATE_KEY_SHA256);
}

UpdateSourceState SourceState(const QString& updateBase, const QByteArray& publicKeyPem)
{
    // The key is tested first, so an installation lacking both reports NoReleaseKey.
    if (!IsReleaseKey(publicKeyPem))
        return UpdateSourceState::NoReleaseKey;
    if (updateBase.trimmed().isEmpty())
        return UpdateSourceState::NoAddress;
    return UpdateSourceState::Ready;
}

QString SourceStateText(UpdateSourceState state)
{
    switch (state) {
    case UpdateSourceState::NoReleaseKey:
        return QStringLiteral("This installation has no release key, so it cannot check for updates.  "
                              "Updates come with a release of the program from its publisher.");
    case UpdateSourceState::NoAddress:
        return QStringLiteral("No update address is set for this installation, so it cannot check for updates.  "
                              "Whoever installed the program can set it (\"UpdateBase\" in install.ini).");
    case UpdateSourceState::Ready:
        break;
    }
    return QString();
}

} // namespace freshen
