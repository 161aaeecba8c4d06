/*
 * Has DvdMenuMovie turn the handed-over page and buttons into the menu files in movieFolder,
 * behind a wait window that shows its progress and passes on Cancel.
 */
#include "frmPrepareDVDMenu.h"

#include "DvdMenuMovie.h"
#include "ProjectState.h"
#include "mdlRaredoErrorLog.h"
#include "mdlRaredoFolders.h"
#include "mdlSettings.h"

frmPrepareDVDMenu::frmPrepareDVDMenu(QWidget* parent)
    : DvdWaitWindow(QStringLiteral("frmPrepareDVDMenu"), QStringLiteral("DVD Menu"),
          QStringLiteral("Please wait...Creating DVD Menu"), parent)
{
    // Only a default; a caller can replace it before showing.
    movieFolder = mdlRaredo::GetFolder(mdlRaredo::DvdMenuFolderKind, CurrentProject) + QStringLiteral("Movie/");
}

frmPrepareDVDMenu::~frmPrepareDVDMenu() = default;

void frmPrepareDVDMenu::StartItUp()
{
    DvdMenuMovie maker;
    const QString temp = mdlRaredo::GetFolder(mdlRaredo::TempFolderKind, CurrentProject);
    const VideoDvdFiles::JobResult result = maker.Make(handOff, movieFolder, Preferences.VideoType == 1, temp,
        {[this](float p) { ShowProgress(p); }, [this] { return cancelFlag; }});
    // Any result but Done leaves Prepared() false; only Failed is logged, so a cancelled job ends
    // quietly.
    m_prepared = result == VideoDvdFiles::JobResult::Done;
    if (result == VideoDvdFiles::JobResult::Failed)
        mdlRaredo::LogError(5, maker.ErrorText(), QStringLiteral("StartItUp"), QString(), false);
}
