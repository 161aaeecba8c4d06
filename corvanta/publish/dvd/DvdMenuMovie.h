#pragma once

#include "DiscMovieFiles.h"
#include "DvdMenuHandOff.h"

#include <QImage>
#include <QList>
#include <QRect>
#include <QString>

#include <memory>

namespace cv {
class MovieWriter;
}

// The DVD menu movie: the prepared menu page as a 30-second MPEG-2 movie
// with the page's background music faded in and out, the button list
// "ButtonInfo.knvl" that the authoring reads, and "ButtonHighlight.png",
// the buttons' pixels of the button map in one colour. All three go into
// the menu folder's "Movie" folder, replacing the earlier ones only when
// everything was made.
class DvdMenuMovie {
public:
    static constexpr qint64 kMovieMs = 30000;

    // The text of "ButtonInfo.knvl": a "Button" object per movie button.
    static QString GenerateButtonInfo(const QList<cv::menu::DvdMenuButton>& buttons);
    // The music's volume after the chunk that starts at audioPositionMs:
    // 7 points up a chunk until 100, 7 down a chunk in the last 3 seconds.
    static int NextVolume(int volume, qint64 audioPositionMs);
    // The buttons' pixels of the button map (grey n is button n) in the
    // highlight colour, transparent elsewhere, at the frame's size; the map
    // covers the part placed of the frame (the whole frame when empty).
    static QImage HighlightPicture(const QImage& buttonMap, const QList<cv::menu::DvdMenuButton>& buttons, QSize frame,
        QRect placed = QRect());
    // The buttons with their rectangles moved from the page's pixels to the
    // frame's, where the page lies at placed.
    static QList<cv::menu::DvdMenuButton> PlacedButtons(
        const QList<cv::menu::DvdMenuButton>& buttons, QSize page, QRect placed);
    static const QColor kHighlightColour;

    DvdMenuMovie();
    ~DvdMenuMovie();
    void SetWriter(std::unique_ptr<cv::MovieWriter> writer);

    // movieFolder: the menu folder's "Movie" folder (made when missing);
    // tempFolder: the per-user Temp folder, whose old "DVDMenu.mpg" goes.
    VideoDvdFiles::JobResult Make(const cv::menu::DvdMenuHandOff& handOff, const QString& movieFolder, bool pal,
        const QString& tempFolder, const VideoDvdFiles::JobCallbacks& callbacks);
    QString ErrorText() const { return m_error; }

private:
    VideoDvdFiles::JobResult Fail(const QString& text);
    std::unique_ptr<cv::MovieWriter> m_writer;
    QString m_error;
};
