#pragma once

#include "MenuPage.h"

#include <QList>
#include <QString>

#include <optional>

// The property panel's category list without its grid: the 21 rows (four
// headings and their categories), which of them a kind of selection offers,
// the current row and the walk from a row down to its category. Rows are
// numbered from 1, as the grid numbers them; 0 is no row.
namespace cv::menu {

// Category keys (the key of a category row, read as a number).
enum PanelCategory : int {
    CategoryFill = 0,
    CategoryText = 1,
    CategoryEffects = 2,
    CategorySound = 3, // the sound panel's number, never a row's key
    CategoryOtherOptions = 4,
    CategoryBorder = 5,
    CategoryPicture = 6,
    CategoryShape = 7,
    CategoryStyle = 8,
    CategoryFunction = 9,
    CategoryTextEffects = 10,
    CategoryBackgroundMusic = 11,
    CategoryWelcomeSound = 12,
    CategoryMouseoverSound = 13,
    CategoryClickSound = 14,
    CategoryRotate = 15,
    CategoryTextRotate = 16,
    CategoryTextPosition = 17,
};

struct CategoryRow {
    QString key; // a number, or a key holding "Heading"
    QString caption;
    bool heading = false;
    bool visible = false;
};

// The title of a kind (1 .. 8); "" outside.
QString FrontPageItemTypeText(int kind);

// The settings panel a category shows: its key, except 10 gives 2, 11 to 14
// give 3 and 16 gives 15 for a text object.
int PanelOfCategory(int key, FrontPageItemType kind);

class PanelRows final {
public:
    // Builds the rows: headings visible, categories hidden.
    void LoadGridSettings();

    const QList<CategoryRow>& Rows() const { return m_rows; }
    int RowCount() const { return int(m_rows.size()); }
    const CategoryRow& Row(int row) const { return m_rows[row - 1]; }
    // The row of a key; 0 for none.
    int RowOfKey(const QString& key) const;
    int RowOfKey(int key) const { return RowOfKey(QString::number(key)); }

    // The current row (0: none).
    int CurrentRow = 0;

    // From row down to the first row that is visible and no heading; 0 when
    // none is.
    int CategoryRowFrom(int row) const;
    // The key of the category row at or below the current row.
    std::optional<int> CurrentCategory() const;
    // The key of the current row itself, read as a number (nothing for a
    // heading or no current row).
    std::optional<int> CurrentKey() const;
    // The first visible row from the top; 0 when none is.
    int FirstVisibleRow() const;

    // Hides every row and shows those the kind offers (the button style of a
    // button, the designer mode).
    void ShowRowsOfKind(FrontPageItemType kind, qint32 buttonStyle, qint32 designerMode);
    // The keys of the visible rows, in grid order.
    QStringList VisibleKeys() const;

private:
    void Show(const QString& key);
    QList<CategoryRow> m_rows;
};

} // namespace cv::menu
