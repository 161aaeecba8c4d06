/*
 * Adds new texts and shapes to a menu page and fits a button's parts to its box. Both add
 * functions take the same path: find a free slot, build a record from the last selected object or
 * from defaults, store it, load the control, give it a place and a z above the rest, and only then
 * let the renderer draw it. The page holds all the shared state, namely the records, controls,
 * paint order and highest z. LayOutButtonParts works on controls that are already loaded and
 * changes positions and sizes only.
 */
#include "DesignerObjects.h"

#include "ObjectRenderers.h"

namespace cv::menu {

namespace {

// A slot counts as free when no control is loaded for it, whatever its record still holds, so the
// add functions overwrite the whole record.
int FreeIndex(const MenuPage& page, FrontPageItemType kind)
{
    for (int i = 0; i < kObjectSlots; ++i)
        if (!page.IsLoaded(kind, i))
            return i;
    return -1;
}

} // namespace

int AddPlainText(MenuPage& page, ObjectRenderers& renderers)
{
    const int n = FreeIndex(page, ItemText);
    if (n < 0)
        return -1;
    TextObjectInfo record;
    const int model = page.LastSelectedText;
    // The remembered index can be out of date: DeleteSelectedItem sets it to -50, which fails the
    // range test, and the defaults are used instead.
    if (model >= 0 && model < kObjectSlots && page.IsLoaded(ItemText, model))
        record = page.FrontPageTexts[size_t(model)];
    else {
        record.text.font = QStringLiteral("Arial");
        record.text.size = 16;
    }
    record.text.text = QStringLiteral("(enter text below)");
    // The model may be a rotated text or a button's caption. The copy must stand alone and
    // upright, so these two fields are reset after the copy.
    record.partOfButton = false;
    record.rotate = RotateInfo();
    page.FrontPageTexts[size_t(n)] = record;
    CanvasControl& c = page.LoadControl(ItemText, n);
    // Control positions are in units of 15 to the pixel, so 30 * 15 = 450 puts the text 30 pixels
    // from the left.
    c.left = 30 * 15;
    c.top = 30 * 15;
    c.width = c.height = 15 * 15;
    c.visible = true;
    c.z = ++page.HighestZ;
    page.LoadBitmaps(ItemText, n);
    page.PaintObjectsOrder.append({ItemText, n});
    // The renderer is given only the index, so the record and the control have to be in place by
    // now.
    renderers.LoadTextNew(n);
    return n;
}

int AddPlainShape(MenuPage& page, ObjectRenderers& renderers, int shapeCode)
{
    const int n = FreeIndex(page, ItemShape);
    if (n < 0)
        return -1;
    ShapeInfo record;
    const int model = page.LastSelectedShape;
    if (model >= 0 && model < kObjectSlots && page.IsLoaded(ItemShape, model)) {
        record = page.FrontPageShapes[size_t(model)];
    } else {
        record.fill.fillType = FillFade;
        record.fill.fadeStyle = 4001;
        record.fill.fadeFrom = 16777215;
        record.fill.fadeTo = 12615680;
        record.border = {0, true, 2};
    }
    // Set after the copy, so the model passes on its fill and border but not its form.
    record.shape = shapeCode;
    record.partOfButton = false;
    record.rotate = RotateInfo();
    page.FrontPageShapes[size_t(n)] = record;
    CanvasControl& c = page.LoadControl(ItemShape, n);
    c.left = 40 * 15;
    c.top = 40 * 15;
    c.width = c.height = 100 * 15;
    c.visible = true;
    c.z = ++page.HighestZ;
    page.LoadBitmaps(ItemShape, n);
    page.PaintObjectsOrder.append({ItemShape, n});
    renderers.DrawShape(n);
    return n;
}

void LayOutButtonParts(MenuPage& page, int index)
{
    if (index < 0 || index >= kObjectSlots || !page.IsLoaded(ItemButton, index))
        return;
    CanvasControl& box = page.Control(ItemButton, index);
    const ButtonInfo& b = page.FrontPageButtons[size_t(index)];
    // The casts give both pairs one type, which the braced list needs. A negative index means that
    // the button has no such part.
    for (auto [kind, part] : {std::pair {ItemShape, int(b.shape)}, std::pair {ItemPicture, int(b.picture)}}) {
        if (part < 0 || part >= kObjectSlots || !page.IsLoaded(kind, part))
            continue;
        CanvasControl& c = page.Control(kind, part);
        c.left = box.left;
        c.top = box.top;
        c.width = box.width;
        c.height = box.height;
    }
    if (b.text < 0 || b.text >= kObjectSlots || !page.IsLoaded(ItemText, b.text))
        return;
    CanvasControl& t = page.Control(ItemText, b.text);
    // For a link the dependency turns round: the text keeps its place and the box follows it.
    if (b.style == StyleLink) {
        box.left = t.left;
        box.top = t.top;
        box.width = t.width;
        box.height = t.height;
        return;
    }
    // The centre is a percentage of the box. With left 600, width 1500, textCenterX 50 and a text
    // 300 wide, the text's left is 600 + 750 - 150 = 1200.
    t.left = box.left + box.width * b.textCenterX / 100.0f - t.width / 2;
    t.top = box.top + box.height * b.textCenterY / 100.0f - t.height / 2;
}

} // namespace cv::menu
