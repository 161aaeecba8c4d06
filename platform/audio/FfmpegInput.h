#pragma once

// Opening outside files with FFmpeg the one safe way: local files only
// (protocol "file") and only the demuxers named, so no playlist, concat list
// or network address inside a file can make FFmpeg open anything else.
// Private to this layer: callers see AudioFile and MediaLength.

extern "C" {
#include <libavformat/avformat.h>
}

#include <QString>

namespace cv::audio {

// The demuxers of the sound formats we read.
extern const char* const kSoundDemuxers;
// The demuxers of the movie formats whose length we measure.
extern const char* const kMovieDemuxers;

enum class OpenResult { Opened, CannotRead, NotAccepted };

// Opens the resolved local path with the demuxers of the list; raw .g721 is
// read as G.726 at 32 kbit/s, 8 kHz, whatever its content. On success *ctx
// holds the context with its stream information read; without
// readStreamInfo only the headers are read, nothing is decoded. A demuxer
// named in assumedFormat (one of the list) reads the file without probing
// it first; one that refuses the file is no answer.
OpenResult OpenLocalInput(const QString& path, const char* demuxers, AVFormatContext** ctx, bool readStreamInfo = true,
                          const char* assumedFormat = nullptr);

} // namespace cv::audio
