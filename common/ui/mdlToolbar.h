#pragma once

#include "ToolbarHost.h"

// Picture switching of the picture tool bars: normal, highlighted, pressed
// and disabled looks, with an "on" variant for toggles (tag exactly "_On")
// and a separate list for large buttons (tag holding "Large"). One button
// per window is the highlighted one. Missing pictures raise cv::RaisedError
// to the caller, except in PressToolbarButton, which ignores them.
namespace mdlToolbar {

void EnableToolbarButton(cv::ToolbarHost& window, cv::ToolbarButton& button, bool enabled);
void HighlightToolbarButton(cv::ToolbarHost& window, cv::ToolbarButton& button, bool force);
void PressToolbarButton(cv::ToolbarHost& window, cv::ToolbarButton& button);
void ReleaseToolbarButton(cv::ToolbarHost& window, cv::ToolbarButton& button);
void UnhighlightToolbarButton(cv::ToolbarHost& window);
void ResetToolbarButton(cv::ToolbarHost& window, cv::ToolbarButton& button);

} // namespace mdlToolbar
