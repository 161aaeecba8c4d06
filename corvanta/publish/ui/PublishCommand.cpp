/*
 * Runs the publish wizard and then, if the wizard asked for it, the Video DVD burn. The burn
 * command sits in one function-local static, which SetVideoDvdBurner fills and pctPublish_Click
 * calls.
 */
#include "PublishCommand.h"

#include "ProjectState.h"
#include "Prompt.h"
#include "frmPackage.h"

namespace PublishCommand {

namespace {
std::function<void()>& Burner()
{
    static std::function<void()> burner;
    return burner;
}
} // namespace

void SetVideoDvdBurner(std::function<void()> burner)
{
    Burner() = std::move(burner);
}

void pctPublish_Click(QWidget* owner)
{
    BurnVideoDVD = false;
    if (ProjectState.ProjectNumber < 0) {
        cv::ShowMessage(QStringLiteral("Please open or create a project first."), cv::PromptIcon::Information);
        return;
    }
    {
        // The block destroys the wizard before the burn starts, so its choice is copied out first.
        frmPackage wizard(owner);
        wizard.exec();
        BurnVideoDVD = wizard.BurnVideoDVD;
    }
    if (!BurnVideoDVD)
        return;
    if (Burner())
        Burner()();
    else
        cv::ShowMessage(QStringLiteral("Burning a Video DVD is not available in this version."),
            cv::PromptIcon::Exclamation);
}

} // namespace PublishCommand
