#include "PlaydeckGlobals.h"

namespace Playdeck {

bool NoMultimedia = false;
bool ErrorViewMode = false;
bool ProjectViewerOpen = false;

} // namespace Playdeck
