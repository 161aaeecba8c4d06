/*
 * Shows what the collection says about itself: its header records on the left, submitter and file
 * facts in two small grids on the right. Refresh rewrites the cells from the collection, or blanks
 * them without one, and runs whenever the collection or the file name is set. SetImportTime writes
 * straight into its own cell. Header values that come with column positions carry them in an extra
 * item role, which a painter set in the constructor uses to draw the parts in their places.
 */
#include "WGenPanel.h"

#include "FileStatus.h"
#include "GridCellDelegate.h"
#include "HeaderColumns.h"
#include "ModelTypes.h"
#include "TextHelpers.h"
#include "ViewerGrid.h"
#include "WABSCollection.h"
#include "WABSSubmitter.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Holds a header record's Extra next to the text the cell displays.
constexpr int kExtraRole = Qt::UserRole + 1;

// The labels go into column 0 once, and Refresh addresses the values by row number, so the order
// of the labels must match the numbers used there.
QTableWidget* InfoGrid(QWidget* parent, const QStringList& captions, const QStringList& rows)
{
    auto* grid = new QTableWidget(parent);
    sx::SetUpGrid(grid, captions, 16);
    grid->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        sx::SetCellText(grid, r, 0, rows[r]);
    grid->setColumnWidth(0, 55);
    grid->horizontalHeader()->setStretchLastSection(true);
    // Replaces the 20 pixels from SetUpGrid so that the header counts as one more row below: 7
    // rows give 8 * 16 + 6 = 134 pixels, enough to do without scroll bars.
    grid->horizontalHeader()->setFixedHeight(16);
    grid->setFixedHeight(static_cast<int>(rows.size() + 1) * 16 + 6);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return grid;
}

} // namespace

WGenPanel::WGenPanel(QWidget* parent) : WABSPanel(parent)
{
    QFont arial(QStringLiteral("Arial"));
    arial.setPointSize(8);

    panRight = new QWidget(this);
    panRight->setFixedWidth(250);
    lblSubmitter = new QLabel(QStringLiteral("Submitter:"), panRight);
    gridSubmitter = InfoGrid(panRight, {QStringLiteral("Info"), QStringLiteral("Description")},
        {QStringLiteral("Name"), QStringLiteral("Addr 1"), QStringLiteral("Addr 2"), QStringLiteral("Addr 3"),
            QStringLiteral("Country"), QStringLiteral("Phone"), QStringLiteral("Email")});
    lblFileInfo = new QLabel(QStringLiteral("File Information:"), panRight);
    gridFile = InfoGrid(panRight, {QStringLiteral("Stats"), QStringLiteral("Description")},
        {QStringLiteral("Name"), QStringLiteral("Size"), QStringLiteral("Date"), QStringLiteral("Importing"),
            QStringLiteral("# Ind"), QStringLiteral("# Fam"), QStringLiteral("# Notes"), QStringLiteral("# Srcs")});
    for (QLabel* l : {lblSubmitter, lblFileInfo})
        l->setFont(arial);
    auto* right = new QVBoxLayout(panRight);
    right->setContentsMargins(0, 2, 4, 0);
    right->setSpacing(2);
    right->addWidget(lblSubmitter);
    right->addWidget(gridSubmitter);
    right->addSpacing(6);
    right->addWidget(lblFileInfo);
    right->addWidget(gridFile);
    right->addStretch(1);

    panClient = new QWidget(this);
    lblHeader = new QLabel(QStringLiteral(" Header Information:"), panClient);
    lblHeader->setFont(arial);
    lblHeader->setFixedHeight(16);
    gridHeader = new QTableWidget(panClient);
    sx::GridCellDelegate* delegate
        = sx::SetUpGrid(gridHeader, {QStringLiteral("Info"), QStringLiteral("Description")}, 14);
    gridHeader->setColumnWidth(0, 120);
    gridHeader->horizontalHeader()->setStretchLastSection(true);
    gridHeader->setRowCount(1);
    // A value with column positions is drawn in its columns.
    delegate->SetTextPainter([](QPainter& g, const QRect& cell, const QModelIndex& index) {
        const QString extra = index.data(kExtraRole).toString();
        // Takes on only values with positions; false reports that nothing was drawn.
        if (index.column() != 1 || extra.isEmpty())
            return false;
        const QRect full = cell.adjusted(-2, 0, 0, 0);
        for (const sx::PlacedText& part : sx::PlaceHeaderValue(index.data().toString(), extra)) {
            // Each part may run to the right edge of the cell: with a full width of 302, a part at
            // 100 gets 201 pixels. A part beyond the edge gets width 0 rather than a negative one.
            g.drawText(QRect(full.left() + part.x, full.top(), std::max(full.right() - full.left() - part.x, 0),
                           full.height()),
                Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, part.text);
        }
        return true;
    });
    auto* client = new QVBoxLayout(panClient);
    client->setContentsMargins(0, 0, 0, 0);
    client->setSpacing(0);
    client->addWidget(lblHeader);
    client->addWidget(gridHeader, 1);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(panClient, 1);
    layout->addWidget(panRight);
}

void WGenPanel::SetCollection(WABSCollection* collection)
{
    WABSPanel::SetCollection(collection);
    Refresh();
}

void WGenPanel::SetFileName(const QString& name)
{
    m_fileName = name;
    Refresh();
}

void WGenPanel::SetImportTime(const QString& text)
{
    // Row 3 is not among the rows Refresh fills from the collection, so the text stays until a
    // Refresh without a collection blanks it.
    sx::SetCellText(gridFile, 3, 1, text);
}

void WGenPanel::Refresh()
{
    if (m_collection) {
        m_headers = m_collection->HeaderInfo().mid(0, WABSCollection::MaxHeaderRecs);
        // The list was cut at MaxHeaderRecs, and an empty one still leaves one blank row.
        gridHeader->setRowCount(std::max(static_cast<int>(m_headers.size()), 1));
        // Removes the old items with their extra data; SetCellText would keep them and change only
        // the text.
        gridHeader->clearContents();
        for (int r = 0; r < m_headers.size(); ++r) {
            sx::SetCellText(gridHeader, r, 0, m_headers[r].Label);
            sx::SetCellText(gridHeader, r, 1, m_headers[r].Value);
            if (QTableWidgetItem* item = gridHeader->item(r, 1))
                item->setData(kExtraRole, m_headers[r].Extra);
            else if (!m_headers[r].Extra.isEmpty()) {
                // SetCellText made no item for the empty value, so one is needed here to carry the
                // positions.
                auto* blank = new QTableWidgetItem;
                blank->setData(kExtraRole, m_headers[r].Extra);
                gridHeader->setItem(r, 1, blank);
            }
        }
        std::unique_ptr<WABSSubmitter> submitter = m_collection->Submitter();
        // Only the caption depends on the kind of file; the value in this row comes from Country()
        // either way.
        sx::SetCellText(gridSubmitter, 4, 0,
            m_collection->FileKind() == sx::BrinmoorFile ? QStringLiteral("Web Site") : QStringLiteral("Country"));
        // Without a submitter seven empty strings take the place of the values, which keeps the
        // loop in range and clears what an earlier file left.
        const QStringList values = submitter
            ? QStringList {submitter->Name(), submitter->AddressLine1(), submitter->AddressLine2(),
                submitter->AddressLine3(), submitter->Country(), submitter->Phone(), submitter->Email()}
            : QStringList {QString(), QString(), QString(), QString(), QString(), QString(), QString()};
        for (int r = 0; r < 7; ++r)
            sx::SetCellText(gridSubmitter, r, 1, values[r]);
        sx::SetCellText(gridFile, 0, 1, m_fileName);
        sx::SetCellText(gridFile, 1, 1, m_collection->FileSizeText());
        sx::SetCellText(gridFile, 2, 1, m_collection->FileDateText());
        sx::SetCellText(gridFile, 4, 1, sx::ThousandsText(m_collection->IndividualCount()));
        sx::SetCellText(gridFile, 5, 1, sx::ThousandsText(m_collection->RaredoCount()));
        sx::SetCellText(gridFile, 6, 1, sx::ThousandsText(m_collection->NoteCount()));
        sx::SetCellText(gridFile, 7, 1, sx::ThousandsText(m_collection->SourceCount()));
    } else {
        m_headers.clear();
        for (int r = 0; r < 7; ++r)
            sx::SetCellText(gridSubmitter, r, 1, QString());
        // Starts at 1, so row 0 with the file name keeps its text.
        for (int r = 1; r < 8; ++r)
            sx::SetCellText(gridFile, r, 1, QString());
        gridHeader->clearContents();
        gridHeader->setRowCount(1);
    }
    gridHeader->viewport()->update();
}
