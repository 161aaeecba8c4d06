#pragma once

#include <QString>

#include <functional>

// What the start-up and its splash window need of the windows and of the
// subsystems built on top of the core: the main window, the splash window,
// the project opener, the font list, the sound volume, the update installer,
// the reader list and the disc run-time files. The program installs its own
// (the windows' services); without one, the defaults do the least each step
// asks and show no window. A service that fails throws cv::RaisedError: the
// start-up logs it with its step number and ends.
namespace mdlRaredo {

class StartupServices {
public:
    virtual ~StartupServices() = default;

    // The folder of the running program, ending with "/".
    virtual QString ProgramFolder();
    // The screen's horizontal twips per pixel (15 at 96 dots per inch).
    virtual int TwipsPerPixelX();
    // The window helpers' large-font factor and debug boxes.
    virtual void SetScreenScaleFactor(float factor);
    virtual void SetDebugMode(bool on);

    // Folds delivered reader descriptions into the reader list.
    virtual void MergeReaderInfoFiles();
    // Rebuilds the list of the disc player's run-time files.
    virtual void BuildAutoRunFilesList();
    // Installs downloaded updates that the signed update list vouches for.
    virtual void ApplyUpdates();
    // Empties the picture editor's face-label boxes; nothing by default.
    virtual void ResetFaceLabelBoxes();

    // Shows the splash window modally and returns when it has closed. The
    // default does the splash's work without a window: the volume, the
    // first-run copying, the font list and the run-time files.
    virtual void ShowSplash();
    // Fills the installed-font list, reporting the share done (0 to 1); by
    // default there is no font list to fill.
    virtual void LoadFontList(const std::function<void(double share)>& progress);
    // The audio player's output volume, 0 to 65535. The default keeps the
    // number only.
    virtual void SetDeviceVolume(qint32 volume);
    virtual qint32 DeviceVolume();

    // Makes a project current; False when it could not be opened. By default
    // no project can be opened.
    virtual bool SetProject(qint32 projectNumber);
    // Shows the main window, not modally; nothing by default.
    virtual void ShowMainWindow();
    // Hides the shared resource window; nothing by default.
    virtual void HideGraphicsWindow();
    // Installs the family tree program's export plug-in (mdlRaredo::SetupFTMDLL).
    virtual bool SetupFTMDLL(bool silent);

private:
};

// The services in use; the defaults until a program or a test installs its
// own.
StartupServices& CurrentStartupServices();
// nullptr restores the defaults. The caller keeps ownership.
void SetStartupServices(StartupServices* services);

} // namespace mdlRaredo
