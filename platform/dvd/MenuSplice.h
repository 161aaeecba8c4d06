#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

// spumux reads the whole menu movie to put one subpicture near its start,
// and past that point it only copies each 2048-byte pack, giving the pack
// header a clock at least one pack's time at the DVD mux rate after the one
// before. So spumux is given the movie's first packs only, and the rest is
// appended here with the clocks spumux would have written: the same file
// for a fraction of the reading and writing. Anything that spumux could
// treat otherwise (a pack that is not 2048 bytes of known packets, a broken
// clock, the subpicture not placed inside the head) makes the caller fall
// back to spumux on the whole movie.
namespace cv::dvd::MenuSplice {

constexpr int kPackBytes = 2048;
// One pack's time at 10.08 Mbit/s in 27 MHz ticks, as spumux counts it.
constexpr uint64_t kPackTicks = 43886;

// The pack clock in 27 MHz ticks from the ten bytes after the pack start
// code; false when its marker bits are wrong.
bool ReadClock(const char* header, uint64_t* ticks);
// Writes the ten bytes after the pack start code as spumux does: the clock,
// the mux rate kept, no stuffing.
void WriteClock(char* header, uint64_t ticks);
// True when the pack holds only packets spumux copies by their length and
// they fill it exactly.
bool PlainPack(const char* pack);

// How many bytes of the menu movie's start spumux needs to place a
// subpicture that starts with the movie; 0 when it has to read the whole
// movie.
qint64 HeadLength(const QString& menuMovie);
// Appends to muxedHead (spumux's output for the first headLength bytes of
// the menu movie) the rest of the movie as spumux would have written it;
// false when it cannot be sure to match, and muxedHead is then incomplete.
bool AppendRest(const QString& menuMovie, qint64 headLength, const QString& muxedHead);

} // namespace cv::dvd::MenuSplice
