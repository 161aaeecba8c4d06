#pragma once

#include <QSizeF>

#include <optional>

// The viewer window's layout as pure functions on float twips, the unit of
// its controls (15 twips to the pixel at 96 dpi). A pixel constant n is n x
// the twips per pixel, horizontally or vertically.

struct TwipRect {
    float left = 0;
    float top = 0;
    float width = 0;
    float height = 0;
    float Right() const { return left + width; }
    float Bottom() const { return top + height; }
    bool operator==(const TwipRect&) const = default;
};

// Whole pixels from twips: halves go to the even neighbour.
int TwipsToPixels(float twips, int twipsPerPixel);

// The places of the controls the layout moves, and the visibility it reads
// or sets. Starts at the design places of an 11175 x 8160 window.
struct ViewerGeometry {
    TwipRect formBar {0, 0, 11175, 255};
    TwipRect windowControls {10080, 120, 1020, 255};
    TwipRect shape1 {360, 480, 10455, 7335};
    TwipRect grid {480, 600, 3375, 6975};
    TwipRect splitter {4080, 6600, 180, 975};
    TwipRect folderExpand {3360, 4920, 180, 2250};
    TwipRect item {2160, 1080, 8535, 4215};
    TwipRect itemOptions {6120, 5400, 4575, 855};
    TwipRect icons {3960, 5400, 1695, 855};
    TwipRect icon0 {0, 0, 375, 375}; // the first icon, inside the icon bar
    TwipRect thumbs {5640, 6000, 5655, 1575};
    TwipRect details {6960, 1680, 3855, 5175};
    TwipRect imageInfo {120, 3000, 3330, 1920};
    TwipRect rtfText {0, 0, 0, 0};
    TwipRect picture {600, 1920, 5055, 2535};
    TwipRect objectTitle {5520, 360, 1575, 300};
    TwipRect clickItems {0, 5280, 1905, 195};
    TwipRect loading {5040, 7560, 1575, 615};
    TwipRect zoomSlide {3720, 4920, 3015, 420};
    TwipRect slideshowButton {480, 6960, 1500, 495};
    TwipRect slideshowControls {0, 5745, 11175, 855};
    TwipRect closeButton {9120, 7560, 1260, 495};
    TwipRect optionsButton {7920, 7560, 1260, 495};
    TwipRect backgroundMusic {720, 7590, 2055, 480};

    bool chromeVisible = true; // the window bar and its button strip
    bool gridVisible = true;
    bool thumbsVisible = false;
    bool detailsVisible = false;
    bool slideshowButtonVisible = false;
    bool slideshowControlsVisible = false;
    bool pictureInFront = false;

    // The size the anchored controls were last placed for.
    float formWidth = 11175;
    float formHeight = 8160;
};

struct ViewerLayoutState {
    bool minimized = false;
    bool slideshowMode = false;
    bool slideshowControlsShown = false;
    bool slideshowButtonShown = false;
    float folderListRatio = 0.25f;
    int twipsPerPixelX = 15;
    int twipsPerPixelY = 15;
};

// The window's smallest size, 370 x 420 pixels: the size it must grow to, or
// nothing when it is large enough.
std::optional<QSizeF> GrowToSmallest(float width, float height, int twipsPerPixelX, int twipsPerPixelY);

// The whole layout for a window of W x H twips (the size after any growth to
// the smallest size). Minimized, nothing moves.
void LayOutViewer(ViewerGeometry& g, float width, float height, const ViewerLayoutState& state);

// The splitter while it is dragged: its new left for the pointer at x inside
// it. It snaps shut within 50 px of the grid's left edge and stops at 3/4 of
// the window's width.
float SplitterDragLeft(const ViewerGeometry& g, float x, float grabX, float width, int twipsPerPixelX);

// The drag is over: answers whether the list was snapped shut; otherwise the
// new ratio of the list's width to the window's is stored in ratio.
bool SplitterReleased(const ViewerGeometry& g, float width, float& ratio);

// The folder-list toggle: opens a shut list at the window's width x ratio,
// or shuts an open one at the backdrop's left less half the splitter's width.
// Answers whether the list is now open.
bool ToggleFolderList(ViewerGeometry& g, float width, float ratio);

// The list shut because only pictures were loaded (the splitter at the
// backdrop's left less half the toggle's width, the grid hidden).
void CollapseFolderList(ViewerGeometry& g);

// The list counts as open while the grid's left edge is left of the splitter.
bool FolderListOpen(const ViewerGeometry& g);
