/*
 * Turns the values of the page records into what the image control takes, such as angles, greys
 * and blur radii, and wraps its calls for loading, fitting and turning. FitSize holds the
 * shrinking rule, which LoadPictureToFit applies while loading and ResizeToFit applies to a bitmap
 * already loaded. The radius tables give an effect's reach, which callers pass through EffectBlur
 * before blurring. Nothing is kept between calls: results are returned or left in the caller's
 * control.
 */
#include "mdlImageFile.h"

#include "ImageControl.h"
#include "mdlKNVL.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <limits>

namespace cv::menu::mdlImageFile {

// Relies on the default floating-point rounding mode, in which 2.5 gives 2 and 3.5 gives 4. The
// value must fit an int.
int RoundEven(double v)
{
    return static_cast<int>(std::nearbyint(v));
}

qint32 GetRotateAngle(const RotateInfo& rotate)
{
    if (!rotate.rotate)
        return 0;
    qint32 angle = 0;
    switch (rotate.code) {
    case 0: angle = 9000; break;
    case 1: angle = 18000; break;
    case 2: angle = 27000; break;
    case 3: {
        // The free angle is in degrees, so 12.5 becomes 1250. The range is tested before the cast,
        // which would be undefined for a value that does not fit.
        const double a = std::nearbyint(static_cast<double>(rotate.other) * 100.0);
        // A value the angle cannot hold turns nothing.
        if (!std::isfinite(a) || a > std::numeric_limits<qint32>::max() || a < std::numeric_limits<qint32>::min())
            angle = 0;
        else
            angle = static_cast<qint32>(a);
        break;
    }
    default: angle = 0; break;
    }
    // Direction 1 turns the other way: code 0 then gives -9000.
    return rotate.direction == 1 ? -angle : angle;
}

RotateSizes RotateLeadBitmap(cv::ImageControl& lead, qint32 angle)
{
    RotateSizes s;
    s.widthBefore = lead.ImageWidth();
    s.heightBefore = lead.ImageHeight();
    lead.RotateImage(angle, cv::ImgRotateResize | cv::ImgRotateResampleFine, 0);
    s.widthAfter = lead.ImageWidth();
    s.heightAfter = lead.ImageHeight();
    return s;
}

int LoadFileIntoLead(const QString& fileName, cv::ImageControl& lead)
{
    return lead.LoadImageFile(fileName, 32, 0, 1);
}

int ReadPictureInfo(const QString& fileName, cv::ImageControl& lead)
{
    if (!mdlKNVL::FileExists(fileName))
        return -1;
    const int status = lead.ReadFileInfo(fileName, 0, 1);
    if (status == 0) {
        lead.UnitMode = 2;
        lead.SourceWidth = lead.FileInfoWidth();
        lead.SourceHeight = lead.FileInfoHeight();
    }
    return status;
}

// The height test works on the size already fitted to the width. For 400 x 300 into 100 x 50, the
// first step gives 100 x 75 and the second 66.67 x 50, returned as 66 x 50.
QSize FitSize(double width, double height, int maxWidth, int maxHeight)
{
    float w = static_cast<float>(width), h = static_cast<float>(height);
    if (w > maxWidth) {
        // The height needs the old width, so it is worked out before w is overwritten.
        h = static_cast<float>(maxWidth) * h / w;
        w = static_cast<float>(maxWidth);
    }
    if (h > maxHeight) {
        w = static_cast<float>(maxHeight) * w / h;
        h = static_cast<float>(maxHeight);
    }
    return QSize(static_cast<int>(w), static_cast<int>(h));
}

int LoadPictureToFit(cv::ImageControl& lead, const QString& fileName, int maxWidth, int maxHeight)
{
    // The file's size is read first, so that the picture can be loaded directly at its fitted
    // size.
    const int status = lead.ReadFileInfo(fileName, 0, 1);
    if (status != 0)
        return status;
    const QSize s = FitSize(lead.FileInfoWidth(), lead.FileInfoHeight(), maxWidth, maxHeight);
    return lead.LoadImageFileAtSize(fileName, s.width(), s.height(), 4, 32);
}

int ResizeToFit(cv::ImageControl& lead, int maxWidth, int maxHeight)
{
    const QSize s = FitSize(lead.ImageWidth(), lead.ImageHeight(), maxWidth, maxHeight);
    return lead.ResizeImage(s.width(), s.height(), 2);
}

// Works by repainting the palette, not the pixels. After a false result lead may already hold the
// loaded picture, so it must not be used as a mask.
bool LoadTransparencyMask(const QString& fileName, cv::ImageControl& lead)
{
    if (lead.LoadImageFile(fileName, 8, 0, 1) != 0)
        return false;
    const cv::RgbLong transparent = lead.TransparentColor();
    // Only a value from the flag upwards carries a palette index, which is what remains after
    // subtracting the flag.
    if (transparent < cv::kPaletteIndexFlag)
        return false;
    // All entries turn white first; the transparent one is blackened afterwards or it would be
    // lost.
    for (int i = 0; i < 256; ++i)
        lead.SetPaletteColor(i, 0xFFFFFF);
    if (lead.SetPaletteColor(transparent - cv::kPaletteIndexFlag, 0) != 0)
        return false;
    return lead.ConvertColorDepth(32, 1, 0, 0) == 0;
}

int SaveQualityForFormat(int format)
{
    return format == cv::ImgFormatPng ? 2 : 10;
}

QImage GetLeadPicture(const cv::ImageControl& lead)
{
    return lead.ImageAsPicture();
}

cv::RgbLong GreyShade(int percent, float base)
{
    float c = base / 100.0f * static_cast<float>(percent);
    // More than 100 percent counts as 100 and gives black.
    if (c > base)
        c = base;
    const int v = std::clamp(RoundEven(static_cast<double>(base) - static_cast<double>(c)), 0, 255);
    return cv::MakeRgbLong(v, v, v);
}

int PictureShadowRadius(int shadowBlur)
{
    // Levels other than 2 and 3 get the smallest radius, as in the other tables.
    return shadowBlur == 2 ? 75 : shadowBlur == 3 ? 150 : 25;
}
int PictureGlowRadius(int glowIntensity)
{
    return glowIntensity == 2 ? 115 : glowIntensity == 3 ? 150 : 75;
}
int ShapeShadowRadius(int shadowBlur)
{
    return PictureShadowRadius(shadowBlur);
}
double ShapeRoomFactor(int shadowBlur)
{
    return shadowBlur == 2 ? 1.02 : shadowBlur == 3 ? 1.05 : 1.0;
}
int ShapeGlowRadius(int glowIntensity)
{
    return PictureGlowRadius(glowIntensity);
}
int TextShadowRadius(int shadowBlur)
{
    return shadowBlur == 2 ? 50 : shadowBlur == 3 ? 95 : 15;
}
int EffectBlur(int effectRadius)
{
    // Whole-number division: 25 gives 5, 115 gives 23 and 150 gives 30.
    return std::max(0, effectRadius) / 5;
}

int TextGlowRadius(int glowIntensity)
{
    return glowIntensity == 2 ? 50 : glowIntensity == 3 ? 75 : 25;
}

} // namespace cv::menu::mdlImageFile
