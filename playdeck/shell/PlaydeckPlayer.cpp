#include "PlaydeckPlayer.h"

#include "PlayControl.h"

PlaydeckPlayer::PlaydeckPlayer(const QString& name, std::unique_ptr<cv::PlayControl> control, QObject* parent)
    : QObject(parent)
    , m_control(control.release())
{
    setObjectName(name);
    if (m_control)
        m_control->setParent(this);
}

PlaydeckPlayer::~PlaydeckPlayer() = default;

bool PlaydeckPlayer::IsRunning() const
{
    return m_control && m_control->State() == cv::PlayControl::StateRunning;
}
