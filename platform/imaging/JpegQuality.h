#pragma once

// The image component's JPEG quality factor runs from 2 (finest) to 255
// (coarsest); libjpeg's quality runs the other way, from 100 down to 1.
// Callers use 2 (thumbnails, working pictures, exports), 5 (page images), 10
// (the default of other formats) and 40 (the front-page thumbnail).
namespace cv {

int LibJpegQualityForFactor(int factor);

} // namespace cv
