#pragma once

#include "ImageControl.h"
#include "MainPictureButton.h"
#include "MainWindowHost.h"
#include "MainWindowRules.h"
#include "mdlRaredoTestRun.h"

#include <QLabel>
#include <QMainWindow>

#include <array>
#include <memory>

class QAction;
class QMenu;
class QPushButton;
class frmMain;
namespace cv {
class Timer;
}
namespace TipOfTheDay {
class StartupTip;
}

// The program's start screen: the current project's title and menu
// thumbnail, the nine picture buttons, the More Options panel and the menu
// bar. It lives as long as the program; closing it ends the program.
class frmMain final : public QMainWindow, public mdlRaredo::MainWindowHost {
    Q_OBJECT
public:
    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    using Button = MainWindowRules::Button;

    // --- Controls ----------------------------------------------------------
    QLabel* pctTopBar;
    QLabel* pctLeftBar;
    std::array<MainPictureButton*, MainWindowRules::ButtonCount> buttons {};
    MainPictureButton *pctNew, *pctOpen, *pctImportMedia, *pctExit, *pctBuild, *pctDesignMenu, *pctPublish,
        *pctTestProject, *pctMoreOptions;
    std::array<QLabel*, 2> lblProjectTitle {};
    QLabel* pctWelcome;
    std::array<QLabel*, 2> lblNoProject {};
    QWidget* pctMore;
    QWidget* pctShadow;
    std::array<QWidget*, 4> pctOption {};
    std::array<QLabel*, 4> lblOption {};
    QLabel *leadDVDMenuThumb, *lblDVDMenuDisplayed, *Label2;
    QLabel *leadDiscLabelThumb, *lblDiscLabelDisplayed, *Label4;
    QLabel* pctFrontPage;
    std::array<QLabel*, 8> imgShade {};
    QLabel* pctThumbnailShownHere;
    QLabel* lblThumbnailShownHere;
    QLabel* lblFrontPageDisplayed2;
    QLabel* imgHelp;
    QPushButton* Command4;

    // The scratch images other windows borrow; the window itself never uses
    // them, and no user may rely on a picture another one left.
    cv::ImageControl leadWork, leadWork2, leadWork3, leadWork4, leadWork5, leadWork6, leadWork7;
    cv::ImageControl leadFrontPageThumb2;

    // --- Menus --------------------------------------------------------------
    QAction *mnuNewProject, *mnuOpenProject, *mnuManageProjects, *mnuExit;
    QAction *mnuProjectDetails, *mnuSearch;
    QAction* mnuSettings;
    QAction *mnuViewManual, *mnuSupport, *mnuApplicationFolder, *mnuThisProject, *mnuLibrariesTemplates, *mnuWorkFolder,
        *mnuFreshen, *mnuFreshenSilent, *mnuTipOfTheDay, *mnuAbout;
    QMenu* mnuExploreFolders;

    // --- State ----------------------------------------------------------------
    // The importer list's answer: the user chose the interchange file.
    bool PerformGenericImport = false;
    // The page in the big thumbnail: 0, 2 or 3 (0 also when none).
    qint32 ShownThumbMode = 0;
    MainWindowRules::ButtonLooks looks;
    std::unique_ptr<cv::Timer> tmrHideMoreOptions;
    // The tip at start-up: 500 ms after the window's load, once.
    std::unique_ptr<TipOfTheDay::StartupTip> tmrShowTips;
    mdlRaredo::TestRunWatch tmrTest;

    // --- The window -------------------------------------------------------------
    void CheckEnables() override;
    void ShowProjectTitle(const QString& title) override;
    void DisplayFrontPageThumb(qint32 which, bool force) override;
    void StartTestWatch() override;
    void ApplyShadowToFrontPageThumbnail(bool visible);
    void ShowTip();

    // Picture buttons and the background.
    void UnhighlightStuff(Button exceptThis);
    void ButtonMouseMove(Button b);
    void ButtonMouseDown(Button b);
    void ButtonMouseUp(Button b);
    void ButtonClick(Button b);
    // The More Options panel.
    void pctMoreOptions_Click();
    void pctOption_MouseMove(int index);
    void pctOption_Click(int index);
    // The importer list over owner; its interchange row runs the interchange
    // import.
    void ShowImporterList(QWidget* owner);
    void tmrHideMoreOptions_Timer();

    // --- Commands -----------------------------------------------------------------
    void mnuOpenProject_Click();
    void cmdProjects_Click();
    void cmdBuildProject_Click();
    void pctImportMedia_Click();
    void pctPublish_Click();
    void OpenImageDesigner(qint32 theMode, bool fromTemp);
    void cmdDVDMenu_Click();
    void cmdDiscLabel_Click();
    void mnuSearch_Click();
    void mnuProjectDetails_Click();
    void mnuSupport_Click();
    void mnuAbout_Click();
    void mnuExit_Click();
    void cmdBurnDVD_Click();
    void cmdTestProject_Click();
    void Command4_Click();
    // The hidden keys; true when the key was taken.
    bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers);
    bool Form_KeyPress(const QString& text);

    // Closes the program's other windows by their own closing steps; false
    // when one refused (it stays open and nothing else closes after it).
    bool CloseOtherWindows();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void BuildMenus();
    void PrepareImages();
    void ApplyLooks();
    void SetSmallThumbnail(QLabel* thumb, QLabel* label, const QString& page);
    void SmallThumbBackground(QLabel* thumb, const QColor& withPicture);
    void TestRunBack();
    void Form_Unload();
    bool m_ready = false;
    bool m_unloaded = false;
    bool m_centred = false;
};
