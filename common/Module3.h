#pragma once

#include <QString>

// Where the per-user files of every program of the system live.
namespace Module3 {

// Kind 1: the per-user data folder ($XDG_DATA_HOME/Corvanta/); kind 2: the
// local data folder ($XDG_STATE_HOME/Corvanta/). Any other kind, or a folder
// the desktop does not give, falls back to the program's own folder. Every
// answer ends with "/". Nothing is created here.
QString GetDataFolder(int kind);

// The desktop's folder for a classic folder number (26 application data,
// 28 local application data), without a trailing "/"; "" when unknown.
QString GetSpecialFolderPath(int csidl, int flags);

// The text up to its first NUL character.
QString TrimAtNull(const QString& text);

}  // namespace Module3

namespace cv {
// The folder of the running program file, ending with "/".
QString ProgramFolder();
}  // namespace cv
