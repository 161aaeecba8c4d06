/*
 * Plays the user's part in the project details dialog: a test queues OK or Cancel answers
 * beforehand, and each showing takes the oldest one.
 */
#include "FakeProjectDetailsDialog.h"

#include "mdlSettings.h"

namespace mdlRaredo {

FakeProjectDetailsDialog::FakeProjectDetailsDialog() : m_previous(CurrentProjectDetailsDialog())
{
    SetProjectDetailsDialog(this);
}

FakeProjectDetailsDialog::~FakeProjectDetailsDialog()
{
    SetProjectDetailsDialog(m_previous);
}

void FakeProjectDetailsDialog::AnswerOk(const QString& title, const QString& author, const QString& notes)
{
    m_answers.append(ProjectDetailsAnswer {false, title, author, notes});
}

void FakeProjectDetailsDialog::AnswerCancel()
{
    m_answers.append(ProjectDetailsAnswer {});
}

ProjectDetailsAnswer FakeProjectDetailsDialog::Show(const ProjectDetailsRequest& request)
{
    requests.append(request);
    // With nothing queued, the request's own texts come back beside the cancel flag, so a caller
    // sees them unchanged.
    if (m_answers.isEmpty())
        return ProjectDetailsAnswer {true, request.title, request.author, request.notes};
    ProjectDetailsAnswer answer = m_answers.takeFirst();
    // Only OK stores the author; a cancelled dialog must leave the setting alone.
    if (!answer.cancelPressed)
        mdlSettings::SaveStringSetting(QStringLiteral("Author"), answer.author);
    return answer;
}

} // namespace mdlRaredo
