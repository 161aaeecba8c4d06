/*
 * Checks the viewer's layout as plain arithmetic, without a window. A geometry struct starts at
 * its design places, a layout function moves its rectangles for a given window size and state, and
 * the test compares the results. Lengths are in twips, so sizes thought of in pixels are
 * multiplied by kTpp. The geometry carries over from one pass to the next, which is why several
 * tests lay out the same struct again after a change.
 */
#include "ViewerLayout.h"
#include "ItemAreaLayout.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// With 1440 twips to the inch, 15 twips per pixel is a screen of 96 dots per inch.
constexpr int kTpp = 15;

// Sets only the scale; a test changes single fields on top of the defaults. The default
// folder-list ratio is a quarter, as the first full layout below shows.
ViewerLayoutState State()
{
    ViewerLayoutState s;
    s.twipsPerPixelX = s.twipsPerPixelY = kTpp;
    return s;
}

TEST(ViewerLayout, TheWindowGrowsToItsSmallestSize)
{
    struct Case {
        int w, h;
        // No value means that the window is large enough and must be left alone.
        std::optional<QSize> grown;
    };
    const Case cases[] = {{369, 419, QSize(370, 420)}, {370, 420, std::nullopt}, {369, 600, QSize(370, 600)},
        {800, 100, QSize(800, 420)}};
    // Each side grows by itself: 369 x 600 becomes 370 x 600, and 800 x 100 becomes 800 x 420.
    for (const Case& c : cases) {
        const std::optional<QSizeF> got = GrowToSmallest(float(c.w * kTpp), float(c.h * kTpp), kTpp, kTpp);
        // Stops here on a mismatch, because *c.grown below may only be read when there is a value.
        ASSERT_EQ(got.has_value(), c.grown.has_value()) << c.w << "x" << c.h;
        if (got)
            EXPECT_EQ(
                QSize(TwipsToPixels(float(got->width()), kTpp), TwipsToPixels(float(got->height()), kTpp)), *c.grown);
    }
    EXPECT_EQ(TwipsToPixels(22.5f, 15), 2); // 1.5 to the even neighbour
    // 2.5 pixels also give 2, where rounding halves up would give 3.
    EXPECT_EQ(TwipsToPixels(37.5f, 15), 2);
}

TEST(ViewerLayout, TheItemAreaFollowsTheFolderListTheDetailsAndSlideshowMode)
{
    const float W = 1024 * kTpp, H = 700 * kTpp;
    ViewerGeometry g;
    // The design width is 11175 twips, or 745 px. This window is 1024 * 15 = 15360 wide, so a part
    // anchored left and right grows by 4185: the backdrop goes from 10455 to 14640.
    LayOutViewer(g, W, H, State());
    // Anchored to all four sides, the backdrop stretched with the window.
    EXPECT_FLOAT_EQ(g.shape1.width, 10455 + (W - 11175));
    EXPECT_FLOAT_EQ(g.splitter.left, W * 0.25f);
    // A quarter of 15360 is 3840, less 480 leaves 3360 twips, or 224 px.
    EXPECT_FLOAT_EQ(g.grid.width, W * 0.25f - 480);
    EXPECT_TRUE(g.gridVisible);
    EXPECT_FLOAT_EQ(g.item.left, g.grid.left + g.grid.width + 16 * kTpp);
    // However far right the item area starts, its right edge stays 40 px from the window's edge.
    EXPECT_FLOAT_EQ(g.item.width, W - (40 * kTpp + g.item.left));
    EXPECT_FLOAT_EQ(g.item.top, 1080);
    // No thumbnails: the option bar takes the strip's bottom place.
    EXPECT_FLOAT_EQ(g.itemOptions.top + g.itemOptions.height, g.thumbs.top + g.thumbs.height);
    EXPECT_FLOAT_EQ(g.item.height, g.itemOptions.top - 1080);
    EXPECT_FLOAT_EQ(g.icons.left + g.icons.width, g.itemOptions.left);
    EXPECT_FLOAT_EQ(g.picture.left, g.item.left);
    const float plainWidth = g.item.width;

    // The details panel narrows the item area by its width + 5 px.
    g.detailsVisible = true;
    LayOutViewer(g, W, H, State());
    EXPECT_FLOAT_EQ(plainWidth - g.item.width, g.imageInfo.width + 5 * kTpp);
    EXPECT_FLOAT_EQ(g.details.left, g.item.left + g.item.width + 5 * kTpp);
    // The strip does not give way to the panel; it keeps the width the item area had without it.
    EXPECT_FLOAT_EQ(g.thumbs.width, plainWidth);

    // Slideshow mode: no folder-list width, no chrome.
    g.detailsVisible = false;
    ViewerLayoutState show = State();
    show.slideshowMode = true;
    LayOutViewer(g, W, H, show);
    EXPECT_FALSE(g.chromeVisible);
    EXPECT_FLOAT_EQ(g.item.left, g.grid.left + 16 * kTpp);

    // Minimised, nothing moves.
    const ViewerGeometry before = g;
    // The size passed next differs from the last one, so a layout done in spite of the flag would
    // show in the compared values. formWidth must stay too, not take the minimised window's size.
    ViewerLayoutState minimized = State();
    minimized.minimized = true;
    LayOutViewer(g, 400 * kTpp, 500 * kTpp, minimized);
    EXPECT_EQ(g.item, before.item);
    EXPECT_EQ(g.shape1, before.shape1);
    EXPECT_EQ(g.formWidth, before.formWidth);
}

TEST(ViewerLayout, TheSplitterSnapsShutNearTheGridAndStopsAtThreeQuarters)
{
    const float W = 1000 * kTpp, H = 700 * kTpp;
    ViewerGeometry g;
    LayOutViewer(g, W, H, State());
    struct Case {
        float pointerPx; // where the splitter's left would go
        float expectedLeft;
        bool shut;
    };
    // A shut splitter stands centred on the backdrop's left edge.
    const float snapped = g.shape1.left - g.splitter.width / 2;
    // The window is 15000 twips wide. Up to 49 px right of 480 twips the splitter snaps shut; at
    // 50 px it stays, at 480 + 750 = 1230. 800 px would be 12000 and is held at three quarters,
    // 11250, while 400 px lies between the limits and is taken as it is.
    const Case cases[] = {{(480.0f / kTpp) + 49, snapped, true}, {(480.0f / kTpp) + 50, 480 + 50 * kTpp, false},
        {800, W * 0.75f, false}, {400, 400 * kTpp, false}};
    for (const Case& c : cases) {
        ViewerGeometry d = g;
        // The pointer counts from the splitter's own left edge, so that edge is subtracted: for
        // 400 px it is 6000 - 3750 = 2250.
        const float left = SplitterDragLeft(d, c.pointerPx * kTpp - d.splitter.left, 0, W, kTpp);
        EXPECT_FLOAT_EQ(left, c.expectedLeft) << c.pointerPx;
        d.splitter.left = left;
        float ratio = 0.25f;
        // The ratio is written only when the list stays open, as 6000 / 15000 = 0.4 for 400 px. A
        // shut list leaves it alone, so there is still a width to open it with.
        EXPECT_EQ(SplitterReleased(d, W, ratio), c.shut) << c.pointerPx;
        EXPECT_FLOAT_EQ(ratio, c.shut ? 0.25f : left / W) << c.pointerPx;
        ViewerLayoutState s = State();
        s.folderListRatio = ratio;
        // Nothing in the state says that the list is shut. The layout has to take that from the
        // geometry and must not open the list again because the ratio is 0.25.
        LayOutViewer(d, W, H, s);
        EXPECT_EQ(d.gridVisible, !c.shut);
        if (c.shut)
            EXPECT_FLOAT_EQ(d.item.left, d.shape1.left + 8 * kTpp);
    }
    // The toggle opens a shut list at the kept ratio.
    ViewerGeometry t = g;
    // Returns whether the list is open after the call, so the first toggle gives false and the
    // second true.
    EXPECT_FALSE(ToggleFolderList(t, W, 0.3f));
    LayOutViewer(t, W, H, State());
    EXPECT_FALSE(t.gridVisible);
    EXPECT_TRUE(ToggleFolderList(t, W, 0.3f));
    ViewerLayoutState s = State();
    s.folderListRatio = 0.3f;
    LayOutViewer(t, W, H, s);
    EXPECT_TRUE(t.gridVisible);
    EXPECT_FLOAT_EQ(t.splitter.left, W * 0.3f);
}

// "Slideshow", "Options" and "Close" stand whole along the bottom at every
// size from the smallest to a large screen, whatever the list's width: in
// the window, none over another; "Slideshow" stays centred under the list
// where there is room.
TEST(ViewerLayout, TheBottomButtonsStandWholeAtEverySizeAndListWidth)
{
    // The comparisons are strict, so rectangles that only share an edge do not overlap. "Options"
    // and "Close" do share one.
    const auto overlap = [](const TwipRect& a, const TwipRect& b) {
        return std::min(a.Right(), b.Right()) > std::max(a.left, b.left)
            && std::min(a.Bottom(), b.Bottom()) > std::max(a.top, b.top);
    };
    // The smallest size allowed, the design size (11175 / 15 = 745 px wide) and a large screen.
    const QSize sizes[] = {{370, 420}, {745, 544}, {1920, 1040}};
    for (const QSize& size : sizes) {
        for (float ratio : {0.25f, 0.5f, 0.75f}) {
            SCOPED_TRACE(::testing::Message() << size.width() << "x" << size.height() << " list " << ratio);
            const float W = float(size.width() * kTpp), H = float(size.height() * kTpp);
            ViewerGeometry g;
            ViewerLayoutState s = State();
            s.folderListRatio = ratio;
            s.slideshowButtonShown = true;
            LayOutViewer(g, W, H, s);
            LayOutViewer(g, W, H, s); // a second pass keeps the places
            const TwipRect buttons[] = {g.slideshowButton, g.optionsButton, g.closeButton};
            for (const TwipRect& b : buttons) {
                EXPECT_GE(b.left, 0);
                EXPECT_LE(b.Right(), W);
                EXPECT_LE(b.Bottom(), H);
            }
            EXPECT_FALSE(overlap(g.slideshowButton, g.optionsButton));
            EXPECT_FALSE(overlap(g.slideshowButton, g.closeButton));
            EXPECT_FALSE(overlap(g.optionsButton, g.closeButton));
            // Side by side, "Close" at its design place from the right edge.
            EXPECT_FLOAT_EQ(g.optionsButton.Right(), g.closeButton.left);
            EXPECT_FLOAT_EQ(W - g.closeButton.left, 11175 - 9120);
            // Below the design width, or with a list wider than half the window, the button may
            // leave the centre to stay whole and clear of the other two.
            if (size.width() >= 745 && ratio <= 0.5f) {
                EXPECT_FLOAT_EQ(g.slideshowButton.left + g.slideshowButton.width / 2, g.grid.left + g.grid.width / 2);
            }
        }
    }
}

TEST(ItemAreaLayout, TheBoxAndItsCompanionsAreCentred)
{
    ItemAreaState s;
    ItemAreaGeometry g;
    PositionRegularItemStuff(g, s);
    EXPECT_FLOAT_EQ(g.box.left, (g.itemWidth - g.box.width) / 2);
    EXPECT_FLOAT_EQ(g.box.top, (g.itemHeight - g.box.height) / 2);

    // A thumbnail 30 px left of the box, its frame 20 px; the span centred.
    ItemAreaGeometry t;
    t.thumbVisible = true;
    PositionRegularItemStuff(t, s);
    EXPECT_FLOAT_EQ(t.box.left - t.thumb.Right(), 30 * kTpp);
    EXPECT_FLOAT_EQ(t.box.left - t.frame.Right(), 20 * kTpp);
    // The box moves right by half the room that the thumbnail side takes, so the box and the
    // thumbnail are centred together.
    EXPECT_FLOAT_EQ(t.box.left, g.box.left + (10 * kTpp + t.frame.width) / 2);

    // A sound with details and a description: one column centred.
    ItemAreaGeometry c;
    ItemAreaState sound = s;
    sound.detailsShown = sound.itemIsSound = sound.captionVisible = true;
    PositionRegularItemStuff(c, sound);
    EXPECT_TRUE(c.soundVisible);
    EXPECT_FLOAT_EQ(c.sound.top, c.box.Bottom());
    EXPECT_FLOAT_EQ(c.caption.top, c.sound.Bottom());
    // The sound panel and the description hang below the box without gaps, so centring the column
    // lifts the box by half of their heights.
    EXPECT_FLOAT_EQ(c.box.top, g.box.top - c.sound.height / 2 - c.caption.height / 2);

    // Minimised: nothing changes.
    ItemAreaGeometry m;
    ItemAreaState minimized = s;
    minimized.minimized = true;
    PositionRegularItemStuff(m, minimized);
    EXPECT_EQ(m.box, ItemAreaGeometry().box);
}

TEST(ItemAreaLayout, TheDetailsPanelKeepsWhatDoesNotFit)
{
    DetailsGeometry d;
    LayOutDetails(d, false, true);
    // 120 twips, or 8 px, stay free below the image information.
    EXPECT_FLOAT_EQ(d.imageInfo.top, d.height - (d.imageInfo.height + 120));
    EXPECT_FLOAT_EQ(d.caption.top, d.date.Bottom() + d.caption.left);
    // Comes down to imageInfo.top - 240 - date.Bottom(): the description fills the space between
    // the date and the image information, less 240 twips.
    EXPECT_FLOAT_EQ(d.caption.height, d.height - 240 - d.date.Bottom() - (d.height - d.imageInfo.top));

    DetailsGeometry small;
    // Too low for all the parts; the description then keeps its old height instead of taking a
    // negative one.
    small.height = 2000;
    const float before = small.caption.height;
    LayOutDetails(small, false, true);
    EXPECT_FLOAT_EQ(small.caption.height, before); // would be negative

    DetailsGeometry bare;
    bare.dateVisible = bare.captionVisible = false;
    LayOutDetails(bare, false, true);
    // With neither date nor description the image information stands in the middle, not at the
    // bottom.
    EXPECT_FLOAT_EQ(bare.imageInfo.top, bare.height / 2 - bare.imageInfo.height / 2);
}

} // namespace
