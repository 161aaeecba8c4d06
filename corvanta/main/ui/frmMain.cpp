/*
 * Runs the program's main window, where menus, picture buttons, panel options and keys lead to a
 * shared set of command methods. Pointer moves update the looks object, and ApplyLooks then
 * redraws the buttons it reports as changed. ProjectState and the installed MainWindowPeers decide
 * what is shown and enabled, so CheckEnables has to run again after either changes.
 * DisplayFrontPageThumb fills the large and small thumbnails from the project's folders. Closing
 * first asks the other windows, then stores the last project and volume and quits.
 */
#include "frmMain.h"

#include "AppInfo.h"
#include "Clock.h"
#include "ControlTag.h"
#include "ErrorReport.h"
#include "MainWindowPeers.h"
#include "Module3.h"
#include "ProjectManagerGlobals.h"
#include "ProjectState.h"
#include "Prompt.h"
#include "RaisedError.h"
#include "SettingsStore.h"
#include "ShellLaunch.h"
#include "TipOfTheDay.h"
#include "frmImports.h"
#include "frmProjects.h"
#include "frmSettings.h"
#include "frmSplash.h"
#include "frmTip.h"
#include "mdlFileFormat.h"
#include "mdlGeneralTheme.h"
#include "AlternateDvdBurner.h"
#include "mdlKNVL.h"
#include "mdlKNVLForms.h"
#include "mdlKNVLShell.h"
#include "mdlRaredoErrorLog.h"
#include "mdlRaredoFolders.h"
#include "mdlRaredoLogging.h"
#include "mdlRaredoMessages.h"
#include "mdlRaredoProject.h"
#include "mdlRaredoStartup.h"
#include "mdlRaredoWait.h"
#include "mdlSettings.h"
#include "HelpKey.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

#include <exception>

using MainWindowRules::Button;
using MainWindowRules::Look;

namespace {

constexpr int kMainWindowHelp = 5; // the main window's help topic

const QColor kSlate(61, 94, 109);
const QColor kCream(250, 244, 230);
// The panel's background, its shadow, a lit option, an empty small thumbnail
// and the big thumbnail without a page.
const QColor kMoreBack(208, 195, 178);
const QColor kMoreShadow(146, 120, 90);
const QColor kOptionLit(224, 224, 224);
const QColor kEmptyThumb(199, 182, 163);
const QColor kNoPage(208, 196, 178);

// The client area: the top bar's width by the left bar's bottom.
constexpr int kTopBarWidth = 900;
constexpr int kTopBarHeight = 104;
constexpr int kLeftBarWidth = 112;
// With the top bar's 104 this gives a body of 900 by 560.
constexpr int kLeftBarHeight = 456;

// Indexed by the value of MainWindowRules::Button, so each name must stand at the position of its
// enumerator. A button inserted in the enumeration needs its name at the same place here, or the
// later object names shift.
const char* const kButtonNames[MainWindowRules::ButtonCount] = {"pctExit", "pctNew", "pctImportMedia", "pctOpen",
    "pctBuild", "pctDesignMenu", "pctPublish", "pctTestProject", "pctMoreOptions"};

void SetBackground(QWidget* w, const QColor& c)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, c);
    w->setPalette(pal);
    // A child widget does not paint its Window colour by itself; without this flag the palette
    // entry would be set but not seen.
    w->setAutoFillBackground(true);
}

// Reads back what SetBackground stored. The palette thus also serves as the record of which option
// is lit, which pctOption_MouseMove compares.
QColor BackgroundOf(const QWidget* w)
{
    return w->palette().color(QPalette::Window);
}

// The font size is in pixels, as are the places the callers give the label, so text and layout
// keep their proportion whatever the screen's point scaling. The parent owns the label.
QLabel* TextLabel(const QString& name, const QString& text, QWidget* parent, int px, bool bold, QColor color)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(px);
    f.setBold(bold);
    label->setFont(f);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, color);
    label->setPalette(pal);
    return label;
}

// Reports an error of a command as the neighbouring code does.
template<typename Body> void Reported(const QString& procName, Body&& body)
{
    // RaisedError is caught first to keep its own number; other standard exceptions are logged as
    // ErrInvalidProcedureCall. The error ends here, so the caller goes on as usual, and whatever
    // the body did before the failure stays done.
    try {
        body();
    } catch (const cv::RaisedError& e) {
        mdlRaredo::LogError(static_cast<qint32>(e.number()), e.description(), procName, QString(), false);
    } catch (const std::exception& e) {
        mdlRaredo::LogError(cv::ErrInvalidProcedureCall, QString::fromLocal8Bit(e.what()), procName, QString(), false);
    }
}

} // namespace

// --- The window ----------------------------------------------------------------------

frmMain::frmMain(QWidget* parent) : QMainWindow(parent), tmrTest([this] { TestRunBack(); })
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(App::Title());
    // CustomizeWindowHint makes the title bar show just the hints named here. Maximise is taken
    // out because the client area has a fixed size.
    setWindowFlags((windowFlags() | Qt::CustomizeWindowHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint
                       | Qt::WindowTitleHint)
        & ~Qt::WindowMaximizeButtonHint);
    // Without tracking, move events arrive only while a mouse button is held, and a highlighted
    // button would not go back to normal when the pointer leaves it.
    setMouseTracking(true);

    // Load, in order: the flags, the pictures, the hand cursors, the places,
    // the size, the developer aids, the list of windows.
    PerformGenericImport = false;
    // The menus come first because BuildControls adds the menu bar's height to the window's fixed
    // size, and that height is measured from the filled bar.
    BuildMenus();
    BuildControls();
    PrepareImages();
    // Runs after BuildControls, which puts the NeedHand tags on the controls.
    mdlGeneralTheme::ApplyHandCursors(this);

    const QString commandLine = mdlRaredo::CommandLine();
    mnuFreshenSilent->setVisible(MainWindowRules::ShowsSilentUpdateEntry(commandLine));
    Command4->setVisible(MainWindowRules::ShowsDeveloperButton(commandLine));

    mdlKNVL::FormLoaded(this);
    cv::Settings().write(App::Title(), QStringLiteral("FormsVisited"), QStringLiteral("Main"), QStringLiteral("True"));
    pctImportMedia->setVisible(true);

    tmrHideMoreOptions = cv::CurrentClock().CreateTimer();
    // The timer is only prepared here. UnhighlightStuff switches it on when looks asks for it, and
    // entering the panel stops it again.
    tmrHideMoreOptions->OnTick([this] { tmrHideMoreOptions_Timer(); });
    tmrHideMoreOptions->SetInterval(1000);

    mdlGeneralTheme::ApplyFormTheme(this);
    mdlRaredo::SetMainWindowHost(this);
    // The application's filter sees an event before the control does. Some controls also have this
    // window as their own filter, so an event answered with false can pass through eventFilter
    // twice; work done before such a false must bear repeating.
    qApp->installEventFilter(this);

    TipOfTheDay::StartupTip::Inputs tipInputs;
    // The two functions are read when StartupTip calls them, so a preference changed meanwhile
    // counts; the two folders are fixed now.
    tipInputs.showTips = [] { return Preferences.ShowTips; };
    tipInputs.commandLine = [] { return mdlRaredo::CommandLine(); };
    tipInputs.programFolder = cv::ProgramFolder();
    tipInputs.dataFolder = Module3::GetDataFolder(1);
    tmrShowTips = std::make_unique<TipOfTheDay::StartupTip>(std::move(tipInputs), [this] { ShowTip(); });
    tmrShowTips->Start();
    // Until here eventFilter lets everything pass. BuildControls installs it on the first labels
    // while later members, such as the options it compares with, are not yet set.
    m_ready = true;
    CheckEnables();
    // A project opened before the window: its pages show at once.
    if (ProjectState.ProjectNumber >= 0)
        DisplayFrontPageThumb(0, true);
}

frmMain::~frmMain()
{
    // Removed before anything else, so that no event runs through the filter while the window is
    // being taken apart.
    qApp->removeEventFilter(this);
    // Cleared only if this window is still the host; a host set by another window since then
    // stays.
    if (mdlRaredo::CurrentMainWindowHost() == this)
        mdlRaredo::SetMainWindowHost(nullptr);
    mdlKNVL::FormUnloaded(this);
}

void frmMain::BuildMenus()
{
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mnuProjects"));
    mnuNewProject = file->addAction(QStringLiteral("&New Project"));
    mnuNewProject->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    connect(mnuNewProject, &QAction::triggered, this, [] { mdlRaredo::NewProject(false); });
    mnuOpenProject = file->addAction(QStringLiteral("&Open Project"));
    mnuOpenProject->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    connect(mnuOpenProject, &QAction::triggered, this, [this] { mnuOpenProject_Click(); });
    mnuManageProjects = file->addAction(QStringLiteral("&Manage Projects"));
    // Manage Projects and Open Project share one handler, so both enter the manager in the same
    // mode.
    connect(mnuManageProjects, &QAction::triggered, this, [this] { mnuOpenProject_Click(); });
    file->addSeparator();
    mnuExit = file->addAction(QStringLiteral("E&xit"));
    connect(mnuExit, &QAction::triggered, this, [this] { mnuExit_Click(); });

    QMenu* project = menuBar()->addMenu(QStringLiteral("&Project"));
    project->setObjectName(QStringLiteral("mnuProject"));
    mnuProjectDetails = project->addAction(QStringLiteral("Project &Details"));
    connect(mnuProjectDetails, &QAction::triggered, this, [this] { mnuProjectDetails_Click(); });
    project->addSeparator();
    mnuSearch = project->addAction(QStringLiteral("S&earch..."));
    mnuSearch->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    connect(mnuSearch, &QAction::triggered, this, [this] { mnuSearch_Click(); });

    QMenu* options = menuBar()->addMenu(QStringLiteral("&Options"));
    options->setObjectName(QStringLiteral("mnuOptions"));
    mnuSettings = options->addAction(QStringLiteral("&Settings..."));
    mnuSettings->setShortcut(QKeySequence(Qt::Key_F9));
    connect(mnuSettings, &QAction::triggered, this, [this] { frmSettings::Open(this); });

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    mnuViewManual = help->addAction(QStringLiteral("&Contents"));
    connect(mnuViewManual, &QAction::triggered, this, [] {
        // An empty path means no manual was found, and the entry then does nothing.
        const QString manual = mdlRaredo::FindHelpFile();
        if (!manual.isEmpty())
            mdlKNVL::RunFile(manual);
    });
    mnuSupport = help->addAction(QStringLiteral("&Customer Support"));
    connect(mnuSupport, &QAction::triggered, this, [this] { mnuSupport_Click(); });
    // Tested once, while the menu is built; an address that appears later does not bring the entry
    // back.
    mnuSupport->setVisible(!MainWindowPeers::SupportAddress().isEmpty());
    mnuExploreFolders = help->addMenu(QStringLiteral("Explore Folders"));
    mnuExploreFolders->setObjectName(QStringLiteral("mnuExploreFolders"));
    // Each row holds the address of a member, so the loop below can fill that member. The folder
    // is a function called at the click, so This Project follows the project open at that time.
    const struct {
        QAction** action;
        const char* caption;
        std::function<QString()> folder;
    } folders[] = {
        {&mnuApplicationFolder, "Corvanta Application Folder", [] { return cv::ProgramFolder(); }},
        {&mnuThisProject, "This Project",
            [] { return mdlRaredo::GetFolder(mdlRaredo::CurrentProjectFolderKind, CurrentProject); }},
        {&mnuLibrariesTemplates, "Libraries, Templates, etc.", [] { return Module3::GetDataFolder(2); }},
        {&mnuWorkFolder, "Work Folder", [] { return Module3::GetDataFolder(1); }},
    };
    // The connection keeps a copy of the folder function, because this table is gone by the time
    // an entry is clicked.
    for (const auto& f : folders) {
        *f.action = mnuExploreFolders->addAction(QString::fromLatin1(f.caption));
        // Errors are ignored: a folder that is not there opens nothing.
        connect(*f.action, &QAction::triggered, this, [folder = f.folder] { cv::ExploreFolder(folder()); });
    }
    mnuFreshen = help->addAction(QStringLiteral("Check for &Updates"));
    // The peer is looked up at the click, not now, so one installed after the menu was built is
    // used. The argument separates the two entries: false here, true for the silent one.
    connect(mnuFreshen, &QAction::triggered, this, [] {
        if (MainWindowPeers::Installed().checkForUpdates)
            MainWindowPeers::Installed().checkForUpdates(false);
    });
    mnuFreshenSilent = help->addAction(QStringLiteral("Check for Updates (Silent)"));
    connect(mnuFreshenSilent, &QAction::triggered, this, [] {
        if (MainWindowPeers::Installed().checkForUpdates)
            MainWindowPeers::Installed().checkForUpdates(true);
    });
    mnuTipOfTheDay = help->addAction(QStringLiteral("&Tip of the Day"));
    connect(mnuTipOfTheDay, &QAction::triggered, this, [this] {
        frmTip tip(this);
        tip.exec();
    });
    help->addSeparator();
    mnuAbout = help->addAction(QStringLiteral("&About"));
    connect(mnuAbout, &QAction::triggered, this, [this] { mnuAbout_Click(); });

    mnuNewProject->setObjectName(QStringLiteral("mnuNewProject"));
    mnuOpenProject->setObjectName(QStringLiteral("mnuOpenProject"));
    mnuManageProjects->setObjectName(QStringLiteral("mnuManageProjects"));
    mnuExit->setObjectName(QStringLiteral("mnuExit"));
    mnuProjectDetails->setObjectName(QStringLiteral("mnuProjectDetails"));
    mnuSearch->setObjectName(QStringLiteral("mnuSearch"));
    mnuSettings->setObjectName(QStringLiteral("mnuSettings"));
    mnuFreshen->setObjectName(QStringLiteral("mnuFreshen"));
    mnuFreshenSilent->setObjectName(QStringLiteral("mnuFreshenSilent"));
    mnuTipOfTheDay->setObjectName(QStringLiteral("mnuTipOfTheDay"));
    mnuAbout->setObjectName(QStringLiteral("mnuAbout"));
}

void frmMain::BuildControls()
{
    auto* body = new QWidget(this);
    body->setObjectName(QStringLiteral("picBody"));
    body->setMouseTracking(true);
    body->setFixedSize(kTopBarWidth, kTopBarHeight + kLeftBarHeight);
    setCentralWidget(body);

    pctTopBar = new QLabel(body);
    pctTopBar->setObjectName(QStringLiteral("pctTopBar"));
    pctTopBar->setPixmap(QPixmap(QStringLiteral(":/pictures/main/topbar.png")));
    pctTopBar->setGeometry(0, 0, kTopBarWidth, kTopBarHeight);
    pctLeftBar = new QLabel(body);
    pctLeftBar->setObjectName(QStringLiteral("pctLeftBar"));
    pctLeftBar->setPixmap(QPixmap(QStringLiteral(":/pictures/main/leftbar.png")));
    pctLeftBar->setGeometry(0, kTopBarHeight, kLeftBarWidth, kLeftBarHeight);

    // The parent chosen here fixes the origin for the move calls below: New, Open and Import Media
    // count from the top bar, Exit from the left bar, the others from the body.
    for (int i = 0; i < MainWindowRules::ButtonCount; ++i) {
        const auto id = static_cast<Button>(i);
        QWidget* parent = body;
        if (id == Button::New || id == Button::Open || id == Button::ImportMedia)
            parent = pctTopBar;
        else if (id == Button::Exit)
            parent = pctLeftBar;
        buttons[i] = new MainPictureButton(this, id, QString::fromLatin1(kButtonNames[i]), parent);
    }
    // These members are second names for the same objects, not further buttons; code may use
    // either.
    pctExit = buttons[Button::Exit];
    pctNew = buttons[Button::New];
    pctImportMedia = buttons[Button::ImportMedia];
    pctOpen = buttons[Button::Open];
    pctBuild = buttons[Button::Build];
    pctDesignMenu = buttons[Button::DesignMenu];
    pctPublish = buttons[Button::Publish];
    pctTestProject = buttons[Button::TestProject];
    pctMoreOptions = buttons[Button::MoreOptions];
    pctNew->move(560, 10);
    pctOpen->move(664, 10);
    pctImportMedia->move(768, 10);
    // Counted inside the left bar: 456 - 90 = 366, which is 104 + 366 = 470 in the body.
    pctExit->move(12, kLeftBarHeight - 90);
    const Button column[]
        = {Button::Build, Button::DesignMenu, Button::Publish, Button::TestProject, Button::MoreOptions};
    // The left edge is 112 + 16 = 128, and the tops are 176, 246, 316, 386 and 456.
    for (int i = 0; i < 5; ++i)
        buttons[column[i]]->move(kLeftBarWidth + 16, 176 + 70 * i);

    // The title twice, the first a little lower and lighter: its shadow.
    lblProjectTitle[0] = TextLabel(QStringLiteral("lblProjectTitle_0"), QString(), body, 26, true, kCream.darker(135));
    // Created second, so it lies above the shadow label; swapping the two would put the shadow on
    // top of the text.
    lblProjectTitle[1] = TextLabel(QStringLiteral("lblProjectTitle_1"), QString(), body, 26, true, kSlate.darker(130));
    lblProjectTitle[0]->setGeometry(322, 118, 560, 40);
    lblProjectTitle[1]->setGeometry(320, 116, 560, 40);
    for (QLabel* title : lblProjectTitle) {
        title->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        // A label has no click signal. A release over either title label opens the project details
        // through eventFilter.
        title->installEventFilter(this);
        cv::SetTag(title, QStringLiteral("NeedHand"));
    }

    // The big thumbnail, its shadow behind it, and its placeholder.
    for (int i = 0; i < 8; ++i) {
        // The number in the picture's name must match the index in the array that ShadowPieces
        // returns, since ApplyShadowToFrontPageThumbnail pairs them by position.
        imgShade[i] = new QLabel(body);
        imgShade[i]->setObjectName(QStringLiteral("imgShade_%1").arg(i));
        imgShade[i]->setPixmap(QPixmap(QStringLiteral(":/pictures/main/shade%1.png").arg(i)));
        // The pieces get their size from the page they surround, so the pictures have to stretch
        // with the label.
        imgShade[i]->setScaledContents(true);
        imgShade[i]->hide();
    }
    pctFrontPage = new QLabel(body);
    pctFrontPage->setObjectName(QStringLiteral("pctFrontPage"));
    SetBackground(pctFrontPage, kNoPage);
    pctFrontPage->hide();
    pctThumbnailShownHere = new QLabel(body);
    pctThumbnailShownHere->setObjectName(QStringLiteral("pctThumbnailShownHere"));
    pctThumbnailShownHere->setGeometry(385, 170, 260, 195);
    pctThumbnailShownHere->setFrameShape(QFrame::Box); // shpThumbnailShownHere
    pctThumbnailShownHere->setStyleSheet(
        QStringLiteral("QLabel#pctThumbnailShownHere { border: 1px solid rgb(120, 104, 84); "
                       "background: rgb(208, 196, 178); }"));
    lblThumbnailShownHere = TextLabel(QStringLiteral("lblThumbnailShownHere"),
        QStringLiteral("(Menu thumbnail shown here)"), pctThumbnailShownHere, 13, false, QColor(90, 74, 56));
    lblThumbnailShownHere->setGeometry(0, 70, 260, 24);
    lblThumbnailShownHere->setAlignment(Qt::AlignCenter);
    lblFrontPageDisplayed2 = TextLabel(QStringLiteral("lblFrontPageDisplayed2"),
        QStringLiteral("(Menu displayed here)"), pctThumbnailShownHere, 12, false, QColor(90, 74, 56));
    lblFrontPageDisplayed2->setGeometry(0, 100, 260, 22);
    lblFrontPageDisplayed2->setAlignment(Qt::AlignCenter);
    lblFrontPageDisplayed2->installEventFilter(this);
    cv::SetTag(lblFrontPageDisplayed2, QStringLiteral("NeedHand"));
    pctThumbnailShownHere->hide();

    // The welcome panel, centred under the title, its top at the middle of
    // the first project button.
    pctWelcome = new QLabel(body);
    pctWelcome->setObjectName(QStringLiteral("pctWelcome"));
    pctWelcome->setPixmap(QPixmap(QStringLiteral(":/pictures/main/welcome.png")));
    pctWelcome->resize(pctWelcome->pixmap().size());
    lblNoProject[0] = TextLabel(QStringLiteral("lblNoProject_0"),
        QStringLiteral("Begin by opening or starting a new project."), pctWelcome, 14, true, kSlate.darker(130));
    lblNoProject[1] = TextLabel(QStringLiteral("lblNoProject_1"),
        QStringLiteral("Choose from the options at the right."), pctWelcome, 14, false, kSlate.darker(130));
    lblNoProject[0]->setGeometry(0, 152, pctWelcome->width(), 20);
    lblNoProject[1]->setGeometry(0, 172, pctWelcome->width(), 20);
    for (QLabel* l : lblNoProject)
        l->setAlignment(Qt::AlignCenter);
    // The title's middle is 322 + 560 / 2 = 602; half the picture's width is taken from that.
    pctWelcome->move(lblProjectTitle[0]->x() + lblProjectTitle[0]->width() / 2 - pctWelcome->width() / 2,
        pctBuild->y() + pctBuild->height() / 2);

    // The More Options panel, to the right of its button, bottoms level,
    // with its shadow 2 pixels right of and below it.
    pctShadow = new QWidget(body);
    pctShadow->setObjectName(QStringLiteral("pctShadow"));
    SetBackground(pctShadow, kMoreShadow);
    pctMore = new QWidget(body);
    pctMore->setObjectName(QStringLiteral("pctMore"));
    SetBackground(pctMore, kMoreBack);
    pctMore->setMouseTracking(true);
    pctMore->installEventFilter(this);
    const QSize panel(420, 330);
    pctMore->setGeometry(pctMoreOptions->x() + pctMoreOptions->width(),
        pctMoreOptions->y() + pctMoreOptions->height() - panel.height(), panel.width(), panel.height());
    pctShadow->setGeometry(pctMore->geometry().translated(2, 2));
    // Margin 8, gaps of 4: 8 + 106 + 4 = 118, 118 + 106 + 4 = 228, 228 + 45 + 4 = 277. The last
    // option ends at 277 + 45 = 322, which leaves 8 of the panel's 330.
    const QRect optionPlaces[] = {{8, 8, 404, 106}, {8, 118, 404, 106}, {8, 228, 404, 45}, {8, 277, 404, 45}};
    // The order is shared with the places above and with the cases in pctOption_Click; an option
    // moved in one of them must move in all three.
    const char* const captions[] = {"Video DVD Menu", "Disc Label", "Search Project", "Import into Project"};
    for (int i = 0; i < 4; ++i) {
        pctOption[i] = new QWidget(pctMore);
        pctOption[i]->setObjectName(QStringLiteral("pctOption_%1").arg(i));
        pctOption[i]->setGeometry(optionPlaces[i]);
        SetBackground(pctOption[i], kMoreBack);
        lblOption[i] = TextLabel(QStringLiteral("lblOption_%1").arg(i), QString::fromLatin1(captions[i]), pctOption[i],
            15, true, kSlate.darker(140));
        // The first two options carry a thumbnail, which ends at 10 + 112 = 122, so their caption
        // starts at 132. The other two start at 16 and centre the caption over the full height of
        // 45.
        lblOption[i]->setGeometry(i < 2 ? 132 : 16, i < 2 ? 6 : 0, 260, i < 2 ? 22 : 45);
        cv::SetTag(pctOption[i], QStringLiteral("NeedHand"));
    }
    // Thumbnail and label come back through references to the members. The label is a child of the
    // thumbnail and covers it, so showing or hiding it switches the placeholder text.
    auto smallThumb = [this](int option, const QString& name, const QString& labelName, const QString& empty,
                          QLabel*& thumb, QLabel*& label) {
        thumb = new QLabel(pctOption[option]);
        thumb->setObjectName(name);
        thumb->setGeometry(10, 10, 112, 84);
        thumb->setAlignment(Qt::AlignCenter);
        SetBackground(thumb, kMoreBack);
        label = TextLabel(labelName, empty, thumb, 12, false, QColor(90, 74, 56));
        label->setGeometry(0, 0, 112, 84);
        label->setAlignment(Qt::AlignCenter);
    };
    smallThumb(0, QStringLiteral("leadDVDMenuThumb"), QStringLiteral("lblDVDMenuDisplayed"),
        QStringLiteral("(DVD Menu)"), leadDVDMenuThumb, lblDVDMenuDisplayed);
    smallThumb(1, QStringLiteral("leadDiscLabelThumb"), QStringLiteral("lblDiscLabelDisplayed"),
        QStringLiteral("(Thumbnail)"), leadDiscLabelThumb, lblDiscLabelDisplayed);
    Label2 = TextLabel(QStringLiteral("Label2"),
        QStringLiteral("After you create one or more DVD slideshows in \"Build Project\", you can design a "
                       "DVD menu and publish.  Click here to design menu."),
        pctOption[0], 12, false, QColor(40, 40, 40));
    Label4 = TextLabel(QStringLiteral("Label4"),
        QStringLiteral("Easily create a great-looking label for your CD's or DVD's.  Copy elements from "
                       "your menu, or start from scratch."),
        pctOption[1], 12, false, QColor(40, 40, 40));
    for (QLabel* l : {Label2, Label4}) {
        l->setWordWrap(true);
        l->setGeometry(132, 30, 264, 70);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    // Every part of an option passes the pointer on with the option's index.
    for (int i = 0; i < 4; ++i) {
        // findChildren walks the whole subtree, so the placeholder label inside a thumbnail is
        // included.
        pctOption[i]->installEventFilter(this);
        for (QWidget* part : pctOption[i]->findChildren<QWidget*>())
            part->installEventFilter(this);
    }
    pctMore->hide();
    pctShadow->hide();

    imgHelp = new QLabel(pctTopBar);
    imgHelp->setObjectName(QStringLiteral("imgHelp"));
    imgHelp->setPixmap(QPixmap(QStringLiteral(":/pictures/theme/help.png")));
    imgHelp->setGeometry(kTopBarWidth - 30, 4, 24, 24);
    imgHelp->installEventFilter(this);
    mdlRaredo::AddHelpKey(this, kMainWindowHelp);
    cv::SetTag(imgHelp, QStringLiteral("NeedHand"));

    Command4 = new QPushButton(QStringLiteral("Command4"), body);
    Command4->setObjectName(QStringLiteral("Command4"));
    Command4->setGeometry(12, kTopBarHeight + 12, 88, 26);
    Command4->setFocusPolicy(Qt::NoFocus);
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    Command4->hide();

    // With tracking on, the bars report moves without a pressed button, and eventFilter uses these
    // to take the highlight off when the pointer slips from a button onto a bar.
    pctTopBar->setMouseTracking(true);
    pctLeftBar->setMouseTracking(true);
    pctTopBar->installEventFilter(this);
    pctLeftBar->installEventFilter(this);

    // The client area is fixed: the bars' size plus the menu bar; the frame
    // is the window manager's.
    setFixedSize(kTopBarWidth, kTopBarHeight + kLeftBarHeight + menuBar()->sizeHint().height());
}

void frmMain::PrepareImages()
{
    for (MainPictureButton* b : buttons) {
        // ApplyLooks later writes "hi" here for a highlighted button; both start from the same
        // unlit state.
        b->setProperty("Tag", QString());
        b->Show(Look::Normal);
    }
}

void frmMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // The window is centred at its first show only; later shows leave it where the user put it.
    if (m_centred)
        return;
    m_centred = true;
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
}

void frmMain::ShowTip()
{
    // A window already closed (the program on its way out) shows no tip.
    if (!isVisible())
        return;
    frmTip tip(this);
    tip.exec();
}

void frmMain::CheckEnables()
{
    // Project 0 is a real project; a negative number means none is open.
    const bool open = ProjectState.ProjectNumber >= 0;
    for (QLabel* title : lblProjectTitle)
        title->setVisible(open);
    if (open)
        ShowProjectTitle(ProjectState.ProjectTitle);
    // These five need an open project and appear or vanish together, in exchange for the welcome
    // panel.
    for (MainPictureButton* b : {pctBuild, pctDesignMenu, pctPublish, pctTestProject, pctMoreOptions})
        b->setVisible(open);
    pctWelcome->setVisible(!open);
    mnuProjectDetails->setEnabled(open);
    // The menu entry needs both a project and the search peer. The panel's search option below
    // tests just the peer, because the button that opens the panel is hidden without a project.
    mnuSearch->setEnabled(open && MainWindowPeers::Installed().search != nullptr);
    // Commands whose windows are not installed stay disabled.
    const bool designer = MainWindowPeers::CurrentMenuDesigner() != nullptr;
    pctDesignMenu->setEnabled(designer);
    pctOption[0]->setEnabled(designer);
    pctOption[1]->setEnabled(designer);
    lblFrontPageDisplayed2->setEnabled(designer);
    pctOption[2]->setEnabled(MainWindowPeers::Installed().search != nullptr);
    pctBuild->setEnabled(MainWindowPeers::Installed().organizer != nullptr);
    pctPublish->setEnabled(MainWindowPeers::Installed().publish != nullptr);
    // Import Media depends on the organizer, which its click opens first. An absent importFolder
    // does not disable it; the click answers that with a message.
    pctImportMedia->setEnabled(MainWindowPeers::Installed().organizer != nullptr);
    mnuFreshen->setEnabled(MainWindowPeers::Installed().checkForUpdates != nullptr);
    mnuFreshenSilent->setEnabled(MainWindowPeers::Installed().checkForUpdates != nullptr);
    if (!open) {
        ShowProjectTitle(QStringLiteral("(no project selected)"));
        // Takes away the shadow pieces and, with no project, the placeholder frame too. The page
        // picture itself is not touched here; that is the work of DisplayFrontPageThumb.
        ApplyShadowToFrontPageThumbnail(false);
    }
}

void frmMain::ShowProjectTitle(const QString& title)
{
    for (QLabel* label : lblProjectTitle)
        label->setText(title);
}

// --- Thumbnails -------------------------------------------------------------------

void frmMain::DisplayFrontPageThumb(qint32 which, bool force)
{
    // Asking for the mode already on display does nothing: with ShownThumbMode at 2, a call with 2
    // returns here. A caller has to force the call when the project or its files changed but the
    // mode did not.
    if (!force && which == ShownThumbMode)
        return;
    Reported(QStringLiteral("DisplayFrontPageThumb"), [&] {
        // Mode 2 is the DVD menu and 3 the disc label; any other mode uses the presentation menu's
        // folder.
        auto folderOf = [](int mode) {
            const qint32 kind = mode == 2 ? mdlRaredo::DvdMenuFolderKind
                : mode == 3               ? mdlRaredo::DiscLabelFolderKind
                                          : mdlRaredo::FrontPageFolderKind;
            return mdlRaredo::GetFolder(kind, CurrentProject);
        };
        auto exists = [](const QString& path) { return mdlKNVL::FileExists(path); };
        const bool open = ProjectState.ProjectNumber >= 0;
        // ChooseThumbPage gets the folder and file tests as functions. Without an open project it
        // is not called, so no project folder is looked up.
        const MainWindowRules::ThumbPage page
            = open ? MainWindowRules::ChooseThumbPage(which, folderOf, exists) : MainWindowRules::ThumbPage {};
        // Holds the mode of the page chosen, which need not be the one asked for. A click on the
        // placeholder text opens the designer in this mode. It is set before loading, so it also
        // holds when the picture cannot be read.
        ShownThumbMode = page.mode;
        bool shown = false;
        if (!page.file.isEmpty()) {
            // The throw leaves the whole body and is logged by Reported. Neither the placeholder
            // nor the small thumbnails below are then updated.
            if (leadFrontPageThumb2.LoadImageFile(page.file, 32) != 0 || !leadFrontPageThumb2.HasImage())
                throw cv::RaisedError(481, QStringLiteral("DisplayFrontPageThumb"), QStringLiteral("Invalid picture"));
            const QSize loaded(leadFrontPageThumb2.ImageWidth(), leadFrontPageThumb2.ImageHeight());
            const QSize fitted = MainWindowRules::FitThumbnail(loaded);
            // A picture that already fits is not resampled.
            if (fitted != loaded)
                leadFrontPageThumb2.ResizeImage(fitted.width(), fitted.height(), 4);
            pctFrontPage->setPixmap(QPixmap::fromImage(leadFrontPageThumb2.ImageAsPicture()));
            // The place must be set before the shadow is applied further down, because the shadow
            // pieces are worked out from this label's geometry.
            pctFrontPage->setGeometry(MainWindowRules::ThumbnailBox(fitted));
            pctFrontPage->show();
            // Lifts the page above its siblings, an open options panel included; the panel is
            // raised again at the end.
            pctFrontPage->raise();
            pctThumbnailShownHere->hide();
            lblFrontPageDisplayed2->hide();
            ApplyShadowToFrontPageThumbnail(true);
            shown = true;
        }
        if (!shown) {
            leadFrontPageThumb2.SetImageHandle({});
            pctFrontPage->clear();
            SetBackground(pctFrontPage, kNoPage);
            pctFrontPage->hide();
            pctThumbnailShownHere->show();
            lblFrontPageDisplayed2->show();
            // Comes after the show above and has the last word: with no project open it hides the
            // placeholder again.
            ApplyShadowToFrontPageThumbnail(false);
        }
        // The file name is joined on directly, so GetFolder has to end the folder with a
        // separator. Without a project the empty string makes SetSmallThumbnail show its
        // placeholder.
        const QString dvd = open ? folderOf(2) + QStringLiteral("FrontPage.jpg") : QString();
        const QString disc = open ? folderOf(3) + QStringLiteral("FrontPage.jpg") : QString();
        SetSmallThumbnail(leadDVDMenuThumb, lblDVDMenuDisplayed, dvd);
        SetSmallThumbnail(leadDiscLabelThumb, lblDiscLabelDisplayed, disc);
        if (pctMore->isVisible())
            pctMore->raise();
    });
}

void frmMain::SetSmallThumbnail(QLabel* thumb, QLabel* label, const QString& page)
{
    // No path, no file and an unreadable picture all leave this null and end in the same
    // placeholder.
    QImage picture;
    if (!page.isEmpty() && mdlKNVL::FileExists(page)) {
        // A control of its own, so the image held for the large thumbnail is not replaced.
        cv::ImageControl control;
        if (control.LoadImageFile(page, 32) == 0)
            picture = control.ImageAsPicture();
    }
    if (picture.isNull()) {
        thumb->clear();
        SetBackground(thumb, kEmptyThumb);
        label->show();
        return;
    }
    // The thumbnail is 112 by 84. An 800 by 600 page fills it, while a 600 by 600 page becomes 84
    // by 84 with a margin at each side.
    thumb->setPixmap(QPixmap::fromImage(picture.scaled(thumb->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    // Those margins take the panel's colour, so the gray of an empty thumbnail does not frame the
    // picture.
    SetBackground(thumb, kMoreBack);
    label->hide();
}

void frmMain::SmallThumbBackground(QLabel* thumb, const QColor& withPicture)
{
    // An empty thumbnail keeps its own colour whatever happens around it; one with a picture takes
    // the given colour, so its margins match the option when that lights up.
    const bool empty = thumb->pixmap().isNull();
    SetBackground(thumb, empty ? kEmptyThumb : withPicture);
}

void frmMain::ApplyShadowToFrontPageThumbnail(bool visible)
{
    if (visible) {
        // Worked out from the page as it is placed now, so a page that moves or changes size needs
        // a new call.
        const auto pieces = MainWindowRules::ShadowPieces(pctFrontPage->geometry());
        for (int i = 0; i < 8; ++i)
            imgShade[i]->setGeometry(pieces[i]);
    }
    for (QLabel* piece : imgShade) {
        piece->setVisible(visible);
        // Done for each piece at each call, because raising the page or the panel changes the
        // stacking order.
        if (visible)
            piece->stackUnder(pctFrontPage);
    }
    // Placeholder and shadow exclude each other, and without a project neither is shown.
    pctThumbnailShownHere->setVisible(!visible && ProjectState.ProjectNumber >= 0);
}

// --- Picture buttons and the panel -------------------------------------------------------

void frmMain::ApplyLooks()
{
    // The pointer moves often; redrawing just the changed buttons keeps a move that alters nothing
    // from repainting them. The Tag is rewritten for every button and so follows the highlight
    // state.
    const auto changed = looks.TakeChanged();
    for (int i = 0; i < MainWindowRules::ButtonCount; ++i) {
        if (changed[i])
            buttons[i]->Show(looks.LookOf(static_cast<Button>(i)));
        buttons[i]->setProperty("Tag", looks.IsHi(static_cast<Button>(i)) ? QStringLiteral("hi") : QString());
    }
}

void frmMain::UnhighlightStuff(Button exceptThis)
{
    // Moves the highlight to the given button, or to none for NoButton. The answer says whether
    // the panel's hide timer should start; looks is told if the panel is open and if the timer
    // already runs.
    if (looks.MouseMove(exceptThis == Button::NoButton ? Button::NoButton : exceptThis, pctMore->isVisible(),
            tmrHideMoreOptions->Enabled()))
        tmrHideMoreOptions->SetEnabled(true);
    ApplyLooks();
}

void frmMain::ButtonMouseMove(Button b)
{
    UnhighlightStuff(b);
}

void frmMain::ButtonMouseDown(Button b)
{
    looks.MouseDown(b);
    // The pressed look is drawn directly, without waiting for the next ApplyLooks.
    buttons[b]->Show(Look::Down);
}

void frmMain::ButtonMouseUp(Button b)
{
    looks.MouseUp(b);
    // The button returns to the highlighted look, not the normal one; UnhighlightStuff takes that
    // off once the pointer moves elsewhere.
    buttons[b]->Show(Look::Hi);
}

void frmMain::ButtonClick(Button b)
{
    // A click on a button that CheckEnables switched off ends here, so its command does not start
    // without the peer it needs.
    if (!buttons[b]->isEnabled())
        return;
    switch (b) {
    case Button::New:
        mdlRaredo::NewProject(false);
        break;
    case Button::Open:
        mnuOpenProject_Click();
        break;
    case Button::ImportMedia:
        pctImportMedia_Click();
        break;
    case Button::Exit:
        mnuExit_Click();
        break;
    case Button::Build:
        cmdBuildProject_Click();
        break;
    case Button::DesignMenu:
        OpenImageDesigner(0, false);
        break;
    case Button::Publish:
        pctPublish_Click();
        break;
    case Button::TestProject:
        cmdTestProject_Click();
        break;
    case Button::MoreOptions:
        pctMoreOptions_Click();
        break;
    default:
        break;
    }
}

void frmMain::pctMoreOptions_Click()
{
    // Both are set here because pctOption_MouseMove skips an option whose colour is already right,
    // and its thumbnail with it.
    SmallThumbBackground(leadDVDMenuThumb, BackgroundOf(pctMore));
    SmallThumbBackground(leadDiscLabelThumb, BackgroundOf(pctMore));
    // Index 10 matches none of the options 0 to 3, so whichever was lit goes dark. The call also
    // stops the hide timer.
    pctOption_MouseMove(10);
    pctMore->setVisible(!pctMore->isVisible());
    // Read after the change above, so the shadow follows the panel's new state.
    pctShadow->setVisible(pctMore->isVisible());
    // The shadow is raised first and the panel second, which leaves the panel on top.
    pctShadow->raise();
    pctMore->raise();
}

void frmMain::pctOption_MouseMove(int index)
{
    // The pointer is on the panel, so a hide that is already pending must not happen.
    tmrHideMoreOptions->Stop();
    for (int i = 0; i < 4; ++i) {
        const QColor wanted = i == index ? kOptionLit : BackgroundOf(pctMore);
        // Most moves stay within one option; comparing first avoids repainting on each of them.
        if (BackgroundOf(pctOption[i]) == wanted)
            continue;
        SetBackground(pctOption[i], wanted);
        // The labels stop filling their own background so the option's colour shows through the
        // text. The two thumbnails keep theirs, which is set just below.
        for (QLabel* l : pctOption[i]->findChildren<QLabel*>())
            if (l != leadDVDMenuThumb && l != leadDiscLabelThumb)
                l->setAutoFillBackground(false);
        if (i == 0)
            SmallThumbBackground(leadDVDMenuThumb, wanted);
        else if (i == 1)
            SmallThumbBackground(leadDiscLabelThumb, wanted);
    }
}

void frmMain::pctOption_Click(int index)
{
    if (!pctOption[index]->isEnabled())
        return;
    pctMore->hide();
    pctShadow->hide();
    // Draws at once instead of waiting for the event loop; otherwise the panel could stay on the
    // screen while a command loads its window.
    repaint();
    switch (index) {
    case 0:
        cmdDVDMenu_Click();
        break;
    case 1:
        cmdDiscLabel_Click();
        break;
    case 2:
        mnuSearch_Click();
        break;
    case 3:
        ShowImporterList(this);
        break;
    default:
        break;
    }
}

void frmMain::ShowImporterList(QWidget* owner)
{
    // The places are taken afresh each time, so an importer gets the folder of the project that is
    // current now.
    frmImports list(ImporterList::Places {cv::ProgramFolder(), Module3::GetDataFolder(1),
                        mdlRaredo::GetFolder(mdlRaredo::CurrentProjectFolderKind, CurrentProject)},
        owner);
    list.exec();
    // Copied while the dialog still exists; it is destroyed at the end of this method.
    PerformGenericImport = list.PerformGenericImport;
    if (PerformGenericImport) {
        // No file has been chosen at this point, so the peer gets an empty path. Command4_Click
        // passes it a file instead.
        if (MainWindowPeers::Installed().genericImport)
            MainWindowPeers::Installed().genericImport(QString());
        else
            cv::ShowMessage(QStringLiteral("Importing an interchange file is not available in this version yet."),
                cv::PromptIcon::Information);
    }
}

void frmMain::tmrHideMoreOptions_Timer()
{
    pctMore->hide();
    pctShadow->hide();
    // Stopped after one tick, so it stays quiet until UnhighlightStuff starts it again.
    tmrHideMoreOptions->Stop();
}

void frmMain::mouseMoveEvent(QMouseEvent* event)
{
    // A child that ignores a move passes it to its parent, so moves over the plain parts of the
    // body end up here and clear the highlight.
    UnhighlightStuff(Button::NoButton);
    QMainWindow::mouseMoveEvent(event);
}

void frmMain::mousePressEvent(QMouseEvent* event)
{
    // A click on the background closes the open panel.
    if (pctMore->isVisible())
        pctMoreOptions_Click();
    QMainWindow::mousePressEvent(event);
}

bool frmMain::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_ready)
        return false;
    // Only the pointer and the keys matter here, and only in this window.
    const QEvent::Type type = event->type();
    // The application's filter is called for every event in the program; this leaves early for the
    // great majority.
    if (type != QEvent::KeyPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return false;
    // The cast holds only for widgets, and the filter also sees other objects, so the type is
    // tested first. Events of other windows pass untouched.
    if (!watched->isWidgetType() || static_cast<QWidget*>(watched)->window() != this)
        return false;
    // The window sees every key before its controls.
    if (event->type() == QEvent::KeyPress) {
        auto* w = qobject_cast<QWidget*>(watched);
        // An unused key travels from the focus widget up through its parents, and the filter sees
        // it at each of them. Acting only at the focus widget makes one press count once. With no
        // focus widget the window itself stands in, and an open modal window switches these keys
        // off.
        if (w && w->window() == this && QApplication::activeModalWidget() == nullptr
            && (w == QApplication::focusWidget() || (QApplication::focusWidget() == nullptr && w == this))) {
            auto* key = static_cast<QKeyEvent*>(event);
            // The key with its modifiers is tried first, then the text it types. True from either
            // keeps the key from the control.
            if (Form_KeyDown(key->key(), key->modifiers()))
                return true;
            if (Form_KeyPress(key->text()))
                return true;
        }
        return false;
    }
    if (!watched->isWidgetType())
        return false;
    auto* w = static_cast<QWidget*>(watched);
    // Parts of an option: the option's index.
    int option = -1;
    // Finds the option that is the widget itself or contains it, so a move over a caption or
    // thumbnail counts as a move over its option.
    for (int i = 0; i < 4; ++i)
        if (w == pctOption[i] || pctOption[i]->isAncestorOf(w))
            option = i;
    if (option >= 0) {
        // Taken here, so that the window's own mouse move does not see it.
        if (event->type() == QEvent::MouseMove) {
            pctOption_MouseMove(option);
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease) {
            pctOption_Click(option);
            return true;
        }
        return false;
    }
    if (w == pctMore && event->type() == QEvent::MouseMove) {
        // The gaps between the options belong to the panel too, so resting there also keeps it
        // open.
        tmrHideMoreOptions->Stop();
        return true;
    }
    if ((w == pctTopBar || w == pctLeftBar || w == lblProjectTitle[0] || w == lblProjectTitle[1])
        && event->type() == QEvent::MouseMove)
        UnhighlightStuff(Button::NoButton);
    if (event->type() == QEvent::MouseButtonRelease) {
        // The button released matters only for the help icon; the titles and the placeholder text
        // react to any of them.
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (w == lblProjectTitle[0] || w == lblProjectTitle[1]) {
            mnuProjectDetails_Click();
            return true;
        }
        // The text is disabled while no designer is installed, and the release is then left alone.
        if (w == lblFrontPageDisplayed2 && w->isEnabled()) {
            OpenImageDesigner(ShownThumbMode, false);
            return true;
        }
        if (w == imgHelp) {
            if (mouse->button() == Qt::RightButton)
                mdlRaredo::ShowHelpID(kMainWindowHelp);
            else
                mdlRaredo::ShowHelp(kMainWindowHelp, kMainWindowHelp);
            return true;
        }
    }
    return false;
}

// --- Commands ----------------------------------------------------------------------------

void frmMain::mnuOpenProject_Click()
{
    // Set before the call, because the manager runs modally inside it.
    ProjectManagerMode = 1;
    cmdProjects_Click();
}

void frmMain::cmdProjects_Click()
{
    const struct {
        const char* window;
        const char* warning;
    } busy[] = {
        {"frmOrganizer", "Please close your Project Builder before entering the project manager."},
        {"mdiFrontPage", "Please close the Presentation Menu Designer before entering the project manager."},
    };
    for (const auto& b : busy) {
        // An editor that is not loaded does not stand in the way. The first loaded one is brought
        // to the front, and its warning ends the command, so two open editors are reported one at
        // a time.
        if (!mdlKNVL::IsFormLoaded(QString::fromLatin1(b.window)))
            continue;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String(b.window) && w->isVisible()) {
                w->raise();
                w->activateWindow();
            }
        cv::ShowMessage(QString::fromLatin1(b.warning), cv::PromptIcon::Exclamation, App::Title());
        return;
    }
    {
        // The inner block destroys the manager before the settings are written and the controls
        // updated.
        frmProjects projects(this);
        projects.exec();
    }
    cv::Settings().write(App::Title(), QStringLiteral("Projects Folder"), QStringLiteral("Projects Folder"),
        ProjectState.ProjectsFolder);
    // The manager may have opened, closed or changed the project, so everything that depends on it
    // is set again.
    CheckEnables();
    if (ProjectState.ProjectNumber == -1)
        DisplayFrontPageThumb(0, true);
}

void frmMain::cmdBuildProject_Click()
{
    // The switch is found anywhere in the command line, in capitals or small letters.
    if (mdlRaredo::CommandLine().toUpper().contains(QLatin1String("/STARTUPMESSAGES")))
        cv::ShowMessage(QStringLiteral("Build Project 1"), cv::PromptIcon::Information, App::Title());
    if (MainWindowPeers::Installed().organizer)
        MainWindowPeers::Installed().organizer();
}

void frmMain::pctImportMedia_Click()
{
    // NewProject is called only when no project is open; an open one is used as it stands.
    if (ProjectState.ProjectNumber < 0 && !mdlRaredo::NewProject(true))
        return;
    // Tested again after NewProject, so the import goes on only with a project number that is
    // really set.
    if (ProjectState.ProjectNumber < 0)
        return;
    // The organizer opens before the folder import starts.
    if (MainWindowPeers::Installed().organizer)
        MainWindowPeers::Installed().organizer();
    if (MainWindowPeers::Installed().importFolder)
        MainWindowPeers::Installed().importFolder();
    else
        cv::ShowMessage(QStringLiteral("Importing a folder of media is not available in this version yet."),
            cv::PromptIcon::Information);
}

void frmMain::pctPublish_Click()
{
    if (MainWindowPeers::Installed().publish)
        MainWindowPeers::Installed().publish(this);
}

void frmMain::OpenImageDesigner(qint32 theMode, bool fromTemp)
{
    MainWindowPeers::MenuDesigner* designer = MainWindowPeers::CurrentMenuDesigner();
    if (!designer)
        return;
    // A designer already open on a page keeps it: it comes to the front
    // unchanged, so a page is never saved into another page's folder.
    if (designer->IsLoaded()) {
        designer->BringToFront();
        return;
    }
    static const char* const waits[]
        = {"Loading Presentation Menu", "Loading Image Designer", "Loading DVD Menu", "Loading Disc Label"};
    // A mode outside 0 to 3 takes the first text: 3 gives "Loading Disc Label", 7 gives "Loading
    // Presentation Menu".
    const QString wait = QString::fromLatin1(waits[theMode >= 0 && theMode <= 3 ? theMode : 0]);
    mdlRaredo::ShowWait(wait, -100, -100, nullptr);
    try {
        // False from LoadFrame means the loading was cancelled; the canvas is then not shown, but
        // the wait window still has to go.
        const bool cancelled = !designer->LoadFrame(theMode, fromTemp);
        if (!cancelled)
            designer->ShowCanvas();
        mdlRaredo::HideWait(nullptr);
    } catch (const cv::RaisedError& e) {
        // The wait window is taken down before the error is looked at, so it does not stay behind
        // on the early return for 364.
        mdlRaredo::HideWait(nullptr);
        // A window unloaded while it loaded: nothing to report.
        if (e.number() == 364)
            return;
        mdlRaredo::LogError(
            static_cast<qint32>(e.number()), e.description(), QStringLiteral("OpenImageDesigner"), QString(), false);
    } catch (const std::exception& e) {
        mdlRaredo::HideWait(nullptr);
        mdlRaredo::LogError(cv::ErrInvalidProcedureCall, QString::fromLocal8Bit(e.what()),
            QStringLiteral("OpenImageDesigner"), QString(), false);
    }
}

void frmMain::cmdDVDMenu_Click()
{
    mdlRaredo::DisplayMessage(7);
    // The folder path is made before the designer opens on it.
    mdlRaredo::MakeFolderPath(mdlRaredo::DvdMenuFolderKind, CurrentProject);
    OpenImageDesigner(2, false);
}

void frmMain::cmdDiscLabel_Click()
{
    mdlRaredo::MakeFolderPath(mdlRaredo::DiscLabelFolderKind, CurrentProject);
    OpenImageDesigner(3, false);
}

void frmMain::mnuSearch_Click()
{
    if (ProjectState.ProjectNumber < 0)
        return;
    // As with the media import, the organizer is opened first and the search follows.
    if (MainWindowPeers::Installed().organizer)
        MainWindowPeers::Installed().organizer();
    if (MainWindowPeers::Installed().search)
        MainWindowPeers::Installed().search();
}

void frmMain::mnuProjectDetails_Click()
{
    if (ProjectState.ProjectNumber < 0)
        return;
    Reported(QStringLiteral("mnuProjectDetails_Click"), [this] {
        // The Details fields are a working copy: filled here, edited by EditProjectDetails, and
        // copied back only when that answers true. After a cancel the project's own title, notes
        // and author are unchanged.
        ProjectState.DetailsFile = mdlRaredo::GetFolder(mdlRaredo::ProjectFolderKind, ProjectState.ProjectNumber)
            + QStringLiteral("project.knvl");
        ProjectState.DetailsTitle = ProjectState.ProjectTitle;
        ProjectState.DetailsNotes = ProjectState.ProjectNotes;
        ProjectState.DetailsAuthor = ProjectState.ProjectAuthor;
        if (!mdlRaredo::EditProjectDetails())
            return;
        ProjectState.ProjectTitle = ProjectState.DetailsTitle;
        ProjectState.ProjectNotes = ProjectState.DetailsNotes;
        ProjectState.ProjectAuthor = ProjectState.DetailsAuthor;
        ShowProjectTitle(ProjectState.ProjectTitle);
    });
}

void frmMain::mnuSupport_Click()
{
    const QString address = MainWindowPeers::SupportAddress();
    // With no address, or when it cannot be started, the user gets the host name to visit instead.
    if (address.isEmpty() || !mdlKNVL::RunFile(address))
        cv::ShowMessage(
            QStringLiteral("Please visit ") + MainWindowPeers::SupportHost() + QStringLiteral(" for support options."),
            cv::PromptIcon::Information, App::Title());
}

void frmMain::mnuAbout_Click()
{
    mdlRaredo::SplashAtStartUp = false;
    frmSplash about(this);
    about.exec();
}

void frmMain::mnuExit_Click()
{
    // Goes through closeEvent like the close box, so the other windows can still refuse and the
    // last project is stored.
    close();
}

void frmMain::cmdBurnDVD_Click()
{
    const QString project = mdlRaredo::GetFolder(mdlRaredo::CurrentProjectFolderKind, CurrentProject);
    const MainWindowRules::BurnCheck check = MainWindowRules::CheckVideoDvdBurn(
        {project, mdlRaredo::GetFolder(mdlRaredo::FilesFolderKind, CurrentProject), Module3::GetDataFolder(1)});
    const QString warning = MainWindowRules::BurnCheckWarning(check);
    // An empty warning means the check lets the burn go on.
    if (!warning.isEmpty()) {
        cv::ShowMessage(warning, cv::PromptIcon::Exclamation, App::Title());
        return;
    }
    MainWindowPeers::VideoDvd* dvd = MainWindowPeers::CurrentVideoDvd();
    if (!dvd) {
        cv::ShowMessage(QStringLiteral("Burning a Video DVD is not available in this version."),
            cv::PromptIcon::Exclamation, App::Title());
        return;
    }
    // A stale result that drew no warning has to be authored again first; if Author answers false,
    // nothing is burned.
    if (check == MainWindowRules::BurnCheck::Stale && !dvd->Author())
        return;
    // The other burner must be both installed and chosen in the preferences; otherwise the
    // built-in way below is used.
    if (mdlRaredo::AlternateDvdBurnerInstalled() && Preferences.AlternateDVDBurn) {
        dvd->BurnAlternate();
        return;
    }
    dvd->Burn(100, 4);
}

void frmMain::cmdTestProject_Click()
{
    // Marks the step reached and goes into the log with an error: 0 looking for the menu, 1
    // looking for the record, 2 building its text, 5 writing it, 6 running the test. A failed
    // write is thus logged as "num: 5".
    int num = 0;
    try {
        const QString menu
            = mdlRaredo::GetFolder(mdlRaredo::FrontPageFolderKind, CurrentProject) + QStringLiteral("FrontPage.jpg");
        if (!mdlKNVL::FileExists(menu)) {
            cv::ShowMessage(
                QStringLiteral("Presentation Menu needed to test project."), cv::PromptIcon::Exclamation, App::Title());
            return;
        }
        num = 1;
        const QString record = mdlRaredo::GetFolder(mdlRaredo::CurrentProjectFolderKind, CurrentProject)
            + QStringLiteral("project.knvl");
        // An existing record is left as it is; only an absent one is written from the current
        // title, author and notes.
        if (!mdlKNVL::FileExists(record)) {
            num = 2;
            mdlFileFormat::ResetDepth();
            const QString text = mdlRaredo::ProjectRecordText(
                ProjectState.ProjectTitle, ProjectState.ProjectAuthor, ProjectState.ProjectNotes);
            num = 5;
            // SaveFile reports failure by its answer; turning that into an error sends it through
            // the same log entry as the rest.
            if (!mdlFileFormat::SaveFile(record, text))
                throw cv::RaisedError(
                    cv::ErrPathFileAccess, QStringLiteral("cmdTestProject"), QStringLiteral("Path/File access error"));
        }
        num = 6;
        mdlRaredo::TestProject();
    } catch (const cv::RaisedError& e) {
        mdlRaredo::LogError(static_cast<qint32>(e.number()), e.description(), QStringLiteral("cmdTestProject"),
            QStringLiteral("num: ") + QString::number(num), false);
    } catch (const std::exception& e) {
        mdlRaredo::LogError(cv::ErrInvalidProcedureCall, QString::fromLocal8Bit(e.what()),
            QStringLiteral("cmdTestProject"), QStringLiteral("num: ") + QString::number(num), false);
    }
}

void frmMain::StartTestWatch()
{
    // The constructor gave this timer TestRunBack, which brings the window back.
    tmrTest.Start();
}

void frmMain::TestRunBack()
{
    // Clears just these two bits and keeps the others. The change of state then reaches
    // resizeEvent or changeEvent, which reset TestRunning.
    setWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
    // With one of the program's modal windows open the window cannot take
    // the focus; it comes back in its normal state only.
    if (QApplication::activeModalWidget() == nullptr) {
        raise();
        activateWindow();
    }
}

void frmMain::Command4_Click()
{
    const QString file = Module3::GetDataFolder(1) + QStringLiteral("test.cvimport");
    if (MainWindowPeers::Installed().genericImport)
        MainWindowPeers::Installed().genericImport(file);
    else
        cv::ShowMessage(QStringLiteral("Importing an interchange file is not available in this version yet."),
            cv::PromptIcon::Information);
}

bool frmMain::Form_KeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    using MainWindowRules::KeyAction;
    // KeyActionFor decides what a key means; this method carries it out. True tells eventFilter to
    // swallow the key, False lets it go on to Form_KeyPress and the control.
    const KeyAction action = MainWindowRules::KeyActionFor(key, modifiers.testFlag(Qt::ShiftModifier),
        modifiers.testFlag(Qt::ControlModifier), modifiers.testFlag(Qt::AltModifier));
    const QString title = App::Title();
    switch (action) {
    case KeyAction::None:
        return false;
    case KeyAction::ShowProjectNumber:
        cv::ShowMessage(QStringLiteral("The project number is: ") + QString::number(ProjectState.ProjectNumber),
            cv::PromptIcon::Information, title);
        return true;
    case KeyAction::ExploreProject:
        cv::ExploreFolder(mdlRaredo::GetFolder(mdlRaredo::CurrentProjectFolderKind, CurrentProject));
        return true;
    case KeyAction::ShowCommandLine:
        cv::ShowMessage(QStringLiteral("Parms: ") + mdlRaredo::CommandLine(), cv::PromptIcon::None, title);
        return true;
    case KeyAction::ToggleLogging:
        mdlRaredo::LoggingMode = !mdlRaredo::LoggingMode;
        cv::ShowMessage(QStringLiteral("Logging mode is now ")
                + (mdlRaredo::LoggingMode ? QStringLiteral("On") : QStringLiteral("Off")),
            cv::PromptIcon::Information, title);
        return true;
    case KeyAction::OpenErrorLog: {
        const QString log = Module3::GetDataFolder(1) + QStringLiteral("errorlog.txt");
        if (mdlKNVL::FileExists(log))
            mdlKNVL::RunFile(log);
        else
            cv::ShowMessage(QStringLiteral("No log file found."), cv::PromptIcon::Information, title);
        return true;
    }
    case KeyAction::ToggleDebug:
        mdlKNVL::DebugMode = !mdlKNVL::DebugMode;
        cv::ShowMessage(mdlKNVL::DebugMode ? QStringLiteral("Debug mode on") : QStringLiteral("Debug mode off"),
            cv::PromptIcon::None, title);
        return true;
    case KeyAction::Fonts:
        // Without a designer nothing opens, but the key still counts as handled.
        if (MainWindowPeers::MenuDesigner* designer = MainWindowPeers::CurrentMenuDesigner())
            designer->ShowFonts();
        return true;
    case KeyAction::ImageLibrary:
        if (MainWindowPeers::MenuDesigner* designer = MainWindowPeers::CurrentMenuDesigner())
            designer->ShowImageLibrary();
        return true;
    case KeyAction::AskExit:
        // Any answer other than No leaves the program.
        if (cv::Ask(QStringLiteral("Exit?"), cv::PromptButtons::YesNo, cv::PromptIcon::Question, title)
            != cv::PromptAnswer::No)
            mnuExit_Click();
        return true;
    }
    return false;
}

bool frmMain::Form_KeyPress(const QString& text)
{
    // Compares the text typed, not the key, and is reached only for keys that Form_KeyDown did not
    // take.
    if (text != QLatin1String("9"))
        return false;
    cv::ShowMessage(QStringLiteral("hi"), cv::PromptIcon::None, App::Title());
    setWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
    return true;
}

// --- Resizing and closing -------------------------------------------------------------------

void frmMain::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // A resize in the normal state is taken as the end of a test run; one caused by minimising or
    // maximising is not.
    if (!(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)))
        mdlRaredo::TestRunning = false;
    mdlGeneralTheme::ApplyFormTheme(this);
}

void frmMain::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // Back to the normal state from minimised: a resize may not be reported.
    if (event->type() == QEvent::WindowStateChange && !(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)))
        mdlRaredo::TestRunning = false;
}

bool frmMain::CloseOtherWindows()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // Hidden and modal windows are left out; only visible, non-modal ones are asked to close.
        if (w == this || !w->isVisible() || w->isModal())
            continue;
        // A refusal counts only while the window is still visible: one that answers false but has
        // hidden itself is taken as closed. Windows closed before the refusal stay closed.
        if (!w->close() && w->isVisible())
            return false;
    }
    return true;
}

void frmMain::closeEvent(QCloseEvent* event)
{
    // A further close event, such as one sent while the application quits, must not ask the other
    // windows or write the settings again.
    if (m_unloaded) {
        QMainWindow::closeEvent(event);
        return;
    }
    // The other windows close first by their own steps (the organizer keeps
    // its folder list, an unsaved editor asks); a refusal keeps the program.
    if (!CloseOtherWindows()) {
        // The window stays open and nothing has been stored yet.
        event->ignore();
        return;
    }
    Form_Unload();
    QMainWindow::closeEvent(event);
    // Ends the event loop explicitly, so a window that CloseOtherWindows passed over does not keep
    // the program running.
    QCoreApplication::quit();
}

void frmMain::Form_Unload()
{
    // Set before the writes, so a close event that arrives during them takes the short way in
    // closeEvent.
    m_unloaded = true;
    // Errors are ignored: the window closes whatever the store says.
    const QString app = App::Title();
    // Written even when no project is open; the number is then negative, such as -1.
    cv::Settings().write(app, app, QStringLiteral("LastOpenProject"), QString::number(ProjectState.ProjectNumber));
    cv::Settings().write(app, app, QStringLiteral("LastVolumeSet"), QString::number(mdlRaredo::CurrentVolume));
}
