#pragma once

#include "CanvasEditor.h"
#include "CanvasHost.h"
#include "CanvasUndo.h"
#include "DesignerModeSetup.h"
#include "DesignerViews.h"
#include "MenuPage.h"
#include "ObjectRenderers.h"
#include "PageCompositor.h"
#include "PageCopyCommands.h"
#include "PageHost.h"
#include "PageOpener.h"
#include "PageSaver.h"
#include "PropertyPanel.h"
#include "RenderHost.h"
#include "ToolbarPictureButton.h"
#include "UndoHistory.h"

#include <QMainWindow>

#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;

// The menu designer window: the page being designed on its canvas, the one
// sub-window of its work area (whose frame resizes the page), the top tool
// bar of page and view commands, the left tool bar that adds objects, the
// object list and the property panel's bar, in one of four modes
// (presentation menu, image designer picture, DVD menu, disc label). It
// answers the page document, the renderers and the canvas editor, keeps
// the view switches, and decides whether it may close.
namespace cv::menu {

class DesignerPanelCommands;
class frmFrontPage;
class ObjectListView;
class PropertyPanelView;

class mdiFrontPage final : public QMainWindow,
                           public cv::PictureToolbarHost,
                           public PageHost,
                           public RenderHost,
                           public CanvasHost,
                           public DesignerViewsHost {
    Q_OBJECT
public:
    // Builds the window for the mode; Load() then opens the page.
    explicit mdiFrontPage(int designerMode, QWidget* parent = nullptr);
    ~mdiFrontPage() override;

    // Opens the designer on the current project's page of a mode (0, 2 or
    // 3; fromTemp: the page the jump start built). Null when the user
    // cancelled the opening: the window is then gone without a question.
    static mdiFrontPage* OpenImageDesigner(int mode, bool fromTemp);
    // Opens the image designer on a picture of an item folder (file ""
    // for a new picture).
    static mdiFrontPage* OpenImageDesignerPicture(const QString& folder, const QString& file);
    // The open designer window, or null.
    static mdiFrontPage* Current();

    // The window's load: the set-up of its mode and the opening of the
    // page; false when the opening was cancelled (then close it silently).
    bool Load();

    // --- The page and its editors ------------------------------------------
    MenuPage page;
    ObjectRenderers renderers {page, *this};
    PageCompositor compositor {page, renderers};
    CanvasEditor editor {page, compositor, *this};
    PageOpener opener {page, *this};
    PageSaver saver {page, *this, compositor};
    PageCopyCommands copyCommands {page, *this, compositor, opener};
    // The undo history of the page while the window is open.
    UndoHistory undo {page, *this};
    std::unique_ptr<DesignerViews> views;
    // The property panel (its widgets on the bottom bar, unless a test puts
    // another in its place).
    PropertyPanel* panel() const { return m_panel; }
    void SetPropertyPanel(PropertyPanel* panel);
    PropertyPanelView* propertyPanelView() const { return m_propertyView; }

    // --- State -----------------------------------------------------------------
    DesignerModeSetup setup;
    bool closeCancelled = false;
    bool sizeWindowCanceled = true;
    // True from the start of the DVD check until the menu is prepared.
    bool dvdPrepareFailed = false;
    // The last choices of the dialogs.
    int StartChoice = -5;
    // The shapes dialog's last answer (ChooseShapeCode).
    int ChosenShapeCode = -1;

    // --- Hooks of the program around the designer --------------------------------
    // The dialogs; tests put answers in their place.
    std::function<int()> showGettingStarted;
    std::function<bool()> showPageSize; // true when cancelled
    std::function<int(int)> chooseShape; // the code, -1 cancelled
    std::function<QString(int)> copyDialog; // by CopyPageModeCode: the choice, "" cancelled
    // The main window's page previews and the organizer's item list.
    std::function<void()> pagePreviewsChanged;
    std::function<void(const QString&)> itemFolderChanged;

    // --- Controls ------------------------------------------------------------------
    QWidget *pctTop = nullptr, *pctLeftBar = nullptr, *pctBottomBar = nullptr, *pctSettings = nullptr,
            *pctLayers = nullptr;
    QLabel *lblTitle = nullptr, *Image2 = nullptr, *imgHelpSmall = nullptr, *lblPageWidth = nullptr,
           *lblPageHeight = nullptr, *lblDisplayTime = nullptr, *Label10 = nullptr, *Image3 = nullptr,
           *pctLockBlink = nullptr, *Shape1 = nullptr, *Shape3 = nullptr;
    cv::ToolbarPictureButton *pctMusic = nullptr, *pctLock = nullptr, *pctViewObjectList = nullptr,
                             *pctCDGuide = nullptr, *pctHideButtons = nullptr, *pctLoadFromTemplate = nullptr,
                             *pctSaveAsTemplate = nullptr, *pctSaveAsImage = nullptr, *pctSendToBack = nullptr,
                             *pctBringToFront = nullptr, *pctDelete = nullptr, *pctGrid = nullptr, *pctSave = nullptr,
                             *pctButton = nullptr, *pctShapes = nullptr, *pctCamera = nullptr, *pctText = nullptr;
    QList<QLabel*> pctToolbarSpacer;
    QMdiArea* mdiArea = nullptr;
    QMdiSubWindow* canvasWindow = nullptr;
    frmFrontPage* canvas = nullptr;
    ObjectListView* gridObjectList = nullptr;
    QMenu *mnuFile = nullptr, *mnuSelectedObject = nullptr, *mnuOptions = nullptr, *mnuImportTemplate = nullptr,
          *mnuSaveAsTemplate = nullptr, *mnuChangePicture = nullptr;
    QAction *mnuSaveChanges = nullptr, *mnuSaveAs = nullptr, *mnuSaveAsJPEG = nullptr, *mnuImageSize = nullptr,
            *mnuPrepareDVD = nullptr, *mnuJumpstart = nullptr, *mnuUndo = nullptr, *mnuExit = nullptr,
            *mnuDeleteObject = nullptr, *mnuFunction = nullptr, *mnuTexture = nullptr, *mnuShowGrid = nullptr,
            *mnuShowObjectList = nullptr, *mnuHideButtons = nullptr, *mnuLock = nullptr, *mnuCDGuide = nullptr,
            *mnuShowBoxes = nullptr, *mnuPaintOnForm = nullptr, *mnuOpenFolder = nullptr,
            *mnuThisProjectsFrontPage = nullptr, *mnuThisProjectsDVDMenu = nullptr, *mnuThisProjectsDiscLabel = nullptr,
            *mnuCopyFromTemplateLibrary = nullptr, *mnuCopyTemplateFromFile = nullptr, *mnuCopyFrontPage = nullptr,
            *mnuSaveToTemplateLibrary = nullptr, *mnuSaveTemplateToFile = nullptr;

    // --- Commands ----------------------------------------------------------------
    void pctDelete_Click();
    void pctMusic_Click();
    void pctText_Click();
    void pctShapes_Click();
    void pctButton_Click();
    void mnuUndo_Click();
    void pctSave_Click();
    void mnuPrepareDVD_Click();
    void mnuShowBoxes_Click();
    void cmdExit_Click();
    void MDIForm_Click();
    // The "Selected Object" pop-up of the selection: the canvas editor's
    // items with their commands.
    void FillSelectedObjectMenu(QMenu& menu);
    // The canvas page size in pixels.
    QSize PageSize() const;
    // The key of the picture a tool shows now.
    QString ToolPicture(const cv::ToolbarButton* tool) const;

    // --- PageHost -------------------------------------------------------------------
    int ReadPictureInfo(const QString& file, cv::ImageControl& lead) override;
    void LoadPictureAtCorrectSize(int index) override;
    void ApplyPictureEffects(int index) override;
    void DrawShape(int index) override;
    void LoadTextNew(int index) override;
    void CanvasResized() override;
    void BackAreaChanged() override;
    void DeleteObject(FrontPageItemType kind, int index) override;
    void PositionButtonStuff(int index, bool force) override;
    void SetSize(int width, int height) override;
    void SelectNothing() override;
    void ShowDetailBar(FrontPageItemType kind, bool brandNewText) override;
    void PopulateObjectList() override;
    void SetZOrders() override;
    void EnableSaveButton(bool enabled, bool undoPoint) override;
    void SaveUndoPoint() override;
    void StartPainting() override;
    void ShowWait(const QString& message, int progressValue, int progressMax) override;
    void HideWait() override;
    void RepaintCanvas() override;
    void SetBusyPointer(bool busy) override;
    void SetDesignerCaption(const QString& caption) override;
    QString CommandLine() const override;
    int ShowGettingStarted() override;
    bool ShowPageSizeDialog() override;
    void CopyFrontPage() override;
    QString CopyFromTemplateLibrary() override;
    void CopyThisProjectsPage(int mode) override;
    int RunJumpstart() override;
    bool ImportTemplate(const QString& source) override;
    QString ChooseAnotherProjectsPage() override;
    QString NameLibraryTemplate() override;
    // The copy dialog in a mode (CopyPageModeCode); its result.
    QString RunCopyDialog(int mode);
    bool inTemplateCommand = false;
    QString lastTemplateChosen;
    void SetSelectedItem(FrontPageItemType kind, int index, bool brandNewText) override;
    QString InputBox(const QString& prompt, const QString& title, const QString& defaultText) override;
    void PagePreviewsChanged() override;
    void ItemFolderChanged(const QString& folder) override;
    void ShowPrepareDvdMenu() override;

    // --- RenderHost -------------------------------------------------------------------
    std::optional<ObjectRef> SelectedItem() const override { return editor.SelectedItem; }
    FrontPageItemType itemTypeSelected() const override { return editor.itemTypeSelected; }
    bool AddingButton() const override { return editor.AddingButton; }
    void SetHighlight(bool visible) override { editor.SetHighlight(visible); }

    // --- CanvasHost ---------------------------------------------------------------------
    void EnableObjectTools(bool enabled) override;
    bool DeleteToolEnabled() const override;
    void EnableSaveTool(bool enabled) override;
    void PopupSelectedObjectMenu(float x, float y) override;
    void SetCanvasPointer(CanvasPointer pointer) override;
    bool LockBlinkRunning() const override;
    void StartLockBlink() override;
    void ShowRotatePanel(FrontPageItemType kind) override { m_panel->ShowRotatePanel(kind); }
    void ShowRotation(const QString& angleText, bool left) override { m_panel->ShowRotation(angleText, left); }
    void ApplyRotationPanel() override { m_panel->ApplyRotationPanel(); }
    void ShowButtonTextCategory() override { m_panel->ShowCategory(1); }
    void FocusTextBox() override { m_panel->FocusTextBox(); }
    bool RotateCategoryShown() const override { return m_panel->RotateCategoryShown(); }
    void ShowRotateCategory(bool ofText) override { m_panel->ShowCategory(ofText ? 16 : 15); }
    void FlashRotateCheck(bool red) override { m_panel->FlashRotateCheck(red); }
    bool AllButtonsCommandEnabled() const override { return m_panel->AllButtonsCommandEnabled(); }
    void AddPicture(const QString& file) override;
    void ShowSwatchColor(int swatch, qint32 color) override;
    void SelectColor(int swatch) override;
    void DeleteSelectedObject() override { pctDelete_Click(); }
    void OpenWorkingFolder() override;
    void ShowPageSize(int width, int height) override;
    void MarksChanged() override;
    void ObjectListChanged() override;
    int ChooseShapeCode() override;
    void SaveInUndoStep(const QString& fileName) override;
    void ShowOrganizerForPictures() override;
    // The property panel's commands (the library, shapes, fonts and function
    // dialogs) on this window; the panel's buttons and Choose Function run them.
    QString ChooseLibraryPicture(const QString& category) override;
    bool ButtonFunctionCommandVisible() const override;
    void cmdButtonFunction_Click() override;
    void GiveButtonOrganizerItem() override;
    DesignerPanelCommands& panelCommands() { return *m_panelCommands; }

    // --- DesignerViewsHost ----------------------------------------------------------------
    void SetToggleChecked(DesignerToggle toggle, bool checked) override;
    void SetToolTag(cv::ToolbarButton& tool, const QString& tag) override;
    void SetToolTip(cv::ToolbarButton& tool, const QString& tip) override;
    void HighlightTool(cv::ToolbarButton& tool, bool force) override;
    void ResetTool(cv::ToolbarButton& tool) override;
    void DrawToolNormal(cv::ToolbarButton& tool) override;
    void EnableTool(cv::ToolbarButton& tool, bool enabled) override;
    void ShowObjectListPane(bool visible) override;
    FrontPageItemType SelectionKind() const override { return editor.itemTypeSelected; }
    void SelectBackground() override;
    void ShowLockBlinkPicture() override;
    void PaintSettingsArea(bool blink) override;

    void ShowToolbarPicture(cv::ToolbarButton& button, const QString& key, bool largeList) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Loads a new window and shows it; deletes it and answers nullptr when its
    // start was cancelled.
    static mdiFrontPage* LoadAndShow(mdiFrontPage* window);
    void BuildMenus();
    void BuildTopBar();
    void BuildLeftBar();
    void BuildPanes();
    void LayOutTopBar();
    void ToolEvents(cv::ToolbarPictureButton* tool, bool keepPressed, std::function<void()> click);
    void PopupBelow(QMenu* menu, QWidget* tool);
    void FitCanvasWindow();
    void FitSubWindowToCanvas();
    void Unload();

    PropertyPanelStandIn m_standIn;
    PropertyPanel* m_panel = &m_standIn;
    PropertyPanelView* m_propertyView = nullptr; // owned by the window
    std::unique_ptr<DesignerPanelCommands> m_panelCommands;
    QMap<const cv::ToolbarButton*, QString> m_pictureKeys;
    QSize m_expectedCanvas;
    bool m_unloaded = false;
    bool m_dvdPrepared = false;
    bool m_frameDrag = false;
};

} // namespace cv::menu
