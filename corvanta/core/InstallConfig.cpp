/*
 * Opens install.ini anew for each value, so a path set for testing counts from the next lookup; a
 * missing key gives an empty string.
 */
#include "InstallConfig.h"

#include "Module3.h"

#include <QSettings>

namespace cv::InstallConfig {

namespace {
QString& OverridePath()
{
    static QString path;
    return path;
}

QString Value(const QString& key)
{
    QSettings s(Path(), QSettings::IniFormat);
    return s.value(key).toString();
}
}  // namespace

QString Path()
{
    // No separator is added here, so ProgramFolder has to end with one.
    return OverridePath().isEmpty() ? cv::ProgramFolder() + QStringLiteral("install.ini") : OverridePath();
}

void SetPathForTesting(const QString& path) { OverridePath() = path; }

QString DefaultFtpPassword() { return Value(QStringLiteral("Update/FTP Pass")); }

QStringList DeveloperUsers()
{
    return Value(QStringLiteral("Developers/Users")).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

}  // namespace cv::InstallConfig
