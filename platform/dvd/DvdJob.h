#pragma once

#include <QList>
#include <QRect>
#include <QString>

// The job file of the Video DVD imager ("dvd.ini"): the menu movie and one
// section per menu button, "[0]" to "[8]", each with the button's rectangle
// on the menu and the movie it plays.
namespace cv::dvd {

struct DvdSection {
    int number = 0; // the bracketed number
    QRect box; // TopLeft, Width and Height
    QString movie; // "file="
    bool operator==(const DvdSection&) const = default;
};

struct DvdJob {
    int selections = 0;
    QString menuMovie;
    QList<DvdSection> sections; // in file order

    // Reads the file; false (and the reason) when it cannot be read or
    // holds no menu movie.
    static bool Read(const QString& path, DvdJob& job, QString* error);
    // The same from the file's text.
    static DvdJob Parse(const QString& text);
};

} // namespace cv::dvd
