/*
 * Offers the paths on the clipboard, but only under a GUI application, which QClipboard needs.
 */
#include "Module1.h"

#include "ClipboardFileList.h"

#include <QClipboard>
#include <QGuiApplication>

namespace Module1 {

bool CopyFilesToClipboard(const QStringList& paths)
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return false;
    // The clipboard takes ownership of the data object.
    clipboard->setMimeData(cv::NewFileListMimeData(paths));
    return true;
}

} // namespace Module1
