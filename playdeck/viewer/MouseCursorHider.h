#pragma once

#include <functional>

// Hides the pointer during a slideshow without ever hiding it twice: a
// second hide does nothing, and one show brings it back whatever else hid it.
class MouseCursorHider final {
public:
    // hide and show act on the screen's pointer.
    MouseCursorHider(std::function<void()> hide, std::function<void()> show);

    // Non-zero shows the pointer, zero hides it.
    void ShowMouseCursor(int show);
    bool MouseCursorHidden() const { return m_hidden; }

private:
    std::function<void()> m_hide;
    std::function<void()> m_show;
    bool m_hidden = false;
};
