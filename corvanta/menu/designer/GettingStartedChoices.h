#pragma once

#include <QList>
#include <QString>

// What the "Getting Started" dialog offers for a new page of a mode: the
// jump-start choice (only for a presentation menu, and only when a jump-start
// template is installed), a blank page, and the pages it can copy from:
// this project's other pages that have a thumbnail, another project, and the
// template library when it holds any file.
namespace cv::menu {

// StartChoice values.
enum StartChoiceCode : int {
    StartAnotherProject = 0,
    StartTemplate = 1,
    StartBlank = 2,
    StartCopyPresentationMenu = 3,
    StartCopyDvdMenu = 4,
    StartCopyDiscLabel = 5,
    StartJumpstart = 6,
    StartCancelled = -5,
};

struct CopyFromEntry {
    QString caption;
    int startChoice = 0;
    bool operator==(const CopyFromEntry&) const = default;
};

struct GettingStartedChoices {
    QString welcome; // lblWelcome
    int helpContext = 0;
    bool jumpStartShown = false;
    // Tops of the options, in twips.
    int jumpStartTop = 1440;
    int blankTop = 1800;
    // The option selected at load: 0 jump start, 2 blank.
    int selectedOption = 2;
    QList<CopyFromEntry> copyFrom;
};

// The mode's name in the welcome text.
QString GettingStartedModeName(int mode);
// From the current project's page folders, the templates folder and the
// installed jump starts.
GettingStartedChoices GettingStartedFor(int mode);

} // namespace cv::menu
