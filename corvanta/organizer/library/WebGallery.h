#pragma once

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
// The settings: the parent folder last used, and the two player addresses
// the page names (the player's installation cabinet and its download page).
inline constexpr const char* kFolderSetting = "SimpleFolder";
inline constexpr const char* kCabinetSetting = "Web Gallery Player Cabinet";
inline constexpr const char* kPlayerPageSetting = "Web Gallery Player Page";
// The player file, copied beside the page when the program folder has it.
inline constexpr const char* kPlayerFile = "viewer.swf";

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

// The page's lines, each ending with CR LF.
QString IndexPage(const QString& cabinetAddress, const QString& playerPageAddress);

} // namespace WebGallery
