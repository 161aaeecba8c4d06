#pragma once

#include <QImage>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

// The multimedia play control: plays one sound or movie file at a time, with
// a volume in hundredths of a decibel, positions in seconds, a tracking
// position in ten-thousandths of the length, and an end-of-play event. The
// program uses QtPlayControl (Qt Multimedia); tests and machines without a
// sound card use SimulatedPlayControl on the clock seam. No pixels reach the
// screen here: a MovieView shows CurrentFrame().
namespace cv {

class PlayControl : public QObject {
    Q_OBJECT
public:
    // State(): 0 nothing loaded, 1 stopped, 2 paused, 3 running.
    enum : qint32 { StateNoMedia = 0, StateStopped = 1, StatePaused = 2, StateRunning = 3 };
    // MediaEvent code raised once when the media has played to its end.
    enum : int { EventComplete = 1 };
    // Sizing modes: 0 fits the picture to the control (keeping its shape),
    // 2 shows it at its own size, centred.
    enum : qint32 { SizeFit = 0, SizeNormal = 2 };
    // The volume scale: 0 is full, -10000 silence.
    enum : qint32 { VolumeFull = 0, VolumeSilent = -10000 };

    using QObject::QObject;

    // A local sound or movie file; it is opened at once, so Duration() can be
    // read right after. Playback does not start by itself. A file that
    // cannot be opened leaves no media loaded (state 0, duration 0).
    virtual void SetSourceFile(const QString& path) = 0;
    QString SourceFile() const { return m_source; }

    // Plays from the current position; after the end, from the start.
    virtual void Run() = 0;
    virtual void Pause() = 0;
    // Ends playback and goes back to the start; no end event follows.
    virtual void Stop() = 0;

    virtual void SetVolume(qint32 hundredthsDb) = 0;
    qint32 Volume() const { return m_volume; }

    virtual qint32 State() const = 0;
    // Seconds from the start, and the length in seconds.
    virtual double CurrentPosition() const = 0;
    virtual double Duration() const = 0;

    // 0 to 10000 of the length; setting it moves the play position there.
    qint32 TrackingPosition() const;
    // Moves to a fraction of the duration, 0 to 10000.
    virtual void SetTrackingPosition(qint32 position);

    // One frame on or back (while not running), or a jump of JumpSeconds.
    virtual void StepForward() = 0;
    virtual void StepBackward() = 0;
    void JumpForward() { MoveTo(CurrentPosition() + JumpSeconds); }
    void JumpBackward() { MoveTo(CurrentPosition() - JumpSeconds); }
    static constexpr double JumpSeconds = 10.0;

    void SetSizingMode(qint32 mode);
    qint32 SizingMode() const { return m_sizingMode; }
    // 0x00BBGGRR, the colour around the picture.
    void SetBackColor(qint32 color);
    qint32 BackColor() const { return m_backColor; }

    // The movie's picture at the current position; null for a sound.
    virtual QImage CurrentFrame() const = 0;

    // The view reports the user's pointer through these.
    void NotifyClick() { Q_EMIT Click(); }
    void NotifyMouseMove(int button, int shift, int x, int y) { Q_EMIT MouseMove(button, shift, x, y); }

Q_SIGNALS:
    void MediaEvent(int code, qint32 param1, qint32 param2);
    void TrackingPositionChanged(qint32 position);
    void Click();
    void MouseMove(int button, int shift, int x, int y);
    // The picture, the sizing mode or the background colour changed.
    void PictureChanged();

protected:
    // Moves to a time in seconds, limited to the media.
    virtual void MoveTo(double seconds) = 0;
    void SetSourceName(const QString& path) { m_source = path; }
    void StoreVolume(qint32 volume) { m_volume = volume; }

private:
    QString m_source;
    qint32 m_volume = VolumeFull;
    qint32 m_sizingMode = SizeFit;
    qint32 m_backColor = 0;
};

// The loudness factor of a volume: 10 ^ (hundredths of a dB / 2000), at
// most 1.
double VolumeGain(qint32 hundredthsDb);

// Asks Qt Multimedia for its FFmpeg backend (the one we ship for and test
// with) unless the user named another; it counts only before Qt Multimedia
// is first used, so every first use in this layer calls it.
void PreferFfmpegMediaBackend();

// How the program makes its play controls. The factory answers nullptr when
// a control cannot be made (the player then runs without sound).
using PlayControlFactory = std::function<std::unique_ptr<PlayControl>()>;
// Installs the factory; an empty one restores Qt Multimedia's.
void SetPlayControlFactory(PlayControlFactory factory);
std::unique_ptr<PlayControl> CreatePlayControl();

} // namespace cv
