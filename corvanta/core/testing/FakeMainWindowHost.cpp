/*
 * Turns each call into a line of text in one list, so a test can check order as well as content.
 * The project number is read from the shared ProjectState at the moment of the call, so a line
 * tells which project was current then, not which is current when the test looks.
 */
#include "FakeMainWindowHost.h"

#include "ProjectState.h"

namespace mdlRaredo {

FakeMainWindowHost::FakeMainWindowHost() : watch([this] { ++restoredCount; }), m_previous(CurrentMainWindowHost())
{
    SetMainWindowHost(this);
}

FakeMainWindowHost::~FakeMainWindowHost()
{
    SetMainWindowHost(m_previous);
}

void FakeMainWindowHost::ShowProjectTitle(const QString& t)
{
    title = t;
    calls.append(QStringLiteral("ShowProjectTitle ") + t);
}

void FakeMainWindowHost::DisplayFrontPageThumb(qint32 which, bool force)
{
    thumbProject = ProjectState.ProjectNumber;
    calls.append(QStringLiteral("DisplayFrontPageThumb %1 %2 (project %3)")
                     .arg(which)
                     .arg(force ? QStringLiteral("true") : QStringLiteral("false"))
                     .arg(ProjectState.ProjectNumber));
}

void FakeMainWindowHost::CheckEnables()
{
    calls.append(QStringLiteral("CheckEnables (project %1)").arg(ProjectState.ProjectNumber));
}

void FakeMainWindowHost::StartTestWatch()
{
    calls.append(QStringLiteral("StartTestWatch"));
    watch.Start();
}

} // namespace mdlRaredo
