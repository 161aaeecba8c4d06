/*
 * Runs the main window: it builds the widgets, reads a genealogy file into m_collection and hands
 * that collection to the panels and the navigator as a plain pointer. The form owns the collection
 * and the sort iterators made over it, so each user must let go before it is freed, as OpenFile()
 * and Shutdown() do. IndScrollLite holds the current individual; panels ask it to move, and its
 * change signal refreshes the visible tab. m_loading marks a read in progress and keeps a second
 * open, the finders and closing away from a half-read file.
 */
#include "TMainForm.h"

#include "FeaturesPage.h"
#include "FileStatus.h"
#include "FinderSearch.h"
#include "GedcomAssociation.h"
#include "LinkLabel.h"
#include "LinkOpener.h"
#include "MailingListsPage.h"
#include "MakerAddresses.h"
#include "ModalRunner.h"
#include "PendingMessages.h"
#include "Prompt.h"
#include "QuickHelpEntries.h"
#include "ReaderFactory.h"
#include "ScreenHelpers.h"
#include "TAboutBox.h"
#include "TInitHelpDialog.h"
#include "TNetDirect.h"
#include "TOptionsDlg.h"
#include "TSuggestDlg.h"
#include "TWFindDlg.h"
#include "TdlgQuickFind.h"
#include "TextHelpers.h"
#include "UpdateSchedule.h"
#include "ViewerError.h"
#include "ViewerPictures.h"
#include "WABSCollection.h"
#include "WColSortIterator.h"
#include "WFamPanel.h"
#include "WGenPanel.h"
#include "WIndPanel.h"
#include "WIndScrollLite.h"
#include "WOptions.h"
#include "WaitDialog.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStorageInfo>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

const QString kCaption = QStringLiteral("Brackwater Stirpex Lite 1.09");

// The order must match the tab texts and the pages added to NBTabs in BuildMiddle(), because
// SelectTab() uses the tab's index for the stack unchanged. The index is also stored as LastTab,
// so reordering changes what a saved value opens.
enum Page { GeneralPage, IndividualPage, FamilyPage, FeaturesPageIndex, MailingListsPageIndex };

// Narrows what the file list shows; kOpenFilter repeats the same seven patterns and has to be kept
// in step. OpenFile() does not look at the extension, so a dropped or command-line file is judged
// by its reader alone.
const char* const kFileMask[] = {"*.ged", "*.sub", "*.xxx", "*.paf", "*.tmg", "*.ftw", "*.fdb"};

const QString kOpenFilter
    = QStringLiteral("All Files (*.ged *.paf *.sub *.tmg *.fdb *.ftw *.xxx);;GEDCOM (*.ged);;PAF (*.paf);;"
                     "Temple Submission File (*.sub *.xxx);;The Master Genealogist (*.tmg);;Brinmoor (*.fdb);;"
                     "Raredo Tree Maker (*.ftw)");

} // namespace

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent)
{
    setWindowIcon(sx::ProgramIcon());
    // The menus come first because BuildToolBar() puts their actions on its buttons. All parts
    // must exist before the splitter below takes panLeft and PanMiddle.
    BuildMenus();
    BuildToolBar();
    BuildMiddle();
    BuildFilePanel();
    BuildStatusBar();

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(panToolBar);
    Splitter1 = new QSplitter(Qt::Horizontal);
    Splitter1->addWidget(panLeft);
    Splitter1->addWidget(PanMiddle);
    Splitter1->setStretchFactor(0, 0);
    Splitter1->setStretchFactor(1, 1);
    Splitter1->setSizes({130, 800});
    Splitter1->setChildrenCollapsible(false);
    layout->addWidget(Splitter1, 1);
    setCentralWidget(central);
    resize(800, 600);

    ImportTimer = new QTimer(this);
    ImportTimer->setInterval(250);
    connect(ImportTimer, &QTimer::timeout, this, &TMainForm::ImportTimerTick);
    ImportTimer->start();

    // Steps of the form's creation, in order.
    CheckGedcomAssociation();
    setAcceptDrops(true);
    setWindowTitle(kCaption);
    m_currentFile.clear();
    FeaturesPage->pcFeatures->setCurrentIndex(0);
    FeaturesPage->LoadFeatureText();
    IndPanel->SetChronological(WOptions::GetBool(WOpt::Chrono));
    IndPanel->SetTMGSentence(WOptions::GetBool(WOpt::TMGTagSent));
    const QString lastDir = WOptions::GetString(WOpt::LastDir);
    SetDirectory(lastDir.isEmpty() ? QDir::currentPath() : lastDir);
    ApplyDisplayOptions();
    const int lastTab = WOptions::GetInt(WOpt::LastTab);
    // A stored tab outside the present range falls back to the first: with five tabs, 4 is kept,
    // while 5 or -1 becomes 0.
    TCMain->setCurrentIndex(lastTab >= 0 && lastTab < TCMain->count() ? lastTab : 0);
    // setCurrentIndex() sends no signal when the index stays the same, as it does for tab 0 here,
    // so the page is selected directly as well.
    SelectTab(TCMain->currentIndex());
    // Has to exist before the update check below, since Freshen1Click() returns without doing
    // anything when it is null.
    m_netDirect = std::make_unique<TNetDirect>();

    if (WOptions::GetBool(WOpt::CheckUpdates)
        && sx::UpdateCheckDue(WOptions::GetString(WOpt::LastUpdate), WOptions::GetInt(WOpt::UpdatePeriod),
            QDateTime::currentDateTime())) {
        Freshen1Click();
        // The date is stored whatever the user answered, so a No also postpones the next question
        // by a full period.
        WOptions::SetDate(WOpt::LastUpdate, QDate::currentDate());
    }
    UpdateActions();
}

// Covers a form destroyed without a close event. After a normal close Shutdown() has already run
// and returns at once. FormClose() is not called from here, so the last file and individual are
// stored only on a real close.
TMainForm::~TMainForm()
{
    Shutdown();
}

void TMainForm::BuildMenus()
{
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    ActTopBoolOpen = file->addAction(QStringLiteral("&Open"), this, &TMainForm::OpenClick);
    ActTopBoolOpen->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    ActExit = file->addAction(QStringLiteral("E&xit"), this, &QWidget::close);

    QMenu* edit = menuBar()->addMenu(QStringLiteral("Edit"));
    actToolBarQuickFind = edit->addAction(QStringLiteral("Quick Find"), this, &TMainForm::QuickFindClick);
    actToolBarQuickFind->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    ActToolBarFind = edit->addAction(QStringLiteral("Advanced Find"), this, &TMainForm::AdvancedFindClick);
    ActToolBarFind->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));

    QMenu* tools = menuBar()->addMenu(QStringLiteral("Tools"));
    ActOptions = tools->addAction(QStringLiteral("Options..."), this, &TMainForm::OptionsClick);
    ActOptions->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_J));
    ActCheckUpdates = tools->addAction(QStringLiteral("Check for Updates"), this, &TMainForm::Freshen1Click);

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    ActResetQuickHelp
        = help->addAction(QStringLiteral("Reset Quick Help Dialog Boxes"), this, &TMainForm::ResetQuickHelpClick);
    ActEmailFriend = help->addAction(QStringLiteral("Email a Friend..."), this, &TMainForm::EmailFriendClick);
    // Without the maker's address the message would point nowhere.
    ActEmailFriend->setVisible(!sx::MakerAddressOf(sx::MakerAddress::WebSite).isEmpty());
    ActSuggestion = help->addAction(QStringLiteral("Make a Suggestion"), this, &TMainForm::SuggestionClick);
    ActAbout = help->addAction(QStringLiteral("&About..."), this, &TMainForm::AboutClick);

    // These three actions belong to the tool bar only. Their lambdas read IndScrollLite and
    // panLeft when triggered, which is why they can be connected before those widgets are created.
    ActToolBarGoBack = new QAction(QStringLiteral("Back"), this);
    ActToolBarGoBack->setToolTip(QStringLiteral("Back"));
    connect(ActToolBarGoBack, &QAction::triggered, this, [this] { IndScrollLite->Back(); });
    ActToolBarGoForward = new QAction(QStringLiteral("Forward"), this);
    ActToolBarGoForward->setToolTip(QStringLiteral("Forward"));
    connect(ActToolBarGoForward, &QAction::triggered, this, [this] { IndScrollLite->Forward(); });
    ActFileDirectory = new QAction(QStringLiteral("File Directory"), this);
    ActFileDirectory->setToolTip(QStringLiteral("File Directory"));
    connect(ActFileDirectory, &QAction::triggered, this, [this] { panLeft->setVisible(!panLeft->isVisible()); });
}

void TMainForm::BuildToolBar()
{
    panToolBar = new QWidget;
    panToolBar->setFixedHeight(29);
    auto* layout = new QHBoxLayout(panToolBar);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    // setDefaultAction() ties the button to its action's icon, hint and enabled state, so
    // UpdateActions() has to switch only the actions. The action must therefore get its texts
    // before or through the action itself, not on the button.
    auto button = [this, layout](QAction* action, QStyle::StandardPixmap icon) {
        auto* b = new QToolButton(panToolBar);
        action->setIcon(style()->standardIcon(icon));
        b->setDefaultAction(action);
        b->setAutoRaise(true);
        b->setFixedSize(25, 25);
        layout->addWidget(b);
        return b;
    };
    btnOpen = button(ActTopBoolOpen, QStyle::SP_DialogOpenButton);
    layout->addSpacing(6);
    btnBack = button(ActToolBarGoBack, QStyle::SP_ArrowBack);
    btnForward = button(ActToolBarGoForward, QStyle::SP_ArrowForward);
    layout->addSpacing(6);
    tbutFile = button(ActFileDirectory, QStyle::SP_DirIcon);
    layout->addSpacing(6);
    btnQuickFind = button(actToolBarQuickFind, QStyle::SP_FileDialogContentsView);
    btnFind = button(ActToolBarFind, QStyle::SP_FileDialogDetailedView);
    layout->addStretch(1);
    urlWebsite = new sx::LinkLabel(
        QStringLiteral("Stirpex Website"), sx::MakerAddressOf(sx::MakerAddress::WebSite), panToolBar);
    layout->addWidget(urlWebsite);
    layout->addSpacing(20);
}

void TMainForm::BuildFilePanel()
{
    panLeft = new QWidget;
    panLeft->setMinimumWidth(60);
    panLeft->resize(130, 400);
    Panel2 = new QWidget(panLeft);
    Panel2->setFixedHeight(20);
    auto* header = new QHBoxLayout(Panel2);
    header->setContentsMargins(3, 0, 3, 0);
    auto* title = new QLabel(QStringLiteral("Directory"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    header->addWidget(title);
    header->addStretch(1);
    SBLeftDir = new QToolButton;
    SBLeftDir->setAutoRaise(true);
    SBLeftDir->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    SBLeftDir->setFixedSize(16, 16);
    SBLeftDir->setToolTip(QStringLiteral("Close"));
    header->addWidget(SBLeftDir);
    connect(SBLeftDir, &QToolButton::clicked, this, [this] { panLeft->hide(); });

    PanLeftDir = new QWidget(panLeft);
    DriveComboBox = new QComboBox;
    // The root and home folders are offered first; a mounted volume is added only when it is ready
    // and not already in the list, so the root volume does not appear twice.
    QStringList roots {QDir::rootPath(), QDir::homePath()};
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (volume.isValid() && volume.isReady() && !roots.contains(volume.rootPath()))
            roots << volume.rootPath();
    }
    DriveComboBox->addItems(roots);

    m_dirModel = new QFileSystemModel(this);
    m_dirModel->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    m_dirModel->setRootPath(QDir::rootPath());
    DirectoryListBox = new QTreeView;
    DirectoryListBox->setModel(m_dirModel);
    DirectoryListBox->setHeaderHidden(true);
    // Column 0 holds the name; the size, type and date columns are hidden to leave a plain folder
    // tree.
    for (int c = 1; c < m_dirModel->columnCount(); ++c)
        DirectoryListBox->hideColumn(c);

    m_fileModel = new QFileSystemModel(this);
    m_fileModel->setFilter(QDir::Files);
    QStringList mask;
    for (const char* m : kFileMask)
        mask << QLatin1String(m);
    m_fileModel->setNameFilters(mask);
    // Files that do not match the mask are hidden; with the default setting they would stay in the
    // list greyed out.
    m_fileModel->setNameFilterDisables(false);
    FileListBox = new QListView;
    FileListBox->setModel(m_fileModel);

    auto* dirLayout = new QVBoxLayout(PanLeftDir);
    dirLayout->setContentsMargins(3, 3, 4, 3);
    dirLayout->setSpacing(3);
    dirLayout->addWidget(DriveComboBox);
    dirLayout->addWidget(DirectoryListBox, 1);
    dirLayout->addWidget(FileListBox, 1);
    auto* left = new QVBoxLayout(panLeft);
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(0);
    left->addWidget(Panel2);
    left->addWidget(PanLeftDir, 1);

    connect(DriveComboBox, &QComboBox::textActivated, this, &TMainForm::SetDirectory);
    connect(DirectoryListBox->selectionModel(), &QItemSelectionModel::currentChanged, this,
        [this](const QModelIndex& current) {
            // setRootPath() returns the index of the folder it was given, so one call both loads
            // the folder into the file model and tells the list what to show.
            if (current.isValid())
                FileListBox->setRootIndex(m_fileModel->setRootPath(m_dirModel->filePath(current)));
        });
    // Bound to both clicked and activated, so one double-click can call it twice. Once the file is
    // open, the second call ends in OpenFile() because the path equals m_currentFile.
    auto openSelected = [this](const QModelIndex& index) {
        if (m_loading || !index.isValid())
            return;
        OpenFile(m_fileModel->filePath(index));
        FileListBox->setFocus();
    };
    connect(FileListBox, &QListView::clicked, this, openSelected);
    connect(FileListBox, &QListView::activated, this, openSelected);
}

// Moves the tree and the file list to a folder; a path the model does not know leaves both as they
// were. The list is set directly too, because selecting the folder that is already current sends
// no currentChanged.
void TMainForm::SetDirectory(const QString& path)
{
    const QModelIndex index = m_dirModel->index(path);
    if (!index.isValid())
        return;
    DirectoryListBox->setCurrentIndex(index);
    DirectoryListBox->scrollTo(index);
    FileListBox->setRootIndex(m_fileModel->setRootPath(path));
}

QString TMainForm::Directory() const
{
    const QModelIndex index = DirectoryListBox->currentIndex();
    return index.isValid() ? m_dirModel->filePath(index) : QString();
}

void TMainForm::BuildMiddle()
{
    PanMiddle = new QWidget;
    PanScrollBar = new QWidget;
    IndScrollLite = new WIndScrollLite(PanScrollBar);
    auto* bar = new QVBoxLayout(PanScrollBar);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->addWidget(IndScrollLite);

    TCMain = new QTabBar;
    TCMain->setExpanding(false);
    for (const char* t : {"General", "Individual", "Family", "Stirpex Features", "Mailing Lists"})
        TCMain->addTab(QLatin1String(t));
    NBTabs = new QStackedWidget;
    // The pages are added below in the order of the Page enum, which the tab texts above follow as
    // well.
    GenPanel = new WGenPanel(NBTabs);
    IndPanel = new WIndPanel(NBTabs);
    FamPanel = new WFamPanel(NBTabs);
    FeaturesPage = new sx::FeaturesPage(NBTabs);
    MailingListsPage = new sx::MailingListsPage(NBTabs);
    for (QWidget* page : std::initializer_list<QWidget*> {GenPanel, IndPanel, FamPanel, FeaturesPage, MailingListsPage})
        NBTabs->addWidget(page);

    auto* layout = new QVBoxLayout(PanMiddle);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(PanScrollBar);
    layout->addWidget(TCMain);
    layout->addWidget(NBTabs, 1);

    // Connected only after the tabs and pages exist: adding the first tab to a QTabBar already
    // sends currentChanged, and SelectTab() would then run without its panels.
    connect(TCMain, &QTabBar::currentChanged, this, &TMainForm::SelectTab);
    connect(IndScrollLite, &WIndScrollLite::OnChange, this, &TMainForm::NavigatorChanged);
    // A panel never switches individuals by itself. It reports a request, the navigator goes
    // there, and the navigator's OnChange brings the new individual back to the visible panel
    // through RefreshActiveTab(). This keeps the Back and Forward history in one place.
    connect(
        IndPanel, &WABSPanel::OnIndexChange, this, [this] { IndScrollLite->GoTo(IndPanel->RequestedIndividual()); });
    connect(
        FamPanel, &WABSPanel::OnIndexChange, this, [this] { IndScrollLite->GoTo(FamPanel->RequestedIndividual()); });
    connect(IndPanel, &WIndPanel::OnChronoChange, this,
        [this] { WOptions::SetBool(WOpt::Chrono, IndPanel->Chronological()); });
    connect(IndPanel, &WIndPanel::OnTMGSentChange, this, [this] {
        WOptions::SetBool(WOpt::TMGTagSent, IndPanel->TMGSentence());
        RefreshActiveTab();
    });
}

void TMainForm::BuildStatusBar()
{
    // One width is needed for each status panel. The first is only a minimum, as that panel
    // stretches to hold messages; the others are fixed and show the counts.
    const int widths[StatusPanelCount] = {100, 60, 60, 60, 70};
    for (int i = 0; i < StatusPanelCount; ++i) {
        auto* panel = new QLabel;
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        panel->setMinimumWidth(widths[i]);
        if (i == 0)
            statusBar()->addWidget(panel, 1);
        else {
            panel->setFixedWidth(widths[i]);
            statusBar()->addPermanentWidget(panel);
        }
        StatusPanels[static_cast<size_t>(i)] = panel;
    }
}

QString TMainForm::StatusText(int panel) const
{
    return panel >= 0 && panel < StatusPanelCount ? StatusPanels[static_cast<size_t>(panel)]->text() : QString();
}

// The panel number must lie between 0 and StatusPanelCount - 1; unlike StatusText(), this indexes
// the array directly.
void TMainForm::SetStatus(int panel, const QString& text)
{
    StatusPanels[static_cast<size_t>(panel)]->setText(text);
}

void TMainForm::ClearCountPanels()
{
    for (int p = 1; p < StatusPanelCount; ++p)
        SetStatus(p, QString());
}

// Places and shows the window, then opens a file. A file from the command line takes precedence,
// and in that case the last file and last individual are not restored.
void TMainForm::StartUp(const QString& commandLineFile)
{
    const QScreen* screen = QApplication::primaryScreen();
    m_placement = sx::LoadWindowPlacement(screen ? screen->size() : QSize(1024, 768), false);
    const QRect normal = m_placement.NormalRect();
    // A stored rectangle without width or height is ignored, which leaves the 800 by 600 size from
    // the constructor.
    if (normal.width() > 0 && normal.height() > 0)
        setGeometry(normal);
    if (m_placement.showCmd == sx::WindowPlacement::ShowMaximized)
        showMaximized();
    else if (m_placement.showCmd == sx::WindowPlacement::ShowMinimized)
        showMinimized();
    else
        show();
    ShowQuickHelp(1);
    if (!commandLineFile.isEmpty()) {
        OpenFile(commandLineFile);
        return;
    }
    const QString last = WOptions::GetString(WOpt::File1);
    if (WOptions::GetBool(WOpt::LoadLastFile) && !last.isEmpty()) {
        // A last file that can no longer be opened is dropped from the recent files, so it is not
        // tried again at each start.
        if (!OpenFile(last))
            WOptions::RemoveRecentFile(last);
        RefreshActiveTab();
        IndScrollLite->GoTo(WOptions::GetInt(WOpt::LastID));
    }
}

// Replaces the open collection with the one read from path. True also covers calls that do
// nothing: a read in progress, an empty path, or the file that is already open. So true alone does
// not mean that a file was read, and asking for the current file does not reload it. A path that
// is not an existing file returns false before anything is touched, and the open file stays.
bool TMainForm::OpenFile(const QString& path)
{
    if (m_loading || path.isEmpty() || path == m_currentFile)
        return true;
    if (!QFileInfo(path).isFile()) {
        sx::ShowMessage(
            QStringLiteral("The file: ") + path + QStringLiteral("\ndoes not exist.  Please select another file."));
        return false;
    }
    // Set before the read, and cleared again by failed(), so a file that could not be read can be
    // tried again.
    m_currentFile = path;
    // The iterators were made over the old collection and have to go before it does.
    FreeSortIterators();
    sx::BusyCursor(true);
    if (m_collection) {
        // Each holder of the plain pointer is cleared before reset() destroys the collection; any
        // one left out would keep a dangling pointer.
        IndScrollLite->SetCollection(nullptr);
        IndPanel->SetCollection(nullptr);
        FamPanel->SetCollection(nullptr);
        GenPanel->SetCollection(nullptr);
        m_collection.reset();
        setWindowTitle(kCaption);
    }
    GenPanel->SetFileName(path);
    // The first tick comes after a second, so a short read ends without a progress text; once a
    // collection exists, ImportTimerTick() shortens the interval to 250 ms.
    ImportTimer->setInterval(1000);
    ImportTimer->start();
    // Disabling the middle panel and setting m_loading keep the user from working on a half-read
    // collection, or starting another read, if events are handled while the reader runs.
    PanMiddle->setEnabled(false);
    m_loadClock.start();
    m_loading = true;
    UpdateActions();
    sx::ShowWaitDialog(QStringLiteral("Reading.  Please Wait..."), false, true, nullptr);

    // The single way out of a failed read: it drops the partial collection, undoes the busy state
    // and returns false for the caller to pass on. m_loading is cleared before the tab is
    // refreshed, and the wait dialog goes before the message appears. An empty message means that
    // Load() returned false, which ends the read without a word.
    auto failed = [this](const QString& message) {
        m_collection.reset();
        m_loading = false;
        sx::BusyCursor(false);
        sx::HideWaitDialog();
        if (!message.isEmpty())
            sx::ShowMessage(message);
        PanMiddle->setEnabled(true);
        RefreshActiveTab();
        m_currentFile.clear();
        setWindowTitle(kCaption);
        ClearCountPanels();
        SetStatus(0, QString());
        UpdateActions();
        // A close asked for during the read was refused and noted in m_closeAfterLoad. The zero
        // timer repeats it from the event loop, after OpenFile() has returned and no longer uses
        // the form's members.
        if (m_closeAfterLoad)
            QTimer::singleShot(0, this, &QWidget::close);
        return false;
    };

    bool loaded = false;
    qint64 importMs = 0;
    // A file read as far as it goes (a damaged one) says so once it is shown.
    QString readWarning;
    try {
        QString message;
        // message serves two cases: with a null result it gives the reason for the failure, with a
        // collection it is a warning kept in readWarning until the file is on screen.
        m_collection = sx::OpenGenealogyFile(path, message);
        if (!m_collection)
            return failed(message.isEmpty() ? QStringLiteral("Unknown file format") : message);
        readWarning = message;
        loaded = m_collection->Load();
        // The wait dialog goes before AfterLoad() runs; a failed load leaves it to failed() to
        // hide.
        if (loaded)
            sx::HideWaitDialog();
        if (loaded)
            m_collection->AfterLoad();
        // The reading ends here; the tabs' refreshes below may show a modal
        // Quick Help box, whose wait is no part of it.
        importMs = m_loadClock.elapsed();
    } catch (const sx::ViewerError& e) {
        return failed(e.message());
    } catch (const std::exception& e) {
        return failed(QString::fromLocal8Bit(e.what()));
    }
    if (!loaded)
        return failed(QString());

    // Cleared before the direct ImportTimerTick() call below, which then empties status panel 0
    // instead of writing the "Analyzing" text again. The timer is stopped first, and setInterval()
    // inside the tick does not restart a stopped timer.
    m_loading = false;
    PanMiddle->setEnabled(true);
    ImportTimer->stop();
    ImportTimerTick();
    GenPanel->SetImportTime(sx::ImportTimeText(importMs));
    // The panels get the collection before the navigator does, because a change reported by the
    // navigator runs RefreshActiveTab(), which passes an individual on to the visible panel.
    IndPanel->SetCollection(m_collection.get());
    FamPanel->SetCollection(m_collection.get());
    GenPanel->SetCollection(m_collection.get());
    GenPanel->SetFileName(path);
    IndScrollLite->SetCollection(m_collection.get());
    const QStringList counts = sx::StatusCountTexts(m_collection.get());
    // Panel 0 is the message panel, so the counts are shifted by one: panel 1 shows counts[0],
    // panel 2 shows counts[1]. There must be at least StatusPanelCount - 1 texts.
    for (int p = 1; p < StatusPanelCount; ++p)
        SetStatus(p, counts[p - 1]);
    sx::BusyCursor(false);
    setWindowTitle(kCaption + QStringLiteral(" - ") + path);
    UpdateActions();
    if (!readWarning.isEmpty())
        sx::ShowMessage(readWarning);
    if (m_closeAfterLoad)
        QTimer::singleShot(0, this, &QWidget::close);
    return true;
}

// Runs from the timer and once directly at the end of OpenFile(). Without a collection it changes
// nothing, so ticks before a reader exists are without effect.
void TMainForm::ImportTimerTick()
{
    if (!m_collection)
        return;
    ImportTimer->setInterval(250);
    SetStatus(0, m_loading ? QStringLiteral("(Analyzing - Please Wait...)") : QString());
    const QStringList counts = sx::StatusCountTexts(m_collection.get());
    for (int p = 1; p < StatusPanelCount; ++p)
        SetStatus(p, counts[p - 1]);
}

void TMainForm::SelectTab(int index)
{
    NBTabs->setCurrentIndex(index);
    RefreshActiveTab();
    WOptions::SetInt(WOpt::LastTab, index);
}

// Passes the navigator's individual to the visible person page only; a hidden page catches up when
// SelectTab() brings it forward. Quick Help entries 2, 3 and 4 belong to the first three tabs and
// wait until a file is fully read, while entry 1 is shown by StartUp().
void TMainForm::RefreshActiveTab()
{
    const bool fileOpen = m_collection && !m_loading;
    switch (NBTabs->currentIndex()) {
    case GeneralPage:
        if (fileOpen)
            ShowQuickHelp(2);
        break;
    case IndividualPage:
        IndPanel->SetActiveIndividual(IndScrollLite->CurrentIndividual());
        if (fileOpen)
            ShowQuickHelp(3);
        break;
    case FamilyPage:
        FamPanel->SetActiveIndividual(IndScrollLite->CurrentIndividual());
        if (fileOpen)
            ShowQuickHelp(4);
        break;
    default:
        break;
    }
}

void TMainForm::NavigatorChanged()
{
    RefreshActiveTab();
    UpdateActions();
}

// Has to be called after each change of m_collection, m_loading or the navigator's position, as
// the actions do not watch these themselves.
void TMainForm::UpdateActions()
{
    const bool fileOpen = m_collection && !m_loading;
    actToolBarQuickFind->setEnabled(fileOpen);
    ActToolBarFind->setEnabled(fileOpen);
    ActToolBarGoBack->setEnabled(IndScrollLite->CanGoBack());
    ActToolBarGoForward->setEnabled(IndScrollLite->CanGoForward());
}

// Copies the stored options into the panels without redrawing the tab by itself; OptionsClick()
// calls RefreshActiveTab() afterwards for that.
void TMainForm::ApplyDisplayOptions()
{
    const bool useLDS = WOptions::GetBool(WOpt::UseLDS);
    IndPanel->SetUseLDS(useLDS);
    IndPanel->SetChronological(WOptions::GetBool(WOpt::Chrono));
    IndPanel->SetTMGSentence(WOptions::GetBool(WOpt::TMGTagSent));
    FamPanel->SetUseLDS(useLDS);
    FamPanel->SetPopUps(WOptions::GetBool(WOpt::ShowIndHint));
    FamPanel->SetChrBurial(WOptions::GetBool(WOpt::FamBirChr));
}

// Shows an entry only when it has a flag option and both that flag and the general DispInitHelp
// switch are on. Closing the box turns off the entry's own flag, so it appears once; ticking its
// check box turns off the general switch and with it all other entries.
void TMainForm::ShowQuickHelp(int entry)
{
    const sx::QuickHelpEntry help = sx::QuickHelpEntryAt(entry);
    if (help.flagOption == 0 || !WOptions::GetBool(WOpt::DispInitHelp) || !WOptions::GetBool(help.flagOption))
        return;
    TInitHelpDialog dialog(this, QString(), help.text, help.title);
    sx::ExecModal(dialog);
    WOptions::SetBool(help.flagOption, false);
    WOptions::SetBool(WOpt::DispInitHelp, !dialog.StopFlag());
}

// Asks only while the GEDAssoc option is on and the program is not yet the default viewer. No
// turns the option off for good; Cancel changes nothing, so the question returns at the next
// start.
void TMainForm::CheckGedcomAssociation()
{
    if (!WOptions::GetBool(WOpt::GEDAssoc) || sx::IsDefaultGedcomViewer())
        return;
    sx::PromptRequest ask;
    ask.title = QStringLiteral("Brackwater Stirpex Lite");
    ask.text = QStringLiteral("Do you want Stirpex Lite to be the default viewer of GEDCOM files?\n"
                              "This means that when you double click on a GEDCOM file, Stirpex will open it\n\n"
                              "Press \"No\" to stop performing this check.\n"
                              "Press \"Cancel\" to skip this check for now.");
    ask.buttons = sx::PromptButtons::YesNoCancel;
    ask.icon = sx::PromptIcon::Question;
    ask.defaultAnswer = sx::PromptAnswer::Cancel;
    switch (sx::Ask(ask)) {
    case sx::PromptAnswer::Yes:
        // A failure leaves the desktop as it was; the question comes again.
        sx::RegisterGedcomViewer(QCoreApplication::applicationFilePath());
        break;
    case sx::PromptAnswer::No:
        WOptions::SetBool(WOpt::GEDAssoc, false);
        break;
    default:
        break;
    }
}

// Returns the iterator for kinds 2 to 5, made on first use and then kept, or null for another kind
// or when no file is open. Kind k uses slot k - 2: kind 3 takes slot 1 and, when sortNow is set,
// sorts by column 7. The form keeps ownership, so the pointer is valid only until
// FreeSortIterators().
WColSortIterator* TMainForm::GetSortIterator(int kind, bool sortNow)
{
    if (kind < 2 || kind > 5 || !m_collection)
        return nullptr;
    static constexpr int kColumns[4] = {2, 7, 6, 48};
    std::unique_ptr<WColSortIterator>& it = m_sortIterators[static_cast<size_t>(kind - 2)];
    sx::BusyCursor(true);
    if (!it)
        it = std::make_unique<WColSortIterator>(QString(), m_collection.get(), m_collection->PositionCount());
    if (sortNow)
        it->SortByColumn(kColumns[kind - 2]);
    sx::BusyCursor(false);
    return it.get();
}

void TMainForm::FreeSortIterators()
{
    for (auto& it : m_sortIterators)
        it.reset();
}

// Reached from the menu and, when a check is due, from the constructor. It asks first in both
// cases, and nothing is sent to m_netDirect without a Yes.
void TMainForm::Freshen1Click()
{
    sx::PromptRequest ask;
    ask.title = QStringLiteral("Brackwater Stirpex Lite - Updates and News");
    ask.text = QStringLiteral("Do you want Stirpex to check for updates and news?\n\n"
                              "An Internet connection is required for this check.\n"
                              "You can disable this feature by going to the Options Dialog Box");
    ask.buttons = sx::PromptButtons::YesNo;
    ask.icon = sx::PromptIcon::Question;
    ask.defaultAnswer = sx::PromptAnswer::No;
    if (sx::Ask(ask) != sx::PromptAnswer::Yes || !m_netDirect)
        return;
    m_netDirect->SetTitle(QStringLiteral("Brackwater Stirpex Lite Updates"));
    m_netDirect->SetURL(sx::MakerAddressOf(sx::MakerAddress::UpdateFile));
    m_netDirect->Show(QStringLiteral("STIRPEXLITE"), sx::ProgramVersion(), QStringLiteral("Stirpex"));
}

// Fills the four iterators for a finder dialog without sorting them, as sortNow is false. On false
// the structure is left untouched and the dialog must not be opened.
bool TMainForm::EnsureSortIterators(sx::FinderIterators& iterators)
{
    if (!m_collection || m_loading)
        return false;
    iterators.byId = GetSortIterator(2, false);
    iterators.bySurname = GetSortIterator(3, false);
    iterators.byGiven = GetSortIterator(4, false);
    iterators.byCustom = GetSortIterator(5, false);
    return true;
}

// The dialog borrows the iterators and the collection for the length of this call. It starts on
// the current individual, and only an accepted dialog moves the navigator.
void TMainForm::QuickFindClick()
{
    sx::FinderIterators iterators;
    if (!EnsureSortIterators(iterators))
        return;
    TdlgQuickFind dialog(this, iterators, m_collection.get());
    dialog.SetSelected(IndScrollLite->CurrentIndividual());
    if (sx::ExecModal(dialog) == QDialog::Accepted)
        IndScrollLite->GoTo(dialog.Selected());
}

void TMainForm::AdvancedFindClick()
{
    sx::FinderIterators iterators;
    if (!EnsureSortIterators(iterators))
        return;
    TWFindDlg dialog(this, iterators, m_collection.get());
    dialog.SetSelected(IndScrollLite->CurrentIndividual());
    if (sx::ExecModal(dialog) == QDialog::Accepted)
        IndScrollLite->GoTo(dialog.Selected());
}

void TMainForm::OptionsClick()
{
    TOptionsDlg dialog(this);
    if (sx::ExecModal(dialog) != QDialog::Accepted)
        return;
    // Store() comes first, because ApplyDisplayOptions() reads the values back from WOptions. The
    // tab and the navigator's caption are then redrawn with them.
    dialog.Store();
    WOptions::SaveChanged();
    ApplyDisplayOptions();
    RefreshActiveTab();
    IndScrollLite->RefreshCaption();
}

void TMainForm::SuggestionClick()
{
    TSuggestDlg dialog(this);
    sx::ExecModal(dialog);
}

void TMainForm::AboutClick()
{
    TAboutBox dialog(this);
    sx::ExecModal(dialog);
}

// Switches on the four entry flags and the general switch that ShowQuickHelp() tests. The refresh
// can bring up the current tab's box at once when a file is open.
void TMainForm::ResetQuickHelpClick()
{
    for (int option : {WOpt::IH1, WOpt::IH2, WOpt::IH3, WOpt::IH4})
        WOptions::SetBool(option, true);
    WOptions::SetBool(WOpt::DispInitHelp, true);
    RefreshActiveTab();
}

void TMainForm::EmailFriendClick()
{
    sx::OpenMailLink(sx::MailLinkToAnyone(QStringLiteral("Stirpex Lite"),
        QStringLiteral("Brackwater Stirpex Lite is available for free at ")
            + sx::MakerAddressOf(sx::MakerAddress::WebSite) + QLatin1Char('.')));
}

void TMainForm::OpenClick()
{
    const QString path
        = sx::ChooseOpenFile(this, QStringLiteral("Open"), WOptions::GetString(WOpt::OpenDir), kOpenFilter);
    if (path.isEmpty())
        return;
    // The folder is remembered before the file is read, so it is kept even when the read fails.
    // For "/data/trees/a.ged" the stored value is "/data/trees/".
    WOptions::SetString(WOpt::OpenDir, QFileInfo(path).absolutePath() + QLatin1Char('/'));
    OpenFile(path);
}

// Records the session for the next StartUp(): folder, file and individual. Without an open file it
// stores an empty name and 1, so the next start opens nothing.
void TMainForm::FormClose()
{
    WOptions::SetString(WOpt::LastDir, Directory());
    if (m_collection) {
        WOptions::SetString(WOpt::File1, m_currentFile);
        WOptions::SetInt(WOpt::LastID, IndScrollLite->CurrentIndividual());
    } else {
        WOptions::SetString(WOpt::File1, QString());
        WOptions::SetInt(WOpt::LastID, 1);
    }
}

// Saves the placement and releases the collection, once only: both closeEvent() and the destructor
// call it, and m_shutDown stops the second run.
void TMainForm::Shutdown()
{
    if (m_shutDown)
        return;
    m_shutDown = true;
    if (windowState() & Qt::WindowMaximized)
        m_placement.showCmd = sx::WindowPlacement::ShowMaximized;
    else if (windowState() & Qt::WindowMinimized)
        m_placement.showCmd = sx::WindowPlacement::ShowMinimized;
    else
        m_placement.showCmd = sx::WindowPlacement::ShowNormal;
    // normalGeometry() gives the size to return to from a maximized or minimized window;
    // geometry() stands in when it is not usable.
    const QRect normal = normalGeometry().isValid() && !normalGeometry().isEmpty() ? normalGeometry() : geometry();
    if (!normal.isEmpty()) {
        m_placement.left = normal.left();
        m_placement.top = normal.top();
        // Computed from the width because QRect::right() is one less: left 100 and width 800 give
        // 900 here, where right() would give 899.
        m_placement.right = normal.left() + normal.width();
        m_placement.bottom = normal.top() + normal.height();
    }
    sx::SaveWindowPlacement(m_placement);
    m_netDirect.reset();
    // The same order as in OpenFile(): the pointers and iterators over the collection are dropped
    // before it is destroyed. The options are written last and so include what FormClose() has
    // set.
    IndScrollLite->SetCollection(nullptr);
    IndPanel->SetCollection(nullptr);
    FamPanel->SetCollection(nullptr);
    GenPanel->SetCollection(nullptr);
    FreeSortIterators();
    m_collection.reset();
    WOptions::SaveChanged();
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    // Freeing the file while its reader runs would pull it from under the
    // reader: the read is cancelled and the window closes when it returns.
    if (m_loading) {
        // OpenFile() looks at this flag on both its successful and its failed way out and then
        // posts a new close(), which finds m_loading cleared.
        m_closeAfterLoad = true;
        sx::SetCancelRequested(true);
        event->ignore();
        return;
    }
    // FormClose() must run first: it reads m_collection and the navigator's individual, and
    // Shutdown() clears both.
    FormClose();
    Shutdown();
    event->accept();
}

// Accepts any drag that carries URLs; whether the first one is a local file is decided only in
// dropEvent().
void TMainForm::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TMainForm::dropEvent(QDropEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    // Only the first URL counts; further files in the same drop are ignored, and a first URL that
    // is not a local file opens nothing.
    if (!urls.isEmpty() && urls.first().isLocalFile()) {
        event->acceptProposedAction();
        OpenFile(urls.first().toLocalFile());
    }
}
