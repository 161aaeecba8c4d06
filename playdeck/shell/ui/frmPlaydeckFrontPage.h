#pragma once

#include "FrontPageLogic.h"

#include <QWidget>

#include <functional>

class QLabel;
class PageLabel;

// The menu page window: the page picture, its tooltip box and the keys; what
// it does lives in FrontPageLogic. Loaded hidden by the start-up window,
// shown by it later.
class frmPlaydeckFrontPage final : public QWidget, private FrontPageView {
    Q_OBJECT
public:
    explicit frmPlaydeckFrontPage(QWidget* parent = nullptr);
    ~frmPlaydeckFrontPage() override;

    // The window's load. The show timer's interval for the start-up window
    // (1000 ms with the music running, else 10 ms), or -1 when the player
    // ends: a required file was missing and its message has been shown.
    int Form_Load();

    FrontPageLogic& Logic() { return m_logic; }
    bool FillBackArea() const { return m_fillBackArea; }
    bool RoundCorners() const { return m_roundCorners; }

    // How the player ends at once (Esc, the exit button); the default ends
    // the process without any window's close handling.
    void SetEndPlayer(std::function<void()> end) { m_end = std::move(end); }

    QWidget* pctFP() const;
    QWidget* pctToolTip() const { return m_toolTip; }
    QLabel* lblTooltip() const { return m_tooltipLabel; }

    // Places the page picture in the middle of a screen-filling window.
    void CentrePage();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class PageLabel;
    void SetHandPointer(bool hand) override;
    void ShowTooltip(const QString& text, const QRect& box) override;
    void HideTooltip() override;
    int TooltipTextWidth(const QString& text) const override;
    QSize PictureSize() const override;
    bool IsNormalState() const override;
    void MoveWindowBy(int dx, int dy) override;
    void EndPlayer() override;

    FrontPageLogic m_logic;
    PageLabel* m_page;
    QWidget* m_toolTip;
    QLabel* m_tooltipLabel;
    bool m_fillBackArea = false;
    bool m_roundCorners = false;
    std::function<void()> m_end;
    // The music has faded out after a close: the next close is the real one.
    bool m_fadedOut = false;
    bool m_fading = false;
};
