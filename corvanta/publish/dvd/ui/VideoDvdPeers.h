#pragma once

#include <functional>

class QWidget;

// Installs the Video DVD's windows where the rest of the program opens
// them: the main window's Video DVD authoring and burn, and the menu
// designer's "Prepare DVD Menu". alternate is the second burner's window,
// when one is there; without it the alternate burn goes to the burn window.
void InstallVideoDvdWindows(QWidget* owner, std::function<void()> alternate = {});
void RemoveVideoDvdWindows();
