/*
 * Lets the user pick one individual from a sortable grid and leaves the choice in m_selected.
 * SetMode gives the grid model the iterator of the chosen order; searches and double clicks on
 * relatives only move the grid cursor, and the cursor change runs RowSelected, which updates
 * m_selected, the person boxes, the marriages list and the search box. m_sync and blocked signals
 * keep the search box and the cursor from driving each other in a circle. A caller sets the
 * starting individual before the dialog is shown, because FormShow places the cursor on it at the
 * first show.
 */
#include "TWFindDlg.h"

#include "FindGridModel.h"
#include "GridCellDelegate.h"
#include "ModelTypes.h"
#include "NameSearch.h"
#include "PersonBoxContent.h"
#include "ScreenHelpers.h"
#include "TIndInfoPanel.h"
#include "TextHelpers.h"
#include "ViewerGrid.h"
#include "WABSCollection.h"
#include "WABSIndividual.h"
#include "WABSMarriage.h"
#include "WColSortIterator.h"
#include "WOptions.h"
#include "WaitDialog.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTableView>

namespace {

// Keys under which ShowIndividual stores the facts of a marriages list line. MarriagesDelegate
// reads the spouse, children and year entries; the double-click handler reads the individual's
// number.
constexpr int kSpouseRole = Qt::UserRole + 1;
constexpr int kIndividualRole = Qt::UserRole + 2;
constexpr int kChildrenRole = Qt::UserRole + 3;
constexpr int kYearRole = Qt::UserRole + 4;

// Marriages list lines: "Spouse: " and a name at the left; children 15
// pixels further in with "+", the birth year and the name in columns.
class MarriagesDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Draws the whole line without the base class, so the selection background and text colour
    // have to be set here too.
    void paint(QPainter* g, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QRect r = option.rect;
        const bool selected = option.state & QStyle::State_Selected;
        g->fillRect(r, selected ? option.palette.highlight() : QBrush(Qt::white));
        g->setPen(selected ? option.palette.highlightedText().color() : QColor(Qt::black));
        g->setFont(option.font);
        const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
        const QString name = index.data(Qt::DisplayRole).toString();
        if (index.data(kSpouseRole).toBool()) {
            g->drawText(r.adjusted(2, 0, 0, 0), flags, name);
            return;
        }
        // For a line starting at x = 0 the "+" is at 17, the year at 25 and the name at 57, or at
        // 67 with large fonts, where the year needs more room.
        const int left = r.left() + 15;
        if (index.data(kChildrenRole).toBool())
            g->drawText(QRect(left + 2, r.top(), 8, r.height()), flags, QStringLiteral("+"));
        g->drawText(QRect(left + 10, r.top(), 40, r.height()), flags, index.data(kYearRole).toString());
        g->drawText(QRect(left + (sx::IsLargeFonts() ? 52 : 42), r.top(), r.width(), r.height()), flags, name);
    }
};

// Number 0 stands for nobody and gives a grey, empty box. Its tag of 0 also makes a double click
// on a parent box do nothing, since GoToIndividual returns for numbers below 1. The colours are
// set again for a real person because the same box may have been grey before.
void FillFinderBox(TIndInfoPanel* box, WABSCollection* collection, qint32 individual)
{
    if (individual == 0) {
        box->Clear();
        box->SetBoxColour(QColor(192, 192, 192));
        box->setToolTip(QString());
        box->SetTag(0);
        return;
    }
    box->SetBoxColour(Qt::white);
    box->SetTextColour(Qt::black);
    box->Show(sx::FinderBoxContent(collection, individual));
}

} // namespace

TWFindDlg::TWFindDlg(QWidget* owner, const sx::FinderIterators& iterators, WABSCollection* collection)
        : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), m_collection(collection),
          m_iterators(iterators)
{
    setWindowTitle(QStringLiteral("Find Individual"));
    setFixedSize(654, 420);
    QFont arial(QStringLiteral("Arial"));
    arial.setPointSize(8);
    setFont(arial);

    // The index order is the one iterator this dialog owns. It is filled once here and SetMode
    // never sorts it. The other four are borrowed through the pointers in m_iterators, so they
    // must outlive the dialog.
    m_indexOrder = std::make_unique<WColSortIterator>(QString(), collection, collection->PositionCount());
    m_indexOrder->Fill();
    m_model = new sx::FindGridModel(collection, this);

    rbIndex = new QRadioButton(QStringLiteral("Index"), this);
    rbRIN = new QRadioButton(QStringLiteral("RIN"), this);
    rbCustom = new QRadioButton(QStringLiteral("Custom"), this);
    rbSurname = new QRadioButton(QStringLiteral("Surname, Name"), this);
    rbGiven = new QRadioButton(QStringLiteral("Name Surname"), this);
    // A provisional choice: SetMode checks the button of the stored order when the dialog is first
    // shown.
    rbGiven->setChecked(true);
    int x = 8;
    for (QRadioButton* rb : {rbIndex, rbRIN, rbCustom, rbSurname, rbGiven}) {
        rb->adjustSize();
        rb->move(x, 8);
        x += rb->width() + 4;
    }
    edSearch = new QLineEdit(this);
    edSearch->setGeometry(8, 32, 385, 22);
    edSearch->installEventFilter(this);
    btnSearch = new QPushButton(QStringLiteral("Search"), this);
    btnSearch->setToolTip(QStringLiteral("Click here to find closest individual (See Options to remove this button)"));
    // The button starts at 341 and ends at 393, the right edge of the full-width search box (8 +
    // 385). It fits only after FormShow has cut that box to 329 pixels, so that it ends at 337;
    // until then the button stays hidden.
    btnSearch->setGeometry(8 + 329 + 4, 31, 52, 24);
    btnSearch->hide();
    btnSearch->setEnabled(false);

    grid = new QTableView(this);
    grid->setModel(m_model);
    sx::SetUpGridView(grid, 16);
    grid->setGeometry(8, 60, 385, 323);
    const int large = sx::IsLargeFonts() ? 5 : 4;
    const int widths[] = {45, 60, 180, 75};
    // Large fonts widen each column by a quarter, cut to whole pixels: 45 becomes 56 and 75
    // becomes 93.
    for (int c = 0; c < 4; ++c)
        grid->setColumnWidth(c, large == 5 ? static_cast<int>(widths[c] * 1.25) : widths[c]);
    grid->horizontalHeader()->setStretchLastSection(true);
    lblCount = new QLabel(QString::number(collection->PositionCount()) + QStringLiteral(" Individuals"), this);
    lblCount->setGeometry(8, 392, 200, 16);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setGeometry(484, 388, 75, 25);
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setGeometry(568, 388, 75, 25);

    auto label = [this](const QString& text, int y) {
        auto* l = new QLabel(text, this);
        l->setGeometry(402, y, 244, 14);
        return l;
    };
    auto box = [this](int y) {
        auto* b = new TIndInfoPanel(this);
        b->setGeometry(402, y, 244, b->height());
        return b;
    };
    lblSelected = label(QStringLiteral("Individual Selected"), 8);
    boxSelected = box(24);
    lblFather = label(QStringLiteral("Father"), 76);
    boxFather = box(92);
    lblMother = label(QStringLiteral("Mother"), 144);
    boxMother = box(160);
    lblMarriages = label(QStringLiteral("Marriages"), 212);
    lstMarriages = new QListWidget(this);
    lstMarriages->setGeometry(402, 228, 244, 155);
    // A view does not take ownership of its delegate, so the list is made its parent to free it.
    lstMarriages->setItemDelegate(new MarriagesDelegate(lstMarriages));
    lstMarriages->setUniformItemSizes(true);

    // These use clicked, which a user's action emits but setChecked does not. SetMode can
    // therefore check a button without starting ChooseMode again.
    connect(rbIndex, &QRadioButton::clicked, this, [this] { ChooseMode(sx::FindMode::Index); });
    connect(rbRIN, &QRadioButton::clicked, this, [this] { ChooseMode(sx::FindMode::Rin); });
    connect(rbCustom, &QRadioButton::clicked, this, [this] { ChooseMode(sx::FindMode::Custom); });
    connect(rbSurname, &QRadioButton::clicked, this, [this] { ChooseMode(sx::FindMode::Surname); });
    connect(rbGiven, &QRadioButton::clicked, this, [this] { ChooseMode(sx::FindMode::Given); });
    connect(edSearch, &QLineEdit::textChanged, this, &TWFindDlg::SearchTextChanged);
    connect(btnSearch, &QPushButton::clicked, this, [this] {
        // The enabled state of this button means that a search is pending, and OkClicked relies on
        // it, so it is cleared along with the red text when the search runs.
        btnSearch->setEnabled(false);
        btnSearch->setStyleSheet(QString());
        Search();
    });
    // Has to follow setModel, which gives the grid a new selection model. Model rows count from 0
    // while the rows passed around in this dialog count from 1, hence the + 1.
    connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& current) {
        if (current.isValid())
            RowSelected(current.row() + 1);
    });
    connect(grid, &QTableView::doubleClicked, this, [this] {
        m_selected = IndividualAtRow(CursorRow());
        accept();
    });
    connect(btnOK, &QPushButton::clicked, this, &TWFindDlg::OkClicked);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(lstMarriages, &QListWidget::itemDoubleClicked, this,
        [this](QListWidgetItem* item) { GoToIndividual(item->data(kIndividualRole).toInt()); });
    connect(boxFather, &TIndInfoPanel::DoubleClicked, this, [this] { GoToIndividual(boxFather->Tag()); });
    connect(boxMother, &TIndInfoPanel::DoubleClicked, this, [this] { GoToIndividual(boxMother->Tag()); });
}

TWFindDlg::~TWFindDlg() = default;

void TWFindDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Qt sends a show event each time the dialog reappears; the flag keeps a later one from
    // sorting again and resetting the order to the stored option.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

// Does the setup that depends on the options and on m_selected, which the caller can still change
// after construction. The mode is set before the row is looked up, because an individual's row
// depends on the active order.
void TWFindDlg::FormShow()
{
    if (sx::IsLargeFonts()) {
        // Adding 0.5 rounds to the nearest pixel: a height of 18 gives 22.5 and becomes 23, while
        // 17 gives 21.25 and becomes 21.
        grid->verticalHeader()->setDefaultSectionSize(
            static_cast<int>(WOptions::GetInt(WOpt::GridHeight) * 1.25 + 0.5));
    }
    m_autoSearch = WOptions::GetBool(WOpt::AutoSearch);
    if (!m_autoSearch) {
        edSearch->setFixedWidth(329);
        btnSearch->show();
        btnSearch->setEnabled(false);
    }
    sx::ShowWaitDialog(QStringLiteral("Sorting.  Please Wait..."), false, false, this);
    rbRIN->setText(m_collection->FileKind() == sx::GedcomFile ? QStringLiteral("REF") : QStringLiteral("RIN"));
    rbCustom->setText(QStringLiteral("User"));
    // The buttons are placed again because the new captions may have changed their widths.
    int x = 8;
    for (QRadioButton* rb : {rbIndex, rbRIN, rbCustom, rbSurname, rbGiven}) {
        rb->adjustSize();
        rb->move(x, 8);
        x += rb->width() + 4;
    }
    SetMode(sx::FindModeFromOption(WOptions::GetInt(WOpt::FindDlg)), true);
    sx::HideWaitDialog();
    const qint32 row = m_active ? sx::PositionOfIndividual(*m_active, m_selected) : 0;
    SetCursorRow(row);
    // Both calls are needed although the cursor has just moved: the row holds m_selected already,
    // so RowSelected returns early and refreshes nothing.
    CopyIntoSearchBox();
    ShowIndividual(m_selected);
}

// Makes one order the active one and hands it to the grid model. It does not restore the cursor;
// FormShow and ChooseMode do that afterwards from m_selected.
void TWFindDlg::SetMode(sx::FindMode mode, bool sort)
{
    m_mode = mode;
    switch (mode) {
    case sx::FindMode::Index:
        m_active = m_indexOrder.get();
        break;
    case sx::FindMode::Rin:
        m_active = m_iterators.byId;
        break;
    case sx::FindMode::Custom:
        m_active = m_iterators.byCustom;
        break;
    case sx::FindMode::Surname:
        m_active = m_iterators.bySurname;
        break;
    case sx::FindMode::Given:
        m_active = m_iterators.byGiven;
        break;
    }
    if (sort && m_active && mode != sx::FindMode::Index)
        m_active->SortByColumn(sx::SortColumnOfMode(mode));
    // While the model changes its order, a change of the current row would reach RowSelected and
    // replace m_selected, the very value the caller needs to find its row again. The block lasts
    // until the end of the method.
    const QSignalBlocker block(grid->selectionModel());
    m_model->SetIterator(m_active, mode);
    QRadioButton* button = mode == sx::FindMode::Index ? rbIndex
        : mode == sx::FindMode::Rin                    ? rbRIN
        : mode == sx::FindMode::Custom                 ? rbCustom
        : mode == sx::FindMode::Surname                ? rbSurname
                                                       : rbGiven;
    button->setChecked(true);
}

// Switches the order on the user's request while keeping the same individual selected. The wait
// dialog and busy cursor are used only for the orders that get sorted.
void TWFindDlg::ChooseMode(sx::FindMode mode)
{
    const bool sorted = mode != sx::FindMode::Index;
    if (sorted) {
        sx::ShowWaitDialog(QStringLiteral("Sorting.  Please Wait..."), false, false, this);
        sx::BusyCursor(true);
    }
    SetMode(mode, true);
    if (sorted) {
        sx::BusyCursor(false);
        sx::HideWaitDialog();
    }
    SetCursorRow(m_active ? sx::PositionOfIndividual(*m_active, m_selected) : 0);
    // The individual is unchanged, so RowSelected will not refresh the search box, yet its text
    // depends on the mode and on the row.
    CopyIntoSearchBox();
    edSearch->setFocus();
    // Stored so that FormShow opens the next dialog in this order.
    WOptions::SetInt(WOpt::FindDlg, sx::OptionFromFindMode(mode));
}

qint32 TWFindDlg::CursorRow() const
{
    const QModelIndex current = grid->currentIndex();
    return current.isValid() ? current.row() + 1 : 0;
}

qint32 TWFindDlg::IndividualAtRow(qint32 row) const
{
    return m_model->IndividualAt(row);
}

// Moves the grid cursor to a 1-based row, so row 1 is model row 0. A row outside the grid, such as
// the 0 used for none, leaves the cursor where it is. Moving to another row emits
// currentRowChanged, and through it RowSelected updates the rest of the dialog.
void TWFindDlg::SetCursorRow(qint32 row)
{
    if (row < 1 || row > m_model->rowCount()) {
        grid->viewport()->update();
        return;
    }
    const QModelIndex index = m_model->index(row - 1, 0);
    grid->setCurrentIndex(index);
    grid->scrollTo(index);
    grid->viewport()->update();
}

void TWFindDlg::RowSelected(qint32 row)
{
    if (!m_active || row <= 0)
        return;
    const qint32 n = IndividualAtRow(row);
    // Stops here when the cursor lands on the individual already selected, as it does after a
    // change of order.
    if (n == m_selected)
        return;
    m_selected = n;
    ShowIndividual(n);
    CopyIntoSearchBox();
}

// Refills the three person boxes and rebuilds the marriages list from nothing. For each marriage
// it adds one spouse line, followed by one line per child.
void TWFindDlg::ShowIndividual(qint32 individual)
{
    // Turns the initial m_selected of -1 into 0, the number FillFinderBox shows as an empty box.
    const qint32 n = individual > 0 ? individual : 0;
    FillFinderBox(boxSelected, m_collection, n);
    FillFinderBox(boxFather, m_collection, m_collection->FatherOf(n));
    FillFinderBox(boxMother, m_collection, m_collection->MotherOf(n));
    lstMarriages->clear();
    std::unique_ptr<WABSIndividual> ind = n > 0 ? m_collection->Individual(n) : nullptr;
    if (!ind) {
        lblMarriages->setText(QStringLiteral("Marriages"));
        return;
    }
    lblMarriages->setText(QStringLiteral("Marriages (") + QString::number(ind->SpouseRaredoCount()) + QLatin1Char(')'));
    auto nameOf = [this](qint32 p) {
        const QString name = m_collection->NameTextOf(p);
        return name.isEmpty() ? QStringLiteral("<No Given Name>") : name;
    };
    // Marriages and children are both counted from 1. A marriage whose record does not load is
    // left out of the list.
    for (qint32 i = 1; i <= ind->SpouseRaredoCount(); ++i) {
        std::unique_ptr<WABSMarriage> fam = m_collection->Raredo(ind->SpouseRaredo(i));
        if (!fam)
            continue;
        // Must come before the loop over Child, since the lines follow the order held in the
        // record.
        fam->SortChildren();
        const qint32 spouse = fam->OtherSpouse(n);
        auto* item = new QListWidgetItem(
            spouse == 0 ? QStringLiteral("Spouse: <Not Entered>") : QStringLiteral("Spouse: ") + nameOf(spouse));
        item->setData(kSpouseRole, true);
        // A missing spouse stores 0 here, so a double click on "<Not Entered>" moves nothing.
        item->setData(kIndividualRole, spouse);
        lstMarriages->addItem(item);
        for (qint32 c = 1; c <= fam->ChildCount(); ++c) {
            const qint32 child = fam->Child(c);
            if (child <= 0)
                continue;
            std::unique_ptr<WABSIndividual> kid = m_collection->Individual(child);
            // Year 0 means no known birth year, also when the child's record does not load, and
            // leaves the column blank.
            const int year = kid ? kid->EventYear(sx::BirthEvent) : 0;
            auto* line = new QListWidgetItem(nameOf(child));
            line->setData(kSpouseRole, false);
            line->setData(kIndividualRole, child);
            line->setData(kChildrenRole, m_collection->HasChildren(child));
            line->setData(kYearRole, year != 0 ? QString::number(year) : QString());
            lstMarriages->addItem(line);
        }
    }
}

// Writes the selected individual into the search box in the form of the current mode. It does
// nothing during Search, when m_sync is false: typing "Sm" moves the cursor to a match, and
// filling in that person's text would overwrite what the user is still typing.
void TWFindDlg::CopyIntoSearchBox()
{
    if (!m_sync || m_selected == -1 || m_selected == 0)
        return;
    // Without the block this text would count as typed and start a search, or mark one as pending
    // when automatic search is off.
    const QSignalBlocker block(edSearch);
    edSearch->setText(sx::SearchBoxText(m_collection, m_mode, CursorRow(), m_selected));
}

// Searches on each change, or only marks the button as pending. Enabled and red, it also tells
// OkClicked that the text has not been searched for yet.
void TWFindDlg::SearchTextChanged()
{
    if (m_autoSearch) {
        Search();
        return;
    }
    btnSearch->setEnabled(true);
    btnSearch->setStyleSheet(QStringLiteral("color: red"));
}

// Moves the cursor to the row SearchRow finds for the text. Empty text or a result below 1 leaves
// the cursor and the selection as they were.
void TWFindDlg::Search()
{
    const QString text = edSearch->text();
    if (text.isEmpty())
        return;
    sx::BusyCursor(true);
    // SetCursorRow runs RowSelected before it returns, so the flag has to stay false across that
    // call and be restored only afterwards.
    m_sync = false;
    const qint32 row = sx::SearchRow(m_collection, m_active, m_mode, text);
    if (row > 0)
        SetCursorRow(row);
    m_sync = true;
    sx::BusyCursor(false);
}

void TWFindDlg::OkClicked()
{
    // With automatic search off, the first OK after typing clicks the search button, whose handler
    // disables it; a second OK then finds nothing pending and closes the dialog.
    if (!m_autoSearch && btnSearch->isEnabled()) {
        btnSearch->click();
        return;
    }
    m_selected = IndividualAtRow(CursorRow());
    accept();
}

// Only moves the cursor; RowSelected then makes the individual the selected one and shows its own
// parents and marriages. That lets the user walk through a family by double clicks.
void TWFindDlg::GoToIndividual(qint32 individual)
{
    if (individual <= 0 || !m_active)
        return;
    SetCursorRow(sx::PositionOfIndividual(*m_active, individual));
}

// Lets Up and Down leave the search box for the grid, moving one row on the way. The focus moves
// even at the first or last row, and returning true keeps the key from the edit field.
bool TWFindDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edSearch && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Down || key == Qt::Key_Up) {
            grid->setFocus();
            const qint32 row = CursorRow();
            if (key == Qt::Key_Down && row < m_model->rowCount())
                SetCursorRow(row + 1);
            else if (key == Qt::Key_Up && row > 1)
                SetCursorRow(row - 1);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
