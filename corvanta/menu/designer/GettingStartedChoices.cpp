/*
 * Works out the contents of the "Getting Started" dialog for one mode without showing anything.
 * GettingStartedFor looks at the files of the current project, the templates and the jump starts
 * each time it is called, and returns plain values, so the result is a snapshot that does not
 * follow later changes.
 */
#include "GettingStartedChoices.h"

#include "MenuPage.h"
#include "ProjectState.h"
#include "mdlKNVL.h"
#include "mdlRaredoFolders.h"

namespace cv::menu {

namespace {

// The help topics of the window: the DVD menu's, and the one about starting a page.
constexpr int kHelpDvdMenuStart = 23;
constexpr int kHelpGettingStarted = 656;
// The thumbnail stands for the page: a page folder without FrontPageThumb.jpg is not offered as a
// source.
bool HasThumb(qint32 kind)
{
    return mdlKNVL::FileExists(mdlRaredo::GetFolder(kind, CurrentProject) + QStringLiteral("FrontPageThumb.jpg"));
}
} // namespace

QString GettingStartedModeName(int mode)
{
    switch (mode) {
    case ModeImageDesigner: return QStringLiteral("Image");
    case ModeDvdMenu: return QStringLiteral("DVD Menu");
    case ModeDiscLabel: return QStringLiteral("Disc Label");
    // Any value not named above, not just ModePresentationMenu, gets this name.
    default: return QStringLiteral("Presentation Menu");
    }
}

GettingStartedChoices GettingStartedFor(int mode)
{
    GettingStartedChoices c;
    c.helpContext = mode == ModeDvdMenu ? kHelpDvdMenuStart : kHelpGettingStarted;
    // A page is not offered as a copy of itself. An image designer page matches none of the three
    // modes, so it can be offered all three sources.
    if (mode != ModePresentationMenu && HasThumb(mdlRaredo::FrontPageFolderKind))
        c.copyFrom.append({QStringLiteral("Presentation Menu"), StartCopyPresentationMenu});
    if (mode != ModeDvdMenu && HasThumb(mdlRaredo::DvdMenuFolderKind))
        c.copyFrom.append({QStringLiteral("DVD Menu"), StartCopyDvdMenu});
    if (mode != ModeDiscLabel && HasThumb(mdlRaredo::DiscLabelFolderKind))
        c.copyFrom.append({QStringLiteral("Disc Label"), StartCopyDiscLabel});
    // Added without a test, so the list has at least this entry.
    c.copyFrom.append({QStringLiteral("Another Project"), StartAnotherProject});
    if (mdlKNVL::FileExists(mdlRaredo::GetFolder(mdlRaredo::TemplatesFolderKind, CurrentProject) + QStringLiteral("*")))
        c.copyFrom.append({QStringLiteral("A Template"), StartTemplate});
    c.welcome = QStringLiteral("Welcome to your ") + GettingStartedModeName(mode)
        + QStringLiteral("!  Choose one of the following options to help you get started.");
    // The place of the blank option when it stands without a jump start; the branch below moves it
    // down to 1920 to make room for the option at 1440.
    c.blankTop = 1800;
    // The jump starts are looked up only for a presentation menu, as the mode is tested first.
    if (mode == ModePresentationMenu && mdlRaredo::JumpStartsExist()) {
        c.jumpStartShown = true;
        c.jumpStartTop = 1440;
        c.blankTop = 1920;
        c.selectedOption = 0;
    } else {
        c.jumpStartShown = false;
        c.selectedOption = 2;
    }
    return c;
}

} // namespace cv::menu
