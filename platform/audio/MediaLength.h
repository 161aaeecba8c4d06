#pragma once

#include <QString>

// The length of a movie (or any media file we can demux), in milliseconds;
// 0 or less when it is unknown or the file cannot be read.
namespace cv {

qint64 MediaDurationMs(const QString& path);

} // namespace cv

namespace cv {

// What a play control learns of a file before it plays it: whether it is a
// local sound or movie of a format we accept (no playlists, no network
// addresses inside it), its length in seconds, and whether it has pictures
// and of what shape their samples are.
struct MediaProbe {
    bool accepted = false;
    double seconds = 0;
    bool hasVideo = false;
    double sampleAspect = 1.0; // a sample's width over its height (1: square)
    QString resolvedPath;
};
MediaProbe ProbeMedia(const QString& path);

} // namespace cv
