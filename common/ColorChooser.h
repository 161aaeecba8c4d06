#pragma once

#include <QtGlobal>

#include <optional>

class QWidget;

// The desktop's colour chooser, behind a seam so that a test can answer it.
// Colours are as the settings keep them: red + 256 * green + 65536 * blue. A
// program installs the real one (platform/shell DialogColorChooser); a test
// installs a FakeColorChooser.
namespace cv {

class ColorChooser {
public:
    virtual ~ColorChooser() = default;
    // The chosen colour, opened at the initial one; nullopt when cancelled.
    virtual std::optional<qint32> ChooseColor(QWidget* owner, qint32 initial) = 0;
};

// Installs the process-wide chooser; nullptr restores the default, which
// answers as if cancelled (for programs without windows).
void SetColorChooser(ColorChooser* chooser);
ColorChooser& CurrentColorChooser();

} // namespace cv
