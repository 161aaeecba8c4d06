#include "frmPlaydeckGraphics.h"

#include <QtGlobal>

frmPlaydeckGraphics& frmPlaydeckGraphics::Get()
{
    static frmPlaydeckGraphics graphics;
    return graphics;
}

frmPlaydeckGraphics::frmPlaydeckGraphics()
{
    Q_INIT_RESOURCE(CorvantaPictures);
    pctSliderHi = QPixmap(QStringLiteral(":/pictures/playdeck/slider_hi.png"));
    pctSliderNormal = QPixmap(QStringLiteral(":/pictures/playdeck/slider_normal.png"));
}
