#pragma once

#include <QString>

// What the designer window sets up for each of its four modes: titles,
// help, which tools and entries it shows, its wait text, and the frames of
// its two tool bars.
namespace cv::menu {

struct DesignerModeSetup {
    QString title; // lblTitle and the window caption
    int helpContext = 650;
    int titlePicture = 21; // element of frmProductGraphics.pctReplace
    bool buttonTool = true; // pctButton and pctToolbarSpacer(0)
    bool musicTool = true; // pctMusic enabled
    bool hideButtonsTool = true; // pctHideButtons and "Hide Buttons Temporarily"
    bool prepareDvdMenu = false; // "&Prepare DVD Menu"
    bool saveInProjectAs = false; // "Save in &Project As..."
    QString hiddenImportEntry; // the "Import Image" entry of the mode's own kind; "" none
    QString waitText;
    bool toolTipBox = true; // txtToolTip
    QString label16;
    bool dvdMovieNumber = false; // cboDVDMovieNumber
    bool discGuideOn = false; // the disc guide switched on at load
};

DesignerModeSetup SetupForMode(int mode);

// The frame round the left tool bar: five spacers and four tools with the
// Button tool, four and three without it, plus 2 pixels.
int LeftBarFrameHeight(int mode, int spacerHeight, int toolHeight);
// The frame round the top tool bar: seven spacers and ten tools, nine
// without the hide-buttons tool, plus 2 pixels.
int TopBarFrameWidth(int mode, int spacerWidth, int toolWidth);

// The help context numbers of the modes.
constexpr int kHelpPresentationMenu = 650;
constexpr int kHelpDvdMenu = 23;
constexpr int kHelpDiscLabel = 22;

} // namespace cv::menu
