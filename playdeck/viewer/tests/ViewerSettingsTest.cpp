/*
 * Checks three small parts of the viewer by themselves: reading the preferences, turning a key
 * press into an action, and hiding the mouse cursor. The preferences come from a store in memory
 * that is installed for the whole process and taken out again at the end of the test.
 */
#include "MouseCursorHider.h"
#include "SettingsStore.h"
#include "ViewerKeys.h"
#include "ViewerPreferences.h"

#include <gtest/gtest.h>

namespace {

TEST(ViewerPreferences, ANumberOtherThanZeroChecksTheEntry)
{
    auto store = std::make_shared<cv::MemorySettingsStore>();
    cv::SetSettingsStore(store);
    // Of these values only "0" clears the check mark. A missing value, an empty one and text that
    // is no number all leave it set.
    const QList<std::pair<std::optional<QString>, bool>> cases
        = {{std::nullopt, true}, {"2", true}, {"abc", true}, {"0", false}, {"1", true}, {"", true}};
    for (const auto& [value, checked] : cases) {
        // Clears what the case before wrote; otherwise the case without a value could read an old
        // one.
        store->removeSection("Corvanta Presentation Viewer", "Preferences");
        if (value)
            store->write("Corvanta Presentation Viewer", "Preferences", "WhiteBorder", *value);
        const ViewerPreferences p = ViewerPreferences::Read();
        EXPECT_EQ(p.whiteBorder, checked) << value.value_or("(none)").toStdString();
        EXPECT_TRUE(p.fadePictures);
        EXPECT_TRUE(p.playNarrations);
    }
    cv::SetSettingsStore(nullptr);
}

TEST(ViewerKeys, SlideshowModeSwallowsEveryKeyAndTheKeypadZoomsOnlyWhenZoomed)
{
    using ViewerKeys::Action;
    using ViewerKeys::FormKeyDown;
    struct Case {
        int key;
        bool shift, ctrl, slideshow, zoomed;
        ViewerKeys::Outcome out;
    };
    // The numbers are Windows virtual-key codes: 39 is Right, 33 and 34 Page Up and Page Down, 27
    // Escape, 107 and 109 the keypad's plus and minus, the rest letters. The second part of an
    // outcome tells whether the key is swallowed; Ctrl+F opens the search and is still passed on.
    const Case cases[] = {
        {39, false, false, true, false, {Action::NextSlide, true}},
        {34, false, false, true, false, {Action::NextSlide, true}},
        {33, false, false, true, false, {Action::PreviousSlide, true}},
        {27, false, false, true, false, {Action::LeaveSlideshow, true}},
        {66, false, false, true, false, {Action::PlayPause, true}},
        {39, true, false, true, false, {Action::None, true}}, // Shift+Right does nothing, swallowed
        {70, false, true, true, false, {Action::None, true}}, // Ctrl+F in a slideshow
        {81, false, false, true, false, {Action::None, true}},
        {107, false, false, false, false, {Action::None, false}}, // passes on
        {107, false, false, false, true, {Action::ZoomIn, true}},
        {109, false, false, false, true, {Action::ZoomOut, true}},
        {70, false, true, false, false, {Action::ShowSearch, false}},
        {81, false, false, false, false, {Action::None, false}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormKeyDown(c.key, c.shift, c.ctrl, false, c.slideshow, c.zoomed), c.out) << c.key;
}

// Only a change of state reaches the callbacks. Where a system counts hide calls, two in a row
// would need two shows before the cursor came back.
TEST(MouseCursorHider, HidesNeverStack)
{
    int hides = 0, shows = 0;
    MouseCursorHider h([&] { ++hides; }, [&] { ++shows; });
    h.ShowMouseCursor(0);
    h.ShowMouseCursor(0);
    EXPECT_EQ(hides, 1);
    EXPECT_TRUE(h.MouseCursorHidden());
    h.ShowMouseCursor(1);
    EXPECT_EQ(shows, 1);
    EXPECT_FALSE(h.MouseCursorHidden());
    h.ShowMouseCursor(0);
    EXPECT_EQ(hides, 2);
}

} // namespace
