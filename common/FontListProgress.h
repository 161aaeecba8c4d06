#pragma once

#include <functional>

// Where a font-list loader reports how far it is (0 .. 1): the splash sets a
// sink while the list loads at start-up.
namespace mdlKNVL {

void SetFontListProgress(std::function<void(double share)> sink);
void ReportFontListProgress(double share);

} // namespace mdlKNVL
