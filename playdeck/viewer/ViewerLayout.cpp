#include "ViewerLayout.h"

#include <algorithm>
#include <cmath>

int TwipsToPixels(float twips, int twipsPerPixel)
{
    if (twipsPerPixel <= 0)
        return 0;
    return int(std::nearbyint(double(twips) / twipsPerPixel));
}

std::optional<QSizeF> GrowToSmallest(float width, float height, int twipsPerPixelX, int twipsPerPixelY)
{
    // 16-bit products, as the controls' own twips are.
    const float minWidth = float(qint16(twipsPerPixelX * 370));
    const float minHeight = float(qint16(twipsPerPixelY * 420));
    if (width >= minWidth && height >= minHeight)
        return std::nullopt;
    return QSizeF(std::max(width, minWidth), std::max(height, minHeight));
}

namespace {

// The anchored controls follow the window's change of size: AnchorR moves a
// control right, AnchorL with AnchorR stretches it; AnchorB moves it down,
// AnchorT with AnchorB stretches it.
void ApplyAnchors(ViewerGeometry& g, float width, float height)
{
    const float dw = width - g.formWidth;
    const float dh = height - g.formHeight;
    if (dw == 0 && dh == 0)
        return;
    g.shape1.width += dw; // AnchorL AnchorR AnchorT AnchorB
    g.shape1.height += dh;
    g.grid.height += dh; // AnchorB AnchorT
    g.objectTitle.left += dw; // AnchorR
    for (TwipRect* r : {&g.slideshowButton, &g.closeButton, &g.optionsButton}) { // AnchorB AnchorR
        r->left += dw;
        r->top += dh;
    }
    g.backgroundMusic.top += dh; // AnchorB
    g.formWidth = width;
    g.formHeight = height;
}

} // namespace

bool FolderListOpen(const ViewerGeometry& g)
{
    return g.grid.left < g.splitter.left;
}

void LayOutViewer(ViewerGeometry& g, float w, float h, const ViewerLayoutState& s)
{
    if (s.minimized)
        return;
    auto hpx = [&](int n) { return float(qint16(n * s.twipsPerPixelX)); };
    auto vpx = [&](int n) { return float(qint16(n * s.twipsPerPixelY)); };

    // 4. The slideshow control bar along the bottom.
    g.slideshowControlsVisible = s.slideshowControlsShown;
    if (s.slideshowControlsShown)
        g.slideshowControls = {0, h - g.slideshowControls.height, w, g.slideshowControls.height};
    // 5, 6. The window bar and its buttons.
    g.chromeVisible = !s.slideshowMode;
    g.formBar.left = 0;
    g.formBar.top = 0;
    g.formBar.width = w;
    g.windowControls.left = w - g.windowControls.width;
    g.windowControls.top = 0;
    // 8. The anchored controls.
    ApplyAnchors(g, w, h);
    // 9. The folder list.
    float listWidth = 0;
    if (FolderListOpen(g)) {
        g.splitter.left = w * s.folderListRatio;
        g.splitter.top = g.shape1.top + vpx(1);
        g.splitter.height = g.shape1.height - vpx(2);
        g.grid.width = g.splitter.left - g.grid.left;
        g.gridVisible = true;
        listWidth = g.grid.width;
    } else {
        g.splitter.height = g.shape1.height - vpx(2);
        g.gridVisible = false;
    }
    // 10.
    if (s.slideshowMode)
        listWidth = 0;
    // 11. The toggle halfway down the splitter, measured from the top.
    g.folderExpand.left = g.splitter.left;
    g.folderExpand.top = (g.splitter.height - g.folderExpand.height) / 2;
    // 12. The loading panel straddles the backdrop's bottom edge.
    g.loading.left = w / 2 - g.loading.width / 2;
    g.loading.top = (g.shape1.top + g.shape1.height) - g.loading.height / 2;
    // 13, 14. The item area.
    g.item.left = g.gridVisible ? g.grid.left + listWidth + hpx(16) : g.shape1.left + listWidth + hpx(8);
    g.item.width = w - (hpx(40) + g.item.left);
    // 15. Icons and options as one group centred under the item area.
    g.itemOptions.left = g.item.width / 2 - (g.icons.width + g.itemOptions.width) / 2 + g.item.left + g.icons.width;
    // 16. The thumbnail strip.
    g.thumbs.left = g.item.left;
    g.thumbs.top = g.shape1.top + g.shape1.height - g.thumbs.height - vpx(16);
    g.thumbs.width = g.item.width;
    // 17.
    g.itemOptions.top
        = g.thumbsVisible ? g.thumbs.top - g.itemOptions.height : g.thumbs.top + g.thumbs.height - g.itemOptions.height;
    // 18. The details panel narrows the item area.
    if (g.detailsVisible)
        g.item.width = w - (hpx(45) + g.item.left + g.imageInfo.width);
    // 19, 20.
    g.item.height = g.itemOptions.top - g.item.top;
    g.details = {g.item.left + g.item.width + hpx(5), g.item.top, hpx(5) + g.imageInfo.width, g.item.height};
    // 21-23.
    g.rtfText = g.item;
    g.objectTitle.left = g.item.left + g.item.width / 2 - g.objectTitle.width / 2;
    g.clickItems.left = g.item.left + g.item.width / 2 - g.clickItems.width / 2;
    g.clickItems.top = g.item.top + g.item.height / 2 - g.clickItems.height / 2;
    // 24. In slideshow mode the picture stays where the slideshow put it.
    g.pictureInFront = s.slideshowMode;
    if (!s.slideshowMode)
        g.picture = g.item;
    // 25, 26. The icon bar left of the options; the zoom slider under the
    // first icon.
    g.icons.left = g.itemOptions.left - g.icons.width;
    g.icons.top = g.itemOptions.top;
    g.zoomSlide.left = g.icons.left + g.icon0.left + g.icon0.width / 2 - g.zoomSlide.width / 2;
    g.zoomSlide.top = g.icons.top + g.icon0.top + g.icon0.height + vpx(1);
    // 27, 28. The "Slideshow" button under the grid.
    g.slideshowButton.left = g.grid.left + g.grid.width / 2 - g.slideshowButton.width / 2;
    g.slideshowButton.top = g.grid.top + g.grid.height;
    g.slideshowButtonVisible = g.gridVisible && s.slideshowButtonShown;
    // The dark buttons along the bottom stand whole, none drawn over
    // another: "Options" ends where "Close" begins (their design places
    // overlap by 4 px), and "Slideshow", centred under a list that is wide
    // for a narrow window, stays clear left of "Options".
    g.optionsButton.left = std::min(g.optionsButton.left, g.closeButton.left - g.optionsButton.width);
    const bool sameRow
        = g.slideshowButton.top < g.optionsButton.Bottom() && g.optionsButton.top < g.slideshowButton.Bottom();
    if (sameRow)
        g.slideshowButton.left
            = std::min(g.slideshowButton.left, g.optionsButton.left - hpx(8) - g.slideshowButton.width);
}

float SplitterDragLeft(const ViewerGeometry& g, float x, float grabX, float width, int twipsPerPixelX)
{
    float newLeft = x - grabX + g.splitter.left;
    if (float(g.grid.left + float(qint16(50 * twipsPerPixelX))) > newLeft)
        newLeft = g.shape1.left - g.splitter.width / 2;
    if (float(width * 0.75f) < newLeft)
        newLeft = width * 0.75f;
    return newLeft;
}

bool SplitterReleased(const ViewerGeometry& g, float width, float& ratio)
{
    if (g.splitter.left < g.shape1.left)
        return true;
    if (width > 0)
        ratio = g.splitter.left / width;
    return false;
}

bool ToggleFolderList(ViewerGeometry& g, float width, float ratio)
{
    const bool open = g.folderExpand.left < g.shape1.left;
    g.splitter.left = open ? width * ratio : g.shape1.left - g.splitter.width / 2;
    g.folderExpand.left = g.splitter.left;
    return open;
}

void CollapseFolderList(ViewerGeometry& g)
{
    g.splitter.left = g.shape1.left - g.folderExpand.width / 2;
    g.folderExpand.left = g.splitter.left;
    g.gridVisible = false;
}
