#include "mdlRaredoLock.h"

#include "AppInfo.h"
#include "AtomicFile.h"
#include "BusyPointer.h"
#include "Clock.h"
#include "ErrorReport.h"
#include "FileSystem.h"
#include "ProjectLock.h"
#include "ProjectState.h"
#include "Prompt.h"
#include "RaisedError.h"
#include "mdlFileFormat.h"
#include "mdlKNVL.h"
#include "mdlRaredoErrorLog.h"
#include "mdlRaredoFolders.h"
#include "mdlSettings.h"

#include <QDateTime>

#include <exception>

namespace mdlRaredo {

namespace {
const QString kCrLf = QStringLiteral("\r\n");
const QString kLockFile = QStringLiteral("lock.dat");
const QString kWhoFile = QStringLiteral("whoHasLock.dat");
const QString kSizeFile = QStringLiteral("size.dat");

// The one lock handle of the process.
cv::ProjectLock& LockHandle()
{
    static cv::ProjectLock lock;
    return lock;
}

QString CurrentFolder()
{
    return GetFolder(CurrentProjectFolderKind, CurrentProject);
}

// Minute boundaries between the two times (negative when from lies ahead).
qint64 MinuteBoundaries(const QDateTime& from, const QDateTime& to)
{
    auto minuteOf = [](qint64 secs) { return secs >= 0 ? secs / 60 : -((-secs + 59) / 60); };
    return minuteOf(to.toSecsSinceEpoch()) - minuteOf(from.toSecsSinceEpoch());
}

// The desktop login this process runs in, told by the display it shows its
// windows on ("" when it has none): every program of one login shows on that
// login's display, and two logins at once never share one. The same user's
// settings, and so the same MachineID, serve every login of that user, so
// only this tells a second login apart.
QString ThisLogin()
{
    const QString x = qEnvironmentVariable("DISPLAY").trimmed();
    return x.isEmpty() ? qEnvironmentVariable("WAYLAND_DISPLAY").trimmed() : x;
}

// whoHasLock.dat: the taker's MachineID, and on a second line its login
// when it has one (a file without it names a login of none).
QString WhoText()
{
    const QString machine = mdlSettings::GetStringSetting(QStringLiteral("MachineID"), {});
    const QString login = ThisLogin();
    return login.isEmpty() ? machine : machine + kCrLf + login;
}

void TellOpenWithoutLock(const QString& reason)
{
    cv::ShowMessage(reason
            + QStringLiteral("  Others who open this project now will not be warned that you are "
                             "working in it."),
        cv::PromptIcon::Exclamation, App::Title());
}
} // namespace

bool ProjectLockHeld()
{
    return LockHandle().IsHeld();
}

void WriteProjectLock(bool release)
{
    if (ProjectState.ProjectNumber == -1)
        return;
    LockHandle().Release();
    const QString folder = CurrentFolder();
    const QString lockFile = folder + kLockFile;
    if (cv::fs::IsFile(lockFile))
        mdlKNVL::ClearReadOnly(lockFile);
    if (release)
        return;
    int errorNumber = 0;
    switch (LockHandle().Take(lockFile, &errorNumber)) {
    case cv::ProjectLock::TakeResult::Taken:
        // Named only once the lock is ours, so the file always names the
        // holder (a second opener must not pass for the first).
        mdlFileFormat::SaveFile(folder + kWhoFile, WhoText());
        break;
    case cv::ProjectLock::TakeResult::HeldElsewhere:
        TellOpenWithoutLock(QStringLiteral("This project is already open in another program, so ") + App::Title()
            + QStringLiteral(" could not lock it for you."));
        break;
    case cv::ProjectLock::TakeResult::Failed:
        TellOpenWithoutLock(App::Title() + QStringLiteral(" could not lock this project (")
            + cv::fs::ErrorDescription(errorNumber) + QStringLiteral(")."));
        break;
    }
}

QString LockAgeText(qint64 m)
{
    const QString tail = QStringLiteral(" ago.)");
    if (m < 2)
        return QStringLiteral("1 minute") + tail;
    if (m < 60)
        return QString::number(m) + QStringLiteral(" minutes") + tail;
    if (m < 63)
        return QStringLiteral("1 hour") + tail;
    if (m < 118)
        return QStringLiteral("1 hour, ") + QString::number(m % 60) + QStringLiteral(" minutes") + tail;
    if (m < 123)
        return QStringLiteral("2 hours") + tail;
    if (m < 178)
        return QStringLiteral("2 hours, ") + QString::number(m % 60) + QStringLiteral(" minutes") + tail;
    if (m < 48 * 60)
        return QString::number(m / 60) + QStringLiteral(" hours") + tail;
    return QString::number(m / (24 * 60)) + QStringLiteral(" days") + tail;
}

bool CheckProjectLock(qint32 projectNumber)
{
    const QString folder = GetFolder(ProjectFolderKind, projectNumber);
    const QString lockFile = folder + kLockFile;
    if (!cv::fs::IsFile(lockFile) || !cv::ProjectLock::IsHeldElsewhere(lockFile))
        return false;
    const QString whoFile = folder + kWhoFile;
    if (cv::fs::IsFile(whoFile)) {
        QString who = mdlFileFormat::LoadFile(whoFile);
        if (who.endsWith(kCrLf))
            who.chop(2);
        // The same machine in another login is another user of the project:
        // both would write it unwarned.
        if (who == WhoText())
            return false;
    }
    const cv::fs::Info info = cv::fs::Stat(lockFile);
    const qint64 m = MinuteBoundaries(QDateTime::fromMSecsSinceEpoch(info.modifiedMs), cv::CurrentClock().Now());
    const QString text
        = QStringLiteral("It appears that someone else is already working in the project you're trying to open.")
        + kCrLf + QStringLiteral("(They opened it ") + LockAgeText(m) + kCrLf + kCrLf
        + QStringLiteral("WARNING: If two people are working in the same project at once, things could get messed up!")
        + kCrLf + kCrLf + QStringLiteral("Continue anyway?");
    const cv::PromptAnswer answer
        = cv::Ask(text, cv::PromptButtons::YesNo, cv::PromptIcon::Exclamation, QStringLiteral("WARNING"), 1);
    return answer != cv::PromptAnswer::Yes;
}

std::function<void(bool)>& SetCDBarHook()
{
    static std::function<void(bool)> hook;
    return hook;
}

void RemoveInterruptedSaves()
{
    const QString folder = CurrentFolder();
    if (!cv::ProjectLock::IsHeldElsewhere(folder + kLockFile))
        cv::RemoveStaleTemporaries(folder);
}

void VerifySpaceAvailable()
{
    cv::BusyPointer busy;
    const QString folder = CurrentFolder();
    try {
        ProjectState.ProjectSizeBytes = mdlKNVL::GetFolderSize(folder, Preferences.ProjectSizeIncludeMovies);
        WriteSizeFile();
        if (SetCDBarHook())
            SetCDBarHook()(false);
    } catch (const cv::RaisedError& e) {
        LogError(static_cast<qint32>(e.number()), e.description(), QStringLiteral("VerifySpaceAvailable"),
            folder + QStringLiteral(" - ")
                + (mdlKNVL::FolderExists(folder) ? QStringLiteral("True") : QStringLiteral("False")),
            false);
    } catch (const std::exception& e) {
        LogError(cv::ErrInvalidProcedureCall, QString::fromLocal8Bit(e.what()), QStringLiteral("VerifySpaceAvailable"),
            folder + QStringLiteral(" - ")
                + (mdlKNVL::FolderExists(folder) ? QStringLiteral("True") : QStringLiteral("False")),
            false);
    }
}

void WriteSizeFile()
{
    const QString sizeFile = CurrentFolder() + kSizeFile;
    if (cv::fs::IsFile(sizeFile))
        mdlKNVL::ClearReadOnly(sizeFile);
    mdlFileFormat::SaveFile(sizeFile, QString::number(ProjectState.ProjectSizeBytes, 'f', 0));
}

} // namespace mdlRaredo
