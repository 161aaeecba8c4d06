/*
 * Holds the state shared between start-up and windows, with the values in force until something
 * sets them; 15 twips per pixel corresponds to 96 dpi.
 */
#include "PlaydeckGlobals.h"

namespace Playdeck {

bool NoMultimedia = false;
bool ErrorViewMode = false;
bool ProjectViewerOpen = false;

QString ProjectPath;
QString CommandLine;
QString NativeSoundTypes;
QString OtherSoundTypes;
int TwipsPerPixelX = 15;
int TwipsPerPixelY = 15;
float ScreenScaleFactor = 1.0f;
QString ProjectTitle;

QString ViewerStartFolder;
QString ViewerStartSlideshow;
bool OpenSearchWhenLoaded = false;

} // namespace Playdeck
