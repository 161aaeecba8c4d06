#pragma once

#include "ColorChooser.h"

class QColor;

namespace cv {

// The real colour chooser: the toolkit's colour dialog over the owner,
// opened at the initial colour.
class DialogColorChooser final : public ColorChooser {
public:
    std::optional<qint32> ChooseColor(QWidget* owner, qint32 initial) override;

    // Between the settings' colour numbers and colours.
    static QColor ToColor(qint32 stored);
    static qint32 FromColor(const QColor& colour);
};

} // namespace cv
