/*
 * Exercises the grid and the free helpers that work on it, with rows and columns counted from 1.
 * The tests fill a small grid, change it by sorting, removing, hiding or selecting, and read back
 * titles, keys and positions. The helpers that set the current cell or sort also run against a
 * small fake grid whose calls throw, which shows how they fall back or retry. The last test
 * renders a grid to an image to see a cell painted by a callback.
 */
#include "Grid.h"
#include "RaisedError.h"
#include "mdlCommonToPlaydeckGrid.h"
#include "mdlTreeView.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace {

// Builds a grid owned by its parent widget, so the tests don't delete it. Each title gives a row
// keyed "K" plus the title, as "KLake", with the text in column 1.
cv::Grid* NewGrid(QWidget* parent, const QStringList& titles)
{
    auto* g = new cv::Grid(parent);
    g->AddCol(QStringLiteral("Title"), QStringLiteral("Title"), 120);
    g->AddCol(QStringLiteral("Duration"), QStringLiteral("Time"), 60);
    g->AddCol(QStringLiteral("Sort"), QString(), 30);
    for (const QString& t : titles) {
        const int r = g->AddRow(QStringLiteral("K") + t);
        g->SetCellValue(r, 1, t);
    }
    return g;
}

QStringList Titles(const cv::Grid& g)
{
    QStringList t;
    for (int r = 1; r <= g.RowCount(); ++r)
        t.append(g.CellText(r, 1));
    return t;
}

TEST(Grid, KeyedRowsFollowTheirRowsWhenSorted)
{
    QWidget w;
    cv::Grid* g = NewGrid(&w, {"Wedding", "Lake", "Attic"});
    EXPECT_EQ(g->RowIndex(QStringLiteral("KLake")), 2);
    EXPECT_EQ(g->RowIndex(QStringLiteral("KNone")), 0);
    // A key already in use raises an error and adds no row, so the count stays at 3.
    EXPECT_THROW(g->AddRow(QStringLiteral("KLake")), cv::RaisedError);
    EXPECT_EQ(g->RowCount(), 3);
    g->Sort(1);
    EXPECT_EQ(Titles(*g), QStringList({"Attic", "Lake", "Wedding"}));
    // Wedding was added first and is last after the sort; its key must find it at the new place.
    EXPECT_EQ(g->RowIndex(QStringLiteral("KWedding")), 3);
    EXPECT_EQ(g->RowKey(1), QStringLiteral("KAttic"));
    g->RemoveRow(2);
    EXPECT_EQ(g->RowIndex(QStringLiteral("KLake")), 0);
    // Removing row 2 moves the row below it up, so Wedding goes from 3 to 2.
    EXPECT_EQ(g->RowIndex(QStringLiteral("KWedding")), 2);
    g->SetRowVisible(1, false);
    EXPECT_FALSE(g->RowVisible(1));
    // A hidden row still counts.
    EXPECT_EQ(g->RowCount(), 2);
    EXPECT_EQ(g->ColIndex(QStringLiteral("sort")), 3);
    EXPECT_THROW(g->ColIndex(QStringLiteral("Missing")), cv::RaisedError);
    EXPECT_THROW(g->CellValue(9, 1), cv::RaisedError);
}

TEST(Grid, SortColumnIsRenumberedAndSortsNumerically)
{
    QWidget w;
    cv::Grid* g = NewGrid(&w, {});
    mdlTreeView::RenumberSortColumn(*g); // nothing to do on an empty grid
    // Eleven rows, so the positions reach two digits: sorted as text, 10 would come right after 1.
    for (const char* t : {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k"})
        g->SetCellValue(g->AddRow(), 1, QString::fromLatin1(t));
    mdlTreeView::RenumberSortColumn(*g);
    EXPECT_EQ(g->CellValue(11, QStringLiteral("Sort")).toInt(), 11);
    // Move "k" to the top by giving it position 0, then sort by position.
    g->SetCellValue(11, QStringLiteral("Sort"), 0);
    mdlCommonToPlaydeck::SortGridByColumn(*g, g->ColIndex(QStringLiteral("Sort")));
    EXPECT_EQ(Titles(*g).mid(0, 3), QStringList({"k", "a", "b"}));
    EXPECT_EQ(g->CellText(11, 1), QStringLiteral("j")); // 10 sorts after 9, as a number
    // Taking out "a" leaves a gap in the positions, and "k" still holds 0; renumbering must give 1
    // to 10 again.
    g->RemoveRow(2);
    mdlTreeView::RenumberSortColumn(*g);
    for (int r = 1; r <= g->RowCount(); ++r)
        EXPECT_EQ(g->CellValue(r, QStringLiteral("Sort")).toInt(), r);
}

TEST(Grid, SelectionAndCurrentCell)
{
    QWidget w;
    cv::Grid* g = NewGrid(&w, {"a", "b", "c"});
    EXPECT_FALSE(mdlTreeView::GridHasCurrentCell(*g));
    g->clearSelection();
    g->SetCellSelected(2, 2, true); // selected only in column 2: does not count
    EXPECT_FALSE(mdlTreeView::IsSingleRowSelected(*g));
    g->SetCellSelected(3, 1, true);
    EXPECT_TRUE(mdlTreeView::IsSingleRowSelected(*g));
    g->SetCellSelected(1, 1, true);
    EXPECT_FALSE(mdlTreeView::IsSingleRowSelected(*g));

    mdlCommonToPlaydeck::SetGridCurrentCell(*g, 2);
    EXPECT_TRUE(mdlTreeView::GridHasCurrentCell(*g));
    EXPECT_EQ(g->CurRow(), 2);
    int column = 3;
    mdlCommonToPlaydeck::SetGridCurrentCell(*g, 1, column);
    EXPECT_EQ(g->CurCol(), 3);
    // -1 stands for the column already current, here 3 from the call before, and the variable is
    // overwritten with it.
    column = -1;
    mdlCommonToPlaydeck::SetGridCurrentCell(*g, 3, column);
    EXPECT_EQ(column, 3); // the column used is handed back
    EXPECT_EQ(g->CurRow(), 3);
    EXPECT_EQ(g->CurCol(), 3);
    // A row that is not there leaves the grid as it was, with no report.
    mdlCommonToPlaydeck::SetGridCurrentCell(*g, 40);
    EXPECT_EQ(g->CurRow(), 3);
}

// A grid that refuses some calls, to see the helpers' second ways.
struct RefusingGrid {
    int CurCol() const { return curCol; }
    void SetCurCell(int, int)
    {
        calls.append(QStringLiteral("cell"));
        throw cv::RaisedError(1, QStringLiteral("grid"), QStringLiteral("refused"));
    }
    void SetCurRow(int r)
    {
        calls.append(QStringLiteral("row %1").arg(r));
        curRow = r;
    }
    void SetCurCol(int c)
    {
        calls.append(QStringLiteral("col %1").arg(c));
        curCol = c;
    }
    void Sort(int)
    {
        ++sorts;
        // A negative failSorts refuses each call; otherwise the first failSorts calls throw and
        // later ones succeed.
        if (failSorts < 0 || sorts <= failSorts)
            throw cv::RaisedError(1, QStringLiteral("grid"), QStringLiteral("busy"));
    }
    int curRow = 0, curCol = 2, sorts = 0, failSorts = -1;
    QStringList calls;
};

TEST(GridHelpers, RefusedCallsAreReplacedOrRetried)
{
    RefusingGrid g;
    mdlCommonToPlaydeck::SetGridCurrentCell(g, 5);
    // After the refused cell call, row and column are set one by one, with the column 2 taken from
    // CurCol().
    EXPECT_EQ(g.calls, QStringList({"cell", "row 5", "col 2"}));

    RefusingGrid always;
    mdlCommonToPlaydeck::SortGridByColumn(always, 1);
    // Ten attempts, after which the helper gives up without letting the error out.
    EXPECT_EQ(always.sorts, 10);
    RefusingGrid twice;
    twice.failSorts = 2;
    mdlCommonToPlaydeck::SortGridByColumn(twice, 1);
    EXPECT_EQ(twice.sorts, 3);
}

TEST(Grid, OwnerDrawnCellsAreDrawnByTheWindow)
{
    cv::Grid g;
    g.AddCol(QStringLiteral("Transition"));
    g.AddRow();
    g.AddRow();
    g.resize(200, 120);
    QList<QPoint> drawn;
    g.SetCellPainter([&](QPainter* p, const QStyleOptionViewItem& option, int row, int col) {
        drawn.append(QPoint(row, col));
        p->fillRect(option.rect, Qt::magenta);
    });
    g.SetCellOwnerDraw(2, 1, true);
    const QImage shot = g.grab().toImage();
    ASSERT_FALSE(drawn.isEmpty());
    for (const QPoint& cell : drawn)
        EXPECT_EQ(cell, QPoint(2, 1));
    // The model counts from 0, so cell (2, 1) is index (1, 0). visualRect() answers in viewport
    // coordinates while the grab shows the whole grid, hence the shift.
    const QRect cell = g.visualRect(g.model()->index(1, 0)).translated(g.viewport()->pos());
    EXPECT_EQ(shot.pixelColor(cell.center()), QColor(Qt::magenta));
}

} // namespace
