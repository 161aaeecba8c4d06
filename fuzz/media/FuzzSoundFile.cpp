// A sound file from a project, a disc or an import, given to the code
// around FFmpeg as the programs give it: its length probed (the sound
// library's full and header readings, under each name the header reading
// tells formats by, the play control's probe, the durations of items), then
// opened and decoded at the slideshow's delivery format (resampled and
// mixed) for a few blocks, with a seek back. The bytes lie in a temporary
// file, as FFmpeg reads sounds by name.
#include "../FuzzHome.h"

#include "AudioFile.h"
#include "AudioInfo.h"
#include "MediaLength.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QString path = fuzzhome::Home() + QStringLiteral("/sound");
    if (!fuzzhome::Write(path, reinterpret_cast<const char*>(data), size))
        return 0;
    cv::AudioInfo info;
    const bool valid = info.IsValidSoundFile(path);
    const qint64 ms = info.LengthMs(path);
    if (ms < 0)
        std::abort();
    // The same file under the names of the formats the header reading knows.
    static const QStringList named = [] {
        QStringList links;
        for (const char* extension : {".wav", ".ogg", ".mp3"}) {
            links << path + QString::fromLatin1(extension);
            QFile::link(path, links.last());
        }
        return links;
    }();
    for (const QString& link : named) {
        if (info.HeaderLengthMs(link) < 0)
            std::abort();
    }
    (void)cv::ProbeMedia(path);
    (void)cv::MediaDurationMs(path);
    cv::AudioFile sound;
    sound.SetDeliveryFormat(44100, 2);
    if (!sound.OpenFile(path))
        return 0;
    if (!valid || sound.ArrayFrequency() != 44100 || sound.ArrayChannels() != 2)
        std::abort(); // a file that opens is a sound, delivered as asked
    // A second of sound at most: enough to run every decoder's first
    // packets, and a bound on a file that claims hours.
    qint64 read = 0;
    for (int block = 0; block < 8 && read < 44100; ++block) {
        const cv::SampleArray samples = sound.readFile(8192);
        if (samples.isEmpty())
            break;
        if (samples.size() % 2 != 0)
            std::abort(); // whole frames only
        read += samples.size() / 2;
    }
    sound.SeekFile(0);
    (void)sound.readFile(1024);
    sound.CloseFile();
    return 0;
}
