/*
 * Starts the separate update checker, either on demand or from a timer when enough time has passed
 * since the last launch. Each timer tick calls AutoUpdateTick, which compares the stored launch
 * time with the clock through IsDue and then runs Freshen silently. Freshen makes sure no other
 * check is under way, stores the new launch time and starts the program. That stored time is the
 * only link between one launch and the next, so it also holds across restarts of the program.
 */
#include "UpdateCheckLaunch.h"

#include "FileSystem.h"
#include "Module3.h"
#include "ProcessLauncher.h"
#include "ProjectLock.h"
#include "Prompt.h"
#include "UpdateSource.h"
#include "mdlCommonToUpdate.h"
#include "mdlKNVL.h"
#include "mdlRaredoErrorLog.h"
#include "mdlSettings.h"

#include <cstdlib>
#include <exception>

namespace UpdateCheckLaunch {

namespace {

const QString kTimestampKey = QStringLiteral("Last Update Timestamp");
const QString kBoxTitle = QStringLiteral("Auto Update");
const QString kCheckerName = QStringLiteral("Freshen");

// Boundaries on the local wall clock, counted from a common start.
qint64 MinuteNumber(const QDateTime& t)
{
    // Seconds are dropped, so 10:00:59 and 10:01:00 are one minute apart. The Julian day keeps the
    // count running across midnight and the end of a month.
    return (t.date().toJulianDay() * 24 + t.time().hour()) * 60 + t.time().minute();
}

qint64 HourNumber(const QDateTime& t)
{
    return t.date().toJulianDay() * 24 + t.time().hour();
}

} // namespace

// Counts boundaries crossed, not time elapsed. In case 2, 09:59 to 09:00 the next day is 24 hours
// although only 23:01 have passed; case 3 counts calendar days. The absolute value makes a check
// due even if the clock was set far back, where a plain difference would stay negative for a long
// time.
bool IsDue(int howOften, const QDateTime& lastLaunch, const QDateTime& now)
{
    switch (howOften) {
    case 0:
        return false;
    case 1:
        return std::abs(MinuteNumber(now) - MinuteNumber(lastLaunch)) >= 60;
    case 2:
        return std::abs(HourNumber(now) - HourNumber(lastLaunch)) >= 24;
    case 3:
        return std::abs(now.date().toJulianDay() - lastLaunch.date().toJulianDay()) >= 7;
    default:
        return true;
    }
}

QDateTime LastLaunch()
{
    const QString text = mdlSettings::GetStringSetting(kTimestampKey, QString()).trimmed();
    bool ok = false;
    const qint64 seconds = text.toLongLong(&ok);
    // A missing or unreadable setting counts as a launch in 2001, long enough ago for cases 1 to 3
    // to be due at once.
    if (!ok)
        return QDateTime(QDate(2001, 1, 1), QTime(0, 0));
    return mdlKNVL::SecondsToDate(seconds);
}

void StoreLastLaunch(const QDateTime& when)
{
    mdlSettings::SaveStringSetting(kTimestampKey, QString::number(mdlKNVL::DateToSeconds(when)));
}

void Freshen(bool silent)
{
    Freshen(silent, cv::ProgramFolder());
}

void Freshen(bool silent, const QString& programFolder)
{
    try {
        const QString program = programFolder + kCheckerName;
        if (!cv::fs::IsFile(program)) {
            // Stored even though nothing was started, so with a timed setting the message returns
            // after the interval and not every minute.
            StoreLastLaunch(cv::CurrentClock().Now());
            cv::ShowMessage(
                kCheckerName + QStringLiteral(" could not be found."), cv::PromptIcon::Exclamation, kBoxTitle);
            return;
        }
        // A lock file that a running checker holds means a check is under way;
        // one left over from a checker that ended abnormally goes.
        const QString lock = Module3::GetDataFolder(1) + QLatin1String(mdlCommonToUpdate::kCheckerLockName);
        if (cv::fs::Stat(lock).kind != cv::fs::Kind::Missing) {
            // A lock held elsewhere ends the call before the launch time is stored, and so does a
            // lock that cannot be removed. The check therefore stays due and the next tick tries
            // again.
            if (cv::ProjectLock::IsHeldElsewhere(lock)) {
                if (!silent)
                    cv::ShowMessage(
                        QStringLiteral("Update check already in progress."), cv::PromptIcon::Exclamation, kBoxTitle);
                return;
            }
            mdlKNVL::ClearReadOnly(lock);
            const cv::fs::Result removed = cv::fs::RemoveFile(lock);
            if (!removed.ok) {
                mdlRaredo::LogError(removed.errorNumber, removed.message, QStringLiteral("Freshen"), QString(), false);
                return;
            }
        }
        // Stored before the launch, so a failed start also uses up the interval.
        StoreLastLaunch(cv::CurrentClock().Now());
        cv::ProcessRequest request;
        request.program = program;
        if (silent)
            request.arguments = QStringList {QStringLiteral("silent")};
        request.minimized = silent;
        if (!cv::CurrentProcessLauncher().StartDetached(request) && !silent)
            cv::ShowMessage(
                QStringLiteral("Could not launch auto update process."), cv::PromptIcon::Exclamation, kBoxTitle);
    } catch (const std::exception& e) {
        mdlRaredo::LogError(5, QString::fromUtf8(e.what()), QStringLiteral("Freshen"), QString(), false);
    }
}

void AutoUpdateTick(int howOften, const QString& programFolder)
{
    // Declared outside the try so that the handler can log it. It is still invalid, and prints as
    // empty text, if the failure came before LastLaunch returned.
    QDateTime last;
    try {
        // Without an update address a check can find nothing: none is started.
        if (freshen::UpdateBaseAddress(programFolder + QStringLiteral("install.ini")).isEmpty())
            return;
        last = LastLaunch();
        if (!IsDue(howOften, last, cv::CurrentClock().Now()))
            return;
        Freshen(true, programFolder);
    } catch (const std::exception& e) {
        const QString stored = mdlSettings::GetStringSetting(kTimestampKey, QStringLiteral("0"));
        mdlRaredo::LogError(5, QString::fromUtf8(e.what()), QStringLiteral("tmrAutoUpdate"),
            last.toString(QStringLiteral("M/d/yyyy")) + QStringLiteral("  --  ") + stored, false);
    }
}

// The interval comes from a callback that is asked on every tick, so a changed setting works
// without restarting the timer.
AutoUpdateTimer::AutoUpdateTimer(std::function<int()> howOften, QString programFolder)
        : m_howOften(std::move(howOften)), m_programFolder(std::move(programFolder))
{
}

void AutoUpdateTimer::Start()
{
    m_timer = cv::CurrentClock().CreateTimer();
    m_timer->OnTick([this] {
        // Without a callback the 24-hour rule applies, and an empty folder means the running
        // program's own.
        AutoUpdateTick(
            m_howOften ? m_howOften() : 2, m_programFolder.isEmpty() ? cv::ProgramFolder() : m_programFolder);
    });
    // Ticks once a minute whatever the setting; IsDue does the real waiting.
    m_timer->Start(60000);
}

bool AutoUpdateTimer::Enabled() const
{
    // The pointer is null until Start has run, which counts as not enabled.
    return m_timer && m_timer->Enabled();
}

} // namespace UpdateCheckLaunch
