// The developer's object boxes: every hit box drawn with a border, taking
// the mouse and drops in its place; button boxes select their button, open
// its function on a double click, take a dropper's colour and take the
// organizer's item dropped on them as their function.
#include "CanvasEditor.h"

#include "ErrorReport.h"
#include "RaisedError.h"

#include <algorithm>

namespace cv::menu {

void CanvasEditor::mnuShowBoxes_Click()
{
    ShowBoxes = !ShowBoxes;
    m_host.MarksChanged();
}

QList<QRectF> CanvasEditor::ObjectBoxes() const
{
    QList<QRectF> out;
    if (!ShowBoxes)
        return out;
    // Bottom first: pictures and shapes by their stacking number, then
    // texts, then buttons.
    QList<std::pair<qint32, ObjectRef>> low;
    for (const FrontPageItemType kind : {ItemPicture, ItemShape})
        for (int i = 0; i < kObjectSlots; ++i)
            if (m_page.IsLoaded(kind, i))
                low.append({m_page.Control(kind, i).z, ObjectRef {kind, i}});
    std::stable_sort(low.begin(), low.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    auto add = [&](ObjectRef o) {
        const CanvasControl& c = m_page.Control(o.kind, o.index);
        out.append(QRectF(c.left, c.top, c.width, c.height));
    };
    for (const auto& [z, o] : low)
        add(o);
    for (const FrontPageItemType kind : {ItemText, ItemButton})
        for (int i = 0; i < kObjectSlots; ++i)
            if (m_page.IsLoaded(kind, i))
                add({kind, i});
    return out;
}

std::optional<ObjectRef> CanvasEditor::BoxAt(float x, float y) const
{
    if (!ShowBoxes)
        return std::nullopt;
    auto hit = [&](ObjectRef o) {
        if (!m_page.IsLoaded(o.kind, o.index))
            return false;
        const CanvasControl& c = m_page.Control(o.kind, o.index);
        return x >= c.left && x < c.left + c.width && y >= c.top && y < c.top + c.height;
    };
    for (const FrontPageItemType kind : {ItemButton, ItemText})
        for (int i = 0; i < kObjectSlots; ++i)
            if (hit({kind, i}))
                return ObjectRef {kind, i};
    std::optional<ObjectRef> best;
    qint32 bestZ = 0;
    for (const FrontPageItemType kind : {ItemPicture, ItemShape})
        for (int i = 0; i < kObjectSlots; ++i)
            if (hit({kind, i}) && (!best || m_page.Control(kind, i).z > bestZ)) {
                best = ObjectRef {kind, i};
                bestZ = m_page.Control(kind, i).z;
            }
    return best;
}

bool CanvasEditor::BoxHover(float x, float y)
{
    if (!BoxAt(x, y))
        return false;
    if (pointer != CanvasPointer::Move) {
        pointer = CanvasPointer::Move;
        m_host.SetCanvasPointer(pointer);
    }
    return true;
}

void CanvasEditor::imgButton_Click(int index)
{
    if (m_page.IsLoaded(ItemButton, index))
        SetSelectedItem({ItemButton, index}, false);
}

void CanvasEditor::imgButton_DblClick(int)
{
    if (m_host.ButtonFunctionCommandVisible())
        m_host.cmdButtonFunction_Click();
}

void CanvasEditor::imgButton_DropperOver(int index, int swatch, float x, float y)
{
    if (!m_page.IsLoaded(ItemButton, index))
        return;
    const CanvasControl& c = m_page.Control(ItemButton, index);
    DropperOver(swatch, c.left + x, c.top + y);
}

void CanvasEditor::imgButton_DropperDropped(int, int swatch)
{
    m_host.SelectColor(swatch);
}

bool CanvasEditor::imgButton_RowsOver(int index, bool leaving) const
{
    return !leaving && m_page.IsLoaded(ItemButton, index);
}

void CanvasEditor::imgButton_RowsDropped(int index)
{
    if (!m_page.IsLoaded(ItemButton, index))
        return;
    if (SelectedItem != ObjectRef {ItemButton, index})
        SetSelectedItem({ItemButton, index}, false);
    // The organizer needs the button to be the selection.
    if (ButtonIsSelected())
        m_host.GiveButtonOrganizerItem();
}

} // namespace cv::menu
