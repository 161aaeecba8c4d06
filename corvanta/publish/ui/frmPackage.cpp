/*
 * Runs the publishing wizard: a list of choices, then one of four pages laid over the same area.
 * The constructor builds the widgets, then loads them. Next first leaves the list and scans the
 * project for the chosen page, and a second Next either copies the project to a folder or hands
 * over to the burn window. Long scans and the copy pump messages, so Cancel can run in the middle
 * of them; the shared Closing flag, tested by their callbacks, is what stops them. Sending and
 * Unloaded decide whether a close request asks, proceeds or is simply accepted.
 */
#include "frmPackage.h"

#include "BusyPointer.h"
#include "DiscPathMapper.h"
#include "FileSystem.h"
#include "FolderPicker.h"
#include "Grid.h"
#include "MessagePump.h"
#include "Module3.h"
#include "PictureBox.h"
#include "ProjectSender.h"
#include "ProjectState.h"
#include "Prompt.h"
#include "PublishFigures.h"
#include "PublishPictures.h"
#include "RaisedError.h"
#include "frmGraphics.h"
#include "frmProductGraphics.h"
#include "mdlCommonToPlaydeckGrid.h"
#include "mdlGeneralTheme.h"
#include "mdlKNVL.h"
#include "mdlKNVLForms.h"
#include "mdlProgressPaint.h"
#include "mdlRaredoDiscStaging.h"
#include "mdlRaredoDurations.h"
#include "mdlRaredoErrorLog.h"
#include "mdlRaredoFolders.h"
#include "mdlRaredoWindows.h"
#include "mdlSettings.h"
#include "HelpKey.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace {

constexpr qint32 kPackageHelpContext = 1300;
const QColor kPanel(0xC0, 0xCF, 0xCF); // &H00CFCFC0&
const QColor kOptionText(50, 50, 50);
const QColor kGreyText(150, 150, 150);
constexpr int kPageWidth = 600;
constexpr int kPageHeight = 380;
// The column to the right of the page picture. The picture starts at 16 and is 164 wide, so it
// ends at 180; a gap of 16 gives 196. With a width of 388 the column ends at 584, which leaves 16
// to the edge of the 600 wide page.
constexpr int kContentLeft = 196;
constexpr int kContentWidth = 388;
// Stands in the destination box where a path will go later, so code that reads the box before a
// folder is picked gets this sentence.
const QString kFirstDestination = QStringLiteral("Click the button to choose your destination");
const QString kCalculatingSpace = QStringLiteral("Calculating space required...");

// A plain child widget paints no background of its own, so the palette colour shows only because
// autoFillBackground is switched on with it.
void Fill(QWidget* w, const QColor& c)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, c);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

QLabel* Text(const QString& name, const QString& text, QWidget* parent, const QRect& where, bool wrap = true)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setGeometry(where);
    l->setWordWrap(wrap);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return l;
}

// The size is relative to the font the label starts with: a 9 point font with growPoints 5 becomes
// 14. This relies on a font measured in points, because Qt reports -1 for one set in pixels.
QLabel* Heading(const QString& name, const QString& text, QWidget* parent, const QRect& where, int growPoints)
{
    QLabel* l = Text(name, text, parent, where, false);
    QFont f = l->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() + growPoints);
    l->setFont(f);
    return l;
}

// Boxes start ticked, so a page counts and includes everything until the user removes a part. Code
// that wants another start must untick the box itself, as PrepareBurnJPEG does for the front page.
QCheckBox* Check(const QString& name, const QString& caption, QWidget* parent, const QRect& where)
{
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(name);
    c->setGeometry(where);
    c->setChecked(true);
    return c;
}

QWidget* Panel(const QString& name, QWidget* parent, const QRect& where)
{
    auto* w = new QWidget(parent);
    w->setObjectName(name);
    w->setGeometry(where);
    return w;
}

QPushButton* Button(const QString& name, const QString& caption, QWidget* parent, const QRect& where)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setGeometry(where);
    // Inside a QDialog a push button is auto-default unless told otherwise, and Enter could then
    // press one. With this off, Enter does not start a burn or close the wizard from some other
    // control.
    b->setAutoDefault(false);
    return b;
}

// The mark gets no geometry here; Form_Load places it on the space bar once the bar's position and
// width are fixed.
QFrame* VerticalMark(const QString& name, QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setObjectName(name);
    line->setFrameShape(QFrame::VLine);
    line->setStyleSheet(QStringLiteral("color: #303030"));
    return line;
}

// Keeps the number as a property beside the displayed text. UpdateSendProjectStuff and
// SendTheProject read the property back, so the space check never has to parse a label. Setting
// only the text of such a label would leave the check working with the old figure.
void SetMegabytes(QLabel* label, double megabytes)
{
    label->setProperty(mdlKNVL::kMegabytesProperty, megabytes);
    mdlKNVL::ShowMegabytes(label, true);
}

AutoRunCollection::Folders CurrentFolders()
{
    return {mdlRaredo::GetFolder(mdlRaredo::CurrentProjectFolderKind, CurrentProject), Module3::GetDataFolder(2)};
}

} // namespace

// Takes folders and title from the currently open project and delegates. The other constructor
// works only from what it is given, so the wizard can also run on a project that is not the
// current one.
frmPackage::frmPackage(QWidget* parent) : frmPackage(CurrentFolders(), ProjectState.ProjectTitle, parent) {}

// Build must come before Form_Load, which fills grids, moves panels and paints bars that Build
// creates. Folder paths must end with a separator, since names are appended directly: "Show/" plus
// "Files/" gives "Show/Files/", while "Show" would give "ShowFiles/".
frmPackage::frmPackage(const AutoRunCollection::Folders& folders, const QString& projectTitle, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
    , m_folders(folders)
    , m_title(projectTitle)
{
    setObjectName(QStringLiteral("frmPackage"));
    setWindowTitle(QStringLiteral("Package and Send"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    setModal(true);
    setFixedSize(kPageWidth, 430);
    Build();
    Form_Load();
}

// The grids are deleted by the base class destructor, after the members of this class are gone. A
// current-cell signal sent while a grid is torn down would then run a handler on a half-destroyed
// object, so both are disconnected first. FormUnloaded is called only if FormLoaded was reached,
// which keeps the two calls paired when loading failed early.
frmPackage::~frmPackage()
{
    grid->disconnect(this);
    gridSlideshows->disconnect(this);
    if (m_loaded)
        mdlKNVL::FormUnloaded(this);
}

// Creates every widget and connection but reads nothing from the project. Siblings created later
// lie above earlier ones, so the order matters: the list, the four pages, then the two wait panels
// that have to cover them.
void frmPackage::Build()
{
    // Options list and description.
    pctFirst = Panel(QStringLiteral("pctFirst"), this, QRect(0, 0, kPageWidth, kPageHeight));
    Heading(QStringLiteral("lblPublish"), QStringLiteral("Publish your Project"), pctFirst, QRect(16, 10, 560, 28), 5);
    Text(QStringLiteral("lblChoose"), QStringLiteral("Choose one of the following..."), pctFirst, QRect(16, 42, 400, 20));
    grid = new cv::Grid(pctFirst);
    grid->setObjectName(QStringLiteral("grid"));
    grid->setGeometry(16, 64, 240, 300);
    grid->setIconSize(QSize(24, 24));
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setShowGrid(false);
    grid->horizontalHeader()->hide();
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->verticalHeader()->setDefaultSectionSize(26);
    grid->AddCol(QStringLiteral("Main"), QString(), grid->width() - 3);
    // These columns are never seen; they carry each row's data for grid_CurCellChange and
    // cmdNext_Click. AddCol returns a column number counted from 1, while Qt's setColumnHidden
    // counts from 0, hence the subtraction.
    for (const char* key : {"Icon", "Option", "Desc", "Note"})
        grid->setColumnHidden(grid->AddCol(QLatin1String(key)) - 1, true);

    pctDescriptions = Panel(QStringLiteral("pctDescriptions"), pctFirst, QRect(268, 64, 316, 300));
    Fill(pctDescriptions, kPanel);
    imgPublishingOptionIcon = Text(QStringLiteral("imgPublishingOptionIcon"), QString(), pctDescriptions, QRect(12, 12, 64, 64));
    imgPublishingOptionIcon->setScaledContents(true);
    lblOptionTitle = Heading(QStringLiteral("lblOptionTitle"), QString(), pctDescriptions, QRect(86, 12, 222, 64), 2);
    lblOptionTitle->setWordWrap(true);
    lblOptionTitle->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Line8 = new QFrame(pctDescriptions);
    Line8->setObjectName(QStringLiteral("Line8"));
    Line8->setFrameShape(QFrame::HLine);
    Line8->setGeometry(12, 84, 292, 3);
    lblDescription = Text(QStringLiteral("lblDescription"), QString(), pctDescriptions, QRect(12, 94, 292, 104));
    lblNote = Text(QStringLiteral("lblNote"), QString(), pctDescriptions, QRect(12, 200, 292, 96));
    lblNoOptionSelected = Text(QStringLiteral("lblNoOptionSelected"), QStringLiteral("(no option selected)"),
        pctDescriptions, QRect(12, 130, 292, 24), false);
    lblNoOptionSelected->setAlignment(Qt::AlignCenter);

    // The four pages, each with its heading and picture.
    const std::array<int, 4> titleIndex {7, 6, 5, 4};
    // Indexed by page, as titleIndex is: page 0 owns lblTitle[7] and page 3 owns lblTitle[4]. The
    // first title is empty because page 0 serves both the auto-run disc and the ISO file, and
    // cmdNext_Click copies in the title of the option chosen.
    const std::array<QString, 4> titles {QString(), QStringLiteral("Burn Slideshow Video CD"),
        QStringLiteral("Send to Device or Elsewhere"), QStringLiteral("Burn JPEG Slideshow CD/DVD")};
    for (int i = 0; i < 4; ++i) {
        pctOption[size_t(i)] = Panel(QStringLiteral("pctOption%1").arg(i), this, QRect(0, 0, kPageWidth, kPageHeight));
        lblTitle[size_t(titleIndex[size_t(i)])] = Heading(QStringLiteral("lblTitle%1").arg(titleIndex[size_t(i)]),
            titles[size_t(i)], pctOption[size_t(i)], QRect(16, 10, 560, 28), 5);
        imgByItself[size_t(i)]
            = Text(QStringLiteral("imgByItself%1").arg(i), QString(), pctOption[size_t(i)], QRect(16, 50, 164, 164), false);
        imgByItself[size_t(i)]->setAlignment(Qt::AlignCenter);
    }

    // Auto-run page.
    QWidget* autorun = pctOption[0];
    // The positions of the movie, reader and space panels are provisional, and the space panel
    // even starts on top of the movie panel. StackPanels sets the final places once the sizes are
    // known.
    pctIncludeMovies = Panel(QStringLiteral("pctIncludeMovies"), autorun, QRect(kContentLeft, 50, kContentWidth, 62));
    chkIncludeMovies = Check(QStringLiteral("chkIncludeMovies"), QStringLiteral("Include slideshow movie(s)"),
        pctIncludeMovies, QRect(0, 0, kContentWidth, 20));
    lblIncludeMoviesText = Text(QStringLiteral("lblIncludeMoviesText"),
        QStringLiteral("(If you don't include slideshow movies, they will still be able to view your slideshow, but "
                       "without transitions.)"),
        pctIncludeMovies, QRect(22, 22, kContentWidth - 22, 38));
    pctIncludeReaders = Panel(QStringLiteral("pctIncludeReaders"), autorun, QRect(kContentLeft, 112, kContentWidth, 48));
    chkIncludeReaders = Check(QStringLiteral("chkIncludeReaders"), QStringLiteral("Include file readers"),
        pctIncludeReaders, QRect(0, 0, kContentWidth, 20));
    lblIncludeReaders = Text(QStringLiteral("lblIncludeReaders"), QString(), pctIncludeReaders,
        QRect(22, 22, kContentWidth - 22, 24));
    pctSpaceRequired = Panel(QStringLiteral("pctSpaceRequired"), autorun, QRect(kContentLeft, 50, kContentWidth, 132));
    lblSpaceRequired = Heading(QStringLiteral("lblSpaceRequired"), QStringLiteral("Space Required"), pctSpaceRequired,
        QRect(0, 0, kContentWidth, 20), 0);
    pctSpace = new cv::PictureBox(pctSpaceRequired);
    pctSpace->setObjectName(QStringLiteral("pctSpace"));
    pctSpace->setGeometry(0, 26, kContentWidth, 20);
    Line1 = VerticalMark(QStringLiteral("Line1"), pctSpaceRequired);
    Line2 = VerticalMark(QStringLiteral("Line2"), pctSpaceRequired);
    imgCD = Text(QStringLiteral("imgCD"), QString(), pctSpaceRequired, QRect(0, 56, 32, 32), false);
    imgCD->setPixmap(PublishPictures::DiscMark(false));
    imgDVD = Text(QStringLiteral("imgDVD"), QString(), pctSpaceRequired, QRect(0, 56, 32, 32), false);
    imgDVD->setPixmap(PublishPictures::DiscMark(true));
    Label11 = Text(QStringLiteral("Label11"), QStringLiteral("max for"), pctSpaceRequired, QRect(0, 90, 110, 16), false);
    Label13 = Text(QStringLiteral("Label13"), QStringLiteral("max for"), pctSpaceRequired, QRect(0, 90, 110, 16), false);
    lblCDText = Text(QStringLiteral("lblCDText"), QStringLiteral("CD-ROM (650 MB)"), pctSpaceRequired,
        QRect(0, 106, 110, 16), false);
    lblDVDText = Text(QStringLiteral("lblDVDText"), QStringLiteral("DVD-ROM (4,700 MB)"), pctSpaceRequired,
        QRect(0, 106, 130, 16), false);
    for (QLabel* l : {Label11, Label13, lblCDText, lblDVDText})
        l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label14 = Text(QStringLiteral("Label14"), QString(), autorun, QRect(kContentLeft, 300, kContentWidth, 48));

    // Save page.
    QWidget* save = pctOption[2];
    Label10 = Text(QStringLiteral("Label10"),
        QStringLiteral("This option will send your project anywhere you like.  It's the same thing as burning an "
                       "autorun CD/DVD of your project, only choosing another location."),
        save, QRect(kContentLeft, 44, kContentWidth, 48));
    txtProjectsFolder = new QLineEdit(kFirstDestination, save);
    txtProjectsFolder->setObjectName(QStringLiteral("txtProjectsFolder"));
    // Read-only, so a path can get in only through cmdBrowse_Click, which checks it first.
    txtProjectsFolder->setReadOnly(true);
    txtProjectsFolder->setGeometry(kContentLeft, 96, kContentWidth - 92, 24);
    cmdBrowse = Button(QStringLiteral("cmdBrowse"), QStringLiteral("Browse..."), save, QRect(kContentLeft + kContentWidth - 86, 96, 86, 24));
    cmdBrowse->setToolTip(QStringLiteral("Click here to browse for your projects folder."));
    pctAutorun = Panel(QStringLiteral("pctAutorun"), save, QRect(kContentLeft, 152, kContentWidth, 24));
    chkAutorun = Check(QStringLiteral("chkAutorun"), QStringLiteral("Auto-run project"), pctAutorun, QRect(0, 2, kContentWidth, 20));
    pctIncludeMovies2 = Panel(QStringLiteral("pctIncludeMovies2"), save, QRect(kContentLeft, 176, kContentWidth, 24));
    chkIncludeMovies2 = Check(QStringLiteral("chkIncludeMovies2"), QStringLiteral("Include slideshow movie(s)"),
        pctIncludeMovies2, QRect(0, 2, kContentWidth, 20));
    pctIncludeReaders2 = Panel(QStringLiteral("pctIncludeReaders2"), save, QRect(kContentLeft, 200, kContentWidth, 44));
    chkIncludeReaders2 = Check(QStringLiteral("chkIncludeReaders2"), QStringLiteral("Include file readers"),
        pctIncludeReaders2, QRect(0, 2, kContentWidth, 20));
    lblIncludeReaders2 = Text(QStringLiteral("lblIncludeReaders2"), QString(), pctIncludeReaders2,
        QRect(22, 22, kContentWidth - 22, 20));
    Text(QStringLiteral("lblSpaceRequiredCaption"), QStringLiteral("Space required:"), save, QRect(kContentLeft, 252, 120, 20), false);
    Label6 = Text(QStringLiteral("Label6"), QStringLiteral("- MB"), save, QRect(kContentLeft + 124, 252, 200, 20), false);
    Text(QStringLiteral("lblSpaceAvailableCaption"), QStringLiteral("Space available:"), save, QRect(kContentLeft, 274, 120, 20), false);
    lblDestSpace = Text(QStringLiteral("lblDestSpace"), QStringLiteral("- MB"), save, QRect(kContentLeft + 124, 274, 200, 20), false);
    Label5 = Text(QStringLiteral("Label5"), QString(), save, QRect(kContentLeft, 300, kContentWidth, 20), false);
    pctSendingProgress = new cv::PictureBox(save);
    pctSendingProgress->setObjectName(QStringLiteral("pctSendingProgress"));
    pctSendingProgress->setGeometry(kContentLeft, 324, kContentWidth, 20);
    pctSendingProgress->hide();
    Label16 = Text(QStringLiteral("Label16"), QString(), save, QRect(kContentLeft, 350, kContentWidth, 20), false);

    // Movie page.
    QWidget* movies = pctOption[1];
    Label12 = Text(QStringLiteral("Label12"), QStringLiteral("Loading available slideshows..."), movies,
        QRect(kContentLeft, 44, kContentWidth, 54));
    gridSlideshows = new cv::Grid(movies);
    gridSlideshows->setObjectName(QStringLiteral("gridSlideshows"));
    gridSlideshows->setGeometry(kContentLeft, 100, kContentWidth, 264);
    gridSlideshows->setSelectionBehavior(QAbstractItemView::SelectRows);
    gridSlideshows->setSelectionMode(QAbstractItemView::SingleSelection);
    gridSlideshows->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridSlideshows->setShowGrid(false);
    gridSlideshows->verticalHeader()->hide();
    gridSlideshows->setStyleSheet(QStringLiteral(
        "QTableWidget { background: white; } QTableWidget::item:selected { background: #C0CFCF; color: black; }"));
    {
        QFont f(QStringLiteral("MS Sans Serif"));
        f.setPointSizeF(8.25);
        gridSlideshows->setFont(f);
    }

    // Picture page.
    QWidget* pictures = pctOption[3];
    Label2 = Text(QStringLiteral("Label2_0"),
        QStringLiteral("A JPEG Slideshow CD/DVD is a CD-ROM or DVD-ROM that contains only pictures.  When inserted "
                       "into most DVD players, you can then view the pictures and use your remote control to go from "
                       "picture to picture."),
        pictures, QRect(kContentLeft, 44, kContentWidth, 66));
    Text(QStringLiteral("lblPicturesCaption"), QStringLiteral("Pictures in Project:"), pictures, QRect(kContentLeft, 116, 140, 20), false);
    lblPictures = Text(QStringLiteral("lblPictures"), QStringLiteral("0"), pictures, QRect(kContentLeft + 144, 116, 200, 20), false);
    Text(QStringLiteral("lblJPEGSpaceCaption"), QStringLiteral("Space required:"), pictures, QRect(kContentLeft, 138, 140, 20), false);
    lblJPEGSpaceRequired = Text(QStringLiteral("lblJPEGSpaceRequired"), QStringLiteral("0 MB"), pictures,
        QRect(kContentLeft + 144, 138, 200, 20), false);
    chkIncludeFrontPage = Check(QStringLiteral("chkIncludeFrontPage"), QStringLiteral("Include Front Page Image"),
        pictures, QRect(kContentLeft, 164, kContentWidth, 20));
    chkIncludeFrontPage->hide();
    lblJPEGRecommendation = Text(QStringLiteral("lblJPEGRecommendation"),
        QStringLiteral("Please wait ... Calculating Space Needed"), pictures, QRect(kContentLeft, 196, kContentWidth, 120));

    // Wait panel and the save page's cover.
    pctAnalyzingProject = Panel(QStringLiteral("pctAnalyzingProject"), this, QRect(0, 0, kPageWidth, kPageHeight));
    QLabel* clock = Text(QStringLiteral("imgClock"), QString(), pctAnalyzingProject, QRect(0, 90, kPageWidth, 80), false);
    clock->setAlignment(Qt::AlignCenter);
    clock->setPixmap(frmGraphics::Get().imgBigClock);
    lblWaitMessage = Heading(QStringLiteral("lblWaitMessage"), QStringLiteral("Analyzing Project..."), pctAnalyzingProject,
        QRect(0, 180, kPageWidth, 24), 2);
    lblWaitMessage->setAlignment(Qt::AlignCenter);
    pctProgress = new cv::PictureBox(pctAnalyzingProject);
    pctProgress->setObjectName(QStringLiteral("pctProgress"));
    pctProgress->setGeometry(150, 216, 300, 20);
    pctAnalyzingProject->hide();
    pctCalculating = Panel(QStringLiteral("pctCalculating"), this, QRect(0, 0, kPageWidth, kPageHeight));
    // The cover needs a background of its own; without one the save page would show through while
    // its figures are still being worked out.
    Fill(pctCalculating, palette().color(QPalette::Window));
    QLabel* calculating = Heading(QStringLiteral("lblCalculating"), QStringLiteral("Calculating..."), pctCalculating,
        QRect(0, 170, kPageWidth, 30), 4);
    calculating->setAlignment(Qt::AlignCenter);
    pctCalculating->hide();

    // Buttons.
    cmdBack = Button(QStringLiteral("cmdBack"), QStringLiteral("< &Back"), this, QRect(300, 392, 90, 28));
    cmdNext = Button(QStringLiteral("cmdNext"), QStringLiteral("&Next >"), this, QRect(396, 392, 90, 28));
    cmdCancel = Button(QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"), this, QRect(496, 392, 90, 28));
    cmdNext->setEnabled(false);
    imgHelpSmall = Text(QStringLiteral("imgHelpSmall"), QString(), this, QRect(16, 394, 26, 26), false);
    imgHelpSmall->setPixmap(frmGraphics::Get().imgHelpSmall);
    // A QLabel has no clicked signal, so presses on the help picture are caught in eventFilter.
    imgHelpSmall->installEventFilter(this);
    mdlRaredo::AddHelpKey(this, kPackageHelpContext);

    connect(cmdNext, &QPushButton::clicked, this, [this] { cmdNext_Click(); });
    connect(cmdBack, &QPushButton::clicked, this, [this] { cmdBack_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdBrowse, &QPushButton::clicked, this, [this] { cmdBrowse_Click(); });
    // Qt counts rows from 0 and cv::Grid from 1. When no cell is current Qt sends -1, which
    // becomes 0 and is ignored by grid_CurCellChange.
    connect(grid, &QTableWidget::currentCellChanged, this, [this](int row) { grid_CurCellChange(row + 1); });
    connect(gridSlideshows, &QTableWidget::currentCellChanged, this, [this] { CheckEnablesMovie(); });
    // Makes the clicked row current, which lets CheckEnablesMovie judge it, and then acts as Next.
    // The isEnabled test is what keeps a double-click on a row that cannot be burned from going
    // any further. An exception is swallowed here because it must not travel through Qt's signal
    // delivery.
    connect(gridSlideshows, &QTableWidget::cellDoubleClicked, this, [this](int row, int col) {
        try {
            mdlCommonToPlaydeck::SetGridCurrentCell(*gridSlideshows, row + 1, col);
        } catch (...) {
        }
        if (cmdNext->isEnabled())
            cmdNext_Click();
    });
    // Uses clicked, which answers the user only. A setChecked call from code does not send it, so
    // code that changes one of these boxes must also call UpdateSpaceNeeded.
    for (QCheckBox* c : {chkAutorun, chkIncludeMovies, chkIncludeMovies2, chkIncludeReaders, chkIncludeReaders2})
        connect(c, &QCheckBox::clicked, this, [this] { UpdateSpaceNeeded(); });
    connect(chkIncludeFrontPage, &QCheckBox::clicked, this, [this] { UpdateJPEGCounters(); });
}

// Fills what Build created and leaves the wizard on the list with the first real option selected.
// A RaisedError at any step is logged and ends the loading there, so the steps after it are
// skipped while the dialog itself still exists.
void frmPackage::Form_Load()
{
    try {
        ISOMode = false;
        mdlRaredo::CreateItemQuickLoadFile(m_folders.project + QStringLiteral("Files/"));
        Closing = false;

        mdlKNVL::FormLoaded(this);
        // Set straight after FormLoaded, because the destructor takes it as proof that
        // FormUnloaded is due.
        m_loaded = true;
        for (int i = 0; i < 4; ++i)
            imgByItself[size_t(i)]->setPixmap(PublishPictures::PagePicture(i));
        // Pages are told apart by their hidden flag, so all four have to be hidden explicitly
        // before the list is used.
        for (QWidget* page : pctOption) {
            page->hide();
            page->setGeometry(pctFirst->geometry());
        }
        pctAnalyzingProject->setGeometry(pctFirst->geometry());
        mdlProgressPaint::PaintProgress(pctProgress, 0, false, false, false, false);
        mdlProgressPaint::PaintProgress(pctSendingProgress, 0, false, false, false, false);

        mdlRaredo::CreateAutorunInfFile(m_folders.project, m_folders.localData, m_title);

        gridSlideshows->AddCol(QStringLiteral("Slideshow"), QStringLiteral("Slideshow"), 200);
        gridSlideshows->AddCol(QStringLiteral("Movie"), QStringLiteral("Movie"), 100);
        gridSlideshows->AddCol(QStringLiteral("Time"), QStringLiteral("Time"), 50);
        gridSlideshows->setColumnHidden(gridSlideshows->AddCol(QStringLiteral("MovieFilename")) - 1, true);

        // The CD and DVD marks of the space bar, with their pictures and
        // labels centred on them.
        const auto place = [this](QFrame* line, double megabytes, std::initializer_list<QWidget*> centred) {
            // Scales megabytes to pixels along the bar. The bar is 388 wide and starts at 0, so a
            // size at half of kBarMegabytes gives x = 194, and the 3 pixel mark starts at 193 to
            // be centred on it.
            const int x = pctSpace->x() + int(std::lround(pctSpace->width() * megabytes / PublishFigures::kBarMegabytes));
            line->setGeometry(x - 1, pctSpace->y() - 4, 3, pctSpace->height() + 8);
            for (QWidget* w : centred) {
                // Centres the widget on the mark but keeps it inside the panel. For a 110 wide
                // label and a mark at x = 30, 30 - 55 is -25 and becomes 0. A 130 wide label can
                // start at 258 at most, since the panel is 388 wide.
                const int left = std::clamp(x - w->width() / 2, 0, pctSpaceRequired->width() - w->width());
                w->move(left, w->y());
            }
        };
        place(Line1, PublishFigures::kCdMegabytes, {imgCD, Label11, lblCDText});
        place(Line2, PublishFigures::kDvdMegabytes, {imgDVD, Label13, lblDVDText});
        PaintSpace();

        const QString crlf;
        // An option of -1 with an empty icon makes a heading. Both are needed: AddSettingsCategory
        // formats the row by the option number, while grid_CurCellChange decides by the icon
        // whether the row can be chosen.
        AddSettingsCategory(QStringLiteral("Main"), QString(), -1, QString(), QString());
        AddSettingsCategory(QStringLiteral("Auto-run CD/DVD-ROM"), QStringLiteral("CD"), AutoRunDisc,
            QStringLiteral("Choose this option to burn a CD or DVD that will auto-play in Linux computers.  Your menu "
                           "appears when inserted into the computer."),
            QStringLiteral("NOTE:  If you'd rather use other burning software, you can choose the \"Save to Disk or "
                           "Device\" option.  It will save the auto-run project to your hard drive and allow you to "
                           "easily use your own disc-burning software from there."));
        AddSettingsCategory(QStringLiteral("Save to Disk or Device"), QStringLiteral("Save"), SaveToDisk,
            QStringLiteral("Use this option to export your project to your hard drive or somewhere else.  You may save "
                           "it as an auto-run presentation, or just the bare project itself."),
            QString());
        // An empty heading, used as a gap between the two groups. It still takes a row number.
        AddSettingsCategory(QString(), QString(), -1, QString(), QString());
        AddSettingsCategory(QStringLiteral("Other"), QString(), -1, QString(), QString());
        AddSettingsCategory(QStringLiteral("Video DVD"), QStringLiteral("CD"), VideoDVD,
            QStringLiteral("After having created slideshow movies and designed a Video DVD menu (under \"More "
                           "Options\") you can use this option to burn a Video DVD disc."),
            QStringLiteral("NOTE:  Video DVD's work with most newer DVD players, but not all.  If you're having "
                           "trouble, you can save your video slideshows to disc and use other software to burn the "
                           "Video DVD."));
        AddSettingsCategory(QStringLiteral("Slideshow Video CD"), QStringLiteral("CD"), VideoCD,
            QStringLiteral("If you've created a slideshow, you can use this option to burn a Video CD (or Super Video "
                           "CD) -- which is a disc burned with a CD burner but that can be played in DVD players."),
            QStringLiteral("NOTE:  The quality of VCD's is generally not as good as normal DVD's.  Also, it may not "
                           "work in all DVD players."));
        AddSettingsCategory(QStringLiteral("JPEG Slideshow CD/DVD"), QStringLiteral("CD"), JPEGDisc,
            QStringLiteral("Many DVD players will accept a data CD or DVD that contains jpeg pictures and will display "
                           "them as a slideshow.  This option will find all the jpeg images in your project and burn "
                           "the disc for you."),
            QString());
        AddSettingsCategory(QStringLiteral("Save Auto-run ISO file"), QStringLiteral("Save"), ISOFile,
            QStringLiteral("This advanced option will allow you to save your entire auto-run project as a single ISO "
                           "file.  This file can be used by other disc-burning software to burn your discs.  This is "
                           "especially helpful in case you have trouble burning directly from ")
                + QApplication::applicationName() + QStringLiteral("."),
            QString());
        // Row 1 is the "Main" heading, so row 2 is the first row that can be chosen. The handler
        // is then called directly, so the description is filled whether or not moving the cell
        // sent a signal.
        mdlCommonToPlaydeck::SetGridCurrentCell(*grid, 2);
        grid_CurCellChange(grid->CurRow());
        mdlGeneralTheme::ApplyFormTheme(this);
        // Centres the window in the area left free by panels and docks. For a 1920 by 1040 area at
        // the origin the centre is (959, 519); the 600 by 430 window has its own at (299, 214), so
        // it moves to (660, 305).
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
    } catch (const cv::RaisedError& e) {
        mdlRaredo::LogError(qint32(e.number()), e.description(), QStringLiteral("Load Package Window"), QString(), false);
    }
}

// Adds one row to the list: the title goes in the visible column and the rest in the hidden ones.
// theIcon is a key, not a picture; "CD" or "Save" selects the row's icon here and the large
// picture and title wording in grid_CurCellChange.
void frmPackage::AddSettingsCategory(
    const QString& theTitle, const QString& theIcon, int theOption, const QString& theDesc, const QString& theNote)
{
    const int row = grid->AddRow();
    grid->SetCellValue(row, QStringLiteral("Main"), theTitle);
    grid->SetCellValue(row, QStringLiteral("Icon"), theIcon);
    grid->SetCellValue(row, QStringLiteral("Option"), theOption);
    grid->SetCellValue(row, QStringLiteral("Desc"), theDesc);
    grid->SetCellValue(row, QStringLiteral("Note"), theNote);
    // AddRow's number counts from 1, item() from 0. The item exists by now because SetCellValue
    // has written the "Main" cell.
    QTableWidgetItem* cell = grid->item(row - 1, 0);
    QFont f = grid->font();
    if (theOption == -1) {
        f.setBold(true);
        f.setPointSizeF(f.pointSizeF() + 2);
    } else {
        f.setPointSize(8);
        cell->setForeground(kOptionText);
        cell->setIcon(QIcon(PublishPictures::OptionIcon(theIcon)));
    }
    cell->setFont(f);
    // Removes only the editing flag, so the row can still be selected but a double-click does not
    // open its text for typing.
    cell->setFlags(cell->flags() & ~Qt::ItemIsEditable);
}

// Shows the description of the given row, counted from 1. A row without an icon key is a heading:
// the description widgets give way to "(no option selected)" and Next is switched off. Rows
// outside the grid leave everything as it was.
void frmPackage::grid_CurCellChange(int row)
{
    if (row < 1 || row > grid->RowCount())
        return;
    const QString icon = grid->CellText(row, grid->ColIndex(QStringLiteral("Icon")));
    const bool option = !icon.isEmpty();
    for (QWidget* w : std::initializer_list<QWidget*> {imgPublishingOptionIcon, lblOptionTitle, Line8, lblDescription, lblNote})
        w->setVisible(option);
    lblNoOptionSelected->setVisible(!option);
    cmdNext->setEnabled(option);
    imgPublishingOptionIcon->setPixmap(frmProductGraphics::Get().pctReplace[icon == QLatin1String("CD") ? 3 : 22]);
    const QString title = grid->CellText(row, grid->ColIndex(QStringLiteral("Main")));
    // Disc options get a verb in front: "Video DVD" becomes "Burn Video DVD", while "Save to Disk
    // or Device" stays as it is. cmdNext_Click later reuses this text as the heading of page 0.
    lblOptionTitle->setText(icon == QLatin1String("CD") ? QStringLiteral("Burn ") + title : title);
    lblDescription->setText(grid->CellText(row, grid->ColIndex(QStringLiteral("Desc"))));
    lblNote->setText(grid->CellText(row, grid->ColIndex(QStringLiteral("Note"))));
    // Resets the icon of each option row, not just the new one, so the row left behind loses its
    // highlight. The highlighted picture has the key with "Hi" added, so "CD" becomes "CDHi".
    for (int r = 1; r <= grid->RowCount(); ++r) {
        const QString key = grid->CellText(r, grid->ColIndex(QStringLiteral("Icon")));
        if (!key.isEmpty())
            grid->item(r - 1, 0)->setIcon(QIcon(PublishPictures::OptionIcon(r == row ? key + QStringLiteral("Hi") : key)));
    }
}

// Returns the option page in use, or null while the list is showing. It asks isHidden rather than
// isVisible, because a child counts as not visible whenever the dialog itself is not on screen,
// while the hidden flag keeps its own state.
QWidget* frmPackage::VisiblePage() const
{
    for (QWidget* page : pctOption)
        if (!page->isHidden())
            return page;
    return nullptr;
}

// This and IncludeReaders report the boxes of the auto-run page only. The save page has boxes of
// its own, which SendTheProject reads directly.
bool frmPackage::IncludeMovies() const
{
    return chkIncludeMovies->isChecked();
}

bool frmPackage::IncludeReaders() const
{
    return chkIncludeReaders->isChecked();
}

bool frmPackage::IncludeFrontPage() const
{
    return chkIncludeFrontPage->isChecked();
}

// Works in two stages. On the list it opens the page for the chosen option and runs its scan; on a
// page it starts the burn or the copy. Which stage applies is read from the hidden flags of the
// panels, so exactly one of them should be showing when it is called.
void frmPackage::cmdNext_Click()
{
    try {
        BurnVideoDVD = false;
        // Off from the start, because the slideshow and picture scans pump messages and a second
        // click could otherwise re-enter this method. The code that fills each page switches it on
        // again when there is something to go on with.
        cmdNext->setEnabled(false);
        cmdNext->setText(QStringLiteral("&Next >"));
        if (!pctFirst->isHidden()) {
            pctFirst->hide();
            ISOMode = false;
            // With no current row, CurRow is below 1 and the option becomes -1. That ends in the
            // default branch, which brings the list back.
            const int option = grid->CurRow() > 0 ? grid->CellValue(grid->CurRow(), QStringLiteral("Option")).toInt() : -1;
            switch (option) {
            case ISOFile:
            // Both options share page 0 and the same collection; ISOMode is what separates them,
            // and HandOff passes it to the burn window.
            case AutoRunDisc: {
                lblTitle[7]->setText(lblOptionTitle->text());
                ISOMode = option == ISOFile;
                imgByItself[0]->setPixmap(PublishPictures::PagePicture(ISOMode ? 0 : 4));
                pctOption[0]->show();
                cv::BusyPointer busy;
                LoadCDROMFiles();
                break;
            }
            case VideoCD:
                pctOption[1]->show();
                LoadSlideshows();
                break;
            case SaveToDisk:
                pctCalculating->show();
                pctCalculating->raise();
                pctOption[2]->show();
                // Painted at once, since the loading that follows keeps the event loop from
                // drawing the cover.
                repaint();
                cmdNext->setEnabled(false);
                cmdNext->setText(QStringLiteral("&Finish"));
                LoadCDROMFiles();
                pctCalculating->hide();
                // LoadCDROMFiles writes its "Calculating" text into this label as well and does
                // not remove it.
                Label16->clear();
                break;
            case JPEGDisc:
                pctOption[3]->show();
                PrepareBurnJPEG();
                break;
            case VideoDVD:
                // This option has no page. The dialog closes with the same result code as a
                // cancel, so BurnVideoDVD is what tells the two apart afterwards; it is cleared at
                // the start of every click.
                Closing = true;
                BurnVideoDVD = true;
                Unload();
                break;
            default:
                pctFirst->show();
                break;
            }
            // Ends the first stage. The list is hidden by now and a page is showing, so going on
            // would treat the same click as the second one and start the burn or copy immediately.
            return;
        }
        if (!pctOption[0]->isHidden()) {
            HandOff(BurnKind::AutoRunDisc, QString());
        } else if (!pctOption[2]->isHidden()) {
            SendTheProject();
        } else if (!pctOption[3]->isHidden()) {
            HandOff(BurnKind::JpegPictureDisc, QString());
        } else if (!pctOption[1]->isHidden()) {
            const int row = gridSlideshows->CurRow();
            if (row < 1)
                return;
            const QString movie = gridSlideshows->CellText(row, gridSlideshows->ColIndex(QStringLiteral("Movie")));
            const QString file = gridSlideshows->CellText(row, gridSlideshows->ColIndex(QStringLiteral("MovieFilename")));
            // The kind follows from the exact text in the "Movie" column, with DvdMovieDisc for
            // all other texts. If DiscScans words its two Video CD names differently, those rows
            // would be handed over as DVD movies.
            const BurnKind kind = movie == QLatin1String("Video CD") ? BurnKind::VideoCd
                : movie == QLatin1String("Super Video CD")           ? BurnKind::SuperVideoCd
                                                                     : BurnKind::DvdMovieDisc;
            HandOff(kind, file);
        }
    } catch (const cv::RaisedError& e) {
        cmdNext->setEnabled(false);
        mdlRaredo::LogError(qint32(e.number()), e.description(), QStringLiteral("cmdNext_Click"), QString(), false);
    }
}

// Passes the choice to the burn window and then closes the wizard. Without a burn window the user
// gets a message and Next is switched back on, because cmdNext_Click had switched it off and the
// page is still in use.
void frmPackage::HandOff(BurnKind kind, const QString& videoFilename)
{
    BurnWindowPeer* peer = CurrentBurnWindowPeer();
    if (!peer) {
        cv::ShowMessage(QStringLiteral("Burning discs is not available in this version.  Use \"Save to Disk or "
                                       "Device\" and your own disc-burning software."),
            cv::PromptIcon::Exclamation);
        cmdNext->setEnabled(true);
        return;
    }
    // Initialisation comes before the settings, so that it cannot undo them, and the window is
    // shown last. Only an auto-run disc gets the ISO choice and only movie kinds get a file name;
    // a picture disc needs neither. The wizard is passed along while it is still open, and Unload
    // follows.
    peer->Initialize_stuff();
    if (kind == BurnKind::AutoRunDisc) {
        peer->SetupISOMode(ISOMode);
    } else if (kind != BurnKind::JpegPictureDisc) {
        peer->SetVideoFilename(videoFilename);
    }
    peer->SetWhatToBurn(kind);
    peer->ShowModal(*this);
    Unload();
}

void frmPackage::cmdBack_Click()
{
    // The save page changes the caption to "Finish", so it is restored for the list.
    cmdNext->setText(QStringLiteral("&Next >"));
    for (QWidget* page : pctOption)
        page->hide();
    pctFirst->show();
    cmdNext->setEnabled(true);
    cmdBack->setEnabled(false);
}

// The one way out for the button, Escape and the window's close box. Only a copy in progress asks
// first, and No leaves everything running. Closing is set before the window closes, so a scan or
// copy still on the call stack stops at its next callback. That code goes on using the members
// until it returns, so the object must outlive the closing of its window.
void frmPackage::cmdCancel_Click()
{
    if (Sending
        && cv::Ask(ProjectSender::kStopQuestion, cv::PromptButtons::YesNo, cv::PromptIcon::Question)
            == cv::PromptAnswer::No)
        return;
    Closing = true;
    Unload();
}

// Unloaded is set before done(), so a close event that comes with the closing is accepted instead
// of being turned into another Cancel.
void frmPackage::Unload()
{
    Unloaded = true;
    QDialog::done(QDialog::Rejected);
}

// QDialog calls this for its own ways of dismissing a dialog. Sending them through Cancel keeps
// the question about a running copy from being bypassed.
void frmPackage::reject()
{
    cmdCancel_Click();
}

void frmPackage::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        cmdCancel_Click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmPackage::closeEvent(QCloseEvent* event)
{
    if (Unloaded) {
        event->accept();
        return;
    }
    // The event is refused first, since the user may still answer No. If the cancel goes ahead,
    // Unload does the closing instead of this event.
    event->ignore();
    cmdCancel_Click();
}

bool frmPackage::eventFilter(QObject* watched, QEvent* event)
{
    if (mdlRaredo::HelpIconPressed(watched, imgHelpSmall, event, kPackageHelpContext))
        return true;
    return QDialog::eventFilter(watched, event);
}

// Clicks waiting in the queue are handled inside this call, Cancel included. Callers in a loop
// therefore have to test Closing after it, not before.
void frmPackage::PumpMessages()
{
    cv::CurrentMessagePump().Wait(0);
}

void frmPackage::PaintSpace()
{
    mdlProgressPaint::PaintProgress(pctSpace, float(SpacePercent), false, false, false, false);
    pctSpace->update();
}

void frmPackage::PaintSending()
{
    // Limited to the range of the bar, so 104 is drawn as full. The repaint is immediate because
    // the copy runs on this same thread and would hold back an ordinary update.
    mdlProgressPaint::PaintProgress(pctSendingProgress, float(std::clamp(SendPercent, 0.0, 100.0)), false, false, false, false);
    pctSendingProgress->repaint();
}

// --- Auto-run collection ---------------------------------------------------------

void frmPackage::LoadCDROMFiles()
{
    // Serves page 0 and the save page alike, so texts are written to both sets of boxes whichever
    // page is open. The collection must be loaded before the captions, StackPanels and
    // UpdateSpaceNeeded, which all take their sizes from it.
    try {
        pctAnalyzingProject->show();
        pctAnalyzingProject->raise();
        pctAnalyzingProject->repaint();
        SpacePercent = 0;
        lblSpaceRequired->setText(QStringLiteral("Space Required"));
        Label14->setText(kCalculatingSpace);
        Label16->setText(kCalculatingSpace);
        repaint();

        m_collection.Load(m_folders, Preferences.AlternateAudioPlayer, [this](qsizetype i, qsizetype n) {
            // The division is done in doubles: 3 of 12 gives 25, where whole numbers would give 0
            // until the last step.
            mdlProgressPaint::PaintProgress(pctProgress, float(double(i) / double(n) * 100.0), false, false, false, false);
            pctProgress->repaint();
        });

        const QString movies = QStringLiteral("Include slideshow movie(s)    (")
            + PublishFigures::MegabytesText(m_collection.SpaceNeededJustForMovies) + QStringLiteral(")");
        chkIncludeMovies->setText(movies);
        chkIncludeMovies2->setText(movies);
        chkAutorun->setText(QStringLiteral("Auto-run project    (")
            + PublishFigures::MegabytesText(m_collection.SpaceNeededJustForAutorun) + QStringLiteral(")"));
        const QString readers = QStringLiteral("Include file readers    (")
            + PublishFigures::MegabytesText(m_collection.SpaceNeededJustForReaders) + QStringLiteral(")");
        chkIncludeReaders->setText(readers);
        chkIncludeReaders2->setText(readers);
        lblIncludeReaders->setText(m_collection.ReadersDescriptions);
        lblIncludeReaders2->setText(m_collection.ReadersDescriptions);

        StackPanels();
        pctSpaceRequired->show();
        lblSpaceRequired->setText(QStringLiteral("Space Required"));
        Label14->setText(QStringLiteral("Determine whether your project is the size you need.  Click \"Next\" to burn."));
        UpdateSpaceNeeded();
        // On the save page Next also depends on the destination, and UpdateSpaceNeeded has just
        // settled that through UpdateSendProjectStuff. Switching it on there would override a
        // folder that is missing or too small.
        if (!pctOption[0]->isHidden())
            cmdNext->setEnabled(true);
        pctAnalyzingProject->hide();
    } catch (const cv::RaisedError& e) {
        mdlRaredo::LogError(qint32(e.number()), e.description(), QStringLiteral("LoadCDROMFiles"), QString(), false);
    }
}

void frmPackage::StackPanels()
{
    // A part that takes no bytes is not offered at all. Its box stays ticked behind the hidden
    // panel, which adds nothing to the total.
    const bool movies = m_collection.SpaceNeededJustForMovies > 0;
    const bool readers = m_collection.SpaceNeededJustForReaders > 0;
    pctIncludeMovies->setVisible(movies);
    pctIncludeMovies2->setVisible(movies);
    pctIncludeReaders->setVisible(readers);
    pctIncludeReaders2->setVisible(readers);
    pctAutorun->show();

    // Auto-run page: movies, readers, space, top down, leaving no gap.
    constexpr int top = 50;
    // With movies 62 high and readers 48 high, movies go to 50, readers to 112 and the space panel
    // to 112 + 48 + 8 = 168. With readers alone these are 50 and 106, and with neither the space
    // panel moves up to 50.
    pctIncludeMovies->move(kContentLeft, top);
    pctIncludeReaders->move(kContentLeft, movies ? top + pctIncludeMovies->height() : top);
    pctSpaceRequired->move(kContentLeft,
        movies || readers ? pctIncludeReaders->y() + pctIncludeReaders->height() + 8 : top);

    // Save page: readers lowest, movies above, "Auto-run project" above them.
    constexpr int readersTop = 200;
    // Stacked upwards in steps of 24: readers at 200, movies at 176 and auto-run at 152. Without
    // readers, movies take 200 and auto-run 176; with neither, auto-run itself sits at 200.
    pctIncludeReaders2->move(kContentLeft, readersTop);
    pctIncludeMovies2->move(kContentLeft, readers ? readersTop - pctIncludeMovies2->height() : readersTop);
    pctAutorun->move(kContentLeft, movies ? pctIncludeMovies2->y() - pctAutorun->height() : pctIncludeMovies2->y());
}

// Recounts the total from the boxes of the page on screen; those of the other page are ignored. On
// the save page an unticked chkIncludeMovies2 removes the movies even if chkIncludeMovies is
// ticked. The player can be left out only on the save page, because an auto-run disc needs it.
void frmPackage::UpdateSpaceNeeded()
{
    const bool save = !pctOption[2]->isHidden();
    const bool autorun = !pctOption[0]->isHidden();
    const bool movies = !((save && !chkIncludeMovies2->isChecked()) || (autorun && !chkIncludeMovies->isChecked()));
    const bool readers = !((save && !chkIncludeReaders2->isChecked()) || (autorun && !chkIncludeReaders->isChecked()));
    const bool player = !(save && !chkAutorun->isChecked());
    const double bytes = m_collection.Adjusted(movies, readers, player);
    lblSpaceRequired->setText(QStringLiteral("Space Required: ") + PublishFigures::MegabytesText(bytes));
    SpacePercent = PublishFigures::SpaceBarPercent(bytes);
    PaintSpace();
    SetMegabytes(Label6, PublishFigures::WholeMegabytes(bytes));
    // The requirement in Label6 has just changed, so the chosen destination has to be judged
    // again. This must come after SetMegabytes, whose stored number the check reads.
    if (save)
        UpdateSendProjectStuff();
}

// --- Save to disk or device ------------------------------------------------------

void frmPackage::cmdBrowse_Click()
{
    lblDestSpace->setText(QStringLiteral("- MB"));
    const QString folder = cv::CurrentFolderPicker().PickFolder(
        this, QStringLiteral("Please select the folder where you would like to send your project."));
    // An empty result means no folder was chosen, and the earlier destination stays in the box.
    // Past this point folder.back() is valid.
    if (folder.isEmpty())
        return;
    const DiscPathMapper mapper(m_folders.project, m_folders.localData);
    // A copy into the project or the player's folders would copy into itself.
    if (!mdlKNVL::FolderExists(folder) || mapper.IsInsideSources(folder)) {
        cv::ShowMessage(ProjectSender::kPathNotValid, cv::PromptIcon::Exclamation);
        return;
    }
    cmdNext->setEnabled(false);
    // The path is stored with a separator at its end: "/media/disc" becomes "/media/disc/", and
    // one that already has it is left alone.
    txtProjectsFolder->setText(cv::fs::IsSeparator(folder.back()) ? folder : folder + QLatin1Char('/'));
    UpdateSendProjectStuff();
}

// Compares the text in the destination box with the megabytes stored on Label6 and sets Next to
// match. It runs after a new folder, after a changed box and after a copy that did not finish.
// Before a folder is picked, the text it checks is the prompt sentence.
void frmPackage::UpdateSendProjectStuff()
{
    const ProjectSender::DestinationCheck check = ProjectSender::CheckDestination(
        txtProjectsFolder->text(), Label6->property(mdlKNVL::kMegabytesProperty).toDouble());
    if (!check.usable) {
        Label5->clear();
        cmdNext->setEnabled(false);
        return;
    }
    lblDestSpace->setText(PublishFigures::MegabytesTextOf(check.freeMegabytes));
    Label5->setText(check.status);
    cmdNext->setEnabled(check.enoughSpace);
}

// Copies the collection to the chosen folder while the window stays responsive. Since the progress
// callback pumps messages, the controls that could change the job or start it twice are disabled
// first, and Cancel is left on.
void frmPackage::SendTheProject()
{
    cv::BusyPointer busy;
    for (QWidget* w : std::initializer_list<QWidget*> {pctAutorun, pctIncludeMovies2, pctIncludeReaders2, cmdBack, cmdNext})
        w->setEnabled(false);
    // Must be set before the first pump, or a Cancel during the copy would close the window
    // without asking.
    Sending = true;
    SendPercent = 0;
    PaintSending();
    pctSendingProgress->show();
    Label5->setText(QStringLiteral("Sending Project..."));

    ProjectSender::Options options;
    options.projectFolder = m_folders.project;
    options.localDataFolder = m_folders.localData;
    options.destination = txtProjectsFolder->text();
    // Only the displayed text loses its separator; options.destination was copied just before and
    // keeps it for this copy. The size test preserves a lone "/".
    if (options.destination.size() > 1 && cv::fs::IsSeparator(options.destination.back()))
        txtProjectsFolder->setText(options.destination.chopped(1));
    options.includeMovies = chkIncludeMovies2->isChecked();
    options.includeAutorun = chkAutorun->isChecked();
    options.includeReaders = chkIncludeReaders2->isChecked();
    options.requiredMegabytes = Label6->property(mdlKNVL::kMegabytesProperty).toDouble();
    // The return value tells Send whether to go on. PumpMessages may have run a confirmed Cancel,
    // so Closing is read after it.
    const ProjectSender::Result result = ProjectSender::Send(m_collection, options, [this](double percent) {
        SendPercent = percent;
        PaintSending();
        PumpMessages();
        return !Closing;
    });
    // The normal pointer returns here, ahead of the message boxes that the outcomes below can
    // open.
    busy.Restore();
    switch (result.outcome) {
    case ProjectSender::Outcome::Sent:
        // Cleared before cmdCancel_Click below, which would otherwise ask whether to stop a copy
        // that has already finished.
        Sending = false;
        SendPercent = 100;
        PaintSending();
        cv::ShowMessage(ProjectSender::kSent, cv::PromptIcon::Information);
        pctSendingProgress->hide();
        cmdCancel_Click();
        return;
    case ProjectSender::Outcome::Cancelled:
        // The confirmed Cancel has closed the wizard already.
        Sending = false;
        pctSendingProgress->hide();
        return;
    // A failure is logged and then treated like a declined copy: the wizard stays open and the
    // options become usable again.
    case ProjectSender::Outcome::Failed:
        mdlRaredo::LogError(result.errorNumber, result.message, QStringLiteral("SendTheProject"), result.copyNote, false);
        break;
    case ProjectSender::Outcome::Declined:
        break;
    }
    Sending = false;
    pctSendingProgress->hide();
    for (QWidget* w : std::initializer_list<QWidget*> {pctAutorun, pctIncludeMovies2, pctIncludeReaders2})
        w->setEnabled(true);
    // Next was switched off for the copy. The destination is measured afresh, because files
    // already written may have used up some of its free space.
    UpdateSendProjectStuff();
}

// --- Movie and picture pages -----------------------------------------------------

void frmPackage::LoadSlideshows()
{
    try {
        cv::BusyPointer busy;
        gridSlideshows->ClearRows();
        m_movieRows.clear();
        PumpMessages();
        Closing = false;
        // The callback keeps the window alive during the scan and reports a Cancel by returning
        // false.
        m_movieRows = DiscScans::ScanSlideshows(m_folders.project + QStringLiteral("Files/"),
            mdlRaredo::GetMovieDurationText, [this] {
                PumpMessages();
                return !Closing;
            });
        // The window has already been closed by Cancel, so the partial list is not shown.
        if (Closing)
            return;
        for (const DiscScans::MovieRow& r : m_movieRows) {
            const int row = gridSlideshows->AddRow(r.itemPath);
            gridSlideshows->SetCellValue(row, QStringLiteral("Slideshow"), r.slideshow);
            gridSlideshows->SetCellValue(row, QStringLiteral("Movie"), r.movie);
            gridSlideshows->SetCellValue(row, QStringLiteral("Time"), r.time);
            gridSlideshows->SetCellValue(row, QStringLiteral("MovieFilename"), r.movieFilename);
            // Only the two text columns take the grey of a row marked by the scan. Both the row
            // and the column number count from 1 and are lowered for Qt's item().
            for (const char* key : {"Slideshow", "Movie"})
                gridSlideshows->item(row - 1, gridSlideshows->ColIndex(QLatin1String(key)) - 1)
                    ->setForeground(r.grey ? kGreyText : QColor(Qt::black));
        }
        Label12->setText(DiscScans::SlideshowMessage(m_movieRows));
        CheckEnablesMovie();
    } catch (const cv::RaisedError& e) {
        mdlRaredo::LogError(qint32(e.number()), e.description(), QStringLiteral("LoadSlideshows"), QString(), false);
    }
}

// Rebuilds a MovieRow from the grid with only its time and type filled in. If RowCanBurn ever
// comes to depend on another field, that field must be copied here too. Anything thrown switches
// Next off, because this runs as a signal handler and an exception must not pass through Qt.
void frmPackage::CheckEnablesMovie()
{
    try {
        const int row = gridSlideshows->CurRow();
        bool can = false;
        if (row >= 1 && row <= gridSlideshows->RowCount()) {
            DiscScans::MovieRow r;
            r.time = gridSlideshows->CellText(row, gridSlideshows->ColIndex(QStringLiteral("Time")));
            r.movie = gridSlideshows->CellText(row, gridSlideshows->ColIndex(QStringLiteral("Movie")));
            can = DiscScans::RowCanBurn(r);
        }
        cmdNext->setEnabled(can);
    } catch (...) {
        cmdNext->setEnabled(false);
    }
}

// Counts the project's pictures and shows the totals growing as the scan goes on. Next was
// switched off by cmdNext_Click and comes back only if at least one picture is found.
void frmPackage::PrepareBurnJPEG()
{
    // The pointer comes back however the scan ends.
    cv::BusyPointer busy;
    try {
        lblJPEGRecommendation->setText(QStringLiteral("Please wait ... Calculating Space Needed"));
        JPEGCount = 0;
        JPEGBytes = 0;
        lblPictures->setText(QStringLiteral("0"));
        lblJPEGSpaceRequired->setText(QStringLiteral("0 MB"));
        m_jpegFiles.clear();
        PumpMessages();
        // The first callback takes over the results so far and pumps messages; the second is how
        // the scan learns of a Cancel that arrived that way. The fields therefore hold usable
        // totals throughout the scan, and the last report leaves the final ones.
        const DiscScans::JpegScan scan = DiscScans::ScanJpegs(
            m_folders.project + QStringLiteral("Files/"),
            [this](const DiscScans::JpegScan& s) {
                m_jpegFiles = s.files;
                JPEGCount = s.count;
                JPEGBytes = s.bytes;
                UpdateJPEGCounters();
                PumpMessages();
            },
            [this] { return !Closing; });
        if (scan.cancelled)
            return;
        if (JPEGCount > 0) {
            cmdNext->setEnabled(true);
            const cv::fs::Info front = cv::fs::Stat(m_folders.project + QStringLiteral("FrontPg/FrontPage.jpg"));
            if (front.kind == cv::fs::Kind::File) {
                // Unticked before it is shown, so the front page is an extra the user has to ask
                // for. With 120 MB of pictures and a 1 MB front page the figure stays at 120 MB,
                // and ticking the box makes it 121.
                chkIncludeFrontPage->setChecked(false);
                chkIncludeFrontPage->show();
                // Kept so that each click on the box can update the total without looking at the
                // file again.
                m_frontPageSize = front.size;
            }
            // The advice quotes the space label as it stands, so the counters must have been
            // updated before this line.
            lblJPEGRecommendation->setText(PublishFigures::JpegAdvice(JPEGBytes, lblJPEGSpaceRequired->text()));
        } else {
            lblJPEGRecommendation->setText(PublishFigures::kNoJpegAdvice);
        }
        cmdBack->setEnabled(true);
    } catch (const cv::RaisedError& e) {
        mdlRaredo::LogError(qint32(e.number()), e.description(), QStringLiteral("PrepareBurnJPEG"), QString(), false);
    }
}

// Called for each report of the scan and for each click on the front page box. The front page adds
// to the space but not to the number of pictures, which counts the scanned files only.
void frmPackage::UpdateJPEGCounters()
{
    const double total = double(JPEGBytes) + (chkIncludeFrontPage->isChecked() ? double(m_frontPageSize) : 0);
    lblPictures->setText(PublishFigures::CountText(JPEGCount));
    lblJPEGSpaceRequired->setText(PublishFigures::MegabytesText(total));
}
