#pragma once

#include <QString>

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

// Limits the percent to 0..100, keeps it as the player's VolumePercent and
// writes the matching volume to its control. Nothing in no-multimedia mode.
void SetLeadVolume(PlaydeckPlayer* player, int percent);

// Fades a running player linearly from its VolumePercent to the target over
// the seconds, writing at most once per millisecond and letting the events
// run between the steps (through the message pump); returns when the fade
// is over, ending on the target. A stopped or paused player, or one already
// at the target, is left alone. Background music asked back to 100 stays at
// 30 while the welcome sound plays or, with the viewer open, a narration or
// the sound item plays. A player that goes away during the fade ends it.
void ChangeLeadVolume(PlaydeckPlayer* player, int target, float seconds);

// Fades two players at once over one time, each to its own target (no
// ducking); nothing when both stand at their targets or neither runs,
// otherwise both are faded, also one that is not running.
void ChangeLeadVolumeTwo(PlaydeckPlayer* player1, int target1, float seconds, PlaydeckPlayer* player2, int target2);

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
