/*
 * Runs the page designer's main window: it builds the menus, tool bars, page canvas, object list
 * and settings bar, and passes most commands on to helper objects such as the editor, saver, undo
 * history and views. Those helpers call back through the host methods in the later half, so a
 * click often leaves this class and comes back into it. The shared state is mainly the page
 * object, the mode's setup and the current property panel. The order of life is constructor, Load,
 * show, closeEvent, Unload; the static open methods keep to it and reuse a window that is already
 * open.
 */
#include "mdiFrontPage.h"

#include "AppInfo.h"
#include "CommandButton.h"
#include "ControlTag.h"
#include "DesignerClose.h"
#include "DesignerPanelCommands.h"
#include "DesignerPanelWiring.h"
#include "DvdMenuHandOff.h"
#include "ErrorReport.h"
#include "FileSystem.h"
#include "ImageList.h"
#include "ObjectListView.h"
#include "OrganizerOpener.h"
#include "OrganizerPeers.h"
#include "PageTemplates.h"
#include "ProjectState.h"
#include "PropertyPanelView.h"
#include "Prompt.h"
#include "RaisedError.h"
#include "ShellLaunch.h"
#include "WaitPanel.h"
#include "DesignerPictures.h"
#include "frmFrontPage.h"
#include "frmCopyFrontPage.h"
#include "frmMenuJumpstart.h"
#include "frmFrontPageSize.h"
#include "frmFrontPageStart.h"
#include "frmImageLibrary.h"
#include "frmProductGraphics.h"
#include "frmShapes.h"
#include "mdlGeneralTheme.h"
#include "mdlKNVL.h"
#include "mdlKNVLForms.h"
#include "mdlRaredoErrorLog.h"
#include "mdlRaredoFolders.h"
#include "mdlRaredoStartup.h"
#include "mdlRaredoWait.h"
#include "mdlSettings.h"
#include "mdlToolbar.h"
#include "HelpKey.h"

#include <QApplication>
#include <QCloseEvent>
#include <QInputDialog>
#include <QLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

namespace cv::menu {

namespace {

mdiFrontPage* g_current = nullptr;

// The number behind each colour is the same colour packed with red in the lowest byte: 192 + 207 *
// 256 + 207 * 65536 = 13619136. FromRgbLong unpacks that form.
const QColor kPanel(192, 207, 207); // 13619136
const QColor kSettingsArea(61, 94, 109); // 7167549
const QColor kSettingsBlink(83, 127, 147); // 9666387
constexpr int kToolW = 56, kToolH = 48, kLargeW = 72, kLargeH = 64, kSpacer = 8;
constexpr int kTopHeight = 64, kLeftWidth = 92, kBottomHeight = 131, kLayersWidth = 210;

// Red sits in the low byte, then green, then blue, the reverse of the usual RRGGBB order. For
// example 7167549 gives 61, 94, 109. A top byte, if set, is ignored.
QColor FromRgbLong(qint32 c)
{
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// A plain child widget does not paint its palette's window colour by itself, so the auto-fill flag
// is needed as well as the palette. Calling it again simply changes the colour, which is how
// PaintSettingsArea blinks.
void Fill(QWidget* w, const QColor& c)
{
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, c);
    w->setPalette(p);
}

// Mouse tracking makes a spacer report moves with no button held. The event filter needs those
// moves to take the highlight off a tool the pointer has just left.
QLabel* NewSpacer(QWidget* parent, int index)
{
    auto* s = new QLabel(parent);
    s->setObjectName(QStringLiteral("pctToolbarSpacer%1").arg(index));
    s->setMouseTracking(true);
    return s;
}

// The outline is created after the tools it surrounds and so lies on top of them. It must let the
// mouse through, or it would swallow the clicks meant for those tools.
QLabel* NewFrameShape(QWidget* parent, const QString& name)
{
    auto* f = new QLabel(parent);
    f->setObjectName(name);
    f->setStyleSheet(QStringLiteral("QLabel { border: 1px solid rgb(40, 60, 70); background: transparent; }"));
    f->setAttribute(Qt::WA_TransparentForMouseEvents);
    return f;
}

} // namespace

// Null before a designer is built and again after Unload, which can be earlier than the window's
// destruction. Callers must test the result and should not keep it across a close.
mdiFrontPage* mdiFrontPage::Current() { return g_current; }

// Builds the widgets and connections but opens no page; Load does that. The bars and panes come
// before the views object, because the views are given the finished tool buttons.
mdiFrontPage::mdiFrontPage(int designerMode, QWidget* parent) : QMainWindow(parent)
{
    LoadDesignerPictures();
    setObjectName(QStringLiteral("mdiFrontPage"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    page.DesignerMode = designerMode;
    // The setup is looked up once from the mode and then read by Load, the layout and the help
    // commands. It must always belong to the same mode as page.DesignerMode, so the two are set
    // together.
    setup = SetupForMode(designerMode);
    mdlRaredo::AddHelpKey(this, setup.helpContext);
    // Both picture lists are loaded before the bars are built, since each tool is given its normal
    // picture as soon as it is created.
    imgListToolbar().LoadFolder(QStringLiteral(":/pictures/toolbar/mdiFrontPage/imgListToolbar"));
    imgListToolbar_Large().LoadFolder(QStringLiteral(":/pictures/toolbar/mdiFrontPage/imgListToolbar_Large"));
    // Never larger than the screen's free area: a small screen still shows
    // the Close button and the object list.
    QSize size(1240, 800);
    // Width and height are limited separately: a free area of 1920 by 700 gives a window of 1240
    // by 700. Without a primary screen the full 1240 by 800 stays.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size());
    resize(size);
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("central"));
    central->setMouseTracking(true);
    setCentralWidget(central);
    Fill(central, kPanel);
    BuildMenus();
    BuildTopBar();
    BuildLeftBar();
    BuildPanes();
    m_propertyView = new PropertyPanelView(*this);
    SetPropertyPanel(m_propertyView);
    m_panelCommands = std::make_unique<DesignerPanelCommands>(*this);
    ConnectPanelCommands(*this, *m_propertyView, *m_panelCommands);
    // A non-null views pointer also serves as the sign that the window is fully built: resizeEvent
    // lays nothing out before it is set. Keep this after the building of all bars and panes.
    views = std::make_unique<DesignerViews>(compositor, editor,
        DesignerToggleTools {pctLock, pctGrid, pctCDGuide, pctHideButtons, pctViewObjectList, pctButton}, *this);
    BindUndoHistory(undo, editor);
    // The selected type is read when the callback runs, not now, so the panel reloads for whatever
    // is selected after the undo step.
    undo.loadSettingsPanel = [this] { ShowDetailBar(editor.itemTypeSelected, false); };
    undo.menuChanged = [this] {
        mnuUndo->setText(undo.MenuCaption);
        mnuUndo->setEnabled(undo.MenuEnabled);
    };
    g_current = this;
}

mdiFrontPage::~mdiFrontPage()
{
    // The panel goes first: it answers through the page and its editors.
    m_panel = &m_standIn;
    m_propertyView->command = nullptr;
    m_panelCommands.reset();
    delete m_propertyView;
    m_propertyView = nullptr;
    compositor.onShowPage = nullptr;
    // Covers a window destroyed without having been unloaded. After Unload the flag is set, so the
    // form is not signed off a second time here.
    if (!m_unloaded)
        mdlKNVL::FormUnloaded(this);
    if (g_current == this)
        g_current = nullptr;
}

// --- Building the window ------------------------------------------------------------

void mdiFrontPage::BuildMenus()
{
    // The object name lets other code find the action, and the caption is what the user reads. An
    // empty key sequence leaves the action without a shortcut.
    auto add = [this](QMenu* menu, const QString& name, const QString& caption, const QKeySequence& key = {}) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(name);
        if (!key.isEmpty())
            a->setShortcut(key);
        return a;
    };
    mnuFile = menuBar()->addMenu(QStringLiteral("&File"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    mnuSaveChanges = add(mnuFile, QStringLiteral("mnuSaveChanges"), QStringLiteral("&Save Image Changes"), QKeySequence::Save);
    mnuSaveAs = add(mnuFile, QStringLiteral("mnuSaveAs"), QStringLiteral("Save in &Project As..."));
    mnuSaveAsJPEG = add(mnuFile, QStringLiteral("mnuSaveAsJPEG"), QStringLiteral("Save Image to file (jpg)"));
    mnuFile->addSeparator();
    mnuImportTemplate = mnuFile->addMenu(QStringLiteral("Import Image"));
    mnuImportTemplate->setObjectName(QStringLiteral("mnuImportTemplate"));
    mnuThisProjectsFrontPage = add(mnuImportTemplate, QStringLiteral("mnuThisProjectsFrontPage"), QStringLiteral("From this project's Front Page"));
    mnuThisProjectsDVDMenu = add(mnuImportTemplate, QStringLiteral("mnuThisProjectsDVDMenu"), QStringLiteral("From this project's DVD Menu"));
    mnuThisProjectsDiscLabel = add(mnuImportTemplate, QStringLiteral("mnuThisProjectsDiscLabel"), QStringLiteral("From this project's Disc Label"));
    mnuCopyFromTemplateLibrary = add(mnuImportTemplate, QStringLiteral("mnuCopyFromTemplateLibrary"), QStringLiteral("From Template Library..."));
    mnuCopyTemplateFromFile = add(mnuImportTemplate, QStringLiteral("mnuCopyTemplateFromFile"), QStringLiteral("From File..."));
    mnuCopyFrontPage = add(mnuImportTemplate, QStringLiteral("mnuCopyFrontPage"), QStringLiteral("From Another Project..."));
    mnuSaveAsTemplate = mnuFile->addMenu(QStringLiteral("Export Image"));
    mnuSaveAsTemplate->setObjectName(QStringLiteral("mnuSaveAsTemplate"));
    mnuSaveToTemplateLibrary = add(mnuSaveAsTemplate, QStringLiteral("mnuSaveToTemplateLibrary"), QStringLiteral("To Template &Library..."));
    mnuSaveTemplateToFile = add(mnuSaveAsTemplate, QStringLiteral("mnuSaveTemplateToFile"), QStringLiteral("To &File..."));
    mnuFile->addSeparator();
    mnuImageSize = add(mnuFile, QStringLiteral("mnuImageSize"), QStringLiteral("Image &Size"));
    mnuPrepareDVD = add(mnuFile, QStringLiteral("mnuPrepareDVD"), QStringLiteral("&Prepare DVD Menu"));
    mnuJumpstart = add(mnuFile, QStringLiteral("mnuJumpstart"), QStringLiteral("Start over with Jump Start Template"));
    mnuFile->addSeparator();
    mnuExit = add(mnuFile, QStringLiteral("mnuExit"), QStringLiteral("E&xit"));

    mnuSelectedObject = menuBar()->addMenu(QStringLiteral("Selected Object"));
    mnuSelectedObject->setObjectName(QStringLiteral("mnuSelectedObject"));
    mnuUndo = add(mnuSelectedObject, QStringLiteral("mnuUndo"), QStringLiteral("&Undo"), QKeySequence::Undo);
    mnuDeleteObject = add(mnuSelectedObject, QStringLiteral("mnuDeleteObject"), QStringLiteral("&Delete"));
    mnuFunction = add(mnuSelectedObject, QStringLiteral("mnuFunction"), QStringLiteral("Choose &Function"));
    mnuTexture = add(mnuSelectedObject, QStringLiteral("mnuTexture"), QStringLiteral("&Texture"));

    mnuOptions = menuBar()->addMenu(QStringLiteral("&Options"));
    mnuOptions->setObjectName(QStringLiteral("mnuOptions"));
    mnuShowGrid = add(mnuOptions, QStringLiteral("mnuShowGrid"), QStringLiteral("Show Grid"), Qt::Key_F6);
    mnuShowObjectList = add(mnuOptions, QStringLiteral("mnuShowObjectList"), QStringLiteral("Show Object List"), Qt::Key_F7);
    mnuHideButtons = add(mnuOptions, QStringLiteral("mnuHideButtons"), QStringLiteral("Hide Buttons Temporarily"), Qt::Key_F8);
    mnuLock = add(mnuOptions, QStringLiteral("mnuLock"), QStringLiteral("Lock Objects (from being Moved with Mouse)"), Qt::Key_F9);
    mnuCDGuide = add(mnuOptions, QStringLiteral("mnuCDGuide"), QStringLiteral("Show CD Cover Guide"));
    mnuShowBoxes = add(mnuOptions, QStringLiteral("mnuShowBoxes"), QStringLiteral("Show Boxes"));
    mnuPaintOnForm = add(mnuOptions, QStringLiteral("mnuPaintOnForm"), QStringLiteral("Paint On Form"));
    mnuOpenFolder = add(mnuOptions, QStringLiteral("mnuOpenFolder"), QStringLiteral("Open Folder"),
        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F7));
    // Qt flips the check mark of a checkable action before its handler runs. The handlers or the
    // views therefore have to set the mark from the real state afterwards, as mnuShowBoxes_Click
    // and SetToggleChecked do.
    for (QAction* a : {mnuShowGrid, mnuShowObjectList, mnuHideButtons, mnuLock, mnuCDGuide, mnuShowBoxes, mnuPaintOnForm})
        a->setCheckable(true);
    // Painting is always offscreen: "Paint On Form" stays unchecked.
    mnuPaintOnForm->setChecked(false);
    for (QAction* a : {mnuCDGuide, mnuShowBoxes, mnuPaintOnForm, mnuOpenFolder})
        a->setVisible(false);
    // A hidden entry's shortcut still works on the window.
    addAction(mnuOpenFolder);

    // This menu hangs on no menu bar entry. The camera tool opens it to add a picture and the
    // object pop-up embeds it to change one; which of the two happens is decided by arming the
    // editor before the menu appears.
    mnuChangePicture = new QMenu(QStringLiteral("&Change Picture"), this);
    mnuChangePicture->setObjectName(QStringLiteral("mnuChangePicture"));
    QAction* mnuFindInProject = add(mnuChangePicture, QStringLiteral("mnuFindInProject"), QStringLiteral("Find in &Project..."));
    QAction* mnuImageLibrary = add(mnuChangePicture, QStringLiteral("mnuImageLibrary"), QStringLiteral("Image &Library..."));
    QAction* mnuBrowseForFile = add(mnuChangePicture, QStringLiteral("mnuBrowseForFile"), QStringLiteral("&Browse for File..."));

    // Wraps a command so that no standard exception travels up into Qt's event loop, which is not
    // built to carry one. A RaisedError keeps its own number and text; other exceptions are
    // reported as an invalid procedure call. The procedure name only labels the report.
    auto guarded = [](const QString& procedure, auto f) {
        return [procedure, f] {
            try {
                f();
            } catch (const cv::RaisedError& e) {
                cv::ReportError(procedure, int(e.number()), e.description());
            } catch (const std::exception& e) {
                cv::ReportError(procedure, cv::ErrInvalidProcedureCall, QString::fromUtf8(e.what()));
            }
        };
    };
    connect(mnuSaveChanges, &QAction::triggered, this, guarded(QStringLiteral("mnuSaveChanges_Click"), [this] { pctSave_Click(); }));
    connect(mnuSaveAs, &QAction::triggered, this, guarded(QStringLiteral("mnuSaveAs_Click"), [this] { saver.mnuSaveAs_Click(); }));
    connect(mnuSaveAsJPEG, &QAction::triggered, this, guarded(QStringLiteral("mnuSaveAsJPEG_Click"), [this] { saver.mnuSaveAsJPEG_Click(); }));
    connect(mnuThisProjectsFrontPage, &QAction::triggered, this, [this] { copyCommands.mnuThisProjectsFrontPage_Click(); });
    connect(mnuThisProjectsDVDMenu, &QAction::triggered, this, [this] { copyCommands.mnuThisProjectsDVDMenu_Click(); });
    connect(mnuThisProjectsDiscLabel, &QAction::triggered, this, [this] { copyCommands.mnuThisProjectsDiscLabel_Click(); });
    connect(mnuCopyFromTemplateLibrary, &QAction::triggered, this, [this] { CopyFromTemplateLibrary(); });
    connect(mnuCopyTemplateFromFile, &QAction::triggered, this, [this] { copyCommands.mnuCopyTemplateFromFile_Click(); });
    connect(mnuCopyFrontPage, &QAction::triggered, this, [this] { copyCommands.mnuCopyFrontPage_Click(); });
    connect(mnuSaveToTemplateLibrary, &QAction::triggered, this, [this] { copyCommands.mnuSaveToTemplateLibrary_Click(); });
    connect(mnuSaveTemplateToFile, &QAction::triggered, this, [this] { copyCommands.mnuSaveTemplateToFile_Click(); });
    connect(mnuImageSize, &QAction::triggered, this, [this] { copyCommands.mnuImageSize_Click(); });
    connect(mnuPrepareDVD, &QAction::triggered, this, [this] { mnuPrepareDVD_Click(); });
    connect(mnuJumpstart, &QAction::triggered, this, [this] { copyCommands.mnuJumpstart_Click(); });
    connect(mnuExit, &QAction::triggered, this, [this] { close(); });
    connect(mnuUndo, &QAction::triggered, this, guarded(QStringLiteral("mnuUndo_Click"), [this] { mnuUndo_Click(); }));
    connect(mnuFindInProject, &QAction::triggered, this, [this] { editor.mnuAddPictureProject_Click(); });
    connect(mnuImageLibrary, &QAction::triggered, this, [this] { editor.mnuAddPictureLibrary_Click(); });
    connect(mnuBrowseForFile, &QAction::triggered, this, [this] { editor.mnuAddPictureBrowse_Click(); });
    connect(mnuDeleteObject, &QAction::triggered, this, [this] { pctDelete_Click(); });
    connect(mnuFunction, &QAction::triggered, this, [this] { cmdButtonFunction_Click(); });
    // The menu shows the items of the selection, as its pop-up does; the
    // background's texture is set on the property panel.
    connect(mnuSelectedObject, &QMenu::aboutToShow, this, [this] {
        // Run each time the menu opens, because the item list follows the selection. The captions
        // are compared whole, ampersand included, and FillSelectedObjectMenu compares the same
        // strings, so a changed caption has to be changed in all these places.
        mnuTexture->setVisible(editor.menuItems.contains(QStringLiteral("&Texture")));
        mnuTexture->setEnabled(false);
        mnuFunction->setVisible(editor.menuItems.contains(QStringLiteral("Choose &Function")));
        mnuFunction->setEnabled(ButtonFunctionCommandVisible());
        mnuDeleteObject->setVisible(editor.menuItems.contains(QStringLiteral("&Delete")));
    });
    // The argument tells the views where the click came from: false for a menu entry, true for a
    // toolbar button.
    connect(mnuShowGrid, &QAction::triggered, this, [this] { views->ClickGrid(false); });
    connect(mnuShowObjectList, &QAction::triggered, this, [this] { views->ClickViewObjectList(false); });
    connect(mnuHideButtons, &QAction::triggered, this, [this] { views->ClickHideButtons(false); });
    connect(mnuLock, &QAction::triggered, this, [this] { views->ClickLock(false); });
    connect(mnuShowBoxes, &QAction::triggered, this, [this] { mnuShowBoxes_Click(); });
    connect(mnuPaintOnForm, &QAction::triggered, this, [this] { mnuPaintOnForm->setChecked(false); });
    connect(mnuOpenFolder, &QAction::triggered, this, [this] { OpenWorkingFolder(); });
}

// Connects one tool's four mouse signals to the shared highlight code and to its own command. On
// release the force flag is the opposite of keepPressed: pctLock passes true and so is redrawn
// without force, while pctGrid passes false and is redrawn with it.
void mdiFrontPage::ToolEvents(cv::ToolbarPictureButton* tool, bool keepPressed, std::function<void()> click)
{
    auto guard = [](const QString& procedure, const std::function<void()>& f) {
        try {
            f();
        } catch (const cv::RaisedError& e) {
            cv::ReportError(procedure, int(e.number()), e.description());
        } catch (const std::exception& e) {
            cv::ReportError(procedure, cv::ErrInvalidProcedureCall, QString::fromUtf8(e.what()));
        }
    };
    // The name is copied once here and builds the labels of error reports, such as pctSave_Click.
    // It must be set on the button before this call. The lambdas hold copies because they outlive
    // this method.
    const QString name = tool->objectName();
    connect(tool, &cv::ToolbarPictureButton::MouseMove, this, [this, tool, guard, name] {
        guard(name + QStringLiteral("_MouseMove"), [&] { mdlToolbar::HighlightToolbarButton(*this, *tool, false); });
    });
    connect(tool, &cv::ToolbarPictureButton::MouseDown, this, [this, tool] { mdlToolbar::PressToolbarButton(*this, *tool); });
    connect(tool, &cv::ToolbarPictureButton::MouseUp, this, [this, tool, keepPressed, guard, name] {
        guard(name + QStringLiteral("_MouseUp"), [&] { mdlToolbar::HighlightToolbarButton(*this, *tool, !keepPressed); });
    });
    connect(tool, &cv::ToolbarPictureButton::Click, this, [click, guard, name] { guard(name + QStringLiteral("_Click"), click); });
}

// Creates the top bar's widgets without placing them; LayOutTopBar sets the positions on each
// layout. Tracking and event filters on the bar and the title let a move beside the tools clear
// the highlight.
void mdiFrontPage::BuildTopBar()
{
    pctTop = new QWidget(centralWidget());
    pctTop->setObjectName(QStringLiteral("pctTop"));
    pctTop->setMouseTracking(true);
    pctTop->installEventFilter(this);
    Fill(pctTop, kPanel);
    Image2 = new QLabel(pctTop);
    Image2->setObjectName(QStringLiteral("Image2"));
    lblTitle = new QLabel(pctTop);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setMouseTracking(true);
    lblTitle->installEventFilter(this);
    QFont f = lblTitle->font();
    f.setPointSize(15);
    f.setBold(true);
    lblTitle->setFont(f);
    lblTitle->setStyleSheet(QStringLiteral("color: rgb(40, 60, 70);"));

    // Each row holds the address of the window's own pointer, so the loop can create the button
    // and store it in the right field. A new tool also needs a ToolEvents line below and a place
    // in LayOutTopBar, or it will neither react nor be positioned.
    struct Def {
        cv::ToolbarPictureButton** member;
        const char* name;
        const char* tip;
    };
    const Def defs[] = {
        {&pctMusic, "pctMusic", " Background Music "},
        {&pctLock, "pctLock", " Lock objects from being moved by mouse (You can click on things without fear of accidentally moving them) (F9) "},
        {&pctViewObjectList, "pctViewObjectList", " Show Object List (F7) "},
        {&pctCDGuide, "pctCDGuide", " Show CD Label Guide "},
        {&pctHideButtons, "pctHideButtons", " Hide Buttons Temporarily  (useful for making CD labels, etc.) (F8) "},
        {&pctLoadFromTemplate, "pctLoadFromTemplate", " Import Image "},
        {&pctSaveAsTemplate, "pctSaveAsTemplate", " Export Image "},
        {&pctSaveAsImage, "pctSaveAsImage", " Save as Image (jpg) "},
        {&pctSendToBack, "pctSendToBack", " Send Selected Item to Back "},
        {&pctBringToFront, "pctBringToFront", " Bring Selected Item to Front "},
        {&pctDelete, "pctDelete", " Delete Selected Item "},
        {&pctGrid, "pctGrid", " Show Grid (F6) "},
        {&pctSave, "pctSave", " Save Image Changes "},
    };
    for (const Def& d : defs) {
        auto* b = new cv::ToolbarPictureButton(QString::fromLatin1(d.name), pctTop);
        b->setToolTip(QString::fromLatin1(d.tip));
        b->resize(kToolW, kToolH);
        ShowToolbarPicture(*b, QString::fromLatin1(d.name) + QStringLiteral("_Normal"), false);
        *d.member = b;
    }
    // Spacer 0 belongs to the left bar, which does not exist yet, so it starts without a parent.
    // BuildLeftBar adopts it and installs its event filter, which is why the next loop skips it.
    for (int i = 0; i < 12; ++i)
        pctToolbarSpacer.append(NewSpacer(i == 0 ? nullptr : pctTop, i));
    for (QLabel* s : pctToolbarSpacer)
        if (s->parent())
            s->installEventFilter(this);
    // Never meant to be seen: the hidden label just stores the blink picture, which
    // ShowLockBlinkPicture copies onto the lock tool.
    pctLockBlink = new QLabel(pctTop);
    pctLockBlink->setObjectName(QStringLiteral("pctLockBlink"));
    pctLockBlink->setPixmap(QPixmap(QStringLiteral(":/pictures/designer/pctLockBlink.png")));
    pctLockBlink->hide();
    Shape3 = NewFrameShape(pctTop, QStringLiteral("Shape3"));

    imgHelpSmall = new QLabel(pctTop);
    imgHelpSmall->setObjectName(QStringLiteral("imgHelpSmall"));
    imgHelpSmall->setPixmap(frmProductGraphics::Get().imgHelpSmall);
    imgHelpSmall->setCursor(Qt::PointingHandCursor);
    imgHelpSmall->installEventFilter(this);
    auto* cmdExit = new QPushButton(QStringLiteral("&Close"), pctTop);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    cmdExit->resize(84, 28);
    cv::StyleCommandButton(cmdExit);
    connect(cmdExit, &QPushButton::clicked, this, [this] { cmdExit_Click(); });

    ToolEvents(pctMusic, false, [this] { pctMusic_Click(); });
    ToolEvents(pctLock, true, [this] { views->ClickLock(true); });
    ToolEvents(pctViewObjectList, false, [this] { views->ClickViewObjectList(true); });
    ToolEvents(pctCDGuide, false, [this] { views->ClickCDGuide(true); });
    ToolEvents(pctHideButtons, false, [this] { views->ClickHideButtons(true); });
    ToolEvents(pctLoadFromTemplate, false, [this] { PopupBelow(mnuImportTemplate, pctLoadFromTemplate); });
    ToolEvents(pctSaveAsTemplate, false, [this] { PopupBelow(mnuSaveAsTemplate, pctSaveAsTemplate); });
    ToolEvents(pctSaveAsImage, false, [this] { saver.mnuSaveAsJPEG_Click(); });
    // One editor command serves both directions: 1 sends the selected item to the back, 0 brings
    // it to the front. The object pop-up uses the same two values.
    ToolEvents(pctSendToBack, false, [this] { editor.cmdBringToFront_Click(1); });
    ToolEvents(pctBringToFront, false, [this] { editor.cmdBringToFront_Click(0); });
    ToolEvents(pctDelete, false, [this] { pctDelete_Click(); });
    ToolEvents(pctGrid, false, [this] { views->ClickGrid(true); });
    ToolEvents(pctSave, true, [this] { pctSave_Click(); });
}

void mdiFrontPage::BuildLeftBar()
{
    pctLeftBar = new QWidget(centralWidget());
    pctLeftBar->setObjectName(QStringLiteral("pctLeftBar"));
    pctLeftBar->setMouseTracking(true);
    pctLeftBar->installEventFilter(this);
    Fill(pctLeftBar, kPanel);
    auto* lblAdd = new QLabel(QStringLiteral("Add"), pctLeftBar);
    lblAdd->setObjectName(QStringLiteral("lblAdd"));
    lblAdd->setAlignment(Qt::AlignCenter);
    lblAdd->setGeometry(0, 4, kLeftWidth, 20);
    QFont f = lblAdd->font();
    f.setBold(true);
    lblAdd->setFont(f);
    struct Def {
        cv::ToolbarPictureButton** member;
        const char* name;
        const char* tip;
    };
    // Works as the table of the top bar does, but these tools are 72 by 64, carry the tag Large
    // and take their pictures from the large list. The button's name plus _Normal must exist as a
    // picture key.
    const Def defs[] = {
        {&pctButton, "pctButton", " Button "},
        {&pctShapes, "pctShapes", " Shape "},
        {&pctCamera, "pctCamera", " Picture "},
        {&pctText, "pctText", " Text "},
    };
    for (const Def& d : defs) {
        auto* b = new cv::ToolbarPictureButton(QString::fromLatin1(d.name), pctLeftBar);
        cv::SetTag(b, QStringLiteral("Large"));
        b->setToolTip(QString::fromLatin1(d.tip));
        b->resize(kLargeW, kLargeH);
        ShowToolbarPicture(*b, QString::fromLatin1(d.name) + QStringLiteral("_Normal"), true);
        *d.member = b;
    }
    pctToolbarSpacer[0]->setParent(pctLeftBar);
    pctToolbarSpacer[0]->installEventFilter(this);
    Shape1 = NewFrameShape(pctLeftBar, QStringLiteral("Shape1"));
    ToolEvents(pctButton, true, [this] { pctButton_Click(); });
    ToolEvents(pctShapes, true, [this] { pctShapes_Click(); });
    ToolEvents(pctCamera, true, [this] {
        // The editor is armed before the menu opens, because the same three entries also serve
        // Change Picture. Popping the menu up returns at once, so the choice arrives later and
        // relies on what was set here.
        editor.ChangeButtonPicture = false;
        editor.ArmPictureCommands(CanvasEditor::PictureCommand::AddPicture);
        PopupBelow(mnuChangePicture, pctCamera);
    });
    ToolEvents(pctText, true, [this] { pctText_Click(); });
}

// The MDI area holds one sub-window, the page canvas, and the object list and bottom bar sit
// beside and below it. Filters on both the canvas and its sub-window let eventFilter tell a user's
// drag from a layout change.
void mdiFrontPage::BuildPanes()
{
    mdiArea = new QMdiArea(centralWidget());
    mdiArea->setObjectName(QStringLiteral("mdiArea"));
    mdiArea->setBackground(FromRgbLong(page.DesignerBackColor()));
    // A page larger than the work area (a small screen) scrolls into view.
    mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The MDI area is a scroll area, so clicks beside the page reach its viewport and not the area
    // itself.
    mdiArea->viewport()->installEventFilter(this);
    canvas = new frmFrontPage(editor, compositor);
    canvas->installEventFilter(this);
    canvasWindow = mdiArea->addSubWindow(canvas, Qt::SubWindow | Qt::CustomizeWindowHint);
    canvasWindow->setObjectName(QStringLiteral("frmFrontPageWindow"));
    canvasWindow->installEventFilter(this);
    canvasWindow->move(12, 12);

    pctLayers = new QWidget(centralWidget());
    pctLayers->setObjectName(QStringLiteral("pctLayers"));
    Fill(pctLayers, kPanel);
    Label10 = new QLabel(QStringLiteral("Object List"), pctLayers);
    Label10->setObjectName(QStringLiteral("Label10"));
    Label10->setGeometry(10, 6, 120, 20);
    QFont f = Label10->font();
    f.setBold(true);
    Label10->setFont(f);
    Image3 = new QLabel(QStringLiteral("x"), pctLayers);
    Image3->setObjectName(QStringLiteral("Image3"));
    Image3->setAlignment(Qt::AlignCenter);
    Image3->setCursor(Qt::PointingHandCursor);
    Image3->setStyleSheet(QStringLiteral("QLabel { border: 1px solid rgb(90, 110, 120); font-weight: bold; }"));
    Image3->installEventFilter(this);
    gridObjectList = new ObjectListView(editor, pctLayers);
    gridObjectList->setObjectName(QStringLiteral("gridObjectList"));
    gridObjectList->onMenuRequested = [this](const QPoint& p) {
        QMenu menu;
        for (const QString& item : editor.menuItems)
            menu.addAction(item);
        menu.exec(p);
    };
    pctLayers->installEventFilter(this);

    pctBottomBar = new QWidget(centralWidget());
    pctBottomBar->setObjectName(QStringLiteral("pctBottomBar"));
    Fill(pctBottomBar, kPanel);
    pctSettings = new QWidget(pctBottomBar);
    pctSettings->setObjectName(QStringLiteral("pctSettings"));
    Fill(pctSettings, kSettingsArea);
    lblPageWidth = new QLabel(pctBottomBar);
    lblPageWidth->setObjectName(QStringLiteral("lblPageWidth"));
    lblPageHeight = new QLabel(pctBottomBar);
    lblPageHeight->setObjectName(QStringLiteral("lblPageHeight"));
    lblDisplayTime = new QLabel(pctBottomBar);
    lblDisplayTime->setObjectName(QStringLiteral("lblDisplayTime"));
    lblDisplayTime->hide();
}

void mdiFrontPage::LayOutTopBar()
{
    const int W = centralWidget()->width();
    pctTop->setGeometry(0, 0, W, kTopHeight);
    lblTitle->setText(setup.title);
    lblTitle->adjustSize();
    lblTitle->move(12, (kTopHeight - lblTitle->height()) / 2);
    // The product's title picture shows the title in its own lettering; the
    // label keeps the text beneath it.
    const QPixmap title = Image2->pixmap();
    // With a picture the label is hidden but still sized and filled, because its right edge counts
    // in the placing of the tools below. Both are set visible or hidden anew on every layout, so a
    // title dropped on a narrow window returns when it is widened.
    if (!title.isNull()) {
        Image2->setGeometry(12, (kTopHeight - title.height()) / 2, title.width(), title.height());
        Image2->raise();
        Image2->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    Image2->setVisible(!title.isNull());
    lblTitle->setVisible(title.isNull());
    const int top = (kTopHeight - kToolH) / 2;
    // The tools are walked twice. The first pass only adds up widths from zero; the second starts
    // at the chosen left edge and sets the geometry. Using one list for both keeps the measured
    // width equal to the space really used.
    bool measuring = true;
    int x = 0;
    auto place = [&](QWidget* w, int width) {
        // Tests for explicitly hidden, not for visible, since Load lays out before the window is
        // shown and no child is visible then. Hidden tools take no room; spacer 9 is the exception
        // and keeps its 8 pixels.
        if (w->isHidden() && w != pctToolbarSpacer[9])
            return;
        if (!measuring)
            w->setGeometry(x, top, width, kToolH);
        x += width;
    };
    auto placeTools = [&] {
        place(pctSave, kToolW);
        place(pctToolbarSpacer[1], kSpacer);
        const int frameLeft = x;
        place(pctToolbarSpacer[2], kSpacer);
        place(pctLoadFromTemplate, kToolW);
        place(pctSaveAsTemplate, kToolW);
        place(pctToolbarSpacer[3], kSpacer);
        place(pctSaveAsImage, kToolW);
        place(pctToolbarSpacer[4], kSpacer);
        place(pctSendToBack, kToolW);
        place(pctBringToFront, kToolW);
        place(pctDelete, kToolW);
        place(pctToolbarSpacer[5], kSpacer);
        place(pctGrid, kToolW);
        place(pctToolbarSpacer[6], kSpacer);
        place(pctViewObjectList, kToolW);
        place(pctHideButtons, kToolW);
        place(pctToolbarSpacer[9], kSpacer);
        place(pctLock, kToolW);
        place(pctToolbarSpacer[7], kSpacer);
        // The frame starts where the second spacer starts and stands one pixel outside the tools.
        // It waits for the placing pass, because frameLeft is only a measure from zero in the
        // first one.
        if (!measuring)
            Shape3->setGeometry(
                frameLeft - 1, top - 1, TopBarFrameWidth(page.DesignerMode, kSpacer, kToolW), kToolH + 2);
        place(pctToolbarSpacer[8], kSpacer);
        place(pctCDGuide, kToolW);
        place(pctMusic, kToolW);
    };
    placeTools();
    const int tools = x;
    // The Close button has no field of its own and is found by its object name, so that name must
    // stay as BuildTopBar sets it.
    auto* cmdExit = pctTop->findChild<QPushButton*>(QStringLiteral("cmdExit"));
    // The tools follow the title; on a screen too narrow for both the title
    // gives way, so that no tool lies under the help icon or Close.
    x = std::max(250, std::max(lblTitle->geometry().right(), Image2->geometry().right()) + 16);
    // With all tools shown the row is 13 * 56 + 9 * 8 = 800 pixels. Help and an 84 wide Close add
    // 130, so a bar 1240 wide keeps the title while the tools start at 310 or less. At 1024 even a
    // start of 250 needs 1180, so the title goes and the tools start at 12.
    if (x + tools + 36 + cmdExit->width() + 10 > W) {
        Image2->hide();
        lblTitle->hide();
        x = 12;
    }
    measuring = false;
    placeTools();
    pctLockBlink->setGeometry(pctLock->geometry());
    cmdExit->move(W - cmdExit->width() - 10, (kTopHeight - cmdExit->height()) / 2);
    imgHelpSmall->setGeometry(cmdExit->x() - 36, (kTopHeight - 28) / 2, 28, 28);
}

// --- Opening --------------------------------------------------------------------------

bool mdiFrontPage::Load()
{
    // False is returned only when the page could not be opened. An exception is reported, the
    // window is still laid out and true is returned, so the designer then appears with whatever
    // had been set up by that point.
    try {
        mdlGeneralTheme::ApplyHandCursors(this);
        mnuJumpstart->setVisible(mdlRaredo::JumpStartsExist());
        // The pattern ends in a star, so the entry shows as soon as the templates folder holds
        // something that matches.
        mnuCopyFromTemplateLibrary->setVisible(
            mdlKNVL::FileExists(mdlRaredo::GetFolder(mdlRaredo::TemplatesFolderKind, CurrentProject) + QStringLiteral("*")));
        page.undoing = false;
        mdlKNVL::FormLoaded(this);
        // While this is set, SetSize leaves out the background, the guide and the painting, and
        // PositionButtonStuff returns unless forced. It has to be set before the page is opened,
        // or half-loaded objects would be drawn.
        page.LoadingFrontPage = true;
        mnuPaintOnForm->setChecked(false);
        // The whole command line must equal this word, in this case. It brings up the Show Boxes
        // entry, hidden since BuildMenus, and the display time label.
        const bool developer = mdlRaredo::CommandLine() == QLatin1String("OpenUpWide");
        mnuShowBoxes->setVisible(developer);
        lblDisplayTime->setVisible(developer);
        undo.Reset();

        // The tools of the mode.
        pctButton->setVisible(setup.buttonTool);
        pctToolbarSpacer[0]->setVisible(setup.buttonTool);
        mdlToolbar::EnableToolbarButton(*this, *pctMusic, setup.musicTool);
        mnuPrepareDVD->setVisible(setup.prepareDvdMenu);
        mnuPrepareDVD->setEnabled(CurrentDvdMenuPreparer() != nullptr);
        setWindowTitle(setup.title);
        // An index below zero or past the last picture leaves the label empty, and LayOutTopBar
        // then shows the title as text.
        if (setup.titlePicture >= 0 && setup.titlePicture < int(frmProductGraphics::Get().pctReplace.size()))
            Image2->setPixmap(frmProductGraphics::Get().pctReplace[size_t(setup.titlePicture)]);
        pctHideButtons->setVisible(setup.hideButtonsTool);
        mnuHideButtons->setVisible(setup.hideButtonsTool);
        mnuSaveAs->setVisible(setup.saveInProjectAs);

        compositor.CreateGridImage();
        page.NeedToLoadBackground = true;
        views->LoadViewSettings();
        // -50 means that there is no earlier text or button whose look a new one could copy.
        // pctDelete_Click writes the same value when that object is deleted.
        page.LastSelectedText = page.LastSelectedButton = -50;
        editor.SelectNothing();
        // On refusal the flag marks the opening as cancelled, and LoadAndShow unloads and deletes
        // the window. Everything below this point can rely on an opened page.
        if (!opener.OpenPage(QString(), true)) {
            page.CancelDesignerOpen = true;
            return false;
        }
        // Hides the one entry whose caption equals the setup's text, so the captions given in
        // BuildMenus and the setup must match to the letter.
        for (QAction* a : {mnuThisProjectsFrontPage, mnuThisProjectsDVDMenu, mnuThisProjectsDiscLabel})
            a->setVisible(a->text() != setup.hiddenImportEntry);
        ShowWait(setup.waitText, -100, -100);
        // A page counts as available for import when its folder holds a thumbnail picture. Only
        // that file is looked at, not the page itself.
        auto thumb = [](qint32 kind) {
            return mdlKNVL::FileExists(mdlRaredo::GetFolder(kind, CurrentProject) + QStringLiteral("FrontPageThumb.jpg"));
        };
        mnuThisProjectsDVDMenu->setEnabled(thumb(mdlRaredo::DvdMenuFolderKind));
        mnuThisProjectsDiscLabel->setEnabled(thumb(mdlRaredo::DiscLabelFolderKind));
        mnuThisProjectsFrontPage->setEnabled(thumb(mdlRaredo::FrontPageFolderKind));
        ShowDetailBar(ItemBackground, false);
        HideWait();
        m_panel->SetModeTexts(setup.toolTipBox, setup.label16, setup.dvdMovieNumber);
        mnuUndo->setVisible(true);
        // A guide that is already showing is left alone, since the call acts as a click on the
        // toggle.
        if (setup.discGuideOn && !compositor.ShowCDGuide)
            views->ClickCDGuide(false);
    } catch (const cv::RaisedError& e) {
        cv::ReportError(QStringLiteral("MDIForm_Load"), int(e.number()), e.description());
    } catch (const std::exception& e) {
        cv::ReportError(QStringLiteral("MDIForm_Load"), cv::ErrInvalidProcedureCall, QString::fromUtf8(e.what()));
    }
    // Has to follow the showing and hiding of tools above, because the layout closes the gaps of
    // hidden ones. It stands outside the try block so that it also runs after a reported error.
    FitCanvasWindow();
    return true;
}

// One designer at a time: if a window is open it comes to the front and is returned, and both
// arguments are ignored. Null means that opening was cancelled.
mdiFrontPage* mdiFrontPage::OpenImageDesigner(int mode, bool fromTemp)
{
    if (g_current) {
        g_current->raise();
        g_current->activateWindow();
        return g_current;
    }
    auto* w = new mdiFrontPage(mode);
    w->page.OpenPageFromTemp = fromTemp;
    return LoadAndShow(w);
}

// Takes a freshly built window and either shows it or gets rid of it. Page fields that steer the
// opening must be set before this call, because Load reads the page at once.
mdiFrontPage* mdiFrontPage::LoadAndShow(mdiFrontPage* w)
{
    w->page.CancelDesignerOpen = false;
    w->page.DontPaintMe = true;
    if (!w->Load()) {
        // Unload empties the working folder, resets the undo history and clears the current
        // window. The delete is explicit because a window that never showed will not be closed by
        // anyone.
        w->Unload();
        delete w;
        return nullptr;
    }
    // Set only now, so that a failed opening is not deleted twice. From here on Qt deletes the
    // window after an accepted close, and the returned pointer dies with it.
    w->setAttribute(Qt::WA_DeleteOnClose, true);
    w->show();
    return w;
}

mdiFrontPage* mdiFrontPage::OpenImageDesignerPicture(const QString& folder, const QString& file)
{
    // With a designer already open, the folder and file are not used; that window is just brought
    // forward. Otherwise they are stored before loading starts.
    if (g_current)
        return OpenImageDesigner(ModeImageDesigner, false);
    auto* w = new mdiFrontPage(ModeImageDesigner);
    w->page.ImageDesignerFolder = folder;
    w->page.ImageDesignerFile = file;
    w->page.OpenPageFromTemp = false;
    return LoadAndShow(w);
}

// --- Layout and events ---------------------------------------------------------------

void mdiFrontPage::FitCanvasWindow()
{
    // Places everything by hand from the central widget's size. With a central area 800 high the
    // top bar takes 64, the bottom bar begins at 669 and the strip between is 605 high.
    const QSize central = centralWidget()->size();
    LayOutTopBar();
    const int top = kTopHeight;
    const int bottom = central.height() - kBottomHeight;
    pctLeftBar->setGeometry(0, top, kLeftWidth, bottom - top);
    int y = 28;
    // Stacks the left tools from y = 28, just below the Add heading, centred at x = 10. Hidden
    // ones are passed over without using height, so the others move up in a mode that has no
    // button tool.
    auto place = [&](QWidget* w, int h) {
        if (w->isHidden())
            return;
        w->setGeometry((kLeftWidth - kLargeW) / 2, y, kLargeW, h);
        y += h;
    };
    place(pctToolbarSpacer[0], kSpacer);
    place(pctButton, kLargeH);
    place(pctToolbarSpacer[10], kSpacer);
    place(pctShapes, kLargeH);
    place(pctToolbarSpacer[11], kSpacer);
    place(pctCamera, kLargeH);
    place(pctToolbarSpacer[10], 0);
    y += kSpacer;
    place(pctText, kLargeH);
    Shape1->setGeometry((kLeftWidth - kLargeW) / 2 - 1, 27, kLargeW + 2, LeftBarFrameHeight(page.DesignerMode, kSpacer, kLargeH));
    // The object list takes its 210 pixels from the work area only while it is shown: with a width
    // of 1240 the area is 938 wide with the list and 1148 without. ShowObjectListPane therefore
    // calls this method after each change.
    const int layersW = pctLayers->isHidden() ? 0 : kLayersWidth;
    mdiArea->setGeometry(kLeftWidth, top, central.width() - kLeftWidth - layersW, bottom - top);
    pctLayers->setGeometry(central.width() - kLayersWidth, top, kLayersWidth, bottom - top);
    pctBottomBar->setGeometry(0, bottom, central.width(), kBottomHeight);
    // The page's size stands at the bar's right, beside the settings area.
    constexpr int kPageSizeWidth = 110;
    // At a width of 1240 the settings area runs from 8 to 1122 and the size labels begin at 1132,
    // so the two do not meet.
    pctSettings->setGeometry(8, 8, pctBottomBar->width() - 16 - kPageSizeWidth, kBottomHeight - 16);
    lblPageWidth->setGeometry(pctBottomBar->width() - kPageSizeWidth + 2, 20, kPageSizeWidth - 8, 20);
    lblPageHeight->setGeometry(pctBottomBar->width() - kPageSizeWidth + 2, 44, kPageSizeWidth - 8, 20);
    lblDisplayTime->setGeometry(pctBottomBar->width() - kPageSizeWidth + 2, 68, kPageSizeWidth - 8, 20);
    if (m_propertyView)
        m_propertyView->LayOut();
}

// Returning true keeps the event from the watched widget, returning false lets it through. The
// null tests are needed because filters are installed while the window is still being built, and
// events can arrive before the later widgets exist.
bool mdiFrontPage::eventFilter(QObject* watched, QEvent* event)
{
    if (canvas && watched == canvas && event->type() == QEvent::Resize) {
        const QSize size = static_cast<QResizeEvent*>(event)->size();
        if (size == m_expectedCanvas) {
            // A size the page already has: only the wait panel follows.
            if (cv::WaitPanel* wait = canvas->waitPanel())
                wait->move((size.width() - wait->width()) / 2, (size.height() - wait->height()) / 2);
            return true;
        }
        // The correction is queued because this resize comes from within the sub-window's own
        // layout; resizing it again right here would re-enter that layout. The queued call reads
        // m_expectedCanvas, which still holds the page's size.
        if (!m_frameDrag) {
            // The sub-window laid itself out again (its title strip on
            // showing, say): the frame follows the page, not the other way.
            QMetaObject::invokeMethod(this, [this] { FitSubWindowToCanvas(); }, Qt::QueuedConnection);
            return true;
        }
        // The user dragged the frame: the page takes the new size.
        m_expectedCanvas = size;
        // Form sizes include the frame on both sides and count 15 units to a pixel, so a canvas
        // 640 wide is stored as 9600 plus 30 for each frame pixel. SetSize uses the same sum, and
        // the two must stay alike.
        page.formWidth = float((size.width() + 2 * kFormFramePixels) * 15);
        page.formHeight = float((size.height() + 2 * kFormFramePixels) * 15);
        return false;
    }
    if (canvasWindow && watched == canvasWindow) {
        // The flag lives from press to release on the sub-window's frame. It is the one thing by
        // which the canvas branch above tells a resize by the user from one by the layout.
        if (event->type() == QEvent::MouseButtonPress)
            m_frameDrag = true;
        else if (event->type() == QEvent::MouseButtonRelease)
            m_frameDrag = false;
    }
    // The cast gives null for anything that is not a label, and the list holds no null, so other
    // widgets simply fail the test. A move seen here means that the pointer is beside the tools.
    if ((watched == pctTop || watched == pctLeftBar || watched == lblTitle || pctToolbarSpacer.contains(qobject_cast<QLabel*>(watched)))
        && event->type() == QEvent::MouseMove) {
        mdlToolbar::UnhighlightToolbarButton(*this);
        return false;
    }
    if (mdiArea && watched == mdiArea->viewport() && event->type() == QEvent::MouseButtonPress) {
        MDIForm_Click();
        return false;
    }
    if (Image3 && watched == Image3 && event->type() == QEvent::MouseButtonPress) {
        if (views)
            views->ClickViewObjectList(false);
        return true;
    }
    if (imgHelpSmall && watched == imgHelpSmall && event->type() == QEvent::MouseButtonPress) {
        if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton)
            mdlRaredo::ShowHelpID(setup.helpContext);
        else
            mdlRaredo::ShowHelp(setup.helpContext, mdlRaredo::kOwnHelpContext);
        return true;
    }
    if (pctLayers && gridObjectList && watched == pctLayers && event->type() == QEvent::Resize) {
        // The close box ends flush with the list and is centred on the heading. In a pane 210 wide
        // the list is 190 wide from x = 10, so the box stands at x = 182, y = 7.
        gridObjectList->setGeometry(10, 30, pctLayers->width() - 20, pctLayers->height() - 30);
        Image3->setGeometry(gridObjectList->x() + gridObjectList->width() - 18, Label10->y() + Label10->height() / 2 - 9, 18, 18);
    }
    return QMainWindow::eventFilter(watched, event);
}

void mdiFrontPage::mouseMoveEvent(QMouseEvent* event)
{
    mdlToolbar::UnhighlightToolbarButton(*this);
    QMainWindow::mouseMoveEvent(event);
}

// Before views exists the bars may be incomplete, so no layout is tried; Load does the first one.
void mdiFrontPage::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    if (views)
        FitCanvasWindow();
}

void mdiFrontPage::MDIForm_Click()
{
    editor.SelectNothing();
    ShowDetailBar(ItemBackground, false);
}

// Returns while the menu is still open, so the click handler ends before anything is chosen. What
// the entries depend on must be set before this call.
void mdiFrontPage::PopupBelow(QMenu* menu, QWidget* tool)
{
    menu->popup(tool->mapToGlobal(QPoint(0, tool->height() + 1)));
}

// --- Closing ---------------------------------------------------------------------------

void mdiFrontPage::cmdExit_Click()
{
    close();
}

void mdiFrontPage::closeEvent(QCloseEvent* event)
{
    if (m_unloaded) {
        event->accept();
        return;
    }
    // Edits still waiting in the panel are brought in first, because they can decide whether the
    // save tool is enabled, and that state is read just below.
    m_panel->FlushPendingUpdates();
    CloseRequest r;
    r.cancelDesignerOpen = page.CancelDesignerOpen;
    r.saveEnabled = pctSave->ToolbarEnabled();
    r.designerMode = page.DesignerMode;
    r.canPrepareDvd = CurrentDvdMenuPreparer() != nullptr;
    r.save = [this] { return saver.SaveFrontPage(); };
    // The command itself returns nothing, so its outcome is read from the member it leaves behind.
    // True here means that preparing failed.
    r.prepareDvd = [this] {
        mnuPrepareDVD_Click();
        return dvdPrepareFailed;
    };
    // A refusal keeps the window open and untouched. closeCancelled stays set so that whoever
    // asked for the close can see that it did not happen.
    if (RefuseClose(r)) {
        closeCancelled = true;
        event->ignore();
        return;
    }
    closeCancelled = false;
    Unload();
    event->accept();
}

void mdiFrontPage::Unload()
{
    // Can be reached from closeEvent and from a failed opening; the second call does nothing. The
    // flag goes up before the work, so a step that raises is not run again later.
    if (m_unloaded)
        return;
    m_unloaded = true;
    try {
        // This empties the designer's working folder, so whatever is to be kept must have been
        // saved elsewhere before now.
        mdlKNVL::DeleteFiles(MenuPage::WorkingFolder(), QStringLiteral("*.*"));
        undo.Reset();
        mdlKNVL::FormUnloaded(this);
    } catch (const cv::RaisedError& e) {
        cv::ReportError(QStringLiteral("MDIForm_Unload"), int(e.number()), e.description());
    }
    if (g_current == this)
        g_current = nullptr;
}

// --- Commands --------------------------------------------------------------------------

void mdiFrontPage::pctDelete_Click()
{
    // Waiting panel edits belong to the object that is about to go, so they are delivered while it
    // still exists.
    m_panel->FlushPendingUpdates();
    // A copy is taken because the editor's own selection may change with the deletion. If the
    // object is still loaded afterwards, nothing was deleted and the remembered looks stay valid.
    const std::optional<ObjectRef> selected = editor.SelectedItem;
    editor.pctDelete_Click();
    if (!selected || page.IsLoaded(selected->kind, selected->index))
        return;
    // The next new text or button must not copy the look of one that is gone.
    if (selected->kind == ItemText)
        page.LastSelectedText = -50;
    else if (selected->kind == ItemButton)
        page.LastSelectedButton = -50;
}

void mdiFrontPage::pctMusic_Click()
{
    editor.SelectNothing();
    ShowDetailBar(ItemBackground, false);
    if (m_panel->ShowBackgroundMusicRow())
        views->BlinkBar();
}

void mdiFrontPage::pctText_Click() { editor.AddNewText(false); }
void mdiFrontPage::pctShapes_Click() { editor.AddNewShape(false, -1, -1); }
void mdiFrontPage::pctButton_Click() { editor.pctButton_Click(); }
void mdiFrontPage::mnuUndo_Click()
{
    // Edits not yet passed on by the panel go in first, so that undo starts from what the user
    // sees.
    m_panel->FlushPendingUpdates();
    undo.mnuUndo_Click();
}

void mdiFrontPage::pctSave_Click()
{
    m_panel->FlushPendingUpdates();
    saver.SaveFrontPage();
}

void mdiFrontPage::mnuPrepareDVD_Click()
{
    if (page.DesignerMode != ModeDvdMenu || !CurrentDvdMenuPreparer())
        return;
    // Both flags start out pessimistic. The saver's command may lead to ShowPrepareDvdMenu, which
    // records the preparer's answer in m_dvdPrepared; if it never gets that far, the false stays
    // and the run counts as failed.
    dvdPrepareFailed = true;
    m_dvdPrepared = false;
    saver.mnuPrepareDVD_Click();
    // The preparer's answer counts: a menu it refused is not prepared.
    dvdPrepareFailed = saver.PrepareDVDFailed || !m_dvdPrepared;
}

void mdiFrontPage::mnuShowBoxes_Click()
{
    editor.mnuShowBoxes_Click();
    mnuShowBoxes->setChecked(editor.ShowBoxes);
}

QSize mdiFrontPage::PageSize() const
{
    return QSize(page.PageWidthPixels(), page.PageHeightPixels());
}

// Gives the key of the picture last shown on the tool, or an empty string for a tool that has had
// none.
QString mdiFrontPage::ToolPicture(const cv::ToolbarButton* tool) const
{
    return m_pictureKeys.value(tool);
}

void mdiFrontPage::SetPropertyPanel(PropertyPanel* panel)
{
    m_panel = panel ? panel : &m_standIn;
}

// --- PageHost ---------------------------------------------------------------------------

int mdiFrontPage::ReadPictureInfo(const QString& file, cv::ImageControl& lead) { return renderers.ReadPictureInfo(file, lead); }
void mdiFrontPage::LoadPictureAtCorrectSize(int index) { renderers.LoadPictureAtCorrectSize(index); }
void mdiFrontPage::ApplyPictureEffects(int index) { renderers.ApplyPictureEffects(index); }
void mdiFrontPage::DrawShape(int index) { renderers.DrawShape(index); }
void mdiFrontPage::LoadTextNew(int index) { renderers.LoadTextNew(index); }

void mdiFrontPage::CanvasResized()
{
    SetSize(page.PageWidthPixels(), page.PageHeightPixels());
}

void mdiFrontPage::BackAreaChanged()
{
    mdiArea->setBackground(FromRgbLong(page.DesignerBackColor()));
    m_panel->ShowPageOptions();
}

void mdiFrontPage::DeleteObject(FrontPageItemType kind, int index) { editor.DeleteObject(kind, index); }

void mdiFrontPage::PositionButtonStuff(int index, bool force)
{
    if (page.LoadingFrontPage && !force)
        return;
    editor.PositionButtonStuff(index, force);
}

void mdiFrontPage::SetSize(int width, int height)
{
    // Sizes of zero or less become 1, and the upper limit leaves room for the frame on both sides,
    // so the stored form size cannot pass kMaxFormPixels.
    width = std::clamp(width, 1, kMaxFormPixels - 2 * kFormFramePixels);
    height = std::clamp(height, 1, kMaxFormPixels - 2 * kFormFramePixels);
    page.formWidth = float((width + 2 * kFormFramePixels) * 15);
    page.formHeight = float((height + 2 * kFormFramePixels) * 15);
    // Set before the sub-window is touched, because the fitting reads it and the event filter
    // compares against it to recognise the resize this causes.
    m_expectedCanvas = QSize(width, height);
    FitSubWindowToCanvas();
    ShowPageSize(width, height);
    if (!page.LoadingFrontPage) {
        // Background and guide are made anew for the new size before painting begins, as painting
        // draws on them.
        compositor.CreateBackground(false);
        compositor.CreateCDGuide();
        StartPainting();
    }
}

void mdiFrontPage::FitSubWindowToCanvas()
{
    // The frame (and any title strip) around the page, as the sub-window
    // lays it out; measured after each resize until the page has its size.
    const QSize target = m_expectedCanvas;
    // Empty until the first SetSize, so a fit asked for before that does nothing.
    if (target.isEmpty())
        return;
    // The style's frame width is a first guess for a window not yet shown. Once it is visible, the
    // real difference between sub-window and canvas is used, title strip included.
    const int frame = canvasWindow->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, canvasWindow);
    QSize extra(2 * frame, 2 * frame);
    if (!canvas->size().isEmpty() && canvasWindow->isVisible())
        extra = canvasWindow->size() - canvas->size();
    // Say the page is 640 by 480 and the guess is 8 by 8. The window becomes 648 by 488; if a 20
    // pixel strip leaves the canvas at 640 by 460, the extra is measured as 8 by 28 and the second
    // try, 648 by 508, fits. Three tries bound the loop.
    for (int attempt = 0; attempt < 3; ++attempt) {
        canvasWindow->resize(target + extra);
        // Forces the layout to run now. Otherwise the canvas would still have its old size when it
        // is measured in the next lines.
        if (QLayout* l = canvasWindow->layout())
            l->activate();
        if (canvas->size() == target)
            break;
        extra = canvasWindow->size() - canvas->size();
    }
    if (canvas->size() != target)
        canvas->resize(target);
}

void mdiFrontPage::SelectNothing() { editor.SelectNothing(); }

void mdiFrontPage::ShowDetailBar(FrontPageItemType kind, bool brandNewText)
{
    m_panel->ShowDetailBar(kind, brandNewText);
}

void mdiFrontPage::PopulateObjectList() { editor.PopulateObjectList(); }
void mdiFrontPage::SetZOrders() { editor.SetZOrders(); }
void mdiFrontPage::EnableSaveButton(bool enabled, bool undoPoint) { editor.EnableSaveButton(enabled, undoPoint); }

void mdiFrontPage::SaveUndoPoint() { undo.SaveUndoPoint(); }

void mdiFrontPage::StartPainting() { compositor.StartPainting(); }

void mdiFrontPage::ShowWait(const QString& message, int progressValue, int progressMax)
{
    // Both progress numbers are narrowed to 16 bits, so they must stay within -32768 to 32767.
    mdlRaredo::ShowWait(message, qint16(progressValue), qint16(progressMax), canvas);
}

void mdiFrontPage::HideWait() { mdlRaredo::HideWait(canvas); }
// Paints before returning, so the result shows even while a long task keeps the event loop
// waiting. MarksChanged uses update instead, which merges several requests into one later
// painting.
void mdiFrontPage::RepaintCanvas() { canvas->repaint(); }

void mdiFrontPage::SetBusyPointer(bool busy)
{
    // Calls do not nest: a single call with false ends the busy pointer, however many with true
    // came before.
    if (busy)
        setCursor(Qt::WaitCursor);
    else
        unsetCursor();
}

void mdiFrontPage::SetDesignerCaption(const QString& caption) { setWindowTitle(caption); }
QString mdiFrontPage::CommandLine() const { return mdlRaredo::CommandLine(); }

int mdiFrontPage::ShowGettingStarted()
{
    // Lives until the method returns and so covers the whole time the modal dialog is open. It has
    // to be a named variable; a temporary would end on this line.
    const mdlRaredo::WaitWindowAside aside;
    if (showGettingStarted) {
        StartChoice = showGettingStarted();
        return StartChoice;
    }
    frmFrontPageStart dialog(page.DesignerMode, this);
    dialog.exec();
    StartChoice = dialog.StartChoice;
    return StartChoice;
}

// Returns true when the user cancelled, not when a size was chosen. The dialog applies a size
// through the SetSize callback it is given, and showPageSize, when set, takes the dialog's place.
bool mdiFrontPage::ShowPageSizeDialog()
{
    const mdlRaredo::WaitWindowAside aside;
    if (showPageSize) {
        sizeWindowCanceled = showPageSize();
        return sizeWindowCanceled;
    }
    const QSize current = compositor.leadPaint.HasImage()
        ? QSize(compositor.leadPaint.ImageWidth(), compositor.leadPaint.ImageHeight())
        : QSize();
    frmFrontPageSize dialog(current, Preferences.VideoType == 1, [this](int w, int h) { SetSize(w, h); }, this);
    dialog.exec();
    sizeWindowCanceled = dialog.sizeWindowCanceled;
    return sizeWindowCanceled;
}

void mdiFrontPage::CopyFrontPage() { copyCommands.mnuCopyFrontPage_Click(); }
QString mdiFrontPage::CopyFromTemplateLibrary()
{
    // The command asks for the template itself; any other caller (the
    // getting-started dialog) goes through the command, which copies it in.
    if (inTemplateCommand)
        return lastTemplateChosen = RunCopyDialog(CopyModeTemplateLibrary);
    // Marks that the command is running. The command calls this method again, and that inner call
    // shows the dialog and stores the choice, which the outer call returns. The earlier choice is
    // cleared first, so a run that never asks gives an empty string.
    inTemplateCommand = true;
    lastTemplateChosen.clear();
    copyCommands.mnuCopyFromTemplateLibrary_Click();
    inTemplateCommand = false;
    return lastTemplateChosen;
}

int mdiFrontPage::RunJumpstart()
{
    JumpstartArguments args;
    args.description = QStringLiteral("Genealogy Data");
    return StartMenuJumpstart(args, this) ? 1 : 0;
}
QString mdiFrontPage::ChooseAnotherProjectsPage() { return RunCopyDialog(CopyModeAnotherProject); }
QString mdiFrontPage::NameLibraryTemplate() { return RunCopyDialog(CopyModeSaveTemplate); }

QString mdiFrontPage::RunCopyDialog(int mode)
{
    // If the hook is set it answers instead of the dialog, with the same mode. The dialog's result
    // is text here, not the accepted or rejected number of an ordinary QDialog.
    if (copyDialog)
        return copyDialog(mode);
    frmCopyFrontPage dialog(mode, this);
    dialog.exec();
    return dialog.result();
}

void mdiFrontPage::CopyThisProjectsPage(int mode)
{
    // Each known mode runs the matching import command; any other mode does nothing.
    if (mode == ModePresentationMenu)
        copyCommands.mnuThisProjectsFrontPage_Click();
    else if (mode == ModeDvdMenu)
        copyCommands.mnuThisProjectsDVDMenu_Click();
    else if (mode == ModeDiscLabel)
        copyCommands.mnuThisProjectsDiscLabel_Click();
}

bool mdiFrontPage::ImportTemplate(const QString& source)
{
    return PageTemplates(page, *this, compositor).ImportTemplate(source);
}

void mdiFrontPage::SetSelectedItem(FrontPageItemType kind, int index, bool brandNewText)
{
    editor.SetSelectedItem(ObjectRef {kind, index}, brandNewText);
}

QString mdiFrontPage::InputBox(const QString& prompt, const QString& title, const QString& defaultText)
{
    bool ok = false;
    const QString text = QInputDialog::getText(this, title, prompt, QLineEdit::Normal, defaultText, &ok);
    // Cancel gives a null string, while OK with nothing typed gives an empty one. A caller that
    // tests only for emptiness treats the two alike.
    return ok ? text : QString();
}

void mdiFrontPage::PagePreviewsChanged()
{
    if (pagePreviewsChanged)
        pagePreviewsChanged();
}

void mdiFrontPage::ItemFolderChanged(const QString& folder)
{
    if (itemFolderChanged)
        itemFolderChanged(folder);
}

void mdiFrontPage::ShowPrepareDvdMenu()
{
    DvdMenuPreparer* preparer = CurrentDvdMenuPreparer();
    if (!preparer)
        return;
    const DvdMenuHandOff handOff = BuildDvdMenuHandOff(page, compositor, renderers.workingFolder, Preferences.VideoType == 1);
    // The answer is kept for mnuPrepareDVD_Click, which waits for it. Without a preparer the
    // method returns earlier and the flag keeps the false set there.
    m_dvdPrepared = preparer->PrepareDvdMenu(handOff);
}

// --- CanvasHost ---------------------------------------------------------------------------

void mdiFrontPage::EnableObjectTools(bool enabled)
{
    // These three tools are switched together, so the delete tool's state, which DeleteToolEnabled
    // reports, speaks for all of them.
    for (cv::ToolbarPictureButton* t : {pctDelete, pctBringToFront, pctSendToBack})
        mdlToolbar::EnableToolbarButton(*this, *t, enabled);
}

bool mdiFrontPage::DeleteToolEnabled() const { return pctDelete->ToolbarEnabled(); }
void mdiFrontPage::EnableSaveTool(bool enabled) { mdlToolbar::EnableToolbarButton(*this, *pctSave, enabled); }

void mdiFrontPage::PopupSelectedObjectMenu(float x, float y)
{
    // The menu is local, and exec blocks until it closes, so its actions live long enough to run.
    // The position comes in form units: x = 1500 is pixel 100 on the canvas.
    QMenu menu;
    FillSelectedObjectMenu(menu);
    menu.exec(canvas->mapToGlobal(QPoint(int(x / 15), int(y / 15))));
}

// Turns the editor's list of captions into live entries. Commands are chosen by exact caption, and
// a caption not known here still appears, but disabled.
void mdiFrontPage::FillSelectedObjectMenu(QMenu& menu)
{
    menu.setTitle(editor.menuCaption);
    auto command = [this](QMenu& into, const QString& caption, std::function<void()> f) {
        QAction* a = into.addAction(caption);
        connect(a, &QAction::triggered, this, [f = std::move(f)] { f(); });
        return a;
    };
    for (const QString& item : editor.menuItems) {
        if (item == QLatin1String("-")) {
            menu.addSeparator();
        } else if (item == QLatin1String("&Change Picture")) {
            menu.addMenu(mnuChangePicture);
            // The pop-up is the connection's context, so the link ends with it. If it lasted, the
            // camera tool's use of the same menu would also be armed for changing, and a new
            // picture would replace an existing one.
            connect(mnuChangePicture, &QMenu::aboutToShow, &menu, [this] {
                editor.ArmPictureCommands(CanvasEditor::PictureCommand::ChangePicture);
            });
        } else if (item == QLatin1String("C&enter")) {
            QMenu* center = menu.addMenu(item);
            center->setObjectName(QStringLiteral("mnuCenterObject"));
            // The position in the array is the number passed to the editor, so the order of these
            // captions carries meaning. The align captions below work the same way.
            const char* const captions[] = {"&Horizontal", "&Vertical", "&Both"};
            for (int i = 0; i < 3; ++i)
                command(*center, QString::fromLatin1(captions[i]), [this, i] { editor.mnuCenter_Click(i); });
        } else if (item == QLatin1String("&Align all buttons with this one")) {
            QMenu* align = menu.addMenu(item);
            align->setObjectName(QStringLiteral("mnuAlignParent"));
            const char* const captions[] = {"Align &Left Edges", "Align &Top Edges", "Align &Center"};
            for (int i = 0; i < 3; ++i)
                command(*align, QString::fromLatin1(captions[i]), [this, i] { editor.mnuAlign_Click(i); });
            command(*align, QStringLiteral("&Horizontal Spacing Equal"), [this] { editor.mnuSpacingEqual_Click(0); });
            command(*align, QStringLiteral("Vertical Spacing &Equal"), [this] { editor.mnuSpacingEqual_Click(1); });
        } else if (item == QLatin1String("&Make all buttons look like this one")) {
            command(menu, item, [this] { editor.mnuAllButtons_Click(); });
        } else if (item == QLatin1String("Bring to &Front")) {
            command(menu, item, [this] { editor.cmdBringToFront_Click(0); });
        } else if (item == QLatin1String("Send to &Back")) {
            command(menu, item, [this] { editor.cmdBringToFront_Click(1); });
        } else if (item == QLatin1String("&Delete")) {
            command(menu, item, [this] { pctDelete_Click(); });
        } else if (item == QLatin1String("Choose &Function")) {
            command(menu, item, [this] { cmdButtonFunction_Click(); })->setEnabled(ButtonFunctionCommandVisible());
        } else {
            // The background's texture is set on the property panel.
            menu.addAction(item)->setEnabled(false);
        }
    }
}

void mdiFrontPage::SetCanvasPointer(CanvasPointer pointer) { canvas->SetPointer(pointer); }
bool mdiFrontPage::LockBlinkRunning() const { return views->LockBlinkRunning(); }
void mdiFrontPage::StartLockBlink() { views->StartLockBlink(); }

void mdiFrontPage::AddPicture(const QString& file) { editor.AddPicture(file); }

void mdiFrontPage::ShowSwatchColor(int swatch, qint32 color) { m_panel->ShowSwatchColor(swatch, color); }

void mdiFrontPage::SelectColor(int swatch)
{
    // The change is announced only when the panel reports that a colour was really taken.
    if (m_panel->SelectColor(swatch, false))
        editor.somethingChanged();
}

void mdiFrontPage::OpenWorkingFolder()
{
    cv::ExploreFolder(mdlRaredo::GetFolder(mdlRaredo::ImageDesignerFolderKind, CurrentProject));
}

void mdiFrontPage::ShowPageSize(int width, int height)
{
    lblPageWidth->setText(QStringLiteral("Width: %1").arg(width));
    lblPageHeight->setText(QStringLiteral("Height: %1").arg(height));
}

void mdiFrontPage::MarksChanged() { canvas->update(); }
void mdiFrontPage::ObjectListChanged() { gridObjectList->Refresh(); }

int mdiFrontPage::ChooseShapeCode()
{
    // -1 stands for no shape, both as the code to show selected and as the answer to Cancel.
    // Closing the dialog by its close box leaves the -1 passed in, so callers see both ways out
    // alike.
    ChosenShapeCode = -1;
    if (chooseShape) {
        ChosenShapeCode = chooseShape(-1);
    } else {
        frmShapes dialog(-1, this);
        dialog.exec();
        ChosenShapeCode = dialog.ChosenShapeCode;
    }
    return ChosenShapeCode;
}

void mdiFrontPage::SaveInUndoStep(const QString& fileName) { undo.SaveInUndoStep(fileName); }
void mdiFrontPage::ShowOrganizerForPictures() { OrganizerOpener::OpenOrganizer(); }

QString mdiFrontPage::ChooseLibraryPicture(const QString& category) { return frmImageLibrary::Choose(category, this); }

bool mdiFrontPage::ButtonFunctionCommandVisible() const
{
    // Needs a selected button, a presentation or DVD menu, and an enabled function command on the
    // panel. Without a property view the last condition counts as met. Despite the name, callers
    // use the answer to enable the entry, not to show it.
    const std::optional<ObjectRef> item = editor.SelectedItem;
    if (!item || item->kind != ItemButton || (page.DesignerMode != ModePresentationMenu && page.DesignerMode != ModeDvdMenu))
        return false;
    return !m_propertyView || m_propertyView->Controller().enables.Enabled(QStringLiteral("cmdButtonFunction"));
}

void mdiFrontPage::cmdButtonFunction_Click()
{
    if (m_panelCommands)
        m_panelCommands->commands.cmdButtonFunction_Click();
}

// The organizer's "Set as Front Page Button Function" on its current row; it
// refreshes the open function dialog, else the panel.
void mdiFrontPage::GiveButtonOrganizerItem() { OrganizerPeers::RunItemButtonFunction(); }

// --- DesignerViewsHost ---------------------------------------------------------------------

void mdiFrontPage::SetToggleChecked(DesignerToggle toggle, bool checked)
{
    // Setting a check mark from code sends toggled but not triggered, and the menu handlers listen
    // to triggered. So the views can set marks here without starting the command again.
    switch (toggle) {
    case DesignerToggle::Lock: mnuLock->setChecked(checked); break;
    case DesignerToggle::Grid: mnuShowGrid->setChecked(checked); break;
    case DesignerToggle::CDGuide: mnuCDGuide->setChecked(checked); break;
    case DesignerToggle::HideButtons: mnuHideButtons->setChecked(checked); break;
    case DesignerToggle::ObjectList: mnuShowObjectList->setChecked(checked); break;
    }
}

void mdiFrontPage::SetToolTag(cv::ToolbarButton& tool, const QString& tag)
{
    // The toolbar interface is not itself known to be a Qt object, so the cast looks for one
    // behind it. A tool without one is silently passed over; SetToolTip does the same for widgets.
    if (auto* w = dynamic_cast<QObject*>(&tool))
        cv::SetTag(w, tag);
}

void mdiFrontPage::SetToolTip(cv::ToolbarButton& tool, const QString& tip)
{
    if (auto* w = dynamic_cast<QWidget*>(&tool))
        w->setToolTip(tip);
}

void mdiFrontPage::HighlightTool(cv::ToolbarButton& tool, bool force) { mdlToolbar::HighlightToolbarButton(*this, tool, force); }
void mdiFrontPage::ResetTool(cv::ToolbarButton& tool) { mdlToolbar::ResetToolbarButton(*this, tool); }

void mdiFrontPage::DrawToolNormal(cv::ToolbarButton& tool)
{
    // Unhighlighting is told only the host, so it has to learn the tool from this member. The
    // forced highlight followed at once by its removal leaves the normal picture on the tool.
    tbHighlightedButton = &tool;
    mdlToolbar::HighlightToolbarButton(*this, tool, true);
    mdlToolbar::UnhighlightToolbarButton(*this);
}

void mdiFrontPage::EnableTool(cv::ToolbarButton& tool, bool enabled) { mdlToolbar::EnableToolbarButton(*this, tool, enabled); }

void mdiFrontPage::ShowObjectListPane(bool visible)
{
    // Visibility has to change before the layout, which gives the list's width to the work area
    // when the pane is hidden.
    pctLayers->setVisible(visible);
    FitCanvasWindow();
}

void mdiFrontPage::SelectBackground()
{
    editor.SelectNothing();
    ShowDetailBar(ItemBackground, false);
}

void mdiFrontPage::ShowLockBlinkPicture()
{
    // The picture is set directly, past ShowToolbarPicture, so its key must be recorded by hand to
    // keep ToolPicture right. The next normal picture shown on the tool replaces both.
    pctLock->setPixmap(pctLockBlink->pixmap());
    m_pictureKeys[pctLock] = QStringLiteral("pctLockBlink");
}

void mdiFrontPage::PaintSettingsArea(bool blink) { Fill(pctSettings, blink ? kSettingsBlink : kSettingsArea); }

void mdiFrontPage::ShowToolbarPicture(cv::ToolbarButton& button, const QString& key, bool largeList)
{
    // The base class draws the picture; this override adds a note of the key under the button's
    // address, which ToolPicture later looks up. Pictures set in any other way are unknown to it.
    cv::PictureToolbarHost::ShowToolbarPicture(button, key, largeList);
    m_pictureKeys[&button] = key;
}

} // namespace cv::menu
