/*
 * Makes an importer's next numbered folder with its record, cleans text for records, and logs and
 * shows errors. CreateNewFolder is a chain of steps in one try block: find the Files folder, take
 * a number, make the directory, append the record. The first step that fails throws a Failure, and
 * one handler shows its description. On the error side, LogError builds the text once, appends it
 * to the log and then shows it; InstallErrorReporter has to run before the reports of shared code
 * can arrive there.
 */
#include "mdlImportsError.h"

#include "AppInfo.h"
#include "Clock.h"
#include "ErrorLogFile.h"
#include "ErrorReport.h"
#include "FileSystem.h"
#include "ImportHandOff.h"
#include "ImportRecords.h"
#include "Module3.h"
#include "Prompt.h"
#include "SettingsStore.h"
#include "TextCodec.h"
#include "mdlFileFormat.h"
#include "mdlKNVL.h"
#include "mdlRaredoFolderNumber.h"

#include <QFile>


namespace mdlImportsError {

namespace {

// Thrown and caught inside CreateNewFolder, so no caller has to handle it.
struct Failure {
    int number;
    QString description;
};

} // namespace

QString FolderRecordText(const QString& name, const QString& title, const QString& parentName)
{
    return cv::importers::RecordText(QStringLiteral("Folder"),
        {
            {QStringLiteral("name"), name},
            {QStringLiteral("title"), title},
            {QStringLiteral("parent"), parentName},
            {QStringLiteral("default opened"), QStringLiteral("True")},
        });
}

QString CreateNewFolder(const QString& projectFolder, const QString& parentName, const QString& title, bool opened)
{
    Q_UNUSED(opened) // every folder record says "True"
    QString name;
    try {
        const QString files = cv::importers::FilesFolder(projectFolder);
        if (files.isEmpty())
            throw Failure {cv::ErrPathNotFound, cv::fs::ErrorDescription(cv::ErrPathNotFound)};
        // Directory and record are both named after this number, so it has to be settled first.
        // With the counter at 5 and folders 6, 7 and 8 on disk it is 9, which gives
        // "FILES00000009".
        const mdlRaredo::FolderNumber next = mdlRaredo::NextFolderNumber(files);
        if (!next.ok)
            throw Failure {next.errorNumber, next.description};
        name = mdlRaredo::FolderKey(next.number);

        const QString directory = files + QLatin1Char('/') + name;
        if (!mdlKNVL::FolderExists(directory)) {
            // The directory is made before the record is written, so the list never gets a record
            // for a directory that could not be made.
            const cv::fs::Result made = cv::fs::MakeFolders(directory);
            if (!made.ok)
                throw Failure {made.errorNumber, made.message};
        }
        const QString list = cv::importers::FolderListPath(projectFolder);
        // A list marked read-only would refuse the append.
        mdlKNVL::ClearReadOnly(list);
        const cv::importers::AppendResult written
            = cv::importers::AppendRecordText(list, FolderRecordText(name, title, parentName));
        if (!written.ok)
            throw Failure {written.errorNumber, written.message};
    } catch (const Failure& f) {
        cv::ShowMessage(QStringLiteral("Error creating new folder '") + title + QStringLiteral("': ") + f.description,
            cv::PromptIcon::None, App::Title());
    }
    return name;
}

QString StripControlChars(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u <= 13 && u != 9 && u != 10 && u != 13)
            out += QStringLiteral(" - ");
        else
            out += c;
    }
    // Trimming comes after the replacement, so it also takes the outer blanks of a " - " at either
    // end: "\x01title\x0C" first becomes " - title - " and then "- title -".
    qsizetype a = 0;
    qsizetype b = out.size();
    while (a < b && out[a] == QLatin1Char(' '))
        ++a;
    while (b > a && out[b - 1] == QLatin1Char(' '))
        --b;
    return out.mid(a, b - a);
}

QString ErrorMessage(int number, const QString& description, const QString& procName, const QString& extraText)
{
    return cv::ErrorLogMessage(number, description, procName, extraText);
}

QString ErrorLogPath()
{
    // The parts are joined as they stand, so the data folder's path must already end in a
    // separator.
    return Module3::GetDataFolder(1) + cv::importers::ProgramFileName() + QStringLiteral(".errors.txt");
}

void LogError(int number, const QString& description, const QString& procName, const QString& extraText, bool silent)
{
    const QString message = ErrorMessage(number, description, procName, extraText);
    // The entry is written before the box opens, so it does not depend on the user closing the
    // box.
    cv::AppendToErrorLog(ErrorLogPath(), cv::ErrorLogEntry(message, cv::CurrentClock().Now()));
    if (!silent)
        cv::ShowMessage(message, cv::PromptIcon::Exclamation, App::Title());
}

void InstallErrorReporter()
{
    cv::SetErrorReporter(
        [](const cv::ErrorReport& r) { LogError(r.number, r.description, r.procedure, r.extra, r.silent); });
}

} // namespace mdlImportsError
