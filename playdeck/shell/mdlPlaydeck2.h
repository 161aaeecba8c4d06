#pragma once

#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class PlaydeckPlayer;

namespace cv {
struct ErrorReport;
}

// The player's shared procedures: every volume change of its players, and
// its one error reporter.
namespace mdlPlaydeck2 {

// The control volume (hundredths of a dB) for a percent: round(p ^ 1.8) -
// 4000, the percent first limited to 0..100 (0 gives -4000, 100 gives -19).
qint32 VolumeForPercent(int percent);

// What follows a fade: it runs once, when the fade is over, or at once
// when there is nothing to fade.
using AfterFade = std::function<void()>;

// Limits the percent to 0..100, keeps it as the player's VolumePercent and
// writes the matching volume to its control; no fade writes the player again
// after that. Nothing in no-multimedia mode.
void SetLeadVolume(PlaydeckPlayer* player, int percent);

// Fades a running player linearly from its VolumePercent to the target over
// the seconds and returns at once: the fade goes on by the clock's timers,
// writing at most once a tick, and `then` runs when it is over (the fade's
// length whatever happens meanwhile; at once when the player is released).
// A stopped or paused player, or one that stands at the target with no
// fade taking it elsewhere, is left alone and `then` runs at once. Background
// music asked back to 100 stays at 30 while the welcome sound plays or, with
// the viewer open, a narration or the sound item plays. How fades of one
// player meet: VolumeRamp.
void ChangeLeadVolume(PlaydeckPlayer* player, int target, float seconds, AfterFade then = {});

// Fades two players at once over one time, each to its own target (no
// ducking); nothing when both stand at their targets or neither runs,
// otherwise both are faded, also one that is not running.
void ChangeLeadVolumeTwo(
    PlaydeckPlayer* player1, int target1, float seconds, PlaydeckPlayer* player2, int target2, AfterFade then = {});

// Fades the players one after the other, each as ChangeLeadVolume does (one
// that does not run takes no time); `each` runs after each one's fade with
// that player (null once it is gone), `then` after the last.
void ChangeLeadVolumes(const QList<QPointer<PlaydeckPlayer>>& players, int target, float seconds,
    std::function<void(PlaydeckPlayer*)> each, AfterFade then = {});

// A fade writes the player now.
bool IsFading(const PlaydeckPlayer* player);
// Fades that have not ended.
int RunningFades();

// Lets what follows a fade see whether the object that started it still
// lives: the fade goes on after its window has closed, and what it does to
// the players still has to happen.
class FadeOwner {
public:
    FadeOwner() : m_alive(std::make_shared<char>(0)) { }
    FadeOwner(const FadeOwner&) = delete;
    FadeOwner& operator=(const FadeOwner&) = delete;
    std::weak_ptr<void> Token() const { return m_alive; }

private:
    std::shared_ptr<char> m_alive;
};

// The text of an error report: "An error occurred in <procedure>.", an empty
// line, "(<number>) <description>" and, with an extra text, an empty line
// and that text.
QString ErrorMessage(const QString& procedure, qint32 number, const QString& description, const QString& extra);
// Shows the report in a box titled "Error" only in error-view mode;
// otherwise nothing is shown and nothing is written anywhere.
void ReportError(qint32 number, const QString& description, const QString& procedure, const QString& extra);
void ReportError(const cv::ErrorReport& report);
// Makes ReportError the program's error reporter (cv::SetErrorReporter), so
// the shared code's reports go the player's way.
void InstallErrorReporter();

} // namespace mdlPlaydeck2
