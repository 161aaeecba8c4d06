/*
 * Registers the built-in pictures with Qt's resource system once, on the first call.
 */
#include "DesignerPictures.h"

#include <QtGlobal>

// Q_INIT_RESOURCE must be used outside any namespace, so this wrapper stands at global scope.
static void InitDesignerPictures()
{
    Q_INIT_RESOURCE(DesignerPictures);
}

namespace cv::menu {

void LoadDesignerPictures()
{
    static const bool loaded = [] {
        InitDesignerPictures();
        return true;
    }();
    (void)loaded;
}

} // namespace cv::menu
