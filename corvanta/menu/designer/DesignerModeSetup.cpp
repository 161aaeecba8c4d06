/*
 * Maps a designer mode to the window's texts, tools and entries, and computes the tool bar frame
 * sizes for that mode. The functions depend only on their arguments, and the frame sizes test the
 * mode themselves instead of reading the setup.
 */
#include "DesignerModeSetup.h"

#include "MenuPage.h"

namespace cv::menu {

DesignerModeSetup SetupForMode(int mode)
{
    // Starts from the defaults in the struct, so each case sets only what differs; a new field
    // needs a default that suits the modes not naming it.
    DesignerModeSetup s;
    const QString mouseOver = QStringLiteral("Mouse-over pop-up message (optional)");
    s.label16 = mouseOver;
    switch (mode) {
    case ModeImageDesigner:
        s.title = QStringLiteral("Image Designer");
        s.helpContext = kHelpPresentationMenu;
        s.titlePicture = 18;
        s.buttonTool = s.musicTool = s.hideButtonsTool = false;
        s.saveInProjectAs = true;
        s.waitText = QStringLiteral("Loading Image Designer");
        s.toolTipBox = false;
        break;
    case ModeDvdMenu:
        s.title = QStringLiteral("DVD Menu");
        s.helpContext = kHelpDvdMenu;
        s.titlePicture = 19;
        s.prepareDvdMenu = true;
        s.hiddenImportEntry = QStringLiteral("From this project's DVD Menu");
        s.waitText = QStringLiteral("Loading DVD Menu");
        s.toolTipBox = false;
        s.label16 = QStringLiteral("Select the number to press on the DVD remote");
        s.dvdMovieNumber = true;
        break;
    case ModeDiscLabel:
        s.title = QStringLiteral("Disc Label");
        s.helpContext = kHelpDiscLabel;
        s.titlePicture = 20;
        s.buttonTool = s.musicTool = s.hideButtonsTool = false;
        s.hiddenImportEntry = QStringLiteral("From this project's Disc Label");
        s.waitText = QStringLiteral("Loading Disc Label");
        s.toolTipBox = false;
        s.discGuideOn = true;
        break;
    // Handles the presentation menu and any unrecognised mode, keeping all tools on.
    default:
        s.title = QStringLiteral("Presentation Menu");
        s.helpContext = kHelpPresentationMenu;
        s.titlePicture = 21;
        s.hiddenImportEntry = QStringLiteral("From this project's Front Page");
        s.waitText = QStringLiteral("Loading Presentation Menu");
        break;
    }
    return s;
}

int LeftBarFrameHeight(int mode, int spacerHeight, int toolHeight)
{
    const bool withButton = mode == ModePresentationMenu || mode == ModeDvdMenu;
    // With spacers of 4 and tools of 30, the result is 20 + 120 + 2 = 142 with the Button tool and
    // 16 + 90 + 2 = 108 without it.
    return withButton ? spacerHeight * 5 + toolHeight * 4 + 2 : spacerHeight * 4 + toolHeight * 3 + 2;
}

int TopBarFrameWidth(int mode, int spacerWidth, int toolWidth)
{
    const bool withHide = mode == ModePresentationMenu || mode == ModeDvdMenu;
    // Only the tool count varies here: with the same sizes, 28 + 300 + 2 = 330 or 28 + 270 + 2 =
    // 300.
    return spacerWidth * 7 + toolWidth * (withHide ? 10 : 9) + 2;
}

} // namespace cv::menu
