#pragma once

#include <QStringList>

namespace Module1 {

// Puts the paths on the desktop's clipboard as a file list, the way the file
// manager copies files; the clipboard's previous contents are replaced. False
// when there is no clipboard (a program without windows).
bool CopyFilesToClipboard(const QStringList& paths);

} // namespace Module1
