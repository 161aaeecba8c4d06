#pragma once

#include "MovieWriter.h"

#include <QSize>
#include <QString>

#include <functional>

class ShowDisplay;
class ShowEngine;

// The movie maker: turns the slideshow the editor holds open into one movie
// file, driving the engine frame by frame on its movie clock into a movie
// writer. It writes only the working file; the Movie tab gives a finished
// movie its name in the slideshow's folder.
enum class MovieOutcome { Done, Cancelled, Failed };

struct MovieJob {
    // The size option: 0 Video CD, 1 Super Video CD, 2 DVD, 3 large.
    int format = 2;
    bool avi = false;
    // "Video Type" 0: NTSC heights and 30000/1001 frames a second.
    bool ntsc = true;
    // The progress panel's preview (nullptr: the display bound now).
    ShowDisplay* preview = nullptr;
    // Asked before each frame (the Cancel button).
    std::function<bool()> cancelled;
    // The "&Make Movie" button.
    std::function<void(bool enabled)> enableCreate;
};

namespace MovieFiles {
// The frame size of a size option at a video type.
QSize FrameSize(int format, bool ntsc);
// "VCD", "SVCD", "DVD" or "CUSTOM".
QString SizeWord(int format);
// The writer's settings for a job.
cv::MovieFormat FormatFor(const MovieJob& job);
// The per-user data folder's temp/SlideshowMovie.<extension>.
QString WorkingFile(const QString& extension);
// The per-user data folder's CodecsFound.txt.
QString CodecListFile();
// The command line whose "/MOVIEMESSAGES" shows the three progress boxes
// around the closing of the file; the program's own unless a test sets one.
void SetCommandLine(const QStringList& arguments);
} // namespace MovieFiles

namespace mdlImageFile {
// Makes the working movie file ("mpg", anything else counts as "avi").
// Done: the file is complete. Cancelled or Failed: the file is removed. The
// writer is closed on every path; errors are reported with their step.
MovieOutcome ssCreateMovie(ShowEngine& engine, cv::MovieWriter& writer, const MovieJob& job);
// True when the writer offers an MPEG-4 video encoder (libavcodec's own
// first); `chosen` gets its name. Otherwise the list goes to CodecsFound.txt,
// the user is told which packages bring the encoder, and False.
bool SelectMPEG4Codec(const cv::MovieWriter& writer, QString& chosen);
} // namespace mdlImageFile
