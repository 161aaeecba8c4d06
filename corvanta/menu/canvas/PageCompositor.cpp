/*
 * Builds the page picture in leadPaint back to front: a copy of the prepared background, the
 * objects, the buttons, then the guide and the grid, and hands the result to onShowPage.
 * PaintObjects walks a paint order, and PaintPart records each part in PaintList as well as
 * blending it, so CreateButtonAlpha, which reads that list, has to run after a paint. The
 * background is made on demand during a paint, while the guide and the grid appear only if they
 * were created beforehand. During a drag, the first paint stores what lies beneath the dragged
 * item and later paints start from that stored bitmap.
 */
#include "PageCompositor.h"

#include "AlphaPremultiply.h"
#include "AtomicFile.h"
#include "Clock.h"
#include "ErrorReport.h"
#include "FileSystem.h"
#include "GifCodec.h"
#include "Gradients.h"
#include "ObjectRenderers.h"
#include "RaisedError.h"
#include "RenderSteps.h"
#include "mdlImageFile.h"
#include "mdlKNVL.h"

#include <cmath>
#include <exception>

namespace cv::menu {

using namespace render;

namespace {

const QRgb kGuideGrey = qRgb(140, 140, 140);
// Serves the guide twice: as the colour of the ground and the hub and, read as a grey level, as
// their alpha of 140 out of 255.
const cv::RgbLong kGuideGreyLong = cv::MakeRgbLong(140, 140, 140);

// Runs one step of a paint; false (reported) when it failed.
template<typename F> bool Guarded(const QString& procedure, const QString& extra, F&& f)
{
    // A raised error keeps its own number in the report, while a standard exception has none and
    // is reported as an invalid procedure call. What follows the failing statement inside f is
    // skipped, but the caller goes on.
    try {
        f();
        return true;
    } catch (const cv::RaisedError& e) {
        cv::ReportError(procedure, int(e.number()), e.description(), extra, e.number() == kErrNoSuchElement);
    } catch (const std::exception& e) {
        cv::ReportError(procedure, cv::ErrInvalidProcedureCall, QString::fromUtf8(e.what()), extra);
    }
    return false;
}

// Gives PaintPart either the object's own layers or its composed bitmap. It raises instead of
// returning null, so the caller can work with plain references.
cv::ImageControl& Bitmaps(MenuPage& page, FrontPageItemType kind, int index, bool composed)
{
    MenuPage::CheckIndex(index);
    if (!page.Control(kind, index).loaded) // raises 340 when not loaded
        throw cv::RaisedError(kErrNoSuchElement, QStringLiteral("PaintObjects"), QString());
    // The paint reads the base layer alone: deferred layers stay as they are.
    cv::ImageControl* lead = composed ? page.Composed(kind, index) : page.LayersAsPainted(kind, index);
    if (!lead)
        throw cv::RaisedError(kErrNoSuchElement, QStringLiteral("PaintObjects"),
            QStringLiteral("Control array element %1 doesn't exist").arg(index));
    return *lead;
}

} // namespace

// Both arguments are kept by reference and not owned, so the page and the renderers have to
// outlive the compositor.
PageCompositor::PageCompositor(MenuPage& page, ObjectRenderers& renderers) : m_page(page), m_renderers(renderers) { }

int PageCompositor::ToPixelsX(float twips) const
{
    // Floor, not truncation, so positions left of the page step evenly: at 15 twips per pixel, -20
    // twips gives -2, where a plain cast would give -1.
    return int(std::floor(double(twips) / m_renderers.twipsPerPixelX));
}

int PageCompositor::ToPixelsY(float twips) const
{
    // Rounds down like ToPixelsX, but with the vertical scale.
    return int(std::floor(double(twips) / m_renderers.twipsPerPixelY));
}

// --- Repaints ---------------------------------------------------------------------

void PageCompositor::StartPainting()
{
    // The request is dropped before the paint, whatever its outcome. PaintFrontPage catches the
    // errors its steps raise, so control comes back here and paintingNow is cleared after a failed
    // paint too.
    m_repaintPending = false;
    m_paintStartMs = cv::CurrentClock().MonotonicMs();
    paintingNow = true;
    PaintFrontPage(false, QString());
    paintingNow = false;
}

void PageCompositor::RunPendingRepaint()
{
    // A paint clears the request only when it reaches its end. One that fails midway, or is held
    // back by DontPaintMe, leaves it standing for the next call.
    if (m_repaintPending)
        PaintFrontPage(false, QString());
}

void PageCompositor::PaintFrontPage(bool noGrid, const QString& saveWithNoButtons)
{
    MenuPage& p = m_page;
    // Leaves before anything is reset, so the paint list and the page bitmap still describe the
    // previous paint.
    if (p.DontPaintMe)
        return;
    // Tells the error report how far the paint got: a failure while the background is being copied
    // in reads "Testing=3".
    int step = 0;
    auto fail = [&](const QString& description, int number) {
        cv::ReportError(QStringLiteral("PaintFrontPage"), number, description,
            QStringLiteral("Testing=") + QString::number(step));
    };
    try {
        // Emptied before any step that can fail, so a paint that cannot make its bitmap leaves an
        // empty list and not entries of an earlier paint.
        PaintListCount = 0;
        const int W = p.PageWidthPixels(), H = p.PageHeightPixels();
        step = 1;
        if (!leadPaint.HasImage() || leadPaint.ImageWidth() != W || leadPaint.ImageHeight() != H) {
            // A page bitmap that cannot be made ends the paint; the canvas
            // keeps the picture it shows.
            const int status = leadPaint.CreateImage(W, H, 32);
            if (status != 0) {
                fail(cv::ImageStatusText(status), status);
                return;
            }
        }
        step = 2;
        // CreateBackground clears the flag itself. The second test covers a background that was
        // never made, and as CreateBackground does nothing while the page is loading, the copy
        // further down tests for a bitmap once more.
        if (p.NeedToCreateBackground)
            CreateBackground(false);
        if (!p.leadJustBackground.HasImage())
            CreateBackground(false);
        step = 3;
        // Later paints of a drag start from the stored bitmap. With the order A, B, C and B
        // dragged, the first paint blends A, stores the page, then blends B and C; the next one
        // starts from the stored page, merely records A, and blends B and C again.
        if (leadImageBeforeObjectDrag.HasImage() && ItemToDrag && !FirstTimePaintingWithDrag) {
            leadPaint.SetImageHandle(leadImageBeforeObjectDrag.ImageHandle());
            ReachedDraggedObjectYet = false;
        } else {
            if (p.leadJustBackground.HasImage())
                leadPaint.SetImageHandle(p.leadJustBackground.ImageHandle());
            ReachedDraggedObjectYet = true;
        }
        BelowDraggedObject = !ReachedDraggedObjectYet;
        step = 4;
        PaintObjects(p.PaintObjectsOrder);
        step = 5;
        if (!HideButtons) {
            // Saved at this point because the objects are in the bitmap but the buttons, guide and
            // grid are not. The argument is a prefix to which the file name is joined directly, so
            // a folder must end with its separator. With HideButtons set no file is written.
            if (!saveWithNoButtons.isEmpty())
                Check(leadPaint.SaveImageFile(saveWithNoButtons + QStringLiteral("FrontPageNoButtons.jpg"),
                    cv::ImgFormatJpeg, 24, 5));
            QList<ObjectRef> buttons;
            for (int b : p.PaintButtonsOrder)
                buttons.append(ObjectRef {ItemButton, b});
            PaintObjects(buttons);
        }
        step = 100;
        // BelowDraggedObject is still true here if the dragged item was never reached, for example
        // a dragged button while buttons are hidden; the guide and the grid are then left out.
        if (ShowCDGuide && !PaintingForSave && !BelowDraggedObject && leadCDGuide.HasImage())
            Check(leadPaint.AlphaBlend(0, 0, leadCDGuide.ImageHandle()));
        if (ShowGrid && !noGrid && !PaintingForSave && !BelowDraggedObject && leadGrid.HasImage()) {
            const cv::ImageBitmap tile = leadGrid.ImageHandle();
            // Tiles start at multiples of 300, so a page 720 pixels wide gets them at 0, 300 and
            // 600, the last one running past the right edge.
            for (int x = 0; x <= W; x += kGridTileSide)
                for (int y = 0; y <= H; y += kGridTileSide)
                    Check(leadPaint.AlphaBlend(x, y, tile));
        }
        step = 6;
        if (onShowPage)
            onShowPage(leadPaint.ImageAsPicture());
        // Cleared after the page has been shown, so an error in an earlier step keeps a deferred
        // repaint alive.
        m_repaintPending = false;
        lblDisplayTime = QString::number(double(cv::CurrentClock().MonotonicMs() - m_paintStartMs) / 1000.0, 'f', 2)
            + QStringLiteral(" seconds");
    } catch (const cv::RaisedError& e) {
        fail(e.description(), int(e.number()));
    } catch (const std::exception& e) {
        fail(QString::fromUtf8(e.what()), cv::ErrInvalidProcedureCall);
    }
}

bool PageCompositor::PaintObjects(const QList<ObjectRef>& collection)
{
    // An error ends this collection but not the paint: parts already blended stay in the bitmap
    // and in the list, and PaintFrontPage goes on to its next step without looking at the result.
    MenuPage& p = m_page;
    const qsizetype n = collection.size();
    m_partText.clear();
    try {
        for (qsizetype i = 0; i < n; ++i) {
            const ObjectRef item = collection[i];
            m_partText.clear();
            // Has to happen before the dragged item's first part is blended, so the stored bitmap
            // holds what lies beneath it and nothing of the item itself. Clearing the flag keeps
            // later paints of the same drag from storing again.
            if (ItemToDrag && *ItemToDrag == item && FirstTimePaintingWithDrag) {
                FirstTimePaintingWithDrag = false;
                leadImageBeforeObjectDrag.SetImageHandle(leadPaint.ImageHandle());
            }
            // From this item on, parts are blended again: the dragged one itself and whatever lies
            // above it.
            if (ItemToDrag && *ItemToDrag == item)
                ReachedDraggedObjectYet = true;
            BelowDraggedObject = !ReachedDraggedObjectYet;
            switch (item.kind) {
            case ItemPicture:
            case ItemShape:
            case ItemText:
                PaintPart(item.kind, item.index);
                break;
            case ItemButton: {
                p.Control(ItemButton, item.index);
                const ButtonInfo& b = p.FrontPageButtons[item.index];
                // The picture or shape goes first so that the text lies on top of it. A button of
                // another style is painted as its text alone.
                if (b.style == StyleImage)
                    PaintPart(ItemPicture, b.picture);
                else if (b.style == StyleShape)
                    PaintPart(ItemShape, b.shape);
                PaintPart(ItemText, b.text);
                break;
            }
            default:
                break;
            }
        }
    } catch (const cv::RaisedError& e) {
        // m_partText still names the part that was being painted, such as "Shape 4", or is empty
        // if the error came before a part was begun.
        cv::ReportError(QStringLiteral("PaintObjects"), int(e.number()), e.description(), m_partText,
            e.number() == kErrNoSuchElement);
        return false;
    } catch (const std::exception& e) {
        cv::ReportError(QStringLiteral("PaintObjects"), cv::ErrInvalidProcedureCall, QString::fromUtf8(e.what()), m_partText);
        return false;
    }
    return true;
}

void PageCompositor::PaintPart(FrontPageItemType kind, int index)
{
    // Records one part in the list and blends its composed bitmap, unless the paint is still below
    // the dragged item.
    MenuPage& p = m_page;
    PaintListEntry e;
    switch (kind) {
    case ItemPicture:
        m_partText = QStringLiteral("Picture ") + QString::number(index);
        e.itemKind = 1;
        break;
    case ItemShape:
        m_partText = QStringLiteral("Shape ") + QString::number(index);
        e.itemKind = 2;
        break;
    default:
        m_partText = QStringLiteral("Text ") + QString::number(index);
        e.itemKind = 3;
        break;
    }
    // Both bitmaps are fetched before the entry is stored, so an object that is missing raises
    // without leaving a half-filled entry in the list.
    cv::ImageControl& own = Bitmaps(p, kind, index, false);
    cv::ImageControl& composed = Bitmaps(p, kind, index, true);
    const CanvasControl& c = p.Control(kind, index);
    e.itemIndex = qint16(index);
    e.left = ToPixelsX(c.left);
    e.top = ToPixelsY(c.top);
    if (kind == ItemText) {
        // The bitmap of a text that is not turned begins 10 pixels above and left of its control.
        // At 15 twips per pixel, a control at 1500 twips is at pixel 100 and is recorded and
        // blended at 90. The box moves along with the blend position, so readers of the list see
        // where the bitmap really lies.
        if (!p.FrontPageTexts[index].rotate.rotate) {
            e.left -= 10;
            e.top -= 10;
        }
        e.blendX = e.left;
        e.blendY = e.top;
    } else {
        // The composed bitmap has a margin around the object's own one. A box at 100 with an
        // offset of 30 is blended at 70, which puts the object itself back at 100. Without a
        // placement the offset counts as 0.
        const std::optional<ComposedPlacement> place = m_renderers.FindPictureSizeAndOffset(index, kind == ItemShape);
        const int offset = place ? place->offset : 0;
        e.blendX = e.left - offset;
        e.blendY = e.top - offset;
    }
    // The size to record is the base bitmap's. A picture's glow and shadow layers are 60 pixels
    // wider and higher, so reading the size from one of them would give too large a box.
    if (own.LayerCount() > 0)
        own.SetLayerIndex(0);
    e.width = own.ImageWidth();
    e.height = own.ImageHeight();
    e.composedWidth = qint16(composed.ImageWidth());
    e.composedHeight = qint16(composed.ImageHeight());
    // The list has room for one use of each slot's picture, shape and text. A part painted
    // repeatedly, as when two buttons name the same picture, uses an entry each time, so the bound
    // is tested before writing.
    if (PaintListCount >= kPaintListSize)
        throw cv::RaisedError(cv::ErrOverflow, QStringLiteral("PaintObjects"), QStringLiteral("The paint list is full"));
    // Stored before the drag test below, so the list also holds the parts that a drag paint does
    // not blend again.
    PaintList[size_t(PaintListCount++)] = e;
    // An object without a composed bitmap yet is recorded and has nothing to show.
    if (!BelowDraggedObject && composed.HasImage())
        Check(leadPaint.AlphaBlend(e.blendX, e.blendY, composed.ImageHandle()));
}

// --- Background, guide, grid ------------------------------------------------------

void PageCompositor::CreateBackground(bool forceReloadImage)
{
    MenuPage& p = m_page;
    p.NeedToCreateBackground = false;
    if (p.LoadingFrontPage)
        return;
    Guarded(QStringLiteral("CreateBackground"), QString(), [&] {
        const int W = p.PageWidthPixels(), H = p.PageHeightPixels();
        cv::ImageControl& bg = p.leadJustBackground;
        // The bitmap is kept between calls and made anew only when its size or depth no longer
        // fits the page.
        if (!bg.HasImage() || bg.ImageWidth() != W || bg.ImageHeight() != H || bg.BitsPerPixel() != 32)
            Check(bg.CreateImage(W, H, 32));
        const FillInfo& f = p.BackgroundFill;
        switch (f.fillType) {
        case FillSolid:
            Check(bg.FillImage(f.solidColor));
            break;
        case FillFade: {
            // Laid down first so the page still has a colour if no gradient image comes back.
            Check(bg.FillImage(f.solidColor));
            // The gradient is one pixel larger than the page each way; the combine below takes W
            // by H of it, which cuts off its last column and row.
            const QImage fade = cv::filters::GradientImage(W + 1, H + 1, f.fadeStyle, cv::ToQRgb(f.fadeFrom),
                cv::ToQRgb(f.fadeTo), 255);
            if (!fade.isNull()) {
                cv::ImageBitmap g;
                g.color = fade;
                g.bitsPerPixel = 32;
                Check(bg.CombineImages(0, 0, W, H, g, 0, 0));
            }
            break;
        }
        case FillImage: {
            // The file is read when forced or flagged; otherwise the picture already held in
            // leadBackground is used again.
            if (forceReloadImage || p.NeedToLoadBackground) {
                const QString file = m_renderers.workingFolder + QStringLiteral("background.jpg");
                if (mdlKNVL::FileExists(file)) {
                    Check(mdlImageFile::LoadFileIntoLead(file, leadBackground));
                    if (leadBackground.BitsPerPixel() != 32)
                        Check(leadBackground.ConvertColorDepth(32));
                    // An untiled picture is stretched to the page, whatever its proportions, so a
                    // single copy covers it. A tiled one keeps its own size and is repeated by the
                    // texture fill.
                    if (!f.imageTile)
                        Check(leadBackground.ResizeImage(W, H, cv::ImgResizeResample));
                }
                // Also cleared when the file does not exist, so a missing picture is not looked
                // for again on each paint.
                p.NeedToLoadBackground = false;
            }
            if (leadBackground.HasImage())
                Check(bg.FillWithTexture(0, 0, W + 1, H + 1, leadBackground.ImageHandle()));
            break;
        }
        default:
            break;
        }
        bg.SetAlphaChannel({}); // opaque: copied, never blended
    });
}

DiscGuideBoxes PageCompositor::GuideBoxes(int pageWidth, int pageHeight)
{
    // The outer circle takes 95% of the shorter side and the hub 37% of the circle's rounded
    // diameter, both around one centre. On an 800 by 600 page the circle is 570 wide with its top
    // at 15, and the hub is 210.9 wide.
    const qint16 W = qint16(pageWidth), H = qint16(pageHeight);
    const double d = H <= W ? H : W;
    const double side = 0.95 * d;
    double left = 0, top = 0;
    if (W >= H) {
        top = 0.025 * d;
        left = W / 2.0 - d / 2.0;
    } else {
        left = 0.025 * d;
        top = H / 2.0 - d / 2.0;
    }
    const double dRounded = mdlImageFile::RoundEven(side);
    const double hub = 0.37 * dRounded;
    DiscGuideBoxes out;
    out.outer = QRectF(left, top, side, side);
    out.hub = QRectF(left + side / 2 - hub / 2, top + side / 2 - hub / 2, hub, hub);
    return out;
}

void PageCompositor::CreateCDGuide()
{
    // The guide is made for the page size of the moment. Painting tests only that it exists, so it
    // has to be created again after the page changes size.
    Guarded(QStringLiteral("CreateCDGuide"), QString(), [&] {
        const int W = m_page.PageWidthPixels(), H = m_page.PageHeightPixels();
        cv::ImageControl& g = leadCDGuide;
        Check(g.CreateImage(W, H, 32));
        Check(g.FillImage(kGuideGreyLong));
        const DiscGuideBoxes boxes = GuideBoxes(W, H);
        // Drawn twice with the same geometry and a different pen, so the outlines in the alpha and
        // in the colours cover the same pixels.
        auto circles = [&](cv::RgbLong pen) {
            g.OutlineStyle = cv::ImgStyleSolid;
            g.OutlineWidth = 2;
            g.OutlineColor = pen;
            g.AreaStyle = cv::ImgStyleSolid;
            g.AreaColor = 0;
            Check(g.DrawEllipse(boxes.outer.x(), boxes.outer.y(), boxes.outer.width(), boxes.outer.height()));
            g.AreaColor = kGuideGreyLong;
            Check(g.DrawEllipse(boxes.hub.x(), boxes.hub.y(), boxes.hub.width(), boxes.hub.height()));
        };
        circles(0xFFFFFF);
        // Read as grey, the first pass becomes the alpha: 255 on the white outlines, 0 inside the
        // disc, 140 on the hub and around the disc. It must be taken before the second pass, which
        // turns the outlines black in the colours and would make them transparent in the alpha.
        const cv::ImageBitmap alpha = g.ImageHandle();
        circles(0);
        cv::ImageBitmap grey;
        grey.color = cv::GreyIndexed(cv::ToGrey8(alpha.color));
        grey.bitsPerPixel = 8;
        Check(g.SetAlphaChannel(grey));
    });
}

void PageCompositor::CreateGridImage()
{
    // Not wrapped in Guarded, so a failing step raises to the caller. The dot step of 15 divides
    // the tile side of 300, which keeps the spacing even where tiles meet.
    cv::ImageControl& g = leadGrid;
    Check(g.CreateImage(kGridTileSide, kGridTileSide, 32));
    QImage alpha(kGridTileSide, kGridTileSide, QImage::Format_Grayscale8);
    alpha.fill(0);
    for (int x = 0; x <= kGridTileSide; x += kGridDotStep) {
        for (int y = 0; y <= kGridTileSide; y += kGridDotStep) {
            // Each dot is 2 by 2 pixels with an alpha of 130, and the rest of the tile stays at 0.
            // The loops run up to 300 itself, so the bounds test is what keeps these direct writes
            // inside the image.
            for (int dx : {0, 1})
                for (int dy : {0, 1})
                    if (x + dx < kGridTileSide && y + dy < kGridTileSide)
                        alpha.scanLine(y + dy)[x + dx] = 130;
            // A dot runs from white through grey to black, so part of it stands out on light and
            // on dark pages alike.
            g.SetPixelColor(x, y, 0xFFFFFF);
            g.SetPixelColor(x + 1, y, cv::MakeRgbLong(150, 150, 150));
            g.SetPixelColor(x, y + 1, cv::MakeRgbLong(150, 150, 150));
            g.SetPixelColor(x + 1, y + 1, 0);
        }
    }
    cv::ImageBitmap a;
    a.color = cv::GreyIndexed(alpha);
    a.bitsPerPixel = 8;
    Check(g.SetAlphaChannel(a));
    // Works on the alpha set just above, so it has to come after it; the page blend takes the tile
    // premultiplied.
    Check(cv::FixAlphaChannelForAPI(g));
}

// --- Button map ------------------------------------------------------------------------

void PageCompositor::CreateButtonAlpha()
{
    // Draws a map of the page in which a pixel's grey is the index of the button there and white
    // is the ground. Positions come from the paint list, so the map shows the parts where the last
    // paint put them.
    MenuPage& p = m_page;
    const QString folder = m_renderers.workingFolder;
    const QString file = folder + QStringLiteral("ButtonAlpha.gif");
    bool painted = false;
    cv::ImageControl map;
    const bool walked = Guarded(QStringLiteral("CreateButtonAlpha"), QString(), [&] {
        // The old map goes first, so a page without button parts, or a run that fails later,
        // leaves no outdated file behind.
        if (cv::fs::IsFile(file)) {
            const cv::fs::Result r = cv::fs::RemoveFile(file);
            if (!r.ok)
                throw cv::RaisedError(r.errorNumber, QStringLiteral("CreateButtonAlpha"), r.message + QStringLiteral(": ") + file);
        }
        Check(map.CreateImage(p.leadJustBackground.ImageWidth(), p.leadJustBackground.ImageHeight(), 32));
        Check(map.FillImage(0xFFFFFF));
        // Entries are taken in paint order, so where buttons overlap, the one painted later covers
        // the earlier one in the map as it does on the page.
        for (int i = 0; i < std::min(PaintListCount, kPaintListSize); ++i) {
            const PaintListEntry& e = PaintList[size_t(i)];
            const int n = e.itemIndex;
            // The index selects records in the arrays below, so it is tested before any of them is
            // read.
            if (n < 0 || n >= kObjectSlots)
                continue;
            const FrontPageItemType kind = e.itemKind == 1 ? ItemPicture : e.itemKind == 2 ? ItemShape : ItemText;
            const bool partOfButton = kind == ItemPicture ? p.FrontPagePictures[n].partOfButton
                : kind == ItemShape                       ? p.FrontPageShapes[n].partOfButton
                                                          : p.FrontPageTexts[n].partOfButton;
            if (!partOfButton)
                continue;
            // The search does not stop at the first match. An object named by two buttons is drawn
            // for both, and the higher button index remains.
            for (int b = 0; b < kObjectSlots; ++b) {
                if (!p.IsLoaded(ItemButton, b))
                    continue;
                const ButtonInfo& r = p.FrontPageButtons[b];
                // The part that the button's style paints, so that an unused
                // index of another style never claims the object.
                const bool names = kind == ItemPicture ? (r.style == StyleImage && r.picture == n)
                    : kind == ItemShape                ? (r.style == StyleShape && r.shape == n)
                                                       : r.text == n;
                if (!names)
                    continue;
                // Counts the match, not its outcome: if drawing one part fails, that is reported
                // and the map is still written with the other parts.
                painted = true;
                Guarded(QStringLiteral("CreateButtonAlphaPaint"), QString(), [&] {
                    cv::ImageControl* own = p.Layers(kind, n);
                    if (!own)
                        throw cv::RaisedError(kErrNoSuchElement, QStringLiteral("CreateButtonAlphaPaint"),
                            QStringLiteral("Control array element %1 doesn't exist").arg(n));
                    // The text of a link button claims its whole rectangle, so the gaps between
                    // the letters belong to the button too.
                    CreateButtonAlphaPaint(map, b, *own, e.left, e.top, kind == ItemText && r.style == StyleLink);
                });
            }
        }
    });
    if (!walked || !painted)
        return;
    Guarded(QStringLiteral("CreateButtonAlpha"), QString(), [&] {
        // Every grey is its own palette entry, so each pixel keeps its value.
        const QImage grey = cv::GreyIndexed(cv::ToGrey8(map.ImageHandle().color));
        QByteArray bytes;
        if (!cv::gif::Encode(grey, -1, bytes))
            throw cv::RaisedError(cv::ErrInvalidProcedureCall, QStringLiteral("CreateButtonAlpha"),
                QStringLiteral("The button map could not be encoded"));
        const cv::WriteResult w = cv::ReplaceFileContents(file, bytes);
        if (!w.ok)
            throw cv::RaisedError(w.errorNumber, QStringLiteral("CreateButtonAlpha"), w.message + QStringLiteral(": ") + file);
    });
}

void PageCompositor::CreateButtonAlphaPaint(cv::ImageControl& map, int theButton, const cv::ImageControl& lead, int x,
    int y, bool paintAsBox)
{
    // Button 7 is drawn as grey 7. The limit keeps the value within a byte, and 255 is also the
    // white of the ground.
    const int g = std::min(theButton, 255);
    const cv::ImageBitmap own = lead.ImageHandle();
    if (own.isNull())
        return;
    // A part that begins beyond the right or bottom edge is skipped. One that begins left of or
    // above the page has a negative position and goes on to the blend.
    if (!(map.ImageWidth() > x && map.ImageHeight() > y))
        return;
    QImage mask(own.width(), own.height(), QImage::Format_Grayscale8);
    if (paintAsBox || own.alpha.isNull()) {
        mask.fill(255);
    } else {
        for (int yy = 0; yy < own.height(); ++yy) {
            const uchar* a = own.alpha.constScanLine(yy);
            uchar* m = mask.scanLine(yy);
            // The mask is either full or nothing, because a mixed grey would name a different
            // button: 7 blended half and half with white gives 131. Even a faint pixel therefore
            // counts wholly as the button's.
            for (int xx = 0; xx < own.width(); ++xx)
                m[xx] = a[xx] != 0 ? 255 : 0;
        }
    }
    cv::ImageControl fill;
    Check(fill.CreateImage(own.width(), own.height(), 32));
    Check(fill.FillImage(cv::MakeRgbLong(g, g, g)));
    cv::ImageBitmap m;
    m.color = cv::GreyIndexed(mask);
    m.bitsPerPixel = 8;
    Check(map.BlendThroughMask(x, y, own.width(), own.height(), fill.ImageHandle(), 0, 0, m));
}

} // namespace cv::menu
