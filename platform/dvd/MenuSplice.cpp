#include "MenuSplice.h"

#include "FileSystem.h"

#include <QFile>

#include <algorithm>

namespace cv::dvd::MenuSplice {

namespace {

// Packs past the one where the subpicture goes, so that it surely lands
// inside the head.
constexpr qint64 kMarginPacks = 32;
// The subpicture goes in where the pack clock reaches the first picture's
// time less 0.15 s; this much of the movie is looked at to find it.
constexpr qint64 kSearchBytes = 4 << 20;
// The rest is copied in blocks of this many packs.
constexpr qint64 kBlockPacks = 32;

uchar U(const char* p, int i) { return uchar(p[i]); }

bool StartCode(const char* p, uchar id) { return U(p, 0) == 0 && U(p, 1) == 0 && U(p, 2) == 1 && U(p, 3) == id; }

// The presentation time of a PES packet's contents (after its length), as
// spumux reads it; false when it has none.
bool ReadPts(const char* b, qint64 available, uint32_t* pts)
{
    if (available < 8 || !(U(b, 1) & 0xC0) || U(b, 2) < 4 || (U(b, 3) & 0xE1) != 0x21 || (U(b, 5) & 1) != 1
        || (U(b, 7) & 1) != 1)
        return false;
    *pts = uint32_t(U(b, 7) >> 1) + uint32_t(U(b, 6)) * 128u + uint32_t(U(b, 5) & 254) * 16384u
        + uint32_t(U(b, 4)) * 16384u * 256u + uint32_t(U(b, 3) & 14) * 16384u * 256u * 128u;
    return true;
}

} // namespace

bool ReadClock(const char* h, uint64_t* ticks)
{
    // Clocks of three hours and more would overflow spumux's sums.
    if ((U(h, 8) & 3) != 3 || (U(h, 5) & 1) != 1 || (U(h, 4) & 4) != 4 || (U(h, 2) & 4) != 4
        || (U(h, 0) & 0xC4) != 0x44 || (U(h, 0) & 0x38) != 0)
        return false;
    const uint64_t base = uint64_t(U(h, 4) >> 3) | uint64_t(U(h, 3)) << 5 | uint64_t(U(h, 2) & 3) << 13
        | uint64_t(U(h, 2) & 0xF8) << 12 | uint64_t(U(h, 1)) << 20 | uint64_t(U(h, 0) & 3) << 28;
    const uint64_t extension = uint64_t(U(h, 4) & 3) << 7 | uint64_t(U(h, 5) >> 1);
    *ticks = base * 300 + extension;
    return true;
}

void WriteClock(char* h, uint64_t ticks)
{
    const uint64_t th = ticks / 300;
    const uint64_t tl = ticks % 300;
    h[0] = char(0x44 | ((th >> 27) & 0x38) | ((th >> 28) & 3));
    h[1] = char(th >> 20);
    h[2] = char(4 | ((th >> 12) & 0xF8) | ((th >> 13) & 3));
    h[3] = char(th >> 5);
    h[4] = char(4 | ((th & 31) << 3) | ((tl >> 7) & 3));
    h[5] = char(1 | (tl << 1));
    // Bytes 6 to 8, the mux rate, stay as they are.
    h[9] = char(0xF8);
}

bool PlainPack(const char* pack)
{
    if (!StartCode(pack, 0xBA) || (U(pack, 13) & 7) != 0)
        return false;
    int at = 14;
    while (at < kPackBytes) {
        if (at + 4 > kPackBytes || U(pack, at) != 0 || U(pack, at + 1) != 0 || U(pack, at + 2) != 1)
            return false;
        const uchar id = U(pack, at + 3);
        if (id == 0xB9) {
            at += 4;
            continue;
        }
        if (id < 0xBB || id > 0xEF || at + 6 > kPackBytes)
            return false;
        at += 6 + (int(U(pack, at + 4)) << 8 | U(pack, at + 5));
    }
    return at == kPackBytes;
}

qint64 HeadLength(const QString& menuMovie)
{
    QFile file(cv::fs::ResolvePath(menuMovie));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const qint64 packs = file.size() / kPackBytes;
    const qint64 searched = std::min(packs, kSearchBytes / kPackBytes);
    QByteArray buffer(kPackBytes, Qt::Uninitialized);
    bool havePts = false;
    qint64 insertTicks = 0;
    for (qint64 i = 0; i < searched; ++i) {
        if (file.read(buffer.data(), kPackBytes) != kPackBytes)
            return 0;
        const char* pack = buffer.constData();
        uint64_t clock = 0;
        if (!PlainPack(pack) || !ReadClock(pack + 4, &clock))
            return 0;
        if (havePts) {
            if (clock >= uint64_t(insertTicks)) {
                const qint64 head = i + 1 + kMarginPacks;
                return head < packs ? head * kPackBytes : 0;
            }
            continue;
        }
        // The first picture's time, which spumux adds to the subpicture's.
        for (int at = 14; at < kPackBytes && !havePts;) {
            const uchar id = U(pack, at + 3);
            if (id == 0xB9) {
                at += 4;
                continue;
            }
            const int length = int(U(pack, at + 4)) << 8 | U(pack, at + 5);
            uint32_t pts = 0;
            if (id == 0xE0 && ReadPts(pack + at + 6, std::min(length, kPackBytes - at - 6), &pts)) {
                if (pts > 0x7FFFFFFFu)
                    return 0;
                havePts = true;
                insertTicks = std::max<qint64>(0, (qint64(pts) - 13500) * 300);
            }
            at += 6 + length;
        }
        if (havePts && clock >= uint64_t(insertTicks)) {
            const qint64 head = i + 1 + kMarginPacks;
            return head < packs ? head * kPackBytes : 0;
        }
    }
    return 0;
}

bool AppendRest(const QString& menuMovie, qint64 headLength, const QString& muxedHead)
{
    QFile in(cv::fs::ResolvePath(menuMovie));
    QFile out(cv::fs::ResolvePath(muxedHead));
    if (headLength < kPackBytes || headLength % kPackBytes != 0 || !in.open(QIODevice::ReadOnly)
        || !out.open(QIODevice::ReadWrite))
        return false;
    // spumux added packs of its own and none after the head's last one: that
    // pack comes out last, with only its clock changed.
    const qint64 outSize = out.size();
    if (outSize < headLength + kPackBytes || (outSize - headLength) % kPackBytes != 0)
        return false;
    QByteArray lastOut(kPackBytes, Qt::Uninitialized), lastIn(kPackBytes, Qt::Uninitialized);
    if (!out.seek(outSize - kPackBytes) || out.read(lastOut.data(), kPackBytes) != kPackBytes
        || !in.seek(headLength - kPackBytes) || in.read(lastIn.data(), kPackBytes) != kPackBytes)
        return false;
    uint64_t clock = 0;
    if (!StartCode(lastOut.constData(), 0xBA) || lastOut.mid(14) != lastIn.mid(14)
        || !ReadClock(lastOut.constData() + 4, &clock))
        return false;
    uint64_t next = clock + kPackTicks;

    QByteArray block(kBlockPacks * kPackBytes, Qt::Uninitialized);
    if (!out.seek(outSize))
        return false;
    for (;;) {
        const qint64 got = in.read(block.data(), block.size());
        if (got < 0)
            return false;
        const qint64 whole = got / kPackBytes;
        for (qint64 i = 0; i < whole; ++i) {
            char* pack = block.data() + i * kPackBytes;
            uint64_t scr = 0;
            if (!PlainPack(pack) || !ReadClock(pack + 4, &scr))
                return false;
            const uint64_t gts = std::max(scr, next);
            next = gts + kPackTicks;
            WriteClock(pack + 4, gts);
        }
        qint64 keep = whole * kPackBytes;
        if (got < block.size()) {
            // The end: whole packs, then at most a program end code.
            const qint64 rest = got - keep;
            if (rest != 0 && !(rest == 4 && StartCode(block.constData() + keep, 0xB9)))
                return false;
            keep = got;
        }
        if (keep > 0 && out.write(block.constData(), keep) != keep)
            return false;
        if (got < block.size())
            break;
    }
    return out.flush();
}

} // namespace cv::dvd::MenuSplice
