#pragma once

#include <QString>
#include <QStringList>

// The installation's own configuration, "install.ini" beside the programs:
// values that belong to an installation, not to the program text.
namespace cv::InstallConfig {

// Path of the file read; the program folder's unless a test points elsewhere.
QString Path();
void SetPathForTesting(const QString& path);

// Default of the update password preference.
QString DefaultFtpPassword();
// User names allowed to use the developer aids.
QStringList DeveloperUsers();

}  // namespace cv::InstallConfig
