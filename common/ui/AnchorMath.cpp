/*
 * Works out a control's new place from the anchor words in its tag. Each axis is handled alone,
 * and an unchanged result is reported as nothing, so callers need not move the control.
 */
#include "AnchorMath.h"

namespace cv {

namespace {
bool Has(QStringView tag, const char* word)
{
    return tag.contains(QLatin1String(word), Qt::CaseSensitive);
}
} // namespace

bool HasAnchorWord(QStringView tag)
{
    return Has(tag, "AnchorR") || Has(tag, "AnchorL") || Has(tag, "AnchorT") || Has(tag, "AnchorB");
}

std::optional<TwipsRect> AnchoredRect(
    QStringView tag, const TwipsRect& now, int widthChange, int heightChange, bool comboBox)
{
    if (!HasAnchorWord(tag))
        return std::nullopt;
    TwipsRect next = now;
    const bool r = Has(tag, "AnchorR"), l = Has(tag, "AnchorL");
    const bool t = Has(tag, "AnchorT"), b = Has(tag, "AnchorB");
    // With a widthChange of 150, both words widen the control by 150, while AnchorR alone shifts
    // it by 150.
    if (r && l)
        next.width += widthChange;
    else if (r)
        next.left += widthChange;
    if (t && b)
        next.height += heightChange;
    else if (b)
        next.top += heightChange;
    if (comboBox)
        next.height = now.height; // the combo box sets its own height
    if (next == now)
        return std::nullopt;
    return next;
}

} // namespace cv
