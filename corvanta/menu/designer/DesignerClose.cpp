/*
 * Asks the closing questions in order, saving first and then DVD preparation, and returns true as
 * soon as one outcome must keep the window open. Answering No to saving still leads on to the DVD
 * question.
 */
#include "DesignerClose.h"

#include "MenuPage.h"
#include "Prompt.h"

namespace cv::menu {

bool RefuseClose(const CloseRequest& r)
{
    if (r.cancelDesignerOpen)
        return false;
    if (r.saveEnabled) {
        const cv::PromptAnswer a = cv::Ask(QStringLiteral("Save changes?"), cv::PromptButtons::YesNoCancel,
            cv::PromptIcon::Exclamation, QStringLiteral("Exit"));
        if (a == cv::PromptAnswer::Cancel)
            return true;
        // A failed save keeps the window, so the changes are not lost.
        if (a == cv::PromptAnswer::Yes && (!r.save || !r.save()))
            return true;
    }
    if (r.designerMode == ModeDvdMenu && r.canPrepareDvd) {
        const cv::PromptAnswer a = cv::Ask(QStringLiteral("Prepare your DVD menu for burning?\r\n\r\n"
                                                          "(The DVD menu must be prepared for changes to show up on your Video DVD."),
            cv::PromptButtons::YesNo, cv::PromptIcon::Question);
        // The callback reports failure as true, the opposite of save, so its result is passed on
        // directly as the refusal.
        if (a == cv::PromptAnswer::Yes)
            return r.prepareDvd ? r.prepareDvd() : false;
    }
    return false;
}

} // namespace cv::menu
