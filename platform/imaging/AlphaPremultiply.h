#pragma once

#include <QImage>

namespace cv {
class ImageControl;

// Weights the current bitmap's colours by its alpha plane (each channel
// becomes c x a / 255, an exact integer division), so that the system's
// blending of premultiplied colours draws it right; the alpha stays. A
// bitmap without an alpha plane is left as it is. Answers 0 or the
// component's status.
int FixAlphaChannelForAPI(ImageControl& lead);

namespace filters {
// The same on plain pictures: Format_RGB32 colours, Format_Grayscale8 alpha.
QImage PremultiplyColors(const QImage& rgb32, const QImage& alpha);
} // namespace filters

} // namespace cv
