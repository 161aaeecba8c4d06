#pragma once

#include "StartupServices.h"

#include <QString>

#include <functional>
#include <memory>

class QMainWindow;

namespace cv {

// The start-up's services with windows: the splash window, the main window,
// the window helpers' globals, the screen and the installed-font list. The
// rest keeps the defaults until its subsystem is built.
class StartupWindows final : public mdlRaredo::StartupServices {
public:
    struct Options {
        // The shortest showing of the splash window; -1 for the normal one.
        int splashShowMs = -1;
        // When set, pictures of the splash window ("splash.png") and of the
        // main window ("main.png") are saved there once each has shown.
        QString grabFolder;
        // Makes the main window, which belongs to a later subsystem; the
        // program hands it over. Without one no main window shows.
        std::function<std::unique_ptr<QMainWindow>()> makeMainWindow;
    };

    StartupWindows();
    explicit StartupWindows(Options options);
    ~StartupWindows() override;

    int TwipsPerPixelX() override;
    void SetScreenScaleFactor(float factor) override;
    void SetDebugMode(bool on) override;
    void ShowSplash() override;
    void LoadFontList(const std::function<void(double share)>& progress) override;
    void ShowMainWindow() override;
    void HideGraphicsWindow() override;

    // The main window once shown, else nullptr.
    QMainWindow* MainWindow() const { return m_main.get(); }

private:
    Options m_options;
    std::unique_ptr<QMainWindow> m_main;
};

} // namespace cv
