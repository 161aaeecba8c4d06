/*
 * Lists the project's slideshows and video items in a dialog and lets the user pick one that has a
 * DVD movie. Showing the window starts a one-shot timer, which calls LoadSlideshows to scan
 * filesFolder and fill the grid; a change of the current cell then runs CheckEnablesMovie, which
 * decides whether OK is available. FileChosen carries the current key in and the chosen one out,
 * so it must be set before the window is shown. cancelPressed both stops a running scan and tells
 * ChooseDvdMovie how the window ended.
 */
#include "frmSelectDVDMovie.h"

#include "Clock.h"
#include "Grid.h"
#include "MessagePump.h"
#include "ProjectState.h"
#include "mdlCommonToPlaydeckGrid.h"
#include "mdlFileFormat.h"
#include "mdlGeneralTheme.h"
#include "mdlKNVLForms.h"
#include "mdlRaredoDurations.h"
#include "mdlRaredoErrorLog.h"
#include "mdlRaredoFolders.h"
#include "mdlRaredoLookup.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include <algorithm>

namespace {
const QColor kGrey(150, 150, 150);
// Counted from 1 for cv::Grid's own calls; the QTableWidget calls take one less.
constexpr int kTitle = 1, kMovie = 2, kTime = 3, kKey = 4;
} // namespace

frmSelectDVDMovie::frmSelectDVDMovie(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmSelectDVDMovie"));
    setWindowTitle(QStringLiteral("Select DVD Movie"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setFixedSize(420, 340);
    lblInstructions = new QLabel(DvdMovieSelection::kDefaultText, this);
    lblInstructions->setObjectName(QStringLiteral("lblInstructions"));
    lblInstructions->setGeometry(12, 10, 368, 54);
    lblInstructions->setWordWrap(true);
    lblInstructions->setTextFormat(Qt::PlainText);
    grid = new cv::Grid(this);
    grid->setObjectName(QStringLiteral("grid"));
    grid->setGeometry(12, 70, 396, 220);
    grid->AddCol(QStringLiteral("Slideshow"), QStringLiteral("Slideshow"), 200);
    grid->AddCol(QStringLiteral("Movie"), QStringLiteral("Movie"), 100);
    grid->AddCol(QStringLiteral("Time"), QStringLiteral("Time"), 50);
    grid->AddCol(QStringLiteral("MovieFilename"), QStringLiteral("MovieFilename"), 0);
    // The key travels with its row but is not shown.
    grid->setColumnHidden(kKey - 1, true);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->setVisible(false);
    grid->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background-color: rgb(42, 65, 70); color: white; border: 0px; padding: 2px; }"));
    connect(grid, &QTableWidget::currentCellChanged, this, [this] { CheckEnablesMovie(); });
    connect(grid, &QTableWidget::cellDoubleClicked, this, [this] {
        // OK's state is the only test of the kind, so a double click on a grey row does nothing.
        if (cmdOK->isEnabled())
            cmdOK_Click();
    });
    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(216, 302, 92, 26);
    cmdOK->setEnabled(false);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setGeometry(316, 302, 92, 26);
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    filesFolder = mdlRaredo::GetFolder(mdlRaredo::FilesFolderKind, CurrentProject);
    // A short delay lets the window appear before the scan, and the scan reads filesFolder only
    // then, so the caller can replace it after construction.
    Timer1 = cv::CurrentClock().CreateTimer();
    Timer1->SetSingleShot(true);
    Timer1->SetInterval(10);
    Timer1->OnTick([this] {
        Timer1->Stop();
        LoadSlideshows();
    });
    mdlKNVL::FormLoaded(this);
    mdlGeneralTheme::ApplyFormTheme(this);
    // Comes after the theme, so the text is measured in the font the window ends up with.
    LayOutInstructions();
}

void frmSelectDVDMovie::LayOutInstructions()
{
    // The instructions get the room their longest text needs in the window's
    // font (a project without slideshows has the longest), the list the rest
    // above the buttons.
    constexpr int left = 12, top = 10, wide = 396, listEnd = 292;
    int high = 0;
    for (const QString& text : {DvdMovieSelection::kDefaultText, DvdMovieSelection::kNoSlideshowsText,
                                DvdMovieSelection::kNoDvdMoviesText}) {
        lblInstructions->setText(text);
        high = std::max(high, lblInstructions->heightForWidth(wide));
    }
    lblInstructions->setText(DvdMovieSelection::kDefaultText);
    lblInstructions->setGeometry(left, top, wide, high);
    // With a text 54 high the list starts at 10 + 54 + 6 = 70 and is 222 high, ending at 292,
    // above the buttons at 302.
    const int listTop = top + high + 6;
    grid->setGeometry(left, listTop, wide, listEnd - listTop);
}

frmSelectDVDMovie::~frmSelectDVDMovie() { mdlKNVL::FormUnloaded(this); }

void frmSelectDVDMovie::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // m_loaded keeps a later show from scanning again.
    if (!m_loaded)
        Timer1->SetEnabled(true);
}

void frmSelectDVDMovie::LoadSlideshows()
{
    m_loaded = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        grid->ClearRows();
        cv::CurrentMessagePump().Wait(1);
        cancelPressed = false;
        DvdMovieSelection::Hooks hooks;
        // Asked during the scan; pumping messages here is what lets a click on Cancel set the flag
        // while List is still running.
        hooks.cancelled = [this] {
            cv::CurrentMessagePump().Wait(0);
            return cancelPressed;
        };
        hooks.duration = [](const QString& path) { return mdlRaredo::GetMovieDurationText(path); };
        hooks.title = [this](const QString& folder, const QString& file) {
            return mdlFileFormat::GetField(
                mdlRaredo::GetFilesObject(filesFolder + folder + QLatin1Char('/'), file, true), QStringLiteral("title"), QString());
        };
        m_rows = DvdMovieSelection::List(filesFolder, hooks);
        // The grid stays empty, and the cursor is restored here because this return skips the last
        // line.
        if (cancelPressed) {
            QApplication::restoreOverrideCursor();
            return;
        }
        for (const DvdMovieSelection::Row& r : m_rows) {
            const int row = grid->AddRow();
            grid->SetCellValue(row, kTitle, r.title);
            grid->SetCellValue(row, kMovie, r.kind);
            grid->SetCellValue(row, kTime, r.time);
            grid->SetCellValue(row, kKey, r.movieKey);
            // AddRow returns a row counted from 1, hence the minus ones; the hidden key column
            // needs no colour.
            for (int c = kTitle; c <= kTime; ++c)
                if (QTableWidgetItem* item = grid->item(row - 1, c - 1)) {
                    item->setForeground(r.IsDvd() ? QColor(Qt::black) : kGrey);
                    item->setData(Qt::UserRole, r.itemPath);
                }
        }
        lblInstructions->setText(DvdMovieSelection::InstructionText(m_rows));
        // The index counts from 0 and is negative when no row matches; index 1 selects grid row 2.
        const int chosen = DvdMovieSelection::ChosenRow(m_rows, FileChosen);
        if (chosen >= 0) {
            int column = 1;
            mdlCommonToPlaydeck::SetGridCurrentCell(*grid, chosen + 1, column);
        }
        // Called directly, since without a matching row the current cell may not change and no
        // signal would come.
        CheckEnablesMovie();
    } catch (const std::exception& e) {
        mdlRaredo::LogError(5, QString::fromUtf8(e.what()), QStringLiteral("LoadSlideshows"), QString(), false);
    }
    // Reached after success and after a logged exception alike.
    QApplication::restoreOverrideCursor();
}

void frmSelectDVDMovie::CheckEnablesMovie()
{
    const int row = grid->CurRow();
    cmdOK->setEnabled(row > 0 && row <= grid->RowCount() && grid->CellText(row, kMovie) == QLatin1String("DVD"));
}

// Checks the row only, not its kind; it relies on cmdOK being disabled for rows without a DVD
// movie.
void frmSelectDVDMovie::cmdOK_Click()
{
    const int row = grid->CurRow();
    if (row <= 0 || row > grid->RowCount())
        return;
    FileChosen = grid->CellText(row, kKey);
    TitleChosen = grid->CellText(row, kTitle);
    cancelPressed = false;
    hide();
    done(QDialog::Accepted);
}

void frmSelectDVDMovie::cmdCancel_Click()
{
    cancelPressed = true;
    hide();
    done(QDialog::Rejected);
}

void frmSelectDVDMovie::closeEvent(QCloseEvent* event)
{
    cancelPressed = true;
    QDialog::closeEvent(event);
}

// Escape ends here, as does QDialog's own close handling; cmdCancel_Click calls done(), not
// reject(), so this cannot loop.
void frmSelectDVDMovie::reject() { cmdCancel_Click(); }

bool ChooseDvdMovie(QWidget* owner, const QString& current, QString& key, QString& title)
{
    frmSelectDVDMovie window(owner);
    window.FileChosen = current;
    window.exec();
    // On cancel key and title keep the caller's values.
    if (window.cancelPressed)
        return false;
    key = window.FileChosen;
    title = window.TitleChosen;
    return true;
}
