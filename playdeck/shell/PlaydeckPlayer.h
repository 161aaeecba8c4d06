#pragma once

#include <QObject>
#include <QString>

#include <memory>

namespace cv {
class PlayControl;
}

// One of the player's media players: a play control and the logical volume
// (a whole percent) that the volume procedures keep with it. Callers that
// may see it go (a handler inside a fade can release players) hold it in a
// QPointer.
class PlaydeckPlayer final : public QObject {
    Q_OBJECT
public:
    PlaydeckPlayer(const QString& name, std::unique_ptr<cv::PlayControl> control, QObject* parent = nullptr);
    ~PlaydeckPlayer() override;

    cv::PlayControl* Control() const { return m_control; }
    // The control is playing (state 3).
    bool IsRunning() const;

    // The last percent SetLeadVolume stored; a new control plays at full
    // volume, so it starts at 100.
    int VolumePercent = 100;
    // Keeps the percent (limited to 0..100) and writes its volume to the
    // control (mdlPlaydeck2::VolumeForPercent).
    void SetVolumePercent(int percent);

private:
    cv::PlayControl* m_control; // a child of this object
};
