#pragma once

#include <QList>
#include <QPoint>
#include <QSize>
#include <QString>

// The web gallery of a folder's pictures: the texts of its description
// "imageData.xml" and its page "index.php", and the sizes of its pictures
// and thumbnails. Two formats exist: the first (element names in capitals,
// 45-pixel thumbnails) and the second (lower-case names, 65 pixels), which
// a marker file in the per-user data folder selects.
namespace WebGallery {

// The name of the gallery folder, and of the marker of the second format.
inline constexpr const char* kGalleryFolder = "Simple";
inline constexpr const char* kFormatMarker = "WebGallery2.txt";
// The setting of the parent folder last used.
inline constexpr const char* kFolderSetting = "SimpleFolder";
// The gallery's own viewer: one HTML page with its script and style, which
// today's browsers show straight from the folder (no server, no plug-in).
inline constexpr const char* kGalleryPage = "index.html";

inline constexpr int kMaxImageDimension = 380;

struct Options {
    bool webSite = false; // for the program's own web site
    bool secondFormat = false;
    QString textColor = QStringLiteral("0xFFFFFF");
};

int ThumbnailSize(bool secondFormat);

// Rounds to the nearest integer, a half to the even neighbour.
int RoundHalfEven(double value);

// A picture fitted into 380 x 380 with its proportions kept, never enlarged.
QSize FittedSize(QSize picture);
// The picture resized so that its shorter side is the thumbnail size t; the
// square thumbnail is the centre of it.
QSize ThumbnailStep(QSize fitted, int t);
// Where that step lies on the t x t square (negative: cut off).
int ThumbnailOffset(int t, int stepSide);

// Text as XML character data or attribute value: & < > " ' escaped.
QString XmlEscaped(const QString& text);

// The description's head (the declaration and the gallery element's start
// tag), one picture's lines, and the end tag; every line ends with a line
// feed.
QString DescriptionHead(const Options& options);
QString DescriptionItem(const Options& options, const QString& fileName, const QString& caption);
QString DescriptionTail(const Options& options);

// The site page's lines, each ending with CR LF: the site's header and
// footer round the gallery page, shown in a frame and linked.
QString IndexPage();

// One picture of the gallery page: its file in images/ and thumbs/, its
// size there and the texts shown with it.
struct GalleryPicture {
    QString fileName;
    QString title;
    QString caption; // plain text, lines joined by CR LF
    QString date;
    QSize size;
};

// Where the page puts things, in CSS pixels: the thumbnails in columns at
// the left (rows of thumbnail + 8, the first at the padding), the picture
// centred in a framed square of the largest picture side to their right.
struct GalleryLayout {
    int padding = 10;
    int thumbnail = 45;
    int columns = 3;
    int ThumbnailCell() const { return thumbnail + 8; }
    QPoint ThumbnailTopLeft(int index) const; // of the picture inside its frame
    QPoint StageTopLeft() const; // of the square's inside
};
GalleryLayout LayoutFor(const Options& options);

// The gallery page index.html for the pictures in their order; title names
// the gallery in the page.
QString GalleryPage(const Options& options, const QString& title, const QList<GalleryPicture>& pictures);

} // namespace WebGallery
