#include "WhiteCaption.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPalette>

namespace cv {

void SetWhiteCaption(QAbstractButton* button, const QColor& background)
{
    // The box is drawn from Base and its mark from Text: both as the
    // program has them, whatever a panel around the button gave.
    QPalette pal = button->palette();
    const QPalette program = QApplication::palette();
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        pal.setColor(g, QPalette::Base, program.color(g, QPalette::Base));
        pal.setColor(g, QPalette::Text, program.color(g, QPalette::Text));
    }
    pal.setColor(QPalette::WindowText, Qt::white);
    if (background.isValid()) {
        pal.setColor(QPalette::Window, background);
        pal.setColor(QPalette::Button, background);
    }
    button->setPalette(pal);
    if (background.isValid())
        button->setAutoFillBackground(true);
}

} // namespace cv
