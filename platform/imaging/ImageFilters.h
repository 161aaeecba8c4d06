#pragma once

#include <QImage>

#include <functional>

// The pixel work behind the image component's operations, on plain QImages:
// Format_RGB32 colours and Format_Grayscale8 planes (alpha, masks).
namespace cv::filters {

using Progress = std::function<void(int percent)>;

// Gaussian blur as three box passes with running sums, so the cost does not
// depend on the radius. Edges repeat the border pixels.
QImage GaussianBlur(const QImage& image, int radius, const Progress& progress = {});

// The sizes of the three boxes that approximate a Gaussian of the radius
// (sigma = radius / 3); each is odd.
void BoxSizesForRadius(int radius, int sizes[3]);

struct Rotated {
    QImage color;
    QImage alpha; // null when the input had none
};
// Turns clockwise by angle hundredths of a degree. With grow the result is
// the turned bounding box; otherwise it keeps the size. Uncovered pixels get
// fill and alpha 0. Right angles move pixels exactly.
Rotated Rotate(const QImage& color, const QImage& alpha, int angle, bool grow, bool smooth, QRgb fill,
    const Progress& progress = {});
QSize RotatedSize(int width, int height, int angle);

// Scales a colour or grey image; smooth resamples, else the nearest pixel.
QImage Scale(const QImage& image, int width, int height, bool smooth);

// v' = v + (v - blur) x amount / 250 for amount > 0; a negative amount mixes
// toward the blur (-1000 is the 3 x 3 blur itself).
QImage Sharpen(const QImage& rgb32, int amount);

// The rectangle left after trimming borders within threshold of the top-left
// colour; the whole image when nothing (or everything) would go.
QRect TrimRect(const QImage& rgb32, int threshold);

// 3 x 3 colour matrix, row by row (output red, green, blue).
QRgb ApplyMatrix(QRgb c, const float m[9]);
void HueMatrix(int degrees, float m[9]);
void SaturationMatrix(int amount, float m[9]);

// Per-channel tables of the tone operations.
void IntensityTable(int amount, uchar table[256]);
void BrightnessTable(int amount, uchar table[256]);
void ContrastTable(int amount, uchar table[256]);

// Red-eye: whether a pixel counts, and its replacement.
bool IsRedEye(QRgb c, int threshold);
QRgb RedEyeReplacement(QRgb c, QRgb newColor, int lightness);

} // namespace cv::filters
