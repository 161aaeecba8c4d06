#pragma once

#include <QString>

namespace mdlRaredo {

// The type word the organizer and the search show and filter on: "Picture",
// "ImageDesigner", "Sound", "Video", "Genealogy", "Slide", "Document" or
// "Other". A picture whose designer source lies in "ImageDesigner" beside it
// is "ImageDesigner".
QString ItemTypeName(const QString& itemPath);

} // namespace mdlRaredo
