/*
 * Connects the show engine's audio output to an AudioPlayer: calls go straight to the player, and
 * its signals come back through the bufferWanted and playEnded callbacks.
 */
#include "PlayerAudioOutput.h"

#include "AudioPlayer.h"
#include "mdlAudio.h"

#include <QObject>

PlayerAudioOutput::PlayerAudioOutput()
    : m_player(std::make_unique<cv::AudioPlayer>())
{
    // The pointer is passed raw; m_player remains the owner.
    mdlAudio::SetAudioPlayerDevice(m_player.get());
    // The callback is tested when the signal arrives, so it can be set or cleared after
    // construction. With the player as context object, the connection ends with it.
    QObject::connect(m_player.get(), &cv::AudioPlayer::RequestOnLoadArray, m_player.get(), [this] {
        if (bufferWanted)
            bufferWanted();
    });
    QObject::connect(m_player.get(), &cv::AudioPlayer::EndPlay, m_player.get(), [this] {
        if (playEnded)
            playEnded();
    });
}

PlayerAudioOutput::~PlayerAudioOutput() = default;

void PlayerAudioOutput::SetFormatArray(int sampleRate, int channels)
{
    m_player->SetFormatArray(sampleRate, channels);
}

qint64 PlayerAudioOutput::SecToSamples(qint64 milliseconds) const
{
    return m_player->SecToSamples(milliseconds);
}

bool PlayerAudioOutput::StartDevice()
{
    return m_player->StartDevice();
}

qint32 PlayerAudioOutput::LastErrorNum() const
{
    return m_player->LastErrorNum();
}

void PlayerAudioOutput::StopDevice()
{
    m_player->StopDevice();
}

void PlayerAudioOutput::SendArray(const cv::SampleArray& samples)
{
    m_player->SendArray(samples);
}
