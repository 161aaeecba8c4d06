/*
 * Turns a key press into an action from its arguments alone, keeping no state; slideshow mode is
 * decided first, so the zoom and search keys do nothing there.
 */
#include "ViewerKeys.h"

namespace ViewerKeys {

Outcome FormKeyDown(int keyCode, bool shift, bool ctrl, bool alt, bool slideshowMode, bool zoomed)
{
    if (slideshowMode) {
        Outcome o {Action::None, true};
        // With a modifier held the key is still swallowed but does nothing.
        if (shift || ctrl || alt)
            return o;
        switch (keyCode) {
        case 39:
        case 34:
            o.action = Action::NextSlide;
            break;
        case 37:
        case 33:
            o.action = Action::PreviousSlide;
            break;
        case 27:
            o.action = Action::LeaveSlideshow;
            break;
        case 66:
            o.action = Action::PlayPause;
            break;
        default:
            break;
        }
        return o;
    }
    if (zoomed && keyCode == 107)
        return {Action::ZoomIn, true};
    if (zoomed && keyCode == 109)
        return {Action::ZoomOut, true};
    // Needs Ctrl alone, and is not swallowed, unlike the zoom keys, which ignore modifiers.
    if (keyCode == 70 && ctrl && !shift && !alt)
        return {Action::ShowSearch, false};
    return {};
}

} // namespace ViewerKeys
