#pragma once

#include "ImageControl.h"
#include "MenuPage.h"
#include "PagePainter.h"

#include <QRectF>
#include <QString>

#include <array>
#include <functional>
#include <optional>

// Composes the menu page into one bitmap: the background (solid, fade or
// picture), every object's composed bitmap blended in paint order with the
// exact integer blend of the image component, the buttons above everything,
// then the disc guide and the grid. While it blends it records one paint-list
// entry per object part; the hit test and the button map read that list.
// Painting is always offscreen, into the page bitmap, which the canvas shows.
namespace cv::menu {

class ObjectRenderers;

// One object part painted by the last paint, in pixels of the page.
struct PaintListEntry {
    qint32 itemKind = 0; // 1 picture, 2 shape, 3 text
    qint16 itemIndex = 0; // the part's own index (not its button's)
    qint32 blendX = 0;
    qint32 blendY = 0;
    qint16 composedWidth = 0;
    qint16 composedHeight = 0;
    qint32 left = 0; // the object's box
    qint32 top = 0;
    qint32 width = 0; // the object's own bitmap
    qint32 height = 0;
    bool operator==(const PaintListEntry&) const = default;
};

// Every part the page can hold: a picture, a shape and a text per slot.
constexpr int kPaintListSize = 3 * kObjectSlots;
constexpr int kGridTileSide = 300;
constexpr int kGridDotStep = 15;

// The disc guide's two circles, as their bounding boxes.
struct DiscGuideBoxes {
    QRectF outer;
    QRectF hub;
};

class PageCompositor final : public PagePainter {
public:
    PageCompositor(MenuPage& page, ObjectRenderers& renderers);

    // --- Bitmaps ---------------------------------------------------------------
    cv::ImageControl leadPaint; // the page bitmap, page width x height
    cv::ImageControl leadCDGuide; // the disc guide, page size, alpha not premultiplied
    cv::ImageControl leadGrid; // one grid tile, premultiplied
    cv::ImageControl leadImageBeforeObjectDrag; // the drag cache
    cv::ImageControl leadBackground; // the loaded background picture

    // --- Paint list ----------------------------------------------------------------
    std::array<PaintListEntry, kPaintListSize> PaintList {};
    int PaintListCount = 0;

    // --- State -----------------------------------------------------------------------
    bool paintingNow = false;
    bool ShowGrid = true;
    bool ShowCDGuide = false; // "Show CD Cover Guide"
    bool HideButtons = false; // "Hide Buttons Temporarily"
    bool PaintingForSave = false;
    // The object (or button) being dragged.
    std::optional<ObjectRef> ItemToDrag;
    bool FirstTimePaintingWithDrag = false;
    bool ReachedDraggedObjectYet = true;
    bool BelowDraggedObject = false;
    // "0.00 seconds" of the last paint started by StartPainting.
    QString lblDisplayTime;

    // The canvas shows each finished paint through this (the page bitmap's
    // picture); unset without a window.
    std::function<void(const QImage&)> onShowPage;

    // --- Repaints -------------------------------------------------------------------
    void StartPainting() override;
    void PaintFrontPage(bool noGrid, const QString& saveWithNoButtons) override;
    // Asks for one deferred repaint; any paint that completes first satisfies
    // it. RunPendingRepaint paints when the request still stands.
    void RequestRepaint() { m_repaintPending = true; }
    bool RepaintPending() const { return m_repaintPending; }
    void RunPendingRepaint();

    // --- Layers -------------------------------------------------------------------------
    void CreateBackground(bool forceReloadImage);
    void CreateCDGuide();
    void CreateGridImage();
    static DiscGuideBoxes GuideBoxes(int pageWidth, int pageHeight);

    // --- Button map ------------------------------------------------------------------
    void CreateButtonAlpha() override;

    // --- PagePainter ----------------------------------------------------------------
    const cv::ImageControl& PageBitmap() const override { return leadPaint; }
    bool GridShown() const override { return ShowGrid; }
    bool GuideShown() const override { return ShowCDGuide; }
    bool ButtonsHidden() const override { return HideButtons; }
    void SetButtonsHidden(bool hidden) override { HideButtons = hidden; }
    void SetPaintingForSave(bool forSave) override { PaintingForSave = forSave; }

    // The object renderers the page is painted with.
    ObjectRenderers& Renderers() { return m_renderers; }

private:
    // False when the collection's painting ended early (reported).
    bool PaintObjects(const QList<ObjectRef>& collection);
    void PaintPart(FrontPageItemType kind, int index);
    void CreateButtonAlphaPaint(cv::ImageControl& map, int theButton, const cv::ImageControl& lead, int x, int y,
        bool paintAsBox);
    int ToPixelsX(float twips) const;
    int ToPixelsY(float twips) const;

    MenuPage& m_page;
    ObjectRenderers& m_renderers;
    bool m_repaintPending = false;
    qint64 m_paintStartMs = 0;
    QString m_partText; // the error text of the part being painted
};

} // namespace cv::menu
