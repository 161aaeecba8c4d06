#pragma once

#include <QPixmap>
#include <QString>

// The viewer's pictures, drawn here: the folder icon list (expanders,
// folders and one icon per kind of item, 16 x 16), the icon bar's icons in
// their enabled and disabled looks, and the folder-list toggle's four looks.
namespace ViewerIcons {

constexpr int kListIconSize = 16;

// "plus", "minus", "blank", "folderClosed", "folderOpen", "picture",
// "document", "sound", "video", "genealogy", "slideshow", "file"; a null
// pixmap for any other key.
QPixmap ListIcon(const QString& key);
bool HasListIcon(const QString& key);

// Icon bar, 0 magnifier, 1 person, 2 play, 3 stop; 25 x 25.
QPixmap BarIcon(int index, bool enabled);

// "imgExpandVert", "imgContractVert", "imgExpandVertHi", "imgContractVertHi":
// a narrow bar with an arrow to the right (open) or to the left (shut).
QPixmap ToggleBar(const QString& name, int height);

} // namespace ViewerIcons
