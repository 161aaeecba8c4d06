#pragma once

#include <QString>

class QWidget;

namespace mdlFolderSelect {

// The desktop's folder chooser over the owner window, with the title as its
// instruction. The chosen folder as the chooser gives it (no "/" added), or
// "" when the user cancelled or the choice is not an existing folder.
QString BrowseForFolder(QWidget* owner, const QString& title);

} // namespace mdlFolderSelect
