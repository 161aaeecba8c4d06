/*
 * Checks the editor's window-free rules and the face box table. The rule tests compare inputs with
 * expected answers, and a failing table row prints its input. The index test instead walks one
 * FaceBoxTable through loading, deleting and adding, where each step depends on the indices left
 * by the ones before, so its steps cannot be reordered.
 */
#include "FaceBoxTable.h"
#include "mdlPicEdit.h"

#include <gtest/gtest.h>

using namespace mdlPicEdit;

TEST(PicEditRules, FileTitlesAndWhatTheBoxesShowAtOpening)
{
    const struct {
        const char* path;
        const char* title;
    } cases[] = {
        {"C:\\Pictures\\Grandma 1950.jpg", "Grandma 1950"}, {"/home/a/FILES00000001/a.b.jpg", "a.b"},
        {"README", "README"}, {".jpg", ""}, {"C:\\a.b\\readme", "readme"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileTitleFromPath(QString::fromUtf8(c.path)), QString::fromUtf8(c.title)) << c.path;

    const DetailsFill omitted = FillDetails("x/Grandma 1950.jpg", kNothing, kNothing, kNothing);
    EXPECT_EQ(omitted.title, "Grandma 1950");
    EXPECT_EQ(omitted.caption, "(none)");
    EXPECT_EQ(omitted.date, "(none)");
    // Lower case is not the marker and an empty text counts as given, so both are shown unchanged.
    const DetailsFill typed = FillDetails("x/a.jpg", "(nothing)", "", "1950");
    EXPECT_EQ(typed.title, "(nothing)");
    EXPECT_EQ(typed.caption, "");
    EXPECT_EQ(typed.date, "1950");
}

TEST(PicEditRules, WhichNarrationIsConverted)
{
    // Format 2 stands beside 1 to show that a value other than 0 asks for WAV.
    const struct {
        const char* name;
        int format;
        NarrationConversion want;
    } cases[] = {
        {"photo.jpg.ogg", 1, NarrationConversion::ToWav}, {"photo.jpg.wav", 0, NarrationConversion::None},
        {"photo.jpg.Ogg", 0, NarrationConversion::None}, {"photo.jpg.mp3", 0, NarrationConversion::ToOgg},
        {"photo.jpg.WAV", 2, NarrationConversion::None}, {"photo.jpg.mp3", 1, NarrationConversion::ToWav},
        {"", 1, NarrationConversion::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NarrationConversionFor(c.name, c.format), c.want) << c.name << " " << c.format;
}

TEST(PicEditRules, CaptionLimitAndChangeTest)
{
    EXPECT_FALSE(CaptionTooLong(QString(20000, 'x')));
    EXPECT_TRUE(CaptionTooLong(QString(20001, 'x')));
    const SessionTexts base {"t", "c", "d", "f"};
    EXPECT_FALSE(SessionChanged(base, base, false));
    EXPECT_TRUE(SessionChanged(base, base, true));
    // A title that differs in case alone is a change.
    EXPECT_TRUE(SessionChanged(base, {"T", "c", "d", "f"}, false));
    EXPECT_TRUE(SessionChanged(base, {"t", "c", "d", "g"}, false));
}

TEST(FaceBoxTable, IndicesAfterLoadingDeletingAndAdding)
{
    const auto record = cv::facelabels::ParseFaceLabels(QStringLiteral(
        "!~{Face Label\r\n\ttext &{Ann}&\r\nFace Label}~!\r\n"
        "!~{Other\r\nOther}~!\r\n"
        "!~{Face Label\r\n\ttext &{Bob}&\r\nFace Label}~!\r\n"));
    FaceBoxTable t;
    // Ann and Bob take 1 and 2; the sub-object between them is no box but still enlarges the
    // table, so entry 3 exists unloaded.
    t.Load(record);
    EXPECT_EQ(t.UpperBound(), 3); // every sub-object counts
    EXPECT_TRUE(t.Loaded(1));
    EXPECT_TRUE(t.Loaded(2));
    // Deleting a box below the highest: the next one goes above.
    t.Delete(1);
    EXPECT_EQ(t.Add("Cy", 0, 0, 0.1, 0.1), 3);
    // Deleting the highest: the next one takes its index.
    t.Delete(3);
    EXPECT_EQ(t.Add("Di", 0, 0, 0.1, 0.1), 3);
    // Di filled the last entry, so the table has to grow for Ed.
    EXPECT_EQ(t.Add("Ed", 0, 0, 0.1, 0.1), 4);
    EXPECT_EQ(t.UpperBound(), 4);
    QStringList texts;
    // The deleted Ann and Cy are skipped, leaving indices 2, 3 and 4.
    for (const auto& l : t.Labels())
        texts.append(l.text);
    EXPECT_EQ(texts, (QStringList {"Bob", "Di", "Ed"}));
    t.Reset();
    EXPECT_EQ(t.UpperBound(), 0);
}

TEST(FaceBoxTable, ADragStopsAtZeroAndThreePixelsInside)
{
    // The far stop is view less box less 3, here 100 - 20 - 3 = 77.
    const struct {
        double wanted, box, view, got;
    } cases[] = {{-5, 20, 100, 0}, {50, 20, 100, 50}, {77, 20, 100, 77}, {78, 20, 100, 77}, {500, 20, 100, 77}};
    for (const auto& c : cases)
        EXPECT_EQ(ClampBoxPosition(c.wanted, c.box, c.view), c.got) << c.wanted;
}
