// The organizer's folder commands (rename, indexing, the file manager), the
// options (settings, find, import, the project-space recount) and the
// project-space bar.
#include "frmOrganizer.h"

#include "FolderTree.h"
#include "OrganizerPeers.h"
#include "ProjectLock.h"
#include "ProjectState.h"
#include "ProjectStore.h"
#include "Prompt.h"
#include "ShellLaunch.h"
#include "frmSettings.h"
#include "mdlKNVLShell.h"
#include "mdlRaredoFolders.h"
#include "mdlRaredoLock.h"
#include "mdlSettings.h"

#include <QAction>
#include <QMenu>
#include <QProgressBar>

// Runs the folder and option commands and answers clicks on the project-space bar, mostly by
// checking the state and then handing the work to the project store, the settings window or a peer
// window. Settings open through ShowOrganizerSettings, which tries this hook first, so a function
// stored here takes the real window's place for its callers. The reference is to one static
// object, so an assignment lasts until the next one. Changing a folder's indexing reloads the item
// list, and leaving the settings opened from the bar sets the bar up again.
std::function<void(QWidget* owner, const QString& section)>& OrganizerSettingsHook()
{
    static std::function<void(QWidget*, const QString&)> hook;
    return hook;
}

void ShowOrganizerSettings(QWidget* owner, const QString& section)
{
    if (OrganizerSettingsHook())
        OrganizerSettingsHook()(owner, section);
    else
        frmSettings::Open(owner, section);
}

// --- Folder ------------------------------------------------------------------------

void frmOrganizer::mnuFolderRename_Click()
{
    if (SelectionMode())
        return;
    m_store->cmdRenameFolder_Click();
}

void frmOrganizer::mnuCopyToOtherProject_Click()
{
    // Nothing is copied until every test below has passed: a folder is selected, a chooser is
    // registered, a target was picked (an empty path means none), it is another project, and it is
    // not locked elsewhere.
    if (!m_store->tvFolders.Selected())
        return;
    if (!OrganizerPeers::ChooseTargetProject()) {
        cv::ShowMessage(QStringLiteral("Copying to another project is not available in this version yet."),
            cv::PromptIcon::Information);
        return;
    }
    const QString target = OrganizerPeers::ChooseTargetProject()(this);
    if (target.isEmpty())
        return;
    // Brings both paths to one form for the comparison: D:\Shows\Trip becomes D:/Shows/Trip/, and
    // a path already ending in a slash gets no second one. Without this, one folder written in two
    // ways would pass as two projects. It works on a copy, so the store still receives the target
    // as it was chosen.
    auto withSlash = [](QString path) {
        path.replace(QLatin1Char('\\'), QLatin1Char('/'));
        return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
    };
    const QString here = withSlash(mdlRaredo::GetFolder(mdlRaredo::CurrentProjectFolderKind, CurrentProject));
    if (here.compare(withSlash(target), Qt::CaseInsensitive) == 0) {
        cv::ShowMessage(QStringLiteral("You selected this same project."), cv::PromptIcon::Exclamation);
        return;
    }
    // A project that another running program holds is left alone: its
    // folder list could be written by both at once.
    const QString lockFile = withSlash(target) + QStringLiteral("lock.dat");
    if (cv::ProjectLock::IsHeldElsewhere(lockFile)) {
        cv::ShowMessage(QStringLiteral("The project you selected is open in another copy of Corvanta.  Please close it "
                                       "there first, then copy the folder again."),
            cv::PromptIcon::Exclamation);
        return;
    }
    // The store also refuses this same project (by the resolved path) and
    // reports its own errors.
    m_store->CopyToOtherProject(target);
}

void frmOrganizer::mnuFreeFromIndex_Click()
{
    RunGuarded(QStringLiteral("mnuFreeFromIndex"), [&] {
        const FolderNode* node = m_store->tvFolders.Selected();
        if (!node)
            return;
        // The entry's check mark shows the selected folder's state.
        const bool wasFree = node->SelectedImage == 4;
        // Set from the folder before the question is asked, so a refusal leaves the mark matching
        // the folder, whatever the click itself did to it.
        mnuFreeFromIndex->setChecked(wasFree);
        if (!StoreDisplayMessageHook()(wasFree ? 1 : 0))
            return;
        mnuFreeFromIndex->setChecked(!wasFree);
        m_store->MakeFolderFree(!wasFree);
        m_store->LoadItems();
    });
}

void frmOrganizer::mnuExploreFolder_Click()
{
    if (!StoreDisplayMessageHook()(2))
        return;
    // What the file manager makes of it is not checked.
    cv::ExploreFolder(m_store->FolderPath + m_store->CurrentFolderPath);
}

// --- Options -------------------------------------------------------------------------

void frmOrganizer::mnuImport_Click() { OrganizerPeers::Imports().ShowImportList(); }

void frmOrganizer::mnuSettings_Click() { ShowOrganizerSettings(this, QString()); }

void frmOrganizer::mnuFind_Click() { OrganizerPeers::SearchWindow().Show(); }

void frmOrganizer::mnuRefresh_Click() { mdlRaredo::VerifySpaceAvailable(); }

// --- Project-space bar ------------------------------------------------------------

void frmOrganizer::pctCDSpace_MouseUp(int button, const QPoint& at)
{
    // The right button is handled before the flag is tested, so the menu opens even while the
    // settings window is showing.
    if (button == 2) {
        mnuRefreshClick->popup(mapToGlobal(at));
        return;
    }
    if (button != 1 || m_spaceSettingsShowing)
        return;
    m_spaceSettingsShowing = true;
    // Remembered before the window opens because the setting can change there. The space is
    // counted again only when the value differs afterwards; the bar is set up again either way.
    const bool includeMovies = Preferences.ProjectSizeIncludeMovies;
    RunGuarded(QStringLiteral("pctCDSpace_MouseUp"), [&] {
        ShowOrganizerSettings(this, QStringLiteral("Project Size"));
        if (Preferences.ProjectSizeIncludeMovies != includeMovies)
            mdlRaredo::VerifySpaceAvailable();
        m_store->InitSpaceBar();
        m_store->SetCDBar(false);
    });
    // Cleared only once the guarded block is over; left set, it would make both bar handlers
    // ignore the left button from then on.
    m_spaceSettingsShowing = false;
}

void frmOrganizer::pgbCDSpace_MouseUp(int button)
{
    if (button != 1 || m_spaceSettingsShowing)
        return;
    // The flag is shared with pctCDSpace_MouseUp: a modal window still runs events, and a click on
    // either control must not open a second settings window.
    m_spaceSettingsShowing = true;
    RunGuarded(QStringLiteral("pgbCDSpace_MouseUp"), [&] {
        ShowOrganizerSettings(this, QStringLiteral("Project Size"));
        m_store->InitSpaceBar();
        m_store->SetCDBar(false);
    });
    m_spaceSettingsShowing = false;
}
