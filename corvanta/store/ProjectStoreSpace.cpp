/*
 * CDAdd and CDSubtract change the project's byte total, write the size file and call SetCDBar,
 * which turns the total into a caption, bar and colours for the host. A changed caption can make
 * SetCDBar run once more in red and start the flash timer, whose tick blackens the caption and
 * stops the timer.
 */
#include "ProjectStore.h"

#include "Clock.h"
#include "ProjectState.h"
#include "SpaceFigures.h"
#include "mdlRaredoLock.h"
#include "mdlSettings.h"

// The project-space display: kept current from the sizes of the files that
// enter and leave, never by reading the disk.

void ProjectStore::CDAdd(double theBytes)
{
    ProjectState.ProjectSizeBytes += theBytes;
    mdlRaredo::WriteSizeFile();
    SetCDBar(false);
}

void ProjectStore::CDSubtract(double theBytes)
{
    ProjectState.ProjectSizeBytes -= theBytes;
    mdlRaredo::WriteSizeFile();
    SetCDBar(false);
}

bool ProjectStore::SpaceAvailable(double theBytes)
{
    Q_UNUSED(theBytes) // a project may grow past its capacity: only the display changes
    return true;
}

void ProjectStore::InitSpaceBar()
{
    pgbCDSpaceValue = 0;
    pgbCDSpaceMax = Preferences.ProjectCapacityMB;
}

void ProjectStore::SetCDBar(bool red)
{
    const QString old = lblCDSpacePercent;
    // Written as a negation so that NaN, which fails every comparison, is reset to 0 along with
    // negative totals.
    if (!(ProjectState.ProjectSizeBytes >= 0))
        ProjectState.ProjectSizeBytes = 0;
    const SpaceFigures f = ComputeSpaceFigures(ProjectState.ProjectSizeBytes, Preferences.ProjectCapacityMB, pgbCDSpaceMax);
    pgbCDSpaceValue = f.barValue;
    lblCDSpacePercent = f.caption;
    if (f.hasCapacity && f.percent >= 95)
        red = true;
    StoreHost::SpaceView view;
    view.toolTip = f.toolTip;
    view.barValue = f.barValue;
    view.barMaximum = pgbCDSpaceMax;
    view.paintPercent = f.paintPercent;
    view.red = red;
    // This also ends the recursion: the inner call computes the same caption, finds no change and
    // returns early.
    const bool changed = lblCDSpacePercent != old;
    // Without a capacity there is no percentage to colour or flash.
    if (changed && f.hasCapacity)
        lblCDSpacePercentColor = f.percent < 90 ? SpaceNormalColor() : SpaceWarningColor();
    view.caption = lblCDSpacePercent;
    view.captionColor = lblCDSpacePercentColor;
    m_host.ShowSpace(view);
    if (!changed || !f.hasCapacity)
        return;
    // At 92 percent the bar is repainted red and the timer started. At 97 percent red was already
    // set above and the timer is not started.
    if (f.percent >= 90)
        SetCDBar(true);
    if (f.percent < 95)
        tmrSpaceFlash->SetEnabled(true);
}

void ProjectStore::tmrSpaceFlash_Timer()
{
    lblCDSpacePercentColor = QColor(Qt::black);
    SetCDBar(false);
    tmrSpaceFlash->SetEnabled(false);
}

void ProjectStore::SpaceLabel_MouseUp(int button, const QPoint& windowPoint, const std::function<void()>& pctCDSpace_MouseUp)
{
    if (button == 2)
        m_host.ShowRefreshMenu(windowPoint);
    else if (pctCDSpace_MouseUp)
        pctCDSpace_MouseUp();
}
