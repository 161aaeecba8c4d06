#include "ProjectStore.h"

#include "ErrorReport.h"
#include "Prompt.h"
#include "RaisedError.h"

// The order of a folder's items: the rows from top to bottom, which is the
// order SaveItems writes. The Sort column numbers them 1 to n.

namespace {
void Report(const QString& procedure, const std::exception& e, const QString& extra)
{
    if (const auto* raised = dynamic_cast<const cv::RaisedError*>(&e))
        cv::ReportError(procedure, static_cast<int>(raised->number()), raised->description(), extra, false);
    else
        cv::ReportError(procedure, cv::ErrInvalidProcedureCall, QString::fromUtf8(e.what()), extra, false);
}
} // namespace

void ProjectStore::RenumberSortColumn()
{
    for (int r = 1; r <= lstFiles.RowCount(); ++r)
        lstFiles.MutableRow(r).cells[ItemList::colSort - 1] = QString::number(r);
}

void ProjectStore::pctItemVert_Click(int index)
{
    int step = 0;
    const bool wasRedraw = lstFiles.Redraw();
    try {
        step = 1;
        const int rows = lstFiles.RowCount();
        // The first row cannot go up nor the last one down: nothing moves.
        if (rows < 2 || (index == 0 && lstFiles.IsRowSelected(1)) || (index != 0 && lstFiles.IsRowSelected(rows)))
            return;
        lstFiles.SetRedraw(false);
        step = 2;
        // Each selected row changes place with its neighbour, scanning away
        // from the direction of the move, so a block of rows moves together.
        if (index == 0) {
            for (int i = 2; i <= rows; ++i)
                if (lstFiles.IsRowSelected(i))
                    lstFiles.SwapRows(i - 1, i);
        } else {
            for (int i = rows - 1; i >= 1; --i)
                if (lstFiles.IsRowSelected(i))
                    lstFiles.SwapRows(i, i + 1);
        }
        step = 3;
        RenumberSortColumn();
        lstFiles.SetRedraw(wasRedraw);
        step = 4;
        m_host.CheckListEnables();
        step = 5;
        SaveItems();
    } catch (const std::exception& e) {
        lstFiles.SetRedraw(wasRedraw);
        Report(QStringLiteral("pctItemVert"), e, QStringLiteral("Log: ") + QString::number(step));
    }
}

void ProjectStore::mnuSort_Click()
{
    try {
        if (lstFiles.RowCount() < 2)
            return;
        lstFiles.SortByColumn(ItemList::colTitle);
        RenumberSortColumn();
        m_host.CheckListEnables();
        SaveItems();
    } catch (const std::exception& e) {
        Report(QStringLiteral("mnuSort"), e, QString());
    }
}

QString ProjectStore::TryGridSort(int n)
{
    try {
        switch (n) {
        case 1: // by column key
            lstFiles.SortByColumn(ItemList::ColumnIndex(QStringLiteral("Title")));
            break;
        case 2: // by column number
            lstFiles.SortByColumn(ItemList::colTitle);
            break;
        case 3: // by key, repainting stopped
        case 4: // by number, repainting stopped
        {
            const bool redraw = lstFiles.Redraw();
            lstFiles.SetRedraw(false);
            lstFiles.SortByColumn(n == 3 ? ItemList::ColumnIndex(QStringLiteral("Title")) : ItemList::colTitle);
            lstFiles.SetRedraw(redraw);
            break;
        }
        case 5: // twice, the second one on sorted rows
            lstFiles.SortByColumn(ItemList::colTitle);
            lstFiles.SortByColumn(ItemList::colTitle);
            break;
        default:
            break;
        }
        return QStringLiteral("Try ") + QString::number(n) + QStringLiteral(" worked!");
    } catch (const cv::RaisedError& e) {
        return QStringLiteral("Try ") + QString::number(n) + QStringLiteral(" failed: ") + QString::number(e.number())
            + QStringLiteral(" - ") + e.description();
    } catch (const std::exception& e) {
        return QStringLiteral("Try ") + QString::number(n) + QStringLiteral(" failed: ")
            + QString::number(cv::ErrInvalidProcedureCall) + QStringLiteral(" - ") + QString::fromUtf8(e.what());
    }
}

QString ProjectStore::TryGridStuff()
{
    QString text = QStringLiteral("Test: \r\n\r\n");
    for (int n = 1; n <= 8; ++n)
        text += TryGridSort(n) + QStringLiteral("\r\n");
    cv::ShowMessage(text);
    return text;
}
