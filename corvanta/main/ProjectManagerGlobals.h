#pragma once

#include <QString>

// What the project manager and the project chooser are handed and hand back.
// 1 manage projects (the main window), 4 choose a target project (the
// organizer); 0 before any opener set it, which behaves as 1. The manager
// never changes it.
inline qint32 ProjectManagerMode = 0;
// Mode 4's answer: the chosen project's folder ending with "/"; "" when
// nothing was chosen. Cleared when the manager loads.
inline QString ChosenProjectFolder;
// The project chooser's answer: the chosen project's folder ending with "/",
// "" when nothing was chosen.
inline QString ImportProjectChoice;
