#pragma once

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

} // namespace Playdeck
