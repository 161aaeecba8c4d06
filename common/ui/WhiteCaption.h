#pragma once

#include <QColor>

class QAbstractButton;

namespace cv {

// A check box or option button with a white caption on a dark panel whose
// box keeps the style's own look: a light box with a dark tick or dot. (A
// style sheet colour would paint the tick white in the white box too.)
// A valid `background` fills the button's area behind the caption.
void SetWhiteCaption(QAbstractButton* button, const QColor& background = QColor());

} // namespace cv
