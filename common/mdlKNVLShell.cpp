/*
 * Sorts a file, folder or address by what opening it would do, then starts it, asks first, or
 * passes it to a desktop application. RunFile and RunFileOutcome share one path that reports the
 * result, while OpenDocument returns nothing and falls back to letting the user choose an
 * application. The codec procedures share one package check, which separates a failed check from a
 * list of missing packages.
 */
#include "mdlKNVLShell.h"

#include "CodecPackages.h"
#include "DesktopApplications.h"
#include "ErrorReport.h"
#include "ProcessLauncher.h"
#include "Prompt.h"
#include "ShellLaunch.h"

#include <QFileInfo>

#include "FileSystem.h"
#include <QStandardPaths>
#include <QUrl>

namespace mdlKNVL {

namespace {

// The text after the last "." of the whole text, as the path helpers give it.
QString ExtensionOf(const QString& name)
{
    // "archive.tar.gz" gives "gz", but "my.folder/readme" gives "folder/readme", which
    // GetFriendlyAppName has to reject.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot + 1);
}

// A stored name ("\" separators, other capitals) as it stands on disk.
QString LocalPathOf(const QString& file)
{
    const QUrl url(file);
    const QString path = url.isLocalFile() ? url.toLocalFile() : file;
    // When nothing on disk matches, the path is kept as given, so the caller still has a name to
    // test or show.
    const QString resolved = cv::fs::ResolvePath(path);
    return resolved.isEmpty() ? path : resolved;
}

// No value means the check itself failed, which is reported here; an empty list means that nothing
// is missing. Callers have to test for both before they use the names.
std::optional<QStringList> MissingCodecPackages(const char* procedure)
{
    QString error;
    std::optional<QStringList> missing = cv::MissingPackages(cv::Mpeg4CodecPackages(), &error);
    if (!missing)
        cv::ReportError(QString::fromLatin1(procedure), cv::ErrFileNotFound, error, QString(), true);
    return missing;
}

} // namespace

bool RunFile(const QString& file, const QStringList& parameters, bool minimized)
{
    return RunFileOutcome(file, parameters, minimized) == RunOutcome::Started;
}

RunOutcome RunFileOutcome(const QString& file, const QStringList& parameters, bool minimized)
{
    const auto outcome = [](bool started) { return started ? RunOutcome::Started : RunOutcome::NotStarted; };
    if (file.trimmed().isEmpty())
        return RunOutcome::NotStarted;
    // Only the path to be opened is resolved. The sorting below gets the text as it was given, so
    // an address keeps its scheme.
    const QString absolute = QFileInfo(LocalPathOf(file)).absoluteFilePath();
    switch (cv::ClassifyLaunchTarget(file)) {
    case cv::LaunchTarget::Url:
        return outcome(cv::OpenWithDefaultApplication(
            file, QStringLiteral("x-scheme-handler/") + QUrl(file).scheme().toLower()));
    case cv::LaunchTarget::Folder:
        return outcome(cv::OpenWithDefaultApplication(absolute, QStringLiteral("inode/directory")));
    case cv::LaunchTarget::Program:
        // The question is asked only for a program that is not trusted. A No returns Declined, so
        // that RunFileOutcome's caller can tell it from a failed start.
        if (!cv::IsTrustedProgram(absolute) && !cv::ConfirmRunningFile(absolute))
            return RunOutcome::Declined;
        return outcome(cv::CurrentProcessLauncher().StartDetached(
            cv::ProcessRequest {absolute, parameters, QString(), minimized}));
    case cv::LaunchTarget::RunnableFile:
        if (!cv::ConfirmRunningFile(absolute))
            return RunOutcome::Declined;
        // The parameters and the minimized wish are not passed on for this kind of file.
        return outcome(cv::RunConfirmedFile(absolute));
    case cv::LaunchTarget::Document:
        return outcome(cv::OpenWithDefaultApplication(absolute, cv::MimeTypeForFile(absolute)));
    case cv::LaunchTarget::Missing:
        break;
    }
    // A bare program name is looked up on PATH, as the system's own programs are.
    if (!file.contains(QLatin1Char('/'))) {
        // Of the cases above, only Missing gets here. A name with a "/" is a path and is not
        // looked up, so it ends as NotStarted.
        const QString program = QStandardPaths::findExecutable(file);
        if (!program.isEmpty())
            return outcome(cv::CurrentProcessLauncher().StartDetached(
                cv::ProcessRequest {program, parameters, QString(), minimized}));
    }
    return RunOutcome::NotStarted;
}

void OpenDocument(const QString& file, bool openWith, const QString& verb)
{
    Q_UNUSED(verb);
    if (file.trimmed().isEmpty())
        return;
    const QFileInfo fi(LocalPathOf(file));
    // A folder fails this test too and gets the same message as a missing file.
    if (!fi.isFile()) {
        cv::ShowMessage(QStringLiteral("Couldn't find file: ") + file, cv::PromptIcon::Critical);
        return;
    }
    const QString absolute = fi.absoluteFilePath();
    if (!openWith) {
        const cv::LaunchTarget kind = cv::ClassifyLaunchTarget(absolute);
        // This comes before the search by type, because a script also has a type and would
        // otherwise go to that type's application without a question.
        if (kind == cv::LaunchTarget::Program || kind == cv::LaunchTarget::RunnableFile) {
            if (cv::ConfirmRunningFile(absolute))
                cv::RunConfirmedFile(absolute);
            // A No ends here as well, rather than going on to the "Open With" choice.
            return;
        }
        if (const std::optional<cv::DesktopEntry> app = cv::DefaultApplicationForType(cv::MimeTypeForFile(absolute))) {
            // Started or not, the file has been handed on; a failure is not reported.
            cv::LaunchApplication(*app, absolute);
            return;
        }
    }
    // Reached when the caller asked for the choice or when the type has no default application.
    cv::OpenWithChosenApplication(absolute);
}

bool RegisterComponent(const QString& fileName)
{
    Q_UNUSED(fileName);
    return true;
}

QString GetFriendlyAppName(const QString& fileName)
{
    const QString extension = ExtensionOf(fileName);
    if (extension.isEmpty())
        return QString();
    const QString fallback = QStringLiteral("Default Application");
    // A dot in a folder name gives no extension that a type could have.
    if (extension.contains(QLatin1Char('/')) || extension.contains(QLatin1Char('\\')))
        return fallback;
    // Only the extension counts, so a made-up name carries it: "photo.jpg" is looked up as
    // "x.jpg", and the file need not exist.
    const QString type = cv::MimeTypeForFileName(QStringLiteral("x.") + extension);
    if (type.isEmpty())
        return fallback;
    const std::optional<cv::DesktopEntry> app = cv::DefaultApplicationForType(type);
    // An application entry with a blank name counts as none, so the caller gets text it can show.
    if (!app || app->name.trimmed().isEmpty())
        return fallback;
    return app->name;
}

bool CanWeInstallMPEG4Codec()
{
    const std::optional<QStringList> missing = MissingCodecPackages("CanWeInstallMPEG4Codec");
    // A failed check also gives False, so no installation is offered on an unknown state.
    return missing && !missing->isEmpty();
}

void TryToInstallMPEG4Codec()
{
    const std::optional<QStringList> missing = MissingCodecPackages("TryToInstallMPEG4Codec");
    if (!missing || missing->isEmpty())
        return;
    // The same names are joined twice: with commas for reading, and with spaces so the command can
    // be pasted as it stands.
    cv::ShowMessage(QStringLiteral("Making MPEG-4 movies needs these packages, which are not installed: ")
            + missing->join(QStringLiteral(", "))
            + QStringLiteral(".\r\n\r\nInstall them with the system's package manager (for example "
                             "\"sudo apt install ")
            + missing->join(QLatin1Char(' ')) + QStringLiteral("\"), then start the program again."),
        cv::PromptIcon::Information);
}

} // namespace mdlKNVL
