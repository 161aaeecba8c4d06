#include "MovieWriter.h"

#include <sched.h>

#include <cmath>

namespace cv {

MovieFormat MovieFormat::For(MovieKind kind, int width, int height, bool ntsc)
{
    MovieFormat f;
    f.kind = kind;
    f.width = width;
    f.height = height;
    if (kind == MovieKind::Avi) {
        f.rateNum = 30;
        f.rateDen = 1;
    } else if (ntsc) {
        f.rateNum = 30000;
        f.rateDen = 1001;
    } else {
        f.rateNum = 25;
        f.rateDen = 1;
    }
    switch (kind) {
    case MovieKind::VideoCd:
        f.videoKbps = 1150;
        f.audioRate = 44100;
        break;
    case MovieKind::SuperVideoCd:
        f.videoKbps = 2376;
        f.audioRate = 44100;
        break;
    case MovieKind::Dvd:
    case MovieKind::LargeMpeg:
        f.videoKbps = 6000;
        f.audioRate = 48000;
        break;
    case MovieKind::Avi:
        f.videoKbps = 6000;
        f.audioRate = 48000;
        break;
    }
    f.audioKbps = 224;
    // A DVD's sound is AC-3 in every title and menu: it is allowed on NTSC and
    // PAL discs alike, and one format throughout lets the title set declare
    // exactly what each title holds.
    f.ac3Audio = kind == MovieKind::Dvd;
    return f;
}

bool MovieFormat::ShownAtFourByThree() const
{
    return kind == MovieKind::VideoCd || kind == MovieKind::SuperVideoCd || kind == MovieKind::Dvd;
}

QSize MovieFormat::DisplaySize() const
{
    if (!ShownAtFourByThree() || height <= 0)
        return QSize(width, height);
    return QSize(int((qint64(height) * 4 + 1) / 3), height);
}

qint64 FrameStartMs(qint64 frame, int rateNum, int rateDen)
{
    if (rateNum <= 0 || rateDen <= 0)
        return 0;
    // Whole numbers throughout: round(frame * 1000 * den / num).
    const qint64 scaled = frame * 1000 * rateDen;
    return (scaled * 2 + rateNum) / (2 * qint64(rateNum));
}

int AvailableCores()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) != 0)
        return 1;
    return std::max(1, CPU_COUNT(&set));
}

} // namespace cv
