#pragma once

#include <QList>
#include <QPoint>
#include <QSize>
#include <QString>

class FolderGrid;

// The thumbnail strip's files and places: the folder's thumbnail pack
// unpacked into a private folder of this run, the thumbnails a folder shows
// (at most 249 pictures), and where they stand on the strip's panel.
namespace ThumbnailStrip {

inline constexpr int kMostPictures = 249;
inline constexpr int kGapPx = 10;

// A folder of this run only (mode 0700), made when first needed, emptied at
// each unpack and removed when the player ends (also on an instant exit).
class UnpackFolder final {
public:
    static UnpackFolder& Instance();
    // The folder, ending with "/"; "" when it cannot be made.
    QString Path();
    // Removes everything in it (links themselves, never what they point at).
    bool Empty();
    // Removes the folder; the next Path() makes a new one.
    void Remove();

private:
    UnpackFolder() = default;
    QString m_path;
};

// Unpacks a folder's "masterthumbs.cvx" into the unpack folder (emptied
// first): each entry with a bare name becomes a new file there, never
// written through a link. True when the whole pack was read; entries before
// a fault stay.
bool UnpackMasterThumbs(const QString& packPath);

// Whether the folder's pack serves its thumbnails: only on a disc start
// (empty command line) with the pack present, and only when it unpacked
// whole; a test run from the main program always reads THUMBS.
bool UsePackFor(const QString& folderPath, const QString& commandLine);

struct Thumb {
    int row = 0; // the item's row in the folder grid
    QString path; // the small thumbnail file
    QString tooltip; // " title "
};

// The thumbnails of folder (its files under folderPath, ending with "/"):
// one per picture row whose small thumbnail exists, from the unpacked pack
// when usePack, else (and for what the pack lacks) from THUMBS. None for a
// folder of more than 249 pictures.
QList<Thumb> ThumbsForFolder(const FolderGrid& grid, const QString& folder, const QString& folderPath, bool usePack);

// Where the thumbnails of these sizes stand on the panel (left, top) and
// the panel's width.
struct Placement {
    QList<QPoint> places;
    int panelWidth = 0;
};
Placement PlaceThumbs(const QList<QSize>& sizes, int viewportHeight);

// The scroll bar: needed when the panel is wider than the viewport; its
// maximum is the overflow in pixels.
struct Scrolling {
    bool needed = false;
    int maximum = 0;
    int smallStep = 30;
    int largeStep = 0;
    int panelLeft = 0; // when not needed: the panel centred
};
Scrolling SetupThumbScrollbar(int panelWidth, int viewportWidth);

} // namespace ThumbnailStrip
