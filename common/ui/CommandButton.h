#pragma once

class QPushButton;

namespace cv {

// The look every window gives its command buttons: the buttons' colour of
// the product graphics, a thin darker border, a darker face while pressed
// and a greyed caption while disabled, a slate border with the focus.
void StyleCommandButton(QPushButton* button);

} // namespace cv
