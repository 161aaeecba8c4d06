/*
 * Shows the active individual as a table of rows above two memo boxes with the selected row's
 * notes and sources. A new individual, LDS setting or order ends in Refresh, which rebuilds
 * m_rows, enlarges the grid if needed, writes the cells in FillGrid and then the memos in
 * ShowSelectedTexts. The selection is kept in m_selected, counted from 1, while the grid and
 * m_rows count from 0, so crossing between them adds or subtracts one.
 */
#include "WIndPanel.h"

#include "IndRows.h"
#include "ModelTypes.h"
#include "ViewerGrid.h"
#include "WABSCollection.h"
#include "WABSIndividual.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
enum Column { NoteColumn, SourceColumn, TypeColumn, DateColumn, InfoColumn, AgeColumn };
}

WIndPanel::WIndPanel(QWidget* parent) : WABSPanel(parent)
{
    QFont arial(QStringLiteral("Arial"));
    arial.setPointSize(8);
    QFont bold = arial;
    bold.setBold(true);

    auto* top = new QWidget(this);
    top->setFixedHeight(18);
    // Puts a widget at a fixed x in the strip, outside any layout, so positions and widths must be
    // kept in step: the sex value starts at 28 and is 20 wide, ending just before "Modified:" at
    // 49.
    auto place = [top, &arial](QWidget* w, int x, const QFont& f) {
        w->setParent(top);
        w->setFont(f);
        w->move(x, 1);
        (void)arial;
    };
    lblSex = new QLabel(QStringLiteral("Sex:"));
    place(lblSex, 2, arial);
    lblSexValue = new QLabel;
    lblSexValue->setFixedWidth(20);
    place(lblSexValue, 28, bold);
    lblModified = new QLabel(QStringLiteral("Modified:"));
    place(lblModified, 49, arial);
    lblModifiedValue = new QLabel;
    lblModifiedValue->setFixedWidth(86);
    place(lblModifiedValue, 97, bold);
    cbChrono = new QCheckBox(QStringLiteral("Chronological"));
    place(cbChrono, 185, arial);
    cbChrono->setChecked(true);
    cbTMGSent = new QCheckBox(QStringLiteral("TMG Sentence"));
    place(cbTMGSent, 275, arial);
    cbTMGSent->hide();

    grid = new QTableWidget(this);
    sx::SetUpGrid(grid,
        {QStringLiteral("N"), QStringLiteral("S"), QStringLiteral("Type"), QStringLiteral("Date"),
            QStringLiteral("Information"), QStringLiteral("Age")},
        14);
    grid->setColumnWidth(NoteColumn, 14);
    grid->setColumnWidth(SourceColumn, 14);
    grid->setColumnWidth(TypeColumn, 130);
    grid->setColumnWidth(DateColumn, 80);
    grid->setColumnWidth(AgeColumn, 30);
    // Information takes the width left over; the last section must not stretch too, or Age would
    // not keep its 30 pixels.
    grid->horizontalHeader()->setSectionResizeMode(InfoColumn, QHeaderView::Stretch);
    grid->horizontalHeader()->setStretchLastSection(false);
    // m_gridRows counts the header row as well, so its initial 3 gives two body rows.
    grid->setRowCount(m_gridRows - 1);

    memNotes = new QPlainTextEdit;
    memSources = new QPlainTextEdit;
    for (QPlainTextEdit* m : {memNotes, memSources}) {
        m->setReadOnly(true);
        m->setFont(arial);
    }
    SplitterMemos = new QSplitter(Qt::Horizontal);
    SplitterMemos->setHandleWidth(3);
    SplitterMemos->addWidget(memNotes);
    SplitterMemos->addWidget(memSources);
    SplitterMemos->setStretchFactor(0, 1);
    SplitterMemos->setStretchFactor(1, 0);
    SplitterMemos->setSizes({400, 200});

    Splitter = new QSplitter(Qt::Vertical);
    Splitter->setHandleWidth(3);
    Splitter->setChildrenCollapsible(false);
    Splitter->addWidget(grid);
    Splitter->addWidget(SplitterMemos);
    Splitter->setStretchFactor(0, 1);
    Splitter->setStretchFactor(1, 0);
    Splitter->setSizes({400, 120});
    grid->setMinimumHeight(30);
    SplitterMemos->setMinimumHeight(30);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(top);
    layout->addWidget(Splitter, 1);

    connect(grid, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (row >= 0)
            SelectRow(row + 1);
    });
    connect(grid, &QTableWidget::cellDoubleClicked, this, [this](int row) { DoubleClickRow(row + 1); });
    // clicked comes from a click on the box and not from setChecked, so SetChronological can set
    // the box without raising OnChronoChange.
    connect(cbChrono, &QCheckBox::clicked, this, [this] {
        m_chrono = cbChrono->isChecked();
        Refresh();
        Q_EMIT OnChronoChange();
    });
    connect(cbTMGSent, &QCheckBox::clicked, this, [this] {
        Refresh();
        Q_EMIT OnTMGSentChange();
    });
}

void WIndPanel::SetCollection(WABSCollection* collection)
{
    WABSPanel::SetCollection(collection);
    cbTMGSent->setVisible(collection && collection->FileKind() == sx::TmgFile);
}

void WIndPanel::SetActiveIndividual(qint32 individual)
{
    WABSPanel::SetActiveIndividual(individual);
    Refresh();
}

void WIndPanel::SetUseLDS(bool use)
{
    WABSPanel::SetUseLDS(use);
    Refresh();
}

void WIndPanel::SetChronological(bool chrono)
{
    m_chrono = chrono;
    cbChrono->setChecked(chrono);
    Refresh();
}

bool WIndPanel::TMGSentence() const
{
    return cbTMGSent->isChecked();
}

// Sets the box only: setChecked does not raise clicked, so neither Refresh nor OnTMGSentChange
// follows.
void WIndPanel::SetTMGSentence(bool on)
{
    cbTMGSent->setChecked(on);
}

int WIndPanel::GridRowCount() const
{
    return m_gridRows;
}

void WIndPanel::Refresh()
{
    if (!m_collection) {
        m_rows.clear();
        memNotes->clear();
        memSources->clear();
        lblSexValue->clear();
        lblModifiedValue->clear();
        FillGrid();
        return;
    }
    m_rows = sx::BuildIndRows(m_collection, m_active, m_chrono, m_useLDS);
    const int count = static_cast<int>(m_rows.size());
    // The grid grows and never shrinks, so a person with fewer rows leaves blank ones at the end.
    // With m_gridRows at 3, two rows still fit; five rows make it 6 and give the grid five body
    // rows.
    if (count > 1 && count >= m_gridRows) {
        m_gridRows = count + 1;
        grid->setRowCount(m_gridRows - 1);
    }
    FillGrid();
    // An individual number of 0 or below is not looked up; it ends like a failed lookup, with the
    // header values and memos cleared.
    std::unique_ptr<WABSIndividual> ind = m_active > 0 ? m_collection->Individual(m_active) : nullptr;
    if (ind) {
        const QChar sex = ind->Sex();
        lblSexValue->setText(sex == u'F' || sex == u'f' ? QStringLiteral("F")
                : sex == u'M' || sex == u'm'            ? QStringLiteral("M")
                                                        : QStringLiteral("U"));
        lblModifiedValue->setText(ind->ChangedDateText());
        ShowSelectedTexts();
    } else {
        lblSexValue->clear();
        lblModifiedValue->clear();
        memNotes->clear();
        memSources->clear();
    }
}

void WIndPanel::FillGrid()
{
    grid->setUpdatesEnabled(false);
    const int rows = grid->rowCount();
    for (int r = 0; r < rows; ++r) {
        const bool used = r < m_rows.size();
        // Fills the rows past the end of m_rows, so that text and colours of a longer earlier list
        // are overwritten.
        const IndInfoRec empty;
        const IndInfoRec& row = used ? m_rows[r] : empty;
        sx::SetCellText(grid, r, NoteColumn, row.Notes.isEmpty() ? QString() : QStringLiteral("N"));
        sx::SetCellText(grid, r, SourceColumn, row.Sources.isEmpty() ? QString() : QStringLiteral("S"));
        sx::SetCellText(grid, r, TypeColumn, row.Type);
        sx::SetCellText(grid, r, DateColumn, row.Date);
        sx::SetCellText(grid, r, InfoColumn, row.Information);
        sx::SetCellText(grid, r, AgeColumn, row.Age);
        if (QTableWidgetItem* info = grid->item(r, InfoColumn)) {
            info->setBackground(QColor::fromRgba(row.Background));
            info->setForeground(QColor::fromRgba(row.TextColour));
        }
    }
    // Puts the grid's cursor back on the remembered row, which stays the same when the individual
    // changes. Without the blocker, currentCellChanged could call SelectRow from here.
    if (m_selected >= 1 && m_selected <= rows) {
        const QSignalBlocker block(grid);
        grid->setCurrentCell(m_selected - 1, 0);
    }
    grid->setUpdatesEnabled(true);
    grid->viewport()->update();
}

void WIndPanel::ShowSelectedTexts()
{
    // The selected row can be a blank one beyond m_rows; both memos are then emptied.
    const bool inside = m_selected >= 1 && m_selected <= m_rows.size();
    memSources->setPlainText(inside ? m_rows[m_selected - 1].Sources : QString());
    memNotes->setPlainText(inside ? m_rows[m_selected - 1].Notes : QString());
    memSources->moveCursor(QTextCursor::Start);
    memNotes->moveCursor(QTextCursor::Start);
}

// Reached from the grid's signal, where the cursor is already on the row, and from code, where it
// has to be moved. A repeated row returns early, so fresh texts for the same row come from Refresh
// and not from here.
void WIndPanel::SelectRow(int row)
{
    if (row == m_selected)
        return;
    m_selected = row;
    if (row >= 1 && row <= grid->rowCount() && grid->currentRow() != row - 1) {
        const QSignalBlocker block(grid);
        grid->setCurrentCell(row - 1, 0);
        grid->viewport()->update();
    }
    ShowSelectedTexts();
}

// Selects first, so that the link read is that of the row clicked. A Link of 0 leads nowhere, and
// blank rows have no record to read.
void WIndPanel::DoubleClickRow(int row)
{
    SelectRow(row);
    if (m_selected >= 1 && m_selected <= m_rows.size() && m_rows[m_selected - 1].Link != 0)
        Request(m_rows[m_selected - 1].Link);
}
