// Resizing the selection with its eight handles (with the notice for a
// rotated object and its two timers), rendering an object again, and the
// arranging commands: aligning, spacing, centring and matching buttons.
#include "CanvasEditor.h"

#include "Clock.h"
#include "ErrorReport.h"
#include "ObjectRenderers.h"
#include "Prompt.h"
#include "RaisedError.h"
#include "mdlRaredoPageRecords.h"

#include <algorithm>
#include <cmath>

namespace cv::menu {

namespace {

// Indexed by handle number, in the same order as marks.resize. The letters say which edges a
// handle moves and are tested one by one: "RD" moves the right and the bottom edge, "U" the top
// edge alone.
constexpr const char* kHandleTags[8] = {"UL", "U", "UR", "R", "RD", "D", "DL", "L"};

// With the grid on an amount moves by whole steps of 15 pixels only.
float GridAmount(float d, bool grid)
{
    // fmod keeps the sign, so the amount shrinks towards zero: 37 gives 30, -37 gives -30 and 14
    // gives 0. The amount is rounded, not the position, so an edge at 7 moves to 22 and not to 15.
    return grid ? d - std::fmod(d, 15.0f) : d;
}

} // namespace

CanvasEditor::~CanvasEditor() = default;

// --- Resizing ------------------------------------------------------------------------------

int CanvasEditor::ResizeHandleAt(float x, float y) const
{
    if (!marks.resizeVisible)
        return -1;
    // Each handle is taken one unit larger to the right and below. Where two overlap, the lower
    // number wins.
    for (int i = 0; i < 8; ++i)
        if (marks.resize[size_t(i)].adjusted(0, 0, 1, 1).contains(QPointF(x, y)))
            return i;
    return -1;
}

// Begins a resize, or shows the notice for a rotated object. Without a selection or a valid
// handle, such as the -1 of ResizeHandleAt, it only refreshes the resize controls.
void CanvasEditor::ResizeMouseDown(int handle, float x, float y)
{
    if (!SelectedItem || handle < 0 || handle > 7) {
        SetResizeControls();
        return;
    }
    const ObjectRef item = *SelectedItem;
    const RotateInfo& rotate = item.kind == ItemPicture ? m_page.FrontPagePictures[size_t(item.index)].rotate
        : item.kind == ItemShape                        ? m_page.FrontPageShapes[size_t(item.index)].rotate
        : item.kind == ItemText                         ? m_page.FrontPageTexts[size_t(item.index)].rotate
                                                        : m_page.FrontPageButtons[size_t(item.index)].rotate;
    const CanvasControl& c = Box(item);
    // Both conditions are needed: while the host does not show the Rotate category, a rotated
    // object is resized like any other.
    if (rotate.rotate && m_host.RotateCategoryShown()) {
        // No resize: the notice points at the Rotate category instead.
        const float nw = float(kCantRotateWidth * twipsPerPixelX), nh = float(kCantRotateHeight * twipsPerPixelY);
        // The notice is centred on the object and then pushed back onto the page. An object at
        // left 0 with width 1000 and a notice 3000 wide gives -1000, which becomes 0.
        float left = c.left + c.width / 2 - nw / 2;
        float top = c.top + c.height / 2 - nh / 2;
        if (top < 0)
            top = 0;
        if (left < 0)
            left = 0;
        if (left + nw > m_page.formWidth)
            left = m_page.formWidth - nw;
        if (top + nh > m_page.formHeight)
            top = m_page.formHeight - nh;
        marks.cantRotate = QRectF(left, top, nw, nh);
        marks.cantRotateVisible = true;
        m_host.ShowRotateCategory(item.kind == ItemText);
        cantRotateBlinkCount = 0;
        // The timer is made once and reused, so the count is reset above on every press. Odd ticks
        // light the check and even ones clear it; the eleventh tick, after about 3.3 seconds,
        // stops the timer and leaves the check unlit.
        if (!m_cantRotateBlink) {
            m_cantRotateBlink = cv::CurrentClock().CreateTimer();
            m_cantRotateBlink->SetInterval(300);
            m_cantRotateBlink->OnTick([this] {
                ++cantRotateBlinkCount;
                if (cantRotateBlinkCount > 10) {
                    m_cantRotateBlink->Stop();
                    m_host.FlashRotateCheck(false);
                } else {
                    m_host.FlashRotateCheck(cantRotateBlinkCount % 2 == 1);
                }
            });
        }
        m_cantRotateBlink->SetEnabled(true);
        m_host.MarksChanged();
        // Leaving before Resizing is set makes ResizeMouseMove ignore the rest of this drag.
        return;
    }
    const QRectF& h = marks.resize[size_t(handle)];
    // Where inside the handle the mouse took hold. The move subtracts it, so the edge does not
    // jump by that distance at the first move.
    resizeGrabX = float(x - h.left());
    resizeGrabY = float(y - h.top());
    resizeMoved = false;
    Resizing = true;
    resizeStartTop = c.top;
    resizeStartLeft = c.left;
    resizeStartWidth = c.width;
    resizeStartHeight = c.height;
}

// Changes only the box and its highlight while the mouse moves; the object is rendered again in
// ResizeMouseUp. Positions are kept in twips, while limits and grid steps are worked out in
// pixels.
void CanvasEditor::ResizeMouseMove(int handle, float x, float y)
{
    if (!Resizing || !SelectedItem || handle < 0 || handle > 7)
        return;
    const QLatin1String tag(kHandleTags[handle]);
    const ObjectRef item = *SelectedItem;
    const bool grid = m_compositor.ShowGrid;
    const double tx = twipsPerPixelX, ty = twipsPerPixelY;
    const float W = float(m_page.formWidth / tx), H = float(m_page.formHeight / ty);
    // Each step that fails is skipped and the next one runs.
    auto step = [](auto&& f) {
        // An exception ends only the step it occurs in. What that step had already written to the
        // box stays.
        try {
            f();
        } catch (...) {
        }
    };
    // The amount is measured from where the handle is now, not from where the drag began. The box
    // changes with each move, so the handles have to follow it or the same distance would be added
    // again.
    const QRectF& hb = marks.resize[size_t(handle)];
    // Tells the proportional step which side leads. Corner handles end with true, so there the
    // width leads; only "U" and "D" let the height lead.
    bool lastHorizontal = false;
    float bottom0 = 0;
    step([&] {
        resizeMoved = true;
        CanvasControl& c = Box(item);
        float dy = float((y - hb.top() - resizeGrabY) / ty);
        const float top = float(c.top / ty), height = float(c.height / ty);
        // The bottom edge before this move, kept for the proportional step, which may change the
        // height again.
        bottom0 = top + height;
        if (tag.contains(QLatin1Char('D'))) {
            // The box keeps at least 8 pixels and its bottom stays 3 pixels inside the page: on a
            // page 480 high it stops at 477. The grid rounding comes after the limits and only
            // shortens the amount, so it cannot push a box past a limit it was within.
            if (height + dy < 8)
                dy = 8 - height;
            if (top + height + dy > H - 3)
                dy = H - 3 - top - height;
            dy = GridAmount(dy, grid);
            c.height = float((height + dy) * ty);
        } else if (tag.contains(QLatin1Char('U'))) {
            // Top and height change by opposite amounts, so the bottom edge stays put. With top 5
            // and an amount of -20, the amount becomes -5: top 0 and 5 pixels more height.
            if (top + dy < 0)
                dy = -top;
            if (height - dy < 8)
                dy = height - 8;
            dy = GridAmount(dy, grid);
            c.top = float((top + dy) * ty);
            c.height = float((height - dy) * ty);
        }
        lastHorizontal = false;
    });
    step([&] {
        CanvasControl& c = Box(item);
        float dx = float((x - hb.left() - resizeGrabX) / tx);
        const float left = float(c.left / tx), width = float(c.width / tx);
        if (tag.contains(QLatin1Char('R'))) {
            if (width + dx < 8)
                dx = 8 - width;
            if (left + width + dx > W - 3)
                dx = W - 3 - left - width;
            dx = GridAmount(dx, grid);
            c.width = float((width + dx) * tx);
            lastHorizontal = true;
        } else if (tag.contains(QLatin1Char('L'))) {
            // As with the top edge, left and width change by opposite amounts and the right edge
            // stays put.
            if (width - dx < 8)
                dx = width - 8;
            if (left + dx < 0)
                dx = -left;
            dx = GridAmount(dx, grid);
            c.left = float((left + dx) * tx);
            c.width = float((width - dx) * tx);
            lastHorizontal = true;
        }
    });
    step([&] {
        // The picture whose proportions bind the box: the selected picture itself or the one of an
        // image button, and only if it is marked keepProportional. Otherwise it stays -1 and the
        // free size stands.
        int picture = -1;
        if (item.kind == ItemPicture && m_page.FrontPagePictures.at(size_t(item.index)).keepProportional)
            picture = item.index;
        if (item.kind == ItemButton) {
            const ButtonInfo& b = m_page.FrontPageButtons.at(size_t(item.index));
            if (b.style == StyleImage && b.picture >= 0
                && m_page.FrontPagePictures.at(size_t(b.picture)).keepProportional)
                picture = b.picture;
        }
        if (picture < 0)
            return;
        const cv::ImageControl* lead = m_page.Layers(ItemPicture, picture);
        // The raised error is caught by the step wrapper, so the size from the two steps above
        // stays and the highlight is still drawn.
        if (!lead)
            throw cv::RaisedError(kErrNoSuchElement, QStringLiteral("Resize"), QString());
        const double w = lead->FileInfoWidth(), h = lead->FileInfoHeight();
        if (w <= 0 || h <= 0)
            return;
        CanvasControl& c = Box(item);
        const double width = c.width / tx, height = c.height / ty;
        // For a 720 x 480 picture, a width of 360 gives a height of 240, and a height of 240 gives
        // a width of 360.
        if (lastHorizontal)
            c.height = float(width * h / w * ty);
        else
            c.width = float(height * w / h * tx);
        // The new height would move the bottom edge, so the top is worked out again from the old
        // bottom: 300 less a height of 240 gives 60.
        if (tag.contains(QLatin1Char('U')))
            c.top = float((bottom0 - c.height / ty) * ty);
    });
    step([&] { SetHighlight(true); });
}

// Ends the drag. A notice stays for 4 seconds counted from the release, not from the press.
void CanvasEditor::ResizeMouseUp(int)
{
    if (marks.cantRotateVisible) {
        if (!m_cantRotate) {
            m_cantRotate = cv::CurrentClock().CreateTimer();
            m_cantRotate->SetInterval(4000);
            m_cantRotate->OnTick([this] { StopCantRotate(); });
        }
        m_cantRotate->SetEnabled(true);
    }
    // A click on a handle without a move changes nothing, so it neither renders the object nor
    // marks the page changed.
    if (Resizing && resizeMoved && SelectedItem) {
        ReloadObject(*SelectedItem);
        StartPainting();
        EnableSaveButton(true, true);
    }
    Resizing = false;
}

// Both timers are made on first use and may still be null here. The check is cleared explicitly
// because the blinking can be stopped on a lit tick.
void CanvasEditor::StopCantRotate()
{
    if (m_cantRotate)
        m_cantRotate->Stop();
    marks.cantRotateVisible = false;
    if (m_cantRotateBlink)
        m_cantRotateBlink->Stop();
    m_host.FlashRotateCheck(false);
    m_host.MarksChanged();
}

// Renders an object again from its present box. A picture is loaded before its effects are
// applied, since loading it afterwards would replace the result.
void CanvasEditor::ReloadObject(ObjectRef box)
{
    ObjectRenderers& r = m_compositor.Renderers();
    switch (box.kind) {
    case ItemPicture:
        r.LoadPictureAtCorrectSize(box.index);
        r.ApplyPictureEffects(box.index);
        break;
    case ItemShape:
        r.DrawShape(box.index);
        break;
    case ItemText:
        r.LoadTextNew(box.index);
        break;
    case ItemButton: {
        const ButtonInfo& b = m_page.FrontPageButtons.at(size_t(box.index));
        const CanvasControl& c = Box(box);
        // The parts of a button have boxes of their own. They take over the button's box before
        // they are drawn, or they would be rendered at their former size.
        auto place = [&](FrontPageItemType kind, int part) {
            CanvasControl& p = m_page.Control(kind, part);
            p.left = c.left;
            p.top = c.top;
            p.width = c.width;
            p.height = c.height;
        };
        if (b.style == StyleShape) {
            place(ItemShape, b.shape);
            r.DrawShape(b.shape);
        } else if (b.style == StyleImage) {
            PictureInfo& p = m_page.FrontPagePictures.at(size_t(b.picture));
            // The button's setting wins: a rotated picture under a button that is not rotated
            // loses its rotation for good, before it is loaded.
            if (p.rotate.rotate && !b.rotate.rotate)
                p.rotate.rotate = false;
            place(ItemPicture, b.picture);
            r.LoadPictureAtCorrectSize(b.picture);
            r.ApplyPictureEffects(b.picture);
        }
        PositionButtonStuff(box.index, false);
        break;
    }
    default:
        break;
    }
}

// --- Arranging -----------------------------------------------------------------------------------

void CanvasEditor::mnuAlign_Click(int item)
{
    // Moves every other loaded button to the selected one, which stays where it is: 0 matches left
    // edges, 1 top edges and 2 horizontal centres. For 2, a reference at left 100 with width 200
    // puts a button 80 wide at 160.
    if (!ButtonIsSelected())
        return;
    const int selected = SelectedItem->index;
    const CanvasControl r = Box(*SelectedItem);
    bool any = false;
    for (int b = 0; b < kObjectSlots; ++b) {
        if (b == selected || !m_page.IsLoaded(ItemButton, b))
            continue;
        any = true;
        CanvasControl& c = m_page.Control(ItemButton, b);
        if (item == 0)
            c.left = r.left;
        else if (item == 1)
            c.top = r.top;
        else if (item == 2)
            c.left = r.left + r.width / 2 - c.width / 2;
        PositionButtonStuff(b, false);
    }
    StartPainting();
    // A change like any other: the page is marked changed and can be undone.
    if (any)
        EnableSaveButton(true, true);
}

// Spaces all loaded buttons, whatever is selected, by their left edges (0) or otherwise by their
// top edges. The edges are spaced evenly, not the gaps between buttons of different sizes.
void CanvasEditor::mnuSpacingEqual_Click(int item)
{
    QList<int> buttons;
    for (int b = 0; b < kObjectSlots; ++b)
        if (m_page.IsLoaded(ItemButton, b))
            buttons.append(b);
    // With fewer than two buttons there is nothing to space, and the division by size() - 1 below
    // relies on this.
    if (buttons.size() < 2)
        return;
    // Returns a reference, so the same helper gives the sort key and takes the new position.
    auto edge = [&](int b) -> float& {
        CanvasControl& c = m_page.Control(ItemButton, b);
        return item == 0 ? c.left : c.top;
    };
    // Buttons at the same place keep their index order.
    std::stable_sort(buttons.begin(), buttons.end(), [&](int a, int b) { return edge(a) < edge(b); });
    const double a = edge(buttons.first()), z = edge(buttons.last());
    // The outermost buttons keep their places. Edges at 100, 150 and 400 give a step of 150, so
    // the middle one moves to 250.
    const double step = (z - a) / double(buttons.size() - 1);
    for (int i = 0; i < buttons.size(); ++i) {
        edge(buttons[i]) = float(a + i * step);
        PositionButtonStuff(buttons[i], false);
    }
    StartPainting();
    SetHighlight(true);
    EnableSaveButton(true, true);
}

// Centres the selected object on the page: 0 across, 1 down, 2 both ways. Only its position
// changes, so it is not rendered again, but a button has to bring its parts along.
void CanvasEditor::mnuCenter_Click(int item)
{
    if (!SelectedItem)
        return;
    const ObjectRef s = *SelectedItem;
    CanvasControl& c = Box(s);
    if (item == 0 || item == 2)
        c.left = m_page.formWidth / 2 - c.width / 2;
    if (item == 1 || item == 2)
        c.top = m_page.formHeight / 2 - c.height / 2;
    if (s.kind == ItemButton)
        PositionButtonStuff(s.index, false);
    SetSelectedItem(s, false);
    StartPainting();
    EnableSaveButton(true, true);
}

// Gives every other loaded button the look of the selected one: size, style, text look, shape and
// picture. Their positions and captions stay their own.
void CanvasEditor::cmdAllButtons_Click()
{
    if (!ButtonIsSelected()) {
        cv::ShowMessage(QStringLiteral("No button selected"));
        return;
    }
    const int selected = SelectedItem->index;
    const ButtonInfo s = m_page.FrontPageButtons[size_t(selected)];
    const CanvasControl sc = Box(*SelectedItem);
    for (int b = 0; b < kObjectSlots; ++b) {
        if (b == selected || !m_page.IsLoaded(ItemButton, b))
            continue;
        CanvasControl& c = m_page.Control(ItemButton, b);
        ButtonInfo& r = m_page.FrontPageButtons[size_t(b)];
        // A link button does not pass on its size; the others keep theirs.
        if (s.style != StyleLink) {
            c.width = sc.width;
            c.height = sc.height;
        }
        r.style = s.style;
        r.textCenterX = s.textCenterX;
        r.textCenterY = s.textCenterY;
        if (s.text >= 0 && r.text >= 0 && s.text < kObjectSlots && r.text < kObjectSlots) {
            TextObjectInfo& t = m_page.FrontPageTexts[size_t(r.text)];
            // Compared before the copy below, after which the two looks would be equal. Only a
            // text whose look differed is rendered again.
            const bool differed = !mdlRaredo::SameTextLook(t, m_page.FrontPageTexts[size_t(s.text)]);
            // The assignment replaces the whole text record, so the button's own words are saved
            // first and put back after it.
            const QString words = t.text.text;
            t = TextObjectInfo(m_page.FrontPageTexts[size_t(s.text)]);
            t.text.text = words;
            if (differed)
                m_compositor.Renderers().LoadTextNew(r.text);
        }
        if (s.shape >= 0) {
            // A button without a shape gets a new one. If the page has no room its index stays
            // negative and the copy below is skipped; the picture is handled in the same way.
            if (r.shape < 0) {
                const int n = CopiedPartIndex(ItemShape);
                if (!PageFull(ItemShape, n)) {
                    m_page.LoadControl(ItemShape, n);
                    m_page.LoadBitmaps(ItemShape, n);
                    r.shape = qint16(n);
                }
            }
            if (r.shape >= 0)
                CopyShape(s.shape, r.shape);
        }
        if (s.picture >= 0) {
            if (r.picture < 0) {
                const int n = CopiedPartIndex(ItemPicture);
                if (!PageFull(ItemPicture, n)) {
                    m_page.LoadControl(ItemPicture, n);
                    m_page.LoadBitmaps(ItemPicture, n);
                    r.picture = qint16(n);
                }
            }
            if (r.picture >= 0)
                CopyImage(s.picture, r.picture);
        }
        // Runs last so that parts added just now are placed along with the button.
        PositionButtonStuff(b, false);
    }
    StartPainting();
    somethingChanged();
}

// The menu entry obeys the enabled state the host reports for the command and does nothing while
// that is off.
void CanvasEditor::mnuAllButtons_Click()
{
    if (m_host.AllButtonsCommandEnabled())
        cmdAllButtons_Click();
}

} // namespace cv::menu
