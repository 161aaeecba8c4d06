/*
 * Lets the user search the rows of the viewer's grid by words and item type, and lists the
 * matches; choosing a match brings its row up in the viewer. A single button starts and stops the
 * search. The search runs on the GUI thread and pumps messages as it goes, so clicks, typing or
 * even the end of the window can arrive in the middle of it. For that reason m_searching carries
 * the stop request, and a QPointer to the window is tested after each pump before a member is
 * touched.
 */
#include "frmSearch.h"

#include "ControlTag.h"
#include "Grid.h"
#include "MessagePump.h"
#include "PlaydeckGlobals.h"
#include "PlayerSearch.h"
#include "ViewerIcons.h"
#include "frmPlaydeckProject.h"
#include "mdlKNVLForms.h"
#include "mdlPlaydeck2.h"

#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QStyleOptionViewItem>

namespace {

QLabel* WhiteLabel(QWidget* parent, const QString& text, const QColor& color = Qt::white)
{
    auto* l = new QLabel(text, parent);
    // Item titles pass through lblSearching, so markup characters in them must show as typed
    // instead of being read as rich text.
    l->setTextFormat(Qt::PlainText);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, color);
    l->setPalette(pal);
    return l;
}

// The design places, in pixels (twips / 15).
constexpr int kDesignWidth = 537;
constexpr int kDesignHeight = 279;

} // namespace

frmSearch::frmSearch(frmPlaydeckProject& viewer)
        : QWidget(&viewer, Qt::Tool | Qt::WindowStaysOnTopHint), m_viewer(viewer)
{
    setObjectName(QStringLiteral("frmSearch"));
    setWindowTitle(QStringLiteral("Search"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(64, 64, 64));
    setPalette(pal);
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(8);
    setFont(font);

    auto* Image1 = new QLabel(this);
    Image1->setGeometry(16, 16, 48, 48);
    Image1->setPixmap(ViewerIcons::BarIcon(0, true).scaled(48, 48, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    WhiteLabel(this, QStringLiteral("Word(s) or phrase(s) to search for"))->setGeometry(80, 16, 169, 17);
    txtCriteria = new QLineEdit(this);
    txtCriteria->setGeometry(80, 32, 225, 21);
    // The tag names the window edges the control follows when resizeEvent runs ResizeAnchors;
    // naming both left and right makes the box stretch.
    cv::SetTag(txtCriteria, QStringLiteral("AnchorR AnchorL"));
    Label2 = WhiteLabel(this, QStringLiteral("Type of Item"));
    Label2->setGeometry(312, 16, 129, 17);
    cv::SetTag(Label2, QStringLiteral("AnchorR"));
    cboType = new QComboBox(this);
    cboType->setGeometry(312, 32, 129, 21);
    cv::SetTag(cboType, QStringLiteral("AnchorR"));
    cmdSearch = new QPushButton(QStringLiteral("&Search"), this);
    cmdSearch->setGeometry(448, 32, 72, 23);
    cv::SetTag(cmdSearch, QStringLiteral("AnchorR"));
    Picture2 = new QWidget(this);
    Picture2->setGeometry(40, 64, 441, 33);
    lblInstructions = WhiteLabel(Picture2,
        QStringLiteral("Type in a word, a phrase, or group of words or phrases to search for, separated by spaces."));
    lblInstructions->setWordWrap(true);
    lblInstructions->setGeometry(0, 0, 441, 33);
    pctWorking = new QWidget(this);
    // Same rectangle as Picture2, so this panel covers the instructions while a search runs.
    pctWorking->setGeometry(40, 64, 441, 33);
    auto* Image2 = new QLabel(pctWorking);
    Image2->setGeometry(0, 4, 24, 24);
    Image2->setPixmap(ViewerIcons::BarIcon(0, true).scaled(24, 24));
    lblSearching = WhiteLabel(pctWorking, QStringLiteral("Searching..."));
    lblSearching->setGeometry(32, 8, 400, 17);
    pctWorking->hide();

    lstResults = new cv::Grid(this);
    lstResults->setGeometry(0, 104, 537, 175);
    cv::SetTag(lstResults, QStringLiteral("AnchorL AnchorR AnchorT AnchorB"));
    lstResults->AddCol(QStringLiteral("icon"), QString(), ViewerIcons::kListIconSize + 2);
    lstResults->AddCol(QStringLiteral("Title"), QStringLiteral("Title"), 250);
    lstResults->AddCol(QStringLiteral("Description"), QStringLiteral("Description"), 300);
    lstResults->AddCol(QStringLiteral("index"), QString(), 40);
    // Qt counts columns from 0 and the cv::Grid cell calls from 1: column 3 here is the "index"
    // column that SetCellValue and CellValue address as 4.
    lstResults->setColumnHidden(3, true);
    lstResults->verticalHeader()->hide();
    lstResults->verticalHeader()->setDefaultSectionSize(28);
    lstResults->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstResults->SetCellPainter([this](QPainter* p, const QStyleOptionViewItem& option, int row, int col) {
        // Nothing may be thrown through Qt's painting, so a failure just leaves the cell without
        // its icon.
        try {
            const QString key = lstResults->CellText(row, col);
            if (key.isEmpty() || !ViewerIcons::HasListIcon(key))
                return;
            // The open folder is drawn from the cell's corner, other icons 3 pixels right and 6
            // down: in a cell at (0, 28) they start at (3, 34).
            const QPoint at
                = key == QLatin1String("folderOpen") ? option.rect.topLeft() : option.rect.topLeft() + QPoint(3, 6);
            p->drawPixmap(at, ViewerIcons::ListIcon(key));
        } catch (...) {
        }
    });

    Picture3 = new QWidget(this);
    Picture3->setAutoFillBackground(true);
    QPalette black = Picture3->palette();
    black.setColor(QPalette::Window, Qt::black);
    Picture3->setPalette(black);
    Picture3->resize(161, 17);
    auto* Label4 = WhiteLabel(Picture3, QStringLiteral("Results displayed here"), QColor(192, 192, 192));
    Label4->setAlignment(Qt::AlignCenter);
    Label4->setGeometry(0, 0, 161, 17);

    connect(cboType, &QComboBox::currentIndexChanged, this, [this] { CheckEnables(); });
    connect(txtCriteria, &QLineEdit::textChanged, this, [this] { CheckEnables(); });
    connect(cmdSearch, &QPushButton::clicked, this, [this] { cmdSearch_Click(); });
    // Qt's row 0 is grid row 1, hence the + 1. Clearing the list reports row -1, which must not
    // open anything.
    connect(lstResults, &QTableWidget::currentCellChanged, this, [this](int row, int col) {
        if (row >= 0 && col >= 0)
            OpenResult(row + 1);
    });
    connect(lstResults, &QTableWidget::cellDoubleClicked, this, [this] { close(); });
    resize(kDesignWidth, kDesignHeight);
    SetDesignSize(kDesignWidth, kDesignHeight);
}

frmSearch::~frmSearch()
{
    m_alive = false;
    m_searching = false;
}

// Needs the viewer's project to be loaded already, because the type list is built from the file
// classes found by that load.
void frmSearch::Form_Load()
{
    cboType->clear();
    cboType->addItems(PlayerSearch::TypeList(m_viewer.LoadOutcome().fileClassesPresent));
    cboType->setCurrentIndex(0);
    SetDesignSize(kDesignWidth, kDesignHeight);
    setMinimumSize(kDesignWidth, kDesignHeight);
    m_criteria.clear();
    m_searching = false;
    CheckEnables();
    Picture3->show();
}

void frmSearch::CheckEnables()
{
    cmdSearch->setEnabled(PlayerSearch::CheckEnables(txtCriteria->text(), cboType->currentIndex()));
}

void frmSearch::keyPressEvent(QKeyEvent* event)
{
    // A Return that reaches the window acts as the button, so during a search it stops it.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && cmdSearch->isEnabled()) {
        event->accept();
        cmdSearch_Click();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Toggles the search. A second click arrives inside the message pump of the first call: it clears
// the flag, resets the controls and returns, and the first call then finds the flag cleared and
// ends too.
void frmSearch::cmdSearch_Click()
{
    m_searching = !m_searching;
    if (!m_searching) {
        Finish();
        return;
    }
    cmdSearch->setText(QStringLiteral("&Stop"));
    m_criteria = PlayerSearch::SetCriteria(txtCriteria->text());
    txtCriteria->setEnabled(false);
    lblSearching->setText(QStringLiteral("Preparing to search..."));
    pctWorking->show();
    pctWorking->raise();
    QPointer<frmSearch> self(this);
    // Gives the panel and the "Stop" caption a chance to paint before the search occupies the
    // thread.
    cv::CurrentMessagePump().Wait(0);
    if (!self)
        return;
    DoSearch();
}

// Only clears the flag; a running DoSearch notices it at the next title and does the tidying
// itself.
void frmSearch::Stop()
{
    m_searching = false;
}

// May run twice for one stopped search, from the click and from the end of DoSearch, so each step
// must bear repeating.
void frmSearch::Finish()
{
    m_searching = false;
    txtCriteria->setEnabled(true);
    CheckEnables();
    pctWorking->hide();
    cmdSearch->setText(QStringLiteral("&Search"));
    Picture3->setVisible(lstResults->RowCount() == 0);
}

void frmSearch::DoSearch()
{
    m_matchCount = 0;
    lstResults->ClearRows();
    // Stays over the list while matches come in; Finish hides it if there are rows.
    Picture3->show();
    QPointer<frmSearch> self(this);
    // Read once up front, so changing the type during the search does not affect this run.
    const QString type = cboType->currentText();
    try {
        PlayerSearch::DoSearch(
            m_viewer.Grid(), m_criteria, type,
            [&](const QString& title) {
                // The window is tested before the flag, since the flag is a member of it.
                // Returning false ends the search.
                if (!self || !m_searching)
                    return false;
                lblSearching->setText(QStringLiteral("Searching ") + title + QStringLiteral("..."));
                cv::CurrentMessagePump().Wait(0);
                return bool(self) && m_searching;
            },
            [&](const PlayerSearch::Match& m) {
                const int row = lstResults->AddRow();
                lstResults->SetCellValue(row, 1, m.icon);
                // Column 1 holds an icon key, which the cell painter turns into a picture.
                lstResults->SetCellOwnerDraw(row, 1, true);
                lstResults->SetCellValue(row, 2, m.title);
                lstResults->SetCellValue(row, 3, QString());
                // The hidden column keeps the viewer's grid row for OpenResult: a third match
                // found at row 12 becomes result row 3 holding 12.
                lstResults->SetCellValue(row, 4, m.row);
                ++m_matchCount;
            });
    } catch (const std::exception& e) {
        mdlPlaydeck2::ReportError(0, QString::fromLocal8Bit(e.what()), QStringLiteral("DoSearch"), QString());
    }
    if (!self)
        return;
    // Also reached after a reported error, so the controls never stay in their searching state.
    Finish();
    // After a stop, this counts the matches found so far.
    lblInstructions->setText(PlayerSearch::ResultText(m_matchCount));
}

void frmSearch::OpenResult(int resultRow)
{
    try {
        const int row = lstResults->CellValue(resultRow, 4).toInt();
        m_viewer.BringUpRow(row);
    } catch (const std::exception& e) {
        mdlPlaydeck2::ReportError(
            0, QString::fromLocal8Bit(e.what()), QStringLiteral("lstResults_CurCellChange"), QString());
    }
}

void frmSearch::resizeEvent(QResizeEvent*)
{
    try {
        // The criteria box stretches, the type list and the button keep to
        // the right edge, the result list fills the rest; never smaller than
        // at load.
        mdlKNVL::ResizeAnchors(this);
        const int header = lstResults->horizontalHeader()->height();
        // Centres the notice below the list's header, so the anchors must have been applied first.
        // At design size with a header of 25: x = (537 - 161) / 2 = 188, y = 104 + 25 + (175 - 25
        // - 17) / 2 = 195.
        Picture3->move((width() - Picture3->width()) / 2,
            lstResults->y() + header + (lstResults->height() - header - Picture3->height()) / 2);
    } catch (const std::exception& e) {
        mdlPlaydeck2::ReportError(0, QString::fromLocal8Bit(e.what()), QStringLiteral("Form_Resize"), QString());
    }
}
