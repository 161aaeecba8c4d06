/*
 * Runs the Project Builder window: a folder tree, an item grid, task panels, menus and a toolbar,
 * as views over the lists that ProjectStore holds. User events arrive through callbacks, signals
 * or the event filter and go on to store commands, some by way of OrganizerPeers. The store's
 * lists then signal their changes, which update the tree and grid, and the store also calls this
 * window back as its host. Store rows and columns count from 1, grid model indexes from 0.
 * m_syncing keeps the two selections from echoing each other; m_loaded holds back handlers until
 * Form_Load has applied the settings.
 */
#include "frmOrganizer.h"
#include "AudioFile.h"
#include "AudioPlayer.h"

#include "ClipboardFileList.h"
#include "ControlTag.h"
#include "ErrorReport.h"
#include "FolderPictures.h"
#include "FolderTreeModel.h"
#include "FolderTreeView.h"
#include "ItemGridView.h"
#include "ImageList.h"
#include "ItemList.h"
#include "RaisedError.h"
#include "RichTextEditor.h"
#include "mdlFileFormat.h"
#include "ItemListModel.h"
#include "Module3.h"
#include "OrganizerPeers.h"
#include "OrganizerTasks.h"
#include "ProjectState.h"
#include "ProjectStore.h"
#include "Prompt.h"
#include "Scanner.h"
#include "ShellLaunch.h"
#include "TaskPanel.h"
#include "ThumbnailLoader.h"
#include "Twips.h"
#include "WaitPanel.h"
#include "frmGraphics.h"
#include "frmProductGraphics.h"
#include "frmUnexpected.h"
#include "mdlGeneralTheme.h"
#include "mdlKNVL.h"
#include "mdlKNVLForms.h"
#include "mdlKNVLShell.h"
#include "mdlRaredoErrorLog.h"
#include "mdlRaredoFolders.h"
#include "mdlRaredoLock.h"
#include "mdlRaredoSoundConversion.h"
#include "mdlRaredoStartup.h"
#include "mdlRaredoUtilities.h"
#include "mdlRaredoWait.h"
#include "mdlSettings.h"
#include "mdlToolbar.h"
#include "HelpKey.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QDateTime>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QHeaderView>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QUrl>

namespace {

constexpr int kHelpContext = 15;
// Client size in pixels that the fixed geometry in BuildControls is laid out for. The constructor
// adds the menu bar's height on top of it when it first sizes the window.
constexpr int kDesignWidth = 811;
constexpr int kDesignHeight = 569;
// Pixels; Form_Load converts both minimums to twips for FormMinWidth and FormMinHeight.
constexpr int kMinWidth = 784;
constexpr int kMinHeight = 432;
const QColor kDarkTeal(61, 94, 109);
const QColor kPaleGreyGreen(192, 207, 207);
const QColor kHoverGreen(126, 165, 159);

// The task panels' small font: the item panel's two groups share a narrow
// pane, so their captions are measured in it (Arial is Liberation Sans here).
QFont TaskPanelFont()
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(8);
    return f;
}

// The slot is a guarded pointer inside a function, so it exists from its first use and turns null
// by itself when the window is destroyed. Open depends on that to tell an open window from a
// closed one.
QPointer<frmOrganizer>& InstanceSlot()
{
    static QPointer<frmOrganizer> instance;
    return instance;
}

QLabel* NewLabel(QWidget* parent, const QString& name, const QString& text, const QRect& at, const QString& tag = {})
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setGeometry(at);
    if (!tag.isEmpty())
        cv::SetTag(l, tag);
    return l;
}

// An empty tag sets none, and an invalid colour leaves the panel without a background of its own.
// Auto fill has to be switched on together with the palette, or the Window colour would not be
// painted on a child widget.
QWidget* NewPanel(QWidget* parent, const QString& name, const QRect& at, const QString& tag, const QColor& back)
{
    auto* w = new QWidget(parent);
    w->setObjectName(name);
    w->setGeometry(at);
    if (!tag.isEmpty())
        cv::SetTag(w, tag);
    if (back.isValid()) {
        w->setAutoFillBackground(true);
        QPalette p = w->palette();
        p.setColor(QPalette::Window, back);
        w->setPalette(p);
    }
    return w;
}

// The buttons made here stay hidden but still matter: their enabled flags hold the state of the
// commands. CheckFolderEnables and CheckListEnables set the flags; MenuInput, the key handlers and
// the Folder menu's refresh read them.
QPushButton* HiddenButton(QWidget* parent, const QString& name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->hide();
    return b;
}

// Paints a node with its picture (selected picture while selected).
class FolderNodeDelegate final : public FolderLabelDelegate {
public:
    FolderNodeDelegate(QList<QPixmap> pictures, QObject* parent)
        : FolderLabelDelegate(parent)
        , m_pictures(std::move(pictures))
    {
    }
    // "Show Check boxes next to folders".
    bool showChecks = false;

protected:
    // Lets the base class fill the option first, then adjusts it: the check box is taken out when
    // checks are off, and the node's picture goes in as a 16 by 16 decoration. The selected state
    // decides which of the node's two picture numbers is read from the model.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        FolderLabelDelegate::initStyleOption(option, index);
        // Removing the indicator here hides the box without touching the model, so the check
        // states survive while the boxes are not shown.
        if (!showChecks)
            option->features &= ~QStyleOptionViewItem::HasCheckIndicator;
        const bool selected = option->state & QStyle::State_Selected;
        const int image = index.data(selected ? FolderTreeModel::SelectedImageRole : FolderTreeModel::ImageRole).toInt();
        // Picture numbers count from 1: number 1 is m_pictures[0]. A number of 0 or one past the
        // list leaves the option as the base class made it.
        if (image >= 1 && image <= m_pictures.size()) {
            option->icon = QIcon(m_pictures[image - 1]);
            option->features |= QStyleOptionViewItem::HasDecoration;
            option->decorationSize = QSize(16, 16);
        }
    }

private:
    QList<QPixmap> m_pictures;
};

// True when the text contains one of the four marker strings. lstFiles_CommitTitle uses it to
// decide whether a saved title has to be read back from the store.
bool HasRecordMarker(const QString& text)
{
    for (const char* m : {"&{", "}&", "!~{", "}~!"})
        if (text.contains(QLatin1String(m)))
            return true;
    return false;
}

} // namespace

// --- Opening ---------------------------------------------------------------------

frmOrganizer* frmOrganizer::Instance() { return InstanceSlot().data(); }

// Keeps to one window: an open one is shown, raised and activated instead of making a second.
// Without an open project, which a negative project number means here, the user is told and
// nullptr comes back, so callers must test the result. The constructor runs Form_Load, so a new
// window is already filled when it is first shown.
frmOrganizer* frmOrganizer::Open()
{
    if (frmOrganizer* open = Instance()) {
        open->show();
        open->raise();
        open->activateWindow();
        return open;
    }
    if (ProjectState.ProjectNumber < 0) {
        cv::ShowMessage(QStringLiteral("Please open or create a project first."), cv::PromptIcon::Information);
        return nullptr;
    }
    Options options;
    if (QScreen* screen = QGuiApplication::primaryScreen())
        options.screenSize = screen->size();
    auto* window = new frmOrganizer(options);
    // The window owns itself: a close that closeEvent accepts deletes it, and a refused close
    // leaves it alive. Callers must not delete the returned pointer or keep it unguarded.
    window->setAttribute(Qt::WA_DeleteOnClose);
    // The Build command sets the normal state once the window has loaded.
    window->setWindowState(window->windowState() & ~Qt::WindowMaximized);
    window->show();
    return window;
}

namespace {
// Passes the shared store commands on to this window's ProjectStore. It holds a plain reference,
// so it must be taken out of OrganizerPeers before the store goes; the window's destructor does
// that.
class StoreCommandsOverStore final : public OrganizerPeers::StoreCommands {
public:
    explicit StoreCommandsOverStore(ProjectStore& store) : m_store(store) {}
    void CopyItemsToDifferentFolder(const QString& folderKey, bool copy) override
    {
        m_store.CopyItemsToDifferentFolder(folderKey, copy);
    }
    void cmdRemoveItem_Click() override { m_store.cmdRemoveItem_Click(); }
    void cmdDeleteFolder_Click() override { m_store.cmdDeleteFolder_Click(); }
    void pctItemVert_Click(int index) override { m_store.pctItemVert_Click(index); }
    void mnuSort_Click() override { m_store.mnuSort_Click(); }

private:
    ProjectStore& m_store;
};

// The program's own conversion, progress in the wait window.
class ConverterOverSoundConversion final : public OrganizerPeers::SoundConverter {
public:
    QString ConvertToOGG(const QString& path) override { return mdlRaredo::ConvertToOGG(path, false); }
    QString ConvertToWAV(const QString& path) override { return mdlRaredo::ConvertToWAV(path, false); }
};
} // namespace

// The store receives *this as its host before a single widget exists, so it must not use the
// host's controls while it is being constructed. The body then installs the shared hooks and
// peers, builds the controls and menus and finally loads the form. The thumbnail loader's size is
// the thumbnail row height less 4.
frmOrganizer::frmOrganizer(const Options& options, QWidget* parent)
    : QMainWindow(parent)
    , m_options(options)
    , m_store(std::make_unique<ProjectStore>(*this))
    , m_loader(std::make_unique<ThumbnailLoader>(ItemList::ThumbnailRowHeight - 4))
    , m_images(std::make_unique<ImageLists>())
{
    setObjectName(QStringLiteral("frmOrganizer"));
    setWindowTitle(QStringLiteral("Project Builder"));
    InstanceSlot() = this;
    // These callbacks capture this and live outside the window, so the destructor has to clear
    // them; one left behind would call into a deleted object.
    OrganizerPeers::ItemFolderChangedHook() = [this](const QString& folder) { DesignerSavedIntoFolder(folder); };
    OrganizerPeers::OrganizerCommandsForDrops() = {[this] { mnuItemButtonFunction_Click(); },
        [this] { mnuAddPicFrontPage_Click(); }, [this] { mnuAddSlide_Click(); }};
    // An already installed store or converter is respected. m_storeCommands and m_converter stay
    // empty in that case, which tells the destructor that there is nothing of its own to take out.
    if (!OrganizerPeers::HasStore()) {
        m_storeCommands = std::make_unique<StoreCommandsOverStore>(*m_store);
        OrganizerPeers::SetStore(m_storeCommands.get());
    }
    if (!OrganizerPeers::HasConverter()) {
        m_converter = std::make_unique<ConverterOverSoundConversion>();
        OrganizerPeers::SetConverter(m_converter.get());
    }
    // Copied once, so editors registered later do not reach this store. A pointer may be null:
    // mnuAddSlideshow_Click tests SlideshowEditor before using it.
    const OrganizerPeers::StoreEditors& editors = OrganizerPeers::Editors();
    m_store->PicEdit = editors.picture;
    m_store->SlideshowEditor = editors.slideshow;
    m_store->ItemEditor = editors.item;
    m_store->SoundPanel = editors.sound;
    // The controls come before the menus, since BuildMenus connects cmdConvertToWMA. The size
    // needs the finished menu bar's height, and Form_Load uses the widgets, the menus and the
    // store together, so it stays last.
    BuildControls();
    BuildMenus();
    resize(kDesignWidth, kDesignHeight + menuBar()->sizeHint().height());
    Form_Load();
}

// Stops the timers first, then withdraws what outside code could still call: the hooks and the
// peers. The central widget is deleted by hand at the end, because members such as m_store are
// destroyed after this body but before QWidget deletes the remaining children; the views would
// otherwise outlive the lists they show.
frmOrganizer::~frmOrganizer()
{
    m_store->StopWatchTimers();
    mdlRaredo::SetCDBarHook() = nullptr;
    OrganizerPeers::ItemFolderChangedHook() = nullptr;
    OrganizerPeers::OrganizerCommandsForDrops() = {};
    if (m_scanner)
        m_scanner->Close();
    // Removed only while it is still the installed one. If another store was set in the meantime,
    // that one stays in place; the converter below is treated the same way.
    if (m_storeCommands && &OrganizerPeers::Store() == m_storeCommands.get())
        OrganizerPeers::SetStore(nullptr);
    if (m_converter && &OrganizerPeers::Converter() == m_converter.get())
        OrganizerPeers::SetConverter(nullptr);
    // Form_Unload has already reported the window as unloaded when it ran through; this covers a
    // window that is destroyed without such a close.
    if (!m_unloaded)
        mdlKNVL::FormUnloaded(this);
    // The views go before the store whose lists they show.
    delete centralWidget();
}

QString frmOrganizer::FolderPath() const { return m_store->FolderPath; }
QString frmOrganizer::CurrentFolderPath() const { return m_store->CurrentFolderPath; }

// Takes a store row, counted from 1, and builds the file's full path. FolderPath and
// CurrentFolderPath are joined as they are, while the slash before the file name is added here.
QString frmOrganizer::ItemPath(int row) const
{
    return m_store->FolderPath + m_store->CurrentFolderPath + QLatin1Char('/')
        + m_store->lstFiles.Cell(row, ItemList::colFilename);
}

// Shows a step of the start-up as a message box, and only when such messages are asked for.
// Form_Load passes its step numbers, so the last box seen tells how far loading got.
void frmOrganizer::Trace(const QString& what)
{
    if (mdlRaredo::StartupMessagesWanted())
        cv::ShowMessage(QStringLiteral("Build Project ") + what, cv::PromptIcon::Information);
}

// Runs the body and turns exceptions into error reports under the given procedure name. A
// RaisedError keeps its own number and description; other standard exceptions are reported as an
// invalid procedure call. Work done before the throw is not undone, and a return inside the body
// leaves the body, not the method that called RunGuarded.
void frmOrganizer::RunGuarded(const QString& procedure, const std::function<void()>& body)
{
    try {
        body();
    } catch (const cv::RaisedError& e) {
        cv::ReportError(procedure, static_cast<int>(e.number()), e.description());
    } catch (const std::exception& e) {
        cv::ReportError(procedure, cv::ErrInvalidProcedureCall, QString::fromUtf8(e.what()));
    }
}

void frmOrganizer::BuildControls()
{
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("frmOrganizerClient"));
    setCentralWidget(central);

    BuildToolbar();

    // Project-space bar.
    pgbCDSpace = new QProgressBar(central);
    pgbCDSpace->setObjectName(QStringLiteral("pgbCDSpace"));
    pgbCDSpace->setGeometry(560, 10, 190, 16);
    pgbCDSpace->setTextVisible(false);
    cv::SetTag(pgbCDSpace, QStringLiteral("AnchorR"));
    pgbCDSpace->installEventFilter(this);
    lblCDSpacePercent = NewLabel(central, QStringLiteral("lblCDSpacePercent"), QStringLiteral("0 %"),
        QRect(754, 8, 52, 20), QStringLiteral("AnchorR NeedHand"));
    lblCDSpacePercent->installEventFilter(this);

    // Folder side.
    Picture3 = NewPanel(central, QStringLiteral("Picture3"), QRect(8, 42, 230, 290),
        QStringLiteral("NeedsShadow AnchorT AnchorB"), Qt::white);
    NewLabel(Picture3, QStringLiteral("lblFolders"), QStringLiteral(" Folders"), QRect(4, 3, 200, 18))
        ->setStyleSheet(QStringLiteral("font-weight: bold; color: #3d5e6d;"));
    // Two objects share this name: the view made here and m_store->tvFolders, the tree data behind
    // it. FolderTreeModel links them, and nodes belong to the data side. The same holds for
    // lstFiles, the grid here and the item list in the store.
    tvFolders = new FolderTreeView(Picture3);
    tvFolders->setObjectName(QStringLiteral("tvFolders"));
    tvFolders->setGeometry(4, 24, 222, 262);
    cv::SetTag(tvFolders, QStringLiteral("AnchorT AnchorB"));
    m_treeModel = new FolderTreeModel(m_store->tvFolders, this);
    tvFolders->setModel(m_treeModel);
    auto* nodeDelegate = new FolderNodeDelegate(FolderPictures(), tvFolders);
    tvFolders->setItemDelegate(nodeDelegate);
    nodeDelegate->labelEdited = [this](const QString& text) { m_store->tvFolders_AfterLabelEdit(text, false); };
    tvFolders->installEventFilter(this);
    pctNoFolders = NewPanel(Picture3, QStringLiteral("pctNoFolders"), QRect(9, 110, 212, 60), QString(), Qt::white);
    lblNoFolders = NewLabel(pctNoFolders, QStringLiteral("lblNoFolders"), QString(), QRect(0, 0, 212, 60));
    lblNoFolders->setAlignment(Qt::AlignCenter);
    lblNoFolders->setStyleSheet(QStringLiteral("color: #3d5e6d; font-size: 13px;"));
    // More than a picture: whether this panel is hidden also serves as the "no folders" flag, read
    // by MenuInput and by a file drop on the grid. ShowNoFolders changes it.
    pctNoFolders->hide();

    TaskPanelFolders = new cv::TaskPanel(central);
    TaskPanelFolders->setObjectName(QStringLiteral("TaskPanelFolders"));
    TaskPanelFolders->setGeometry(8, 338, 230, 100);
    TaskPanelFolders->setFont(TaskPanelFont());
    cv::SetTag(TaskPanelFolders, QStringLiteral("AnchorB"));

    fraMoveFolder = NewPanel(central, QStringLiteral("fraMoveFolder"), QRect(8, 444, 230, 96),
        QStringLiteral("AnchorB"), kDarkTeal);
    NewLabel(fraMoveFolder, QStringLiteral("lblMoveFolder"), QStringLiteral("Move folder"), QRect(6, 4, 100, 16))
        ->setStyleSheet(QStringLiteral("color: white;"));
    // Index 0 is up or left, index 1 down or right, for the folder arrows and for the item arrows
    // further down. The positions are placeholders at 0, 0; Form_Load moves the four labels around
    // their frame.
    for (int i = 0; i < 2; ++i) {
        pctFolderVert[i] = NewLabel(fraMoveFolder, QStringLiteral("pctFolderVert_%1").arg(i), QString(),
            QRect(0, 0, 24, 24), QStringLiteral("NeedHand"));
        pctFolderHoriz[i] = NewLabel(fraMoveFolder, QStringLiteral("pctFolderHoriz_%1").arg(i), QString(),
            QRect(0, 0, 24, 24), QStringLiteral("NeedHand"));
        pctFolderVert[i]->installEventFilter(this);
        pctFolderHoriz[i]->installEventFilter(this);
    }

    // Item side.
    pctFiles = NewPanel(central, QStringLiteral("pctFiles"), QRect(246, 42, 557, 498),
        QStringLiteral("NeedsShadow AnchorR AnchorL AnchorT AnchorB"), Qt::white);
    lblItemsTitle = NewLabel(pctFiles, QStringLiteral("lblItemsTitle"), QStringLiteral("Items in Folder"),
        QRect(8, 4, 370, 20), QStringLiteral("AnchorR AnchorL"));
    lblItemsTitle->setStyleSheet(QStringLiteral("font-weight: bold; color: #3d5e6d;"));
    chkThumbnails = new QCheckBox(QStringLiteral("View Thumbnails in list"), pctFiles);
    chkThumbnails->setObjectName(QStringLiteral("chkThumbnails"));
    chkThumbnails->setGeometry(382, 4, 170, 20);
    cv::SetTag(chkThumbnails, QStringLiteral("AnchorR"));
    lblEditing = NewLabel(pctFiles, QStringLiteral("lblEditing"),
        QStringLiteral("You are editing the title.  When finished, press ENTER to save, or ESC to cancel."),
        QRect(8, 4, 500, 20));
    lblEditing->setStyleSheet(QStringLiteral("background: #fff6c8; color: #3d3d00;"));
    lblEditing->hide();

    lstFiles = new ItemGridView(pctFiles);
    lstFiles->setObjectName(QStringLiteral("lstFiles"));
    lstFiles->setGeometry(8, 28, 500, 222);
    cv::SetTag(lstFiles, QStringLiteral("AnchorR AnchorL AnchorT AnchorB"));
    // Two layers lie between the store and the grid: the list model reads the store's rows and
    // thumbnails, and the grid model stands on top of it. The view's indexes, its row count and
    // its selection belong to the grid model, whose count can differ from the store's for a while.
    m_listModel = new ItemListModel(m_store->lstFiles, m_store->Thumbnails, this);
    m_gridModel = new ItemGridModel(this);
    m_gridModel->setSourceModel(m_listModel);
    lstFiles->setModel(m_gridModel);
    m_gridDelegate = new ItemGridDelegate(*m_store, *m_loader, *m_images, lstFiles);
    lstFiles->setItemDelegate(m_gridDelegate);
    lstFiles->installEventFilter(this);
    {
        // Active and inactive get the same colours, so the selected rows look alike whether or not
        // the grid has the focus.
        QPalette p = lstFiles->palette();
        p.setColor(QPalette::Active, QPalette::Highlight, kPaleGreyGreen);
        p.setColor(QPalette::Inactive, QPalette::Highlight, kPaleGreyGreen);
        p.setColor(QPalette::Active, QPalette::HighlightedText, Qt::black);
        p.setColor(QPalette::Inactive, QPalette::HighlightedText, Qt::black);
        lstFiles->setPalette(p);
    }

    pctMoveItem = NewPanel(pctFiles, QStringLiteral("pctMoveItem"), QRect(514, 100, 36, 64),
        QStringLiteral("AnchorR"), kDarkTeal);
    for (int i = 0; i < 2; ++i) {
        pctItemVert[i] = NewLabel(pctMoveItem, QStringLiteral("pctItemVert_%1").arg(i), QString(),
            QRect(6, 6 + i * 28, 24, 24), QStringLiteral("NeedHand"));
        pctItemVert[i]->installEventFilter(this);
    }
    pctNoItems = NewLabel(pctFiles, QStringLiteral("pctNoItems"), QStringLiteral("(no items)"), QRect(0, 0, 120, 40));
    pctNoItems->setAlignment(Qt::AlignCenter);
    pctNoItems->setStyleSheet(QStringLiteral("background: white; color: #7a8a8a; border: 1px solid #c0cfcf;"));
    pctNoItems->hide();
    lblUnexpected = NewLabel(pctFiles, QStringLiteral("lblUnexpected"),
        QStringLiteral("Something unexpected was found in this folder.  Click here for details."), QRect(8, 250, 380, 16));
    lblUnexpected->setStyleSheet(QStringLiteral("color: #a03020; text-decoration: underline;"));
    lblUnexpected->hide();
    lblUnexpected->installEventFilter(this);
    Picture1 = NewPanel(pctFiles, QStringLiteral("Picture1"), QRect(398, 250, 110, 18), QStringLiteral("AnchorR AnchorB"),
        kPaleGreyGreen);
    lblItemCount = NewLabel(Picture1, QStringLiteral("lblItemCount"), QString(), QRect(0, 0, 110, 18));
    lblItemCount->setAlignment(Qt::AlignCenter);

    BuildPreviewPane(pctFiles);

    TaskPanelItem = new cv::TaskPanel(pctFiles);
    TaskPanelItem->setObjectName(QStringLiteral("TaskPanelItem"));
    TaskPanelItem->setGeometry(262, 272, 288, 222);
    TaskPanelItem->setFont(TaskPanelFont());
    TaskPanelItem->SetHorizontal(true);
    cv::SetTag(TaskPanelItem, QStringLiteral("AnchorB AnchorR AnchorL"));

    lblProjectsFolder = NewLabel(central, QStringLiteral("lblProjectsFolder"), QStringLiteral("Close Project Builder"),
        QRect(630, 546, 146, 18), QStringLiteral("AnchorB AnchorR NeedHand"));
    lblProjectsFolder->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblProjectsFolder->setAttribute(Qt::WA_Hover);
    lblProjectsFolder->installEventFilter(this);
    imgHelpSmall = NewLabel(central, QStringLiteral("imgHelpSmall"), QString(), QRect(782, 544, 22, 22),
        QStringLiteral("AnchorR AnchorB"));
    imgHelpSmall->installEventFilter(this);
    mdlRaredo::AddHelpKey(this, kHelpContext);

    cmdAddFolder = HiddenButton(central, QStringLiteral("cmdAddFolder"), QStringLiteral("&Add Folder"));
    cmdRenameFolder = HiddenButton(central, QStringLiteral("cmdRenameFolder"), QStringLiteral("&Rename"));
    cmdDeleteFolder = HiddenButton(central, QStringLiteral("cmdDeleteFolder"), QStringLiteral("&Delete"));
    cmdAddItem = HiddenButton(central, QStringLiteral("cmdAddItem"), QStringLiteral("Add Item..."));
    cmdDetails = HiddenButton(central, QStringLiteral("cmdDetails"), QStringLiteral("Details"));
    cmdRemoveItem = HiddenButton(central, QStringLiteral("cmdRemoveItem"), QStringLiteral("Delete"));

    m_wait = new cv::WaitPanel(this);
    m_wait->AttachTo(*this);

    // The tree's events.
    tvFolders->keyDown = [this](int key, Qt::KeyboardModifiers m) { return m_store->tvFolders_KeyDown(key, m); };
    tvFolders->dragOver = [this](const QMimeData* data, const QPoint& at) { return tvFolders_DragOver(data, at); };
    tvFolders->dragLeft = [this] { m_store->UnhighlightFolders(); };
    tvFolders->dropped = [this](const QMimeData* data, const QPoint& at) { tvFolders_Drop(data, at); };
    // The point comes in viewport coordinates and is handed on in window coordinates, the kind
    // that ShowFolderMenu maps to the screen.
    tvFolders->rightClick = [this](const QPoint& at) {
        FolderNode* node = FolderTreeModel::NodeAt(tvFolders->indexAt(at));
        m_store->tvFolders_RightClick(node, mapFromGlobal(tvFolders->viewport()->mapToGlobal(at)));
    };
    connect(tvFolders, &QTreeView::clicked, this, [this](const QModelIndex& index) {
        if (FolderNode* node = FolderTreeModel::NodeAt(index)) {
            m_store->tvFolders_NodeClick(node);
            CheckFolderEnables();
        }
    });
    // A model reset makes the tree view forget which nodes were open. The view was connected to
    // the model first, by setModel, so its own reset has run by now and the Expanded flag kept in
    // each store node can be applied again.
    connect(m_treeModel, &QAbstractItemModel::modelReset, this, [this] {
        for (FolderNode* node : m_store->tvFolders.PreOrder())
            tvFolders->setExpanded(m_treeModel->IndexOf(node), node->Expanded);
    });
    // The store's selection leads and the view follows. The selection model's signals are blocked
    // meanwhile, which also keeps the view from hearing of the change, so the viewport is
    // repainted explicitly afterwards.
    connect(&m_store->tvFolders, &FolderTree::selectionChanged, this, [this] {
        const QSignalBlocker block(tvFolders->selectionModel());
        if (FolderNode* node = m_store->tvFolders.Selected())
            tvFolders->selectionModel()->setCurrentIndex(
                m_treeModel->IndexOf(node), QItemSelectionModel::ClearAndSelect);
        else
            tvFolders->selectionModel()->clear();
        tvFolders->viewport()->update();
    });
    connect(&m_store->tvFolders, &FolderTree::stateChanged, this,
        [this] { tvFolders->setEnabled(m_store->tvFolders.Enabled()); });

    // The grid's events.
    lstFiles->keyDown = [this](int key, Qt::KeyboardModifiers m) { return lstFiles_KeyDown(key, m); };
    // Lists the keys the grid wants for itself; Ctrl+C and Ctrl+V are also shortcuts in the Item
    // menu. The modifiers must match exactly, so Ctrl+Shift+C is not claimed. lstFiles_KeyDown
    // carries out these same keys, and the two lists must be changed together.
    lstFiles->claimsKey = [](int key, Qt::KeyboardModifiers m) {
        if (m == Qt::ControlModifier)
            return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down
                || key == Qt::Key_V || key == Qt::Key_C || key == Qt::Key_W;
        if (m == Qt::ShiftModifier)
            return key == Qt::Key_Insert || key == Qt::Key_Delete;
        return false;
    };
    lstFiles->mouseDown = [this](Qt::MouseButton b, const QPoint& at, int row, int column) {
        lstFiles_MouseDown(b, at, row, column);
    };
    lstFiles->mouseUp = [this](Qt::MouseButton b, const QPoint& at, int row, int) { lstFiles_MouseUp(b, at, row); };
    lstFiles->doubleClick = [this](const QPoint& at, int row, int column) { lstFiles_DblClick(row, column, at); };
    lstFiles->dragData = [this] { return lstFiles_OLEStartDrag(); };
    lstFiles->dropped = [this](const QMimeData* data) { lstFiles_OLEDragDrop(data); };
    lstFiles->editEnded = [this](bool cancelled) { lstFiles_EditEnded(cancelled); };
    m_gridDelegate->requestEdit = [this](int row, int column) { return lstFiles_RequestEdit(row, column); };
    m_gridModel->commitTitle = [this](int row, const QString& text) { return lstFiles_CommitTitle(row, text); };

    ItemList& list = m_store->lstFiles;
    // The list was replaced as a whole. Heights and columns are applied before the selection is
    // copied over, and the preview follows later in one go. The loader is reset only for a
    // different folder, so reloading the same one does not reset it.
    connect(&list, &ItemList::rowsReset, this, [this] {
        // Another folder: its thumbnails start afresh (the entries renumber).
        if (m_store->CurrentFolderPath != m_thumbnailFolder) {
            m_thumbnailFolder = m_store->CurrentFolderPath;
            m_loader->Reset();
        }
        ApplyRowHeights();
        ApplyColumns();
        SyncGridFromList();
        PreviewFollowCurrentSoon();
    });
    // A row added or changed may bring the folder's first thumbnail (or take
    // its last): the thumbnail column follows at once.
    connect(&list, &ItemList::rowsAppended, this, [this](int first, int last) {
        // first and last are store rows, counted from 1, hence the r - 1 for the grid. Adding
        // store rows 4 to 6 sets the height of grid rows 3 to 5.
        for (int r = first; r <= last; ++r)
            lstFiles->setRowHeight(r - 1, m_store->lstFiles.RowHeight(r));
        ApplyThumbnailColumn();
    });
    connect(&list, &ItemList::rowChanged, this, [this](int row) {
        // The grid model may hold fewer rows than the store while a batch is gathered, so the row
        // is checked against it first. Comparing the heights avoids a needless new layout on each
        // changed cell.
        if (row <= m_gridModel->rowCount() && lstFiles->rowHeight(row - 1) != m_store->lstFiles.RowHeight(row))
            lstFiles->setRowHeight(row - 1, m_store->lstFiles.RowHeight(row));
        ApplyThumbnailColumn();
    });
    connect(&list, &ItemList::columnsChanged, this, [this] { ApplyColumns(); });
    connect(&list, &ItemList::currentCellChanged, this, [this] {
        if (m_syncing)
            return;
        SyncGridFromList();
        PreviewFollowCurrentSoon();
    });
    // Carries the user's selection from the grid to the store. A deselected range need not mean
    // that the row is no longer selected, so the selection model is asked about each row; newly
    // selected ranges then set their rows. m_syncing stays set meanwhile, and the list's
    // current-cell handler does nothing while it is.
    connect(lstFiles->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        [this](const QItemSelection& selected, const QItemSelection& deselected) {
            if (m_syncing)
                return;
            m_syncing = true;
            for (const QItemSelectionRange& r : deselected)
                for (int row = r.top(); row <= r.bottom(); ++row)
                    m_store->lstFiles.SetRowSelected(row + 1,
                        lstFiles->selectionModel()->isRowSelected(row, QModelIndex()));
            for (const QItemSelectionRange& r : selected)
                for (int row = r.top(); row <= r.bottom(); ++row)
                    m_store->lstFiles.SetRowSelected(row + 1, true);
            m_syncing = false;
        });
    // Carries the current cell from the grid to the store, adding 1 to row and column; 0, 0 stands
    // for no cell. lstFiles_CurCellChange runs after the flag is dropped, so if it moves the
    // store's current cell, the grid follows again.
    connect(lstFiles->selectionModel(), &QItemSelectionModel::currentChanged, this,
        [this](const QModelIndex& current, const QModelIndex&) {
            if (m_syncing)
                return;
            m_syncing = true;
            if (current.isValid())
                m_store->lstFiles.SetCurrentCell(current.row() + 1, current.column() + 1);
            else
                m_store->lstFiles.SetCurrentCell(0, 0);
            m_syncing = false;
            lstFiles_CurCellChange();
        });
    connect(m_loader.get(), &ThumbnailLoader::Ready, this, [this](int) { RepaintThumbnailsSoon(); });
    // Form_Load ticks this box from the saved setting, which also fires toggled. The flag keeps
    // that from refreshing the list and saving the setting before the window is loaded.
    connect(chkThumbnails, &QCheckBox::toggled, this, [this] {
        if (m_loaded)
            chkThumbnails_Click();
    });
}

// Connects one toolbar button: moving over it highlights it, pressing and releasing change its
// picture, and a click runs the given command. The click is dropped unless the button's own
// ToolbarEnabled says yes; EnableToolbar sets that state through mdlToolbar.
void frmOrganizer::ToolbarButtonEvents(cv::ToolbarPictureButton* button, std::function<void()> click)
{
    connect(button, &cv::ToolbarPictureButton::MouseMove, this,
        [this, button] { RunGuarded(QStringLiteral("Toolbar"), [&] { mdlToolbar::HighlightToolbarButton(*this, *button, false); }); });
    connect(button, &cv::ToolbarPictureButton::MouseDown, this,
        [this, button] { RunGuarded(QStringLiteral("Toolbar"), [&] { mdlToolbar::PressToolbarButton(*this, *button); }); });
    connect(button, &cv::ToolbarPictureButton::MouseUp, this,
        [this, button] { RunGuarded(QStringLiteral("Toolbar"), [&] { mdlToolbar::HighlightToolbarButton(*this, *button, true); }); });
    connect(button, &cv::ToolbarPictureButton::Click, this, [button, click = std::move(click)] {
        if (button->ToolbarEnabled())
            click();
    });
}

void frmOrganizer::EnableToolbar(cv::ToolbarPictureButton* button, bool enabled)
{
    RunGuarded(QStringLiteral("EnableToolbarButton"), [&] { mdlToolbar::EnableToolbarButton(*this, *button, enabled); });
}

namespace {
void NotYet(const QString& what)
{
    cv::ShowMessage(what + QStringLiteral(" is not available in this version yet."), cv::PromptIcon::Information);
}
} // namespace

// Loads the pictures before making the buttons, because each button looks up its normal picture
// while it is created. The buttons come from one table, after which the commands are connected by
// hand, so a new button needs both a table line and a ToolbarButtonEvents call.
void frmOrganizer::BuildToolbar()
{
    imgListToolbar().LoadFolder(QStringLiteral(":/pictures/toolbar/frmOrganizer/imgListToolbar"));
    pctToolbar = NewPanel(centralWidget(), QStringLiteral("pctToolbar"), QRect(4, 2, 492, 34), QString(), kDarkTeal);
    struct Def {
        // The address of the window's own pointer, filled in by the loop below, so the rest of the
        // class can use names such as pctFind directly.
        cv::ToolbarPictureButton** member;
        const char* name;
        int left;
        const char* tip;
    };
    const Def defs[] = {
        {&pctFind, "pctFind", 18, " Search your project (Ctrl-F) "},
        {&pctBrowse, "pctBrowse", 85, " Browse for file to add "},
        {&pctText, "pctText", 117, " Create a new document (RTF) "},
        {&pctScan, "pctScan", 149, " Scan an image "},
        {&pctAudioCD, "pctAudioCD", 181, "Grab a Track from Audio CD"},
        {&pctSlideshow, "pctSlideshow", 213, " Create a Slideshow "},
        {&pctNewImageDesigner, "pctNewImageDesigner", 245, " Create a Corvanta Image with ImageDesigner "},
        {&pctImport, "pctImport", 277, " Import... "},
        {&pctEdit, "pctEdit", 344, "Edit Item Details"},
        {&pctButtonFunction, "pctButtonFunction", 376, " Set as Menu Button Function "},
        {&pctHelp, "pctHelp", 443, " Click to get help on this area of Corvanta "},
    };
    for (const Def& d : defs) {
        auto* b = new cv::ToolbarPictureButton(QString::fromLatin1(d.name), pctToolbar);
        b->setGeometry(d.left, 1, 32, 32);
        b->setToolTip(QString::fromLatin1(d.tip));
        b->setScaledContents(true);
        cv::SetTag(b, QStringLiteral("NeedHand"));
        // The picture's key is the button's name with "_Normal" added, such as "pctFind_Normal". A
        // missing picture leaves the button without one, and the button still works.
        const QString normal = QString::fromLatin1(d.name) + QStringLiteral("_Normal");
        if (imgListToolbar().Contains(normal))
            b->setPixmap(imgListToolbar().ItemPicture(normal));
        *d.member = b;
    }
    // The bar between the buttons and the window's background return a
    // highlighted button to normal.
    for (QWidget* w : {pctToolbar, centralWidget()}) {
        // Without tracking, Qt reports mouse moves only while a button is held down. The event
        // filter needs the plain moves over these two widgets to take the highlight off a toolbar
        // button.
        w->setMouseTracking(true);
        w->installEventFilter(this);
    }
    ToolbarButtonEvents(pctFind, [this] { mnuFind_Click(); });
    ToolbarButtonEvents(pctBrowse, [this] { mnuAddItem_Click(); });
    ToolbarButtonEvents(pctText, [this] { pctText_Click(); });
    ToolbarButtonEvents(pctScan, [this] { mnuScanImage_Click(); });
    ToolbarButtonEvents(pctAudioCD, [this] { mnuAddSoundGrabTrack_Click(); });
    ToolbarButtonEvents(pctSlideshow, [this] { mnuAddSlideshow_Click(); });
    ToolbarButtonEvents(pctNewImageDesigner, [this] { pctNewImageDesigner_Click(); });
    ToolbarButtonEvents(pctImport, [this] { mnuImport_Click(); });
    ToolbarButtonEvents(pctEdit, [this] { cmdDetails_Click(); });
    ToolbarButtonEvents(pctButtonFunction, [this] { pctButtonFunction_Click(); });
    ToolbarButtonEvents(pctHelp, [this] { mdlRaredo::ShowHelp(kHelpContext, mdlRaredo::kOwnHelpContext); });
}

// Builds the Item, Folder and Options menus of the menu bar and the two free-standing popups for
// refreshing and for dropped rows. Actions get their object names here and are kept as members
// where their state changes later. Visibility, captions and enabling are left to ApplyMenuState
// and mnuFolderClick_Click, which run as the selection changes or a menu opens.
void frmOrganizer::BuildMenus()
{
    auto add = [](QMenu* menu, const QString& name, const QString& caption, const QKeySequence& key = {}) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(name);
        if (!key.isEmpty())
            a->setShortcut(key);
        return a;
    };
    // Item.
    mnuPictureItemClick = menuBar()->addMenu(QStringLiteral("Item"));
    mnuPictureItemClick->setObjectName(QStringLiteral("mnuPictureItemClick"));
    mnuMovieOptions = new QMenu(QStringLiteral("Video DVD/CD Options"), this);
    mnuMovieOptions->setObjectName(QStringLiteral("mnuMovieOptions"));
    // addMenu returns the entry that stands for the submenu. It is kept because ApplyMenuState
    // shows and hides the submenu through that entry; the Rotate submenu works the same way, and
    // the Add submenu is enabled through its entry.
    mnuMovieOptionsAction = mnuPictureItemClick->addMenu(mnuMovieOptions);
    BuildMovieMenu();
    mnuEditWithImageDesigner = add(mnuPictureItemClick, QStringLiteral("mnuEditWithImageDesigner"), QStringLiteral("Edit with ImageDesigner"));
    mnuEditDocument = add(mnuPictureItemClick, QStringLiteral("mnuEditDocument"), QStringLiteral("Edit Document"));
    mnuConvertSound = add(mnuPictureItemClick, QStringLiteral("mnuConvertSound"), QStringLiteral("&Convert to Playable Sound (OGG)"));
    mnuItemButtonFunction = add(mnuPictureItemClick, QStringLiteral("mnuItemButtonFunction"), QStringLiteral("Set as Presentation Menu Button Function"));
    mnuAddPicFrontPage = add(mnuPictureItemClick, QStringLiteral("mnuAddPicFrontPage"), QStringLiteral("Add Picture to Presentation Menu"));
    mnuAddSlide = add(mnuPictureItemClick, QStringLiteral("mnuAddSlide"), QStringLiteral("Add Item to Slideshow"), QKeySequence(QStringLiteral("Ctrl+L")));
    mnuSetThumbnail = add(mnuPictureItemClick, QStringLiteral("mnuSetThumbnail"), QStringLiteral("Set Thumbnail of Open Item"), QKeySequence(QStringLiteral("Ctrl+T")));
    mnuAddToStuffBar = mnuPictureItemClick->addSeparator();
    mnuDetails = add(mnuPictureItemClick, QStringLiteral("mnuDetails"), QStringLiteral("D&etails"), QKeySequence(QStringLiteral("Ctrl+E")));
    QFont bold = mnuDetails->font();
    bold.setBold(true);
    mnuDetails->setFont(bold);
    mnuMaxSize = add(mnuPictureItemClick, QStringLiteral("mnuMaxSize"), QStringLiteral("Apply Maximum Size"));
    mnuRotate = new QMenu(QStringLiteral("Rotate"), this);
    mnuRotate->setObjectName(QStringLiteral("mnuRotate"));
    {
        int index = 0;
        // The position in this list is the number passed to mnuRotatePic_Click: 0 right, 1 left, 2
        // for 180 degrees, 3 other. The task panel and the Ctrl+Left and Ctrl+Right keys pass 0
        // and 1 directly, so the order must not change. index is captured by value, giving each
        // action its own number.
        for (const char* c : {"&Right 90\u00B0", "&Left 90\u00B0", "&180\u00B0", "&Other"}) {
            QAction* a = mnuRotate->addAction(QString::fromUtf8(c), this, [this, index] { mnuRotatePic_Click(index); });
            a->setObjectName(QStringLiteral("mnuRotatePic_%1").arg(index));
            ++index;
        }
    }
    mnuRotateAction = mnuPictureItemClick->addMenu(mnuRotate);
    mnuOpenItem = add(mnuPictureItemClick, QStringLiteral("mnuOpenItem"), QStringLiteral("&Open"));
    mnuOpenWith = add(mnuPictureItemClick, QStringLiteral("mnuOpenWith"), QStringLiteral("Open &with..."));
    mnuAddItemParent = new QMenu(QStringLiteral("&Add"), this);
    mnuAddItemParent->setObjectName(QStringLiteral("mnuAddItemParent"));
    mnuAddItem = add(mnuAddItemParent, QStringLiteral("mnuAddItem"), QStringLiteral("&Browse for file"), QKeySequence(QStringLiteral("Ctrl+O")));
    mnuPullFolder = add(mnuAddItemParent, QStringLiteral("mnuPullFolder"), QStringLiteral("&Pull Folder"));
    connect(add(mnuAddItemParent, QStringLiteral("mnuAddDocument"), QStringLiteral("Create New Document (RTF)")),
        &QAction::triggered, this, [this] { pctText_Click(); });
    connect(add(mnuAddItemParent, QStringLiteral("mnuScanImage"), QStringLiteral("Scan &Image"), QKeySequence(QStringLiteral("Ctrl+I"))),
        &QAction::triggered, this, [this] { mnuScanImage_Click(); });
    connect(add(mnuAddItemParent, QStringLiteral("mnuAddSlideshow"), QStringLiteral("Create New &Slideshow")),
        &QAction::triggered, this, [this] { mnuAddSlideshow_Click(); });
    connect(add(mnuAddItemParent, QStringLiteral("mnuAddCVImage"), QStringLiteral("Create new Corvanta Image")),
        &QAction::triggered, this, [this] { pctNewImageDesigner_Click(); });
    QMenu* sound = mnuAddItemParent->addMenu(QStringLiteral("S&ound/Music"));
    sound->setObjectName(QStringLiteral("mnuAddSound"));
    connect(add(sound, QStringLiteral("mnuAddSoundFromFile"), QStringLiteral("&Browse for file")), &QAction::triggered,
        this, [this] { mnuAddSoundFromFile_Click(); });
    connect(add(sound, QStringLiteral("mnuAddFromSoundLibrary"), QStringLiteral("From Sound Library")),
        &QAction::triggered, this, [this] { mnuAddFromSoundLibrary_Click(); });
    connect(add(sound, QStringLiteral("mnuAddSoundGrabTrack"), QStringLiteral("&Grab Track from Audio CD")),
        &QAction::triggered, this, [this] { mnuAddSoundGrabTrack_Click(); });
    connect(add(mnuAddItemParent, QStringLiteral("mnuAddFromImageLibrary"), QStringLiteral("From Image Library")),
        &QAction::triggered, this, [] { NotYet(QStringLiteral("\"From Image Library\"")); });
    mnuAddItemParentAction = mnuPictureItemClick->addMenu(mnuAddItemParent);
    mnuCopyPicture = add(mnuPictureItemClick, QStringLiteral("mnuCopyPicture"), QStringLiteral("&Copy"), QKeySequence(QStringLiteral("Ctrl+C")));
    mnuPastePictures = add(mnuPictureItemClick, QStringLiteral("mnuPastePictures"), QStringLiteral("&Paste"), QKeySequence(QStringLiteral("Ctrl+V")));
    mnuRemovePicture = add(mnuPictureItemClick, QStringLiteral("mnuRemovePicture"), QStringLiteral("&Delete"));
    mnuRenamePicture = add(mnuPictureItemClick, QStringLiteral("mnuRenamePicture"), QStringLiteral("Re&name (title)"));
    mnuSort = add(mnuPictureItemClick, QStringLiteral("mnuSort"), QStringLiteral("Sort Items in this Folder"), QKeySequence(Qt::Key_F12));
    mnuUpdateItem = add(mnuPictureItemClick, QStringLiteral("mnuUpdateItem"), QStringLiteral("&Update from original"));
    mnuSelectAll = add(mnuPictureItemClick, QStringLiteral("mnuSelectAll"), QStringLiteral("Select All"), QKeySequence(QStringLiteral("Ctrl+A")));
    mnuPictureItemClick->setDefaultAction(mnuDetails);
    // Refreshes the entries just before the menu shows, so it reflects the state at that moment
    // instead of the last selection change.
    connect(mnuPictureItemClick, &QMenu::aboutToShow, this, [this] { mnuPictureItemClick_Click(); });

    connect(mnuEditWithImageDesigner, &QAction::triggered, this, [this] { mnuEditWithImageDesigner_Click(); });
    connect(mnuEditDocument, &QAction::triggered, this, [this] { mnuEditDocument_Click(); });
    connect(mnuConvertSound, &QAction::triggered, this, [this] { cmdConvertToWMA_Click(); });
    connect(cmdConvertToWMA, &QPushButton::clicked, this, [this] { cmdConvertToWMA_Click(); });
    connect(mnuItemButtonFunction, &QAction::triggered, this, [this] { mnuItemButtonFunction_Click(); });
    connect(mnuAddPicFrontPage, &QAction::triggered, this, [this] { mnuAddPicFrontPage_Click(); });
    connect(mnuAddSlide, &QAction::triggered, this, [this] { mnuAddSlide_Click(); });
    connect(mnuSetThumbnail, &QAction::triggered, this, [this] { mnuSetThumbnail_Click(); });
    connect(mnuMaxSize, &QAction::triggered, this, [this] { mnuMaxSize_Click(); });
    connect(mnuDetails, &QAction::triggered, this, [this] { mnuDetails_Click(); });
    connect(mnuOpenItem, &QAction::triggered, this, [this] { mnuOpenItem_Click(); });
    connect(mnuOpenWith, &QAction::triggered, this, [this] { mnuOpenWith_Click(); });
    connect(mnuAddItem, &QAction::triggered, this, [this] { mnuAddItem_Click(); });
    connect(mnuPullFolder, &QAction::triggered, this, [this] { mnuImportFolder_Click(); });
    connect(mnuCopyPicture, &QAction::triggered, this, [this] { mnuCopyPicture_Click(); });
    connect(mnuPastePictures, &QAction::triggered, this, [this] { mnuPastePictures_Click(); });
    connect(mnuRemovePicture, &QAction::triggered, this, [this] { mnuRemovePicture_Click(); });
    connect(mnuRenamePicture, &QAction::triggered, this, [this] { mnuRenamePicture_Click(); });
    // Sorting goes to the installed store commands and not straight to m_store, so a replacement
    // set in OrganizerPeers receives it. Deleting folders takes the same way.
    connect(mnuSort, &QAction::triggered, this, [] { OrganizerPeers::Store().mnuSort_Click(); });
    connect(mnuUpdateItem, &QAction::triggered, this, [this] { m_store->mnuUpdateItem_Click(); });
    connect(mnuSelectAll, &QAction::triggered, this, [this] { mnuSelectAll_Click(); });

    // Folder.
    mnuFolderClick = menuBar()->addMenu(QStringLiteral("Folder"));
    mnuFolderClick->setObjectName(QStringLiteral("mnuFolderClick"));
    mnuFolderButtonFunction = add(mnuFolderClick, QStringLiteral("mnuFolderButtonFunction"), QStringLiteral("Set as Front Page Button Function"));
    mnuAddFolderSlide = add(mnuFolderClick, QStringLiteral("mnuAddFolderSlide"), QStringLiteral("&Add to Slideshow"));
    mnuSimpleViewer = add(mnuFolderClick, QStringLiteral("mnuSimpleViewer"), QStringLiteral("Create Simple Viewer Slideshow"));
    mnuSort2 = add(mnuFolderClick, QStringLiteral("mnuSort2"), QStringLiteral("Sort Items in this Folder"));
    mnuAddFolderToStuffBar = mnuFolderClick->addSeparator();
    mnuFolderRename = add(mnuFolderClick, QStringLiteral("mnuFolderRename"), QStringLiteral("&Rename"));
    mnuFolderDelete = add(mnuFolderClick, QStringLiteral("mnuFolderDelete"), QStringLiteral("&Delete"));
    mnuCopyToOtherProject = add(mnuFolderClick, QStringLiteral("mnuCopyToOtherProject"), QStringLiteral("Copy to Other Corvanta Project"));
    mnuFolderAdvanced = mnuFolderClick->addMenu(QStringLiteral("Advanced"));
    mnuFreeFromIndex = add(mnuFolderAdvanced, QStringLiteral("mnuFreeFromIndex"), QStringLiteral("Disable Automatic Folder Indexing (shows blue star)"));
    mnuFreeFromIndex->setCheckable(true);
    mnuExploreFolder = add(mnuFolderAdvanced, QStringLiteral("mnuExploreFolder"), QStringLiteral("Open Folder in File Manager"));
    connect(mnuFolderClick, &QMenu::aboutToShow, this, [this] { mnuFolderClick_Click(); });
    connect(mnuFolderButtonFunction, &QAction::triggered, this, [this] { mnuFolderButtonFunction_Click(); });
    connect(mnuAddFolderSlide, &QAction::triggered, this, [this] { mnuAddFolderSlide_Click(); });
    connect(mnuSimpleViewer, &QAction::triggered, this, [this] { mnuSimpleViewer_Click(); });
    connect(mnuSort2, &QAction::triggered, this, [] { OrganizerPeers::Store().mnuSort_Click(); });
    connect(mnuFolderRename, &QAction::triggered, this, [this] { mnuFolderRename_Click(); });
    connect(mnuFolderDelete, &QAction::triggered, this, [] { OrganizerPeers::Store().cmdDeleteFolder_Click(); });
    connect(mnuCopyToOtherProject, &QAction::triggered, this, [this] { mnuCopyToOtherProject_Click(); });
    connect(mnuFreeFromIndex, &QAction::triggered, this, [this] { mnuFreeFromIndex_Click(); });
    connect(mnuExploreFolder, &QAction::triggered, this, [this] { mnuExploreFolder_Click(); });

    // Options.
    mnuOptions = menuBar()->addMenu(QStringLiteral("&Options"));
    mnuOptions->setObjectName(QStringLiteral("mnuOptions"));
    connect(add(mnuOptions, QStringLiteral("mnuSettings"), QStringLiteral("&Settings..."), QKeySequence(Qt::Key_F9)),
        &QAction::triggered, this, [this] { mnuSettings_Click(); });
    connect(add(mnuOptions, QStringLiteral("mnuFind"), QStringLiteral("&Find..."), QKeySequence(QStringLiteral("Ctrl+F"))),
        &QAction::triggered, this, [this] { mnuFind_Click(); });
    connect(add(mnuOptions, QStringLiteral("mnuImport"), QStringLiteral("&Import...")), &QAction::triggered, this,
        [this] { mnuImport_Click(); });
    mnuOptions->addSeparator();
    mnuFolderCheck = add(mnuOptions, QStringLiteral("mnuFolderCheck"), QStringLiteral("Show &Check boxes next to folders"));
    mnuFolderCheck->setCheckable(true);
    // toggled also fires when Form_Load sets the box from the saved setting. The delegate must be
    // told then too, or the check boxes would not appear at start; writing the setting back waits
    // for m_loaded.
    connect(mnuFolderCheck, &QAction::toggled, this, [this](bool on) {
        if (auto* d = dynamic_cast<FolderNodeDelegate*>(tvFolders->itemDelegate()))
            d->showChecks = on;
        tvFolders->viewport()->update();
        if (m_loaded)
            mdlSettings::SaveBoolSetting(QStringLiteral("Show Folder Checks"), on);
    });
    mnuOpenDetails = add(mnuOptions, QStringLiteral("mnuOpenDetails"), QStringLiteral("&Open Details when Adding Items"));
    mnuOpenDetails->setCheckable(true);
    // triggered fires on the user's choice and not on setChecked, so no m_loaded test is needed
    // here. The setting is stored as the text "True" or "False".
    connect(mnuOpenDetails, &QAction::triggered, this, [](bool on) {
        mdlSettings::SaveStringSetting(QStringLiteral("Open Details"), on ? QStringLiteral("True") : QStringLiteral("False"));
    });
    mnuRefresh2 = add(mnuOptions, QStringLiteral("mnuRefresh2"), QStringLiteral("&Refresh Project Space Used"));
    connect(mnuRefresh2, &QAction::triggered, this, [this] { mnuRefresh_Click(); });
    mnuRefreshClick = new QMenu(QStringLiteral("mnuRefreshClick"), this);
    mnuRefreshClick->setObjectName(QStringLiteral("mnuRefreshClick"));
    connect(add(mnuRefreshClick, QStringLiteral("mnuRefresh"), QStringLiteral("Refresh")), &QAction::triggered, this,
        [this] { mnuRefresh_Click(); });

    // Copy or move rows dropped on a folder.
    mnuMoveCopy = new QMenu(QStringLiteral("MoveCopy"), this);
    // Serves two ways: ShowMoveCopy opens it and lets the entries' own handlers do the work, while
    // ShowMoveCopyMenu waits for the answer and returns it. In both cases the target folder's key
    // goes into the "Tag" property.
    mnuMoveCopy->setObjectName(QStringLiteral("mnuMoveCopy"));
    mnuCopyItemHere = add(mnuMoveCopy, QStringLiteral("mnuCopyItemHere"), QStringLiteral("&Copy"));
    mnuMoveItemHere = add(mnuMoveCopy, QStringLiteral("mnuMoveItemHere"), QStringLiteral("&Move"));
    mnuMoveCopy->addSeparator();
    mnuCancelItemHere = add(mnuMoveCopy, QStringLiteral("mnuCancelItemHere"), QStringLiteral("&Cancel"));
    connect(mnuCopyItemHere, &QAction::triggered, this, [this] { mnuCopyItemHere_Click(); });
    connect(mnuMoveItemHere, &QAction::triggered, this, [this] { mnuMoveItemHere_Click(); });
    // Closing the menu takes the mark off the target folder, whichever entry was chosen and also
    // when the menu is simply dismissed. The Cancel entry therefore needs no handler.
    connect(mnuMoveCopy, &QMenu::aboutToHide, this, [this] { m_store->UnhighlightFolders(); });
}

// Fills both task panels from the tables in OrganizerTasks. The ids given to the items are the
// ones that the click handlers and ApplyMenuState look up later, and group 1 and group 2 of the
// item panel are addressed by those numbers. An exception is reported and loading goes on; the
// code that uses the groups tests for null.
void frmOrganizer::SetupExplorerBars()
{
    try {
        QList<QPixmap> icons;
        // Positions count from 1 and are padded to two digits, so the first picture is 01.png and
        // the tenth 10.png.
        for (int position = 1; position <= OrganizerTasks::IconKeys().size(); ++position)
            icons << QPixmap(QStringLiteral(":/pictures/organizer/explorer/%1.png").arg(position, 2, 10, QLatin1Char('0')));
        TaskPanelItem->SetIcons(icons);
        const QString app = mdlGeneralTheme::ProgramTitle();
        cv::TaskPanelGroup* special = TaskPanelItem->AddGroup(1, QStringLiteral("Special Options"));
        for (const auto& t : OrganizerTasks::SpecialOptions(app, Preferences.AudioRecordingFormat))
            special->AddItem(t.id, t.caption, 1, t.icon)->SetToolTip(t.toolTip);
        cv::TaskPanelGroup* standard = TaskPanelItem->AddGroup(2, QStringLiteral("Standard Options"));
        for (const auto& t : OrganizerTasks::StandardOptions())
            standard->AddItem(t.id, t.caption, 1, t.icon)->SetToolTip(t.toolTip);
        TaskPanelItem->SetColors(kDarkTeal, Qt::white);

        TaskPanelFolders->SetIcons(icons);
        cv::TaskPanelGroup* folders = TaskPanelFolders->AddGroup(1, QStringLiteral("Folders"));
        for (const auto& t : OrganizerTasks::FolderTasks())
            folders->AddItem(t.id, t.caption, 1, t.icon)->SetToolTip(t.toolTip);
        TaskPanelFolders->SetColors(kDarkTeal, Qt::white);
        connect(TaskPanelItem, &cv::TaskPanel::ItemClick, this, [this](cv::TaskPanelItem* i) { TaskPanelItem_ItemClick(i); });
        connect(TaskPanelFolders, &cv::TaskPanel::ItemClick, this,
            [this](cv::TaskPanelItem* i) { TaskPanelFolders_ItemClick(i); });
    } catch (const std::exception& e) {
        cv::ReportError(QStringLiteral("SetupExplorerBars"), cv::ErrInvalidProcedureCall, QString::fromUtf8(e.what()));
    }
}

// Brings the built window to life. The order matters: captions, panels and arrow positions first,
// then the saved settings while m_loaded is still false, then the project's folder path, and only
// after that the folders themselves. The command states and the layout come last, since they
// depend on what was loaded.
void frmOrganizer::Form_Load()
{
    Trace(QStringLiteral("2"));
    mdlGeneralTheme::ApplyHandCursors(this);
    // 3, 5: colours and pictures.
    imgHelpSmall->setPixmap(QPixmap(QStringLiteral(":/pictures/theme/help.png")));
    imgHelpSmall->setScaledContents(true);
    Trace(QStringLiteral("3"));
    Trace(QStringLiteral("4"));
    const QString convertCaption = OrganizerCommands::ConvertSoundCaption(Preferences.AudioRecordingFormat);
    cmdConvertToWMA->setText(convertCaption);
    mnuConvertSound->setText(QLatin1Char('&') + convertCaption);
    setWindowTitle(QStringLiteral("Project Builder -- ") + ProjectState.ProjectTitle);
    SetupExplorerBars();
    Trace(QStringLiteral("5"));
    mdlKNVL::ScaleFormControls(this, QStringLiteral("pctToolbar"));
    // 14: a second instance's hand-off left from an earlier opening.
    const QString sendTo = Module3::GetDataFolder(1) + QStringLiteral("sendTo.dat");
    if (mdlKNVL::FileExists(sendTo)) {
        // The read-only mark is cleared first, since it can keep the file from being removed.
        mdlKNVL::ClearReadOnly(sendTo);
        QFile::remove(sendTo);
    }
    mdlKNVL::FormLoaded(this);
    Trace(QStringLiteral("6"));
    // 18: the folder arrows around the frame in the middle of fraMoveFolder.
    const QRect shape3(97, 40, 36, 28);
    pctFolderVert[0]->move(shape3.left() + shape3.width() / 2 - pctFolderVert[0]->width() / 2 + 2,
        shape3.top() - 3 - pctFolderVert[0]->height() + 10);
    pctFolderVert[1]->move(pctFolderVert[0]->x(), shape3.top() + shape3.height() + 5 - 10);
    pctFolderHoriz[0]->move(shape3.left() - 3 - pctFolderHoriz[0]->width(),
        shape3.top() + shape3.height() / 2 - pctFolderHoriz[0]->height() / 2 + 1);
    pctFolderHoriz[1]->move(shape3.left() + shape3.width() + 7, pctFolderHoriz[0]->y());
    Trace(QStringLiteral("7"));
    mnuAddFolderSlide->setVisible(false);
    mnuAddSlide->setVisible(false);
    mnuSetThumbnail->setVisible(false);
    mnuAddToStuffBar->setVisible(false);
    for (const char* n : {"8", "9", "10", "11", "12", "13"})
        Trace(QString::fromLatin1(n));
    m_store->CurrentFolderPath.clear();
    SetDesignSize(kDesignWidth, height());
    FormMinWidth = cv::PixelsToTwips(kMinWidth);
    FormMinHeight = cv::PixelsToTwips(kMinHeight);
    Trace(QStringLiteral("14"));
    m_store->DropTargetNode.clear();
    if (m_options.screenSize == QSize(800, 600))
        setWindowState(windowState() | Qt::WindowMaximized);
    m_store->InitSpaceBar();
    m_store->SetCDBar(false);
    // A recount anywhere redraws this window's bar.
    mdlRaredo::SetCDBarHook() = [this](bool red) { m_store->SetCDBar(red); };
    ApplyColumns();
    Trace(QStringLiteral("15"));
    mdlGeneralTheme::ApplyFormTheme(this);
    // The three boxes take their saved values while m_loaded is false, so their handlers do not
    // write the settings straight back. Without a saved value, folder checks start off and
    // thumbnails start on.
    mnuFolderCheck->setChecked(mdlSettings::GetBoolSetting(QStringLiteral("Show Folder Checks"), false));
    mnuOpenDetails->setChecked(Preferences.OpenDetails);
    chkThumbnails->setChecked(mdlSettings::GetBoolSetting(QStringLiteral("Show Thumbnails"), true));
    // Set by hand, because chkThumbnails_Click, which otherwise copies the box to the store, is
    // held back during loading.
    m_store->ShowThumbnails = chkThumbnails->isChecked();
    // LoadFolders below and ItemPath later build on this path, so it is set, and the folder made,
    // before anything is read.
    m_store->FolderPath = mdlRaredo::GetFolder(mdlRaredo::FilesFolderKind, CurrentProject);
    mdlRaredo::MakeFolderPath(mdlRaredo::FilesFolderKind, CurrentProject);
    Trace(QStringLiteral("16"));
    // From here on the handlers act. It is set before LoadFolders, so that events caused by
    // filling the tree and the list are treated like later ones.
    m_loaded = true;
    m_store->LoadFolders();
    Trace(QStringLiteral("form load!"));
    m_store->StartWatchTimers();
    CheckFolderEnables();
    lstFiles_CurCellChange();
    // resizeEvent ignored the sizes that arrived before m_loaded was set, so the layout is done
    // once here.
    Form_Resize();
}

// --- Layout -----------------------------------------------------------------------

void frmOrganizer::Form_Resize()
{
    // ResizeAnchors moves and sizes the tagged controls first; the lines after it centre the
    // untagged ones on the result, so they must follow. At the design size the grid starts at 8,
    // 28 and is 500 by 222: the "(no items)" label of 120 by 40 goes to 8 + 250 - 60 = 198, 28 +
    // 111 - 20 = 119.
    RunGuarded(QStringLiteral("Form_Resize"), [&] {
        mdlKNVL::ResizeAnchors(this);
        pctMoveItem->move(pctMoveItem->x(), lstFiles->y() + lstFiles->height() / 2 - pctMoveItem->height() / 2);
        mdlGeneralTheme::ApplyFormTheme(this);
        pctNoItems->move(lstFiles->x() + lstFiles->width() / 2 - pctNoItems->width() / 2,
            lstFiles->y() + lstFiles->height() / 2 - pctNoItems->height() / 2);
        lblUnexpected->setGeometry(lstFiles->x(), lstFiles->y() + lstFiles->height(),
            lstFiles->width() - pctNoItems->width() + 2, lblUnexpected->height());
        pctNoFolders->setGeometry(tvFolders->x() + 5, tvFolders->y() + tvFolders->height() / 2 - pctNoFolders->height() / 2,
            tvFolders->width() - 10, pctNoFolders->height());
        lblNoFolders->setGeometry(0, 0, pctNoFolders->width(), pctNoFolders->height());
        lblEditing->resize(lstFiles->width(), lblEditing->height());
    });
}

void frmOrganizer::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    if (m_loaded)
        Form_Resize();
}

// Gives the grid's columns their widths and hides those the store does not show. The thumbnail
// column is left out, since it depends on whether there are thumbnails and not on the store's
// column flag; ApplyThumbnailColumn settles it at the end.
void frmOrganizer::ApplyColumns()
{
    const ItemList& list = m_store->lstFiles;
    const auto& columns = ItemList::Columns();
    for (int c = 1; c <= ItemList::ColumnCount; ++c) {
        const int width = columns[static_cast<size_t>(c - 1)].width;
        // The design width is set on the first run and for a column whose size is 0, as a hidden
        // one reports. Other columns keep the width the user may have given them. The
        // "columnsSized" property on the grid remembers that the first run is over.
        if (lstFiles->horizontalHeader()->sectionSize(c - 1) == 0 || !lstFiles->property("columnsSized").toBool())
            if (width > 0)
                lstFiles->setColumnWidth(c - 1, width);
        if (c != ItemList::colThumb)
            lstFiles->setColumnHidden(c - 1, !list.ColumnVisible(c));
    }
    lstFiles->setProperty("columnsSized", true);
    ApplyThumbnailColumn();
}

void frmOrganizer::ApplyThumbnailColumn()
{
    // The thumbnails show only where some row has one; the Title column
    // makes room for them (unless it is the narrower one) and gets it back.
    const bool show = chkThumbnails->isChecked() && m_store->Thumbnails.RowThumbnailCount() > 0;
    const bool shown = !lstFiles->isColumnHidden(ItemList::colThumb - 1);
    // Acts on a change only, so repeated calls do not shrink or widen the Title again. For
    // example, with a Title of 300 and a thumbnail column of 60, showing makes the Title 240 and
    // hiding brings it back to 300; the sum stays 300.
    if (show != shown) {
        const int title = lstFiles->columnWidth(ItemList::colTitle - 1);
        if (show) {
            lstFiles->setColumnHidden(ItemList::colThumb - 1, false);
            // A column hidden before it was ever sized comes back at its own width.
            const int design = ItemList::Columns()[static_cast<size_t>(ItemList::colThumb - 1)].width;
            if (lstFiles->columnWidth(ItemList::colThumb - 1) < design)
                lstFiles->setColumnWidth(ItemList::colThumb - 1, design);
            const int thumb = lstFiles->columnWidth(ItemList::colThumb - 1);
            if (thumb < title)
                lstFiles->setColumnWidth(ItemList::colTitle - 1, title - thumb);
        } else {
            // Read before hiding, because a hidden column reports a width of 0 and the Title would
            // then get nothing back.
            const int thumb = lstFiles->columnWidth(ItemList::colThumb - 1);
            lstFiles->setColumnHidden(ItemList::colThumb - 1, true);
            lstFiles->setColumnWidth(ItemList::colTitle - 1, title + thumb);
        }
    }
}

// Copies the store's row heights to the grid, row r to grid row r - 1. It goes up to the smaller
// of the two counts, as the grid model can lag behind the store, and touches only rows whose
// height differs.
void frmOrganizer::ApplyRowHeights()
{
    const ItemList& list = m_store->lstFiles;
    const int rows = std::min(list.RowCount(), m_gridModel->rowCount());
    for (int r = 1; r <= rows; ++r)
        if (lstFiles->rowHeight(r - 1) != list.RowHeight(r))
            lstFiles->setRowHeight(r - 1, list.RowHeight(r));
}

// Hands the box's state to the store and lets it refresh the list with redrawing off, then applies
// columns and heights once. Redrawing must be back on before the grid is adjusted. The setting is
// saved at the end.
void frmOrganizer::chkThumbnails_Click()
{
    ItemList& list = m_store->lstFiles;
    list.SetRedraw(false);
    m_store->ShowThumbnails = chkThumbnails->isChecked();
    m_store->chkThumbnails_Click();
    list.SetRedraw(true);
    ApplyColumns();
    ApplyRowHeights();
    // Changed row heights shift the rows, so the current one is scrolled back into view. A current
    // row of 0 means there is none.
    if (list.CurRow() > 0)
        BringRowIntoView(list.CurRow());
    mdlSettings::SaveBoolSetting(QStringLiteral("Show Thumbnails"), chkThumbnails->isChecked());
}

void frmOrganizer::RepaintThumbnailsSoon()
{
    // Many thumbnails arrive at once: one repaint for all of them.
    if (m_repaintQueued)
        return;
    m_repaintQueued = true;
    // A zero timer runs once the waiting events are done. this is the context object, so the call
    // is dropped if the window goes first.
    QTimer::singleShot(0, this, [this] {
        m_repaintQueued = false;
        lstFiles->viewport()->update();
    });
}

void frmOrganizer::PreviewFollowCurrentSoon()
{
    // A folder change, a reload or an add moves the current cell from code,
    // which the grid's own current-cell event does not see; a batch of adds
    // moves it once per file and is shown once.
    if (m_previewFollowQueued)
        return;
    m_previewFollowQueued = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the work, so a change caused by the work itself can queue another look.
        // Comparing the keys skips the refresh when the current item is already the one in the
        // preview, as after the user's own click.
        m_previewFollowQueued = false;
        if (m_loaded && !m_unloaded && PreviewKeyOfCurrent() != m_previewKey)
            lstFiles_CurCellChange();
    });
}

// Identifies what the preview should show: folder, row and file name joined by slashes, ending in
// "/2/photo.jpg" for that file in row 2. A file that moves to another row thus counts as a change.
// An empty string means there is no valid current row.
QString frmOrganizer::PreviewKeyOfCurrent() const
{
    const ItemList& list = m_store->lstFiles;
    const int row = list.CurRow();
    if (row < 1 || row > list.RowCount())
        return QString();
    return m_store->CurrentFolderPath + QLatin1Char('/') + QString::number(row) + QLatin1Char('/')
        + list.Cell(row, ItemList::colFilename);
}

// --- Grid and list in step ----------------------------------------------------------

void frmOrganizer::SyncGridFromList()
{
    // Copies the store's selection and current cell to the grid, the opposite way from the
    // selection handlers in BuildControls. The store wins: whatever the grid had selected is
    // replaced.
    ItemList& list = m_store->lstFiles;
    if (m_gridModel->rowCount() != list.RowCount())
        return; // a batch is being gathered; the reset brings us back
    // Set while the grid's selection is changed, or its signals would write the half-finished
    // state back to the store.
    m_syncing = true;
    // The current cell is selected, as the grid's focus cell is.
    if (list.CurRow() > 0 && !list.IsRowSelected(list.CurRow()))
        list.SetRowSelected(list.CurRow(), true);
    // Gathers neighbouring selected rows into ranges, which is cheaper than selecting rows singly.
    // The loop runs one row past the end to close a range that reaches the last row. With rows 2,
    // 3 and 5 of 5 selected, row 4 closes the grid range 1 to 2 and the extra step 6 closes 4 to
    // 4.
    QItemSelection selection;
    int start = 0;
    for (int r = 1; r <= list.RowCount() + 1; ++r) {
        const bool sel = r <= list.RowCount() && list.IsRowSelected(r);
        if (sel && start == 0)
            start = r;
        if (!sel && start != 0) {
            selection.select(m_gridModel->index(start - 1, 0), m_gridModel->index(r - 2, ItemList::ColumnCount - 1));
            start = 0;
        }
    }
    QItemSelectionModel* model = lstFiles->selectionModel();
    // Selection first, then the current index with NoUpdate, which moves the focus cell without
    // touching the selection just made. A store column below 1 is taken as the first column.
    model->select(selection, QItemSelectionModel::ClearAndSelect);
    if (list.CurRow() > 0)
        model->setCurrentIndex(m_gridModel->index(list.CurRow() - 1, std::max(0, list.CurCol() - 1)),
            QItemSelectionModel::NoUpdate);
    else
        model->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    m_syncing = false;
}

// --- Command refreshes ---------------------------------------------------------------

void frmOrganizer::CheckFolderEnables()
{
    // Gathers the tree's state into a plain input, lets OrganizerCommands decide, and spreads the
    // answer over the tree, the hidden buttons, the panel items and the arrows. It must run again
    // after each change of selection or order; NodeClick and the arrow clicks call it for that
    // reason.
    RunGuarded(QStringLiteral("CheckFolderEnables"), [&] {
        const FolderTree& tree = m_store->tvFolders;
        OrganizerCommands::FolderInput in;
        in.nodeCount = tree.Count();
        const FolderNode* sel = tree.Selected();
        in.hasSelection = sel != nullptr;
        if (sel) {
            // Being first or last among its siblings limits where a folder can move. Nodes are
            // compared by key, and an empty sibling list counts as neither.
            const auto& siblings = tree.Siblings(sel);
            in.selectedIsFirstSibling = !siblings.empty() && siblings.front()->Key == sel->Key;
            in.selectedIsLastSibling = !siblings.empty() && siblings.back()->Key == sel->Key;
            in.selectedHasParent = !tree.IsTopLevelNode(QStringLiteral("(none)"));
        }
        folderState = OrganizerCommands::CheckFolderEnables(in);
        m_store->tvFolders.SetEnabled(folderState.treeEnabled);
        tvFolders->setEnabled(folderState.treeEnabled);
        cmdDeleteFolder->setEnabled(folderState.deleteEnabled);
        cmdRenameFolder->setEnabled(folderState.renameEnabled);
        if (cv::TaskPanelGroup* g = TaskPanelFolders->GroupAt(1)) {
            if (auto* i = g->Find(2))
                i->SetEnabled(cmdDeleteFolder->isEnabled());
            if (auto* i = g->Find(3))
                i->SetEnabled(cmdRenameFolder->isEnabled());
        }
        // The arrow states are kept in the store. ArrowEnabled is asked there before an arrow
        // click or a Ctrl+Up or Ctrl+Down is carried out.
        m_store->SetArrowEnabled(Arrow::FolderUp, folderState.arrowUp);
        m_store->SetArrowEnabled(Arrow::FolderDown, folderState.arrowDown);
        m_store->SetArrowEnabled(Arrow::FolderLeft, folderState.arrowLeft);
        m_store->SetArrowEnabled(Arrow::FolderRight, folderState.arrowRight);
    });
}

// Does for the items what CheckFolderEnables does for the folders: collects the list's state, gets
// a decision and applies it to the hidden buttons, the toolbar and the item arrows. Details and
// Delete share one flag, as both need an item to work on.
void frmOrganizer::CheckListEnables()
{
    RunGuarded(QStringLiteral("CheckListEnables"), [&] {
        const ItemList& list = m_store->lstFiles;
        OrganizerCommands::ListInput in;
        in.treeEnabled = m_store->tvFolders.Enabled();
        in.treeHasSelection = m_store->tvFolders.Selected() != nullptr;
        in.curRow = list.CurRow();
        in.curCol = list.CurCol();
        in.rowCount = list.RowCount();
        // The row count is tested first, because with an empty list there is no row 1 and no last
        // row to ask about.
        in.firstRowSelected = list.RowCount() > 0 && list.IsRowSelected(1);
        in.lastRowSelected = list.RowCount() > 0 && list.IsRowSelected(list.RowCount());
        listState = OrganizerCommands::CheckListEnables(in);
        cmdAddItem->setEnabled(listState.addItemEnabled);
        cmdDetails->setEnabled(listState.detailsEnabled);
        cmdRemoveItem->setEnabled(listState.detailsEnabled);
        for (auto* b : {pctScan, pctSlideshow, pctAudioCD, pctBrowse, pctText, pctNewImageDesigner})
            EnableToolbar(b, listState.addItemEnabled);
        for (auto* b : {pctEdit, pctButtonFunction})
            EnableToolbar(b, listState.detailsEnabled);
        m_store->SetArrowEnabled(Arrow::ItemUp, listState.itemUp);
        m_store->SetArrowEnabled(Arrow::ItemDown, listState.itemDown);
        if (listState.previewNone)
            ShowPreviewNone();
    });
    // Comes after the guarded part, because MenuInput reads the enabled flags of the hidden
    // buttons set above. Standing outside the guard, it also runs when something in there failed.
    SetMenuVisibilities();
}

// Takes a snapshot of what the menu decisions depend on: the current item, the open editors, the
// menu designer, the size limits and the command flags. It changes nothing, so it can be taken as
// often as needed. With no current item the file fields keep their defaults.
OrganizerCommands::MenuInput frmOrganizer::MenuInput() const
{
    using OrganizerCommands::Kind;
    const ItemList& list = m_store->lstFiles;
    OrganizerCommands::MenuInput in;
    // A current row outside the list becomes 0, which the code below and the decision code can
    // treat as "no item".
    in.curRow = list.CurRow() >= 1 && list.CurRow() <= list.RowCount() ? list.CurRow() : 0;
    in.rowCount = list.RowCount();
    if (in.curRow) {
        in.fileName = list.Cell(in.curRow, ItemList::colFilename);
        in.originalFilename = list.Cell(in.curRow, ItemList::colOriginalFilename);
        const QString folder = m_store->FolderPath + m_store->CurrentFolderPath + QLatin1Char('/');
        // Two classes need a look at the disk. A picture named photo.jpg has a designer source
        // when ImageDesigner/photo.jpg.fim exists beneath its folder, and a slideshow has a movie
        // when SlideShowMovies holds its name with ".DVD.mpg" added. Native sounds have no case
        // here and end up as Other.
        switch (mdlKNVL::GetFileClass(in.fileName)) {
        case mdlKNVL::FileClass::Picture:
            in.kind = Kind::Picture;
            in.designerSourceExists
                = mdlKNVL::FileExists(folder + QStringLiteral("ImageDesigner/") + in.fileName + QStringLiteral(".fim"));
            break;
        case mdlKNVL::FileClass::OtherSound:
            in.kind = Kind::ConvertSound;
            break;
        case mdlKNVL::FileClass::Video:
            in.kind = Kind::Video;
            break;
        case mdlKNVL::FileClass::Slideshow:
            in.kind = Kind::Slideshow;
            in.dvdMovieExists = mdlKNVL::FileExists(
                folder + QStringLiteral("SlideShowMovies/") + in.fileName + QStringLiteral(".DVD.mpg"));
            break;
        default:
            in.kind = Kind::Other;
            break;
        }
        in.isRtf = mdlRaredo::IsRTF(in.fileName);
        in.programName = mdlKNVL::GetFriendlyAppName(in.fileName);
    }
    const OrganizerPeers::MenuDesigner& designer = OrganizerPeers::Designer();
    in.designerMode = designer.DesignerMode();
    in.frontPageLoaded = designer.IsLoaded();
    in.frontPageButtonSelected = designer.MenuButtonSelected();
    in.buttonFunctionMode = designer.ButtonFunctionSelectionMode();
    in.slideshowEditorOpen = EditorState::SlideshowEditorOpen;
    in.slideshowTitle = OrganizerPeers::Slideshow().Title();
    in.itemEditorOpen = EditorState::ItemEditorOpen;
    in.itemEditorTitle = OrganizerPeers::EditItem().Title();
    in.maxWidth = Preferences.PictureMaxWidth;
    in.maxHeight = Preferences.PictureMaxHeight;
    in.pictureWidth = PreviewPictureWidth;
    in.pictureHeight = PreviewPictureHeight;
    in.addItemEnabled = cmdAddItem->isEnabled();
    in.detailsEnabled = cmdDetails->isEnabled();
    in.removeEnabled = cmdRemoveItem->isEnabled();
    // isHidden tells whether the panel itself was hidden. isVisible would also be false while the
    // whole window is not on the screen, and would then wrongly report that there are folders.
    in.noFolders = !pctNoFolders->isHidden();
    in.appTitle = mdlGeneralTheme::ProgramTitle();
    return in;
}

// Works out a fresh menu state from the current snapshot and applies it. What an earlier opening
// of the popup had put into menuState is replaced.
void frmOrganizer::SetMenuVisibilities()
{
    RunGuarded(QStringLiteral("SetMenuVisibilities"), [&] {
        menuState = OrganizerCommands::SetMenuVisibilities(MenuInput());
        ApplyMenuState();
    });
}

// Runs when the Item menu is about to show. It refines the existing menuState in place rather than
// starting again, so the visibilities decided earlier carry over as its starting point.
void frmOrganizer::mnuPictureItemClick_Click()
{
    RunGuarded(QStringLiteral("mnuPictureItemClick"), [&] {
        OrganizerCommands::ItemPopupRefresh(MenuInput(), menuState);
        ApplyMenuState();
    });
}

// Puts menuState on the screen: menu entries first, then the two groups of the item panel. It
// decides nothing itself, apart from leaving alone what the state does not mention, so it may be
// called again at any time with the same result.
void frmOrganizer::ApplyMenuState()
{
    const OrganizerCommands::MenuState& s = menuState;
    // An empty caption keeps the entry's present text. Passing false keeps it in any case, used
    // for the sound entry, whose text Form_Load makes from the recording format, and for the
    // Rotate submenu.
    auto entry = [](QAction* a, const OrganizerCommands::Entry& e, bool caption = true) {
        a->setVisible(e.visible);
        if (caption && !e.caption.isEmpty())
            a->setText(e.caption);
    };
    entry(mnuMovieOptionsAction, s.movieOptions);
    entry(mnuEditWithImageDesigner, s.editWithImageDesigner);
    entry(mnuEditDocument, s.editDocument);
    entry(mnuConvertSound, s.convertSound, false);
    entry(mnuItemButtonFunction, s.itemButtonFunction);
    entry(mnuAddPicFrontPage, s.addPicFrontPage);
    entry(mnuAddSlide, s.addSlide);
    entry(mnuSetThumbnail, s.setThumbnail);
    entry(mnuMaxSize, s.maxSize);
    entry(mnuRotateAction, s.rotate, false);
    mnuAddToStuffBar->setVisible(s.addToStuffBar.visible);
    entry(mnuFolderButtonFunction, s.folderButtonFunction);
    mnuAddFolderSlide->setVisible(s.addFolderSlide.visible);
    entry(mnuSimpleViewer, s.simpleViewer);
    mnuAddFolderToStuffBar->setVisible(s.addFolderToStuffBar.visible);
    if (s.openItemCaption)
        mnuOpenItem->setText(*s.openItemCaption);
    SelectedOriginalFilename = s.selectedOriginalFilename;
    // The enabled flags are applied only once the popup's refresh has filled them in. After a
    // plain SetMenuVisibilities the entries keep their enabled state.
    if (s.popupRefreshed) {
        mnuAddItemParentAction->setEnabled(s.addItemParentEnabled);
        mnuDetails->setEnabled(s.detailsEnabled);
        mnuUpdateItem->setEnabled(s.updateItemEnabled);
        mnuRemovePicture->setEnabled(s.removeEnabled);
        mnuRenamePicture->setEnabled(s.renameEnabled);
        mnuOpenItem->setEnabled(s.openItemEnabled);
        mnuOpenWith->setEnabled(s.openWithEnabled);
        mnuCopyPicture->setEnabled(s.copyEnabled);
        mnuSelectAll->setEnabled(s.selectAllEnabled);
        mnuSort->setEnabled(s.sortEnabled);
    }
    // The map goes from task id to visibility; an id missing from the map keeps its state, and an
    // id missing from the group is skipped. The group itself is shown or hidden after its items.
    if (cv::TaskPanelGroup* special = TaskPanelItem->GroupAt(1)) {
        for (auto it = s.special.cbegin(); it != s.special.cend(); ++it)
            if (auto* i = special->Find(it.key()))
                i->SetVisible(it.value());
        if (auto* i = special->Find(5))
            i->SetCaption(s.task5Caption);
        if (auto* i = special->Find(8))
            i->SetCaption(s.task8Caption);
        special->SetVisible(s.specialGroupVisible);
    }
    if (cv::TaskPanelGroup* standard = TaskPanelItem->GroupAt(2)) {
        for (auto it = s.standard.cbegin(); it != s.standard.cend(); ++it)
            if (auto* i = standard->Find(it.key()))
                i->SetVisible(it.value());
        if (s.task17Caption)
            if (auto* i = standard->Find(17))
                i->SetCaption(*s.task17Caption);
        if (auto* i = standard->Find(25))
            i->SetToolTip(s.task25ToolTip);
        standard->SetVisible(s.standardGroupVisible);
    }
}

// Runs as the Folder menu is about to open. It passes the selected folder, the hidden Delete
// button's flag and the slideshow editor's state to the decision code and copies the answer to the
// entries. With no folder selected, sel is null and the tests on it give false.
void frmOrganizer::mnuFolderClick_Click()
{
    const FolderNode* sel = m_store->tvFolders.Selected();
    const OrganizerCommands::FolderMenuState s = OrganizerCommands::FolderPopupRefresh(
        {cmdDeleteFolder->isEnabled(), sel && sel->SelectedImage == 4, EditorState::SlideshowEditorOpen, SlideshowEditorTitle()});
    mnuFolderDelete->setEnabled(s.deleteEnabled);
    mnuFolderRename->setEnabled(s.renameEnabled);
    mnuCopyToOtherProject->setEnabled(s.copyToOtherProjectEnabled);
    mnuFreeFromIndex->setChecked(s.freeFromIndexChecked);
    mnuExploreFolder->setEnabled(s.exploreFolderEnabled);
    if (s.addFolderSlideCaption)
        mnuAddFolderSlide->setText(*s.addFolderSlideCaption);
}

// --- Task panels ---------------------------------------------------------------------

void frmOrganizer::TaskPanelItem_ItemClick(cv::TaskPanelItem* item)
{
    // Runs the command behind a panel item. Some cases trigger the menu action and others call the
    // method: trigger does nothing when the action is disabled, while a direct call goes ahead, so
    // the two are not interchangeable.
    RunGuarded(QStringLiteral("TaskPanelItem_ItemClick"), [&] {
        if (!item || !item->Visible())
            return;
        // An id that is not listed here is ignored, so a new task needs an entry in this table as
        // well as a case in the switch. The ids are those that OrganizerTasks supplied to
        // SetupExplorerBars.
        static const QHash<int, QString> names = {
            {1, QStringLiteral("mnuEditWithImageDesigner_Click")}, {2, QStringLiteral("mnuEditDocument_Click")},
            {3, QStringLiteral("cmdConvertToWMA_Click")}, {4, QStringLiteral("mnuItemButtonFunction_Click")},
            {5, QStringLiteral("mnuAddPicFrontPage_Click")}, {6, QStringLiteral("mnuAddSlide_Click")},
            {7, QStringLiteral("mnuSetThumbnail_Click")}, {8, QStringLiteral("mnuMaxSize_Click")},
            {9, QStringLiteral("mnuRotatePic_Click 0")}, {10, QStringLiteral("mnuRotatePic_Click 1")},
            {14, QStringLiteral("mnuAddItemParent")}, {16, QStringLiteral("mnuOpenWith_Click")},
            {17, QStringLiteral("mnuOpenItem_Click")}, {18, QStringLiteral("mnuCopyPicture_Click")},
            {19, QStringLiteral("mnuPastePictures_Click")}, {20, QStringLiteral("mnuRemovePicture_Click")},
            {21, QStringLiteral("cmdDetails_Click")}, {22, QStringLiteral("mnuRenamePicture_Click")},
            {23, QStringLiteral("mnuSort_Click")}, {24, QStringLiteral("mnuSelectAll_Click")},
            {25, QStringLiteral("mnuUpdateItem_Click")},
        };
        const int id = item->Id();
        if (!names.contains(id))
            return;
        // Noted before the command runs, so it names the command even when that fails or returns
        // early.
        lastTaskCommand = names.value(id);
        switch (id) {
        case 1: mnuEditWithImageDesigner->trigger(); break;
        case 2: mnuEditDocument->trigger(); break;
        case 3: cmdConvertToWMA_Click(); break;
        case 4: mnuItemButtonFunction->trigger(); break;
        case 5: mnuAddPicFrontPage->trigger(); break;
        case 6: mnuAddSlide->trigger(); break;
        case 7: mnuSetThumbnail->trigger(); break;
        case 8: mnuMaxSize_Click(); break;
        case 9: mnuRotatePic_Click(0); break;
        case 10: mnuRotatePic_Click(1); break;
        case 14:
            // No adding while a function for a menu button is being picked: the click ends here
            // without opening the popup. Otherwise a playing sound is stopped first.
            if (OrganizerPeers::Designer().ButtonFunctionSelectionMode())
                return;
            StopSound();
            mnuAddItemParent->popup(TaskPanelItem->mapToGlobal(QPoint(15, 15)));
            break;
        case 16: mnuOpenWith_Click(); break;
        case 17: mnuOpenItem_Click(); break;
        case 18: mnuCopyPicture_Click(); break;
        case 19: mnuPastePictures_Click(); break;
        case 20: mnuRemovePicture_Click(); break;
        case 21: cmdDetails_Click(); break;
        case 22: mnuRenamePicture_Click(); break;
        case 23: OrganizerPeers::Store().mnuSort_Click(); break;
        case 24: mnuSelectAll_Click(); break;
        case 25: mnuUpdateItem->trigger(); break;
        default: break;
        }
    });
}

void frmOrganizer::TaskPanelFolders_ItemClick(cv::TaskPanelItem* item)
{
    RunGuarded(QStringLiteral("TaskPanelFolders_ItemClick"), [&] {
        // A null or hidden item is ignored. Adding and renaming go straight to m_store, while
        // deleting goes through OrganizerPeers, as it does from the menu and the Delete key.
        if (!item || !item->Visible())
            return;
        switch (item->Id()) {
        case 1: lastTaskCommand = QStringLiteral("cmdAddFolder_Click"); m_store->cmdAddFolder_Click(); break;
        case 2: lastTaskCommand = QStringLiteral("cmdRenameFolder_Click"); m_store->cmdRenameFolder_Click(); break;
        case 3: lastTaskCommand = QStringLiteral("cmdDeleteFolder_Click"); OrganizerPeers::Store().cmdDeleteFolder_Click(); break;
        default: break;
        }
    });
}

// --- Keys -----------------------------------------------------------------------------

bool frmOrganizer::Form_KeyDown(int key, Qt::KeyboardModifiers modifiers, QWidget* focus)
{
    // Returns true when the key is used up, which makes the event filter swallow it, and false to
    // let the tree or grid handle it as usual. The modifiers are compared as a whole, so an extra
    // Alt, for instance, makes a Shift+Ctrl combination fail.
    if (!focus)
        focus = QApplication::focusWidget();
    const Qt::KeyboardModifiers shiftCtrl = Qt::ShiftModifier | Qt::ControlModifier;
    if (modifiers == shiftCtrl && key == Qt::Key_F7) {
        cv::ExploreFolder(m_store->FolderPath + m_store->CurrentFolderPath);
        return false;
    }
    if (modifiers == shiftCtrl && key == Qt::Key_F5) {
        // The developer test of the grid's sorting.
        m_store->TryGridStuff();
        return true;
    }
    if (modifiers == shiftCtrl && key == Qt::Key_F8) {
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        // A second arrival of the key within the same clock second is ignored; it would switch the
        // display straight back.
        if (now == m_lastDeveloperToggle)
            return false;
        m_lastDeveloperToggle = now;
        ItemList& list = m_store->lstFiles;
        const bool show = !list.ColumnVisible(ItemList::colFilename);
        list.SetColumnVisible(ItemList::colFilename, show);
        for (FolderNode* node : m_store->tvFolders.PreOrder()) {
            const QString prefix = node->Key + QStringLiteral(" - ");
            // Puts the key before the folder's name or cuts it off again: for key "F1", "Photos"
            // becomes "F1 - Photos", and removing the 5 characters of the prefix restores it. The
            // file name column's visibility decides the direction, so column and prefixes have to
            // stay in step.
            node->Text = show ? prefix + node->Text : node->Text.mid(prefix.size());
            m_store->tvFolders.NodeChanged(node);
        }
        return false;
    }
    if (key == Qt::Key_Delete) {
        // In the tree the key is used up even when deleting is not possible, so the view does
        // nothing else with it. The hidden buttons' flags decide whether the command runs.
        if (focus == tvFolders) {
            if (cmdDeleteFolder->isEnabled())
                OrganizerPeers::Store().cmdDeleteFolder_Click();
            return true;
        }
        // Shift+Delete in the grid copies (the grid's own key).
        if (focus == lstFiles && modifiers != Qt::ShiftModifier) {
            if (cmdRemoveItem->isEnabled())
                OrganizerPeers::Store().cmdRemoveItem_Click();
            return true;
        }
    }
    return false;
}

// Handles the grid's own keys and returns true when one is used up. During a title edit it returns
// false at once, so that the keys reach the editor. Plain Delete is not handled here: Form_KeyDown
// has seen it earlier, through the event filter.
bool frmOrganizer::lstFiles_KeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    if (lstFiles->IsEditing())
        return false;
    if (modifiers == Qt::ControlModifier) {
        RunGuarded(QStringLiteral("lstFiles_KeyDown"), [&] {
            // The arrow keys use the numbers of the other commands: Ctrl+Left rotates with 1 and
            // Ctrl+Right with 0, as in the Rotate menu, while Ctrl+Up moves the item with 0 and
            // Ctrl+Down with 1, as the arrow labels do. Moving needs the matching arrow to be
            // enabled.
            switch (key) {
            case Qt::Key_Left:
                mnuRotatePic_Click(1);
                break;
            case Qt::Key_Right:
                mnuRotatePic_Click(0);
                break;
            case Qt::Key_Up:
                if (m_store->ArrowEnabled(Arrow::ItemUp))
                    OrganizerPeers::Store().pctItemVert_Click(0);
                break;
            case Qt::Key_Down:
                if (m_store->ArrowEnabled(Arrow::ItemDown))
                    OrganizerPeers::Store().pctItemVert_Click(1);
                break;
            case Qt::Key_V:
                mnuPastePictures_Click();
                break;
            case Qt::Key_C:
            case Qt::Key_W:
                mnuCopyPicture_Click();
                break;
            default:
                break;
            }
        });
        // The grid does nothing with any Ctrl key.
        return true;
    }
    if (modifiers == Qt::ShiftModifier && key == Qt::Key_Insert) {
        mnuPastePictures_Click();
        return true;
    }
    if (modifiers == Qt::ShiftModifier && key == Qt::Key_Delete) {
        mnuCopyPicture_Click();
        return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Enter opens the details when there is an item for them, and is used up in either case.
        if (cmdDetails->isEnabled())
            cmdDetails_Click();
        return true;
    }
    return false;
}

// One filter serves the toolbar background, the clickable labels, the help picture, the space bar
// and the keys of the tree and grid. Branches that return true end the event there; the others let
// it go on to the base class. Labels have no click signal, so a release of the mouse button on
// them counts as the click.
bool frmOrganizer::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseMove && (watched == pctToolbar || watched == centralWidget()) && tbHighlightedButton)
        RunGuarded(QStringLiteral("pctToolbarSpacer_MouseMove"), [&] { mdlToolbar::UnhighlightToolbarButton(*this); });
    // The preview pane's clickable labels and the movie button.
    if (watched == lblWhyNot || watched == lblMovieOptions || watched == imgMoviePlay) {
        // The press is swallowed as well and only shows the movie button's pressed picture. The
        // release puts the normal picture back before the command runs, so it does not stay
        // pressed during a long action.
        if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            if (watched == imgMoviePlay)
                imgMoviePlay->setPixmap(frmGraphics::Get().imgMoviePlayDown);
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            if (watched == lblWhyNot)
                lblWhyNot_Click();
            else if (watched == lblMovieOptions)
                lblMovieOptions_Click();
            else {
                imgMoviePlay->setPixmap(frmGraphics::Get().imgMoviePlayUp);
                imgMoviePlay_Click();
            }
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress && (watched == tvFolders || watched == lstFiles)) {
        // The watched widget is passed as the focus, so Delete acts on the view that received the
        // key. Keys are seen here before the views handle them.
        auto* k = static_cast<QKeyEvent*>(event);
        if (Form_KeyDown(k->key(), k->modifiers(), static_cast<QWidget*>(watched)))
            return true;
    }
    const bool release = event->type() == QEvent::MouseButtonRelease;
    auto* label = qobject_cast<QLabel*>(watched);
    if (release && label) {
        auto* m = static_cast<QMouseEvent*>(event);
        if (watched == lblProjectsFolder && m->button() == Qt::LeftButton) {
            // Closing may open a message box, and an accepted close deletes the window, so it
            // waits until the label's own event has ended.
            QTimer::singleShot(0, this, [this] { close(); });
            return true;
        }
        if (watched == imgHelpSmall && m->button() == Qt::LeftButton)
            mdlRaredo::ShowHelp(kHelpContext, mdlRaredo::kOwnHelpContext);
        if (watched == lblUnexpected)
            ShowUnexpectedReport();
        // i picks the direction: 0 up or left, 1 down or right. The store is asked whether the
        // arrow is enabled. After a folder has moved, its place among its siblings is a new one,
        // so the folder commands are worked out again.
        for (int i = 0; i < 2; ++i) {
            if (watched == pctFolderVert[i] && m_store->ArrowEnabled(i ? Arrow::FolderDown : Arrow::FolderUp)) {
                m_store->pctFolderVert_Click(i);
                CheckFolderEnables();
            }
            if (watched == pctFolderHoriz[i] && m_store->ArrowEnabled(i ? Arrow::FolderRight : Arrow::FolderLeft)) {
                m_store->pctFolderHoriz_Click(i);
                CheckFolderEnables();
            }
            if (watched == pctItemVert[i] && m_store->ArrowEnabled(i ? Arrow::ItemDown : Arrow::ItemUp))
                OrganizerPeers::Store().pctItemVert_Click(i);
        }
    }
    if (event->type() == QEvent::MouseButtonPress && watched == imgHelpSmall
        && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton)
        mdlRaredo::ShowHelpID(kHelpContext);
    if (watched == lblProjectsFolder && event->type() == QEvent::HoverEnter)
        lblProjectsFolder->setStyleSheet(QStringLiteral("color: rgb(126, 165, 159);"));
    if (watched == lblProjectsFolder && event->type() == QEvent::HoverLeave)
        lblProjectsFolder->setStyleSheet(QStringLiteral("color: rgb(61, 94, 109);"));
    if (watched == lblCDSpacePercent && release) {
        auto* m = static_cast<QMouseEvent*>(event);
        // The store gets the button as a number: 1 left, 2 right, 4 for another. The space bar
        // below passes the same numbers.
        const int button = m->button() == Qt::RightButton ? 2 : m->button() == Qt::LeftButton ? 1 : 4;
        const QPoint at = mapFromGlobal(m->globalPosition().toPoint());
        m_store->SpaceLabel_MouseUp(button, at, [this, button, at] { pctCDSpace_MouseUp(button, at); });
    }
    if (watched == pgbCDSpace && release) {
        auto* m = static_cast<QMouseEvent*>(event);
        pgbCDSpace_MouseUp(m->button() == Qt::RightButton ? 2 : m->button() == Qt::LeftButton ? 1 : 4);
    }
    return QMainWindow::eventFilter(watched, event);
}

// The activation event comes both when the window gains and when it loses the focus;
// isActiveWindow keeps the first kind. m_loaded keeps activations during loading out.
void frmOrganizer::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // Coming back from another editor brings every command up to date.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_loaded) {
        lstFiles_CurCellChange();
    }
}

// --- Grid events ---------------------------------------------------------------------

void frmOrganizer::lstFiles_MouseUp(Qt::MouseButton button, const QPoint& at, int row)
{
    // The commands are brought up to date before the popup opens, because its entries depend on
    // the flags that CheckListEnables sets. A left click needs just the update.
    RunGuarded(QStringLiteral("lstFilesMouseUp"), [&] {
        if (button == Qt::RightButton) {
            ItemList& list = m_store->lstFiles;
            // A right click on an unselected row selects that row alone. On a row that is already
            // selected nothing changes, so the menu works on the whole selection. A click outside
            // the rows also leaves the selection as it is.
            if (row > 0 && row <= list.RowCount() && !list.IsRowSelected(row)) {
                list.ClearSelection();
                list.SetCurrentCell(row, -1);
                list.SetRowSelected(row, true);
                // Clearing and selecting rows in the store has no handler in this window, so the
                // grid is brought in line here, after the row is selected.
                SyncGridFromList();
                lstFiles_CurCellChange();
            }
            CheckListEnables();
            mnuPictureItemClick->popup(lstFiles->viewport()->mapToGlobal(at), mnuDetails);
        } else {
            CheckListEnables();
        }
    });
}

// Opens the details for a double click on a row. The sound column is special: a cell that says
// neither "play" nor "stop" does nothing, and a double click on the symbol itself is left to the
// narration; beside the symbol the details open.
void frmOrganizer::lstFiles_DblClick(int row, int column, const QPoint& at)
{
    RunGuarded(QStringLiteral("lstFiles_DblClick"), [&] {
        if (row < 1)
            return;
        if (column == ItemList::colAutoplaySound) {
            const QString cell = m_store->lstFiles.Cell(row, column);
            if (cell != QLatin1String("play") && cell != QLatin1String("stop"))
                return;
            // A press on the symbol only toggles the narration.
            if (OnNarrationSymbol(at, row))
                return;
        }
        cmdDetails_Click();
    });
}

// Describes the selected rows in two ways: as files, for other programs, and as this grid's own
// rows, through a marker text and a list of row numbers such as "2,3,5". IsOwnRows and TreeDragOf
// recognise the second form. With nothing selected it returns nullptr.
QMimeData* frmOrganizer::lstFiles_OLEStartDrag()
{
    QStringList paths;
    QStringList rows;
    const ItemList& list = m_store->lstFiles;
    for (int r = 1; r <= list.RowCount(); ++r) {
        if (list.IsRowSelected(r)) {
            paths << ItemPath(r);
            rows << QString::number(r);
        }
    }
    if (paths.isEmpty())
        return nullptr;
    QMimeData* data = cv::NewFileListMimeData(paths);
    data->setText(QString::fromLatin1(kOwnRowsMarker));
    data->setData(QString::fromLatin1(kRowsMimeType), rows.join(QLatin1Char(',')).toLatin1());
    return data;
}

// Adds dropped files to the current folder. Rows dragged from this grid and dropped on it again
// are ignored, or the items would be added a second time. The files come first, in their given
// order, and a dropped folder is taken in afterwards.
void frmOrganizer::lstFiles_OLEDragDrop(const QMimeData* data)
{
    if (!data || IsOwnRows(data))
        return;
    const std::optional<QStringList> files = cv::FileListFromMimeData(data);
    if (!files || files->isEmpty())
        return;
    QString current;
    try {
        // With no folder in the project there is nowhere to put the items, so one is added first.
        if (!pctNoFolders->isHidden())
            m_store->cmdAddFolder_Click();
        for (const QString& entry : *files) {
            const QFileInfo info(entry);
            // Only ordinary files: no folder, nothing hidden.
            if (!info.isFile() || info.fileName().startsWith(QLatin1Char('.')))
                continue;
            current = entry;
            m_store->AddItem(entry, QString(), QString(), false);
        }
        // Cleared after the files, so that a failure in the folder pass is not reported under the
        // last file's name.
        current.clear();
        // A drop takes in one folder: the loop ends at the first directory found, and further ones
        // are left out.
        for (const QString& entry : *files) {
            if (QFileInfo(entry).isDir()) {
                m_store->pullFolder(QStringLiteral("(root)"), entry);
                break;
            }
        }
    } catch (const std::exception& e) {
        // The items added before stay; the user hears where the drop stopped.
        cv::ReportError(QStringLiteral("lstFiles_OLEDragDrop"), cv::ErrInvalidProcedureCall,
            (current.isEmpty() ? QString() : QStringLiteral("Adding \"") + current + QStringLiteral("\": "))
                + QString::fromUtf8(e.what()));
    }
}

// Allows editing in the Title column alone. The hint takes the place of the title line and the
// thumbnail box, so the box is hidden; lstFiles_EditEnded undoes both and has to run after each
// edit that was allowed.
bool frmOrganizer::lstFiles_RequestEdit(int, int column)
{
    if (column != ItemList::colTitle)
        return false;
    lblEditing->show();
    lblEditing->raise();
    chkThumbnails->hide();
    return true;
}

// Stores an edited title and returns whether it was taken. A title of nothing but spaces is
// refused and the old one stays. The text is otherwise saved as typed; the spaces are trimmed for
// the test only.
bool frmOrganizer::lstFiles_CommitTitle(int row, const QString& text)
{
    if (text.trimmed().isEmpty())
        return false;
    ItemList& list = m_store->lstFiles;
    list.SetCell(row, ItemList::colTitle, text);
    m_store->SaveItems();
    list.SetRedraw(true);
    if (HasRecordMarker(text)) {
        // The field writer has neutralised the marker: show what was stored.
        const int col = list.CurCol();
        m_store->LoadItems();
        // The reload replaces the rows, so the row is checked against the new count before it is
        // selected again. The column was noted before the reload and falls back to the icon column
        // when there was none.
        if (row <= list.RowCount()) {
            list.ClearSelection();
            list.SetCurrentCell(row, col > 0 ? col : ItemList::colIcon);
            SyncGridFromList();
        }
    }
    return true;
}

void frmOrganizer::lstFiles_EditEnded(bool)
{
    lblEditing->hide();
    chkThumbnails->show();
}

// Opens the Copy/Move menu without waiting. The folder's key must be in the "Tag" property first,
// because the entries' handlers read it when the user chooses.
void frmOrganizer::ShowMoveCopy(const QString& folderKey, const QPoint& globalAt)
{
    mnuMoveCopy->setProperty("Tag", folderKey);
    mnuMoveCopy->popup(globalAt);
}

// Sorts dragged data into what the store asks about: own rows, a list of files, or plain text.
// Files take precedence over text, as file managers send both. The result holds its own copies, so
// it can be used after the drag's event has ended.
ProjectStore::TreeDrag frmOrganizer::TreeDragOf(const QMimeData* data)
{
    ProjectStore::TreeDrag drag;
    if (!data)
        return drag;
    drag.rowMarker = data->hasFormat(QString::fromLatin1(kRowsMimeType)) && IsOwnRows(data);
    if (const auto files = cv::FileListFromMimeData(data)) {
        drag.hasFileList = true;
        drag.files = *files;
    } else if (data->hasText()) {
        // A file manager names the files as text too; only a text without
        // files counts as text.
        drag.text = data->text();
    }
    // Rows from the grid carry files as well, so the branch above may have skipped their text. The
    // marker text is put back here, since own rows need it alongside the files.
    if (drag.rowMarker)
        drag.text = data->text();
    return drag;
}

bool frmOrganizer::tvFolders_DragOver(const QMimeData* data, const QPoint& at)
{
    FolderNode* node = FolderTreeModel::NodeAt(tvFolders->indexAt(at));
    return m_store->TreeDragOver(TreeDragOf(data), node);
}

// Works out the drag, the folder and the point at once, then lets the store act after the drop's
// event is over. By then the mime data may be gone, which is why a copy is passed on.
void frmOrganizer::tvFolders_Drop(const QMimeData* data, const QPoint& at)
{
    FolderNode* node = FolderTreeModel::NodeAt(tvFolders->indexAt(at));
    const ProjectStore::TreeDrag drag = TreeDragOf(data);
    // The folder is passed on by key and looked up again later, since the node could have been
    // removed or rebuilt by then. A drop beside the folders has an empty key and reaches the store
    // as a null node.
    const QPoint windowPoint = mapFromGlobal(tvFolders->viewport()->mapToGlobal(at));
    // The drop's own event ends first: the Copy/Move menu waits for the user.
    QTimer::singleShot(0, this, [this, drag, key = node ? node->Key : QString(), windowPoint] {
        m_store->TreeDrop(drag, key.isEmpty() ? nullptr : m_store->tvFolders.Find(key), windowPoint);
    });
}

// Waits for the user's answer and returns it, so that the caller does the copying or moving.
// Dismissing the menu counts as Cancel, just as the Cancel entry does.
StoreHost::MoveCopyChoice frmOrganizer::ShowMoveCopyMenu(const QPoint& at)
{
    mnuMoveCopy->setProperty("Tag", m_store->mnuMoveCopyTag);
    // The entries answer here, not through their own handlers.
    const QSignalBlocker copy(mnuCopyItemHere);
    // With both entries blocked, their handlers stay silent; otherwise the handler would copy or
    // move the items and the caller would do it once more. The blocks end with the method.
    const QSignalBlocker move(mnuMoveItemHere);
    QAction* chosen = mnuMoveCopy->exec(mapToGlobal(at));
    if (chosen == mnuCopyItemHere)
        return MoveCopyChoice::Copy;
    if (chosen == mnuMoveItemHere)
        return MoveCopyChoice::Move;
    return MoveCopyChoice::Cancel;
}

void frmOrganizer::SetDragRowIcon(bool canDrop) { DragRowCanDrop = canDrop; }

// Builds the colours from a saved palette each time, so one state does not leave traces in the
// next and Normal is the saved palette itself. A state other than Normal turns the selected rows
// red with white text, and AllRed colours the remaining rows too.
void frmOrganizer::SetGridColours(GridColours colours)
{
    // Saved once, on the first call, when the grid still has its own colours. Saving later could
    // pick up the red ones.
    if (!m_gridPaletteSaved) {
        m_gridPalette = lstFiles->palette();
        m_gridPaletteSaved = true;
    }
    QPalette p = m_gridPalette;
    const QColor red(210, 74, 74);
    if (colours != GridColours::Normal) {
        for (auto group : {QPalette::Active, QPalette::Inactive}) {
            p.setColor(group, QPalette::Highlight, red);
            p.setColor(group, QPalette::HighlightedText, Qt::white);
            if (colours == GridColours::AllRed) {
                p.setColor(group, QPalette::Base, red);
                p.setColor(group, QPalette::AlternateBase, red);
                p.setColor(group, QPalette::Text, Qt::white);
            }
        }
    }
    GridColoursShown = colours;
    lstFiles->setPalette(p);
    lstFiles->viewport()->update();
}

// Hides the selection by giving its inactive colours the look of an unselected row. The active
// colours stay, so the selection still shows while the tree has the focus.
void frmOrganizer::SetTreeHideSelection(bool hide)
{
    QPalette p = tvFolders->palette();
    if (hide) {
        m_treePalette = p;
        p.setColor(QPalette::Inactive, QPalette::Highlight, p.color(QPalette::Inactive, QPalette::Base));
        p.setColor(QPalette::Inactive, QPalette::HighlightedText, p.color(QPalette::Inactive, QPalette::Text));
        tvFolders->setPalette(p);
    } else if (TreeSelectionHidden) {
        // Restored only after an earlier hide, since m_treePalette has nothing useful in it before
        // that.
        tvFolders->setPalette(m_treePalette);
    }
    TreeSelectionHidden = hide;
    tvFolders->viewport()->update();
}

// The key in "Tag" was put there when the menu was opened. The last argument tells copying from
// moving: true here, false in mnuMoveItemHere_Click.
void frmOrganizer::mnuCopyItemHere_Click()
{
    OrganizerPeers::Store().CopyItemsToDifferentFolder(mnuMoveCopy->property("Tag").toString(), true);
}

void frmOrganizer::mnuMoveItemHere_Click()
{
    OrganizerPeers::Store().CopyItemsToDifferentFolder(mnuMoveCopy->property("Tag").toString(), false);
}

// Works on the current row and only for pictures. The editor gets the item as folder and file name
// joined by a backslash, the same form of reference that mnuAddSlide_Click uses, and not as a path
// on the disk.
void frmOrganizer::mnuSetThumbnail_Click()
{
    const ItemList& list = m_store->lstFiles;
    const int row = list.CurRow();
    if (row < 1 || row > list.RowCount())
        return;
    const QString file = list.Cell(row, ItemList::colFilename);
    if (mdlKNVL::GetFileClass(file) != mdlKNVL::FileClass::Picture)
        return;
    OrganizerPeers::EditItem().SetThumbnail(m_store->CurrentFolderPath + QLatin1Char('\\') + file);
}

void frmOrganizer::mnuEditDocument_Click()
{
    RunGuarded(QStringLiteral("mnuEditDocument"), [&] {
        // With several rows selected, the first one in the returned list is opened; with none,
        // nothing happens.
        const std::vector<int> rows = m_store->lstFiles.SelectedRows();
        if (rows.empty())
            return;
        RichTextEditor::EditFile(this, ItemPath(rows.front()));
    });
}

// Lets the user write a new document, saves it as a scratch file in the data folder and adds that
// file as an item titled "Document". An empty result from the editor ends it without adding
// anything.
void frmOrganizer::pctText_Click()
{
    if (!pctText->isEnabled())
        return;
    RunGuarded(QStringLiteral("pctText_Click"), [&] {
        const QString text = RichTextEditor::EditBuffer(this, QString());
        if (text.isEmpty())
            return;
        const QString scratch = Module3::GetDataFolder(1) + QStringLiteral("document.rtf");
        // A scratch file left from an earlier document is removed first, even a read-only one, so
        // that the save starts with no old file in its way.
        if (mdlKNVL::FileExists(scratch)) {
            mdlKNVL::ClearReadOnly(scratch);
            QFile::remove(scratch);
        }
        if (!mdlFileFormat::SaveFile(scratch, text))
            return; // the save has told the user
        m_store->AddItem(scratch, QStringLiteral("Document"), QString(), false);
    });
}

// The store's cmdDetails_Click is a function object that may be empty. It is tested because
// calling an empty one throws; the user gets a message instead.
void frmOrganizer::cmdDetails_Click()
{
    if (m_store->cmdDetails_Click)
        m_store->cmdDetails_Click();
    else
        NotYet(QStringLiteral("Item details"));
}

// Starts a new slideshow in the current folder. The folder and the empty file name are put into
// the shared editor state before the editor is opened or brought forward. The menus are refreshed
// at the end, since their entries depend on the editor being open.
void frmOrganizer::mnuAddSlideshow_Click()
{
    // Counts the stages for the error report. "test: 4" means that the shared state was complete
    // and that opening or showing the editor failed.
    int step = 0;
    try {
        StopSound();
        SlideshowEditorSeam* editor = m_store->SlideshowEditor;
        if (!editor) {
            NotYet(QStringLiteral("Creating a slideshow"));
            return;
        }
        step = 1;
        EditorState::SlideshowFolder = m_store->CurrentFolderPath;
        step = 2;
        EditorState::SlideshowFileName.clear();
        step = 3;
        EditorState::SlideshowEditorOpen = true;
        step = 4;
        // An open editor keeps its slideshow and only comes forward; its
        // next save takes the globals as a new slideshow of this folder.
        OrganizerPeers::SlideshowEditor& open = OrganizerPeers::Slideshow();
        if (open.IsVisible())
            open.Show();
        else
            editor->OpenSlideshow(EditorState::SlideshowFolder, QString(), QString());
        step = 5;
        SetMenuVisibilities();
    } catch (const std::exception& e) {
        cv::ReportError(QStringLiteral("mnuAddSlideshow_Click"), cv::ErrInvalidProcedureCall,
            QString::fromUtf8(e.what()), QStringLiteral("test: ") + QString::number(step));
    }
}

// Adds a picture as a slide with fixed settings; the reference and the title are what differs from
// one slide to the next.
void frmOrganizer::AddSlide(OrganizerPeers::SlideshowEditor& editor, const QString& reference, const QString& title)
{
    editor.AddPictureToSlideshow(reference, title, -1, -1, 1500, 0, -1, QStringLiteral("0"), -1, false, QString(),
        0xFFFFFF, QStringLiteral("Arial"));
}

// Goes through the selected rows from top to bottom, so the slides keep the list's order. Pictures
// become slides and native sounds go in as sound; other kinds are passed over without a message.
void frmOrganizer::mnuAddSlide_Click()
{
    RunGuarded(QStringLiteral("mnuAddSlide_err"), [&] {
        const ItemList& list = m_store->lstFiles;
        OrganizerPeers::SlideshowEditor& editor = OrganizerPeers::Slideshow();
        bool added = false;
        for (int r = 1; r <= list.RowCount(); ++r) {
            if (!list.IsRowSelected(r))
                continue;
            const QString file = list.Cell(r, ItemList::colFilename);
            const QString reference = m_store->CurrentFolderPath + QLatin1Char('\\') + file;
            switch (mdlKNVL::GetFileClass(file)) {
            case mdlKNVL::FileClass::Picture:
                AddSlide(editor, reference, list.Cell(r, ItemList::colTitle));
                added = true;
                break;
            case mdlKNVL::FileClass::NativeSound:
                editor.AddSoundToSlideshow(reference, list.Cell(r, ItemList::colTitle), -1, -1);
                added = true;
                break;
            default:
                break;
            }
        }
        // The message appears only when not one of the rows was usable. The editor is then neither
        // marked as open nor shown.
        if (!added) {
            cv::ShowMessage(QStringLiteral("No pictures or playable music selected to add to slide show."),
                cv::PromptIcon::Exclamation);
            return;
        }
        EditorState::SlideshowEditorOpen = true;
        editor.Show();
    });
}

// --- Closing ---------------------------------------------------------------------

bool frmOrganizer::Form_Unload()
{
    // Decides whether the window may close, and if so shuts its parts down. The refusals come
    // before the shutdown, so after a false result the window goes on working with its timers and
    // scanner; just the sound has been stopped.
    StopSound();
    // The flag and the visible editor are both needed. The editor is brought forward before the
    // message, so the user sees which window is meant. The item editor is treated the same way.
    if (EditorState::SlideshowEditorOpen && OrganizerPeers::Slideshow().IsVisible()) {
        OrganizerPeers::Slideshow().BringToFront();
        cv::ShowMessage(QStringLiteral("Please close this slideshow before closing the file organizer."),
            cv::PromptIcon::Information);
        return false;
    }
    if (EditorState::ItemEditorOpen && OrganizerPeers::EditItem().IsVisible()) {
        OrganizerPeers::EditItem().BringToFront();
        cv::ShowMessage(QStringLiteral("Please close this window before closing the file organizer."),
            cv::PromptIcon::Information);
        return false;
    }
    // The timers stop before the folders are saved, so they do not fire during the shutdown.
    // Releasing the scanner here leaves m_scanner empty, and the destructor then has none to
    // close.
    m_store->StopWatchTimers();
    m_store->SaveFolders();
    m_scanner.reset();
    AudioPlayerInList_EndPlay();
    OrganizerPeers::SearchWindow().Unload();
    mdlKNVL::FormUnloaded(this);
    // Tells closeEvent that a further close needs no second shutdown, the destructor that
    // FormUnloaded has been called, and the queued preview refresh that it should do nothing.
    m_unloaded = true;
    return true;
}

// Form_Unload is skipped when it has already succeeded; otherwise its answer decides. An ignored
// event keeps the window open and so also prevents its deletion.
void frmOrganizer::closeEvent(QCloseEvent* event)
{
    if (m_unloaded || Form_Unload()) {
        event->accept();
        return;
    }
    event->ignore();
}

// --- Store host ---------------------------------------------------------------------

void frmOrganizer::ShowWait(const QString& message, int value, int maximum)
{
    // Both numbers are narrowed to 16 bits, so value and maximum have to stay within 32767.
    mdlRaredo::ShowWait(message, static_cast<qint16>(value), static_cast<qint16>(maximum), this);
}

void frmOrganizer::HideWait() { mdlRaredo::HideWait(this); }

void frmOrganizer::pctProgress_Paint() { cv::PaintWaitBar(*this); }

// Showing or hiding this panel also changes what MenuInput and a drop on the grid take as "no
// folders". It is raised so that the tree beside it does not cover the text.
void frmOrganizer::ShowNoFolders(bool shown, const QString& text)
{
    lblNoFolders->setText(text);
    pctNoFolders->setVisible(shown);
    if (shown)
        pctNoFolders->raise();
}

void frmOrganizer::SetItemsTitle(const QString& caption) { mdlKNVL::FitLabelCaption(lblItemsTitle, caption); }

void frmOrganizer::SetAddItemEnabled(bool enabled) { cmdAddItem->setEnabled(enabled); }

void frmOrganizer::SetItemTaskEnabled(int id, bool enabled)
{
    // Group 2 is the "Standard Options" group from SetupExplorerBars. An id from the other group,
    // or an unknown one, is not found there and has no effect.
    if (cv::TaskPanelGroup* g = TaskPanelItem->GroupAt(2))
        if (auto* i = g->Find(id))
            i->SetEnabled(enabled);
}


void frmOrganizer::ShowNoItems(bool shown)
{
    pctNoItems->setVisible(shown);
    if (shown)
        pctNoItems->raise();
}

void frmOrganizer::SetItemCount(const QString& text) { lblItemCount->setText(text); }

void frmOrganizer::ShowUnexpectedLabel(bool shown) { lblUnexpected->setVisible(shown); }

void frmOrganizer::ShowUnexpectedReport()
{
    frmUnexpected report(*m_store, this);
    report.exec();
}

void frmOrganizer::StopSound() { OrganizerPeers::Sound().Stop(); }


// Takes a store row, counted from 1. A row the grid model does not have, such as 0 or one from a
// batch still being gathered, is ignored.
void frmOrganizer::BringRowIntoView(int row)
{
    if (row >= 1 && row <= m_gridModel->rowCount())
        lstFiles->scrollTo(m_gridModel->index(row - 1, 0));
}

void frmOrganizer::FocusTree() { tvFolders->setFocus(); }

// Makes the folder current and then opens its name for editing; an unknown key does nothing. The
// new text comes back through the delegate's labelEdited callback, which hands it to the store.
void frmOrganizer::StartLabelEdit(const QString& key)
{
    if (FolderNode* node = m_store->tvFolders.Find(key)) {
        const QModelIndex index = m_treeModel->IndexOf(node);
        tvFolders->setCurrentIndex(index);
        tvFolders->edit(index);
    }
}

void frmOrganizer::ScrollToNode(const QString& key)
{
    if (FolderNode* node = m_store->tvFolders.Find(key))
        tvFolders->scrollTo(m_treeModel->IndexOf(node));
}

void frmOrganizer::ShowFolderMenu(const QPoint& at) { mnuFolderClick->popup(mapToGlobal(at)); }

// Shows the project's space use on the bar and its label. The sizes are 64-bit and the bar takes
// int, so the maximum is capped at INT_MAX. It is set before the value, because the bar ignores a
// value outside its range.
void frmOrganizer::ShowSpace(const SpaceView& view)
{
    pgbCDSpace->setMaximum(static_cast<int>(std::min<qint64>(view.barMaximum, INT_MAX)));
    // More than the maximum shows as a full bar: 900 of 700 becomes 700. Passed on as it is, the
    // value would be ignored and the bar would keep its old state.
    pgbCDSpace->setValue(static_cast<int>(std::min<qint64>(view.barValue, view.barMaximum)));
    lblCDSpacePercent->setText(view.caption);
    lblCDSpacePercent->setToolTip(view.toolTip);
    pgbCDSpace->setToolTip(view.toolTip);
    // Red wins over the caption colour. Without red, an invalid caption colour falls back to
    // black.
    lblCDSpacePercent->setStyleSheet(view.red ? QStringLiteral("color: rgb(190, 30, 30);")
                                              : QStringLiteral("color: %1;").arg(view.captionColor.isValid()
                                                          ? view.captionColor.name()
                                                          : QStringLiteral("#000000")));
}

void frmOrganizer::ShowRefreshMenu(const QPoint& at) { mnuRefreshClick->popup(mapToGlobal(at)); }

// Finds the label for an arrow and gives it the picture for its state. Folder and item arrows
// share the up and down pictures. State 0 disables the label.
void frmOrganizer::ShowArrow(Arrow arrow, int state)
{
    const frmProductGraphics& g = frmProductGraphics::Get();
    // The state is an index into four pictures, so it is kept within 0 to 3.
    const int s = std::clamp(state, 0, 3);
    QLabel* target = nullptr;
    QPixmap picture;
    switch (arrow) {
    case Arrow::FolderUp: target = pctFolderVert[0]; picture = g.pctUp[s]; break;
    case Arrow::FolderDown: target = pctFolderVert[1]; picture = g.pctDown[s]; break;
    case Arrow::FolderLeft: target = pctFolderHoriz[0]; picture = g.pctLeft[s]; break;
    case Arrow::FolderRight: target = pctFolderHoriz[1]; picture = g.pctRight[s]; break;
    case Arrow::ItemUp: target = pctItemVert[0]; picture = g.pctUp[s]; break;
    case Arrow::ItemDown: target = pctItemVert[1]; picture = g.pctDown[s]; break;
    }
    if (!target)
        return;
    target->setPixmap(picture);
    target->setScaledContents(true);
    target->setEnabled(state != 0);
}

void frmOrganizer::ShowFTMPluginInstructions() { NotYet(QStringLiteral("The family-tree program's export plug-in")); }

void frmOrganizer::CurCellChange(int, int) { lstFiles_CurCellChange(); }

// The editor is asked for its title only while it is marked as open; otherwise the result is an
// empty string, which mnuFolderClick_Click passes on with the flag.
QString frmOrganizer::SlideshowEditorTitle()
{
    return EditorState::SlideshowEditorOpen ? OrganizerPeers::Slideshow().Title() : QString();
}
