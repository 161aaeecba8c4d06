#pragma once

#include "ImageControl.h"
#include "ImageStatus.h"
#include "MenuPage.h"
#include "RaisedError.h"

// Shared by the renderers: image operations whose failure is raised.
namespace cv::menu::render {

inline void Check(int status)
{
    if (status != 0)
        throw cv::RaisedError(status, QStringLiteral("ImageControl"), cv::ImageStatusText(status));
}

// The object's layer list; raises 340 when the object is not loaded.
inline cv::ImageControl& LayersOf(MenuPage& page, FrontPageItemType kind, int index)
{
    MenuPage::CheckIndex(index);
    cv::ImageControl* lead = page.Layers(kind, index);
    if (!lead)
        throw cv::RaisedError(kErrNoSuchElement, QStringLiteral("ObjectRenderers"),
            QStringLiteral("Control array element %1 doesn't exist").arg(index));
    return *lead;
}

// A white bitmap of the size, as an alpha plane that lets everything show.
inline cv::ImageBitmap OpaqueAlpha(int width, int height)
{
    cv::ImageControl white;
    Check(white.CreateImage(width, height, 8));
    Check(white.FillImage(0xFFFFFF));
    return white.ImageHandle();
}

} // namespace cv::menu::render
