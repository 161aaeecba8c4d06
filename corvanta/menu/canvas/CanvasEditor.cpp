/*
 * Turns mouse, key and object-list events into changes to a menu page and to the marks drawn over
 * it. A press runs the hit test, selects what it finds and arms a drag, or a turn when the pointer
 * rests on the rotate handle; moves then shift the box or the outline until the release or Escape.
 * The compositor's ItemToDrag is the shared sign that such a gesture is running, and EndDrag
 * clears it. Selecting works from the control's box and brings the frame, handles, menu and list
 * row into step. Edits change the page first and then go through EnableSaveButton, which asks the
 * host for an undo point.
 */
#include "CanvasEditor.h"

#include "Clock.h"
#include "ErrorReport.h"
#include "ImageControl.h"
#include "RaisedError.h"
#include "mdlImageFile.h"
#include "mdlSettings.h"

#include <cmath>

namespace cv::menu {

namespace {

// Ties go to the even neighbour under the default rounding mode: 2.5 gives 2 and 3.5 gives 4. Hit
// testing and dragging share it, so both turn a twip position into the same pixel.
int RoundHalfEven(double v)
{
    return int(std::nearbyint(v));
}

// Blanks at both ends go; line breaks are kept for the row's own joining.
QString TrimBlanks(const QString& s)
{
    // The two indices close in on the text from both ends: "  ab " has size 5, a stops at 2 and b
    // at 4, and mid(2, 2) is "ab". A text of blanks ends with a equal to b and gives an empty
    // string.
    qsizetype a = 0, b = s.size();
    while (a < b && s.at(a) == QLatin1Char(' '))
        ++a;
    while (b > a && s.at(b - 1) == QLatin1Char(' '))
        --b;
    return s.mid(a, b - a);
}

QString Number(double v)
{
    // Seven significant digits are about what a float holds, so the noise of the division is cut:
    // 250 / 15 shows as 16.66667, and 300 / 15 as plain 20.
    return QString::number(float(v), 'g', 7);
}

// These keys must match the ones PopulateObjectList writes, because SetSelectedItem finds an
// object's row by key and index together.
const char* IconKey(FrontPageItemType kind)
{
    switch (kind) {
    case ItemPicture: return "camera";
    case ItemShape: return "shape";
    case ItemText: return "font";
    case ItemButton: return "button";
    default: return "blank";
    }
}

// Releases the flag however the selection ends.
struct DontPaintGuard {
    // The destructor writes false rather than the earlier value, so guards on one page must not be
    // nested: the inner one would end the outer one's hold.
    explicit DontPaintGuard(MenuPage& p) : page(p) { page.DontPaintMe = true; }
    ~DontPaintGuard() { page.DontPaintMe = false; }
    MenuPage& page;
};

// Turns an exception from f into an error report, so that the caller's next lines still run; what
// f changed before the throw stays changed. A RaisedError keeps its own number, while other
// standard exceptions are reported as ErrInvalidProcedureCall.
template<class F> void Reported(const QString& procedure, F&& f)
{
    try {
        f();
    } catch (const cv::RaisedError& e) {
        cv::ReportError(procedure, int(e.number()), e.description());
    } catch (const std::exception& e) {
        cv::ReportError(procedure, cv::ErrInvalidProcedureCall, QString::fromUtf8(e.what()));
    }
}

} // namespace

CanvasEditor::CanvasEditor(MenuPage& page, PageCompositor& compositor, CanvasHost& host)
    : m_page(page), m_compositor(compositor), m_host(host)
{
    SetMenuFor(ItemBackground);
}

// The reference leads to the page's own control, so writing left, top, width or height through it
// moves or resizes the object itself.
CanvasControl& CanvasEditor::Box(ObjectRef item)
{
    return m_page.Control(item.kind, item.index);
}

const CanvasControl& CanvasEditor::Box(ObjectRef item) const
{
    return m_page.Control(item.kind, item.index);
}

void CanvasEditor::StartPainting()
{
    m_compositor.StartPainting();
}

// --- Hit testing -------------------------------------------------------------------

std::optional<ObjectRef> CanvasEditor::HitTest(float X, float Y, bool hover, bool* failed) const
{
    const MenuPage& p = m_page;
    // The paint list is in pixels, while the point arrives in twips. At 15 twips per pixel, 100
    // twips become 6.67 and so pixel 7.
    const int x = RoundHalfEven(X / twipsPerPixelX), y = RoundHalfEven(Y / twipsPerPixelY);
    // A read outside the bitmap: transparent in a click, the end in hover.
    bool readFailed = false;
    auto opaque = [&](const cv::ImageControl* lead, int px, int py) {
        // A missing image counts as -1, the same as a failed read, so both set readFailed. An
        // alpha of 0 is a good read of a transparent pixel and lets the walk go on to the entry
        // below.
        const int a = lead ? lead->PixelAlpha(px, py) : -1;
        if (a < 0) {
            readFailed = true;
            return false;
        }
        return a != 0;
    };
    // The last entry lies on top, so walking backwards makes the first hit the topmost object. The
    // count is capped at the array's size to keep the index inside PaintList.
    for (int i = std::min(m_compositor.PaintListCount, kPaintListSize) - 1; i >= 0; --i) {
        const PaintListEntry& e = m_compositor.PaintList[size_t(i)];
        // Both edges count as inside: an entry with left 5 and width 10 accepts x from 5 to 15.
        if (!(e.left <= x && x <= e.left + e.width && e.top <= y && y <= e.top + e.height))
            continue;
        const int n = e.itemIndex;
        if (n < 0 || n >= kObjectSlots)
            continue;
        const FrontPageItemType kind = e.itemKind == 1 ? ItemPicture : e.itemKind == 2 ? ItemShape : ItemText;
        const cv::ImageControl* lead = p.Layers(kind, n);
        bool hit = false;
        if (kind == ItemPicture) {
            const PictureInfo& r = p.FrontPagePictures[n];
            // A picture without alpha, edge or rotation fills its box, so the box test is enough
            // and no pixel is read. Otherwise the pixel decides, one less than the offset in the
            // box on both axes; at x equal to e.left that is column -1.
            hit = (!r.hasAlpha && !r.edge && !r.rotate.rotate) || opaque(lead, x - e.left - 1, y - e.top - 1);
        } else if (kind == ItemShape) {
            hit = opaque(lead, x - e.left - 1, y - e.top - 1);
        } else {
            // Letters have thin strokes, so a text is hit when one of 7 by 7 pixels is opaque. The
            // square is centred on the pixel the other kinds would read, x - e.left - 1, and
            // reaches 3 pixels to either side.
            for (int px = x - e.left - 4; px <= x - e.left + 2 && !hit; ++px)
                for (int py = y - e.top - 4; py <= y - e.top + 2 && !hit; ++py) {
                    hit = opaque(lead, px, py);
                    // This leaves the inner loop alone. The outer loop may go on and even find an
                    // opaque pixel, but readFailed stays set, so the check after the loops still
                    // ends the hover test without a result.
                    if (hover && readFailed)
                        break;
                }
        }
        if (hover && readFailed) {
            if (failed)
                *failed = true;
            return std::nullopt;
        }
        readFailed = false;
        if (!hit)
            continue;
        const bool partOfButton = kind == ItemPicture ? p.FrontPagePictures[n].partOfButton
            : kind == ItemShape                       ? p.FrontPageShapes[n].partOfButton
                                                      : p.FrontPageTexts[n].partOfButton;
        if (partOfButton) {
            // A button is not in the paint list itself; its picture, shape and text are. The
            // part's index is looked up among the loaded buttons, and the lowest button holding it
            // stands for the part. If none does, the part is returned as an object of its own.
            for (int b = 0; b < kObjectSlots; ++b) {
                if (!p.IsLoaded(ItemButton, b))
                    continue;
                const ButtonInfo& r = p.FrontPageButtons[b];
                const int part = kind == ItemPicture ? r.picture : kind == ItemShape ? r.shape : r.text;
                if (part == n)
                    return ObjectRef {ItemButton, b};
            }
        }
        return ObjectRef {kind, n};
    }
    return std::nullopt;
}

// Hovering changes the pointer and the brackets, while a click changes the selection and arms a
// drag. The click branch reports its errors to the user; the hover branch drops them, as it runs
// on mouse moves.
void CanvasEditor::ImageClicked(MouseButton button, float X, float Y, bool hover)
{
    if (hover) {
        // Any failure leaves the brackets and the pointer as they were.
        try {
            bool failed = false;
            const std::optional<ObjectRef> hit = HitTest(X, Y, true, &failed);
            if (failed)
                return;
            if (hit) {
                pointer = CanvasPointer::Move;
                m_host.SetCanvasPointer(pointer);
                // The selected object already has its frame, so it gets no brackets. For another
                // object they are set once and left alone while the mouse stays on it, which saves
                // a redraw per move.
                if (SelectedItem == hit)
                    HideLolight();
                else if (!(marks.lolightVisible && LolightItem == hit))
                    SetLolight(*hit);
            } else {
                HideLolight();
                pointer = CanvasPointer::Default;
                m_host.SetCanvasPointer(pointer);
            }
        } catch (...) {
        }
        return;
    }
    Reported(QStringLiteral("ImageClicked"), [&] {
        const std::optional<ObjectRef> hit = HitTest(X, Y, false);
        if (hit) {
            SetSelectedItem(*hit, false);
            // From here MouseMove treats the object as held. The object's corner and the pointer's
            // position are both kept from the moment of the press, so later moves work from fixed
            // values and rounding does not add up.
            m_compositor.ItemToDrag = SelectedItem;
            m_compositor.FirstTimePaintingWithDrag = true;
            dragObjectLeft = Box(*SelectedItem).left;
            dragObjectTop = Box(*SelectedItem).top;
            dragOriginX = X;
            dragOriginY = Y;
        } else {
            // SelectNothing resets the marks, the menu and the list row, but not the detail bar or
            // itemTypeSelected, so these two follow here, as they do in ObjectListRowChosen.
            SelectNothing();
            m_host.ShowDetailBar(ItemBackground, false);
            itemTypeSelected = ItemBackground;
            if (button == MouseButton::Right)
                m_host.PopupSelectedObjectMenu(X, Y);
        }
    });
}

// --- Selection ---------------------------------------------------------------------

void CanvasEditor::SetMenuFor(FrontPageItemType kind)
{
    const bool any = kind == ItemPicture || kind == ItemShape || kind == ItemText || kind == ItemButton;
    const bool button = kind == ItemButton;
    // The tests below run in menu order, and "-" stands for a separator. A picture gets "&Change
    // Picture" and then the six entries shared by the four object kinds; a kind outside those four
    // gets "&Texture" alone.
    menuItems.clear();
    if (!any)
        menuItems << QStringLiteral("&Texture");
    if (button)
        menuItems << QStringLiteral("Choose &Function") << QStringLiteral("-")
                  << QStringLiteral("&Make all buttons look like this one")
                  << QStringLiteral("&Align all buttons with this one");
    if (kind == ItemPicture)
        menuItems << QStringLiteral("&Change Picture");
    if (any)
        menuItems << QStringLiteral("C&enter") << QStringLiteral("-") << QStringLiteral("Bring to &Front")
                  << QStringLiteral("Send to &Back") << QStringLiteral("-") << QStringLiteral("&Delete");
    switch (kind) {
    case ItemPicture: menuCaption = QStringLiteral("Selected Picture"); break;
    case ItemShape: menuCaption = QStringLiteral("Selected Shape"); break;
    case ItemText: menuCaption = QStringLiteral("Selected Text"); break;
    case ItemButton: menuCaption = QStringLiteral("Selected Button"); break;
    default: menuCaption = QStringLiteral("Background"); break;
    }
}

// Makes item the selection and brings the marks, detail bar, menu and list row into line with it.
// Errors are reported inside, so callers see no exception from the lookup and must not take the
// return as proof that the selection changed.
void CanvasEditor::SetSelectedItem(ObjectRef item, bool brandNewText)
{
    // However the selection ends, the page paints again afterwards.
    DontPaintGuard guard(m_page);
    Reported(QStringLiteral("SetSelectedItem"), [&] {
        // Looking the control up before the assignment means that a failed lookup leaves the old
        // selection and its marks as they were.
        const CanvasControl& c = Box(item); // raises for an object that is not loaded
        (void)c;
        SelectedItem = item;
        SetHighlight(true);
        const QString n = QString::number(item.index);
        QString caption;
        switch (item.kind) {
        case ItemPicture:
            m_host.ShowDetailBar(ItemPicture, false);
            m_page.LastSelectedPicture = item.index;
            caption = QStringLiteral("Picture: ") + n;
            break;
        case ItemShape:
            m_host.ShowDetailBar(ItemShape, false);
            m_page.LastSelectedShape = item.index;
            caption = QStringLiteral("Shape: ") + n;
            break;
        case ItemText:
            m_host.ShowDetailBar(ItemText, brandNewText);
            m_page.LastSelectedText = item.index;
            caption = QStringLiteral("Text: ") + n;
            break;
        case ItemButton: {
            m_host.ShowDetailBar(ItemButton, false);
            // While a button is being added, the button selected last stays on record instead of
            // being replaced by the new one.
            if (!AddingButton)
                m_page.LastSelectedButton = item.index;
            const ButtonInfo& r = m_page.FrontPageButtons[item.index];
            caption = QStringLiteral("Button: ") + n + QStringLiteral("     (Text: ") + QString::number(r.text)
                + QStringLiteral("  Image: ") + QString::number(r.picture) + QStringLiteral("   Shape: ")
                + QString::number(r.shape) + QLatin1Char(')');
            break;
        }
        default:
            // Leaves the lambda, not the method: the selection and frame are already set and
            // MarksChanged still runs, but itemTypeSelected, the menu and the list row keep their
            // old values.
            return;
        }
        itemTypeSelected = item.kind;
        const QString commandLine = m_host.CommandLine();
        if (commandLine == QLatin1String("OpenUpWide") || commandLine == QLatin1String("OpenUpWide5"))
            m_host.SetDesignerCaption(caption + positionText(item));
        SetMenuFor(item.kind);
        const QLatin1String key(IconKey(item.kind));
        for (int r = 0; r < objectList.size(); ++r) {
            if (objectList[r].iconKey == key && objectList[r].index == item.index) {
                // ObjectListRowChosen stores its row before it calls this method, so a selection
                // that came from the list finds the row already current and sends no second change
                // to the host.
                if (objectListCurrentRow != r) {
                    objectListCurrentRow = r;
                    m_host.ObjectListChanged();
                }
                break;
            }
        }
    });
    m_host.MarksChanged();
}

void CanvasEditor::SelectNothing()
{
    Reported(QStringLiteral("SelectNothing"), [&] {
        // Must come before SetResizeControls, which hides the handles because it finds no
        // selection.
        SelectedItem.reset();
        marks.highlightVisible = false;
        marks.rotateVisible = false;
        SetResizeControls();
        m_host.EnableObjectTools(false);
        SetMenuFor(ItemBackground);
        // The last row is "Background", as PopulateObjectList adds it after the objects.
        if (!objectList.isEmpty() && objectListCurrentRow != objectList.size() - 1) {
            objectListCurrentRow = int(objectList.size() - 1);
            m_host.ObjectListChanged();
        }
    });
    m_host.MarksChanged();
}

// The argument is not read: the frame is shown whenever something is selected, and without a
// selection the call becomes SelectNothing. Call it again after changing the box, since the marks
// are copies of its position and do not follow it.
void CanvasEditor::SetHighlight(bool)
{
    if (!SelectedItem) {
        SelectNothing();
        return;
    }
    const CanvasControl& c = Box(*SelectedItem);
    // The frame starts one pixel outside the object and is 35 twips larger than it. For left 300
    // and width 600 it runs from 285 to 920, which is 20 twips past the object's right edge at
    // 900.
    marks.highlight = QRectF(c.left - twipsPerPixelX, c.top - twipsPerPixelY, c.width + 35, c.height + 35);
    SelectedItemCenterX = float(marks.highlight.left() + marks.highlight.width() / 2);
    SelectedItemCenterY = float(marks.highlight.top() + marks.highlight.height() / 2);
    SelectedItemWidth = float(marks.highlight.width());
    SelectedItemHeight = float(marks.highlight.height());
    // The handle starts a quarter of the frame's width right of the centre, halfway to the right
    // edge, and is centred vertically on the frame. With a centre of 602.5 and a width of 635 its
    // left is 761.25.
    marks.rotateHandle = QRectF(SelectedItemCenterX + SelectedItemWidth / 4, SelectedItemCenterY - kRotateHandleTwips / 2,
        kRotateHandleTwips, kRotateHandleTwips);
    marks.rotateLine = QLineF(QPointF(SelectedItemCenterX, SelectedItemCenterY), marks.rotateHandle.center());
    marks.highlightVisible = true;
    marks.rotateVisible = true;
    m_host.EnableObjectTools(true);
    // Comes after highlightVisible is set, because the resize handles are shown for a visible
    // frame and hidden otherwise.
    SetResizeControls();
    m_host.MarksChanged();
}

void CanvasEditor::SetResizeControls()
{
    // Pictures, shapes and buttons that are not StyleLink get handles; texts do not. The order of
    // the tests matters, as SelectedItem must be known to be set before its kind or index is read.
    bool show = SelectedItem && marks.highlightVisible
        && (SelectedItem->kind == ItemPicture || SelectedItem->kind == ItemShape
            || (SelectedItem->kind == ItemButton && m_page.FrontPageButtons[SelectedItem->index].style != StyleLink));
    if (!show) {
        marks.resizeVisible = false;
        return;
    }
    const CanvasControl& c = Box(*SelectedItem);
    const double L = c.left, T = c.top, W = c.width, H = c.height;
    // The upper and left handles start 8 pixels outside the box. At 15 twips per pixel that is 120
    // of their 135 twips, so they overlap the object by one pixel, while the right and lower ones
    // start exactly at its edge.
    const double p = 8 * twipsPerPixelX, w = kResizeHandleTwips, h = kResizeHandleTwips;
    const QPointF corners[8] = {{L - p, T - p}, {L + W / 2 - w / 2, T - p}, {L + W, T - p}, {L + W, T + H / 2 - h / 2},
        {L + W, T + H}, {L + W / 2 - w / 2, T + H}, {L - p, T + H}, {L - p, T + H / 2 - h / 2}};
    for (int i = 0; i < 8; ++i)
        marks.resize[size_t(i)] = QRectF(corners[i], QSizeF(w, h));
    ShowResizeControls(true);
}

void CanvasEditor::ShowResizeControls(bool visible)
{
    marks.resizeVisible = visible;
    m_host.MarksChanged();
}

void CanvasEditor::SetLolight(ObjectRef item)
{
    const CanvasControl& c = Box(item);
    const double L = c.left, T = c.top, W = c.width, H = c.height;
    // Each arm of a bracket is 8 pixels long, 120 twips at 15 per pixel, and two arms meet in each
    // corner of the box.
    const double a = 8 * twipsPerPixelX, b = 8 * twipsPerPixelY;
    marks.lolight = {QLineF(L, T, L + a, T), QLineF(L, T, L, T + b), QLineF(L + W, T, L + W - a, T),
        QLineF(L + W, T, L + W, T + b), QLineF(L, T + H, L + a, T + H), QLineF(L, T + H, L, T + H - b),
        QLineF(L + W, T + H, L + W - a, T + H), QLineF(L + W, T + H, L + W, T + H - b)};
    marks.lolightVisible = true;
    LolightItem = item;
    m_host.MarksChanged();
}

// LolightItem keeps its value, so it says which object has brackets only while lolightVisible is
// true; ImageClicked tests the two together.
void CanvasEditor::HideLolight()
{
    if (!marks.lolightVisible)
        return;
    marks.lolightVisible = false;
    m_host.MarksChanged();
}

bool CanvasEditor::ButtonIsSelected() const
{
    return SelectedItem && SelectedItem->kind == ItemButton;
}

// Gives pixels, not twips: a control at 300, 150 that is 600 wide and high reads as pos 20,10 and
// size 40,40 at 15 twips per pixel.
QString CanvasEditor::positionText(ObjectRef item) const
{
    const CanvasControl& c = Box(item);
    return QStringLiteral("     pos: ") + Number(c.left / twipsPerPixelX) + QLatin1Char(',') + Number(c.top / twipsPerPixelY)
        + QStringLiteral("    size: ") + Number(c.width / twipsPerPixelX) + QLatin1Char(',') + Number(c.height / twipsPerPixelY);
}

// --- Gestures ------------------------------------------------------------------------

void CanvasEditor::HideSelectionMarks()
{
    // Sets the flags without telling the host; MouseMove does that once the new position is
    // stored.
    marks.resizeVisible = false;
    marks.highlightVisible = false;
    marks.rotateVisible = false;
}

void CanvasEditor::MouseDown(MouseButton button, float x, float y)
{
    m_lastMouseX = x;
    m_lastMouseY = y;
    // The pointer is Rotate because the last MouseMove found the mouse on the handle, so the press
    // needs no test of its own. It is tested first, or the press would go to the hit test and
    // could select another object.
    if (pointer == CanvasPointer::Rotate && SelectedItem) {
        BeginRotation(x, y);
        return;
    }
    ImageClicked(button, x, y, false);
    if (m_compositor.ItemToDrag) {
        // Keeps the place before the drag, which Escape puts back and MouseUp compares with to see
        // whether the object really moved.
        m_dragStartLeft = Box(*m_compositor.ItemToDrag).left;
        m_dragStartTop = Box(*m_compositor.ItemToDrag).top;
    }
}

void CanvasEditor::MouseMove(int buttons, float x, float y)
{
    if (m_compositor.paintingNow)
        return;
    // An exact match, not a bit test: with a second button held too, the value differs from Left
    // and the move counts as hovering.
    if (buttons != int(MouseButton::Left)) {
        if (marks.rotateVisible && marks.rotateHandle.adjusted(0, 0, 1, 1).contains(QPointF(x, y))) {
            pointer = CanvasPointer::Rotate;
            m_host.SetCanvasPointer(pointer);
        } else {
            // Also the way back from the Rotate pointer: the hover test sets Move or Default again
            // once the mouse has left the handle.
            ImageClicked(MouseButton::Left, x, y, true);
        }
        return;
    }
    const std::optional<ObjectRef> dragged = m_compositor.ItemToDrag;
    if (!dragged)
        return;
    // Tested before the rotating branch, so the lock holds for turning as well as for dragging.
    // The notice starts once the pointer is more than 10 pixels from the drag origin on one axis,
    // and is not started again while it blinks.
    if (LockStuff) {
        if (m_host.LockBlinkRunning())
            return;
        if (std::abs(x - dragOriginX) > 10 * twipsPerPixelX || std::abs(y - dragOriginY) > 10 * twipsPerPixelY)
            m_host.StartLockBlink();
        return;
    }
    // A move event at an unchanged position would cost a needless paint.
    if (x == m_lastMouseX && y == m_lastMouseY)
        return;
    m_lastMouseX = x;
    m_lastMouseY = y;
    if (rotating) {
        ShowRotatingBox(x, y, true);
        return;
    }
    HideSelectionMarks();
    HideLolight();
    // The distance from the press is added to the object's place at the press and rounded to whole
    // pixels. An object at 300 pressed at 1000 and dragged to 1100 gives 400 / 15 = 26.67, so
    // pixel 27 or 405 twips.
    int left = RoundHalfEven((x - dragOriginX + dragObjectLeft) / twipsPerPixelX);
    int top = RoundHalfEven((y - dragOriginY + dragObjectTop) / twipsPerPixelY);
    CanvasControl& c = Box(*dragged);
    // The grid has steps of 15 pixels: 27 becomes 15, and -20 becomes -15.
    if (m_compositor.ShowGrid) {
        // C++'s remainder takes the sign of the dividend: negative places
        // snap up towards 0.
        left -= left % 15;
        top -= top % 15;
        // Within one grid cell the snapped place stays the same, so there is nothing to store or
        // paint. The comparison can be exact because both sides come from the same whole-pixel
        // product once the object has been snapped.
        if (float(left * twipsPerPixelX) == c.left && float(top * twipsPerPixelY) == c.top)
            return;
    }
    c.left = float(left * twipsPerPixelX);
    c.top = float(top * twipsPerPixelY);
    // The parts of a button have controls of their own and must be laid out again when its box
    // moves.
    if (dragged->kind == ItemButton)
        m_host.PositionButtonStuff(dragged->index, false);
    m_host.MarksChanged();
    if (!m_compositor.paintingNow)
        StartPainting();
}

// Call this at the end of a drag or turn. While ItemToDrag is set, MouseMove goes on moving the
// object and Escape still finds a gesture to undo.
void CanvasEditor::EndDrag()
{
    m_compositor.ItemToDrag.reset();
    m_compositor.leadImageBeforeObjectDrag.SetImageHandle({});
}

void CanvasEditor::MouseUp(MouseButton button, float x, float y)
{
    if (const std::optional<ObjectRef> item = m_compositor.ItemToDrag) {
        if (rotating) {
            rotating = false;
            // The host applies the turn first; then the outline goes and SetSelectedItem builds
            // the frame and handles again from the box.
            m_host.ApplyRotationPanel();
            ShowRotatingBox(x, y, false);
            SetSelectedItem(*item, false);
            EnableSaveButton(true, true);
        } else {
            SetSelectedItem(*item, false);
            // The last MouseMove has already asked for a paint at its own position, so another is
            // needed only when the release came somewhere else.
            if (x != m_lastMouseX || y != m_lastMouseY)
                StartPainting();
            const CanvasControl& c = Box(*item);
            // A plain click selects without moving, and must not mark the page as changed or take
            // an undo point.
            if (c.left != m_dragStartLeft || c.top != m_dragStartTop)
                EnableSaveButton(true, true);
        }
    }
    EndDrag();
    if (button == MouseButton::Right)
        m_host.PopupSelectedObjectMenu(x, y);
}

// Needs a selection, which MouseDown checks before the call. Sets ItemToDrag without going through
// ImageClicked, so MouseMove, MouseUp and Escape handle the turn as a running gesture.
void CanvasEditor::BeginRotation(float x, float y)
{
    const ObjectRef item = *SelectedItem;
    m_compositor.ItemToDrag = item;
    const CanvasControl& c = Box(item);
    rotatingBox = mdlRotate::RotatingBox();
    rotatingBox.BoxWidth = c.width;
    rotatingBox.BoxHeight = c.height;
    rotatingBox.BoxCenterX = c.left + c.width / 2;
    rotatingBox.BoxCenterY = c.top + c.height / 2;
    rotatingBox.HandleSize = float(marks.rotateHandle.width());
    mdlRotate::SetupRotatingBox(rotatingBox, x, y);
    marks.resizeVisible = false;
    marks.highlightVisible = false;
    const RotateInfo& r = item.kind == ItemPicture ? m_page.FrontPagePictures[item.index].rotate
        : item.kind == ItemShape                   ? m_page.FrontPageShapes[item.index].rotate
        : item.kind == ItemText                    ? m_page.FrontPageTexts[item.index].rotate
                                                   : m_page.FrontPageButtons[item.index].rotate;
    // The stored angle is in hundredths, so 4500 becomes 45. ShowRotatingBox takes this offset
    // away from the drag angle before it shows the result.
    rotatingOffset = float(mdlImageFile::GetRotateAngle(r)) / 100;
    rotating = true;
    m_host.ShowRotatePanel(item.kind);
    ShowRotatingBox(x, y, true);
}

void CanvasEditor::ShowRotatingBox(float x, float y, bool visible)
{
    // Hiding touches the outline alone and ignores x and y, which is why Escape can pass zeros.
    // The rotate handle stays where the turn left it until SetHighlight places it again.
    if (!visible) {
        if (marks.rotatingVisible) {
            marks.rotatingVisible = false;
            m_host.MarksChanged();
        }
        return;
    }
    mdlRotate::RotatedBoxCorners(rotatingBox, x, y);
    const double size = marks.rotateHandle.width();
    marks.rotateHandle = QRectF(rotatingBox.HandleX, rotatingBox.HandleY, size, size);
    marks.rotateLine = QLineF(QPointF(rotatingBox.BoxCenterX, rotatingBox.BoxCenterY), marks.rotateHandle.center());
    // The remainder closes the outline: the fourth line runs from corner 3 back to corner 0.
    for (int i = 0; i < 4; ++i)
        marks.rotating[size_t(i)] = QLineF(rotatingBox.Corner[size_t(i)], rotatingBox.Corner[size_t((i + 1) % 4)]);
    marks.rotateVisible = true;
    marks.rotatingVisible = true;
    // Brings the angle to 0 to 180 with a side. 90 stays 90 on the left, 375 becomes 15 on the
    // left, 200 becomes 160 on the right, and -30 becomes 30 on the right.
    float a = rotatingBox.DragAngle - rotatingOffset;
    if (a > 360)
        a -= 360;
    bool left = true;
    if (!(a >= 0 && a <= 180)) {
        left = false;
        a = a >= 0 ? 360 - a : -a;
    }
    m_host.ShowRotation(QString::number(double(a), 'f', 1), left);
    m_host.MarksChanged();
}

void CanvasEditor::KeyDown(CanvasKey key, bool ctrl, bool, bool)
{
    switch (key) {
    case CanvasKey::Escape: {
        // A resize is tested first because it works on the selection and does not depend on
        // ItemToDrag, which the code below needs.
        if (Resizing && SelectedItem) {
            // The handle lets go; the bitmap never changed.
            CanvasControl& c = Box(*SelectedItem);
            c.top = resizeStartTop;
            c.left = resizeStartLeft;
            c.width = resizeStartWidth;
            c.height = resizeStartHeight;
            SetHighlight(true);
            Resizing = false;
            return;
        }
        const std::optional<ObjectRef> item = m_compositor.ItemToDrag;
        if (!item)
            return;
        if (rotating) {
            // Turning changed marks and not the object's box, so unlike a drag it leaves no
            // position to put back.
            ShowRotatingBox(0, 0, false);
            rotating = false;
        } else {
            CanvasControl& c = Box(*item);
            c.left = m_dragStartLeft;
            c.top = m_dragStartTop;
            if (item->kind == ItemButton)
                m_host.PositionButtonStuff(item->index, false);
        }
        SetSelectedItem(*item, false);
        // With ItemToDrag empty, further moves with the button still down do nothing, and the
        // later release neither selects nor saves.
        EndDrag();
        StartPainting();
        return;
    }
    case CanvasKey::B:
        cmdBringToFront_Click(1);
        StartPainting();
        return;
    case CanvasKey::F:
        cmdBringToFront_Click(0);
        StartPainting();
        return;
    case CanvasKey::Left:
    case CanvasKey::Right:
    case CanvasKey::Up:
    case CanvasKey::Down: {
        if (!SelectedItem)
            return;
        // Steps are in pixels: 1, or 15 with Ctrl, which is 225 twips at 15 per pixel. The grid is
        // not consulted, so the arrows can place an object between grid lines.
        const int step = ctrl ? 15 : 1;
        CanvasControl& c = Box(*SelectedItem);
        if (key == CanvasKey::Left)
            c.left -= float(step * twipsPerPixelX);
        else if (key == CanvasKey::Right)
            c.left += float(step * twipsPerPixelX);
        else if (key == CanvasKey::Up)
            c.top -= float(step * twipsPerPixelY);
        else
            c.top += float(step * twipsPerPixelY);
        if (SelectedItem->kind == ItemButton)
            m_host.PositionButtonStuff(SelectedItem->index, false);
        SetHighlight(true);
        StartPainting();
        EnableSaveButton(true, true);
        return;
    }
    default:
        return;
    }
}

void CanvasEditor::KeyUp(CanvasKey key, bool ctrl, bool shift, bool alt)
{
    // Delete counts only without modifiers, and the host's tool state decides whether deleting is
    // allowed at the moment.
    if (key == CanvasKey::Delete && !ctrl && !shift && !alt) {
        if (m_host.DeleteToolEnabled())
            m_host.DeleteSelectedObject();
    } else if (key == CanvasKey::F7 && ctrl && shift && !alt) {
        m_host.OpenWorkingFolder();
    }
}

void CanvasEditor::DropFiles(const QStringList& files)
{
    if (files.isEmpty())
        return;
    // A dropped file is always a new plain picture: no armed picture
    // command takes it.
    ChangeExistingPicture = false;
    ChangeButtonPicture = false;
    m_host.AddPicture(files.first());
}

void CanvasEditor::DropperOver(int swatch, float x, float y)
{
    const int px = RoundHalfEven(x / twipsPerPixelX), py = RoundHalfEven(y / twipsPerPixelY);
    // A negative value means that no colour could be read at the point; the swatch then keeps what
    // it shows.
    const cv::RgbLong color = m_compositor.leadPaint.PixelColor(px, py);
    if (color >= 0)
        m_host.ShowSwatchColor(swatch, color);
}

void CanvasEditor::DropperDropped(int swatch)
{
    m_host.SelectColor(swatch);
}

void CanvasEditor::CanvasResized(int width, int height)
{
    if (m_page.DesignerMode == ModeDvdMenu) {
        // A DVD page has a fixed size, 720 by 576 when VideoType is not 0 and 720 by 480
        // otherwise. SetSize is called only for a different size, so a resize event that already
        // has the right one ends here.
        const int h = Preferences.VideoType != 0 ? 576 : 480;
        if (width != 720 || height != h)
            m_host.SetSize(720, h);
        return;
    }
    m_host.ShowPageSize(width, height);
    // While a page is loading, the size is shown but nothing is rebuilt, painted or saved, so
    // loading does not look like an edit.
    if (m_page.LoadingFrontPage)
        return;
    m_compositor.CreateBackground(false);
    // An untiled background image has to be loaded again for the new size. The flag is set before
    // StartPainting, so that the paint can see it.
    if (!m_page.BackgroundFill.imageTile)
        m_page.NeedToLoadBackground = true;
    m_compositor.CreateCDGuide();
    StartPainting();
    EnableSaveButton(true, true);
}

// --- Object list and stacking ----------------------------------------------------------

void CanvasEditor::PopulateObjectList()
{
    // The list is drawn again however the rebuild ends.
    struct Redraw {
        CanvasHost& host;
        ~Redraw() { host.ObjectListChanged(); }
    } redraw {m_host};
    Reported(QStringLiteral("PopulateObjectList"), [&] {
        std::optional<ObjectListRow> current;
        // The row is remembered by its content, because row numbers shift when objects are added,
        // deleted or restacked.
        if (objectListCurrentRow >= 0 && objectListCurrentRow < objectList.size())
            current = objectList[objectListCurrentRow];
        objectList.clear();
        objectListCurrentRow = -1;
        auto add = [&](const QString& text, const char* key, int index) {
            QString t = text;
            // A text of several lines has to fit one row, so its line breaks become blanks.
            t.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
            objectList.append({t, QString::fromLatin1(key), index});
        };
        // Both order lists hold the topmost object last, so reading them backwards puts it first.
        // Buttons come before the other objects whatever their age.
        for (qsizetype i = m_page.PaintButtonsOrder.size() - 1; i >= 0; --i) {
            const int b = m_page.PaintButtonsOrder[i];
            const int t = m_page.FrontPageButtons[b].text;
            // A button is listed under the text of its text part; an index outside the slots gives
            // an empty caption instead of a read past the array.
            add(t >= 0 && t < kObjectSlots ? TrimBlanks(m_page.FrontPageTexts[t].text.text) : QString(), "button", b);
        }
        for (qsizetype i = m_page.PaintObjectsOrder.size() - 1; i >= 0; --i) {
            const ObjectRef o = m_page.PaintObjectsOrder[i];
            if (o.kind == ItemPicture)
                add(QStringLiteral("picture"), "camera", o.index);
            else if (o.kind == ItemText)
                add(TrimBlanks(m_page.FrontPageTexts[o.index].text.text), "font", o.index);
            else if (o.kind == ItemShape)
                add(QStringLiteral("shape"), "shape", o.index);
        }
        add(QStringLiteral("Background"), "blank", 0);
        if (current) {
            for (int r = 0; r < objectList.size(); ++r) {
                if (objectList[r].iconKey == current->iconKey && objectList[r].index == current->index) {
                    // Selects the remembered object again at its new row. If it is gone, the
                    // current row stays -1 and SelectedItem is not touched here.
                    ObjectListRowChosen(r);
                    break;
                }
            }
        }
    });
}

void CanvasEditor::ObjectListRowChosen(int row)
{
    // Stored before the range check, so -1 is kept as "none", and before SetSelectedItem, which
    // compares its row with this value.
    objectListCurrentRow = row;
    if (row < 0 || row >= objectList.size())
        return;
    const ObjectListRow& r = objectList[row];
    try {
        if (r.iconKey == QLatin1String("blank")) {
            SelectNothing();
            m_host.ShowDetailBar(ItemBackground, false);
            itemTypeSelected = ItemBackground;
            return;
        }
        const FrontPageItemType kind = r.iconKey == QLatin1String("camera") ? ItemPicture
            : r.iconKey == QLatin1String("font")                           ? ItemText
            : r.iconKey == QLatin1String("shape")                          ? ItemShape
            : r.iconKey == QLatin1String("button")                         ? ItemButton
                                                                           : ItemNone;
        // The list may be older than the page, so the object is checked before it is selected.
        if (kind != ItemNone && m_page.IsLoaded(kind, r.index))
            SetSelectedItem({kind, r.index}, false);
    } catch (...) {
        // A row whose object is gone selects nothing.
    }
}

void CanvasEditor::SetZOrders()
{
    // Each control in turn is sent beneath all others, so the list, topmost
    // first, is the order of sending: buttons and texts by index, then per z
    // number from the highest down its picture, then its shape.
    controlStacking.clear();
    for (const FrontPageItemType kind : {ItemButton, ItemText})
        for (int i = 0; i < kObjectSlots; ++i)
            if (m_page.IsLoaded(kind, i))
                controlStacking.append({kind, i});
    for (qint32 z = m_page.HighestZ; z >= m_page.LowestZ; --z) {
        for (const FrontPageItemType kind : {ItemPicture, ItemShape}) {
            for (int i = 0; i < kObjectSlots; ++i) {
                if (m_page.IsLoaded(kind, i) && m_page.Control(kind, i).z == z) {
                    controlStacking.append({kind, i});
                    // One picture and one shape are taken per z number, so z must be unique within
                    // a kind: of two pictures sharing a number, the one with the lower index is
                    // listed.
                    break;
                }
            }
        }
    }
}

// Index 0 brings the selection to the front and other values send it to the back. As the end of
// the order is the top, front means append: from 3, 5, 7 with 5 selected, 0 gives 3, 7, 5 and 1
// gives 5, 3, 7.
void CanvasEditor::cmdBringToFront_Click(int index)
{
    Reported(QStringLiteral("cmdBringToFront"), [&] {
        if (!SelectedItem)
            return;
        const ObjectRef s = *SelectedItem;
        if (s.kind == ItemButton) {
            QList<int>& order = m_page.PaintButtonsOrder;
            order.removeOne(s.index);
            if (index != 0 && !order.isEmpty())
                order.prepend(s.index);
            else
                order.append(s.index);
        } else if (s.kind == ItemPicture || s.kind == ItemShape || s.kind == ItemText) {
            QList<ObjectRef>& order = m_page.PaintObjectsOrder;
            order.removeOne(s);
            if (index != 0 && !order.isEmpty())
                order.prepend(s);
            else
                order.append(s);
        } else {
            return;
        }
        // The keys can restack an object in the middle of a drag, so the next paint is treated as
        // the drag's first, just as after the press.
        if (m_compositor.ItemToDrag)
            m_compositor.FirstTimePaintingWithDrag = true;
        EnableSaveButton(true, true);
        StartPainting();
        // Runs last, as it reads the new order and then selects the object again at its new row.
        PopulateObjectList();
    });
}

// --- Change hook ------------------------------------------------------------------------

void CanvasEditor::EnableSaveButton(bool enabled, bool needToSaveUndoPoint)
{
    // Call this after the change has been made. While an undo is being carried out no new undo
    // point is taken, or going back would itself add steps to go back through.
    m_host.EnableSaveTool(enabled);
    if (needToSaveUndoPoint && !m_page.undoing)
        m_host.SaveUndoPoint();
}

void CanvasEditor::somethingChanged()
{
    // Filling the settings panel sets its fields too; without this check, that would count as an
    // edit and take an undo point.
    if (LoadingSettingsPanel)
        return;
    EnableSaveButton(true, true);
}

} // namespace cv::menu
