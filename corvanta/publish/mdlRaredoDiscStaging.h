#pragma once

#include <QString>

// What publishing writes into a project before it goes onto a disc or into
// a folder: the autorun file, the start script and the quick-load packs.
// Folder paths end with "/".
namespace mdlRaredo {

// The title as the autorun file's label takes it: double quotes, line ends
// and other control characters removed.
QString AutorunTitle(const QString& projectTitle);

// "Autorun.inf" without the writer's last line end: the template with every
// "PROJECT_TITLE" replaced, or the four lines of our own when there is no
// template (templateText null).
QString AutorunInfText(const QString& projectTitle, const QString& templateText);

// The start script at the project root: the name the desktop's
// start-after-mount rule looks for, so inserting the disc offers to start
// the player.
inline const QString kStartScriptName = QStringLiteral("autorun.sh");
QByteArray StartScriptBytes();

// Where the start files of the next disc wait: "DiscStart/" in the local
// data folder. The collection puts them at the disc's root; the project
// folder itself never gets them.
QString DiscStartFolder(const QString& localDataFolder);

// Writes "Autorun.inf" (Windows-1252, from the template
// "prjfiles/autorun.inf" of the local data folder when there is one) and
// "autorun.sh" (mode 0755) into the start folder, and deletes the copies
// that earlier versions left in the project folder. Failures are reported
// under "CreateAutorunInfFile"; False then.
bool CreateAutorunInfFile(const QString& projectFolder, const QString& localDataFolder, const QString& projectTitle);

// Writes "masteritems.cvx" in the Files folder (every FILES folder's item
// list) and "masterthumbs.cvx" in each FILES folder's THUMBS folder (its small
// thumbnails). The result of the last pack written.
bool CreateItemQuickLoadFile(const QString& filesFolder);

} // namespace mdlRaredo
