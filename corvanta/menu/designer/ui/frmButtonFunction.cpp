/*
 * Runs the window in which the selected menu button is given its function: a row of the grid picks
 * the function, and the pane beside it shows the input that row needs. Open allows one window at a
 * time; the constructor disables the designer through the host and ends with LoadInfo, which
 * brings the button's record into the widgets. Changes of row or input lead to CheckEnables, which
 * decides whether OK is available. OK writes the record and clears m_restoreOnClose before
 * closing, while other closes write back the values saved at the start. Unload then enables the
 * designer again.
 */
#include "frmButtonFunction.h"

#include "FunctionIcons.h"

#include "ButtonFunctionHost.h"
#include "CommandButton.h"
#include "ErrorReport.h"
#include "Prompt.h"
#include "ReaderRecords.h"
#include "frmFrontPage.h"
#include "frmProductGraphics.h"
#include "mdlGeneralTheme.h"
#include "mdlKNVLForms.h"
#include "mdlRaredoErrorLog.h"
#include "HelpKey.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>

namespace cv::menu {

namespace {

constexpr int kHelpContext = 655;
// The first role after Qt::UserRole, clear of the roles Qt uses for an item's text and icon.
constexpr int kKeyRole = Qt::UserRole + 1;
// A QPointer turns null by itself when the dialog is destroyed, so Loaded cannot return a dangling
// pointer. Unload clears it earlier still, because a closed dialog lives on until its deferred
// deletion.
QPointer<frmButtonFunction> g_open;

// Shortens text to the label's width less 8 pixels, with an ellipsis at the right. For
// pctSelectedItem, 321 wide, that leaves 313 pixels.
QString FitText(const QLabel* label, const QString& text)
{
    return QFontMetrics(label->font()).elidedText(text, Qt::ElideRight, label->width() - 8);
}

} // namespace

frmButtonFunction* frmButtonFunction::Loaded() { return g_open.data(); }

// When a dialog is already open it is brought to the front, and the host and parent given here are
// ignored. Returns nullptr when no button is selected. The caller must not delete the result,
// since the dialog deletes itself on closing.
frmButtonFunction* frmButtonFunction::Open(ButtonFunctionHost& host, QWidget* parent)
{
    if (g_open) {
        g_open->raise();
        g_open->activateWindow();
        return g_open;
    }
    // Without a button, LoadInfo would return before saving any values, and the dialog would have
    // nothing to edit.
    if (!host.SelectedButton())
        return nullptr;
    auto* dialog = new frmButtonFunction(host, parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
    return dialog;
}

frmButtonFunction::frmButtonFunction(ButtonFunctionHost& host, QWidget* parent) : QDialog(parent), m_host(host)
{
    setObjectName(QStringLiteral("frmButtonFunction"));
    setWindowTitle(QStringLiteral("Select Button Function"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(false);
    setAcceptDrops(true);
    // The size is fixed because the children sit at fixed coordinates, without a layout. The right
    // edge of the pane is 228 + 341 = 569 and that of Cancel is 479 + 90 = 569, which leaves the
    // same 16 pixel margin as on the left.
    setFixedSize(585, 420);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(232, 220, 196));
    setPalette(pal);
    // Set this early so that Loaded already finds the dialog while the rest of the constructor
    // runs.
    g_open = this;

    // Load: the designer waits until this window goes.
    mdlKNVL::FormLoaded(this);
    m_host.SetDesignerEnabled(false);

    lblHeading = new QLabel(QStringLiteral(" What do you want this button to do?  Choose an item below."), this);
    lblHeading->setObjectName(QStringLiteral("lblHeading"));
    lblHeading->setGeometry(16, 10, 553, 22);
    QFont bold = lblHeading->font();
    bold.setBold(true);
    lblHeading->setFont(bold);

    grid = new QTableWidget(0, 1, this);
    grid->setObjectName(QStringLiteral("grid"));
    grid->setGeometry(16, 38, 200, 320);
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setShowGrid(false);
    grid->setIconSize(QSize(24, 24));
    grid->verticalHeader()->setDefaultSectionSize(26);
    // Grid row r is entry r of FunctionRows(), and later code uses the row number directly as the
    // index. Sorting the grid or leaving out an entry here would select the wrong function.
    for (const FunctionRow& r : FunctionRows()) {
        auto* item = new QTableWidgetItem(QIcon(FunctionIcon(r.key, 24, false)), r.caption);
        item->setData(kKeyRole, r.key);
        const int row = grid->rowCount();
        grid->insertRow(row);
        grid->setItem(row, 0, item);
    }

    pctDetail = new QWidget(this);
    pctDetail->setObjectName(QStringLiteral("pctDetail"));
    pctDetail->setGeometry(228, 38, 341, 320);
    pctDetail->setAutoFillBackground(true);
    QPalette white = pctDetail->palette();
    white.setColor(QPalette::Window, Qt::white);
    pctDetail->setPalette(white);
    imgHugeIcon = new QLabel(pctDetail);
    imgHugeIcon->setObjectName(QStringLiteral("imgHugeIcon"));
    imgHugeIcon->setGeometry(10, 10, 48, 48);
    lblButtonFunction = new QLabel(pctDetail);
    lblButtonFunction->setObjectName(QStringLiteral("lblButtonFunction"));
    lblButtonFunction->setGeometry(68, 20, 260, 26);
    QFont title = lblButtonFunction->font();
    title.setBold(true);
    title.setPointSize(title.pointSize() + 3);
    lblButtonFunction->setFont(title);
    lblHelpText = new QLabel(pctDetail);
    lblHelpText->setObjectName(QStringLiteral("lblHelpText"));
    lblHelpText->setGeometry(10, 66, 321, 140);
    lblHelpText->setWordWrap(true);
    lblHelpText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblInputTextTitle = new QLabel(pctDetail);
    lblInputTextTitle->setObjectName(QStringLiteral("lblInputTextTitle"));
    lblInputTextTitle->setGeometry(10, 212, 321, 20);
    lblInputTextTitle->setFont(bold);
    // txtWeb, txtEmail and pctSelectedItem share one rectangle. That works because
    // grid_CurCellChange hides all three and then shows at most one.
    txtWeb = new QLineEdit(pctDetail);
    txtWeb->setObjectName(QStringLiteral("txtWeb"));
    txtWeb->setGeometry(10, 236, 321, 24);
    txtEmail = new QLineEdit(pctDetail);
    txtEmail->setObjectName(QStringLiteral("txtEmail"));
    txtEmail->setGeometry(10, 236, 321, 24);
    pctSelectedItem = new QLabel(pctDetail);
    pctSelectedItem->setObjectName(QStringLiteral("pctSelectedItem"));
    pctSelectedItem->setGeometry(10, 236, 321, 24);
    pctSelectedItem->setFrameShape(QFrame::Box);
    // A QLabel has no signal for a double click, so eventFilter catches it.
    pctSelectedItem->installEventFilter(this);
    cmdSelect = new QPushButton(pctDetail);
    cmdSelect->setObjectName(QStringLiteral("cmdSelect"));
    cmdSelect->setGeometry(10, 268, 120, 28);
    gridReaders = new QTableWidget(0, 2, pctDetail);
    gridReaders->setObjectName(QStringLiteral("gridReaders"));
    gridReaders->setGeometry(10, 212, 321, 98);
    gridReaders->setHorizontalHeaderLabels({QStringLiteral("Description"), QStringLiteral("filename")});
    gridReaders->verticalHeader()->hide();
    gridReaders->setColumnHidden(1, true);
    gridReaders->setColumnWidth(0, 321 - 3);
    gridReaders->setSelectionBehavior(QAbstractItemView::SelectRows);
    gridReaders->setSelectionMode(QAbstractItemView::SingleSelection);
    gridReaders->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A child of gridReaders, so it appears and disappears with that list; its own visibility only
    // tells whether the list is empty.
    pctNoReaders = new QLabel(QStringLiteral("No Folders"), gridReaders);
    pctNoReaders->setObjectName(QStringLiteral("pctNoReaders"));
    pctNoReaders->setAlignment(Qt::AlignCenter);
    pctNoReaders->setAutoFillBackground(true);
    pctNoReaders->setPalette(white);
    pctNoReaders->setGeometry(80, 40, 160, 30);

    // Covers the detail pane exactly and is created after it, so it lies on top. The first valid
    // grid_CurCellChange hides it.
    pctSelectFunction = new QLabel(QStringLiteral("Select a function"), this);
    pctSelectFunction->setObjectName(QStringLiteral("pctSelectFunction"));
    pctSelectFunction->setGeometry(pctDetail->geometry());
    pctSelectFunction->setAlignment(Qt::AlignCenter);
    pctSelectFunction->setAutoFillBackground(true);
    pctSelectFunction->setPalette(white);
    pctSelectFunction->setFont(title);

    imgHelpSmall = new QLabel(this);
    imgHelpSmall->setObjectName(QStringLiteral("imgHelpSmall"));
    imgHelpSmall->setPixmap(frmProductGraphics::Get().imgHelpSmall);
    imgHelpSmall->setGeometry(16, 374, 28, 28);
    imgHelpSmall->setCursor(Qt::PointingHandCursor);
    imgHelpSmall->installEventFilter(this);
    mdlRaredo::AddHelpKey(this, kHelpContext);
    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(381, 374, 90, 28);
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setGeometry(479, 374, 90, 28);
    for (QPushButton* b : {cmdOK, cmdCancel, cmdSelect})
        cv::StyleCommandButton(b);
    cmdOK->setEnabled(false);

    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdSelect, &QPushButton::clicked, this, [this] { cmdSelect_Click(); });
    // Rows below 0 come when the current cell is cleared, and m_loading mutes the signal while
    // LoadInfo moves the cell itself.
    connect(grid, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
        if (!m_loading && row >= 0)
            grid_CurCellChange(row);
    });
    // A click moves the current cell before it selects the row: OK is
    // decided again once the selection has followed.
    connect(grid, &QTableWidget::itemSelectionChanged, this, [this] {
        if (!m_loading)
            CheckEnables();
    });
    connect(gridReaders, &QTableWidget::currentCellChanged, this, [this](int, int, int, int) { CheckEnables(); });
    connect(gridReaders, &QTableWidget::itemSelectionChanged, this, [this] { CheckEnables(); });
    connect(txtWeb, &QLineEdit::textChanged, this, [this] { CheckEnables(); });
    connect(txtEmail, &QLineEdit::textChanged, this, [this] { CheckEnables(); });
    txtWeb->installEventFilter(this);
    txtEmail->installEventFilter(this);

    // The readers list.
    m_readers = ListedReaders(mdlRaredo::LoadReaderList());
    for (const ReaderRow& r : m_readers) {
        const int row = gridReaders->rowCount();
        gridReaders->insertRow(row);
        gridReaders->setItem(row, 0, new QTableWidgetItem(r.description));
        gridReaders->setItem(row, 1, new QTableWidgetItem(r.filename));
    }
    pctNoReaders->setVisible(m_readers.isEmpty());
    gridReaders->hide();
    for (QWidget* w : std::initializer_list<QWidget*> {lblInputTextTitle, txtWeb, txtEmail, pctSelectedItem, cmdSelect})
        w->hide();

    mdlGeneralTheme::ApplyFormTheme(this);
    // Comes last because it needs the widgets, the signal connections and m_readers to be in
    // place. The true makes it save the values that Cancel puts back.
    LoadInfo(true);
}

// Covers a dialog destroyed without a close event, for instance along with its parent; otherwise
// the designer would stay disabled. The host must still exist at this point.
frmButtonFunction::~frmButtonFunction()
{
    Unload();
}

// A normal close gets here twice, from closeEvent and later from the destructor. The flag makes
// the second call do nothing; without it, the late deletion of this dialog could enable the
// designer while a newly opened one still needs it disabled.
void frmButtonFunction::Unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    if (g_open == this)
        g_open = nullptr;
    mdlKNVL::FormUnloaded(this);
    m_host.SetDesignerEnabled(true);
}

// The grid can have a current cell with no row selected, so the selection is tested first. -1
// means no function is chosen.
int frmButtonFunction::CurrentRow() const { return grid->selectedItems().isEmpty() ? -1 : grid->currentRow(); }

// Collects the inputs as they stand, whichever of them are visible. The target is taken from the
// tooltip because the label's text may have been shortened; web and e-mail text are not trimmed
// yet.
FunctionInput frmButtonFunction::Input() const
{
    FunctionInput in;
    in.target = pctSelectedItem->toolTip();
    in.web = txtWeb->text();
    in.email = txtEmail->text();
    in.readerRow = gridReaders->selectedItems().isEmpty() ? -1 : gridReaders->currentRow();
    return in;
}

// Brings the button's record into the widgets and returns silently when no button is selected.
// Only the opening call may pass true: a later one would replace m_saved with values written in
// the meantime, and Cancel could no longer undo them.
void frmButtonFunction::LoadInfo(bool firstTime)
{
    try {
        ButtonInfo* button = m_host.SelectedButton();
        if (!button)
            return;
        if (firstTime)
            m_saved = ValuesOf(*button);
        const FunctionLoad load = LoadFunction(*button, m_readers);
        // Mutes the grid's signals while the row is set, so that the pane is refreshed once,
        // further down, after the inputs have been filled.
        m_loading = true;
        if (load.row >= 0) {
            // Both calls are needed: setCurrentCell sets the row number that CurrentRow returns,
            // and selectRow makes sure of the selection it tests first.
            grid->setCurrentCell(load.row, 0);
            grid->selectRow(load.row);
        } else {
            grid->clearSelection();
            grid->setCurrentCell(-1, -1);
        }
        m_loading = false;
        // Only the input belonging to the button's function is loaded. With function 6, for
        // example, txtWeb is replaced, while txtEmail and the reader row keep what they held.
        if (button->function == 6)
            txtWeb->setText(load.input.web);
        if (button->function == 7)
            txtEmail->setText(load.input.email);
        if (button->function == 10) {
            if (load.input.readerRow >= 0) {
                gridReaders->setCurrentCell(load.input.readerRow, 0);
                gridReaders->selectRow(load.input.readerRow);
            } else {
                gridReaders->clearSelection();
                gridReaders->setCurrentCell(-1, -1);
            }
        }
        // Called directly because the signal was muted. With no matching row the pane is left as
        // it was, which on opening means the cover stays up.
        if (load.row >= 0)
            grid_CurCellChange(load.row);
        CheckEnables();
    } catch (const std::exception& e) {
        // An exception thrown while the row was being set would otherwise leave the flag on, and
        // the grid would stop reacting to clicks.
        m_loading = false;
        cv::ReportError(QStringLiteral("LoadInfo"), cv::ErrInvalidProcedureCall, QString::fromUtf8(e.what()));
    }
}

// Shows the pane for a row: everything optional is hidden first, then the controls for the row's
// key are shown. A row outside the list is ignored. The button may be null here; only the Folder
// and SingleItem branch looks at it, and tests it first.
void frmButtonFunction::grid_CurCellChange(int row)
{
    try {
        if (row < 0 || row >= FunctionRows().size())
            return;
        const ButtonInfo* button = m_host.SelectedButton();
        const QList<FunctionRow>& rows = FunctionRows();
        // Every icon is set again, so the row that was highlighted before goes back to its plain
        // icon without having to be remembered.
        for (int r = 0; r < rows.size(); ++r)
            grid->item(r, 0)->setIcon(QIcon(FunctionIcon(rows[r].key, 24, r == row)));
        const FunctionRow& f = rows[row];
        lblHelpText->setText(HelpText(f.key));
        lblButtonFunction->setText(f.caption);
        gridReaders->hide();
        for (QWidget* w :
            std::initializer_list<QWidget*> {lblInputTextTitle, txtWeb, txtEmail, pctSelectedItem, cmdSelect})
            w->hide();
        if (f.key == QLatin1String("WebSite")) {
            lblInputTextTitle->setText(QStringLiteral(" Enter the Web address"));
            lblInputTextTitle->show();
            txtWeb->show();
        } else if (f.key == QLatin1String("Email")) {
            lblInputTextTitle->setText(QStringLiteral(" Enter the E-mail address"));
            lblInputTextTitle->show();
            txtEmail->show();
        } else if (f.key == QLatin1String("Folder") || f.key == QLatin1String("SingleItem")) {
            const bool folder = f.key == QLatin1String("Folder");
            lblInputTextTitle->setText(folder ? QStringLiteral(" Folder to open") : QStringLiteral(" Item to launch"));
            cmdSelect->setText(folder ? QStringLiteral("&Select Folder") : QStringLiteral("&Select Item"));
            // The stored caption counts only if the button already has this row's function. If it
            // holds a folder and the SingleItem row is chosen, the target is empty, so the folder
            // is not shown as the item to launch.
            const QString target = button && button->function == f.code ? button->functionInfoCaption : QString();
            pctSelectedItem->setText(FitText(pctSelectedItem, target));
            // This is more than a hint for the user: Input() reads the full target back from it.
            pctSelectedItem->setToolTip(target);
            lblInputTextTitle->show();
            pctSelectedItem->show();
            cmdSelect->show();
        } else if (f.key == QLatin1String("InstallReader")) {
            gridReaders->show();
        }
        imgHugeIcon->setPixmap(FunctionIcon(f.key, 48, false));
        pctSelectFunction->hide();
        CheckEnables();
    } catch (const std::exception& e) {
        cv::ReportError(QStringLiteral("grid_CurCellChange"), cv::ErrInvalidProcedureCall, QString::fromUtf8(e.what()));
    }
}

// Uses the same test as cmdOK_Click, so the button's state and what a click does cannot disagree.
void frmButtonFunction::CheckEnables()
{
    const bool ok = FunctionOkEnabled(CurrentRow(), Input());
    if (cmdOK->isEnabled() != ok)
        cmdOK->setEnabled(ok);
}

// Tests again before writing, since the method is public and can be called without the button. It
// does nothing if no button is selected or the input is incomplete.
void frmButtonFunction::cmdOK_Click()
{
    ButtonInfo* button = m_host.SelectedButton();
    const int row = CurrentRow();
    if (!button || !FunctionOkEnabled(row, Input()))
        return;
    FunctionInput in = Input();
    // The boxes trim themselves on losing focus, but with the Enter key the focus can still be in
    // the box.
    in.web = in.web.trimmed();
    in.email = in.email.trimmed();
    WriteValues(*button, FunctionOkValues(row, in, m_readers, ValuesOf(*button)));
    m_host.FunctionWritten();
    // Must come before close(), because closeEvent would otherwise write the old values over the
    // ones just stored.
    m_restoreOnClose = false;
    close();
}

void frmButtonFunction::Restore()
{
    if (ButtonInfo* button = m_host.SelectedButton())
        WriteValues(*button, m_saved);
}

// Restoring is left to closeEvent, so Cancel, Escape and the close box take the same path.
void frmButtonFunction::cmdCancel_Click()
{
    close();
}

void frmButtonFunction::cmdSelect_Click()
{
    // CurrentRow can be -1, so it is tested before it serves as an index.
    const bool folder = CurrentRow() >= 0 && FunctionRows()[CurrentRow()].key == QLatin1String("Folder");
    if (cv::Ask(SelectTargetText(folder), cv::PromptButtons::OkCancel, cv::PromptIcon::Information, windowTitle())
        == cv::PromptAnswer::Ok)
        m_host.ShowOrganizer();
}

void frmButtonFunction::keyPressEvent(QKeyEvent* event)
{
    // Not left to QDialog, whose answer to Escape is reject(). That does not go through
    // closeEvent, so the old values would not come back.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        cmdCancel_Click();
        return;
    }
    // Handled even when OK is disabled; QDialog would otherwise press a default button, which
    // could be Cancel or the select button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        if (cmdOK->isEnabled())
            cmdOK_Click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmButtonFunction::closeEvent(QCloseEvent* event)
{
    // Cancel and the close box put back what the organizer wrote meanwhile.
    if (m_restoreOnClose)
        Restore();
    // Cleared so that a further close event cannot write the old values a second time.
    m_restoreOnClose = false;
    event->accept();
    QDialog::closeEvent(event);
    Unload();
}

// The first three widgets are direct children, so their geometry is already in window coordinates.
// gridReaders lies inside pctDetail and has to be mapped: (10, 212) in a pane at (228, 38) becomes
// (238, 250). It blocks drops only while it is shown.
bool frmButtonFunction::TakesDropAt(const QPoint& pos) const
{
    for (const QWidget* w : std::initializer_list<const QWidget*> {cmdOK, cmdCancel, imgHelpSmall}) {
        if (w->geometry().contains(pos))
            return false;
    }
    if (gridReaders->isVisible() && QRect(gridReaders->mapTo(this, QPoint(0, 0)), gridReaders->size()).contains(pos))
        return false;
    return true;
}

// Looks at the data format but not at the position. Refusing here, say over OK, would stop the
// move events, and the drag could not become valid further on.
void frmButtonFunction::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasFormat(QLatin1String(frmFrontPage::kOrganizerRowsMimeType)))
        event->acceptProposedAction();
    else
        event->ignore();
}

void frmButtonFunction::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->mimeData()->hasFormat(QLatin1String(frmFrontPage::kOrganizerRowsMimeType))
        && TakesDropAt(event->position().toPoint()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void frmButtonFunction::dropEvent(QDropEvent* event)
{
    if (TakeOrganizerDrop(event->mimeData(), event->position().toPoint()))
        event->acceptProposedAction();
    else
        event->ignore();
}

// The rows in the data are not read here; the host is only told that a drop took place. Checks
// format and position itself, so it can also be called without a drop event.
bool frmButtonFunction::TakeOrganizerDrop(const QMimeData* data, const QPoint& pos)
{
    if (!data || !data->hasFormat(QLatin1String(frmFrontPage::kOrganizerRowsMimeType)) || !TakesDropAt(pos))
        return false;
    m_host.OrganizerRowDropped();
    return true;
}

bool frmButtonFunction::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == imgHelpSmall && event->type() == QEvent::MouseButtonPress) {
        if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton)
            mdlRaredo::ShowHelpID(kHelpContext);
        else
            mdlRaredo::ShowHelp(kHelpContext, mdlRaredo::kOwnHelpContext);
        return true;
    }
    if (watched == pctSelectedItem && event->type() == QEvent::MouseButtonDblClick) {
        cmdSelect_Click();
        return true;
    }
    if ((watched == txtWeb || watched == txtEmail) && event->type() == QEvent::FocusIn) {
        auto* box = static_cast<QLineEdit*>(watched);
        // Queued because a mouse press goes on to place the cursor after the focus has arrived,
        // which would undo the selection. With the box as context, the call is dropped if the box
        // is destroyed first.
        QMetaObject::invokeMethod(box, [box] { box->selectAll(); }, Qt::QueuedConnection);
    }
    if ((watched == txtWeb || watched == txtEmail) && event->type() == QEvent::FocusOut) {
        auto* box = static_cast<QLineEdit*>(watched);
        // Set only when trimming changes something, since setText moves the cursor and clears the
        // undo history.
        if (box->text() != box->text().trimmed())
            box->setText(box->text().trimmed());
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace cv::menu
