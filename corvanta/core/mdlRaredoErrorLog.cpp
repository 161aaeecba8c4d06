#include "mdlRaredoErrorLog.h"

#include "ErrorReport.h"
#include "Module3.h"
#include "ProjectState.h"
#include "TextCodec.h"
#include "mdlRaredoFolders.h"

#include <QFile>
#include <QLocale>

#include <cstdio>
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

ErrorLogHooks& ErrorLogHooksInUse()
{
    static ErrorLogHooks hooks{
        [] { return QDateTime::currentDateTime(); },
        [](const QString& message) { std::fprintf(stderr, "Error: %s\n", message.toUtf8().constData()); },
        [] {},
    };
    return hooks;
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
    ErrorLogHooks& hooks = ErrorLogHooksInUse();
    if (number == kMediaRuntimeMissing1 || number == kMediaRuntimeMissing2) {
        if (hooks.offerMediaUpdate)
            hooks.offerMediaUpdate();
        silent = true;
    }
    const QString message = ErrorMessage(number, description, procName, extraText);
    const QDateTime when = hooks.now ? hooks.now() : QDateTime::currentDateTime();
    const QString entry = QLocale::system().toString(when, QLocale::ShortFormat) + kCrLf + message + kCrLf + kCrLf +
                          kCrLf + kCrLf;
    const QByteArray bytes = cv::TextCodec::EncodeStored(entry);
    AppendTo(GetFolder(CurrentProjectFolderKind, CurrentProject) + QStringLiteral("errorlog.txt"), bytes);
    AppendTo(Module3::GetDataFolder(1) + QStringLiteral("errorlog.txt"), bytes);
    if (!silent && hooks.showError)
        hooks.showError(message);
}

void InstallErrorReporter()
{
    cv::SetErrorReporter([](const cv::ErrorReport& r) {
        LogError(r.number, r.description, r.procedure, r.extra, r.silent);
    });
}

}  // namespace mdlRaredo
