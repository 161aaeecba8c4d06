/*
 * Records errors in two log files, shows them unless silent, and opens help pages.
 * InstallErrorReporter routes the shared code's reports into LogError, so both direct calls and
 * reports take the same path. For help, ShowHelp settles the context id, HelpPageFor turns it into
 * a page, and the shell opens that page.
 */
#include "mdlRaredoErrorLog.h"

#include "Clock.h"
#include "ErrorLogFile.h"
#include "ErrorReport.h"
#include "InstallConfig.h"
#include "Prompt.h"
#include "mdlKNVLShell.h"
#include "Module3.h"
#include "ProjectState.h"
#include "TextCodec.h"
#include "mdlRaredoFolders.h"

#include <QFile>
#include <QFileInfo>

#include <pwd.h>

namespace mdlRaredo {

std::function<void()>& OfferMediaUpdateHook()
{
    // Handed out by reference so that the program can assign it; it is empty until then, which
    // LogError tests before calling.
    static std::function<void()> hook;
    return hook;
}

QString ErrorMessage(qint32 number, const QString& description, const QString& procName, const QString& extraText)
{
    return cv::ErrorLogMessage(number, description, procName, extraText);
}

void LogError(qint32 number, const QString& description, const QString& procName, const QString& extraText,
              bool silent)
{
    if (number == kMediaRuntimeMissing1 || number == kMediaRuntimeMissing2) {
        if (OfferMediaUpdateHook())
            OfferMediaUpdateHook()();
        // The offer takes the place of the error box, even when no hook is set; the entry is still
        // logged.
        silent = true;
    }
    const QString message = ErrorMessage(number, description, procName, extraText);
    const QDateTime when = cv::CurrentClock().Now();
    // Built once, so both log files get the same text and time.
    const QString entry = cv::ErrorLogEntry(message, when);
    cv::AppendToErrorLog(GetFolder(CurrentProjectFolderKind, CurrentProject) + QStringLiteral("errorlog.txt"), entry);
    cv::AppendToErrorLog(Module3::GetDataFolder(1) + QStringLiteral("errorlog.txt"), entry);
    if (!silent)
        cv::ShowMessage(message, cv::PromptIcon::Exclamation, QStringLiteral("Error"));
}

void InstallErrorReporter()
{
    cv::SetErrorReporter([](const cv::ErrorReport& r) {
        LogError(r.number, r.description, r.procedure, r.extra, r.silent);
    });
}

QString FindHelpFile()
{
    const QString index = cv::ProgramFolder() + QStringLiteral("help/index.html");
    return QFileInfo(index).isFile() ? index : QString();
}

void ShowHelp(qint32 formHelpContextId, qint32 helpContextId)
{
    // With 123456 passed as helpContextId, the window's own id is used; other values are taken as
    // they are.
    const qint32 id = helpContextId == kOwnHelpContext ? formHelpContextId : helpContextId;
    if (HelpFile.isEmpty()) {
        cv::ShowMessage(QStringLiteral("No help file is installed."), cv::PromptIcon::Information);
        return;
    }
    mdlKNVL::RunFile(HelpPageFor(HelpFile, id));
}

QString HelpPageFor(const QString& helpFile, qint32 helpContextId)
{
    // Id 42 looks for "topic-42.html" in the folder of the index page.
    const QString topic = QFileInfo(helpFile).absolutePath() + QStringLiteral("/topic-%1.html").arg(helpContextId);
    return QFileInfo(topic).isFile() ? topic : helpFile;
}

void ShowHelpID(qint32 helpContextId)
{
    const passwd* pw = ::getpwuid(::getuid());
    const QString user = pw ? QString::fromLocal8Bit(pw->pw_name) : QString();
    // getpwuid may find no entry, which leaves the name empty. That is tested first, so an empty
    // name cannot match an item of the list.
    if (user.isEmpty() || !cv::InstallConfig::DeveloperUsers().contains(user))
        return;
    cv::ShowMessage(QStringLiteral("This help ID is ") + QString::number(helpContextId));
}

}  // namespace mdlRaredo
