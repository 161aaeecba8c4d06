/*
 * Keeps one callback for the whole program: setting replaces it, and asking does nothing while it
 * is empty.
 */
#include "ProjectsQuestion.h"

namespace cv::uninstall {

namespace {
ProjectsQuestion& Installed()
{
    static ProjectsQuestion question;
    return question;
}
} // namespace

void SetProjectsQuestion(ProjectsQuestion question)
{
    Installed() = std::move(question);
}

void AskAboutProjects(const QString& projectsFolder)
{
    if (Installed())
        Installed()(projectsFolder);
}

} // namespace cv::uninstall
