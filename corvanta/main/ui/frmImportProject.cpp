/*
 * Builds the dialog that lets the user pick a project to import from another folder. Choosing or
 * browsing to a folder scans it with ListImportCandidates and fills the grid with titles, each
 * carrying its project's folder. Import puts the selected row's folder in ImportProjectChoice and
 * accepts; an empty string there means nothing was chosen. The m_loading flag keeps changes made
 * to the folder list by code from starting scans. Grid row numbers from CurRow and AddRow start at
 * 1, while Qt's own items start at 0.
 */
#include "frmImportProject.h"

#include "CommandButton.h"
#include "mdlRaredoWindows.h"
#include "AppInfo.h"
#include "ControlTag.h"
#include "FileSystem.h"
#include "Grid.h"
#include "ListControls.h"
#include "ProjectChooserList.h"
#include "ProjectManagerGlobals.h"
#include "ProjectState.h"
#include "Prompt.h"
#include "RaisedError.h"
#include "Twips.h"
#include "mdlCommonToPlaydeckGrid.h"
#include "mdlFolderSelect.h"
#include "mdlGeneralTheme.h"
#include "mdlKNVLForms.h"
#include "mdlRaredoErrorLog.h"
#include "mdlRaredoLookup.h"
#include "HelpKey.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include <exception>

namespace {
constexpr int kHelpContext = 125;

void Report(const std::exception& e, const QString& procedure)
{
    const auto* raised = dynamic_cast<const cv::RaisedError*>(&e);
    mdlRaredo::LogError(raised ? static_cast<qint32>(raised->number()) : 5,
        raised ? raised->description() : QString::fromLocal8Bit(e.what()), procedure, QString(), false);
}

QPushButton* Button(const QString& name, const QString& caption, const QRect& place, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setGeometry(place);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then press
    // one of them.
    b->setAutoDefault(false);
    cv::StyleCommandButton(b);
    return b;
}
} // namespace

frmImportProject::frmImportProject(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmImportProject"));
    setWindowTitle(QStringLiteral("Import Project"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(232, 220, 196));
    setPalette(pal);
    setFixedSize(cv::TwipsToPixels(6420), cv::TwipsToPixels(5910) - 30);
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(8.25);
    setFont(font);

    Picture1 = new QFrame(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setGeometry(cv::TwipsToRect(360, 480, 5655, 4215));
    Picture1->setStyleSheet(QStringLiteral("QFrame#Picture1 { background-color: rgb(61, 94, 109); }"));
    cv::SetTag(Picture1, QStringLiteral("NeedsShadow"));

    Label2 = new QLabel(QStringLiteral("Find the folder containing your project on the hard drive or network."), Picture1);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(cv::TwipsToRect(360, 240, 4980, 435));
    Label2->setWordWrap(true);
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label2->setStyleSheet(QStringLiteral("color: white; background: transparent;"));

    cboProjectsFolder = new QComboBox(Picture1);
    cboProjectsFolder->setObjectName(QStringLiteral("cboProjectsFolder"));
    cboProjectsFolder->setGeometry(cv::TwipsToRect(360, 720, 4335, 315));
    cboProjectsFolder->setStyleSheet(QStringLiteral("QComboBox { background-color: rgb(192, 207, 207); }"));
    cv::SetTag(cboProjectsFolder, QStringLiteral("AnchorL AnchorR"));

    cmdBrowse = new QPushButton(Picture1);
    cmdBrowse->setObjectName(QStringLiteral("cmdBrowse"));
    cmdBrowse->setGeometry(cv::TwipsToRect(4800, 735, 390, 315));
    cmdBrowse->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    cmdBrowse->setToolTip(QStringLiteral("Click here to browse for your projects folder."));
    cmdBrowse->setAutoDefault(false);
    cv::SetTag(cmdBrowse, QStringLiteral("AnchorR"));

    grid = new cv::Grid(Picture1);
    grid->setObjectName(QStringLiteral("grid"));
    grid->setGeometry(cv::TwipsToRect(360, 1320, 4815, 2415));
    grid->setFrameShape(QFrame::Box);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setFocusPolicy(Qt::NoFocus);
    grid->setShowGrid(false);
    grid->setWordWrap(false);
    grid->verticalHeader()->hide();
    QFont gridFont(QStringLiteral("MS Sans Serif"));
    gridFont.setPointSizeF(8.25);
    grid->setFont(gridFont);
    grid->setStyleSheet(QStringLiteral("QTableWidget { background: white; }"
                                       "QTableWidget::item:selected { background: rgb(192, 207, 207); color: black; }"
                                       "QTableWidget::item:selected:!active { background: rgb(192, 207, 207); color: black; }"));

    // Created after the grid under the same parent, so it lies on top of it; its text doubles as
    // the loading notice.
    pctNoProjects = new QFrame(Picture1);
    pctNoProjects->setObjectName(QStringLiteral("pctNoProjects"));
    pctNoProjects->setGeometry(cv::TwipsToRect(840, 2160, 3015, 495));
    pctNoProjects->setStyleSheet(QStringLiteral("QFrame#pctNoProjects { background: white; border: none; }"));
    lblNoFolders = new QLabel(QStringLiteral("No Projects Found"), pctNoProjects);
    lblNoFolders->setObjectName(QStringLiteral("lblNoFolders"));
    lblNoFolders->setGeometry(cv::TwipsToRect(120, 0, 2775, 495));
    lblNoFolders->setAlignment(Qt::AlignCenter);
    lblNoFolders->setStyleSheet(QStringLiteral("color: rgb(102, 102, 102); background: transparent;"));

    imgHelpSmall = new QLabel(this);
    imgHelpSmall->setObjectName(QStringLiteral("imgHelpSmall"));
    imgHelpSmall->setGeometry(cv::TwipsToRect(2880, 4920, 390, 390));
    imgHelpSmall->installEventFilter(this);
    mdlRaredo::AddHelpKey(this, kHelpContext);

    cmdImport = Button(QStringLiteral("cmdImport"), QStringLiteral("&Import"), cv::TwipsToRect(3360, 4920, 1200, 340), this);
    cmdImport->setToolTip(QStringLiteral("Click here to go on."));
    cmdImport->setEnabled(false);
    cmdCancel = Button(QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"), cv::TwipsToRect(4680, 4920, 1200, 340), this);

    connect(cmdImport, &QPushButton::clicked, this, [this] { cmdImport_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdBrowse, &QPushButton::clicked, this, [this] { cmdBrowse_Click(); });
    // currentIndexChanged also fires when code edits the list, and without the check those edits
    // would start scans of their own.
    connect(cboProjectsFolder, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_loading)
            cboProjectsFolder_Click();
    });
    connect(grid, &QTableWidget::currentCellChanged, this, [this] { CheckEnables(); });
    connect(grid, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        if (row >= 0 && grid->CurRow() > 0 && cmdImport->isEnabled())
            cmdImport_Click();
    });

    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    // Load.
    ImportProjectChoice.clear();
    cv::ComboBoxListControl folders(cboProjectsFolder);
    mdlRaredo::LoadProjectFolderHistory(folders);
    // The folder of the user's present projects is dropped from the choices. Removing an item
    // shifts the later ones down, so the loop stops at the first match.
    for (int i = 0; i < cboProjectsFolder->count(); ++i) {
        if (cboProjectsFolder->itemText(i).compare(ProjectState.ProjectsFolder, Qt::CaseInsensitive) == 0) {
            cboProjectsFolder->removeItem(i);
            break;
        }
    }
    // With no item selected the combo box text is empty, and ListImportCandidates returns no rows
    // for an empty path, so the dialog opens with "No Projects Found" until a folder is picked.
    cboProjectsFolder->setCurrentIndex(-1);
    grid->AddCol(QStringLiteral("Main"), QStringLiteral("Main"), grid->width() - 3);
    grid->horizontalHeader()->setTextElideMode(Qt::ElideRight);
    grid->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    mdlKNVL::FormLoaded(this);
    // The signal was held back until now, so the first scan is called directly.
    m_loading = false;
    cboProjectsFolder_Click();
}

frmImportProject::~frmImportProject()
{
    mdlKNVL::FormUnloaded(this);
}

// Empties the grid, scans the folder named in the combo box and refills the grid sorted by title.
// The scan runs on this thread and blocks the dialog until it is done.
void frmImportProject::cboProjectsFolder_Click()
{
    try {
        lblNoFolders->setText(QStringLiteral("Loading..."));
        pctNoProjects->show();
        // repaint draws at once; an ordinary update would wait for the event loop, by which time
        // the scan is over and the loading notice pointless.
        repaint();
        grid->ClearRows();
        const QList<mdlProjects::ChooserRow> rows = mdlProjects::ListImportCandidates(cboProjectsFolder->currentText());
        for (const mdlProjects::ChooserRow& r : rows) {
            const int row = grid->AddRow();
            grid->SetCellValue(row, 1, r.title);
            // The folder rides on the title's own item, where cmdImport_Click reads it. AddRow's
            // number is lowered by one for item(): row 1 is item(0, 0).
            grid->item(row - 1, 0)->setData(Qt::UserRole, r.folder);
            grid->item(row - 1, 0)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        }
        // Sorted before the selection is set, so that row 1 is the first title and not the first
        // folder found.
        mdlCommonToPlaydeck::SortGridByColumn(*grid, 1);
        if (grid->RowCount() > 0)
            mdlCommonToPlaydeck::SetGridCurrentCell(*grid, 1);
        pctNoProjects->setVisible(grid->RowCount() == 0);
        CheckEnables();
    } catch (const std::exception& e) {
        Report(e, QStringLiteral("cboProjectsFolder_Click"));
    }
}

// Works out the notice and the Import button from the grid's present rows and selection alone, so
// it can run repeatedly, as it may when currentCellChanged fires during a refill.
void frmImportProject::CheckEnables()
{
    if (grid->RowCount() > 0) {
        pctNoProjects->hide();
    } else {
        lblNoFolders->setText(QStringLiteral("No Projects Found"));
        pctNoProjects->show();
    }
    cmdImport->setEnabled(grid->CurRow() > 0);
}

// Only sorts the rows that are already there; cboProjectsFolder_Click does the filling. Errors are
// dropped without a log entry.
void frmImportProject::FillProjectList()
{
    try {
        mdlCommonToPlaydeck::SortGridByColumn(*grid, 1);
    } catch (...) {
    }
}

// Moves path to the top of the folder list, adding it if new, scans it and saves the list as
// history. A match in another letter case is replaced by the new spelling.
void frmImportProject::SetFolder(const QString& path)
{
    try {
        // Held while the list is edited, so that removing, inserting and selecting lead to one
        // scan, the direct call below. The catch must release it too, or later choices in the
        // combo box would be ignored.
        m_loading = true;
        for (int i = 0; i < cboProjectsFolder->count(); ++i) {
            if (cboProjectsFolder->itemText(i).compare(path, Qt::CaseInsensitive) == 0) {
                cboProjectsFolder->removeItem(i);
                break;
            }
        }
        cboProjectsFolder->insertItem(0, path);
        cboProjectsFolder->setCurrentIndex(0);
        m_loading = false;
        cboProjectsFolder_Click();
        cv::ComboBoxListControl folders(cboProjectsFolder);
        // A failed scan is caught inside cboProjectsFolder_Click, so the history is still saved.
        mdlRaredo::SaveProjectFolderHistory(folders);
        FillProjectList();
    } catch (const std::exception& e) {
        m_loading = false;
        Report(e, QStringLiteral("SetFolder"));
    }
}

void frmImportProject::cmdImport_Click()
{
    try {
        const int row = grid->CurRow();
        if (row <= 0)
            return;
        ImportProjectChoice = grid->item(row - 1, 0)->data(Qt::UserRole).toString();
        accept();
    } catch (const std::exception& e) {
        Report(e, QStringLiteral("cmdImport_Click"));
    }
}

void frmImportProject::cmdBrowse_Click()
{
    try {
        QString folder
            = mdlFolderSelect::BrowseForFolder(this, QStringLiteral("Please select the folder where the project is stored."));
        if (folder.isEmpty())
            return;
        if (!cv::fs::IsFolder(folder)) {
            cv::ShowMessage(QStringLiteral("Path not valid."), cv::PromptIcon::Exclamation, App::Title());
            return;
        }
        // The slash lets a browsed folder match an entry saved by an earlier browse:
        // /home/u/Projects becomes /home/u/Projects/ and replaces the old entry instead of
        // standing beside it.
        if (!folder.endsWith(QLatin1Char('/')))
            folder += QLatin1Char('/');
        SetFolder(folder);
    } catch (const std::exception& e) {
        Report(e, QStringLiteral("cmdBrowse_Click"));
    }
}

// Closing the dialog another way skips this, but the choice is empty then as well, because
// cmdImport_Click is the one place here that fills it.
void frmImportProject::cmdCancel_Click()
{
    ImportProjectChoice.clear();
    reject();
}

void frmImportProject::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    mdlGeneralTheme::ApplyFormTheme(this);
}

bool frmImportProject::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true stops the event here; the rest goes on to QDialog.
    if (mdlRaredo::HelpIconPressed(watched, imgHelpSmall, event, kHelpContext))
        return true;
    return QDialog::eventFilter(watched, event);
}
