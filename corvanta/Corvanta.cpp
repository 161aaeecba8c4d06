// Corvanta, the main program.
#include "DesktopSeams.h"
#include "HandOffFiles.h"
#include "IniSettingsStore.h"
#include "MessageWindowAdvisory.h"
#include "ProjectDetailsWindow.h"
#include "StartupWindows.h"
#include "frmShellCopy.h"
#include "mdlRaredoUtilities.h"
#include "frmMain.h"
#include "MainWindowPeers.h"
#include "OrganizerOpener.h"
#include "ProjectInfoConversion.h"
#include "mdlRaredoProjectInfoFile.h"
#include "frmOrganizer.h"
#include "frmEditItem.h"
#include "frmRichText.h"
#include "mdlRaredoErrorLog.h"
#include "mdlRaredoStartup.h"
#include "ProjectStore.h"
#include "SlideshowEditorConnection.h"
#include "SoundPanelTargets.h"
#include "PicEdit.h"
#include "OrganizerPeers.h"
#include "frmTransitions.h"
#include "SearchWindow.h"
#include "Module3.h"
#include "ProjectState.h"
#include "mdlRaredoFolders.h"
#include "mdlRaredoDurations.h"
#include "mdlRaredoMessages.h"
#include "mdlRaredoSoundConversion.h"
#include "mdlRaredoWait.h"
#include "mdlRaredoOldProject.h"
#include "mdlRaredoThumbnails.h"
#include "PublishCommand.h"
#include "ImportHandOffs.h"
#include "MainWindowImports.h"
#include "ProjectManagerGlobals.h"
#include "frmProjects.h"
#include "DesignerOpener.h"
#include "DesignerOrganizerHandOffs.h"
#include "frmMenuJumpstartHandOff.h"
#include "mdiFrontPage.h"
#include "frmBurn.h"
#include "BurnWindowPeer.h"
#include "VideoDiscPeer.h"
#include "VideoDvdPeers.h"
#include "frmBurnAW.h"
#include "frmPrepareMovie.h"
#include "mdlRaredoLogging.h"
#include "FontListBuilder.h"
#include "mdlKNVLFonts.h"
#include "frmFonts.h"
#include "frmImageLibrary.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QInputDialog>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <optional>

namespace {

// Conversions outside the sound panel show their progress on the stand-alone
// wait window, as a percentage.
class WaitWindowConversionProgress final : public mdlRaredo::ConversionProgress {
public:
    void Begin(const QString& message) override
    {
        m_message = message;
        mdlRaredo::ShowWait(m_message, 0, 100, nullptr);
    }
    void Progress(qint64 position, qint64 length) override
    {
        const qint64 percent = length > 0 ? std::clamp<qint64>(position * 100 / length, 0, 100) : 0;
        mdlRaredo::ShowWait(m_message, static_cast<qint16>(percent), 100, nullptr);
    }
    void End() override { mdlRaredo::HideWait(nullptr); }

private:
    QString m_message;
};

// The old-project conversion's thumbnails, on the stand-alone wait window.
class WaitWindowThumbnails final : public mdlRaredo::ThumbnailWait {
public:
    void ShowWait(const QString& message, int value, int maximum) override
    {
        mdlRaredo::ShowWait(message, static_cast<qint16>(value), static_cast<qint16>(maximum), nullptr);
    }
    void HideWait() override { mdlRaredo::HideWait(nullptr); }
};

// The organizer's Import: the importer list over the organizer; its
// interchange row runs the main window's interchange import.
class ImportList final : public OrganizerPeers::Importer {
public:
    frmMain* mainWindow = nullptr;
    void ShowImportList() override
    {
        if (ProjectState.ProjectNumber >= 0 && mainWindow)
            mainWindow->ShowImporterList(QApplication::activeWindow());
    }
};

// The main window's menu designer: the designer window on a page of the
// current project, with the font list and the image library for the main
// window's keys.
class MenuDesignerWindow final : public MainWindowPeers::MenuDesigner {
public:
    // Shows a saved page's preview.
    QPointer<frmMain> mainWindow;
    bool IsLoaded() const override { return cv::menu::mdiFrontPage::Current() != nullptr; }
    int PageMode() const override
    {
        const cv::menu::mdiFrontPage* w = cv::menu::mdiFrontPage::Current();
        return w ? w->page.DesignerMode : 0;
    }
    void BringToFront() override
    {
        if (cv::menu::mdiFrontPage* w = cv::menu::mdiFrontPage::Current()) {
            w->raise();
            w->activateWindow();
        }
    }
    bool LoadFrame(int mode, bool fromTemp) override
    {
        cv::menu::mdiFrontPage* w = cv::menu::mdiFrontPage::OpenImageDesigner(mode, fromTemp);
        if (w && mainWindow)
            w->pagePreviewsChanged = [main = mainWindow, mode] { main->DisplayFrontPageThumb(mode, true); };
        return w != nullptr;
    }
    void ShowCanvas() override { BringToFront(); }
    void ShowFonts() override { frmFonts::Choose(QString(), mainWindow); }
    void ShowImageLibrary() override { cv::menu::frmImageLibrary::Choose(QString(), mainWindow); }
};

// The Movie tab's Burn: a Video CD or Super Video CD of the slideshow's
// movie through the burn window, which then has no collection to burn.
class MovieDiscBurner final : public VideoDiscPeer {
public:
    void BurnMovie(int kind, const QString& moviePath) override
    {
        BurnWindowPeer* burn = CurrentBurnWindowPeer();
        if (!burn)
            return;
        burn->Initialize_stuff();
        burn->SetupISOMode(false);
        burn->SetWhatToBurn(static_cast<BurnKind>(kind));
        burn->SetVideoFilename(moviePath);
        burn->ShowModal(m_none);
    }

private:
    struct NoCollection final : PublishSource {
        const QStringList& CDROMFolders() const override { return empty; }
        const QStringList& CDROMFiles() const override { return empty; }
        bool IncludeMovies() const override { return false; }
        bool IncludeReaders() const override { return false; }
        const QStringList& JPEGFileList() const override { return empty; }
        bool IncludeFrontPage() const override { return false; }
        QStringList empty;
    } m_none;
};

// The organizer's Video DVD/CD options: a prepared copy burns through the
// burn window; the preparation window is not part of this program yet.
class OrganizerVideoDiscs final : public OrganizerPeers::VideoDisc {
public:
    explicit OrganizerVideoDiscs(MovieDiscBurner& burner) : m_burner(burner) { }
    // The copy goes to "SlideShowMovies" of the item's own folder.
    void PrepareMovie(QWidget* owner, const QString& movieFile, const QString& kind) override
    {
        const QDir folder = QFileInfo(movieFile).dir();
        PrepareDiscMovie(owner, movieFile, kind, QFileInfo(folder.absolutePath()).path(), folder.dirName());
    }
    void BurnMovie(QWidget* owner, const QString& videoFilename, int whatToBurn) override
    {
        if (!CurrentBurnWindowPeer()) {
            OrganizerPeers::VideoDisc::BurnMovie(owner, videoFilename, whatToBurn);
            return;
        }
        m_burner.BurnMovie(whatToBurn, videoFilename);
    }

private:
    MovieDiscBurner& m_burner;
};

std::optional<QString> AskLine(const QString& prompt, const QString& title, const QString& defaultAnswer)
{
    bool ok = false;
    const QString text
        = QInputDialog::getText(QApplication::activeWindow(), title, prompt, QLineEdit::Normal, defaultAnswer, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    // The command line as the shell gave it, before the toolkit takes its own
    // options out of it.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Corvanta"));

    cv::DesktopSeams seams;
    // The numbered advice in the message window; an unattended smoke start
    // keeps the default, which answers by itself.
    std::unique_ptr<MessageWindowAdvisory> advisory;
    if (!cv::IsSmokeTest())
        advisory = std::make_unique<MessageWindowAdvisory>();
    cv::SetSettingsStore(std::make_shared<cv::IniSettingsStore>());
    WaitWindowConversionProgress conversionProgress;
    mdlRaredo::SetWaitConversionProgress(&conversionProgress);
    WaitWindowThumbnails conversionThumbnails;
    mdlRaredo::SetConversionWaitWindow(&conversionThumbnails);
    // The project manager lists old projects with their converted information.
    mdlProjects::SetProjectInfoConverter([](const QString& folder) { mdlRaredo::ConvertProjectInfoFile(folder); });
    mdlRaredo::SetTextInputBox(AskLine);
    frmTransitions::SetDisplayMessage([](int n) { return mdlRaredo::DisplayMessage(n); });
    StoreDisplayMessageHook() = [](int n) { return mdlRaredo::DisplayMessage(n); };
    mdlRaredo::InstallErrorReporter();
    mdlRaredo::OfferMediaUpdateHook() = mdlRaredo::OfferWindowsMediaUpdate;
    ProjectDetailsWindow projectDetails;
    InstallShellCopyWindow();

    // An unattended smoke start shows each window briefly and closes itself.
    const bool smoke = cv::IsSmokeTest();
    cv::StartupWindows::Options options;
    if (smoke) {
        options.splashShowMs = 300;
        options.grabFolder = qEnvironmentVariable("CV_GRAB_DIR");
    }
    options.makeMainWindow = [] { return std::make_unique<frmMain>(); };
    cv::StartupWindows windows(options);
    mdlRaredo::SetStartupServices(&windows);

    mdlRaredo::SetCommandLine(cv::JoinCommandLine(arguments));
    // The font list the start-up loads under the splash's bar, with the one
    // font-list window kept for the program's life.
    mdlKNVL::SetFontListLoader([] { cv::menu::LoadInstalledFonts(); frmFonts::Load(); });
    const mdlRaredo::StartupEnd end = mdlRaredo::Main();
    if (end != mdlRaredo::StartupEnd::MainWindowShown) {
        mdlRaredo::SetStartupServices(nullptr);
        mdlRaredo::SetWaitConversionProgress(nullptr);
        return mdlRaredo::ExitCodeOf(end);
    }

    // The organizer opens from the main window's "Build Project" entry; its
    // slideshow commands and Details open the one slideshow editor.
    SlideshowEditorConnection slideshowEditor;
    // Details sets the sound panel's target before an editor opens.
    SoundPanelTargets soundPanels;
    OrganizerPeers::Editors().sound = &soundPanels;
    // Details on a picture opens the "Picture Details" window.
    PicEdit picEdit;
    OrganizerPeers::Editors().picture = &picEdit;
    // The organizer's Find and Import.
    SearchWindow search;
    OrganizerPeers::SetSearchWindow(&search);
    ImportList imports;
    imports.mainWindow = qobject_cast<frmMain*>(windows.MainWindow());
    OrganizerPeers::SetImports(&imports);
    // The organizer's "Copy to Other Corvanta Project" picks its target in the project manager.
    OrganizerPeers::ChooseTargetProject() = [](QWidget* owner) {
        ProjectManagerMode = 4;
        frmProjects chooser(owner);
        chooser.exec();
        return ChosenProjectFolder;
    };
    // Descriptions, captions and documents open in the "Text Editor".
    RichTextWindow richTextWindow;
    // Details on any other item (not a slideshow) opens "Edit this item".
    ItemEditorConnection itemEditor(&soundPanels);
    OrganizerOpener::SetOpener([] { frmOrganizer::Open(); });
    // The main window's Build, Search and Publish reach their windows; its
    // Publish runs the main window's Video DVD burn when asked for.
    MainWindowPeers::Installed().organizer = [] { OrganizerOpener::OpenOrganizer(); };
    // Import Media: the organizer, just opened, in its normal state runs its
    // folder import (Pull Folder into the project's root).
    MainWindowPeers::Installed().importFolder = [] {
        if (frmOrganizer* organizer = frmOrganizer::Instance()) {
            organizer->setWindowState(organizer->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
            organizer->mnuImportFolder_Click();
        }
    };
    MainWindowPeers::Installed().search = [] { OrganizerPeers::SearchWindow().Show(); };
    MainWindowPeers::Installed().publish = [](QWidget* owner) { PublishCommand::pctPublish_Click(owner); };
    // Imports handed over by other programs, interchange files and the
    // update checker, timed and from the menus.
    std::unique_ptr<MainWindowImports> mainImports;
    if (windows.MainWindow()) {
        mainImports = std::make_unique<MainWindowImports>(
            windows.MainWindow(), ImportHandOffs::RequestCommandLine(arguments));
        mainImports->Start();
        MainWindowPeers::Installed().genericImport = [&mainImports](const QString& file) {
            QString name = file;
            mainImports->GenericImport(name);
        };
        MainWindowPeers::Installed().checkForUpdates = [&mainImports](bool silent) { mainImports->Freshen(silent); };
    }
    // The main window's Design Menu and the organizer's view of the designer.
    MenuDesignerWindow menuDesigner;
    menuDesigner.mainWindow = qobject_cast<frmMain*>(windows.MainWindow());
    MainWindowPeers::SetMenuDesigner(&menuDesigner);
    cv::menu::DesignerOrganizerHandOffs designerPeer;
    OrganizerPeers::SetDesigner(&designerPeer);
    cv::menu::MenuJumpstartHandOff jumpstart;
    ImportHandOffs::SetMenuJumpstart(&jumpstart);
    if (auto* main = qobject_cast<frmMain*>(windows.MainWindow())) {
        PublishCommand::SetVideoDvdBurner([main] { main->cmdBurnDVD_Click(); });
        main->CheckEnables();
        // The burn window of the publish wizard and the Movie tab.
        InstallBurnWindow(main);
        // The Video DVD's authoring, burn and menu preparation.
        InstallVideoDvdWindows(main, [main] { ShowAlternateDvdBurner(main); });
    }
    BurnLoggingMode = [] { return mdlRaredo::LoggingMode; };
    MovieDiscBurner movieDiscs;
    SetVideoDiscPeer(&movieDiscs);
    OrganizerVideoDiscs organizerDiscs(movieDiscs);
    OrganizerPeers::SetVideoDiscTools(&organizerDiscs);

    // An unattended smoke start closes what stands in front (the tip of the
    // day, say) before the main window, as a user would.
    if (smoke && windows.MainWindow()) {
        auto* closer = new QTimer(windows.MainWindow());
        QObject::connect(closer, &QTimer::timeout, [&windows] {
            if (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
            else if (windows.MainWindow()->isVisible())
                windows.MainWindow()->close();
            else
                QApplication::quit(); // nothing left in front
        });
        closer->start(500);
    }
    const int code = app.exec();
    frmFonts::Unload();
    SetVideoDiscPeer(nullptr);
    OrganizerPeers::SetVideoDiscTools(nullptr);
    RemoveVideoDvdWindows();
    MainWindowPeers::Installed() = {};
    MainWindowPeers::SetMenuDesigner(nullptr);
    OrganizerPeers::SetDesigner(nullptr);
    ImportHandOffs::SetMenuJumpstart(nullptr);
    mainImports.reset();
    PublishCommand::SetVideoDvdBurner(nullptr);
    OrganizerPeers::SetSearchWindow(nullptr);
    OrganizerPeers::SetImports(nullptr);
    OrganizerPeers::Editors().sound = nullptr;
    OrganizerPeers::Editors().picture = nullptr;
    mdlRaredo::SetStartupServices(nullptr);
    mdlRaredo::SetWaitConversionProgress(nullptr);
    return code;
}
