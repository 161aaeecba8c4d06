/*
 * Pairs a play control with a remembered volume percent, and works without a control too.
 */
#include "PlaydeckPlayer.h"

#include "PlayControl.h"
#include "mdlPlaydeck2.h"

#include <algorithm>

PlaydeckPlayer::PlaydeckPlayer(const QString& name, std::unique_ptr<cv::PlayControl> control, QObject* parent)
    : QObject(parent)
    , m_control(control.release())
{
    setObjectName(name);
    // Qt parenting takes over from the unique_ptr: the control is deleted with this object.
    if (m_control)
        m_control->setParent(this);
}

PlaydeckPlayer::~PlaydeckPlayer() = default;

bool PlaydeckPlayer::IsRunning() const
{
    return m_control && m_control->State() == cv::PlayControl::StateRunning;
}

void PlaydeckPlayer::SetVolumePercent(int percent)
{
    // Limited before storing, so 130 is kept and sent as 100.
    VolumePercent = std::clamp(percent, 0, 100);
    if (m_control)
        m_control->SetVolume(mdlPlaydeck2::VolumeForPercent(VolumePercent));
}
