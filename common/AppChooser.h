#pragma once

#include "DesktopEntry.h"

#include <QList>
#include <QString>

// The "Open With" choice: the user picks the application that opens a file.
// A program installs the real chooser (platform/shell OpenWithDialog); a test
// installs a FakeAppChooser.
namespace cv {

class AppChooser {
public:
    virtual ~AppChooser() = default;
    // The index into applications of the one chosen, or -1 when the user
    // cancelled. The first recommendedCount applications say they open files
    // of this type; the others are every other application of the desktop.
    virtual int ChooseApplication(
        const QString& filePath, const QList<DesktopEntry>& applications, int recommendedCount)
        = 0;
};

// Installs the process-wide chooser; nullptr restores the default, which
// answers -1 as if cancelled (for programs without windows).
void SetAppChooser(AppChooser* chooser);
AppChooser& CurrentAppChooser();

} // namespace cv
