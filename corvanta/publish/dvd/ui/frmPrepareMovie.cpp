/*
 * Converts one video item for a disc behind a wait window. PrepareDiscMovie fills in the public
 * variables, Form_Load fixes the target from them, and StartItUp runs the conversion and keeps its
 * result for Prepared().
 */
#include "frmPrepareMovie.h"

#include "DiscMoviePreparation.h"
#include "mdlRaredoErrorLog.h"
#include "mdlRaredoFolders.h"
#include "mdlSettings.h"
#include "ProjectState.h"

#include <QLabel>

frmPrepareMovie::frmPrepareMovie(QWidget* parent)
    : DvdWaitWindow(QStringLiteral("frmPrepareMovie"), QStringLiteral("Prepare Movie"), QString(), parent)
{
}

frmPrepareMovie::~frmPrepareMovie() = default;

// With the folder FILES00000002, Trip.avi and "vcd" the target ends in
// FILES00000002/SlideShowMovies/Trip.avi.vcd.mpg.
void frmPrepareMovie::Form_Load()
{
    cancelFlag = false;
    progressPercent = 0;
    lblWait->setText(QStringLiteral("Please Wait...Preparing video to be able to be burned to ") + MoviePrepareType);
    m_target = DiscMoviePreparation::TargetPath(FolderPath, CurrentFolderPath, MovieFile, MoviePrepareType);
    pctProgress_Paint();
}

void frmPrepareMovie::StartItUp()
{
    DiscMoviePreparation prep;
    const QString temp = mdlRaredo::GetFolder(mdlRaredo::TempFolderKind, CurrentProject);
    // The second lambda reads cancelFlag anew at each call, so it sees a change made during the
    // job.
    const VideoDvdFiles::JobResult result = prep.Prepare(MovieFile, m_target, MoviePrepareType,
        Preferences.VideoType == 1, temp, {[this](float p) { ShowProgress(p); }, [this] { return cancelFlag; }});
    m_prepared = result == VideoDvdFiles::JobResult::Done;
    if (result == VideoDvdFiles::JobResult::Failed)
        mdlRaredo::LogError(prep.ErrorNumber(), prep.ErrorText(), QStringLiteral("StartItUp"), QString(), false);
}

bool PrepareDiscMovie(QWidget* owner, const QString& movieFile, const QString& kind, const QString& filesFolder,
    const QString& folderName)
{
    frmPrepareMovie window(owner);
    window.MovieFile = movieFile;
    window.MoviePrepareType = kind;
    window.FolderPath = filesFolder;
    window.CurrentFolderPath = folderName;
    // Must come after the four assignments and before exec(): StartItUp writes to m_target, which
    // is empty until then.
    window.Form_Load();
    window.exec();
    return window.Prepared();
}
