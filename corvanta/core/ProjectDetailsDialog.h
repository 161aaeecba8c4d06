#pragma once

#include <QList>
#include <QString>

// The project-details dialog as the project procedures see it: texts in,
// texts and the Cancel state out. The windows library installs the real
// dialog (frmProjectDetails); tests install a FakeProjectDetailsDialog.
// Without one, every request answers cancelled, so nothing is created.
namespace mdlRaredo {

struct ProjectDetailsRequest {
    QString caption; // "New Project" or "Project Details"
    bool layOut = false; // place the boxes for the note (new projects)
    bool showImportNote = false; // "Before we import, ..." above the boxes
    QString title;
    QString author;
    QString notes;
};

struct ProjectDetailsAnswer {
    bool cancelPressed = true;
    QString title;
    QString author;
    QString notes;
};

class ProjectDetailsDialog {
public:
    virtual ~ProjectDetailsDialog() = default;
    // Shows the dialog modally. Its OK button stores the author in the
    // setting "Author".
    virtual ProjectDetailsAnswer Show(const ProjectDetailsRequest& request) = 0;
};

void SetProjectDetailsDialog(ProjectDetailsDialog* dialog);
ProjectDetailsDialog* CurrentProjectDetailsDialog();

} // namespace mdlRaredo
