#pragma once

#include <QString>

// The burn window as the slideshow editor's Movie tab reaches it: a Video
// CD (kind 1) or Super Video CD (kind 2) movie handed over to be copied and
// burned. Publishing installs the real one; without it the tab says that
// burning is not available.
class VideoDiscPeer {
public:
    virtual ~VideoDiscPeer() = default;
    // Shows the burn window modally for the movie file.
    virtual void BurnMovie(int kind, const QString& moviePath) = 0;
};

void SetVideoDiscPeer(VideoDiscPeer* peer);
VideoDiscPeer* CurrentVideoDiscPeer();
