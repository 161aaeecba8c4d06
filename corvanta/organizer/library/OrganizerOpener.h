#pragma once

#include <functional>

// How the main window opens the organizer (its "Build Project" command)
// without linking the window: the program registers the opener once.
namespace OrganizerOpener {

void SetOpener(std::function<void()> opener);
// Opens (or brings forward) the organizer; False when none is registered.
bool OpenOrganizer();

} // namespace OrganizerOpener
