#pragma once

#include "ProjectDetailsDialog.h"

#include <QList>

namespace mdlRaredo {

// A dialog for tests: answers with the queued answer (cancelled when none is
// queued), stores the author on OK as the real one does, and keeps every
// request. Installs itself while it lives.
class FakeProjectDetailsDialog final : public ProjectDetailsDialog {
public:
    FakeProjectDetailsDialog();
    ~FakeProjectDetailsDialog() override;
    FakeProjectDetailsDialog(const FakeProjectDetailsDialog&) = delete;
    FakeProjectDetailsDialog& operator=(const FakeProjectDetailsDialog&) = delete;

    ProjectDetailsAnswer Show(const ProjectDetailsRequest& request) override;

    void AnswerOk(const QString& title, const QString& author, const QString& notes);
    void AnswerCancel();

    QList<ProjectDetailsRequest> requests;

private:
    ProjectDetailsDialog* m_previous;
    QList<ProjectDetailsAnswer> m_answers;
};

} // namespace mdlRaredo
