#pragma once

#include <QString>

// The player's globals that its start-up sets and its windows read.
namespace Playdeck {

// The play controls could not be made: the player runs without sound and
// movies, and nothing touches a player. Never changes once set.
extern bool NoMultimedia;
// Error boxes are shown (the developer word on the command line, or
// Ctrl+Shift+E on the menu page).
extern bool ErrorViewMode;
// The project viewer is loaded.
extern bool ProjectViewerOpen;

// The project folder, ending with "/".
extern QString ProjectPath;
// The player's command line: its arguments joined by blanks ("" from a disc).
extern QString CommandLine;
// "|"-enclosed upper-case sound types: played as they are, and the others.
extern QString NativeSoundTypes;
extern QString OtherSoundTypes;
// The screen's twips per pixel and the control scale of a 120-dpi screen.
extern int TwipsPerPixelX;
extern int TwipsPerPixelY;
extern float ScreenScaleFactor;
// The "title" of the project record, set by the menu page's load.
extern QString ProjectTitle;

// The viewer's start request, read by the viewer when it starts loading:
// "(root)" or a folder key, a slideshow to play at once ("" for none), and
// whether its search window opens once it has loaded.
extern QString ViewerStartFolder;
extern QString ViewerStartSlideshow;
extern bool OpenSearchWhenLoaded;

} // namespace Playdeck
