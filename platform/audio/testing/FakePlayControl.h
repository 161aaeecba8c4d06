#pragma once

#include "PlayControl.h"

#include <QList>

// A play control for tests of its callers: it plays nothing, answers the
// state and length the test gives it, and counts every call made to it.
namespace cv {

class FakePlayControl final : public PlayControl {
    Q_OBJECT
public:
    using PlayControl::PlayControl;

    void SetSourceFile(const QString& path) override;
    void Run() override;
    void Pause() override;
    void Stop() override;
    void SetVolume(qint32 hundredthsDb) override;
    qint32 State() const override;
    double CurrentPosition() const override;
    double Duration() const override;
    void SetTrackingPosition(qint32 position) override;
    void StepForward() override;
    void StepBackward() override;
    QImage CurrentFrame() const override { return QImage(); }

    // What the test sets.
    void SetFakeState(qint32 state) { m_state = state; }
    void SetFakeDuration(double seconds) { m_duration = seconds; }
    void SetFakePosition(double seconds) { m_position = seconds; }
    // Where the control fails as one given a damaged file does: a source it
    // cannot open stays without media; one it cannot play does not run.
    enum class Failure { None, Open, Play };
    void SetFakeFailure(Failure failure) { m_failure = failure; }
    // Raises the end-of-play event as a playing control would.
    void RaiseEnd();

    // Every call made to the control (state queries included), and the
    // volumes written, in order.
    int CallCount() const { return m_calls; }
    const QList<qint32>& VolumeWrites() const { return m_volumes; }

protected:
    void MoveTo(double seconds) override;

private:
    mutable int m_calls = 0;
    qint32 m_state = StateNoMedia;
    Failure m_failure = Failure::None;
    double m_duration = 0;
    double m_position = 0;
    QList<qint32> m_volumes;
};

} // namespace cv
