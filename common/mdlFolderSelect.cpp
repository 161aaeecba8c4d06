/*
 * Passes the request to the current folder picker and turns a cancelled or unusable choice into an
 * empty text.
 */
#include "mdlFolderSelect.h"

#include "FolderPicker.h"

#include <QFileInfo>

namespace mdlFolderSelect {

QString BrowseForFolder(QWidget* owner, const QString& title)
{
    const QString chosen = cv::CurrentFolderPicker().PickFolder(owner, title);
    if (chosen.isEmpty() || !QFileInfo(chosen).isDir())
        return QString();
    return chosen;
}

} // namespace mdlFolderSelect
