#pragma once

#include <QString>

namespace cv {
class Grid;
class ImageList;
} // namespace cv

// The 24 x 24 icons of the sound library's and the CD grab windows' grids
// ("FolderClosed", "FolderClosedHi", "FolderOpen", "FolderOpenHi", "note",
// "noteHi", "PlayHi", "StopHi", "Play", "Stop"), drawn here, and the icon key
// each grid cell keeps beside its picture.
namespace SoundGridIcons {

const cv::ImageList& Icons();

// Shows the key's picture in the cell ("" removes it) and keeps the key; an
// indent (pixels) moves the picture right and stays with the cell.
void SetCellIcon(cv::Grid& grid, int row, int col, const QString& key, int indent = -1);
QString CellIcon(const cv::Grid& grid, int row, int col);

// The key's selected ("Hi") or plain form.
QString HiForm(const QString& key);
QString PlainForm(const QString& key);

} // namespace SoundGridIcons
