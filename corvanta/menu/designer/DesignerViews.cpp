/*
 * Keeps the designer's view switches, their check marks, tool pictures and stored settings in
 * step, and runs two short blinks. A click flips the switch where it lives (the compositor, the
 * editor or this object), passes the new state to CommonSteps, and then stores it or asks for a
 * repaint as that switch needs. LoadViewSettings brings the stored switches back and should run
 * before the first click. Each blink is a countdown in its own tag, lowered by one per timer tick,
 * where odd counts show the blink look and even counts the normal one.
 */
#include "DesignerViews.h"

#include "AppInfo.h"
#include "CanvasEditor.h"
#include "Clock.h"
#include "PageCompositor.h"
#include "SettingsStore.h"

namespace cv::menu {

namespace {
constexpr int kBlinkMs = 500;
} // namespace

// Case does not matter, so "TRUE" reads as true, while a value such as "1" falls through to the
// default.
bool ReadViewSetting(const char* key, bool defaultValue)
{
    const std::optional<QString> v = cv::Settings().read(App::Title(), App::Title(), QString::fromLatin1(key));
    if (!v)
        return defaultValue;
    if (v->compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (v->compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    return defaultValue;
}

void StoreViewSetting(const char* key, bool value)
{
    cv::Settings().write(App::Title(), App::Title(), QString::fromLatin1(key),
        value ? QStringLiteral("True") : QStringLiteral("False"));
}

// The tick callbacks hold this object's address, which is one reason it cannot be copied. The
// timers are set up here but not started. The compositor, editor and host are kept as references
// and must outlive this object.
DesignerViews::DesignerViews(PageCompositor& compositor, CanvasEditor& editor, DesignerToggleTools tools,
    DesignerViewsHost& host)
    : m_compositor(compositor), m_editor(editor), m_tools(tools), m_host(host),
      m_lockBlink(cv::CurrentClock().CreateTimer()), m_barBlink(cv::CurrentClock().CreateTimer())
{
    m_lockBlink->SetInterval(kBlinkMs);
    m_lockBlink->OnTick([this] { tmrLockBlink_Timer(); });
    m_barBlink->SetInterval(kBlinkMs);
    m_barBlink->OnTick([this] { tmrBlinkBar_Timer(); });
}

// Defined here because the header only declares cv::Timer, and unique_ptr needs the full type to
// delete it.
DesignerViews::~DesignerViews() = default;

bool DesignerViews::LockStuff() const { return m_editor.LockStuff; }
bool DesignerViews::ShowGrid() const { return m_compositor.ShowGrid; }
bool DesignerViews::CDGuideShown() const { return m_compositor.ShowCDGuide; }
bool DesignerViews::ButtonsHidden() const { return m_compositor.HideButtons; }

void DesignerViews::LoadViewSettings()
{
    m_compositor.ShowGrid = ReadViewSetting(kShowGridKey, true);
    m_editor.LockStuff = ReadViewSetting(kLockObjectsKey, false);
    ShowObjectList = ReadViewSetting(kViewObjectListKey, true);
    // The disc guide and the hidden buttons are not stored, so both are off at each load.
    m_compositor.ShowCDGuide = false;
    m_compositor.HideButtons = false;
    m_host.SetToggleChecked(DesignerToggle::Grid, m_compositor.ShowGrid);
    m_host.SetToggleChecked(DesignerToggle::ObjectList, ShowObjectList);
    m_host.SetToggleChecked(DesignerToggle::Lock, m_editor.LockStuff);
    m_host.SetToggleChecked(DesignerToggle::CDGuide, false);
    m_host.SetToggleChecked(DesignerToggle::HideButtons, false);
    m_host.ShowObjectListPane(ShowObjectList);
    const std::pair<cv::ToolbarButton*, bool> tools[] = {
        {m_tools.pctGrid, m_compositor.ShowGrid},
        {m_tools.pctViewObjectList, ShowObjectList},
        {m_tools.pctLock, m_editor.LockStuff},
    };
    for (const auto& [tool, on] : tools) {
        if (!tool)
            continue;
        // The tag is set before the drawing, here as in CommonSteps, so the host already has the
        // new state when it draws the tool.
        m_host.SetToolTag(*tool, on ? QStringLiteral("_On") : QString());
        m_host.DrawToolNormal(*tool);
    }
    // The first ticks only draw the normal looks and stop.
    m_lockBlinkTag = 0;
    m_barBlinkTag = 0;
    m_lockBlink->SetEnabled(true);
    m_barBlink->SetEnabled(true);
}

// Callers flip the switch first, so on is the new state. A switch without a tool button still gets
// its check mark. After a click on the tool itself the hover picture is forced, since the tool may
// already be the hot one; otherwise the tool goes back to its normal picture.
void DesignerViews::CommonSteps(DesignerToggle toggle, cv::ToolbarButton* tool, bool on, bool clickedOnButton)
{
    m_host.SetToggleChecked(toggle, on);
    if (!tool)
        return;
    m_host.SetToolTag(*tool, on ? QStringLiteral("_On") : QString());
    if (clickedOnButton)
        m_host.HighlightTool(*tool, true);
    else
        m_host.ResetTool(*tool);
}

void DesignerViews::ClickLock(bool clickedOnButton)
{
    m_editor.LockStuff = !m_editor.LockStuff;
    CommonSteps(DesignerToggle::Lock, m_tools.pctLock, m_editor.LockStuff, clickedOnButton);
    StoreViewSetting(kLockObjectsKey, m_editor.LockStuff);
}

void DesignerViews::ClickGrid(bool clickedOnButton)
{
    m_compositor.ShowGrid = !m_compositor.ShowGrid;
    CommonSteps(DesignerToggle::Grid, m_tools.pctGrid, m_compositor.ShowGrid, clickedOnButton);
    StoreViewSetting(kShowGridKey, m_compositor.ShowGrid);
    m_host.StartPainting();
}

void DesignerViews::ClickCDGuide(bool clickedOnButton)
{
    m_compositor.ShowCDGuide = !m_compositor.ShowCDGuide;
    CommonSteps(DesignerToggle::CDGuide, m_tools.pctCDGuide, m_compositor.ShowCDGuide, clickedOnButton);
    // The guide's image is made the first time it is needed and kept for later. It has to exist
    // before the repaint below.
    if (m_compositor.ShowCDGuide && !m_compositor.leadCDGuide.HasImage())
        m_compositor.CreateCDGuide();
    m_host.StartPainting();
}

void DesignerViews::ClickHideButtons(bool clickedOnButton)
{
    m_compositor.HideButtons = !m_compositor.HideButtons;
    const bool hidden = m_compositor.HideButtons;
    CommonSteps(DesignerToggle::HideButtons, m_tools.pctHideButtons, hidden, clickedOnButton);
    // The Button tool can be used only while buttons are shown.
    if (m_tools.pctButton)
        m_host.EnableTool(*m_tools.pctButton, !hidden);
    // The tip names what the next click will do, so hidden buttons give the "Show Buttons" text.
    if (m_tools.pctHideButtons)
        m_host.SetToolTip(*m_tools.pctHideButtons,
            QString::fromLatin1(hidden ? kShowButtonsTip : kHideButtonsTip));
    m_host.StartPainting();
    // A selected button would leave the property panel on an object that is no longer painted. The
    // test runs after a flip in either direction.
    if (m_host.SelectionKind() == ItemButton)
        m_host.SelectBackground();
}

void DesignerViews::ClickViewObjectList(bool clickedOnButton)
{
    ShowObjectList = !ShowObjectList;
    CommonSteps(DesignerToggle::ObjectList, m_tools.pctViewObjectList, ShowObjectList, clickedOnButton);
    m_host.ShowObjectListPane(ShowObjectList);
    StoreViewSetting(kViewObjectListKey, ShowObjectList);
}

bool DesignerViews::LockBlinkRunning() const { return m_lockBlink->Enabled(); }

void DesignerViews::StartLockBlink()
{
    // A drag can ask again and again; a blink already running is left to finish, as restarting its
    // count each time would keep it from ending.
    if (m_lockBlink->Enabled())
        return;
    // Four ticks follow: 3 blink, 2 normal, 1 blink, 0 normal and stop. At 500 ms a tick that is
    // two blinks in about two seconds.
    m_lockBlinkTag = 3;
    m_lockBlink->SetEnabled(true);
}

void DesignerViews::tmrLockBlink_Timer()
{
    try {
        const int n = m_lockBlinkTag;
        if (n % 2 != 0) {
            m_host.ShowLockBlinkPicture();
        } else if (m_tools.pctLock) {
            m_host.DrawToolNormal(*m_tools.pctLock);
        }
        // The last step leaves the tag at -1, which is odd and would show the blink picture, so
        // the tag must be set anew before the timer is enabled again. If the host throws, neither
        // this stop nor the count below is reached, and the next tick repeats the step.
        if (n <= 0)
            m_lockBlink->SetEnabled(false);
        m_lockBlinkTag = n - 1;
    } catch (...) {
        // A blink step that fails only ends the tick.
    }
}

void DesignerViews::BlinkBar()
{
    // Unlike StartLockBlink, a new call during a blink starts the count again from 3.
    m_barBlinkTag = 3;
    m_barBlink->SetEnabled(true);
}

bool DesignerViews::BarBlinkRunning() const { return m_barBlink->Enabled(); }

void DesignerViews::tmrBlinkBar_Timer()
{
    try {
        const int n = m_barBlinkTag;
        // True on odd counts, so the run that starts at 3 ends with the area in its own colour at
        // 0.
        m_host.PaintSettingsArea(n % 2 != 0);
        if (n <= 0)
            m_barBlink->SetEnabled(false);
        m_barBlinkTag = n - 1;
    } catch (...) {
    }
}

} // namespace cv::menu
