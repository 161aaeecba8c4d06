/*
 * Works out what surrounds a CD grab: the output path, the title and description texts, the length
 * of raw audio and the lookup server's settings. The three setting functions read the stored text
 * again on each call and fall back to a built-in value when it is missing or unusable.
 */
#include "mdlGrabTrack.h"

#include "AppInfo.h"
#include "Module3.h"
#include "SettingsStore.h"
#include "mdlKNVL.h"

#include <cmath>

namespace mdlGrabTrack {

namespace {
// The main program's settings section (the application's title).
std::optional<QString> ReadSetting(const QString& key)
{
    const QString section = App::Title();
    return cv::Settings().read(section, section, key);
}
} // namespace

void ResetResults()
{
    GrabDone = false;
    GrabbedFile.clear();
    GrabbedTitle.clear();
    GrabbedDescription.clear();
}

QString OutputFileName(int audioRecordingFormat)
{
    return audioRecordingFormat != 0 ? QStringLiteral("temp.wav") : QStringLiteral("temp.ogg");
}

QString OutputFilePath(int audioRecordingFormat)
{
    return Module3::GetDataFolder(1) + OutputFileName(audioRecordingFormat);
}

QString TitleFromRow(const QString& rowText)
{
    if (!rowText.contains(QLatin1Char('-')))
        return rowText;
    return mdlKNVL::TextAfter(rowText, QStringLiteral("-"));
}

QString DescriptionFrom(const QString& album, const QString& artist)
{
    QString text;
    if (!album.trimmed().isEmpty())
        text = QStringLiteral("Album: ") + album;
    if (!artist.trimmed().isEmpty()) {
        // The line break goes in only after an album line, so an artist alone starts the text
        // directly.
        if (!text.isEmpty())
            text += QStringLiteral("\r\n");
        text += QStringLiteral("Artist: ") + artist;
    }
    return text;
}

qint32 MillisecondsFromBytes(qint64 bytes)
{
    if (bytes <= 0)
        return 0;
    // 176400 is 44100 samples times 2 channels times 2 bytes. A sector of 2352 bytes gives 13.33,
    // rounded to 13 ms.
    return qint32(std::llround(double(bytes) / 176400.0 * 1000.0));
}

QString CddbServerHost()
{
    const QString host = ReadSetting(QStringLiteral("CD Database Server")).value_or(QString()).trimmed();
    return host.isEmpty() ? QStringLiteral("gnudb.gnudb.org") : host;
}

int CddbServerPort()
{
    bool ok = false;
    const int port = ReadSetting(QStringLiteral("CD Database Port")).value_or(QString()).toInt(&ok);
    // A missing text, "abc", 0 and 70000 all end at 8880, since toInt clears ok for text that is
    // no number.
    return ok && port > 0 && port < 65536 ? port : 8880;
}

int CddbTimeoutSeconds()
{
    bool ok = false;
    const int seconds = ReadSetting(QStringLiteral("CD Database Timeout")).value_or(QString()).toInt(&ok);
    return ok && seconds > 0 && seconds <= 120 ? seconds : 10;
}

} // namespace mdlGrabTrack
