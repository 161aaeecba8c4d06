#pragma once

// Making a grid cell current and sorting a grid by a column, for every window
// with a grid. A refused call is retried or replaced, never reported: the
// caller goes on either way. Written for any grid with CurCol, SetCurCell,
// SetCurRow, SetCurCol and Sort (cv::Grid has them).
namespace mdlCommonToPlaydeck {

// Makes row, column the current cell; column -1 keeps the current column, and
// the caller's variable then holds the column used.
template<class Grid> void SetGridCurrentCell(Grid& grid, int row, int& column)
{
    try {
        if (column == -1)
            column = grid.CurCol();
        grid.SetCurCell(row, column);
        return;
    } catch (...) {
    }
    // The second way: row first, then column.
    try {
        if (column == -1)
            column = grid.CurCol();
        grid.SetCurRow(row);
        grid.SetCurCol(column);
    } catch (...) {
    }
}

template<class Grid> void SetGridCurrentCell(Grid& grid, int row)
{
    int column = -1;
    SetGridCurrentCell(grid, row, column);
}

// Sorts the rows by the column's values; a refused sort is tried again, ten
// times in all, back to back.
template<class Grid> void SortGridByColumn(Grid& grid, long column)
{
    for (int attempts = 1; attempts <= 10; ++attempts) {
        try {
            grid.Sort(int(column));
            return;
        } catch (...) {
        }
    }
}

} // namespace mdlCommonToPlaydeck
