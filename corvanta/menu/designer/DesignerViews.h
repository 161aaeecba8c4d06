#pragma once

#include "MenuPage.h"

#include <QString>

#include <memory>

// The designer's five view switches (the lock, the grid, the disc guide, the
// hidden buttons and the object list pane), the settings that keep three of
// them from one opening to the next, and the two blink cues: the lock tool's
// when a locked object is dragged, and the property panel's. The switches
// live in the compositor and the canvas editor, which read them; the window
// redraws the tool buttons (through mdlToolbar); the ticks come from the
// clock seam.
namespace cv {
class Timer;
class ToolbarButton;
} // namespace cv

namespace cv::menu {

class CanvasEditor;
class PageCompositor;

enum class DesignerToggle { Lock, Grid, CDGuide, HideButtons, ObjectList };

// What the switches ask of the window around them.
class DesignerViewsHost {
public:
    virtual ~DesignerViewsHost() = default;
    virtual void SetToggleChecked(DesignerToggle toggle, bool checked) = 0;
    virtual void SetToolTag(cv::ToolbarButton& tool, const QString& tag) = 0;
    virtual void SetToolTip(cv::ToolbarButton& tool, const QString& tip) = 0;
    // The tool bar's picture changes: the hover picture (force: even when
    // the tool is already the hot one), the normal picture with no tool hot,
    // the normal picture drawn as at load (hot, hovered, then left), and the
    // enabled state.
    virtual void HighlightTool(cv::ToolbarButton& tool, bool force) = 0;
    virtual void ResetTool(cv::ToolbarButton& tool) = 0;
    virtual void DrawToolNormal(cv::ToolbarButton& tool) = 0;
    virtual void EnableTool(cv::ToolbarButton& tool, bool enabled) = 0;
    virtual void ShowObjectListPane(bool visible) = 0;
    virtual void StartPainting() = 0;
    virtual FrontPageItemType SelectionKind() const = 0;
    // SelectNothing, then the background's categories in the property panel.
    virtual void SelectBackground() = 0;
    // The lock tool shows the blink picture.
    virtual void ShowLockBlinkPicture() = 0;
    // The settings area in its blink colour or its own.
    virtual void PaintSettingsArea(bool blink) = 0;
};

// The tool buttons of the switches (pctLock, pctGrid, pctCDGuide,
// pctHideButtons, pctViewObjectList) and the Button tool.
struct DesignerToggleTools {
    cv::ToolbarButton* pctLock = nullptr;
    cv::ToolbarButton* pctGrid = nullptr;
    cv::ToolbarButton* pctCDGuide = nullptr;
    cv::ToolbarButton* pctHideButtons = nullptr;
    cv::ToolbarButton* pctViewObjectList = nullptr;
    cv::ToolbarButton* pctButton = nullptr;
};

// Settings store keys (application and section: the program's title).
inline const char* const kShowGridKey = "Show The Grid";
inline const char* const kLockObjectsKey = "Lock Objects";
inline const char* const kViewObjectListKey = "View Object List";

inline const char* const kShowButtonsTip = " Show Buttons ";
inline const char* const kHideButtonsTip = " Temporarily Hide Buttons (useful for making CD labels, etc) ";

class DesignerViews final {
public:
    DesignerViews(PageCompositor& compositor, CanvasEditor& editor, DesignerToggleTools tools, DesignerViewsHost& host);
    ~DesignerViews();
    DesignerViews(const DesignerViews&) = delete;
    DesignerViews& operator=(const DesignerViews&) = delete;

    bool ShowObjectList = true;
    bool LockStuff() const;
    bool ShowGrid() const;
    bool CDGuideShown() const;
    bool ButtonsHidden() const;

    // At the window's load: the stored switches, their check marks, the
    // pane and the three tools in their normal pictures; both blink timers
    // start with an empty count.
    void LoadViewSettings();

    void ClickLock(bool clickedOnButton);
    void ClickGrid(bool clickedOnButton);
    void ClickCDGuide(bool clickedOnButton);
    void ClickHideButtons(bool clickedOnButton);
    void ClickViewObjectList(bool clickedOnButton);

    // The lock blink (started by a locked drag on the canvas).
    bool LockBlinkRunning() const;
    void StartLockBlink();
    void tmrLockBlink_Timer();
    // The property panel's blink.
    void BlinkBar();
    void tmrBlinkBar_Timer();
    bool BarBlinkRunning() const;

private:
    void CommonSteps(DesignerToggle toggle, cv::ToolbarButton* tool, bool on, bool clickedOnButton);

    PageCompositor& m_compositor;
    CanvasEditor& m_editor;
    DesignerToggleTools m_tools;
    DesignerViewsHost& m_host;
    std::unique_ptr<cv::Timer> m_lockBlink;
    std::unique_ptr<cv::Timer> m_barBlink;
    int m_lockBlinkTag = 0;
    int m_barBlinkTag = 0;
};

// Reads a stored "True"/"False" view setting; anything else is the default.
bool ReadViewSetting(const char* key, bool defaultValue);
void StoreViewSetting(const char* key, bool value);

} // namespace cv::menu
