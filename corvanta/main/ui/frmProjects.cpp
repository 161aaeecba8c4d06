/*
 * Runs the project manager dialog: it lists the projects of one folder in a grid and opens,
 * creates, edits, deletes, duplicates or imports them there. With ProjectManagerMode 4 it only
 * picks a project folder for the caller. A folder choice goes through SetFolder to
 * FillProjectList, which keys each row by project number; the button handlers read that number and
 * ListedFolder back. Opening and creating put the listed folder into ProjectState.ProjectsFolder
 * first and restore the old one on failure. One guard mutes the folder box while its entries are
 * rearranged, another holds back thumbnail drawing until the first complete listing.
 */
#include "frmProjects.h"

#include "CommandButton.h"
#include "mdlRaredoWindows.h"
#include "AppInfo.h"
#include "Clock.h"
#include "ControlTag.h"
#include "ErrorReport.h"
#include "FileSystem.h"
#include "Grid.h"
#include "ListControls.h"
#include "ProjectCopy.h"
#include "ProjectDelete.h"
#include "ProjectList.h"
#include "ProjectManagerGlobals.h"
#include "ProjectState.h"
#include "Prompt.h"
#include "RaisedError.h"
#include "WaitPanel.h"
#include "frmGraphics.h"
#include "frmImportProject.h"
#include "mdlCommonToPlaydeckGrid.h"
#include "mdlFolderSelect.h"
#include "mdlGeneralTheme.h"
#include "mdlKNVLForms.h"
#include "mdlRaredoErrorLog.h"
#include "mdlRaredoFolders.h"
#include "mdlRaredoLock.h"
#include "mdlRaredoLookup.h"
#include "mdlRaredoOldProject.h"
#include "mdlRaredoWait.h"
#include "mdlRaredoProject.h"
#include "pcMemDC.h"
#include "HelpKey.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionViewItem>

#include <algorithm>
#include <cmath>
#include <exception>

namespace {
// Shared by the help key and the help icon, so both lead to the same help context.
constexpr int kHelpContext = 110;
const QColor kBack(232, 220, 196);
const QColor kPanel(61, 94, 109);
const QColor kSelected(192, 207, 207);
const QString kCrLf = QStringLiteral("\r\n");

// Design size in pixels: the smallest the window gets.
constexpr int kDesignWidth = 780;
constexpr int kDesignHeight = 560;

// Gives folder paths one spelling, so that a file or folder name can be appended directly and
// equal folders compare equal as text: "D:/Jobs" becomes "D:/Jobs/", and "D:/Jobs/" comes back
// unchanged.
QString WithSlash(const QString& folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

// Common end of the handlers' catch blocks. An exception must not leave a slot or event handler
// and unwind through Qt's event loop, so it is logged here and the dialog goes on.
void Report(const std::exception& e, const QString& procedure)
{
    // The pointer form of dynamic_cast gives null for a foreign exception instead of throwing. A
    // RaisedError keeps its own number and description; anything else is logged as
    // ErrInvalidProcedureCall with its what() text.
    if (const auto* raised = dynamic_cast<const cv::RaisedError*>(&e))
        mdlRaredo::LogError(static_cast<qint32>(raised->number()), raised->description(), procedure, QString(), false);
    else
        mdlRaredo::LogError(cv::ErrInvalidProcedureCall, QString::fromLocal8Bit(e.what()), procedure, QString(), false);
}

// Builds one push button in the common style. The place is relative to the parent, so buttons on
// Picture1 and buttons on the dialog itself count from different origins. The parent owns the
// result and deletes it.
QPushButton* CommandButton(const QString& name, const QString& caption, const QString& tip, const QRect& place,
    const QString& tag, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setToolTip(tip);
    b->setGeometry(place);
    // In a QDialog push buttons are auto-default unless told otherwise, and Enter would then click
    // one of them.
    b->setAutoDefault(false);
    cv::StyleCommandButton(b);
    cv::SetTag(b, tag);
    return b;
}

// The filing cabinet at the top left, drawn here.
QPixmap CabinetPicture()
{
    QPixmap pm(48, 48);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 50, 35), 1.5));
    p.setBrush(QColor(168, 132, 84));
    p.drawRoundedRect(QRectF(8, 3, 32, 42), 2, 2);
    for (int i = 0; i < 3; ++i) {
        // The drawers start at 6, 19 and 32 and are 11 high, which leaves gaps of 2; the last ends
        // at 43, inside the body that ends at 45.
        const QRectF drawer(11, 6 + i * 13, 26, 11);
        p.setBrush(QColor(196, 160, 108));
        p.drawRect(drawer);
        p.setBrush(QColor(230, 220, 190));
        p.drawRect(QRectF(drawer.center().x() - 4, drawer.top() + 3, 8, 3));
    }
    return pm;
}
} // namespace

namespace {
// Passes the wait calls made during thumbnail work on to the wait panel of one host window. It
// keeps only a reference, so the host must outlive it; here the host is the dialog that owns the
// adapter. Both counts are narrowed to qint16, so they have to stay within 32767.
class PanelThumbnailWait final : public mdlRaredo::ThumbnailWait {
public:
    explicit PanelThumbnailWait(cv::WaitPanelHost& host) : m_host(host) {}
    void ShowWait(const QString& message, int value, int maximum) override
    {
        mdlRaredo::ShowWait(message, static_cast<qint16>(value), static_cast<qint16>(maximum), &m_host);
    }
    void HideWait() override { mdlRaredo::HideWait(&m_host); }

private:
    cv::WaitPanelHost& m_host;
};
} // namespace

frmProjects::frmProjects(QWidget* parent) : QDialog(parent)
{
    // Registered before Form_Load, because the first listing already runs in there and may need
    // the wait panel. The registry gets a plain pointer, while the dialog keeps ownership and
    // withdraws the pointer in its destructor.
    m_conversionWait = std::make_unique<PanelThumbnailWait>(*this);
    mdlRaredo::SetProjectManagerWait(m_conversionWait.get());
    setObjectName(QStringLiteral("frmProjects"));
    setWindowTitle(QStringLiteral("Projects"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kBack);
    setPalette(pal);
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(8.25);
    setFont(font);
    resize(kDesignWidth, kDesignHeight);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(16, 8, 48, 48);
    Image1->setPixmap(CabinetPicture());

    Label9 = new QLabel(QStringLiteral("Projects"), this);
    Label9->setObjectName(QStringLiteral("Label9"));
    QFont big(QStringLiteral("Arial Black"));
    big.setPointSize(18);
    Label9->setFont(big);
    Label9->setGeometry(72, 10, 400, 40);

    lblCopyProjectInstructions = new QLabel(QStringLiteral("Select the project to copy the selected folder to"), this);
    lblCopyProjectInstructions->setObjectName(QStringLiteral("lblCopyProjectInstructions"));
    QFont medium(QStringLiteral("Arial Black"));
    medium.setPointSize(12);
    lblCopyProjectInstructions->setFont(medium);
    lblCopyProjectInstructions->setGeometry(72, 18, 600, 28);
    lblCopyProjectInstructions->hide();

    Picture1 = new QFrame(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setGeometry(16, 64, 748, 436);
    Picture1->setStyleSheet(QStringLiteral("QFrame#Picture1 { background-color: rgb(61, 94, 109); }"));
    cv::SetTag(Picture1, QStringLiteral("AnchorL AnchorR AnchorT AnchorB NeedsShadow"));

    Label2 = new QLabel(QStringLiteral("Projects Folder"), Picture1);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(16, 14, 100, 18);
    Label2->setStyleSheet(QStringLiteral("color: white; background: transparent;"));

    cboProjectsFolder = new QComboBox(Picture1);
    cboProjectsFolder->setObjectName(QStringLiteral("cboProjectsFolder"));
    cboProjectsFolder->setGeometry(116, 11, 580, 22);
    cv::SetTag(cboProjectsFolder, QStringLiteral("AnchorL AnchorR"));

    cmdBrowse = new QPushButton(Picture1);
    cmdBrowse->setObjectName(QStringLiteral("cmdBrowse"));
    cmdBrowse->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    cmdBrowse->setToolTip(QStringLiteral("Click here to browse for your projects folder."));
    cmdBrowse->setGeometry(704, 10, 28, 24);
    cmdBrowse->setAutoDefault(false);
    cv::SetTag(cmdBrowse, QStringLiteral("AnchorR"));

    grid = new cv::Grid(Picture1);
    grid->setObjectName(QStringLiteral("grid"));
    grid->setGeometry(16, 44, 716, 336);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setWordWrap(true);
    grid->verticalHeader()->hide();
    grid->setStyleSheet(QStringLiteral(
        "QTableWidget { background: white; gridline-color: rgb(213, 225, 240); }"
        "QTableWidget::item:selected { background: rgb(192, 207, 207); color: black; }"
        "QTableWidget::item:selected:!active { background: rgb(192, 207, 207); color: black; }"
        "QTableWidget::item:focus { border: 1px dotted rgb(61, 88, 118); }"
        "QHeaderView::section { background: rgb(42, 65, 70); color: white; font-weight: bold; border: none; "
        "border-right: 1px solid rgb(70, 95, 100); padding: 2px; }"));
    cv::SetTag(grid, QStringLiteral("AnchorL AnchorR AnchorT AnchorB"));

    // A child of the grid and not of Picture1, so it lies over the empty cell area. Form_Resize
    // centres it; the position given here is only a start.
    pctNoProjects = new QFrame(grid);
    pctNoProjects->setObjectName(QStringLiteral("pctNoProjects"));
    pctNoProjects->setGeometry(0, 0, 240, 40);
    pctNoProjects->setStyleSheet(QStringLiteral("QFrame#pctNoProjects { background: white; }"));
    Label1 = new QLabel(QStringLiteral("(no available projects)"), pctNoProjects);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(0, 0, 240, 40);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setStyleSheet(QStringLiteral("color: rgb(128, 128, 128); background: transparent;"));
    pctNoProjects->hide();

    const int rowTop = 392;
    cmdOpen = CommandButton(QStringLiteral("cmdOpen"), QStringLiteral("Open"),
        QStringLiteral(" Click here to Open the selected Project "), QRect(16, rowTop, 96, 28),
        QStringLiteral("AnchorB AnchorL"), Picture1);
    cmdDetails = CommandButton(QStringLiteral("cmdDetails"), QStringLiteral("&Details"),
        QStringLiteral("Click here to view or change the project details."), QRect(120, rowTop, 96, 28),
        QStringLiteral("AnchorB AnchorL"), Picture1);
    cmdNew = CommandButton(QStringLiteral("cmdNew"), QStringLiteral("Start &New"),
        QStringLiteral("Click here to start a new project."), QRect(224, rowTop, 96, 28),
        QStringLiteral("AnchorB AnchorL"), Picture1);
    cmdDelete = CommandButton(QStringLiteral("cmdDelete"), QStringLiteral("D&elete"),
        QStringLiteral("Click here to delete the selected project."), QRect(428, rowTop, 96, 28),
        QStringLiteral("AnchorB AnchorR"), Picture1);
    cmdDuplicate = CommandButton(QStringLiteral("cmdDuplicate"), QStringLiteral("Duplicate"),
        QStringLiteral(" Click here to make a copy of your project here. "), QRect(532, rowTop, 96, 28),
        QStringLiteral("AnchorB AnchorR"), Picture1);
    cmdImport = CommandButton(QStringLiteral("cmdImport"), QStringLiteral("Import"),
        QStringLiteral(" Click here to import a project from a CD created with Corvanta or Kinvale. "),
        QRect(636, rowTop, 96, 28), QStringLiteral("AnchorB AnchorR"), Picture1);

    // Hidden in the normal modes, where cmdOpen does the work; ApplyModeLayout shows it for mode
    // 4. Its click handler still serves both, since a double-click on a row also goes through it.
    cmdAction = CommandButton(QStringLiteral("cmdAction"), QStringLiteral("&Open"),
        QStringLiteral("Click here when finished."), QRect(564, 516, 96, 28), QStringLiteral("AnchorR AnchorB"), this);
    cmdAction->hide();
    cmdClose = CommandButton(QStringLiteral("cmdClose"), QStringLiteral("Close"),
        QStringLiteral("Click here when finished."), QRect(668, 516, 96, 28), QStringLiteral("AnchorR AnchorB"), this);

    imgHelpSmall = new QLabel(this);
    imgHelpSmall->setObjectName(QStringLiteral("imgHelpSmall"));
    imgHelpSmall->setGeometry(638, 517, 26, 26);
    cv::SetTag(imgHelpSmall, QStringLiteral("AnchorR AnchorB"));
    // A QLabel has no clicked signal, so presses on the icon are caught in eventFilter.
    imgHelpSmall->installEventFilter(this);
    mdlRaredo::AddHelpKey(this, kHelpContext);

    // Created after the other children of the dialog, so it stacks above them when it is shown.
    waitPanel = new cv::WaitPanel(this);
    waitPanel->hide();
    waitPanel->AttachTo(*this);

    connect(cmdOpen, &QPushButton::clicked, this, [this] { cmdOpen_Click(); });
    connect(cmdAction, &QPushButton::clicked, this, [this] { cmdAction_Click(); });
    connect(cmdNew, &QPushButton::clicked, this, [this] { cmdNew_Click(); });
    connect(cmdDetails, &QPushButton::clicked, this, [this] { cmdDetails_Click(); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
    connect(cmdDuplicate, &QPushButton::clicked, this, [this] { cmdDuplicate_Click(); });
    connect(cmdImport, &QPushButton::clicked, this, [this] { cmdImport_Click(); });
    connect(cmdBrowse, &QPushButton::clicked, this, [this] { cmdBrowse_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    // Inserting and removing entries also changes the current index. Without the guard SetFolder
    // would call itself again through this signal. Index -1 means the box has no current entry, so
    // there is no folder to list.
    connect(cboProjectsFolder, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!m_folderGuard && index >= 0)
            SetFolder(cboProjectsFolder->itemText(index));
    });
    connect(grid, &QTableWidget::currentCellChanged, this, [this] { CheckEnables(); });
    connect(grid, &QTableWidget::itemSelectionChanged, this, [this] { CheckEnables(); });
    connect(grid, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        if (row < 0)
            return;
        // Qt reports rows from 0, while the Grid's own row calls count from 1 and use 0 or less
        // for no row. The clicked row is made current first because cmdAction_Click works on the
        // current row.
        grid->SetCurRow(row + 1);
        cmdAction_Click();
    });

    // Only the window state is set before Form_Load; the control places above are those of the
    // design size.
    setWindowState(windowState() | Qt::WindowMaximized);
    Form_Load();
}

// The body runs before the members are destroyed, so m_conversionWait can still be compared. The
// registration is withdrawn only if it is still this dialog's own, so that another window's wait
// object stays registered; left in place, this one would dangle.
frmProjects::~frmProjects()
{
    if (mdlRaredo::ProjectManagerWait() == m_conversionWait.get())
        mdlRaredo::SetProjectManagerWait(nullptr);
    if (mdlProjects::ImportTraceHook())
        mdlProjects::ImportTraceHook() = {};
    mdlKNVL::FormUnloaded(this);
}

// Prepares the dialog in a fixed order: folder box, default pictures, design size, grid columns,
// list, mode layout and theme. The columns must exist before FillProjectList, which addresses them
// by key. An error at some step is logged and leaves the dialog open with what was done up to
// there.
void frmProjects::Form_Load()
{
    try {
        waitPanel->imgBigClock->setPixmap(frmGraphics::Get().imgBigClock);
        // Cleared at the start so that a choice from an earlier run is not taken for this one
        // after a cancel.
        ChosenProjectFolder.clear();
        // Stays set until the list is filled: the box is loaded and rearranged below, and each
        // change of its index would otherwise start a listing of its own.
        m_folderGuard = true;
        cboProjectsFolder->setStyleSheet(QStringLiteral("QComboBox { background-color: rgb(192, 207, 207); }"));
        mdlKNVL::FormLoaded(this);
        // The hook captures nothing of the dialog, and the destructor takes it away again.
        mdlProjects::ImportTraceHook() = [](const QString& text) { mdlKNVL::DebugMessage(text); };

        cv::ComboBoxListControl folders(cboProjectsFolder);
        mdlRaredo::LoadProjectFolderHistory(folders);
        const QString current = ProjectState.ProjectsFolder;
        // Moves the current folder to the top instead of listing it twice. Case is ignored, so
        // "D:/Jobs/" also replaces "d:/jobs/". Unlike SetFolder, this does not save the history.
        for (int i = 0; i < cboProjectsFolder->count(); ++i) {
            if (cboProjectsFolder->itemText(i).compare(current, Qt::CaseInsensitive) == 0) {
                cboProjectsFolder->removeItem(i);
                break;
            }
        }
        cboProjectsFolder->insertItem(0, current);
        cboProjectsFolder->setCurrentIndex(0);

        // Two forms of the picture for projects without a thumbnail: DrawThumbCell takes the
        // second one on the current row.
        m_defaultThumb = std::make_unique<pcMemDC>();
        m_defaultThumb->CreateFromPicture(frmGraphics::Get().imgNoFrontPage);
        m_defaultThumbHi = std::make_unique<pcMemDC>();
        m_defaultThumbHi->CreateFromPicture(frmGraphics::Get().imgNoFrontPageHi);
        // Lowered by the first complete FillProjectList. Later refills do not raise it again.
        m_drawGuard = true;

        SetDesignSize(kDesignWidth, kDesignHeight);
        setMinimumSize(kDesignWidth, kDesignHeight);

        grid->verticalHeader()->setDefaultSectionSize(120);
        grid->horizontalHeader()->setFixedHeight(25);
        grid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
        grid->AddCol(QStringLiteral("Thumb"), QStringLiteral("Menu Thumbnail"), 200);
        grid->AddCol(QStringLiteral("folder"), QStringLiteral("folder"), 150);
        grid->AddCol(QStringLiteral("Title"), QStringLiteral("Title"), 250);
        grid->AddCol(QStringLiteral("projectSize"), QStringLiteral("Project Size"), 100);
        grid->AddCol(QStringLiteral("author"), QStringLiteral("Author"), 100);
        grid->AddCol(QStringLiteral("notes"), QStringLiteral("Notes"), 100);
        // ColIndex counts from 1 and Qt's own column calls from 0, hence the - 1 here and wherever
        // else a Grid index goes to a QTableWidget method. Ctrl+Shift+F8 shows the column.
        grid->setColumnHidden(grid->ColIndex(QStringLiteral("folder")) - 1, true);
        grid->SetCellPainter([this](QPainter* p, const QStyleOptionViewItem& option, int row, int) {
            DrawThumbCell(p, option.rect, row);
        });

        FillProjectList();
        m_folderGuard = false;
        ApplyModeLayout();
        mdlGeneralTheme::ApplyFormTheme(this);
    } catch (const std::exception& e) {
        m_folderGuard = false;
        Report(e, QStringLiteral("Form_Load"));
    }
}

// Turns the manager into a plain chooser for mode 4; in other modes the constructor's layout
// stands. It changes only the look: cmdAction_Click and cmdClose_Click test the mode themselves.
void frmProjects::ApplyModeLayout()
{
    if (ProjectManagerMode != 4)
        return;
    for (QPushButton* b : {cmdOpen, cmdDetails, cmdNew, cmdDelete, cmdDuplicate, cmdImport})
        b->hide();
    // Stretches the grid over the row of buttons just hidden. A hidden widget keeps its geometry,
    // so cmdOpen can still be measured: at the design size 392 + 28 - 44 gives a height of 376
    // instead of 336.
    grid->resize(grid->width(), cmdOpen->y() + cmdOpen->height() - grid->y());
    cmdAction->setText(QStringLiteral("&Select"));
    cmdAction->show();
    cmdClose->setText(QStringLiteral("&Cancel"));
    // At its old place the icon would overlap cmdAction, which reaches from 564 to 660 while the
    // icon starts at 638. It moves 1.3 of its width to the left of the button: 564 - 34 = 530.
    imgHelpSmall->move(cmdAction->x() - int(std::lround(1.3 * imgHelpSmall->width())), imgHelpSmall->y());
    Label9->hide();
    lblCopyProjectInstructions->show();
}

// The folder on show, which may differ from ProjectState.ProjectsFolder after a new folder was
// picked. Handlers use this one, because the row numbers in the grid belong to it.
QString frmProjects::ListedFolder() const
{
    return WithSlash(cboProjectsFolder->currentText());
}

// Reads the project number back from the row key that FillProjectList set, so it does not depend
// on where sorting put the row. Without a current row the answer is -1.
qint32 frmProjects::CurrentNumber() const
{
    const int row = grid->CurRow();
    return row > 0 ? grid->RowKey(row).toInt() : -1;
}

QString frmProjects::CurrentCell(const QString& key) const
{
    const int row = grid->CurRow();
    return row > 0 ? grid->CellText(row, grid->ColIndex(key)) : QString();
}

// Only the four buttons that act on a row are handled; Start New and Import need none. The grid's
// own state is tested as well, because its signals can bring control here while enableStuff has
// everything switched off.
void frmProjects::CheckEnables()
{
    const bool row = grid->CurRow() > 0;
    for (QPushButton* b : {cmdOpen, cmdDetails, cmdDelete, cmdDuplicate})
        b->setEnabled(row && grid->isEnabled());
}

// Locks the dialog during a long operation. A disabled cmdClose is also what MayClose reads as
// busy, so it has to stay in this list.
void frmProjects::enableStuff(bool enabled)
{
    for (QWidget* w : std::initializer_list<QWidget*> {cboProjectsFolder, cmdBrowse, grid, cmdOpen, cmdDetails, cmdNew,
             cmdDelete, cmdDuplicate, cmdImport, cmdClose})
        w->setEnabled(enabled);
    // The loop has just enabled every button, including those that need a row, so CheckEnables
    // must correct them afterwards.
    if (enabled)
        CheckEnables();
}

// Makes path the top entry of the folder box, saves the history and refills the grid. With A, B, C
// in the box, choosing C gives C, A, B. The history is saved at once, whatever is answered later
// in cmdClose_Click.
void frmProjects::SetFolder(const QString& path)
{
    try {
        m_folderGuard = true;
        for (int i = 0; i < cboProjectsFolder->count(); ++i) {
            if (cboProjectsFolder->itemText(i).compare(path, Qt::CaseInsensitive) == 0) {
                cboProjectsFolder->removeItem(i);
                break;
            }
        }
        cboProjectsFolder->insertItem(0, path);
        cboProjectsFolder->setCurrentIndex(0);
        cv::ComboBoxListControl folders(cboProjectsFolder);
        mdlRaredo::SaveProjectFolderHistory(folders);
        FillProjectList();
        m_folderGuard = false;
    } catch (const std::exception& e) {
        // Must be lowered on this way out too, or the folder box would no longer react to the
        // user.
        m_folderGuard = false;
        Report(e, QStringLiteral("SetFolder"));
    }
}

// Rebuilds the rows and their bitmaps from the listed folder. Rows go before bitmaps, so no cell
// is left with the number of a bitmap already freed. Callers use it after each change on disk
// instead of patching single rows.
void frmProjects::FillProjectList()
{
    grid->ClearRows();
    m_thumbs.clear();
    const mdlProjects::ProjectListing listing = mdlProjects::ListProjects(ListedFolder());
    const int thumbCol = grid->ColIndex(QStringLiteral("Thumb"));
    QFont large = font();
    large.setPointSize(11);
    for (const mdlProjects::ProjectListRow& project : listing.rows) {
        const int row = grid->AddRow();
        grid->SetRowKey(row, QString::number(project.number));
        grid->SetCellValue(row, QStringLiteral("folder"), project.folderName);
        grid->SetCellValue(row, QStringLiteral("Title"), project.title);
        grid->SetCellValue(row, QStringLiteral("projectSize"), QString(QString::number(project.megabytes) + QStringLiteral(" MB")));
        grid->SetCellValue(row, QStringLiteral("author"), project.author);
        grid->SetCellValue(row, QStringLiteral("notes"), project.notes);
        // QTableWidget::item returns null for a cell that has no item, so fonts and alignments are
        // set only after the values are in.
        for (const QString& key : {QStringLiteral("Title"), QStringLiteral("projectSize"), QStringLiteral("author")})
            grid->item(row - 1, grid->ColIndex(key) - 1)->setFont(large);
        grid->item(row - 1, grid->ColIndex(QStringLiteral("projectSize")) - 1)->setTextAlignment(Qt::AlignCenter);
        for (const QString& key : {QStringLiteral("Title"), QStringLiteral("author"), QStringLiteral("folder")})
            grid->item(row - 1, grid->ColIndex(key) - 1)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        grid->item(row - 1, grid->ColIndex(QStringLiteral("notes")) - 1)->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
        if (project.thumbnail.isNull()) {
            // In the thumbnail column -1 stands for the default picture, while 1 and up is a place
            // in m_thumbs counted from 1.
            grid->SetCellValue(row, thumbCol, -1);
        } else {
            auto bitmap = std::make_unique<pcMemDC>();
            bitmap->CreateFromHBitmap(project.thumbnail);
            m_thumbs.push_back(std::move(bitmap));
            // Taken after the push_back, so the first bitmap gets 1. As the cell carries the
            // number itself, DrawThumbCell finds the right bitmap whatever row the project is
            // sorted to.
            grid->SetCellValue(row, thumbCol, static_cast<qint32>(m_thumbs.size()));
        }
        grid->SetCellOwnerDraw(row, thumbCol, true);
    }
    // After an incomplete listing the rows added so far stay as they are, without sorting, and the
    // draw guard is left as it was.
    if (!listing.complete)
        return;
    if (grid->RowCount() > 0)
        mdlCommonToPlaydeck::SetGridCurrentCell(*grid, 1);
    pctNoProjects->setVisible(grid->RowCount() == 0);
    mdlCommonToPlaydeck::SortGridByColumn(*grid, grid->ColIndex(QStringLiteral("Title")));
    CheckEnables();
    m_drawGuard = false;
    // New rows can bring the vertical scroll bar in or take it away, and the notes column has to
    // give or regain that width.
    Form_Resize();
}

// Paints one thumbnail centred in its cell. The cell's value selects the bitmap: -1 the default
// picture, 1 to the size of m_thumbs a project's own. Text that is no number, or a number outside
// those, leaves the cell without a picture.
void frmProjects::DrawThumbCell(QPainter* painter, const QRect& cell, int row)
{
    if (m_drawGuard)
        return;
    bool isNumber = false;
    const int value = grid->CellValue(row, grid->ColIndex(QStringLiteral("Thumb"))).toInt(&isNumber);
    if (!isNumber)
        return;
    const pcMemDC* bitmap = nullptr;
    if (value == -1)
        bitmap = row == grid->CurRow() ? m_defaultThumbHi.get() : m_defaultThumb.get();
    else if (value >= 1 && value <= static_cast<int>(m_thumbs.size()))
        bitmap = m_thumbs[value - 1].get();
    // Also keeps the divisions for the scale below away from zero.
    if (!bitmap || bitmap->Width() == 0 || bitmap->Height() == 0)
        return;
    const QPointF centre = QRectF(cell).center();
    // A picture larger than its cell (a tall page's thumbnail in a 120-pixel
    // row) is shown whole, scaled down in its own shape, not cut at the row.
    const QRect room = cell.adjusted(2, 2, -2, -2);
    // The 1.0 in the list prevents enlarging. For a 200 x 120 cell the room is 196 x 116; a 120 x
    // 232 picture gives the smaller factor 116 / 232 = 0.5 and is drawn 60 x 116.
    const double scale = std::min({1.0, double(room.width()) / bitmap->Width(), double(room.height()) / bitmap->Height()});
    if (scale >= 1.0) {
        const int left = int(std::lround(centre.x() - bitmap->Width() / 2.0));
        const int top = int(std::lround(centre.y() - bitmap->Height() / 2.0));
        bitmap->PaintPicture(*painter, left, top);
        return;
    }
    // Rounding could take a very narrow side to 0: a 2 x 1000 picture in a room 116 high is scaled
    // by 0.116, and its width of 0.23 becomes 1 here.
    const int width = std::max(1, int(std::lround(bitmap->Width() * scale)));
    const int height = std::max(1, int(std::lround(bitmap->Height() * scale)));
    const QRect target(int(std::lround(centre.x() - width / 2.0)), int(std::lround(centre.y() - height / 2.0)), width, height);
    // The painter belongs to the grid and is used for other cells too, so the render hint must not
    // stay set.
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawPixmap(target, bitmap->Picture());
    painter->restore();
}

bool frmProjects::FolderColumnShown() const
{
    return !grid->isColumnHidden(grid->ColIndex(QStringLiteral("folder")) - 1);
}

// Opens the current row's project and closes the dialog if that worked. The controls are locked
// meanwhile and released after the try block, so an exception cannot leave the dialog locked.
void frmProjects::cmdOpen_Click()
{
    if (grid->CurRow() <= 0) {
        cv::ShowMessage(QStringLiteral("No project selected."), cv::PromptIcon::Exclamation, App::Title());
        return;
    }
    const QString remembered = ProjectState.ProjectsFolder;
    bool opened = false;
    enableStuff(false);
    try {
        const qint32 n = CurrentNumber();
        const QString listed = ListedFolder();
        // SetProject and CheckProjectLock are given only a number, so the folder it belongs to is
        // set in the shared state before them.
        ProjectState.ProjectsFolder = listed;
        // The same number in another folder is another project: its lock
        // is tested too.
        const bool sameNumberElsewhere = n == ProjectState.ProjectNumber
            && cv::fs::ResolvePath(listed).compare(cv::fs::ResolvePath(remembered), Qt::CaseInsensitive) != 0;
        // The extra lock test runs only when, say, project 3 is open and project 3 of another
        // folder is picked. If it returns true, SetProject is not called and opened stays false.
        if (!(sameNumberElsewhere && mdlRaredo::CheckProjectLock(n)))
            opened = mdlRaredo::SetProject(n);
    } catch (const std::exception& e) {
        Report(e, QStringLiteral("Open Project"));
    }
    enableStuff(true);
    if (opened) {
        accept();
        return;
    }
    // Reached after a refusal or an error: the shared state goes back to the folder it had, while
    // the dialog goes on showing the listed one.
    ProjectState.ProjectsFolder = remembered;
}

// Handles the action button and the double-click on a row. Outside mode 4 that means opening the
// project; in mode 4 the project's folder is only handed back in ChosenProjectFolder, and
// ProjectState is left alone.
void frmProjects::cmdAction_Click()
{
    if (ProjectManagerMode != 4) {
        cmdOpen_Click();
        return;
    }
    try {
        if (grid->CurRow() <= 0) {
            cv::ShowMessage(QStringLiteral("No project selected."), cv::PromptIcon::Exclamation, App::Title());
            return;
        }
        ChosenProjectFolder = ListedFolder() + mdlRaredo::ProjectFolderName(CurrentNumber()) + QLatin1Char('/');
        // The grid shows the disk as it was when the list was filled, so the folder may be gone by
        // now. The name is copied for the log before the choice is cleared, and the dialog stays
        // open for another pick.
        if (!cv::fs::IsFolder(ChosenProjectFolder)) {
            const QString folder = ChosenProjectFolder;
            ChosenProjectFolder.clear();
            mdlRaredo::LogError(cv::ErrPathNotFound, QStringLiteral("Project not found: ") + folder,
                QStringLiteral("cmdAction_Click"), QString(), false);
            return;
        }
        accept();
    } catch (const std::exception& e) {
        Report(e, QStringLiteral("cmdAction_Click"));
    }
}

void frmProjects::cmdNew_Click()
{
    const QString remembered = ProjectState.ProjectsFolder;
    // Set before the call, as in cmdOpen_Click, and put back below if no project was made or an
    // error came up.
    ProjectState.ProjectsFolder = ListedFolder();
    bool made = false;
    try {
        made = mdlRaredo::NewProject(false);
    } catch (const std::exception& e) {
        Report(e, QStringLiteral("cmdNew_Click"));
    }
    if (made) {
        accept();
        return;
    }
    ProjectState.ProjectsFolder = remembered;
}

// Edits the texts of the current project through the Details fields of ProjectState: they are
// filled from the row, EditProjectDetails works on them, and after a true result they are copied
// back to the row. A false result leaves the grid unchanged.
void frmProjects::cmdDetails_Click()
{
    try {
        const int row = grid->CurRow();
        if (row <= 0)
            return;
        const qint32 n = CurrentNumber();
        const QString projectFolder = ListedFolder() + mdlRaredo::ProjectFolderName(n) + QLatin1Char('/');
        ProjectState.DetailsFile = projectFolder + QStringLiteral("project.knvl");
        ProjectState.DetailsTitle = CurrentCell(QStringLiteral("Title"));
        ProjectState.DetailsNotes = CurrentCell(QStringLiteral("notes"));
        ProjectState.DetailsAuthor = CurrentCell(QStringLiteral("author"));
        if (!mdlRaredo::EditProjectDetails())
            return;
        grid->SetCellValue(row, QStringLiteral("Title"), ProjectState.DetailsTitle);
        grid->SetCellValue(row, QStringLiteral("notes"), ProjectState.DetailsNotes);
        grid->SetCellValue(row, QStringLiteral("author"), ProjectState.DetailsAuthor);
        // The open project shows its new texts at once.
        if (ProjectState.ProjectNumber != -1
            && cv::fs::ResolvePath(projectFolder)
                    .compare(cv::fs::ResolvePath(mdlRaredo::GetFolder(mdlRaredo::CurrentProjectFolderKind, CurrentProject)),
                        Qt::CaseInsensitive)
                == 0) {
            ProjectState.ProjectTitle = ProjectState.DetailsTitle;
            ProjectState.ProjectNotes = ProjectState.DetailsNotes;
            ProjectState.ProjectAuthor = ProjectState.DetailsAuthor;
        }
    } catch (const std::exception& e) {
        Report(e, QStringLiteral("cmdDetails_Click"));
    }
}

void frmProjects::cmdDelete_Click()
{
    if (grid->CurRow() <= 0)
        return;
    const mdlProjects::DeleteOutcome outcome
        = mdlProjects::DeleteProject(ListedFolder(), CurrentNumber(), CurrentCell(QStringLiteral("Title")));
    // After a partial delete the list is read again too; with other outcomes the rows and the
    // selection stay.
    if (outcome == mdlProjects::DeleteOutcome::Deleted || outcome == mdlProjects::DeleteOutcome::Partial)
        FillProjectList();
}

void frmProjects::cmdDuplicate_Click()
{
    if (grid->CurRow() <= 0)
        return;
    if (mdlProjects::DuplicateProject(ListedFolder(), CurrentNumber(), CurrentCell(QStringLiteral("Title"))))
        FillProjectList();
}

void frmProjects::cmdImport_Click()
{
    // ImportProject calls this back when it needs the user's choice. The answer comes from
    // ImportProjectChoice and not from the result of exec(), and the chooser is gone once the
    // callback returns.
    const bool copied = mdlProjects::ImportProject(ListedFolder(), [this] {
        frmImportProject chooser(this);
        chooser.exec();
        return ImportProjectChoice;
    });
    if (copied)
        FillProjectList();
}

void frmProjects::cmdBrowse_Click()
{
    try {
        QString folder
            = mdlFolderSelect::BrowseForFolder(this, QStringLiteral("Please select the folder where your projects are stored."));
        if (folder.isEmpty())
            return;
        // The slash is added before SetFolder because it looks for an existing entry by text;
        // without it the same folder could stand in the box twice.
        if (cv::fs::IsFolder(folder))
            SetFolder(WithSlash(folder));
        else
            cv::ShowMessage(QStringLiteral("Path not valid."), cv::PromptIcon::Exclamation, App::Title());
    } catch (const std::exception& e) {
        Report(e, QStringLiteral("cmdBrowse_Click"));
    }
}

void frmProjects::cmdClose_Click()
{
    try {
        // In mode 4 the listed folder serves only to find a target, so changing it raises no
        // question. After the answer No the program keeps its old folder and its open project.
        if (ProjectManagerMode != 4 && ListedFolder() != ProjectState.ProjectsFolder) {
            const cv::PromptAnswer answer
                = cv::Ask(QStringLiteral("Your projects folder has changed.  Keep this setting?"),
                    cv::PromptButtons::YesNo, cv::PromptIcon::Question, App::Title());
            if (answer == cv::PromptAnswer::Yes) {
                // The project of the old folder is closed, and its lock goes
                // with it.
                mdlRaredo::WriteProjectLock(true);
                ProjectState.ProjectNumber = -1;
                ProjectState.ProjectsFolder = ListedFolder();
            }
        }
        done(QDialog::Rejected);
    } catch (const std::exception& e) {
        Report(e, QStringLiteral("cmdClose_Click"));
    }
}

// Uses the state of cmdClose, which enableStuff switches, as the sign that work is going on. Both
// reject, which Escape reaches, and closeEvent ask here, so neither gets round the disabled
// button.
bool frmProjects::MayClose()
{
    if (cmdClose->isEnabled())
        return true;
    cv::ShowMessage(
        QStringLiteral("Please wait until project conversion is complete."), cv::PromptIcon::Exclamation, App::Title());
    return false;
}

void frmProjects::reject()
{
    if (MayClose())
        QDialog::reject();
}

void frmProjects::closeEvent(QCloseEvent* event)
{
    if (!MayClose()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

// Ctrl+Shift+F8 shows or hides the folder column. The modifiers must match exactly, so a further
// one such as Alt lets the key through to QDialog.
void frmProjects::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F8 && event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier)) {
        // Held down, the key repeats; the column changes once a second.
        const QDateTime now = cv::CurrentClock().Now();
        const qint64 second = now.toSecsSinceEpoch();
        // Whole clock seconds are compared, not the time elapsed: presses at 0.9 and 1.0 seconds
        // both toggle, while repeats within one second do nothing. These are accepted all the same
        // and go no further.
        if (!m_lastToggle.isValid() || m_lastToggle.toSecsSinceEpoch() != second) {
            m_lastToggle = now;
            const int col = grid->ColIndex(QStringLiteral("folder")) - 1;
            grid->setColumnHidden(col, !grid->isColumnHidden(col));
            Form_Resize();
        }
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmProjects::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    Form_Resize();
}

// Places the anchored controls, then gives the notes column the width the other visible columns
// leave. It also runs after a refill and after the folder column is toggled, as both change that
// remainder.
void frmProjects::Form_Resize()
{
    try {
        if (FormWidth > 0)
            mdlKNVL::ResizeAnchors(this);
        mdlGeneralTheme::ApplyFormTheme(this);
        int used = 5;
        const int notes = grid->ColIndex(QStringLiteral("notes")) - 1;
        for (int c = 0; c < grid->columnCount(); ++c)
            if (c != notes && !grid->isColumnHidden(c))
                used += grid->columnWidth(c);
        if (grid->verticalScrollBar()->isVisible())
            used += grid->verticalScrollBar()->width();
        // With visible columns of 200, 250, 100 and 100, no scroll bar and the 5 spare pixels, 655
        // are used; a grid 716 wide leaves 61 for the notes. If nothing is left, the column keeps
        // its width.
        const int rest = grid->width() - used;
        if (rest > 0)
            grid->setColumnWidth(notes, rest);
        pctNoProjects->move(grid->width() / 2 - pctNoProjects->width() / 2, grid->height() / 2 - pctNoProjects->height() / 2);
    } catch (...) {
    }
}

// Exceptions stop here because this runs while painting; a failed attempt costs only that redraw
// of the bar.
void frmProjects::pctProgress_Paint()
{
    try {
        cv::PaintWaitBar(*this);
    } catch (...) {
    }
}

bool frmProjects::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true ends the handling of an event that was taken as a press on the icon; the rest
    // goes on to QDialog.
    if (mdlRaredo::HelpIconPressed(watched, imgHelpSmall, event, kHelpContext))
        return true;
    return QDialog::eventFilter(watched, event);
}
