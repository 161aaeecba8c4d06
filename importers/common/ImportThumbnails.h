#pragma once

#include <QString>

// Thumbnails of a picture that an importer has just copied into a project.
namespace cv::importers {

// Makes THUMBS/<file>.KNVL_LargeThumb.jpg (within 180 x 135) and
// .KNVL_SmallThumb.jpg (within 90 x 67, resized from the large one) beside
// the copy. Both are always made anew: the copy keeps its source's date, so
// an older thumbnail of the same name may look current and is not. Failures
// end silently (false); the item keeps its record.
bool Createthumbnail(const QString& copyPath);

} // namespace cv::importers
