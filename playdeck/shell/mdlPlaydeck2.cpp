#include "mdlPlaydeck2.h"

#include "Clock.h"
#include "ErrorLogFile.h"
#include "ErrorReport.h"
#include "MessagePump.h"
#include "PlayControl.h"
#include "PlaydeckGlobals.h"
#include "PlaydeckPlayer.h"
#include "Prompt.h"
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

// The percent at a moment of a fade; halves round to even.
int Between(int current, int delta, qint64 elapsed, qint64 span)
{
    elapsed = std::clamp<qint64>(elapsed, 0, span);
    return int(std::nearbyint(double(delta) * double(elapsed) / double(span) + current));
}

// A fade's end, and how long to wait before the next look at the clock.
qint64 EndOf(qint64 start, float seconds)
{
    return qint64(std::nearbyint(double(seconds) * 1000.0 + double(start)));
}

void WaitAtMost(qint64 tick, qint64 end)
{
    cv::CurrentMessagePump().Wait(int(std::clamp<qint64>(end - tick + 1, 1, 5)));
}

// Any value the clock cannot show, so the first pass always writes.
constexpr qint64 kNoTick = -1;

} // namespace

qint32 VolumeForPercent(int percent)
{
    percent = std::clamp(percent, 0, 100);
    return qint32(std::nearbyint(std::pow(double(percent), 1.8))) - 4000;
}

void SetLeadVolume(PlaydeckPlayer* player, int percent)
{
    if (Playdeck::NoMultimedia || !player)
        return;
    percent = std::clamp(percent, 0, 100);
    player->VolumePercent = percent;
    if (cv::PlayControl* control = player->Control())
        control->SetVolume(VolumeForPercent(percent));
}

void ChangeLeadVolume(PlaydeckPlayer* player, int target, float seconds)
{
    if (Playdeck::NoMultimedia || !player)
        return;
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
    const int current = player->VolumePercent;
    if (current == target || !Running(player))
        return;

    QPointer<PlaydeckPlayer> guard(player);
    cv::Clock& clock = cv::CurrentClock();
    const qint64 start = clock.MonotonicMs();
    const qint64 end = EndOf(start, seconds);
    const int delta = target - current;
    // A fade of no time sets the target at once (there is no span to divide).
    if (end > start) {
        qint64 last = kNoTick;
        for (qint64 tick = clock.MonotonicMs(); tick <= end; tick = clock.MonotonicMs()) {
            if (tick != last) {
                SetLeadVolume(guard, Between(current, delta, tick - start, end - start));
                last = tick;
            }
            WaitAtMost(tick, end);
            if (!guard)
                return; // released by a handler while we waited
        }
    }
    SetLeadVolume(guard, target);
}

void ChangeLeadVolumeTwo(PlaydeckPlayer* player1, int target1, float seconds, PlaydeckPlayer* player2, int target2)
{
    if (Playdeck::NoMultimedia)
        return;
    const int current1 = player1 ? player1->VolumePercent : target1;
    const int current2 = player2 ? player2->VolumePercent : target2;
    if (current1 == target1 && current2 == target2)
        return;
    if (!Running(player1) && !Running(player2))
        return;

    QPointer<PlaydeckPlayer> guard1(player1);
    QPointer<PlaydeckPlayer> guard2(player2);
    cv::Clock& clock = cv::CurrentClock();
    const qint64 start = clock.MonotonicMs();
    const qint64 end = EndOf(start, seconds);
    const int delta1 = target1 - current1;
    const int delta2 = target2 - current2;
    if (end > start) {
        qint64 last = kNoTick;
        for (qint64 tick = clock.MonotonicMs(); tick <= end; tick = clock.MonotonicMs()) {
            if (tick != last) {
                SetLeadVolume(guard1, Between(current1, delta1, clock.MonotonicMs() - start, end - start));
                SetLeadVolume(guard2, Between(current2, delta2, clock.MonotonicMs() - start, end - start));
            }
            last = tick;
            WaitAtMost(tick, end);
            if (!guard1 && !guard2)
                return;
        }
    }
    SetLeadVolume(guard1, target1);
    SetLeadVolume(guard2, target2);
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
