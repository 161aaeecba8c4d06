/*
 * Swaps the slider's picture, shows bitmaps in controls and adds up control offsets in twips. Both
 * picture routes end in ShowPicture, whose result tells whether the holder can take a picture at
 * all; both offsets run through Absolute and differ only in the coordinate they pass in.
 */
#include "mdlPlaydeck2Windows.h"

#include "ControlTag.h"
#include "LeadImaging.h"
#include "PictureBox.h"
#include "Twips.h"
#include "frmPlaydeckGraphics.h"

#include <QLabel>
#include <QWidget>

namespace mdlPlaydeck2 {

namespace {

bool ShowPicture(QWidget* holder, const QPixmap& picture)
{
    if (auto* box = qobject_cast<cv::PictureBox*>(holder)) {
        box->SetPicture(picture);
        return true;
    }
    if (auto* label = qobject_cast<QLabel*>(holder)) {
        label->setPixmap(picture);
        return true;
    }
    return false;
}

bool EndsTheSum(const QWidget* container)
{
    if (container->isWindow())
        return true;
    const QString name = container->objectName();
    return name.startsWith(QLatin1String("frm"), Qt::CaseInsensitive)
        || name.startsWith(QLatin1String("mdi"), Qt::CaseInsensitive);
}

template<typename Coordinate> int Absolute(const QWidget* control, Coordinate coordinate)
{
    if (!control)
        return 0;
    // The sum stays in pixels and is converted once at the end. A control at x 10 in a panel at x
    // 20 of a window gives 30 pixels; the window's own position is left out.
    int sum = coordinate(control);
    const QWidget* container = control->parentWidget();
    for (int level = 0; container && level < 4 && !EndsTheSum(container); ++level) {
        sum += coordinate(container);
        container = container->parentWidget();
    }
    return cv::PixelsToTwips(sum);
}

} // namespace

bool SetSliderHighlight(QWidget* window, bool highlighted)
{
    QWidget* slider = window ? window->findChild<QWidget*>(QStringLiteral("pctSlider")) : nullptr;
    if (!slider)
        return false;
    const QString wanted = highlighted ? QStringLiteral("hi") : QString();
    if (cv::Tag(slider) == wanted)
        return false;
    const frmPlaydeckGraphics& graphics = frmPlaydeckGraphics::Get();
    if (!ShowPicture(slider, highlighted ? graphics.pctSliderHi : graphics.pctSliderNormal))
        return false;
    // The tag is set only after the picture was shown, so that a failed attempt is tried again at
    // the next call.
    cv::SetTag(slider, wanted);
    return true;
}

int GetAbsoluteLeft(const QWidget* control)
{
    return Absolute(control, [](const QWidget* w) { return w->x(); });
}

int GetAbsoluteTop(const QWidget* control)
{
    return Absolute(control, [](const QWidget* w) { return w->y(); });
}

bool LeadBitmapToPicture(const LeadBitmap& bitmap, QWidget* holder)
{
    return ShowPicture(holder, QPixmap::fromImage(bitmap.image.ImageAsPicture()));
}

} // namespace mdlPlaydeck2
