#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// The arithmetic of anchoring controls to a window's edges, in twips, kept
// apart from the widgets so that it can be checked on its own.
namespace cv {

struct TwipsRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const TwipsRect&, const TwipsRect&) = default;
};

// The new place of a control whose tag is tag when the window grew by
// widthChange x heightChange twips, or nothing when it stays. A combo box
// keeps its height.
std::optional<TwipsRect> AnchoredRect(
    QStringView tag, const TwipsRect& now, int widthChange, int heightChange, bool comboBox);

// Whether the tag names any of the four anchor words.
bool HasAnchorWord(QStringView tag);

} // namespace cv
