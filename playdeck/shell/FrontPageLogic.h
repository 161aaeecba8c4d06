#pragma once

#include "PageFile.h"

#include <QRect>
#include <QSize>
#include <QString>

#include <array>
#include <functional>
#include <memory>

namespace cv {
class Timer;
}
class frmMusicControls;

// What the menu page's logic asks of its window.
class FrontPageView {
public:
    virtual ~FrontPageView();
    virtual void SetHandPointer(bool hand) = 0;
    // The tooltip box: the label's text and the box in page pixels.
    virtual void ShowTooltip(const QString& text, const QRect& box) = 0;
    virtual void HideTooltip() = 0;
    virtual int TooltipTextWidth(const QString& text) const = 0;
    virtual QSize PictureSize() const = 0;
    // Neither maximized nor minimized.
    virtual bool IsNormalState() const = 0;
    virtual void MoveWindowBy(int dx, int dy) = 0;
    // Ends the player process at once: no window's close handling runs.
    virtual void EndPlayer() = 0;
};

// The tooltip box below the pointer, kept inside the page in this order:
// left, top, right, bottom (a box wider than the page starts left of it).
QRect TooltipBox(int mouseX, int mouseY, int boxWidth, int boxHeight, QSize page);

// The menu page's behaviour without pixels: hover and tooltips, button and
// page sounds, the background music and the welcome sound, keys, and the
// buttons' actions. Positions are page pixels.
class FrontPageLogic final {
public:
    explicit FrontPageLogic(FrontPageView& view);
    ~FrontPageLogic();
    FrontPageLogic(const FrontPageLogic&) = delete;
    FrontPageLogic& operator=(const FrontPageLogic&) = delete;
    // The menu page of the program (the last one made that still lives).
    static FrontPageLogic* Current();

    // The tooltip box's height (375 twips) in screen pixels.
    static int TooltipHeight();
    static constexpr int kTooltipBelow = 30; // pixels below the pointer

    std::array<PageButton, 256> PageButtons;
    ButtonMap Map;

    // The button under the pointer, 0 to 254, or -1: a click before any
    // move acts on no button.
    qint16 HoveredButton = -1;
    int LastMouseX = 0;
    int LastMouseY = 0;
    bool Dragging = false;
    int DragStartX = 0;
    int DragStartY = 0;

    QString BackgroundMusicFile;
    bool BackgroundMusicStarted = false;

    cv::Timer& tmrToolTip() { return *m_tooltipTimer; }
    cv::Timer& tmrPlayWelcomeSound() { return *m_welcomeTimer; }

    // Mouse over the page picture, the left button pressed or released on
    // it, and a move over the window outside it.
    void MouseMove(int x, int y);
    void MouseDown(bool leftButtonOnly, int x, int y);
    void MouseUp();
    void MouseMoveOutside();
    void ShowTooltipNow();
    void PlayMouseOver(int index, bool clicked);

    // The click on the page picture.
    void Click();

    // Plays the file (the page's own music when it is empty) as the
    // background music; a file the player cannot open or play leaves
    // BackgroundMusicStarted false and, in error-view mode, says so.
    void StartBackgroundMusic(const QString& file);
    // The music's fades run on by themselves: `then` runs when the toggle
    // (or the stop) is over.
    void ToggleMusic(const std::function<void()>& then = {});
    void PlayWelcomeSound();
    void StopAllSound(const std::function<void()>& then = {});
    void GetOuttaHere();
    void UnloadProjectFormIfOpen();
    // Esc, Ctrl+Shift+P and Ctrl+Shift+E; true when the key was one of them.
    bool KeyDown(int key, bool shift, bool ctrl, bool alt);
    // The window is closed while the player runs on: the music fades out,
    // then `then` runs.
    void FadeOutOnClose(const std::function<void()>& then = {});

private:
    void LeaveButtons();
    void ShowViewer();
    void OpenItem(const QString& functionInfo);
    static frmMusicControls* Players();
    static QString FirstPageFile(const QString& pattern);
    static void MusicFailed(const QString& description);

    FrontPageView& m_view;
    std::unique_ptr<cv::Timer> m_tooltipTimer;
    std::unique_ptr<cv::Timer> m_welcomeTimer;
};
