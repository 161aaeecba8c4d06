#pragma once

#include <QString>

#include <functional>

// How the uninstall helper asks whether to delete the projects it found: the
// program shows its window (frmDeleteProjects), which leaves the answer in
// Module1::ConfirmFlag. Without one installed nobody is asked and the flag
// stays as it is, so the projects stay.
namespace cv::uninstall {

using ProjectsQuestion = std::function<void(const QString& projectsFolder)>;

void SetProjectsQuestion(ProjectsQuestion question);
void AskAboutProjects(const QString& projectsFolder);

} // namespace cv::uninstall
