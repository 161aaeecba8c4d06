#pragma once

#include <QImage>

// Two pictures that differ in every pixel: A warm with diagonal stripes, B
// cool with rings, so every pixel shows which picture it came from.
namespace slideshow_test {

inline QImage PictureA(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const bool stripe = ((x + y) / 12) % 2;
            line[x] = qRgb(160 + (x * 95) / w, stripe ? 60 : 150, (y * 120) / h);
        }
    }
    return image;
}

inline QImage PictureB(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    const int cx = w / 3;
    const int cy = h / 3;
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const int d2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
            int ring = 0;
            while ((ring + 1) * (ring + 1) * 100 <= d2)
                ++ring;
            line[x] = qRgb((x * 90) / w, (ring % 2) ? 200 : 110, 140 + (y * 110) / h);
        }
    }
    return image;
}

} // namespace slideshow_test
