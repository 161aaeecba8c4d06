/*
 * Converts one sound by reading it in chunks, writing them to a temporary file, checking that
 * file's length and only then renaming it to its final name and deleting the source. ConvertToOGG
 * and ConvertToWAV share Convert and differ in output format, error wording and the refusal of
 * MP3. Until the rename, each failure goes through one lambda that closes, cleans up and answers
 * "none". The progress displays and the writer factory are module-wide pointers and functions that
 * have to be set before a conversion starts.
 */
#include "mdlRaredoSoundConversion.h"

#include "AppInfo.h"
#include "AudioError.h"
#include "AudioFile.h"
#include "ErrorReport.h"
#include "FileSystem.h"
#include "Prompt.h"
#include "mdlKNVL.h"
#include "mdlRaredoErrorLog.h"

#include <cmath>

namespace mdlRaredo {

namespace {

// Neither display is owned here: whoever sets one must keep it alive during conversions or reset
// it to nullptr.
ConversionProgress* g_panel = nullptr;
ConversionProgress* g_wait = nullptr;
std::function<std::unique_ptr<cv::AudioFile>()> g_writerFactory;

// A conversion stopped by an error: its number and description.
struct Failure {
    qint32 number = 0;
    QString description;
};

QString AudioErrorText(qint32 number)
{
    switch (number) {
    case cv::audio::kNotASound:
        return QStringLiteral("The file is not a sound that can be read.");
    case cv::audio::kCannotReadFile:
        return QStringLiteral("The file cannot be found or read.");
    case cv::audio::kWriteFailed:
        return QStringLiteral("The converted sound could not be written (is the disk full?).");
    default:
        return QStringLiteral("The sound could not be converted.");
    }
}

enum class Target { Ogg, Wav };

QString Convert(const QString& source, bool inPanel, Target kind)
{
    const QString procedure = kind == Target::Ogg ? QStringLiteral("ConvertToOGG") : QStringLiteral("ConvertToWAV");
    const QString extension = kind == Target::Ogg ? QStringLiteral("ogg") : QStringLiteral("wav");
    ConversionProgress* display = inPanel ? g_panel : g_wait;
    // True only between Begin and End, so a failure before Begin does not send End to a display
    // that was never started.
    bool displayOn = false;
    QString temporary;
    std::unique_ptr<cv::AudioFile> writer;
    cv::AudioFile reader;

    // Captures by reference and so acts on the state at the moment of failure. The files are
    // closed before the temporary one is removed, and the display ends before a message appears.
    // An empty temporary means there is no file to delete.
    auto fail = [&](const Failure& f) {
        if (writer)
            writer->CloseFile();
        reader.CloseFile();
        if (!temporary.isEmpty())
            cv::fs::RemoveFile(temporary);
        if (displayOn)
            display->End();
        if (kind == Target::Ogg && f.number == cv::audio::kCannotReadFile) {
            cv::ShowMessage(QStringLiteral("There was a problem accessing this file.\r\n\r\n"
                                           "There may be advanced security features preventing ")
                    + App::Title() + QStringLiteral(" from reading it."),
                cv::PromptIcon::Exclamation, App::Title());
        } else {
            LogError(f.number, f.description, procedure, QString(), false);
        }
        return QStringLiteral("none");
    };

    if (!mdlKNVL::FileExists(source))
        return fail({100, source + QStringLiteral(" not found")});
    // Only the Ogg path refuses MP3, and it judges by the extension in any letter case, not by the
    // content.
    if (kind == Target::Ogg && mdlKNVL::GetExtension(source).toUpper() == QLatin1String("MP3"))
        return fail({100, QStringLiteral("Because of royalty reasons, MP3 files aren't currently supported by ")
                              + App::Title() + QStringLiteral(".")});

    // An empty name means that all counters were taken; this is reported as an overflow before any
    // file is opened.
    const QString target = ConversionTargetName(source, extension);
    if (target.isEmpty())
        return fail({cv::ErrOverflow, QStringLiteral("Overflow")});

    if (display) {
        display->Begin(QStringLiteral("Converting ") + mdlKNVL::StripExtension(mdlKNVL::GetFileNamePart(source))
            + QStringLiteral(" to readable format"));
        displayOn = true;
    }

    if (!reader.OpenFile(source))
        return fail({reader.LastErrorNum(), AudioErrorText(reader.LastErrorNum())});

    writer = g_writerFactory ? g_writerFactory() : std::make_unique<cv::AudioFile>();
    if (kind == Target::Ogg)
        writer->SetFormatOggVorbis(44100, 2, 128, 0, 0, true);
    else
        writer->SetFormatPCM(44100, 2);
    // The chunks are passed on exactly as the reader delivers them, so the writer must know the
    // reader's frequency and channel count, which may differ from the 44100 Hz stereo it produces.
    writer->SetArrayFormat(reader.ArrayFrequency(), reader.ArrayChannels());
    // The new sound is written under a hidden name and takes the target's
    // only when it is complete, so a failure never leaves half a file that
    // looks like the narration.
    temporary = mdlKNVL::GetFolderPart(target) + QStringLiteral(".") + mdlKNVL::GetFileNamePart(target)
        + QStringLiteral(".part");
    // A part file left by an interrupted run would have the same name, for example
    // ".talk.ogg.part" for "talk.ogg".
    if (cv::fs::Stat(temporary).kind != cv::fs::Kind::Missing)
        cv::fs::RemoveFile(temporary);
    if (!writer->CreateFile(temporary)) {
        temporary.clear(); // nothing of ours to remove
        return fail({writer->LastErrorNum(), AudioErrorText(writer->LastErrorNum())});
    }

    const qint64 length = reader.nSamples();
    const int channels = reader.ArrayChannels();
    qint64 position = 0;
    for (;;) {
        const cv::SampleArray chunk = reader.readFile(reader.ArrayFrequency());
        if (chunk.isEmpty())
            break;
        if (!writer->WriteFile(chunk))
            return fail({writer->LastErrorNum(), AudioErrorText(writer->LastErrorNum())});
        // A chunk holds the values of all channels, so 88200 values in stereo advance the position
        // by 44100.
        position += chunk.size() / channels;
        // The loop ends at the announced length or at an empty chunk, whichever comes first.
        // position then holds what was really read, and the length check below relies on it rather
        // than on length.
        if (position >= length)
            break;
        if (displayOn)
            display->Progress(position, length);
    }
    // Closing can still fail after every write succeeded, so its result decides whether the file
    // is complete.
    if (!writer->CloseFile())
        return fail({writer->LastErrorNum(), AudioErrorText(writer->LastErrorNum())});
    reader.CloseFile();

    // The written sound must hold what was read before it replaces anything.
    const qint64 expectedMs = cv::AudioFile::SamplesToSec(position, reader.ArrayFrequency());
    {
        cv::AudioFile check;
        // A difference of up to 100 ms either way passes: for 10000 ms expected, 9900 to 10100.
        // The enclosing block destroys check before the file is renamed.
        if (!check.OpenFile(temporary) || std::llabs(check.LengthMs() - expectedMs) > 100)
            return fail({cv::audio::kWriteFailed, AudioErrorText(cv::audio::kWriteFailed)});
    }
    const cv::fs::Result renamed = cv::fs::Rename(temporary, target);
    if (!renamed.ok)
        return fail({renamed.errorNumber, renamed.message});
    // The temporary name no longer exists, and from here on the conversion counts as done: trouble
    // with deleting the source is logged, but the new path is still returned.
    temporary.clear();

    mdlKNVL::ClearReadOnly(source);
    const cv::fs::Result removed = cv::fs::RemoveFile(source);
    if (displayOn)
        display->End();
    if (!removed.ok) {
        // The new file is complete; the old one stays beside it.
        LogError(removed.errorNumber, removed.message, procedure, source, false);
    }
    return mdlKNVL::FileExists(target) ? target : QStringLiteral("none");
}

} // namespace

void SetPanelConversionProgress(ConversionProgress* progress)
{
    g_panel = progress;
}

void SetWaitConversionProgress(ConversionProgress* progress)
{
    g_wait = progress;
}

void SetConversionWriterFactory(std::function<std::unique_ptr<cv::AudioFile>()> factory)
{
    g_writerFactory = std::move(factory);
}

QString ConversionTargetName(const QString& source, const QString& extension)
{
    const QString base = mdlKNVL::GetFolderPart(source) + mdlKNVL::StripExtension(mdlKNVL::GetFileNamePart(source));
    QString name = base + QLatin1Char('.') + extension;
    // Converting "talk.wav" to WAV finds "talk.wav" itself in the way and tries "talk.1.wav", then
    // "talk.2.wav". The last name tried has 32767; if that exists too, the next round returns
    // empty. The name is only checked, not reserved.
    for (int counter = 1; mdlKNVL::FileExists(name); ++counter) {
        if (counter > 32767)
            return QString();
        name = base + QLatin1Char('.') + QString::number(counter) + QLatin1Char('.') + extension;
    }
    return name;
}

QString ConvertToOGG(const QString& path, bool inPanel)
{
    return Convert(path, inPanel, Target::Ogg);
}

QString ConvertToWAV(const QString& path, bool inPanel)
{
    return Convert(path, inPanel, Target::Wav);
}

} // namespace mdlRaredo
