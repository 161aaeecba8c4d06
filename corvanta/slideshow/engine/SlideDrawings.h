#pragma once

#include "FaceLabels.h"

#include <QString>
#include <QtGlobal>

namespace cv {
class ImageControl;
}

// The drawings the engine puts on picture slides, which the picture
// editor's save and print use too.
namespace mdlImageFile {

// Writes the title across the top of the slide canvas on a band of the
// background colour: letters about 5 % of the slide's height (at most a
// 20-point font drawn at half size), from 7 % of the width, 1 % down. False
// after an error (reported).
bool ApplyTitleToImage(cv::ImageControl& target, const QString& title, qint32 titleColor, const QString& fontName,
    qint32 backgroundColor);

// Burns each face label into the picture: the name in a framed caption box
// centred under the face box, with a soft shadow, kept 5 pixels inside the
// left, right and bottom edges. Captions are sized from sizeBase (the height
// of the frame the picture is shown in), or from the picture's own height
// when sizeBase is 0. No labels leave the picture as it is. False after an
// error (reported); labels drawn until then stay.
bool ApplyFaceLabelsToImage(cv::ImageControl& target, const FaceLabelSet& labels, int bitsPerPixel, int sizeBase);

} // namespace mdlImageFile
