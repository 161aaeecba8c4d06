#pragma once

#include "ImageBitmap.h"
#include "PageRecords.h"

#include <QImage>
#include <QSize>
#include <QString>

namespace cv {
class ImageControl;
}

// The small load, fit and turn helpers of the object renderers, which the
// property panel, the image library and the page builder use too. What the
// renderers once left in module variables is returned.
namespace cv::menu::mdlImageFile {

// A bitmap's size just before and just after it was turned.
struct RotateSizes {
    int widthBefore = 0;
    int heightBefore = 0;
    int widthAfter = 0;
    int heightAfter = 0;
    bool operator==(const RotateSizes&) const = default;
};

// Hundredths of a degree, positive to the right; 0 when rotation is off.
qint32 GetRotateAngle(const RotateInfo& rotate);
// Turns the current bitmap (growing it, corners black) and answers the sizes.
RotateSizes RotateLeadBitmap(cv::ImageControl& lead, qint32 angle);

int LoadFileIntoLead(const QString& fileName, cv::ImageControl& lead);
// -1 for a missing file; else the file information's status, and on success
// the control keeps the file's pixel size as its source size.
int ReadPictureInfo(const QString& fileName, cv::ImageControl& lead);
// The fit rule: w x h shrunk, proportions kept, into maxWidth x maxHeight;
// never enlarged; truncated to whole pixels.
QSize FitSize(double width, double height, int maxWidth, int maxHeight);
int LoadPictureToFit(cv::ImageControl& lead, const QString& fileName, int maxWidth, int maxHeight);
int ResizeToFit(cv::ImageControl& lead, int maxWidth, int maxHeight);
// A palette picture's transparent colour as a mask (white opaque, black
// transparent) in lead; false when the file has none or cannot be read.
bool LoadTransparencyMask(const QString& fileName, cv::ImageControl& lead);
int SaveQualityForFormat(int format);
QImage GetLeadPicture(const cv::ImageControl& lead);

// The grey of a transparent object's effect outline: base less percent of
// it, never below 0.
cv::RgbLong GreyShade(int percent, float base);

// Blur radii of the effect levels.
int PictureShadowRadius(int shadowBlur);
int PictureGlowRadius(int glowIntensity);
int ShapeShadowRadius(int shadowBlur);
double ShapeRoomFactor(int shadowBlur);
int ShapeGlowRadius(int glowIntensity);
int TextShadowRadius(int shadowBlur);
int TextGlowRadius(int glowIntensity);

// The radius handed to the image component's blur for an effect radius of
// the tables above. Those radii name the effect's full reach at its
// strongest; our blur spreads over three times its sigma (radius / 3), and
// the effect layers leave 10 to 30 pixels of room around the object, so the
// effect radius is taken a fifth as far: the strongest shadow (150) then
// fades out just inside its layer instead of being cut off at its edge.
int EffectBlur(int effectRadius);

// Rounds as the page records do: to the nearest whole number, halves to even.
int RoundEven(double v);

} // namespace cv::menu::mdlImageFile
