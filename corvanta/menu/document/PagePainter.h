#pragma once

#include <QString>

namespace cv {
class ImageControl;
}

// What saving, exporting and packing a page ask of the page compositor: its
// repaints, the page bitmap of the last paint, the button map and the
// switches that decide what a paint lays over the page. The canvas's
// PageCompositor implements it.
namespace cv::menu {

class PagePainter {
public:
    virtual ~PagePainter() = default;

    // An immediate repaint as the canvas shows it.
    virtual void StartPainting() = 0;
    // noGrid leaves the grid out; a folder path (ending in "/") in
    // saveWithNoButtons receives "FrontPageNoButtons.jpg" before the
    // buttons are blended.
    virtual void PaintFrontPage(bool noGrid, const QString& saveWithNoButtons) = 0;
    // Writes "ButtonAlpha.gif" into the working folder from the last paint.
    virtual void CreateButtonAlpha() = 0;
    // The page bitmap of the last paint.
    virtual const cv::ImageControl& PageBitmap() const = 0;

    virtual bool GridShown() const = 0;
    virtual bool GuideShown() const = 0;
    virtual bool ButtonsHidden() const = 0;
    virtual void SetButtonsHidden(bool hidden) = 0;
    // While set, paints leave out the disc guide and the grid.
    virtual void SetPaintingForSave(bool forSave) = 0;
};

} // namespace cv::menu
