#include "mdlRaredoErrorLog.h"

#include "Clock.h"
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
#include <QLocale>

#include <pwd.h>
#include <fcntl.h>
#include <unistd.h>

namespace mdlRaredo {

namespace {
const QString kCrLf = QStringLiteral("\r\n");

// Appends without creating any folder; every failure is ignored.
void AppendTo(const QString& path, const QByteArray& bytes)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, static_cast<size_t>(left));
        if (n <= 0)
            break;
        p += n;
        left -= n;
    }
    ::close(fd);
}
}  // namespace

std::function<void()>& OfferMediaUpdateHook()
{
    static std::function<void()> hook;
    return hook;
}

QString ErrorMessage(qint32 number, const QString& description, const QString& procName, const QString& extraText)
{
    QString m = QStringLiteral("An error occurred");
    if (!procName.isEmpty())
        m += QStringLiteral(" in ") + procName;
    m += QStringLiteral(".") + kCrLf + kCrLf + QStringLiteral("(") + QString::number(number) + QStringLiteral(") ") +
         description;
    if (!extraText.isEmpty())
        m += kCrLf + kCrLf + extraText;
    return m;
}

void LogError(qint32 number, const QString& description, const QString& procName, const QString& extraText,
              bool silent)
{
    if (number == kMediaRuntimeMissing1 || number == kMediaRuntimeMissing2) {
        if (OfferMediaUpdateHook())
            OfferMediaUpdateHook()();
        silent = true;
    }
    const QString message = ErrorMessage(number, description, procName, extraText);
    const QDateTime when = cv::CurrentClock().Now();
    const QString entry = QLocale::system().toString(when, QLocale::ShortFormat) + kCrLf + message + kCrLf + kCrLf +
                          kCrLf + kCrLf;
    const QByteArray bytes = cv::TextCodec::EncodeStored(entry);
    AppendTo(GetFolder(CurrentProjectFolderKind, CurrentProject) + QStringLiteral("errorlog.txt"), bytes);
    AppendTo(Module3::GetDataFolder(1) + QStringLiteral("errorlog.txt"), bytes);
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
    const qint32 id = helpContextId == kOwnHelpContext ? formHelpContextId : helpContextId;
    if (HelpFile.isEmpty()) {
        cv::ShowMessage(QStringLiteral("No help file is installed."), cv::PromptIcon::Information);
        return;
    }
    mdlKNVL::RunFile(HelpPageFor(HelpFile, id));
}

QString HelpPageFor(const QString& helpFile, qint32 helpContextId)
{
    const QString topic = QFileInfo(helpFile).absolutePath() + QStringLiteral("/topic-%1.html").arg(helpContextId);
    return QFileInfo(topic).isFile() ? topic : helpFile;
}

void ShowHelpID(qint32 helpContextId)
{
    const passwd* pw = ::getpwuid(::getuid());
    const QString user = pw ? QString::fromLocal8Bit(pw->pw_name) : QString();
    if (user.isEmpty() || !cv::InstallConfig::DeveloperUsers().contains(user))
        return;
    cv::ShowMessage(QStringLiteral("This help ID is ") + QString::number(helpContextId));
}

}  // namespace mdlRaredo
