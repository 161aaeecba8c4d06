// Every operation of the image component on one test picture, side by side in
// one PNG for a person to look at: /tmp/imaging-contact-sheet.png.
#include "ImageControl.h"
#include "TestPictures.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <functional>

using namespace cv;

namespace {

// Tile size of the test picture and of the space each result gets. The boxes and positions in the
// table below are written for 200 x 150 and must be changed along with it.
constexpr int kTile = 200;
constexpr int kTileH = 150;

// Passes when every operation returns 0 and the PNG can be written. No pixel is compared, so a
// wrong looking result does not fail here.
TEST(ContactSheet, EveryOperationOnOnePicture)
{
    const QImage picture = cv::testing::TestPicture(kTile, kTileH);
    // Each row and each column adds up to 1 (0.2 + 0.7 + 0.1), so the channels are mixed strongly
    // while a grey stays grey, give or take rounding.
    const float weights[9] = {0.2f, 0.7f, 0.1f, 0.1f, 0.2f, 0.7f, 0.7f, 0.1f, 0.2f};
    // Label and operation for each cell; an operation returns its status, 0 for success. Angles
    // are in hundredths of a degree (4500 is 45 degrees) and intensity is in thousandths. The
    // weights are captured by reference, which holds because the array lives as long as this list.
    const std::vector<std::pair<const char*, std::function<int(ImageControl&)>>> ops = {
        {"original", [](ImageControl&) { return 0; }},
        {"rotate 45 (grows, black)", [](ImageControl& c) { return c.RotateImage(4500, 5, 0); }},
        {"rotate 90", [](ImageControl& c) { return c.RotateImage(9000, 1, 0); }},
        {"rotate -20 on blue", [](ImageControl& c) { return c.RotateImage(-2000, 3, 0xFF0000); }},
        {"mirror", [](ImageControl& c) { return c.Mirror(); }},
        {"flip", [](ImageControl& c) { return c.Flip(); }},
        {"grey 8 bits", [](ImageControl& c) { return c.ConvertToGrey(8); }},
        {"intensity -150", [](ImageControl& c) { return c.AdjustIntensity(-150); }},
        {"brightness +300", [](ImageControl& c) { return c.ChangeBrightness(300); }},
        {"contrast +500", [](ImageControl& c) { return c.ChangeContrast(500); }},
        {"contrast -600", [](ImageControl& c) { return c.ChangeContrast(-600); }},
        {"saturation -1000", [](ImageControl& c) { return c.ChangeSaturation(-1000); }},
        {"saturation +800", [](ImageControl& c) { return c.ChangeSaturation(800); }},
        {"hue +120", [](ImageControl& c) { return c.ChangeHue(120); }},
        {"sharpen +1000", [](ImageControl& c) { return c.Sharpen(1000); }},
        {"sharpen -1000", [](ImageControl& c) { return c.Sharpen(-1000); }},
        {"blur 8", [](ImageControl& c) { return c.BlurImage(8); }},
        {"blur 40", [](ImageControl& c) { return c.BlurImage(40); }},
        {"colour weights", [&](ImageControl& c) { return c.ColorWeights(weights); }},
        {"red-eye (box on red)",
            [](ImageControl& c) {
                c.SetRegionRect(100, 20, 50, 50);
                return c.RemoveRedEye(0x404040, 141, 100);
            }},
        {"resize 60x45 and back",
            [](ImageControl& c) {
                // Shrinking drops detail that enlarging can't bring back, so the cell shows the
                // loss. 60 x 45 and 200 x 150 are both 4:3, so nothing is stretched.
                c.ResizeImage(60, 45, 2);
                return c.ResizeImage(kTile, kTileH, 0);
            }},
        {"crop", [](ImageControl& c) { return c.Crop(20, 20, 120, 90); }},
        {"auto-trim on white",
            [](ImageControl& c) {
                // A white canvas with the picture shrunk to 100 x 70 at (40, 30) gives the trim a
                // margin on all four sides: 40 left, 30 top, 60 right and 50 bottom.
                ImageControl pad;
                pad.CreateImage(kTile, kTileH, 24);
                pad.FillImage(0xFFFFFF);
                // The shrinking is done in a second control so that c keeps its own bitmap; the
                // returned handle outlives that control.
                const ImageBitmap small = [&] {
                    ImageControl s;
                    s.SetImageHandle(c.ImageHandle());
                    s.ResizeImage(100, 70, 2);
                    return s.ImageHandle();
                }();
                pad.CombineImages(40, 30, 100, 70, small, 0, 0);
                c.SetImageHandle(pad.ImageHandle());
                return c.AutoTrim(30);
            }},
        {"white through a soft mask",
            [](ImageControl& c) {
                // A new 8-bit bitmap is black, which lets nothing through. The white rectangle
                // lets the source through, and the blur turns its hard edge into a gradual change.
                ImageControl mask;
                mask.CreateImage(kTile, kTileH, 8);
                mask.OutlineStyle = ImgStyleNone;
                mask.AreaColor = 0xFFFFFF;
                mask.DrawRectangle(50, 30, 100, 90);
                mask.BlurImage(30);
                ImageControl white;
                white.CreateImage(kTile, kTileH, 24);
                white.FillImage(0xFFFFFF);
                return c.BlendThroughMask(0, 0, kTile, kTileH, white.ImageHandle(), 0, 0, mask.ImageHandle());
            }},
        {"rectangle and text",
            [](ImageControl& c) {
                c.OutlineStyle = ImgStyleSolid;
                c.OutlineColor = 0xFFFFFF;
                c.OutlineWidth = 3;
                c.AreaColor = MakeRgbLong(30, 30, 90);
                c.DrawRectangle(20, 40, 160, 70);
                c.TextFont = QFont(QStringLiteral("Times New Roman"), 16, QFont::Bold);
                c.TextColor = MakeRgbLong(255, 220, 0);
                c.TextAlignment = 4;
                // The text box repeats the rectangle drawn above, so the text should land inside
                // it.
                c.TextBoxLeft = 20;
                c.TextBoxTop = 40;
                c.TextBoxWidth = 160;
                c.TextBoxHeight = 70;
                return c.PaintText(QStringLiteral("Summer 1964\r\nat the lake"));
            }},
        {"shadow layer (alpha blur)",
            [](ImageControl& c) {
                // Grey 200 instead of white limits the shadow's strength: where the mask is still
                // 200 after the blur, white 255 becomes 255 x 55 / 255 = 55. The black source is
                // never filled, because a new bitmap is black already.
                ImageControl outline;
                outline.CreateImage(kTile, kTileH, 8);
                outline.OutlineStyle = ImgStyleNone;
                outline.AreaColor = MakeRgbLong(200, 200, 200);
                outline.DrawRectangle(40, 30, 120, 90);
                outline.BlurImage(25);
                ImageControl black;
                black.CreateImage(kTile, kTileH, 32);
                c.FillImage(0xFFFFFF);
                // The offset of 8 moves the shadow right and down, from (40, 30) to (48, 38). The
                // area then reaches past the right and bottom edges, which must not count as an
                // error.
                return c.BlendThroughMask(8, 8, kTile, kTileH, black.ImageHandle(), 0, 0, outline.ImageHandle());
            }},
    };

    const int columns = 6;
    // Rounds up so that a part-filled last row still gets its space: 26 operations give (26 + 5) /
    // 6 = 5 rows.
    const int rows = static_cast<int>((ops.size() + columns - 1) / columns);
    const int cellW = kTile + 20;
    // The 44 extra pixels hold 8 above the tile, a gap of 2, a caption of 30 and 4 left over.
    const int cellH = kTileH + 44;
    QImage sheet(columns * cellW, rows * cellH, QImage::Format_RGB32);
    sheet.fill(qRgb(60, 60, 60));
    QPainter p(&sheet);
    p.setFont(QFont(QStringLiteral("Arial"), 9));
    for (size_t i = 0; i < ops.size(); ++i) {
        // A fresh control for each operation, so colours, regions and text settings can't leak
        // into the next cell.
        ImageControl c;
        ASSERT_EQ(c.SetImageAsPicture(picture), 0);
        ASSERT_EQ(ops[i].second(c), 0) << ops[i].first;
        QImage shown = c.ImageAsPicture();
        // Only results larger than the tile are scaled. The quarter turn gives 150 x 200 and is
        // shrunk to a height of 150, while the 120 x 90 crop is shown at its real size.
        if (shown.width() > kTile || shown.height() > kTileH)
            shown = shown.scaled(kTile, kTileH, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        const int x = static_cast<int>(i % columns) * cellW + 10;
        const int y = static_cast<int>(i / columns) * cellH + 8;
        // Centres a smaller result in its tile; the crop moves in by (200 - 120) / 2 = 40 and (150
        // - 90) / 2 = 30.
        p.drawImage(x + (kTile - shown.width()) / 2, y + (kTileH - shown.height()) / 2, shown);
        p.setPen(Qt::white);
        // The caption takes its size from the control, not from the scaled copy, so it tells the
        // true result size. Labels must not contain markers such as %2, since the chained arg
        // calls would fill them in.
        p.drawText(QRect(x, y + kTileH + 2, kTile, 30), Qt::AlignHCenter | Qt::AlignTop,
            QStringLiteral("%1 (%2x%3)").arg(QLatin1String(ops[i].first)).arg(c.ImageWidth()).arg(c.ImageHeight()));
    }
    // Painting has to be finished before the sheet is saved.
    p.end();
    ASSERT_TRUE(sheet.save(QStringLiteral("/tmp/imaging-contact-sheet.png")));
}

} // namespace
