#pragma once

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

#include <functional>

// What the Video DVD pieces share: the disc movie names, the replacing of a
// finished file, the fitting of a picture to a TV frame and the progress
// and cancel callbacks of the long jobs.
namespace VideoDvdFiles {

// The "SlideShowMovies" folder of an item folder, ending with "/".
QString MoviesFolder(const QString& itemFolder);

// A DVD-menu button's movie, relative to the Files folder, from its movie
// key ("FILES" + 8 digits + "\" + the item's file name):
// "FILES00000003\SlideShowMovies\Summer.cslid.DVD.mpg".
QString ButtonMovieName(const QString& movieKey);

// The picture scaled into the frame with its shape kept as the TV shows
// it (the frame is seen at 4:3), black bars around it.
QImage FitToFrame(const QImage& picture, QSize frame);
// Where FitToFrame puts the picture in the frame.
QRect FittedRect(QSize picture, QSize frame);

// A hidden name beside the target, where the new file is written first.
QString WorkingName(const QString& target);
// Puts the finished working file in the target's place (the old target
// stays until then). False, and the working file removed, when it failed.
bool ReplaceWith(const QString& working, const QString& target, QString* error);
// Removes a working file that is not wanted.
void Discard(const QString& working);

struct JobCallbacks {
    std::function<void(float percent)> progress; // also lets window messages run
    std::function<bool()> cancelled;
};

enum class JobResult { Done, Cancelled, Failed };

} // namespace VideoDvdFiles
