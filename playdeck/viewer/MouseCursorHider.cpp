/*
 * Passes every show to its callback, but a hide only while m_hidden is false, so repeated hides
 * need just one show.
 */
#include "MouseCursorHider.h"

MouseCursorHider::MouseCursorHider(std::function<void()> hide, std::function<void()> show)
        : m_hide(std::move(hide)), m_show(std::move(show))
{
}

void MouseCursorHider::ShowMouseCursor(int show)
{
    if (show != 0) {
        if (m_show)
            m_show();
        m_hidden = false;
        return;
    }
    if (m_hidden)
        return;
    if (m_hide)
        m_hide();
    m_hidden = true;
}
