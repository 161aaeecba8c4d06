#include "mdlToolbar.h"

namespace mdlToolbar {

namespace {

bool IsLarge(const cv::ToolbarButton& b)
{
    return b.ToolbarTag().contains(QLatin1String("Large"));
}

// The "on" suffix for a look other than disabled: only a toggle whose tag is
// exactly "_On" has one, never a large button.
QString OnSuffix(const cv::ToolbarButton& b)
{
    if (IsLarge(b))
        return QString();
    return b.ToolbarTag() == QLatin1String("_On") ? QStringLiteral("_On") : QString();
}

void Show(cv::ToolbarHost& window, cv::ToolbarButton& b, const QString& look, const QString& suffix)
{
    window.ShowToolbarPicture(b, b.ToolbarName() + look + suffix, IsLarge(b));
}

} // namespace

void EnableToolbarButton(cv::ToolbarHost& window, cv::ToolbarButton& button, bool enabled)
{
    if (button.ToolbarEnabled() == enabled)
        return;
    button.SetToolbarEnabled(enabled);
    Show(window, button, enabled ? QStringLiteral("_Normal") : QStringLiteral("_Disabled"), QString());
    // The highlighted button is forgotten without being repainted.
    window.tbHighlightedButton = nullptr;
}

void HighlightToolbarButton(cv::ToolbarHost& window, cv::ToolbarButton& button, bool force)
{
    if (window.tbHighlightedButton == &button && !force)
        return; // runs on every mouse move: nothing to repaint
    UnhighlightToolbarButton(window);
    window.tbHighlightedButton = &button;
    Show(window, button, QStringLiteral("_Hi"), OnSuffix(button));
}

void PressToolbarButton(cv::ToolbarHost& window, cv::ToolbarButton& button)
{
    // Each step on its own; a missing picture leaves the button as it was.
    try {
        if (window.tbHighlightedButton && window.tbHighlightedButton != &button)
            UnhighlightToolbarButton(window);
    } catch (...) {
        window.tbHighlightedButton = nullptr;
    }
    window.tbHighlightedButton = &button;
    try {
        Show(window, button, QStringLiteral("_Down"), OnSuffix(button));
    } catch (...) {
    }
}

void ReleaseToolbarButton(cv::ToolbarHost& window, cv::ToolbarButton& button)
{
    if (window.tbHighlightedButton && window.tbHighlightedButton != &button)
        UnhighlightToolbarButton(window);
    window.tbHighlightedButton = &button;
    // An ordinary button's whole tag follows the key, so its tag must be
    // empty or "_On" when it is released.
    Show(window, button, QStringLiteral("_Hi"), IsLarge(button) ? QString() : button.ToolbarTag());
}

void UnhighlightToolbarButton(cv::ToolbarHost& window)
{
    cv::ToolbarButton* b = window.tbHighlightedButton;
    if (!b)
        return;
    Show(window, *b, QStringLiteral("_Normal"), OnSuffix(*b));
    window.tbHighlightedButton = nullptr;
}

void ResetToolbarButton(cv::ToolbarHost& window, cv::ToolbarButton& button)
{
    window.tbHighlightedButton = &button;
    UnhighlightToolbarButton(window);
}

} // namespace mdlToolbar
