/*
 * Renders a text object and checks the bitmaps, sizes and host calls that come out of it. Each
 * test but the last places text 0 on the fixture's page, changes its record through the returned
 * reference and calls LoadTextNew, which must run again after every change before the pixels mean
 * anything. Results are read from the object's layers, from the composed bitmap, from the control
 * on the page and from the calls noted by the fake host. The last test renders an index it never
 * set up and looks at the error reports instead.
 */
#include "CanvasFixture.h"

#include "ImageControl.h"
#include "mdlImageFile.h"

#include <cmath>

using namespace cv::menu;
using namespace cv::menu::testing;

namespace {

class TextRender : public CanvasFixture {
protected:
    // Nothing is rendered here; the reference points into the page, so a test can go on changing
    // the text and then call LoadTextNew. Shadow and glow start off, which gives a single layer of
    // letters.
    TextObjectInfo& Add(const QString& text, int size = 20)
    {
        AddObject(ItemText, 0, 10, 10);
        TextObjectInfo& T = page.FrontPageTexts[0];
        T.text.text = text;
        T.text.font = QStringLiteral("Arial");
        T.text.size = static_cast<qint16>(size);
        T.text.color = cv::MakeRgbLong(20, 60, 220);
        T.specialEffects.shadow = false;
        T.specialEffects.glow = false;
        return T;
    }
    cv::ImageControl& L() { return *page.Layers(ItemText, 0); }
    // Leftmost column of layer 0 with any alpha.
    int FirstInkColumn()
    {
        // The pixel reads below depend on the chosen layer. Columns form the outer loop, so the
        // first hit is the leftmost; alpha up to 40 is passed over as faint edge, and -1 means no
        // ink at all.
        L().SetLayerIndex(0);
        for (int x = 0; x < L().ImageWidth(); ++x)
            for (int y = 0; y < L().ImageHeight(); ++y)
                if (L().PixelAlpha(x, y) > 40)
                    return x;
        return -1;
    }
};

TEST_F(TextRender, SizesFollowTheMeasuredExtent)
{
    TextObjectInfo& T = Add(QStringLiteral("Family Album"));
    // The type is written with its namespace because inside the test the plain name means the
    // fixture class.
    const cv::menu::TextRender r = renderers->LoadTextNew(0);
    const double W = r.extent.width(), H = r.extent.height();
    ASSERT_GT(W, 100);
    ASSERT_GT(H, 40);
    // The bitmap has a margin that the control leaves out. An extent of 600 by 120 gives a bitmap
    // of 660 / 3 = 220 by 180 / 3 = 60 pixels, while the control is 600 * 15 / 3 = 3000 twips
    // wide, or 200 pixels.
    EXPECT_EQ(L().ImageWidth(), static_cast<int>(std::lround((W + 60) / 3)));
    EXPECT_EQ(L().ImageHeight(), static_cast<int>(std::lround((H + 60) / 3)));
    EXPECT_EQ(T.rotate.widthBeforeRotation, L().ImageWidth());
    EXPECT_EQ(T.rotate.heightBeforeRotation, L().ImageHeight());
    EXPECT_FLOAT_EQ(page.imgText[0].width, static_cast<float>(W * 15 / 3));
    EXPECT_FLOAT_EQ(page.imgText[0].height, static_cast<float>(H * 15 / 3));
    EXPECT_EQ(L().LayerCount(), 1);
    // The letters in the text colour, weighted by their alpha; the composed
    // bitmap is their copy.
    const cv::ImageControl& C = *page.Composed(ItemText, 0);
    EXPECT_EQ(AsArgb(C), AsArgb(L()));
    int opaque = 0;
    for (int y = 0; y < L().ImageHeight(); ++y)
        for (int x = 0; x < L().ImageWidth(); ++x)
            if (L().PixelAlpha(x, y) == 255) {
                ++opaque;
                EXPECT_EQ(L().PixelColor(x, y), cv::MakeRgbLong(20, 60, 220));
            }
    EXPECT_GT(opaque, 50);
}

TEST_F(TextRender, EveryAlignmentKeepsTheLettersInPlace)
{
    // The text box moves 15 or 30 pixels left as the alignment centres or
    // right-aligns the text in it, so a one-line text sits where a
    // left-aligned one does.
    TextObjectInfo& T = Add(QStringLiteral("Holiday"));
    renderers->LoadTextNew(0);
    const int left = FirstInkColumn();
    // This also rules out the -1 of a bitmap without ink.
    ASSERT_GT(left, 0);
    for (int align : {AlignCentre, AlignRight}) {
        T.text.align = align;
        renderers->LoadTextNew(0);
        EXPECT_NEAR(FirstInkColumn(), left, 1) << align;
    }
    // A short second line follows the alignment.
    T.text.text = QStringLiteral("Holiday by the sea\r\nab");
    // The alignment values serve as indexes, so the three must lie within 0 to 2.
    int secondLineStart[3];
    for (int align : {AlignLeft, AlignCentre, AlignRight}) {
        T.text.align = align;
        renderers->LoadTextNew(0);
        // Three quarters down is the middle of the second of two lines: row 60 of 80. Nine rows
        // around it are searched so that a gap in one row of a letter does not hide its start. The
        // break leaves only the row loop; the column loop ends by its own condition.
        const int y = L().ImageHeight() * 3 / 4;
        secondLineStart[align] = -1;
        for (int x = 0; x < L().ImageWidth() && secondLineStart[align] < 0; ++x)
            for (int dy = -4; dy <= 4; ++dy)
                if (L().PixelAlpha(x, y + dy) > 40) {
                    secondLineStart[align] = x;
                    break;
                }
    }
    EXPECT_LT(secondLineStart[AlignLeft], secondLineStart[AlignCentre]);
    EXPECT_LT(secondLineStart[AlignCentre], secondLineStart[AlignRight]);
}

TEST_F(TextRender, LayersByEffect)
{
    TextObjectInfo& T = Add(QStringLiteral("Glow"));
    struct Case {
        bool shadow, glow;
        // Layers do not simply add up: glow gives three with or without a shadow. One object runs
        // through all the cases, so each render must replace the layers of the one before.
        int layers;
    } cases[] = {{false, false, 1}, {true, false, 2}, {false, true, 3}, {true, true, 3}};
    for (const Case& c : cases) {
        T.specialEffects.shadow = c.shadow;
        T.specialEffects.glow = c.glow;
        T.specialEffects.shadowDepth = 3;
        renderers->LoadTextNew(0);
        EXPECT_EQ(L().LayerCount(), c.layers) << c.shadow << c.glow;
        const cv::ImageControl& C = *page.Composed(ItemText, 0);
        // Only the shadow widens the composed picture, by its depth of 3; glow alone leaves the
        // width as it was.
        EXPECT_EQ(C.ImageWidth(), L().ImageWidth() + (c.shadow ? 3 : 0));
    }
}

TEST_F(TextRender, TransparentLettersAreHalfOpaque)
{
    TextObjectInfo& T = Add(QStringLiteral("IIII"), 40);
    T.specialEffects.transparency = true;
    T.specialEffects.transparencyAmount = 50;
    renderers->LoadTextNew(0);
    // The highest alpha stands for the inside of a stroke, as edges are fainter. Half of 255 is
    // 127.5, hence 128 with a little room.
    int most = 0;
    for (int y = 0; y < L().ImageHeight(); ++y)
        for (int x = 0; x < L().ImageWidth(); ++x)
            most = std::max(most, L().PixelAlpha(x, y));
    EXPECT_NEAR(most, 128, 2);
}

TEST_F(TextRender, TurnedTextGivesItsHitBoxTheTurnedSize)
{
    TextObjectInfo& T = Add(QStringLiteral("Turn"));
    renderers->LoadTextNew(0);
    const int w = L().ImageWidth(), h = L().ImageHeight();
    // This overwrites the whole rotate record, so the sizes expected below must be written by the
    // second render. Width and height swap in the bitmap but stay unswapped in the record.
    T.rotate = {true, 0, 0, 0};
    const cv::menu::TextRender r = renderers->LoadTextNew(0);
    ASSERT_TRUE(r.turned);
    EXPECT_EQ(L().ImageWidth(), h);
    EXPECT_EQ(L().ImageHeight(), w);
    // A turned text's control spans the full bitmap, unlike the unturned one, which leaves the
    // margin out.
    EXPECT_EQ(page.imgText[0].width, h * 15.0f);
    EXPECT_EQ(T.rotate.widthBeforeRotation, w);
    EXPECT_EQ(T.rotate.heightBeforeRotation, h);
}

TEST_F(TextRender, SelectionAndButtonLayout)
{
    Add(QStringLiteral("Go"));
    struct Case {
        std::optional<ObjectRef> selected;
        FrontPageItemType type;
        bool adding;
        QStringList calls;
    } cases[] = {
        {ObjectRef {ItemButton, 2}, ItemButton, false, {QStringLiteral("PositionButtonStuff 2 0")}},
        {ObjectRef {ItemButton, 2}, ItemButton, true, {}},
        {std::nullopt, ItemButton, false, {}},
        {ObjectRef {ItemText, 0}, ItemText, false, {QStringLiteral("SetHighlight 1")}},
        {ObjectRef {ItemText, 1}, ItemText, false, {}},
    };
    for (const Case& c : cases) {
        // The calls are cleared so that each case is compared with its own render only. A selected
        // text is highlighted only if it is the one rendered, and a button is laid out only while
        // none is being added.
        host.calls.clear();
        host.selected = c.selected;
        host.selectedType = c.type;
        host.addingButton = c.adding;
        renderers->LoadTextNew(0);
        EXPECT_EQ(host.calls, c.calls);
    }
}

TEST_F(TextRender, FailingStepsShowOneErrorBox)
{
    renderers->LoadTextNew(300);
    // Several steps must fail for the check to mean something: the first report may show a box,
    // and all later ones must be silent.
    ASSERT_GT(reports.size(), 3);
    EXPECT_FALSE(reports[0].silent);
    for (qsizetype i = 1; i < reports.size(); ++i)
        EXPECT_TRUE(reports[i].silent) << i;
    for (const Reported& r : reports)
        EXPECT_EQ(r.procedure, QStringLiteral("LoadTextNew"));
}

} // namespace
