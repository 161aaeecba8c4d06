/*
 * Stores one pixel size, converted to twips, as both current and minimum size.
 */
#include "AnchorHost.h"

#include "Twips.h"

namespace cv {

void AnchorHost::SetDesignSize(int widthPx, int heightPx)
{
    FormMinWidth = FormWidth = PixelsToTwips(widthPx);
    FormMinHeight = FormHeight = PixelsToTwips(heightPx);
}

} // namespace cv
