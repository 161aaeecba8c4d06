#pragma once

#include <QString>
#include <QStringList>

// A product's per-user folders as a user's machine has them, inside the
// test home, and ways to look at what is left of them.
namespace cv::testing {

// $XDG_DATA_HOME/Corvanta and $XDG_STATE_HOME/Corvanta of the test home,
// without a trailing "/".
QString RoamingRoot();
QString LocalRoot();

// Removes both product folders (links inside are removed, never followed).
void ClearProductFolders();

// Every working folder with a file and a subfolder (a read-only file and a
// read-only folder among them), files directly in both product folders, and
// the sample project in Projects.
void MakeProductTree();

// Every path below the folder, relative to it, sorted; links are listed,
// never followed.
QStringList TreeOf(const QString& folder);

bool Exists(const QString& path); // the entry itself, a link included

// Sets or unsets an environment variable for a scope.
class EnvGuard final {
public:
    EnvGuard(const char* name, const QByteArray& value, bool unset = false);
    ~EnvGuard();
    EnvGuard(const EnvGuard&) = delete;
    EnvGuard& operator=(const EnvGuard&) = delete;

private:
    QByteArray m_name;
    QByteArray m_old;
    bool m_had;
};

} // namespace cv::testing
