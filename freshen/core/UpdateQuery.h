#pragma once

#include "InstalledVersion.h"

#include <QString>

// The address of the update query and the system fields it ends with.
namespace freshen {

// Our platform id in the system fields; the Windows ids are 0 to 3.
constexpr int PlatformId = 10;

// "&osMajorVersion=...&osCSDVersion=..." from the kernel release (major,
// minor, patch) and the distribution's PRETTY_NAME without blanks; values
// percent-encoded.
QString SystemVersionFields(const QString& kernelRelease, const QString& osReleaseText);
// The same for the running system (uname, /etc/os-release).
QString GetOSVersionParams();

// base + "UpdateFile.php?type=..." with every value percent-encoded and the
// system fields last.
QString BuildUpdateQuery(const QString& base, const InstalledVersion& version, const QString& email,
    bool justEnteredEmail, const QString& systemFields);

} // namespace freshen
