/*
 * Builds the search window, runs a search from its button and shows the matches in a grid that
 * leads back to the organizer. The whole search runs inside the click that started it: DoSearch
 * handles pending events before each folder, so a second click arrives nested in the first and
 * clears m_searching, which the next folder's callback reads. Picking a row brings up its folder
 * and item through SearchOrganizer, which is held by reference and must outlive the window. A
 * double click does the same and then closes the window by a timer.
 */
#include "frmSearch.h"

#include "CommandButton.h"
#include "Clock.h"
#include "ControlTag.h"
#include "ErrorReport.h"
#include "Grid.h"
#include "SearchOrganizer.h"
#include "ThemeSurface.h"
#include "Twips.h"
#include "frmProductGraphics.h"
#include "mdlGeneralTheme.h"
#include "mdlKNVLForms.h"
#include "mdlRaredoWindows.h"
#include "HelpKey.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

#include <exception>

namespace {
// One help topic serves both the help key and the help icon.
constexpr int kHelpContext = 1430;
// The style sheets of Picture2 and pctWorking repeat this colour as rgb(61, 94, 109), so a change
// here must be made there too.
const QColor kBack(61, 94, 109);

} // namespace

// Makes and places the controls, connects them, then loads. The load part has its own try, so a
// failure there is reported and the window still exists with its controls in place.
frmSearch::frmSearch(SearchOrganizer& organizer, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint
                          | Qt::WindowMaximizeButtonHint),
      m_organizer(organizer), tmrUnloading(cv::CurrentClock().CreateTimer())
{
    setObjectName(QStringLiteral("frmSearch"));
    setWindowTitle(QStringLiteral("Search"));
    // By itself the window survives being closed; SearchWindow turns this on for the one it
    // creates.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // Sizes and places are given in twips: at 15 twips a pixel (96 dpi), 8055 by 4185 is 537 by
    // 279 pixels.
    resize(cv::TwipsToPixels(8055), cv::TwipsToPixels(4185));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kBack);
    setPalette(pal);
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(8.25);
    setFont(font);

    auto whiteLabel = [this](const QString& name, const QString& text, const QRect& at) {
        auto* l = new QLabel(text, this);
        l->setObjectName(name);
        l->setGeometry(at);
        l->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
        return l;
    };
    Label1 = whiteLabel(QStringLiteral("Label1"), QStringLiteral("Word(s) or phrase(s) to search for"),
                        cv::TwipsToRect(840, 120, 4200, 255));
    txtCriteria = new QLineEdit(this);
    txtCriteria->setObjectName(QStringLiteral("txtCriteria"));
    txtCriteria->setGeometry(cv::TwipsToRect(840, 375, 4335, 315));
    cv::SetTag(txtCriteria, QStringLiteral("AnchorR AnchorL"));
    // Sends the box's key presses through eventFilter, which turns Return and Enter into a search.
    txtCriteria->installEventFilter(this);

    Label2 = whiteLabel(QStringLiteral("Label2"), QStringLiteral("Type of Item"), cv::TwipsToRect(5295, 120, 1400, 255));
    cv::SetTag(Label2, QStringLiteral("AnchorR"));
    cboType = new QComboBox(this);
    cboType->setObjectName(QStringLiteral("cboType"));
    cboType->setGeometry(cv::TwipsToRect(5295, 375, 1455, 315));
    cboType->addItems(ProjectSearch::TypeNames());
    cv::SetTag(cboType, QStringLiteral("AnchorR"));

    cmdSearch = new QPushButton(QStringLiteral("&Search"), this);
    cmdSearch->setObjectName(QStringLiteral("cmdSearch"));
    cmdSearch->setGeometry(cv::TwipsToRect(6870, 360, 1035, 340));
    // The window opens with no text and kind Any, which SearchEnabled refuses; CheckEnables turns
    // the button on later.
    cmdSearch->setEnabled(false);
    cmdSearch->setAutoDefault(false);
    cv::StyleCommandButton(cmdSearch);
    cv::SetTag(cmdSearch, QStringLiteral("AnchorR"));

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(cv::TwipsToRect(120, 120, 600, 600));
    const QPixmap& product = frmProductGraphics::Get().pctReplace[6];
    if (!product.isNull())
        Image1->setPixmap(product.scaled(Image1->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));

    Picture2 = new QFrame(this);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    Picture2->setGeometry(cv::TwipsToRect(840, 780, 6600, 480));
    // A QLabel is itself a QFrame, so the name in the selector keeps this rule off the label
    // inside.
    Picture2->setStyleSheet(QStringLiteral("QFrame#Picture2 { background-color: rgb(61, 94, 109); }"));
    cv::SetTag(Picture2, QStringLiteral("AnchorR AnchorL"));
    lblInstructions = new QLabel(
        QStringLiteral("Type in a word, a phrase, or group of words or phrases to search for, separated by spaces."),
        Picture2);
    lblInstructions->setObjectName(QStringLiteral("lblInstructions"));
    lblInstructions->setGeometry(0, 0, Picture2->width(), Picture2->height());
    lblInstructions->setWordWrap(true);
    lblInstructions->setStyleSheet(QStringLiteral("color: white; background: transparent;"));

    pctWorking = new QFrame(this);
    pctWorking->setObjectName(QStringLiteral("pctWorking"));
    // Lies exactly over Picture2: showing and raising it covers the instructions, hiding it
    // uncovers them again.
    pctWorking->setGeometry(Picture2->geometry());
    pctWorking->setStyleSheet(QStringLiteral("QFrame#pctWorking { background-color: rgb(61, 94, 109); }"));
    cv::SetTag(pctWorking, QStringLiteral("AnchorR AnchorL"));
    lblSearching = new QLabel(QStringLiteral("Searching..."), pctWorking);
    lblSearching->setObjectName(QStringLiteral("lblSearching"));
    lblSearching->setGeometry(0, 0, pctWorking->width(), pctWorking->height());
    lblSearching->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    pctWorking->hide();

    imgHelpSmallGreen = new QLabel(this);
    imgHelpSmallGreen->setObjectName(QStringLiteral("imgHelpSmallGreen"));
    imgHelpSmallGreen->setGeometry(cv::TwipsToRect(7530, 840, 390, 390));
    cv::SetTag(imgHelpSmallGreen, QStringLiteral("AnchorR"));
    imgHelpSmallGreen->installEventFilter(this);
    mdlRaredo::AddHelpKey(this, kHelpContext);

    lstResults = new cv::Grid(this);
    lstResults->setObjectName(QStringLiteral("lstResults"));
    lstResults->setGeometry(cv::TwipsToRect(120, 1380, 7815, 2685));
    lstResults->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstResults->setSelectionBehavior(QAbstractItemView::SelectRows);
    lstResults->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lstResults->setShowGrid(true);
    lstResults->setWordWrap(false);
    lstResults->verticalHeader()->hide();
    lstResults->verticalHeader()->setDefaultSectionSize(28);
    lstResults->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The !active rule keeps a selected row in the same colour while another window, such as the
    // organizer, is the active one.
    lstResults->setStyleSheet(
        QStringLiteral("QTableWidget { background: white; }"
                       "QTableWidget::item:selected { background: rgb(192, 207, 207); color: black; }"
                       "QTableWidget::item:selected:!active { background: rgb(192, 207, 207); color: black; }"
                       "QHeaderView::section { background: rgb(42, 65, 70); color: white; font-weight: bold; "
                       "border: 1px solid rgb(90, 110, 115); padding-left: 3px; }"));
    cv::SetTag(lstResults, QStringLiteral("AnchorR AnchorL AnchorT AnchorB"));

    // Only the size is set here; CentrePlacard gives it its place over the grid.
    Picture3 = new QFrame(this);
    Picture3->setObjectName(QStringLiteral("Picture3"));
    Picture3->resize(cv::TwipsToPixels(3000), cv::TwipsToPixels(495));
    Picture3->setStyleSheet(QStringLiteral("QFrame#Picture3 { background: white; }"));
    Label4 = new QLabel(QStringLiteral("Results displayed here"), Picture3);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setGeometry(0, 0, Picture3->width(), Picture3->height());
    Label4->setAlignment(Qt::AlignCenter);
    Label4->setStyleSheet(QStringLiteral("color: rgb(128, 128, 128); background: transparent;"));

    connect(txtCriteria, &QLineEdit::textChanged, this, [this] { CheckEnables(); });
    // activated is raised by the user's choice only, so setting the index in the load part below
    // does not run CheckEnables.
    connect(cboType, &QComboBox::activated, this, [this] { CheckEnables(); });
    connect(cmdSearch, &QPushButton::clicked, this, [this] { cmdSearch_Click(); });
    // Qt counts rows and columns from 0, the grid's own methods and these handlers from 1. Qt's -1
    // for "no current cell" so arrives as 0.
    connect(lstResults, &QTableWidget::currentCellChanged, this,
            [this](int row, int col, int, int) { lstResults_CurCellChange(row + 1, col + 1); });
    connect(lstResults, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int col) { lstResults_DblClick(row + 1, col + 1); });
    tmrUnloading->SetInterval(200);
    // The timer switches itself off first, so it fires once per double click. With
    // WA_DeleteOnClose, close() only schedules the deletion, so unloaded can still be read after
    // it.
    tmrUnloading->OnTick([this] {
        tmrUnloading->SetEnabled(false);
        close();
        if (unloaded)
            unloaded();
    });

    // Load.
    try {
        mdlKNVL::FormLoaded(this);
        cboType->setCurrentIndex(0);
        SetDesignSize(width(), height());
        m_terms.clear();
        m_searching = false;
        // The order fixes the column numbers used by AddRow and lstResults_CurCellChange: 1
        // folder, 2 filename, 3 icon, 4 title, 5 description. The first two are hidden and only
        // carry what is needed to find the item again.
        lstResults->AddCol(QStringLiteral("folder"));
        lstResults->AddCol(QStringLiteral("filename"));
        lstResults->AddCol(QStringLiteral("icon"), QString(), m_organizer.IconWidth() + 2);
        lstResults->AddCol(QStringLiteral("Title"), QStringLiteral("Title"), 250);
        lstResults->AddCol(QStringLiteral("Description"), QStringLiteral("Description"), 300);
        lstResults->setColumnHidden(0, true);
        lstResults->setColumnHidden(1, true);
        // The cell's text is the key of its icon. Exceptions are caught inside because this runs
        // while Qt is painting, and Qt does not support throwing through its event handling.
        lstResults->SetCellPainter([this](QPainter* p, const QStyleOptionViewItem& option, int row, int col) {
            try {
                const QString value = lstResults->CellText(row, col);
                if (value.isEmpty())
                    return;
                QPixmap icon;
                // A selected cell holding "Picture" asks for "HiPicture" first; when there is
                // none, the plain icon is used.
                if (lstResults->CellSelected(row, col))
                    icon = m_organizer.Icon(QStringLiteral("Hi") + value);
                if (icon.isNull())
                    icon = m_organizer.Icon(value);
                // At the cell's left and top edge, as the list has always drawn it.
                if (!icon.isNull())
                    p->drawPixmap(option.rect.topLeft(), icon);
            } catch (const std::exception& e) {
                cv::ReportException(QStringLiteral("lstResults_CustomDrawCell"), e);
            }
        });
        Theme();
    } catch (const std::exception& e) {
        cv::ReportException(QStringLiteral("Form_Load"), e);
    }
    // Outside the try, so the placard gets its place even when loading failed.
    CentrePlacard();
}

frmSearch::~frmSearch()
{
    m_searching = false;
    // An exception leaving a destructor would end the program, so it stops here.
    try {
        mdlKNVL::FormUnloaded(this);
    } catch (...) {
    }
}

ProjectSearch::ItemType frmSearch::Type() const
{
    // The index is the ItemType value because the box is filled from TypeNames. With nothing
    // selected it is -1, which becomes 0, Any.
    return static_cast<ProjectSearch::ItemType>(std::max(0, cboType->currentIndex()));
}

void frmSearch::CheckEnables()
{
    try {
        cmdSearch->setEnabled(ProjectSearch::SearchEnabled(txtCriteria->text(), Type()));
    } catch (...) {
    }
}

void frmSearch::cmdSearch_Click()
{
    try {
        const bool wasSearching = m_searching;
        // Flipped before any events are handled, so a click during the search finds the flag set
        // and takes the stop branch. That branch only resets the look; the search itself ends when
        // beforeFolder next reads the flag.
        m_searching = !m_searching;
        if (wasSearching) {
            cmdSearch->setText(QStringLiteral("&Search"));
            txtCriteria->setEnabled(true);
            pctWorking->hide();
            Picture3->setVisible(lstResults->RowCount() == 0);
            return;
        }
        cmdSearch->setText(QStringLiteral("&Stop"));
        m_terms = ProjectSearch::SetCriteria(txtCriteria->text());
        // The terms are now fixed, so the box is locked. The kind box stays usable, because Run
        // asks for the kind again as it goes.
        txtCriteria->setEnabled(false);
        lblSearching->setText(QStringLiteral("Preparing to search..."));
        pctWorking->show();
        pctWorking->raise();
        // Lets the Stop caption and the working panel appear first. A Stop click handled here
        // clears the flag, so the search ends before its first folder.
        QCoreApplication::processEvents();
        DoSearch();
    } catch (const std::exception& e) {
        cv::ReportException(QStringLiteral("cmdSearch_Click"), e);
    }
}

void frmSearch::DoSearch()
{
    try {
        m_matches = 0;
        lstResults->ClearRows();
        // The folder list is a copy taken before the first folder, so events handled during the
        // search do not change what Run walks through.
        const QList<ProjectSearch::Folder> folders = m_organizer.Folders();
        ProjectSearch::Callbacks c;
        c.beforeFolder = [this](const ProjectSearch::Folder& folder) {
            // The flag is read before the events are handled. A Stop click handled below therefore
            // still lets this folder be searched and ends the run at the next one.
            if (!m_searching)
                return false;
            lblSearching->setText(QStringLiteral("Searching ") + folder.title + QStringLiteral("..."));
            // The one place a Stop click, moves and repaints are handled.
            QCoreApplication::processEvents();
            return true;
        };
        c.type = [this] { return Type(); };
        c.add = [this](const ProjectSearch::Row& row) {
            AddRow(row);
            ++m_matches;
        };
        ProjectSearch::Run(m_organizer.FolderPath(), folders, m_terms, c);
    } catch (const std::exception& e) {
        // The rows found stay; the window keeps its searching look until Stop.
        cv::ReportException(QStringLiteral("DoSearch"), e);
        return;
    }
    // Reached after a full run and after a stop alike, so a stop passes through these steps a
    // second time and the message counts the rows found until then.
    txtCriteria->setEnabled(true);
    CheckEnables();
    pctWorking->hide();
    cmdSearch->setText(QStringLiteral("&Search"));
    Picture3->setVisible(lstResults->RowCount() == 0);
    // Cleared last, so that the next click starts a new search instead of taking the stop branch.
    m_searching = false;
    lblInstructions->setText(ProjectSearch::ResultMessage(m_matches));
}

void frmSearch::AddRow(const ProjectSearch::Row& row)
{
    // With signals on, a change of the current cell while rows are added would bring up folders in
    // the organizer in mid-search. The former state is put back rather than simply unblocked.
    const bool blocked = lstResults->blockSignals(true);
    const int r = lstResults->AddRow();
    lstResults->SetCellValue(r, 1, row.folder);
    lstResults->SetCellValue(r, 2, row.filename);
    lstResults->SetCellValue(r, 3, row.icon);
    // Hands the cell to the painter set in the constructor, which draws the icon for the key
    // stored here.
    lstResults->SetCellOwnerDraw(r, 3, true);
    lstResults->SetCellValue(r, 4, row.title);
    lstResults->SetCellValue(r, 5, row.description);
    lstResults->blockSignals(blocked);
}

// Brings the organizer to the row's folder and, for an item row, to the item itself. Rows and
// columns count from 1.
void frmSearch::lstResults_CurCellChange(int row, int col)
{
    // A row or column of 0 means that no cell is current, as can happen when the rows are cleared
    // for a new search.
    if (row < 1 || col < 1 || lstResults->RowCount() == 0 || lstResults->ColCount() == 0)
        return;
    // Goes into the error report to show how far the jump came; 2, for example, means the folder
    // was being brought up.
    int step = 1;
    try {
        const QString folder = lstResults->CellText(row, 1);
        const QString fileName = lstResults->CellText(row, 2);
        if (folder.isEmpty())
            return;
        step = 2;
        // The project may have changed since the search; a missing folder is reported by the catch
        // below.
        if (!m_organizer.BringUpFolder(folder))
            throw std::runtime_error("The folder is no longer in the project.");
        step = 6;
        // A folder row has no file name, so bringing up its folder is all there is to do.
        if (fileName.isEmpty())
            return;
        step = 7;
        // Read only after BringUpFolder, which loads the list these rows belong to. When the file
        // is no longer in it, the loop ends and the current row stays as it was.
        const int rows = m_organizer.ItemRowCount();
        for (int i = 1; i <= rows; ++i) {
            step = 9;
            if (m_organizer.ItemFileName(i) == fileName) {
                step = 10;
                m_organizer.SetCurrentItemRow(i);
                return;
            }
        }
    } catch (const std::exception& e) {
        cv::ReportException(QStringLiteral("lstResults_CurCellChange"), e, QStringLiteral("lognum: ") + QString::number(step));
    }
}

void frmSearch::lstResults_DblClick(int row, int col)
{
    if (row <= 0 || col <= 0)
        return;
    try {
        // A double click on the cell that is already current raises no currentCellChanged, so the
        // jump is made again here.
        lstResults_CurCellChange(row, col);
        m_organizer.FocusItemGrid();
        // The window closes on the tick, once this handler has returned, not from inside the
        // grid's own signal.
        tmrUnloading->SetEnabled(true);
    } catch (const std::exception& e) {
        cv::ReportException(QStringLiteral("lstResults_DblClick"), e);
    }
}

// Runs at load and at each resize. The fill has to follow ApplyFormTheme, or the common backdrop
// would cover the window's colour.
void frmSearch::Theme()
{
    mdlGeneralTheme::ApplyFormTheme(this);
    // The window keeps its own colour over the common backdrop.
    cv::ThemeSurface::CanvasOf(this).fill(kBack);
    update();
}

void frmSearch::CentrePlacard()
{
    // Example: a grid at y 92 and 179 high, a 24 pixel header and a placard 33 high put it at 92 +
    // 24 + 89 - 16 = 189.
    const int header = lstResults->horizontalHeader()->isVisible() ? lstResults->horizontalHeader()->height() : 0;
    Picture3->move(width() / 2 - Picture3->width() / 2,
                   lstResults->y() + header + lstResults->height() / 2 - Picture3->height() / 2);
    // Keeps the placard above the grid, which is its sibling and would otherwise be able to cover
    // it.
    Picture3->raise();
}

void frmSearch::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    try {
        // Comes first because the steps below take their sizes and places from the frames and the
        // grid as they stand after it.
        mdlKNVL::ResizeAnchors(this);
        Theme();
        lblInstructions->resize(Picture2->size());
        lblSearching->resize(pctWorking->size());
        CentrePlacard();
    } catch (...) {
    }
}

bool frmSearch::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtCriteria && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Key_Return is the main key, Key_Enter the one on the keypad. The box is disabled during
        // a search, so these keys start one but do not stop it.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // The key is dropped; it searches only when Search may.
            if (cmdSearch->isEnabled())
                cmdSearch_Click();
            return true;
        }
    }
    if (mdlRaredo::HelpIconPressed(watched, imgHelpSmallGreen, event, kHelpContext))
        return true;
    return QWidget::eventFilter(watched, event);
}
