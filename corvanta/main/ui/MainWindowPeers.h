#pragma once

#include <QString>

#include <functional>

class QWidget;

// The windows the main window opens that live in other parts of the
// program. Each installs its own opener at start; until one is installed
// the main window disables the command that needs it (or, for the Video DVD
// burn, says that it is not available). Tests install fakes.
namespace MainWindowPeers {

// The menu designer: its frame, canvas and two side windows.
class MenuDesigner {
public:
    virtual ~MenuDesigner() = default;
    // The designer's frame is loaded.
    virtual bool IsLoaded() const = 0;
    // The page on its canvas (0 presentation menu, 1 image designer, 2 DVD
    // menu, 3 disc label).
    virtual int PageMode() const = 0;
    virtual void BringToFront() = 0;
    // Loads the frame on the page of mode (fromTemp: the page prepared in
    // the Temp folder). False when the user cancelled its start or size
    // dialog. May raise cv::RaisedError.
    virtual bool LoadFrame(int mode, bool fromTemp) = 0;
    // Shows the canvas inside the frame, not modally.
    virtual void ShowCanvas() = 0;
    // The font window and the image library, modal.
    virtual void ShowFonts() = 0;
    virtual void ShowImageLibrary() = 0;
};

// The Video DVD's authoring and burn windows.
class VideoDvd {
public:
    virtual ~VideoDvd() = default;
    // The authoring window, modal: true when it completed (not cancelled,
    // successful); it writes the new stamp then.
    virtual bool Author() = 0;
    // The alternate burn window, modal.
    virtual void BurnAlternate() = 0;
    // The burn window, reset and given what to burn, modal.
    virtual void Burn(int spaceNeeded, int whatToBurn) = 0;
};

struct Openers {
    // The organizer, shown in its normal state (and its item selection
    // cleared); opens it when it is not open.
    std::function<void()> organizer;
    // The organizer's folder import, once the organizer is shown.
    std::function<void()> importFolder;
    // The search window over the organizer.
    std::function<void()> search;
    // The publish wizard, modal, then the Video DVD burn when asked for.
    std::function<void(QWidget* owner)> publish;
    // The interchange-file import of a file ("" asks for one).
    std::function<void(const QString& file)> genericImport;
    // The update check; silent for the developer entry.
    std::function<void(bool silent)> checkForUpdates;
};

Openers& Installed();
void SetMenuDesigner(MenuDesigner* designer);
MenuDesigner* CurrentMenuDesigner(); // nullptr when none is installed
void SetVideoDvd(VideoDvd* dvd);
VideoDvd* CurrentVideoDvd();

// The product's support page and its host name ("" hides the entry): an
// installation setting.
QString SupportAddress();
QString SupportHost();

} // namespace MainWindowPeers
