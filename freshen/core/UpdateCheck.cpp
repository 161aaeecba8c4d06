/*
 * Decides how a check runs, whether to ask for an e-mail address, and fetches the server's answer
 * as text for the caller to process.
 */
#include "UpdateCheck.h"

#include "DownloadFile.h"
#include "Module3.h"
#include "SettingsStore.h"
#include "mdlFileFormat.h"
#include "mdlKNVL.h"

#include <QDir>
#include <QFile>
#include <QSettings>

namespace freshen {

namespace {
const QString kApp = QStringLiteral("Corvanta");
const QString kSection = QStringLiteral("Update");
} // namespace

RunMode ModeOf(const QString& commandLine)
{
    // The comparison is case-sensitive, so "Silent" or an empty command line means Manual.
    if (commandLine == QLatin1String("silent"))
        return RunMode::Silent;
    if (commandLine == QLatin1String("LarkRide"))
        return RunMode::Developer;
    return RunMode::Manual;
}

UpdateFolders DefaultFolders()
{
    // The values fill the struct by position and must follow its member order.
    return {cv::ProgramFolder(), Module3::GetDataFolder(2), Module3::GetDataFolder(1)};
}

bool ShouldAskForEmail(const InstalledVersion& version)
{
    // All three must hold: no kept address, no stored "true" for declining, and a unique value of
    // "0", which is also what a missing record yields.
    return KeptEmail().isEmpty()
        && cv::Settings().read(kApp, kSection, QStringLiteral("emailDontAsk")).value_or(QString())
        != QLatin1String("true")
        && version.unique == QLatin1String("0");
}

QString KeptEmail()
{
    return cv::Settings().read(kApp, kSection, QStringLiteral("email")).value_or(QString());
}

QueryResult RunUpdateQuery(const QString& queryUrl, const UpdateFolders& folders)
{
    QueryResult result;
    QDir().mkpath(folders.appData + QStringLiteral("Updates"));
    const QString answerFile = folders.appData + QStringLiteral("UpdateFile.knvl");
    // Without this, a leftover answer could pass the existence test below as the new one.
    QFile::remove(answerFile);
    cv::net::DownloadOptions options;
    options.maxBytes = MaxAnswerBytes;
    options.timeoutSeconds = 60;
    const cv::net::DownloadResult download = cv::net::DownloadFile(queryUrl, answerFile, options);
    if (!download.ok || !mdlKNVL::FileExists(answerFile)) {
        result.error = download.error;
        return result;
    }
    result.answered = true;
    result.answerText = mdlFileFormat::LoadFile(answerFile);
    return result;
}

} // namespace freshen
