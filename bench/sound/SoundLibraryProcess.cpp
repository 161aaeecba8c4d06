// Opening a category of the sound library in a process of its own, as
// bench_sound_library_grab times it beside soxi: the category's sounds are
// listed and each one's length is measured and written as the window
// writes it. Prints the number of sounds and the sum of their lengths.
//   sound_library_process <category folder>
#include "AudioInfo.h"
#include "SoundLibrary.h"
#include "mdlAudio.h"
#include "mdlKNVL.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <category folder>\n", argv[0]);
        return 2;
    }
    mdlKNVL::SetSoundTypesForFormat(0);
    cv::AudioInfo info;
    qint64 total = 0;
    int sounds = 0;
    for (const SoundLibrary::Sound& sound : SoundLibrary::SoundsIn(QString::fromLocal8Bit(argv[1]))) {
        const qint64 ms = info.HeaderLengthMs(sound.path);
        const QString text = mdlAudio::MillisecondsToTimeText(qint32(qMin<qint64>(ms, INT32_MAX)), false);
        total += ms;
        sounds += text.isEmpty() ? 0 : 1;
    }
    std::printf("%d sounds, %lld ms\n", sounds, static_cast<long long>(total));
    return 0;
}
