#pragma once

#include "ProjectDetailsDialog.h"

#include <memory>

class frmProjectDetails;
class QWidget;

// The project procedures' dialog on the real window: one frmProjectDetails,
// loaded on first use and kept hidden between uses. Constructing it installs
// it; destroying it puts the previous dialog back.
class ProjectDetailsWindow final : public mdlRaredo::ProjectDetailsDialog {
public:
    explicit ProjectDetailsWindow(QWidget* owner = nullptr);
    ~ProjectDetailsWindow() override;
    ProjectDetailsWindow(const ProjectDetailsWindow&) = delete;
    ProjectDetailsWindow& operator=(const ProjectDetailsWindow&) = delete;

    mdlRaredo::ProjectDetailsAnswer Show(const mdlRaredo::ProjectDetailsRequest& request) override;

    // The window (loaded when needed).
    frmProjectDetails& Window();

private:
    QWidget* m_owner;
    std::unique_ptr<frmProjectDetails> m_window;
    mdlRaredo::ProjectDetailsDialog* m_previous;
};
