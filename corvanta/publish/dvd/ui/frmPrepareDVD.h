#pragma once

#include "DvdWaitWindow.h"
#include "VideoDvdAuthoring.h"

#include <memory>

namespace cv::dvd {
class DvdImager;
}

// "Prepare DVD": authors the Video DVD's file set from the menu movie and
// its button list. The caller shows it modally and burns only when
// cancelPressed is false and DVDFilesReady is true afterwards.
class frmPrepareDVD final : public DvdWaitWindow {
    Q_OBJECT
public:
    explicit frmPrepareDVD(QWidget* parent = nullptr);
    ~frmPrepareDVD() override;

    bool cancelPressed = false;
    bool DVDFilesReady = false;
    QString progressText;
    // Where the authoring reads and writes; by default the current
    // project's and the per-user folders.
    VideoDvdAuthoring::Folders folders;
    std::unique_ptr<cv::Timer> tmrProgress;

    void cmdExit_Click() override;

protected:
    void StartItUp() override;

private:
    void tmrProgress_Timer();
    std::unique_ptr<cv::dvd::DvdImager> m_imager;
    std::unique_ptr<VideoDvdAuthoring> m_authoring;
};

// Shows the window over the current project; true when the file set is
// ready to burn.
bool AuthorVideoDvd(QWidget* owner);
