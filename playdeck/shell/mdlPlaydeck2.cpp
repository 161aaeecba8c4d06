/*
 * Decides whether a volume change needs a fade at all, hands the real fades to VolumeRamp, and
 * builds and shows the error reports. A fade request first passes the no-multimedia test, is then
 * dropped if nothing has to move, and only after that gets its time span. Paths that start no fade
 * run the continuation at once, so callers can chain on it without knowing which path was taken.
 * Direct sets release the player from its fades before they write.
 */
#include "mdlPlaydeck2.h"

#include "Clock.h"
#include "ErrorLogFile.h"
#include "ErrorReport.h"
#include "PlayControl.h"
#include "PlaydeckGlobals.h"
#include "PlaydeckPlayer.h"
#include "Prompt.h"
#include "VolumeRamp.h"
#include "frmMusicControls.h"

#include <QPointer>

#include <algorithm>
#include <cmath>

namespace mdlPlaydeck2 {

namespace {

bool Running(const PlaydeckPlayer* player)
{
    return player && player->IsRunning();
}

// A fade's end: round(seconds * 1000 + start).
qint64 EndOf(qint64 start, float seconds)
{
    // The sum is taken in double and rounded, which removes the float's error: 0.2 seconds from
    // 5000 gives 5200.
    return qint64(std::nearbyint(double(seconds) * 1000.0 + double(start)));
}

// The player stands at the target and no fade takes it elsewhere.
bool StandsAt(const PlaydeckPlayer* player, int target)
{
    // The volume alone proves nothing while a fade holds the player, since it may just be passing
    // the target on its way elsewhere. The player must not be null.
    int heading = 0;
    if (VolumeRamp::HeadingOf(player, &heading))
        return false;
    return player->VolumePercent == target;
}

void Run(const AfterFade& then)
{
    if (then)
        then();
}

// The players of ChangeLeadVolumes still to fade.
struct Sequence {
    // Held as QPointers because a player may be deleted while an earlier one in the list still
    // fades.
    QList<QPointer<PlaydeckPlayer>> players;
    int target = 0;
    float seconds = 0;
    std::function<void(PlaydeckPlayer*)> each;
    AfterFade then;
    qsizetype next = 0;
};

// Each fade's continuation calls this again for the next player, and the captured shared pointer
// keeps the sequence alive between the calls. A player that needs no fade continues within the
// same call.
void FadeNext(const std::shared_ptr<Sequence>& s)
{
    if (s->next >= s->players.size()) {
        Run(s->then);
        return;
    }
    // The index moves on before the fade is asked for, because the continuation may run inside
    // that call and would otherwise take the same player again.
    QPointer<PlaydeckPlayer> player = s->players.at(s->next++);
    ChangeLeadVolume(player, s->target, s->seconds, [s, player] {
        if (s->each)
            s->each(player);
        FadeNext(s);
    });
}

} // namespace

qint32 VolumeForPercent(int percent)
{
    percent = std::clamp(percent, 0, 100);
    // The curve is steep at the top: 50 gives 1143 - 4000 = -2857, and 30 gives 456 - 4000 =
    // -3544.
    return qint32(std::nearbyint(std::pow(double(percent), 1.8))) - 4000;
}

void SetLeadVolume(PlaydeckPlayer* player, int percent)
{
    if (Playdeck::NoMultimedia || !player)
        return;
    // Without the release, the next tick of a fade that holds the player would write over this
    // volume.
    VolumeRamp::Release(player);
    player->SetVolumePercent(percent);
}

void ChangeLeadVolume(PlaydeckPlayer* player, int target, float seconds, AfterFade then)
{
    if (Playdeck::NoMultimedia || !player) {
        Run(then);
        return;
    }
    // Only a request for exactly 100 is lowered, and only for the background music. This comes
    // before the test of where the player stands, so music already at 30 under a welcome sound is
    // left alone instead of being faded.
    if (target == 100) {
        const frmMusicControls* players = frmMusicControls::Instance();
        if (players && player == players->leadPlayBackground) {
            if (Running(players->leadPlayWelcome))
                target = 30;
            if (Playdeck::ProjectViewerOpen
                && (Running(players->leadAudioPlayer) || Running(players->leadNarration)))
                target = 30;
        }
    }
    // The player is known not to be null here, as StandsAt requires.
    if (StandsAt(player, target) || !Running(player)) {
        Run(then);
        return;
    }
    const qint64 start = cv::CurrentClock().MonotonicMs();
    const qint64 end = EndOf(start, seconds);
    // A fade of no time sets the target at once (there is no span to divide).
    if (end <= start) {
        SetLeadVolume(player, target);
        Run(then);
        return;
    }
    VolumeRamp::Start({{player, target}}, end - start, std::move(then));
}

void ChangeLeadVolumeTwo(
    PlaydeckPlayer* player1, int target1, float seconds, PlaydeckPlayer* player2, int target2, AfterFade then)
{
    if (Playdeck::NoMultimedia) {
        Run(then);
        return;
    }
    // A missing player counts as standing at its target, so the other one decides; the short
    // circuit also keeps null away from StandsAt.
    const bool at1 = !player1 || StandsAt(player1, target1);
    const bool at2 = !player2 || StandsAt(player2, target2);
    // One player at its target and running, the other stopped and off its target, still start a
    // fade: neither half of the test holds.
    if ((at1 && at2) || (!Running(player1) && !Running(player2))) {
        Run(then);
        return;
    }
    const qint64 start = cv::CurrentClock().MonotonicMs();
    const qint64 end = EndOf(start, seconds);
    if (end <= start) {
        // A missing player needs no test here, since SetLeadVolume ignores null.
        SetLeadVolume(player1, target1);
        SetLeadVolume(player2, target2);
        Run(then);
        return;
    }
    VolumeRamp::Start({{player1, target1}, {player2, target2}}, end - start, std::move(then));
}

void ChangeLeadVolumes(const QList<QPointer<PlaydeckPlayer>>& players, int target, float seconds,
    std::function<void(PlaydeckPlayer*)> each, AfterFade then)
{
    auto s = std::make_shared<Sequence>();
    s->players = players;
    s->target = target;
    s->seconds = seconds;
    s->each = std::move(each);
    s->then = std::move(then);
    FadeNext(s);
}

bool IsFading(const PlaydeckPlayer* player)
{
    return VolumeRamp::Holds(player);
}

int RunningFades()
{
    return VolumeRamp::Running();
}

QString ErrorMessage(const QString& procedure, qint32 number, const QString& description, const QString& extra)
{
    return cv::ErrorLogMessage(number, description, procedure, extra);
}

void ReportError(qint32 number, const QString& description, const QString& procedure, const QString& extra)
{
    const QString message = ErrorMessage(procedure, number, description, extra);
    if (Playdeck::ErrorViewMode)
        cv::ShowMessage(message, cv::PromptIcon::Exclamation, QStringLiteral("Error"));
}

void ReportError(const cv::ErrorReport& report)
{
    ReportError(report.number, report.description, report.procedure, report.extra);
}

void InstallErrorReporter()
{
    cv::SetErrorReporter([](const cv::ErrorReport& report) { mdlPlaydeck2::ReportError(report); });
}

} // namespace mdlPlaydeck2
