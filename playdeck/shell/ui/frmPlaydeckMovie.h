#pragma once

#include "MovieWindowLogic.h"

#include <QWidget>

#include <memory>

class MovieView;
class QAction;
class QMenu;
class MovieControlBar;
namespace cv {
class PlayControl;
}

// What the movie window asks of the viewer that opened it.
class MovieWindowHost {
public:
    virtual ~MovieWindowHost();
    // From the window's load to its unload; the unload shows the item
    // options again.
    virtual void MovieWindowLoaded(bool loaded) = 0;
    // Lays the window over the item area (refused while it is full screen).
    virtual void FitMovieWindowToItem() = 0;
    virtual void ShowMouseCursor(bool show) = 0;
    // The window got the focus: the viewer comes to the front under it.
    virtual void RaiseViewer() = 0;
};

// The player's movie window: a frameless tool window that stays on top,
// laid over the viewer's item area, the movie filling it and the control
// bar at its bottom edge; full screen on request. What it does lives in
// MovieWindowLogic.
class frmPlaydeckMovie final : public QWidget, private MovieWindowView {
    Q_OBJECT
public:
    // The window with its play control; nullptr when no play control can
    // be made (no multimedia).
    static frmPlaydeckMovie* Create(MovieWindowHost& host, QWidget* parent = nullptr);
    ~frmPlaydeckMovie() override;

    MovieWindowLogic& Logic() { return *m_logic; }
    cv::PlayControl* LeadSlideshowMovie() const { return m_control.get(); }
    MovieView* MovieArea() const { return m_view; }
    QWidget* pctMovieControls() const;
    QWidget* pctBehindControls() const { return m_behind; }
    QMenu* mnuMovieOptions() const { return m_menu; }
    QAction* mnuFullScreenMode() const { return m_fullScreen; }
    QAction* mnuViewAtNaturalSize() const { return m_fit; }
    QAction* mnuAutoRepeat() const { return m_repeat; }
    bool IsFullScreen() const;

    // The load: the viewer is told, the window made topmost, Fit to Window
    // read; the window stays hidden until the opener shows it.
    void Form_Load();
    // Closes the window for any reason: the viewer is told, playback ends
    // with the control, the window is deleted once its events are done.
    void Unload();
    bool Unloaded() const { return m_unloaded; }
    // A key released, by its code (27 Esc, 32 Space, 37 and 39 the arrows).
    void KeyReleased(int key) { m_logic->KeyUp(key); }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    frmPlaydeckMovie(MovieWindowHost& host, std::unique_ptr<cv::PlayControl> control, QWidget* parent);
    int WindowWidth() const override { return width(); }
    int WindowHeight() const override { return height(); }
    bool IsMaximized() const override { return IsFullScreen(); }
    void SetMaximized(bool maximized) override;
    void SetTopmost(bool topmost) override;
    void ShowMouseCursor(bool show) override;
    void Changed() override;
    void FitToItem() override;
    void PopUpOptions() override;
    void CloseWindow() override;

    MovieWindowHost& m_host;
    std::unique_ptr<cv::PlayControl> m_control;
    std::unique_ptr<MovieWindowLogic> m_logic;
    MovieView* m_view;
    MovieControlBar* m_bar;
    QWidget* m_behind;
    QMenu* m_menu;
    QAction* m_fullScreen;
    QAction* m_fit;
    QAction* m_repeat;
    bool m_unloaded = false;
};
