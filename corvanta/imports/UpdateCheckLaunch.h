#pragma once

#include "Clock.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>

// Starting the update checker Freshen: from the Help menu with its window,
// and on the main window's minute timer, "silent", by the user's setting
// "Auto Update How Often" (0 never, 1 hourly, 2 daily, 3 weekly). The
// checker holds "updating.lck" in the per-user data folder while it runs, so
// that two checks never run at once.
namespace UpdateCheckLaunch {

// Whether a timed check is due: the number of hour (1, 2) or day (3)
// boundaries between the last launch and now, without sign, reaches 60
// minutes, 24 hours or 7 days. 0 is never due, any other value always.
bool IsDue(int howOften, const QDateTime& lastLaunch, const QDateTime& now);

// "Last Update Timestamp", or 1 January 2001 when it is missing or no number.
QDateTime LastLaunch();
void StoreLastLaunch(const QDateTime& when);

// frmMain.Freshen: starts the checker from the program folder, with the
// argument "silent" and minimised when silent.
void Freshen(bool silent);
// The same with the checker looked for in programFolder (ends with "/").
void Freshen(bool silent, const QString& programFolder);

// The tick of tmrAutoUpdate: a silent check when one is due by the setting
// read from howOften (the user's preference) and the installation has an
// update address.
void AutoUpdateTick(int howOften, const QString& programFolder);

// tmrAutoUpdate: 60000 ms on the clock seam, from the main window's load.
class AutoUpdateTimer final {
public:
    // programFolder "" : the folder of the running program.
    explicit AutoUpdateTimer(std::function<int()> howOften, QString programFolder = QString());
    void Start();
    bool Enabled() const;

private:
    std::function<int()> m_howOften;
    QString m_programFolder;
    std::unique_ptr<cv::Timer> m_timer;
};

} // namespace UpdateCheckLaunch
