#pragma once

#include <QString>

// Where the uninstall helper may delete: the product's two per-user folders,
// and nothing outside them.
namespace cv::uninstall {

struct ProductFolder {
    // False when the desktop gives no per-user folder for it (no usable HOME
    // or XDG variable): the data-folder service would then answer the
    // program's own folder, which must never be emptied.
    bool known = false;
    // Ends with "/": the folder's name in the canonical path of the folder
    // above it (so a link on the way there is followed, the folder itself
    // never).
    QString path;
    // The folder itself is a symbolic link: it is removed as a link and
    // never entered, whatever it points at.
    bool isLink = false;
};

// Kind 1: the per-user data folder, kind 2: the local data folder.
ProductFolder GetProductFolder(int kind);

// True when the path is one of the two product folders or lies below one of
// them through real folders only (no link and no ".." on the way; nothing
// lies below a product folder that is itself a link).
bool IsInsideProductFolders(const QString& path);

// The settings store's folder, ending with "/"; empty when neither
// XDG_CONFIG_HOME nor HOME names an absolute folder, so that no store is
// looked for in some other place.
QString UserSettingsFolder();

} // namespace cv::uninstall
