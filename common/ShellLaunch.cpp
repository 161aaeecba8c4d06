/*
 * Decides what opening a path or address would do and starts the program that does it.
 * Classification looks at the address form first, then at what is on disk, then at the first bytes
 * and the extension of a file. Opening goes from a MIME type to a desktop entry, from the entry to
 * a command line, and from there to the current process launcher. The list of registered program
 * folders is shared by the whole process. Asking the user and running the file are separate calls,
 * so the caller has to ask before it runs.
 */
#include "ShellLaunch.h"

#include "AppChooser.h"
#include "DesktopApplications.h"
#include "DesktopEntry.h"
#include "ProcessLauncher.h"
#include "Prompt.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include "FileSystem.h"
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>

namespace cv {

namespace {

// Entries are canonical paths, each held once; IsTrustedProgram relies on that form for its prefix
// test.
QStringList& TrustedFolders()
{
    static QStringList folders;
    return folders;
}

// An address has a scheme of two or more characters ("C:/x" is a path) and
// either "//" after it or is a mail address.
bool LooksLikeUrl(const QString& target)
{
    static const QRegularExpression scheme(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]+):"));
    const QRegularExpressionMatch m = scheme.match(target);
    if (!m.hasMatch())
        return false;
    const QString rest = target.mid(m.capturedLength());
    return rest.startsWith(QLatin1String("//"))
        || m.captured(1).compare(QLatin1String("mailto"), Qt::CaseInsensitive) == 0;
}

// A stored name ("\" separators, other capitals) as it stands on disk.
QString LocalPath(const QString& target)
{
    QString path = target;
    if (LooksLikeUrl(target)) {
        const QUrl url(target);
        if (url.isLocalFile())
            path = url.toLocalFile();
    }
    const QString resolved = fs::ResolvePath(path);
    // A name that cannot be resolved comes back unchanged, so the caller's own existence check
    // reports it as missing.
    return resolved.isEmpty() ? path : resolved;
}

// Extensions of files that a desktop may run, or hand to a runner such as
// Wine or Java, when they are opened.
bool IsRunnableExtension(const QString& suffix)
{
    static const QStringList runnable {
        QStringLiteral("desktop"),
        QStringLiteral("sh"),
        QStringLiteral("bash"),
        QStringLiteral("csh"),
        QStringLiteral("ksh"),
        QStringLiteral("zsh"),
        QStringLiteral("run"),
        QStringLiteral("bin"),
        QStringLiteral("appimage"),
        QStringLiteral("exe"),
        QStringLiteral("com"),
        QStringLiteral("bat"),
        QStringLiteral("cmd"),
        QStringLiteral("msi"),
        QStringLiteral("scr"),
        QStringLiteral("pif"),
        QStringLiteral("jar"),
        QStringLiteral("vbs"),
        QStringLiteral("ps1"),
        QStringLiteral("py"),
        QStringLiteral("pl"),
        QStringLiteral("rb"),
        QStringLiteral("deb"),
        QStringLiteral("flatpakref"),
    };
    return runnable.contains(suffix.toLower());
}

// Judges by content, not by name. A file that cannot be opened gives false, which leaves the
// decision to its extension.
bool StartsLikeProgram(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = f.read(4);
    // The literal is split because "\x7fE" would be read as one longer hex escape, E being a hex
    // digit.
    return head.startsWith("\x7f"
                           "ELF")
        || head.startsWith("#!");
}

QString CanonicalFolder(const QString& folder)
{
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    return canonical.isEmpty() ? QString() : canonical;
}

bool StartProgram(const QString& program, const QStringList& arguments = {})
{
    return CurrentProcessLauncher().StartDetached(ProcessRequest {program, arguments, QString(), false});
}

} // namespace

LaunchTarget ClassifyLaunchTarget(const QString& target)
{
    if (target.trimmed().isEmpty())
        return LaunchTarget::Missing;
    // A "file:" address passes on to the disk checks, since it names a local file.
    if (LooksLikeUrl(target) && !QUrl(target).isLocalFile())
        return LaunchTarget::Url;
    const QFileInfo fi(LocalPath(target));
    if (!fi.exists())
        return LaunchTarget::Missing;
    if (fi.isDir())
        return LaunchTarget::Folder;
    // Things that are neither folder nor regular file, such as sockets and devices, count as
    // missing.
    if (!fi.isFile())
        return LaunchTarget::Missing;
    // Content is tested before the extension: "notes.txt" starting with "#!" is a Program with
    // execute permission and a RunnableFile without it, never a Document.
    if (StartsLikeProgram(fi.absoluteFilePath()))
        return fi.isExecutable() ? LaunchTarget::Program : LaunchTarget::RunnableFile;
    if (IsRunnableExtension(fi.suffix()))
        return LaunchTarget::RunnableFile;
    return LaunchTarget::Document;
}

void TrustProgramFolder(const QString& folder)
{
    // A folder that does not exist has no canonical path and is silently not added, so it must
    // exist before this call.
    const QString canonical = CanonicalFolder(folder);
    if (!canonical.isEmpty() && !TrustedFolders().contains(canonical))
        TrustedFolders().append(canonical);
}

void ForgetTrustedProgramFolders()
{
    TrustedFolders().clear();
}

bool IsTrustedProgram(const QString& path)
{
    // Symbolic links are resolved first, so a link inside a registered folder is judged by the
    // place it points to.
    const QString program = QFileInfo(path).canonicalFilePath();
    if (program.isEmpty())
        return false;
    QStringList folders = TrustedFolders();
    // applicationDirPath needs the application object. The folder is added to a local copy, so
    // ForgetTrustedProgramFolders does not affect it.
    if (QCoreApplication::instance())
        folders.prepend(CanonicalFolder(QCoreApplication::applicationDirPath()));
    // The added slash keeps "/opt/app" from matching "/opt/app2/tool". Empty folders are skipped
    // because an empty prefix plus "/" would match every absolute path.
    return std::any_of(folders.cbegin(), folders.cend(),
        [&](const QString& folder) { return !folder.isEmpty() && program.startsWith(folder + QLatin1Char('/')); });
}

bool ConfirmRunningFile(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    const QString text = QLatin1Char('"') + name
        + QStringLiteral("\" is a program or a script. Opening it would run it, and a program "
                         "can change or delete files on this computer.\r\n\r\n"
                         "Open it only if you trust where it came from. Open it now?");
    // Index 1 makes No the default button, and any answer other than Yes counts as a refusal.
    return Ask(text, PromptButtons::YesNo, PromptIcon::Exclamation, QString(), 1) == PromptAnswer::Yes;
}

// Does not ask anything itself; call ConfirmRunningFile first. The file is classified again here,
// so its state at this moment decides how it is started.
bool RunConfirmedFile(const QString& path)
{
    const QFileInfo fi(LocalPath(path));
    const QString absolute = fi.absoluteFilePath();
    switch (ClassifyLaunchTarget(absolute)) {
    case LaunchTarget::Program:
        return StartProgram(absolute);
    case LaunchTarget::RunnableFile:
        if (fi.suffix().compare(QLatin1String("desktop"), Qt::CaseInsensitive) == 0) {
            const std::optional<DesktopEntry> entry = DesktopEntry::Load(absolute);
            return entry && entry->IsApplication() && LaunchApplication(*entry, QString());
        }
        return OpenWithDefaultApplication(absolute, MimeTypeForFile(absolute));
    case LaunchTarget::Document:
        return OpenWithDefaultApplication(absolute, MimeTypeForFile(absolute));
    // Missing targets, addresses and folders are not files to run.
    default:
        return false;
    }
}

bool OpenWithDefaultApplication(const QString& target, const QString& mimeType)
{
    const std::optional<DesktopEntry> app = DefaultApplicationForType(mimeType);
    return app && LaunchApplication(*app, target);
}

bool LaunchApplication(const DesktopEntry& application, const QString& target)
{
    const QStringList command = target.isEmpty() ? application.Command() : application.CommandFor(target);
    if (command.isEmpty())
        return false;
    // The command follows "-e" as separate arguments, so "vim" with "a.txt" becomes
    // x-terminal-emulator -e vim a.txt, with no quoting needed.
    if (application.terminal)
        return StartProgram(QStringLiteral("x-terminal-emulator"), QStringList {QStringLiteral("-e")} + command);
    return StartProgram(command.first(), command.mid(1));
}

bool OpenWithChosenApplication(const QString& filePath)
{
    QList<DesktopEntry> applications = ApplicationsForType(MimeTypeForFile(filePath));
    // Taken before the others are appended: 2 matching and 5 other applications give a list of 7
    // with recommended 2, which marks where the first group ends.
    const int recommended = int(applications.size());
    QStringList offered;
    for (const DesktopEntry& app : std::as_const(applications))
        offered << app.id;
    QList<DesktopEntry> others;
    for (const DesktopEntry& app : InstalledApplications()) {
        // Hidden entries are dropped from this second group only; an application already offered
        // for the type is not listed twice.
        if (!app.noDisplay && !offered.contains(app.id))
            others << app;
    }
    std::sort(others.begin(), others.end(),
        [](const DesktopEntry& a, const DesktopEntry& b) { return a.name.compare(b.name, Qt::CaseInsensitive) < 0; });
    applications += others;
    if (applications.isEmpty())
        return false;
    const int chosen = CurrentAppChooser().ChooseApplication(filePath, applications, recommended);
    // The index refers to the joined list, so the order must not change after the chooser was
    // called. A value outside the list means nothing was chosen.
    if (chosen < 0 || chosen >= applications.size())
        return false;
    return LaunchApplication(applications.at(chosen), filePath);
}

bool ExploreFolder(const QString& folder)
{
    const QFileInfo fi(LocalPath(folder));
    if (!fi.isDir())
        return false;
    return OpenWithDefaultApplication(fi.absoluteFilePath(), QStringLiteral("inode/directory"));
}

} // namespace cv
