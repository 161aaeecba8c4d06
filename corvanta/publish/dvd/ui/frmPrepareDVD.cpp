/*
 * Runs the Video DVD authoring behind a modal wait window and tells the caller whether a burn may
 * follow. AuthorVideoDvd shows the window, StartItUp hands the folders gathered in the constructor
 * to VideoDvdAuthoring, and the progress callback and a timer feed the same repaint routine.
 * Cancel sets a flag and asks the authoring to stop; the result is read from the window's flags
 * after exec() returns.
 */
#include "frmPrepareDVD.h"

#include "AppInfo.h"
#include "Clock.h"
#include "DvdImager.h"
#include "Module3.h"
#include "ProjectState.h"
#include "Prompt.h"
#include "mdlRaredoErrorLog.h"
#include "mdlRaredoFolders.h"
#include "mdlSettings.h"

#include <QLabel>

frmPrepareDVD::frmPrepareDVD(QWidget* parent)
    : DvdWaitWindow(QStringLiteral("frmPrepareDVD"), QStringLiteral("Prepare DVD"),
          QStringLiteral("Please wait...Preparing DVD"), parent),
      m_imager(std::make_unique<cv::dvd::DvdImager>())
{
    // Is built on *m_imager, so m_imager is declared before it in the class and outlives it.
    m_authoring = std::make_unique<VideoDvdAuthoring>(*m_imager);
    folders.movie = mdlRaredo::GetFolder(mdlRaredo::DvdMenuFolderKind, CurrentProject) + QStringLiteral("Movie/");
    folders.files = mdlRaredo::GetFolder(mdlRaredo::FilesFolderKind, CurrentProject);
    folders.temp = mdlRaredo::GetFolder(mdlRaredo::TempFolderKind, CurrentProject);
    folders.work = mdlRaredo::GetFolder(mdlRaredo::DvdBurnTempFolderKind, CurrentProject);
    folders.data = Module3::GetDataFolder(1);
    folders.project = mdlRaredo::GetFolder(mdlRaredo::CurrentProjectFolderKind, CurrentProject);
    tmrProgress = cv::CurrentClock().CreateTimer();
    tmrProgress->OnTick([this] { tmrProgress_Timer(); });
    tmrProgress->Start(20);
}

// Defined here because the header only forward-declares DvdImager, which the unique_ptr needs
// complete to delete.
frmPrepareDVD::~frmPrepareDVD() = default;

void frmPrepareDVD::tmrProgress_Timer()
{
    pctProgress_Paint();
    // Until the first report progressText is empty and the constructor's wait text stays.
    if (!progressText.isEmpty() && lblWait->text() != progressText)
        lblWait->setText(progressText);
}

void frmPrepareDVD::cmdExit_Click()
{
    cancelPressed = true;
    m_authoring->Cancel();
}

void frmPrepareDVD::StartItUp()
{
    DVDFilesReady = false;
    const VideoDvdAuthoring::Outcome outcome
        = m_authoring->Run(folders, Preferences.VideoType == 1, {[this](float percent, const QString& text) {
              // Repaints at once instead of waiting for the next tick.
              progressPercent = percent;
              progressText = text;
              tmrProgress_Timer();
          }});
    // A cancel counts whichever side noticed it, the button or the authoring.
    cancelPressed = cancelPressed || m_authoring->CancelPressed();
    using Outcome = VideoDvdAuthoring::Outcome;
    switch (outcome) {
    case Outcome::Ready:
        DVDFilesReady = true;
        break;
    // The user asked for this, so no message appears.
    case Outcome::Cancelled:
        break;
    case Outcome::BuildFailed:
        cv::ShowMessage(QStringLiteral("Couldn't create the menu images."), cv::PromptIcon::Exclamation, App::Title());
        break;
    case Outcome::MovieMissing:
        cv::ShowMessage(QStringLiteral("Couldn't get your DVD files ready to burn.  Your DVD menu may be trying to "
                                       "access a DVD movie that is missing or has been moved."),
            cv::PromptIcon::Exclamation, App::Title());
        break;
    case Outcome::WorkFolderFailed:
        cv::ShowMessage(QStringLiteral("There was a problem getting the DVD files ready to burn.  Try restarting ")
                + App::Title() + QStringLiteral("."),
            cv::PromptIcon::Exclamation, App::Title());
        break;
    case Outcome::OtherError:
        mdlRaredo::LogError(5, m_authoring->ErrorText(), QStringLiteral("tmrStart_Timer"),
            QStringLiteral("Step: ") + QString::number(m_authoring->FailedStep()), false);
        break;
    }
}

bool AuthorVideoDvd(QWidget* owner)
{
    frmPrepareDVD window(owner);
    window.exec();
    // Cancel wins: a click that comes too late to stop a finished Run still gives false, though
    // DVDFilesReady is true.
    return !window.cancelPressed && window.DVDFilesReady;
}
