/*
 * Computes positions for two panels by plain arithmetic on the geometry passed in, which serves as
 * both input and result. The item area is laid out as a stack of box, reader offer, sound details
 * and description, centred vertically, with the framed thumbnail to its left. The steps build on
 * each other: each companion shown moves the box, and the places that depend on the box are set
 * again afterwards.
 */
#include "ItemAreaLayout.h"

void PositionRegularItemStuff(ItemAreaGeometry& g, const ItemAreaState& s)
{
    if (s.minimized)
        return;
    auto hpx = [&](int n) { return float(qint16(n * s.twipsPerPixelX)); };
    auto vpx = [&](int n) { return float(qint16(n * s.twipsPerPixelY)); };
    const float reader = g.readerVisible ? g.reader.height : 0;
    const bool soundShown = s.detailsShown && s.itemIsSound;

    g.box.left = g.itemWidth / 2 - g.box.width / 2;
    // With the default sizes and no companions the top is 4215 / 2 - 2100 / 2 = 1057.5. Sound
    // details of 900 then lift it by half their height to 607.5 and start at 2707.5.
    g.box.top = g.itemHeight / 2 - (g.box.height + reader) / 2;
    if (soundShown) {
        g.box.top -= g.sound.height / 2;
        g.sound.top = g.box.top + g.box.height + reader;
    }
    g.soundVisible = soundShown;
    if (s.captionVisible) {
        const float extra = soundShown ? g.sound.height : 0;
        g.caption = {g.box.left, g.box.top + g.box.height + reader + extra, g.box.width, g.box.height};
        g.box.top -= g.caption.height / 2;
        // The box has just moved up by half the description's height, so the tops below it are
        // worked out a second time.
        g.caption.top = g.box.top + g.box.height + reader + extra;
        g.sound.top = g.box.top + g.box.height + reader;
    }
    if (g.thumbVisible) {
        auto frameRound = [&] {
            g.frame
                = {g.thumb.left - hpx(10), g.thumb.top - vpx(10), g.thumb.width + hpx(20), g.thumb.height + vpx(20)};
        };
        // This first call is for the frame's width, which the shift of the box needs: 1800 + 2 *
        // 150 = 2100 at 15 twips a pixel. The second call places the frame round the moved
        // thumbnail.
        frameRound();
        g.box.left += (hpx(10) + g.frame.width) / 2;
        const float captionPart = s.captionVisible ? g.caption.height : 0;
        const float soundPart = soundShown ? g.sound.height : 0;
        g.thumb.left = g.box.left - (hpx(10) + g.frame.width);
        g.thumb.top = g.box.top + (g.box.height + reader + captionPart + soundPart) / 2 - g.thumb.height / 2;
        frameRound();
        g.caption.left = g.box.left;
    }
    // Must follow the thumbnail step, which may have moved the box to the right.
    g.sound.left = g.box.left + g.box.width / 2 - g.sound.width / 2;
    g.soundPlay.left = g.detailsByIcon.left;
    g.soundPlay.top = g.detailsByIcon.top;
    g.reader.left = g.box.left;
    g.reader.top = g.box.top + g.box.height;
}

void LayOutDetails(DetailsGeometry& g, bool minimized, bool panelVisible)
{
    if (minimized || !panelVisible)
        return;
    const bool date = g.dateVisible;
    const float margin = g.caption.left;
    // The box keeps its distance from the bottom equal to the one it had from
    // the left edge.
    const float oldLeft = g.imageInfo.left;
    g.imageInfo.left = g.width / 2 - g.imageInfo.width / 2;
    g.imageInfo.top = g.height - (g.imageInfo.height + oldLeft);
    if (g.imageInfo.left < 0)
        g.imageInfo.left = 0;
    const float captionWidth = g.width - 2 * margin;
    if (captionWidth >= 0)
        g.caption.width = captionWidth;
    float height = g.height - 2 * margin;
    if (date)
        height -= g.date.top + g.date.height;
    // Takes off all from the box's top downwards. With the defaults the box's top is 3135, so 5175
    // - 240 - 375 - 2040 leaves 2520; starting at 495, the description ends at 3015, one margin
    // above the box.
    height -= g.height - g.imageInfo.top;
    if (height >= 0)
        g.caption.height = height;
    g.caption.top = date ? g.date.top + g.date.height + margin : g.date.top;
    // With neither date nor description the box stands alone and is centred, replacing the place
    // at the bottom used above.
    if (!g.dateVisible && !g.captionVisible)
        g.imageInfo.top = g.height / 2 - g.imageInfo.height / 2;
}
