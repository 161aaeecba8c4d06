/*
 * Asks for a colour in the toolkit's dialog and converts between QColor and a number with red in
 * its lowest byte.
 */
#include "DialogColorChooser.h"

#include <QColorDialog>

namespace cv {

QColor DialogColorChooser::ToColor(qint32 stored)
{
    // 0x0000FF gives pure red and 0xFF0000 pure blue; bits above the lowest 24 are ignored.
    return QColor(stored & 0xFF, (stored >> 8) & 0xFF, (stored >> 16) & 0xFF);
}

qint32 DialogColorChooser::FromColor(const QColor& c)
{
    return qint32(c.red() | (c.green() << 8) | (c.blue() << 16));
}

std::optional<qint32> DialogColorChooser::ChooseColor(QWidget* owner, qint32 initial)
{
    QColorDialog dialog(ToColor(initial), owner);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QColor chosen = dialog.selectedColor();
    if (!chosen.isValid())
        return std::nullopt;
    return FromColor(chosen);
}

} // namespace cv
