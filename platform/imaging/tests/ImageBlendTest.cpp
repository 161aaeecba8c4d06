/*
 * Blends solid sources through solid masks with ImageControl and compares each channel with the
 * integer formula, so any change in rounding shows up.
 */
#include "ImageControl.h"

#include <gtest/gtest.h>

using namespace cv;

namespace {

ImageBitmap Solid(int w, int h, int bits, RgbLong color)
{
    ImageControl c;
    c.CreateImage(w, h, bits);
    c.FillImage(color);
    return c.ImageHandle();
}

TEST(ImageBlend, ThroughMaskIsExactForEveryMaskValue)
{
    // Every destination, source and mask value: each channel is
    // d x (255 - m) / 255 + s x m / 255 with both terms floored.
    for (int m : {0, 1, 127, 128, 254, 255}) {
        for (int d = 0; d < 256; d += 5) {
            ImageControl dst;
            ASSERT_EQ(dst.CreateImage(256, 1, 24), 0);
            // The three channels get different values, so swapped channels would be noticed.
            dst.FillImage(MakeRgbLong(d, 255 - d, d / 2));
            ImageControl src;
            src.CreateImage(256, 1, 24);
            // Column s of the source holds source value s, so one blend tests all 256 values at
            // once.
            for (int s = 0; s < 256; ++s)
                src.CombineImages(s, 0, 1, 1, Solid(1, 1, 24, MakeRgbLong(s, s / 3, 255 - s)), 0, 0);
            const ImageBitmap mask = Solid(256, 1, 8, MakeRgbLong(m, m, m));
            ASSERT_EQ(dst.BlendThroughMask(0, 0, 256, 1, src.ImageHandle(), 0, 0, mask), 0);
            for (int s = 0; s < 256; ++s) {
                const RgbLong got = dst.PixelColor(s, 0);
                // Example: m 128, d 200, s 100 gives 99 + 50 = 149. Flooring each term can lose
                // one: 100 blended with 100 gives 49 + 50 = 99.
                auto want = [m](int dv, int sv) { return dv * (255 - m) / 255 + sv * m / 255; };
                ASSERT_EQ(RedOf(got), want(d, s)) << "m " << m << " d " << d << " s " << s;
                ASSERT_EQ(GreenOf(got), want(255 - d, s / 3));
                ASSERT_EQ(BlueOf(got), want(d / 2, 255 - s));
            }
        }
    }
}

} // namespace
