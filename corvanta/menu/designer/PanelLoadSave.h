#pragma once

#include "MenuPage.h"
#include "PanelValues.h"

#include <QSize>
#include <QString>

#include <optional>

// The property panel's three steps between the page's records and its
// controls, without widgets: filling the values from the selection's
// records, the enabling rules, and writing the values back with the renders
// each change needs.
namespace cv::menu {

// What the panel edits: an object of a kind (index 0 .. 263), or the page
// background (kind ItemBackground, index -1).
struct PanelTarget {
    FrontPageItemType kind = ItemBackground;
    int index = -1;
    bool operator==(const PanelTarget&) const = default;
};

// What writing the panel back asks of the designer: the object renderers
// (through its page host), the button layout, the selection frame and the
// repaint.
class PanelRenderHost {
public:
    virtual ~PanelRenderHost() = default;
    virtual void LoadPictureAtCorrectSize(int index) = 0;
    virtual void ApplyPictureEffects(int index) = 0;
    virtual void DrawShape(int index) = 0;
    virtual void ApplyShapeEffects(int index) = 0;
    virtual void LoadTextNew(int index) = 0;
    virtual void PositionButtonStuff(int index, bool force) = 0;
    virtual void SetDontPositionButtonStuff(bool dont) = 0;
    virtual void SetHighlight(bool visible) = 0;
    virtual void StartPainting() = 0;
};

// The function's caption and the key of its picture ("" none).
QString ButtonFunctionCaption(qint32 function);
QString ButtonFunctionPicture(qint32 function);

// The shortest decimal text of a single-precision value (45, 22.5).
QString ShortestSingleText(float value);

// The sound categories' explanation and the working file's name pattern
// (relative to the working folder); "" for other categories.
QString SoundDescription(int category);
QString SoundPattern(int category, int buttonIndex);

// Fills the values (and the enabling that loading sets: the alignment
// options, "Make all buttons look like this one") of one category from the
// target's records. Raises cv::RaisedError where a stored value has no
// control (a fill type or a button style outside 0 .. 2, a text centre
// beyond a byte); the values filled so far stay.
void FillPanelValues(const MenuPage& page, PanelTarget target, int category, PanelValues& values,
    PanelEnables& enables);

// The enabling rules of the category of the current row (nothing for a
// heading or no row), from the values shown and the kind.
void ApplyEnablingRules(std::optional<int> currentKey, FrontPageItemType kind, const PanelValues& values,
    PanelEnables& enables);

// The values of one category written into the target's records, with the
// renders they need. Raises what a renderer or an index raises.
void WritePanelValues(MenuPage& page, PanelRenderHost& host, PanelTarget target, int category,
    const PanelValues& values);

} // namespace cv::menu
