#pragma once

#include "ViewerLayout.h"

// The places inside the item area for an item that is neither a picture nor
// a text document, in the item area's own twips: the information box, the
// reader offer under it, the sound details and the description under those,
// and the item's own thumbnail with its frame to the left.
struct ItemAreaGeometry {
    float itemWidth = 8535;
    float itemHeight = 4215;
    TwipRect box {0, 0, 4500, 2100};
    TwipRect reader {0, 0, 4500, 600};
    TwipRect sound {0, 0, 4500, 900};
    TwipRect caption {0, 0, 4500, 2100};
    TwipRect thumb {0, 0, 1800, 1800};
    TwipRect frame {0, 0, 0, 0};
    TwipRect detailsByIcon {1500, 900, 2800, 1000}; // inside the box
    TwipRect soundPlay {0, 0, 2800, 1000};
    bool readerVisible = false;
    bool soundVisible = false;
    bool thumbVisible = false;
};

struct ItemAreaState {
    bool minimized = false;
    bool detailsShown = false;
    bool itemIsSound = false;
    bool captionVisible = false;
    int twipsPerPixelX = 15;
    int twipsPerPixelY = 15;
};

// Centres the box with its companions in the item area.
void PositionRegularItemStuff(ItemAreaGeometry& g, const ItemAreaState& s);

// The picture details panel, in its own twips: the date at the top, the
// description under it and the information box at the bottom.
struct DetailsGeometry {
    float width = 3855;
    float height = 5175;
    TwipRect date {120, 120, 3330, 255};
    TwipRect caption {120, 480, 3615, 2400};
    TwipRect imageInfo {120, 3000, 3330, 1920};
    bool dateVisible = true;
    bool captionVisible = true;
};

// Lays out the details panel; a step that would give a negative size keeps
// what it had, and the other steps still run. Nothing when minimized or the
// panel is hidden.
void LayOutDetails(DetailsGeometry& g, bool minimized, bool panelVisible);
