#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Where the main window was: its show state, minimised and maximised
// positions and its normal rectangle, kept in the ini file's "General"
// section as nine integers.
namespace sx {

struct WindowPlacement {
    static constexpr int ShowNormal = 1;
    static constexpr int ShowMinimized = 2;
    static constexpr int ShowMaximized = 3;

    int showCmd = ShowMaximized;
    int flags = 0;
    QPoint minPosition {-1, -1};
    QPoint maxPosition {0, 0};
    // left, top, right and bottom as stored; right and bottom are exclusive.
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    QRect NormalRect() const { return QRect(left, top, right - left, bottom - top); }
};

// Defaults: shown maximised; the normal rectangle from an eighth of the
// screen to seven times that.
WindowPlacement LoadWindowPlacement(QSize screen, bool restoreToMaximized);
void SaveWindowPlacement(const WindowPlacement& placement);

} // namespace sx
