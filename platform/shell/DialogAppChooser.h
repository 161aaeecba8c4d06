#pragma once

#include "AppChooser.h"

namespace cv {

// The real "Open With" choice: OpenWithDialog over the active window.
class DialogAppChooser final : public AppChooser {
public:
    int ChooseApplication(
        const QString& filePath, const QList<DesktopEntry>& applications, int recommendedCount) override;
};

} // namespace cv
