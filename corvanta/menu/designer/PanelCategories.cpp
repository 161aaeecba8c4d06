/*
 * Decides which settings a selected object may edit and which panel shows them. The rows are built
 * in a fixed order; showing a kind then changes only their visible flags and leaves the current
 * row to the caller. Lookups translate between three numberings: a row's position counted from 1,
 * its category key kept as text, and the panel number, which several categories can share.
 */
#include "PanelCategories.h"

#include <QStringList>

namespace cv::menu {

QString FrontPageItemTypeText(int kind)
{
    switch (kind) {
    case ItemText: return QStringLiteral("Text");
    case ItemPicture: return QStringLiteral("Picture");
    case ItemButton: return QStringLiteral("Button");
    case ItemBackground: return QStringLiteral("Background");
    case ItemWelcomeSound: return QStringLiteral("Welcome Sound");
    case ItemBackgroundMusic: return QStringLiteral("Background Music");
    case ItemShape: return QStringLiteral("Shape");
    case ItemNone: return QStringLiteral("(None)");
    default: return QString();
    }
}

// Text effects borrow the general effects panel and the four sounds share one. Key 16 is
// redirected for a text object only; with another kind it comes back unchanged.
int PanelOfCategory(int key, FrontPageItemType kind)
{
    if (key == CategoryTextEffects)
        return CategoryEffects;
    if (key >= CategoryBackgroundMusic && key <= CategoryClickSound)
        return CategorySound;
    if (key == CategoryTextRotate && kind == ItemText)
        return CategoryRotate;
    return key;
}

void PanelRows::LoadGridSettings()
{
    // Emptied first, so that a second call does not double the rows.
    m_rows.clear();
    CurrentRow = 0;
    auto heading = [this](const char* key, const char* caption) {
        m_rows.append({QString::fromLatin1(key), QString::fromLatin1(caption), true, true});
    };
    // The number is stored as text because headings and categories share one key field;
    // ShowRowsOfKind finds the rows by the same text.
    auto category = [this](int key, const char* caption) {
        m_rows.append({QString::number(key), QString::fromLatin1(caption), false, false});
    };
    heading("HeadingFunction", "Function");
    category(CategoryFunction, "Button Function");
    heading("HeadingAppearance", "Appearance");
    category(CategoryStyle, "Style");
    category(CategoryPicture, "Picture");
    category(CategoryShape, "Shape");
    category(CategoryFill, "Fill");
    category(CategoryEffects, "Special Effects");
    category(CategoryOtherOptions, "Other Options");
    category(CategoryBorder, "Border");
    category(CategoryRotate, "Rotate");
    heading("HeadingText", "Text");
    category(CategoryText, "Text");
    category(CategoryTextEffects, "Text Special Effects");
    category(CategoryTextPosition, "Text Position in Button");
    category(CategoryTextRotate, "Rotate");
    heading("HeadingSound", "Sound/Music");
    category(CategoryBackgroundMusic, "Background Music");
    category(CategoryWelcomeSound, "Welcome Sound");
    category(CategoryMouseoverSound, "Mouseover Sound");
    category(CategoryClickSound, "Click Sound");
}

int PanelRows::RowOfKey(const QString& key) const
{
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].key == key)
            return i + 1;
    return 0;
}

int PanelRows::CategoryRowFrom(int row) const
{
    // Row 0 means no row; letting it through would read the element before the first.
    if (row < 1)
        return 0;
    // Hidden rows and headings are both passed over. With a picture selected, a start at row 3
    // (the Appearance heading) skips the hidden Style in row 4 and returns row 5, Picture.
    for (int r = row; r <= RowCount(); ++r) {
        const CategoryRow& c = Row(r);
        if (c.visible && !c.key.contains(QLatin1String("Heading")))
            return r;
    }
    return 0;
}

std::optional<int> PanelRows::CurrentCategory() const
{
    const int r = CategoryRowFrom(CurrentRow);
    if (r == 0)
        return std::nullopt;
    return Row(r).key.toInt();
}

std::optional<int> PanelRows::CurrentKey() const
{
    // Unlike CurrentCategory, this does not walk down, so a heading gives nothing instead of the
    // category below it.
    if (CurrentRow < 1 || CurrentRow > RowCount())
        return std::nullopt;
    bool ok = false;
    const int key = Row(CurrentRow).key.toInt(&ok);
    if (!ok)
        return std::nullopt;
    return key;
}

int PanelRows::FirstVisibleRow() const
{
    for (int r = 1; r <= RowCount(); ++r)
        if (Row(r).visible)
            return r;
    return 0;
}

void PanelRows::Show(const QString& key)
{
    if (const int r = RowOfKey(key))
        m_rows[r - 1].visible = true;
}

void PanelRows::ShowRowsOfKind(FrontPageItemType kind, qint32 buttonStyle, qint32 designerMode)
{
    // Everything is hidden first, so a kind without a case below ends with no visible row at all.
    for (CategoryRow& r : m_rows)
        r.visible = false;
    auto show = [this](std::initializer_list<const char*> keys) {
        for (const char* k : keys)
            Show(QString::fromLatin1(k));
    };
    switch (kind) {
    case ItemText: show({"HeadingText", "1", "10", "16"}); break;
    case ItemPicture: show({"HeadingAppearance", "6", "2", "5", "15"}); break;
    case ItemButton:
        // The order of keys in these lists has no effect on the grid, which keeps the order of
        // LoadGridSettings.
        show({"HeadingFunction", "9", "HeadingText", "1", "10", "17", "HeadingAppearance", "8"});
        // The style decides the middle rows: a shape button gets Shape, Fill, Special Effects and
        // Border; an image button gets Special Effects, Border and Picture; another style gets
        // none of them.
        if (buttonStyle == StyleShape)
            show({"7", "0"});
        if (buttonStyle == StyleImage || buttonStyle == StyleShape)
            show({"2", "5"});
        if (buttonStyle == StyleImage)
            show({"6"});
        show({"15"});
        if (designerMode == ModePresentationMenu)
            show({"HeadingSound", "13", "14"});
        break;
    case ItemBackground:
        show({"HeadingAppearance", "0"});
        if (designerMode == ModePresentationMenu)
            show({"4"});
        // Page sounds are offered in two modes, while Other Options above needs the presentation
        // menu.
        if (designerMode == ModePresentationMenu || designerMode == ModeDvdMenu)
            show({"HeadingSound", "11", "12"});
        break;
    case ItemShape: show({"HeadingAppearance", "7", "0", "2", "5", "15"}); break;
    default: break;
    }
}

QStringList PanelRows::VisibleKeys() const
{
    QStringList keys;
    for (const CategoryRow& r : m_rows)
        if (r.visible)
            keys << r.key;
    return keys;
}

} // namespace cv::menu
