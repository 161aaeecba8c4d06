#pragma once

#include "ImportFreeSpace.h"

#include <QString>

// Pull Folder's own additions to the common utility module (the free space
// of the project's volume is shared by the importers: ImportFreeSpace.h).
namespace mdlKNVL {

// The extension (after the last ".", upper case) is one of the 21 picture
// types; a name without an extension is no picture.
bool IsPicture(const QString& fileName);

} // namespace mdlKNVL
