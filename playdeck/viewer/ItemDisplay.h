#pragma once

#include "FaceLabelRecord.h"

#include <QString>
#include <QStringList>

// What the viewer shows of one item: its kind, the title, description and
// date as they appear, its face labels, and the files found beside it (the
// prepared movie of a slideshow, the narration of an item). Read from the
// item's record text and its folder; nothing is written.
namespace ItemDisplay {

struct Item {
    QString fileName;
    QString kindKey; // "picture", "document", "sound", "video", "genealogy", "slideshow", "file"
    bool isPicture = false;
    bool isSound = false; // only the project's own sound format; other sounds show as files
    bool isVideo = false;
    bool isSlideshow = false;
    bool maybeText = false; // ".RTF" or ".TXT": shown as text when it loads
    QString title;
    QString titleCaption; // three blanks either side
    QString description; // as stored (rich or plain text)
    bool captionVisible = false;
    QString date;
    bool dateVisible = false;
    QString itemThumbnail;
    cv::facelabels::FaceLabelRecord faceLabels;
    bool hasFaceLabelsRecord = false;
};

Item Describe(const QString& recordText, bool* damagedColour = nullptr);

// The first file of folder whose name is prefix followed by "." and any
// text and then suffix (the one pattern: ".*" put after a name). Names are
// compared literally, so "*", "?" and "[" in prefix match only themselves.
// The folder is listed once; "" when nothing matches or it is missing.
QString FindFileAfterName(const QString& folder, const QString& prefix, const QString& suffix = QString());

// The prepared movie of a slideshow item in folder + "SlideShowMovies/":
// "<name>.*.avi" first, then "<name>.*.mp?"; "" when there is none.
QString FindSlideshowMovie(const QString& folderPath, const QString& fileName);

// The narration of an item: the first "<name>.*" in folder + "Sounds/";
// "" when there is none (the folder is never made).
QString FindNarration(const QString& folderPath, const QString& fileName);

// The offer of a reader program on the disc for a file the viewer does not
// show itself: found by the file's extension in the reader table. The
// family-file viewer that travels with the project is never offered (it
// runs from the disc).
struct ReaderOffer {
    bool found = false;
    bool shown = false;
    QString text;
    QString program; // the program file in the readers folder
};
ReaderOffer OfferReader(const QString& fileName);

// The large thumbnail an item's "item thumbnail" field names ("FOLDER\\file",
// relative to filesFolder, which ends with "/"): the file's large thumbnail
// in that folder's THUMBS, or "" when it is missing or the field names
// anything but a folder of the project and a bare file name.
QString ItemThumbnailPath(const QString& filesFolder, const QString& itemThumbnail);

// "12,345 pixels".
QString PixelsText(int pixels);

} // namespace ItemDisplay
