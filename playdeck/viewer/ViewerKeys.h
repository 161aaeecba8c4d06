#pragma once

// What a key pressed on the viewer window does.
namespace ViewerKeys {

enum class Action { None, NextSlide, PreviousSlide, LeaveSlideshow, PlayPause, ZoomIn, ZoomOut, ShowSearch };

struct Outcome {
    Action action = Action::None;
    bool swallowed = false; // the key goes no further
    bool operator==(const Outcome&) const = default;
};

// Key codes as the window's keys report them (39 Right, 37 Left, 34 Page
// Down, 33 Page Up, 27 Esc, 66 B, 70 F, 107 and 109 keypad plus and minus).
// In slideshow mode every key is swallowed; the keypad keys act only while
// the picture is zoomed.
Outcome FormKeyDown(int keyCode, bool shift, bool ctrl, bool alt, bool slideshowMode, bool zoomed);

} // namespace ViewerKeys
