// The editing commands of the slide and music lists: duplicate, remove,
// remove all and the one-place moves of the reorder arrows and keys.
#include "SlideshowDocument.h"

#include "Prompt.h"

namespace {

const QString kSort = QStringLiteral("Sort");

// Column 1 stands for the whole row here: a row counts as selected when its first cell is.
bool RowSelected(const SlideshowList& list, int row)
{
    return list.CellSelected(row, 1);
}

} // namespace

// Writes each row's own number into its Sort cell, so the column runs 1 to RowCount without gaps
// or repeats. MoveSelected relies on exactly that.
void SlideshowDocument::RenumberSort(SlideshowList& list)
{
    const int sortCol = list.ColIndex(kSort);
    for (int r = 1; r <= list.RowCount(); ++r)
        list.SetCellValue(r, sortCol, r);
}

void SlideshowDocument::DuplicateSelected(qint32 itemType)
{
    SlideshowList& list = ListOf(itemType);
    const std::vector<int> selected = list.SelectedRows();
    if (selected.empty()) {
        cv::ShowMessage(QStringLiteral("Need to select one or more items to duplicate."), cv::PromptIcon::Exclamation);
        return;
    }
    // SelectedRows is taken as ascending, so back() is the lowest row on screen. With rows 2 and 4
    // of 5 selected, the copy of 4 goes in at 5, then the copy of 2 at 5 pushes it to 6. Rows 2
    // and 4 themselves never shift, so *it stays valid.
    const int after = selected.back();
    // From the bottom up, each copy goes right after the last selected row,
    // so the copies keep the order of their rows.
    for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
        // When the last selected row ends the list, the first copy has no row to go before and 0
        // is passed instead.
        const int copy = list.AddRow(after + 1 <= list.RowCount() ? after + 1 : 0);
        for (int c = 1; c <= list.ColCount(); ++c)
            list.SetCellValue(copy, c, list.CellValue(*it, c));
        // The tag is what RemoveSelected hands to thumbnailReleased, so a copy must not carry its
        // original's.
        list.SetRowTag(copy, QString());
    }
    RenumberSort(list);
    UpdateCounts();
    StuffChanged = true;
    if (itemType == 0)
        Q_EMIT thumbnailsWanted();
}

void SlideshowDocument::RemoveSelected(qint32 itemType)
{
    SlideshowList& list = ListOf(itemType);
    const std::vector<int> selected = list.SelectedRows();
    const int n = int(selected.size());
    if (n == 0) {
        cv::ShowMessage(QStringLiteral("No items selected."), cv::PromptIcon::Exclamation);
        return;
    }
    const QString what = n == 1 ? QStringLiteral("this item") : QStringLiteral("these %1 items").arg(n);
    if (cv::Ask(QStringLiteral("Remove ") + what + QStringLiteral(" from slideshow?"), cv::PromptButtons::YesNo,
            cv::PromptIcon::Question)
        != cv::PromptAnswer::Yes)
        return;
    // Bottom up, because removing a row renumbers those below it: with 2 and 5 selected, taking 5
    // first leaves 2 where it was.
    for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
        // The tag has to be read before RemoveRow takes the row away.
        if (itemType == 0)
            Q_EMIT thumbnailReleased(list.RowTag(*it));
        list.RemoveRow(*it);
    }
    RenumberSort(list);
    UpdateCounts();
    StuffChanged = true;
}

void SlideshowDocument::RemoveAll(qint32 itemType)
{
    const QString what = itemType == 1 ? QStringLiteral("music files") : QStringLiteral("pictures");
    if (cv::Ask(QStringLiteral("Remove ALL ") + what + QStringLiteral(" from slideshow?"), cv::PromptButtons::YesNo,
            cv::PromptIcon::Question)
        != cv::PromptAnswer::Yes)
        return;
    // No RenumberSort is needed afterwards, since no row is left to number.
    ListOf(itemType).ClearRows();
    if (itemType == 0)
        Q_EMIT thumbnailsCleared();
    UpdateCounts();
    StuffChanged = true;
}

bool SlideshowDocument::CanMoveSelected(qint32 itemType, bool down) const
{
    const SlideshowList& list = itemType == 1 ? lstMusic : lstPictures;
    const std::vector<int> selected = list.SelectedRows();
    if (selected.empty())
        return false;
    // The selection moves as a block or not at all: with rows 1 and 3 selected, up is refused
    // because row 1 has no neighbour above.
    return down ? selected.back() < list.RowCount() : selected.front() > 1;
}

void SlideshowDocument::MoveSelected(qint32 itemType, bool down)
{
    if (!CanMoveSelected(itemType, down))
        return;
    SlideshowList& list = ListOf(itemType);
    // The swap below adds and subtracts 1, which trades two places only if neighbouring Sort
    // values differ by exactly 1.
    RenumberSort(list);
    const int sortCol = list.ColIndex(kSort);
    auto add = [&](int row, int by) { list.SetCellValue(row, sortCol, list.CellValue(row, sortCol).toInt() + by); };
    // Each selected row trades places with its neighbour; walking against
    // the direction of the move, a moved row is never met again.
    const int n = list.RowCount();
    for (int k = 0; k < n; ++k) {
        const int row = down ? n - k : k + 1;
        if (!RowSelected(list, row))
            continue;
        // Moving rows 2 and 3 of 4 down: row 3 is met first and trades with 4, then row 2 trades
        // with the row now at 3, giving 1, 4, 2, 3. CanMoveSelected has made sure that the
        // neighbour exists.
        add(down ? row + 1 : row - 1, down ? -1 : 1);
        add(row, down ? 1 : -1);
        list.Sort(sortCol);
    }
    StuffChanged = true;
    if (itemType == 1)
        UpdateCounts();
}
