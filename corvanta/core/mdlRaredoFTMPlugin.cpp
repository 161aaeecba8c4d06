/*
 * Registers an export plug-in with an installed tree program by writing an XML file, which names
 * the plug-in library, into that program's "plugins" folder. SetupFTMDLL tries a range of versions
 * silently and then asks the user, while InstallFTMPlugin handles one given version; both work
 * through Install. They share the FTMPluginInstalled flag, which Install sets after a successful
 * write and which makes later calls succeed at once. Folders are kept in Windows form and pass
 * through cv::fs::ResolvePath before a folder is made or the file is written. Disk failures travel
 * as SetupError to the two public functions, which log them unless silent.
 */
#include "mdlRaredoFTMPlugin.h"

#include "ErrorReport.h"
#include "FileSystem.h"
#include "Module3.h"
#include "Prompt.h"
#include "mdlFileFormat.h"
#include "mdlFolderSelect.h"
#include "mdlKNVL.h"
#include "mdlRaredoDurations.h"
#include "mdlRaredoErrorLog.h"
#include "mdlSettings.h"

#include <QDir>

#include <exception>

namespace mdlRaredo {

namespace {
const QString kName = QStringLiteral("Raredo Tree Maker ");

// One setting per version, such as "FTM 2012 Location".
QString LocationKey(const QString& version) { return QStringLiteral("FTM ") + version + QStringLiteral(" Location"); }

bool IsUsableFolder(const QString& folder) { return !folder.isEmpty() && mdlKNVL::FolderExists(folder); }

bool EndsWithSeparator(const QString& path)
{
    return path.endsWith(QLatin1Char('\\')) || path.endsWith(QLatin1Char('/'));
}

// A folder that cannot be made is an error of the whole set-up, as is any
// other step that fails on the disk.
struct SetupError : std::exception {
    QString message;
    explicit SetupError(QString m) : message(std::move(m)) { }
};
} // namespace

bool& FTMPluginInstalled()
{
    // Lasts as long as the process and is not stored; it is a reference, so a caller can also
    // reset it.
    static bool installed = false;
    return installed;
}

QString& FTMProgramFolder()
{
    static QString folder;
    return folder;
}

QString FTMPluginName(const QString& version)
{
    // Tested before the general rule, which would give "CorvantaPlugin2010" without the "Export"
    // ending.
    if (version == QLatin1String("2010"))
        return QStringLiteral("CorvantaPlugin2010Export");
    // Compares as text, which orders four-digit years correctly: "2008" gets the bare name, "2012"
    // gets "CorvantaPlugin2012".
    if (version.compare(QLatin1String("2009")) < 0)
        return QStringLiteral("CorvantaPlugin");
    return QStringLiteral("CorvantaPlugin") + version;
}

QString WindowsViewOfFolder(const QString& nativeFolder)
{
    // Cleaning drops a trailing "/" and "." parts, which the comparison with the drive roots
    // relies on.
    QString folder = QDir::cleanPath(nativeFolder);
    // The drive whose folder holds this one, the longest first when drives nest.
    QChar best;
    QString bestRoot;
    const QHash<QChar, QString> map = cv::fs::DriveMap();
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        const QString root = QDir::cleanPath(it.value());
        if (root.isEmpty())
            continue;
        // The added "/" keeps "/mnt/cd" from counting as inside "/mnt/c". A root of "/" needs its
        // own test, since adding the slash would give "//".
        const bool inside = folder == root || folder.startsWith(root + QLatin1Char('/')) || root == QLatin1String("/");
        if (inside && root.size() > bestRoot.size()) {
            best = it.key();
            bestRoot = root;
        }
    }
    // Without a matching drive the whole path goes under Z:, so "/opt/app" becomes "Z:\opt\app".
    QString rest = folder;
    QString drive = QStringLiteral("Z:");
    if (!best.isNull()) {
        drive = QString(best.toUpper()) + QLatin1Char(':');
        // With C: at "/home/c", "/home/c/Apps/X" leaves "/Apps/X" and gives "C:\Apps\X". For a
        // root of "/" the path stays whole, because cutting one character would lose its leading
        // slash.
        rest = bestRoot == QLatin1String("/") ? folder : folder.mid(bestRoot.size());
    }
    rest.replace(QLatin1Char('/'), QLatin1Char('\\'));
    // The result has no trailing backslash, so a drive's own root comes out as "C:".
    while (rest.endsWith(QLatin1Char('\\')))
        rest.chop(1);
    return drive + rest;
}

QString FTMRegistrationText(const QString& version, const QString& windowsProgramFolder)
{
    const QString crlf = QStringLiteral("\r\n");
    QString folder = windowsProgramFolder;
    // The location line below adds one backslash itself, so the folder ends in exactly one whether
    // or not it was passed with any.
    while (folder.endsWith(QLatin1Char('\\')))
        folder.chop(1);
    QString t;
    t += QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>") + crlf;
    t += crlf;
    t += QStringLiteral("<plugins>") + crlf;
    t += QStringLiteral("    <plugin ") + crlf;
    t += QStringLiteral("        name=\"") + FTMPluginName(version) + QStringLiteral("\" ") + crlf;
    t += QStringLiteral("        description=\"Import Data into Corvanta Software\" ") + crlf;
    t += QStringLiteral("        active=\"true\" ") + crlf;
    t += QStringLiteral("        location=\"") + folder + QStringLiteral("\\\" ") + crlf;
    t += QStringLiteral("        dll=\"CVPluginFTM") + version + QStringLiteral(".DLL\"/>") + crlf;
    t += QStringLiteral("</plugins>") + crlf;
    return t;
}

namespace {
QString ProgramFolder()
{
    // FTMProgramFolder overrides the running program's folder when set, and gets the "/" that
    // callers rely on when they append a name.
    const QString& set = FTMProgramFolder();
    if (set.isEmpty())
        return cv::ProgramFolder();
    return set.endsWith(QLatin1Char('/')) ? set : set + QLatin1Char('/');
}

bool Install(const QString& versionGiven, bool silent, const QString& given)
{
    const QString version = versionGiven.trimmed();
    QString folder = given;
    // The folder is sought in order: the one given, the one remembered for this version, then the
    // two standard places.
    if (!IsUsableFolder(folder))
        folder = mdlSettings::GetStringSetting(LocationKey(version), QString()).trimmed();
    for (const QString& base : {QStringLiteral("C:\\Program Files\\"), QStringLiteral("C:\\Program Files (x86)\\")}) {
        // Stops at the first usable folder, so a remembered one wins over both standard places.
        if (IsUsableFolder(folder))
            break;
        const QString candidate = base + kName + version;
        if (mdlKNVL::FolderExists(candidate))
            folder = candidate;
    }
    // The flag is not kept per version. In the loop of SetupFTMDLL, the versions after the first
    // one registered return here without writing a file.
    if (FTMPluginInstalled())
        return true;
    const QString library = ProgramFolder() + QStringLiteral("CVPluginFTM") + version + QStringLiteral(".DLL");
    if (!mdlKNVL::FileExists(library)) {
        if (!silent)
            cv::ShowMessage(kName + version + QStringLiteral(" plugin information could not be found.\r\n\r\n(")
                                + QDir::toNativeSeparators(library) + QLatin1Char(')'),
                            cv::PromptIcon::Exclamation);
        return false;
    }
    if (!IsUsableFolder(folder)) {
        if (!silent)
            cv::ShowMessage(kName + version + QStringLiteral(" could not be found."), cv::PromptIcon::Exclamation);
        return false;
    }
    // File names are appended directly to the folder from here on, so it must end with a
    // separator.
    if (!EndsWithSeparator(folder))
        folder += QLatin1Char('\\');
    if (!mdlKNVL::FileExists(folder + QStringLiteral("FTM.exe"))) {
        if (!silent)
            cv::ShowMessage(kName + version + QStringLiteral(" executable could not be found."),
                            cv::PromptIcon::Exclamation);
        return false;
    }
    const QString plugins = folder + QStringLiteral("plugins");
    // mkpath needs the native path, while the test takes the Windows form.
    if (!mdlKNVL::FolderExists(plugins) && !QDir().mkpath(cv::fs::ResolvePath(plugins)))
        throw SetupError(QStringLiteral("The folder could not be created: ") + cv::fs::ResolvePath(plugins));
    // Remembered only once FTM.exe has been found there, and before the file is written, so a
    // failed write still leaves the folder known for the next try.
    mdlSettings::SaveStringSetting(LocationKey(version), folder);
    const QString file = plugins + QStringLiteral("\\CorvantaPlugin") + version + QStringLiteral(".xml");
    // Has to be read before SaveFile creates the file; it keeps the message below from appearing
    // when an existing registration is rewritten.
    const bool existed = mdlKNVL::FileExists(file);
    // SaveFile ends the text with one more CR LF, as the program has always
    // written it. A file that could not be written is no installation (the
    // writer has logged why).
    const QString text = FTMRegistrationText(version, WindowsViewOfFolder(ProgramFolder()));
    if (!mdlFileFormat::SaveFile(cv::fs::ResolvePath(file), text))
        return false;
    if (!silent && !existed)
        cv::ShowMessage(QStringLiteral("The Corvanta plugin for ") + kName + version
                            + QStringLiteral(" has been installed.\r\nThe next time you start ") + kName + version
                            + QStringLiteral(" you should see the Corvanta plugin option."),
                        cv::PromptIcon::Information);
    // Set last, so that after any failure above a later call tries again.
    FTMPluginInstalled() = true;
    return true;
}
} // namespace

bool InstallFTMPlugin(const QString& version, bool silent, const QString& ftmFolder)
{
    try {
        // Only SetupError is turned into False here; other exceptions pass on to the caller.
        return Install(version, silent, ftmFolder);
    } catch (const SetupError& e) {
        if (!silent)
            LogError(cv::ErrPathFileAccess, e.message, QStringLiteral("InstallFTMPlugin"), QString(), false);
        return false;
    }
}

bool SetupFTMDLL(bool silent)
{
    bool result = false;
    try {
        // Versions that are not installed are expected here, so each try is silent.
        for (int version = 2008; version <= 2020; ++version)
            if (Install(QString::number(version), true, QString()))
                result = true;
        // A silent call ends here and never asks the user anything.
        if (silent || result)
            return result;
        const std::optional<QString> answer = AskTextLine(
            QStringLiteral("Couldn't auto-detect your Raredo Tree Maker installation.  Which version do you have "
                           "installed?  (2011, 2012, etc)"),
            QStringLiteral("Finding Raredo Tree Maker"), QStringLiteral("2012"));
        if (!answer || answer->isEmpty())
            return false;
        const QString folder = mdlFolderSelect::BrowseForFolder(
            nullptr, QStringLiteral("Please select the folder where ") + kName + *answer + QStringLiteral(" is installed."));
        if (folder.isEmpty() || !mdlKNVL::FolderExists(folder))
            return false;
        // Not silent this time, so the user learns which check failed for the version and folder
        // chosen.
        result = Install(*answer, false, folder);
    } catch (const SetupError& e) {
        // Caught ahead of std::exception, its base, because the text is in message and what() does
        // not return it.
        if (!silent)
            LogError(cv::ErrPathFileAccess, e.message, QStringLiteral("SetupFTMDLL"), QString(), false);
    } catch (const std::exception& e) {
        if (!silent)
            LogError(cv::ErrPathFileAccess, QString::fromLocal8Bit(e.what()), QStringLiteral("SetupFTMDLL"), QString(),
                     false);
    }
    return result;
}

void ShowFTMPluginInstructions()
{
    if (!FTMPluginInstalled())
        SetupFTMDLL(false);
    // Tests the flag again rather than the result of the set-up, so an earlier installation and
    // one made just now lead to the same instructions.
    if (FTMPluginInstalled())
        cv::ShowMessage(QStringLiteral("To import data from Raredo Tree Maker, launch Raredo Tree Maker and then go to "
                                       "this menu option:\r\n\r\nTools  ->  Plugins  ->  Export with Plugin...  ->  "
                                       "Corvanta"),
                        cv::PromptIcon::Information);
    else
        cv::ShowMessage(QStringLiteral("To import data from Raredo Tree Maker, the Corvanta plugin must be installed so "
                                       "you can export the data from Raredo Tree Maker's plugin menu.\r\n\r\nCorvanta "
                                       "just now tried to install the plugin but failed."),
                        cv::PromptIcon::Exclamation);
}

} // namespace mdlRaredo
