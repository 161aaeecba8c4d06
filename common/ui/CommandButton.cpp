/*
 * Gives a push button its whole look through one style sheet, replacing any sheet set on it
 * before.
 */
#include "CommandButton.h"

#include <QPushButton>

namespace cv {

void StyleCommandButton(QPushButton* button)
{
    // The focus border is as thick as the normal one, so taking focus changes only its colour.
    button->setStyleSheet(QStringLiteral("QPushButton { background-color: rgb(194, 181, 160); border: 1px solid "
                                         "rgb(120, 108, 90); border-radius: 3px; color: black; }"
                                         "QPushButton:pressed { background-color: rgb(170, 157, 136); }"
                                         "QPushButton:disabled { color: rgb(140, 130, 115); }"
                                         "QPushButton:focus { border: 1px solid rgb(61, 94, 109); }"));
}

} // namespace cv
