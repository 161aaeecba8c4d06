/*
 * Checks how page sub-records are read, written and compared, and how image layers are copied. The
 * reading tests build a small section as text, parse it and pass it to a load function, so they go
 * through the real record format and not a hand-made ParsedRecord. Those tests run on the page
 * fixture because they depend on its fixed font list and its captured error reports. The number
 * formatting, comparison and layer tests need neither and are plain tests.
 */
#include "ImageControl.h"
#include "PageFixture.h"
#include "PageValues.h"
#include "mdlFileFormat.h"
#include "mdlRaredoPageRecords.h"

using namespace cv::menu;

namespace {

// A section with one sub-section of the given fields.
ParsedRecord Section(const QString& sub, const QList<std::pair<QString, QString>>& fields)
{
    // The depth is shared by the record functions, so it is reset to keep text left unbalanced by
    // an earlier test from affecting this one. The result is the enclosing section, with the
    // sub-section inside it, as the load functions expect.
    mdlFileFormat::ResetDepth();
    QString s = mdlFileFormat::BeginObject(sub);
    for (const auto& [k, v] : fields)
        s += mdlFileFormat::FieldLine(k, v);
    s += mdlFileFormat::EndObject(sub);
    return mdlFileFormat::ParseRecord(s);
}

} // namespace

using PageRecords = PageFixture;

TEST_F(PageRecords, ReadingRulesTable)
{
    QString missing;
    const TextInfo t = mdlRaredo::LoadTextInfo(Section(QStringLiteral("Text"), {{"size", "12.5"}, {"bold", "1"}, {"font", ""}}), missing);
    EXPECT_EQ(t.size, 12);
    EXPECT_TRUE(t.bold);
    EXPECT_EQ(t.font, QStringLiteral("ARIAL"));
    EXPECT_TRUE(missing.isEmpty());
    EXPECT_EQ(mdlRaredo::LoadTextInfo(Section(QStringLiteral("Text"), {{"size", "13.5"}}), missing).size, 14);
    EXPECT_EQ(mdlRaredo::LoadTextInfo(Section(QStringLiteral("Text"), {{"size", "7px"}}), missing).size, 7);
    EXPECT_EQ(mdlRaredo::LoadRotateInfo(Section(QStringLiteral("Rotate"), {{"other", "22.5"}})).other, 22.5f);

    // The default is true, so this shows that an empty value is treated like a missing one and not
    // as false.
    const SpecialEffectInfo kept = mdlRaredo::LoadSpecialEffectInfo(Section(QStringLiteral("Special Effects"), {{"shadow", ""}}));
    EXPECT_TRUE(kept.shadow);
    const SpecialEffectInfo no = mdlRaredo::LoadSpecialEffectInfo(Section(QStringLiteral("Special Effects"), {{"shadow", "no"}}));
    EXPECT_FALSE(no.shadow);
    // Sub-section names match exactly.
    EXPECT_TRUE(mdlRaredo::LoadSpecialEffectInfo(Section(QStringLiteral("special effects"), {{"shadow", "no"}})).shadow);
    EXPECT_TRUE(reports.reports.empty());
}

TEST_F(PageRecords, BareSectionGivesTheDefaults)
{
    // A valid record with one field and no sub-sections, so each load function has to fall back on
    // its defaults.
    const ParsedRecord bare = mdlFileFormat::ParseRecord(QStringLiteral("zorder &{0}&\r\n"));
    QString missing;
    EXPECT_EQ(mdlRaredo::LoadFillInfo(bare), FillInfo());
    const FillInfo f = mdlRaredo::LoadFillInfo(bare);
    // The comparison above would still hold if a default were changed, so the numbers are spelled
    // out too. Changing one would alter how pages that omit the field look.
    EXPECT_EQ(f.fillType, 1);
    EXPECT_EQ(f.fadeFrom, 11697757);
    EXPECT_EQ(f.fadeTo, 6896400);
    EXPECT_EQ(f.fadeStyle, 4001);
    const BorderInfo b = mdlRaredo::LoadBorderInfo(bare);
    EXPECT_FALSE(b.border);
    EXPECT_EQ(b.size, 2);
    const RotateInfo r = mdlRaredo::LoadRotateInfo(bare);
    EXPECT_FALSE(r.rotate);
    EXPECT_EQ(r.other, 45.0f);
    const SpecialEffectInfo e = mdlRaredo::LoadSpecialEffectInfo(bare);
    EXPECT_TRUE(e.shadow);
    EXPECT_EQ(e.shadowDepth, 4);
    EXPECT_EQ(e.shadowBlur, 1);
    EXPECT_FALSE(e.glow);
    EXPECT_FALSE(e.transparency);
    EXPECT_EQ(e.transparencyAmount, 50);
    const TextInfo t = mdlRaredo::LoadTextInfo(bare, missing);
    EXPECT_TRUE(t.text.isEmpty());
    // A missing key gives "Arial" as the default is spelled, unlike an empty value, which gives
    // "ARIAL".
    EXPECT_EQ(t.font, QStringLiteral("Arial"));
    EXPECT_EQ(t.size, 20);
    EXPECT_TRUE(t.bold);
    EXPECT_EQ(t.color, 16777215);
    EXPECT_EQ(t.align, 0);
    EXPECT_TRUE(missing.isEmpty());
}

// The two values that do not fit keep their defaults, 20 and 16777215, and each produces a report.
// Underline and align are read after the failing size, so their values show that one bad number
// does not stop the reader.
TEST_F(PageRecords, NumberOutOfRangeIsReportedAndTheRestIsRead)
{
    QString missing;
    const TextInfo t = mdlRaredo::LoadTextInfo(
        Section(QStringLiteral("Text"), {{"size", "40000"}, {"underline", "True"}, {"color", "99999999999"}, {"align", "2"}}), missing);
    EXPECT_EQ(t.size, 20);
    EXPECT_TRUE(t.underline);
    EXPECT_EQ(t.color, 16777215);
    EXPECT_EQ(t.align, 2);
    ASSERT_EQ(reports.reports.size(), 2u);
    EXPECT_EQ(reports.reports[0].procedure, QStringLiteral("LoadTextInfo"));
    EXPECT_EQ(reports.reports[0].number, 6);
    EXPECT_FALSE(reports.reports[0].silent);
}

TEST_F(PageRecords, PositionInTwipsAndBack)
{
    CanvasControl c;
    mdlRaredo::LoadPositionInfo(
        Section(QStringLiteral("Position"), {{"left", "10"}, {"top", "20"}, {"width", "100"}, {"height", "50"}}), c);
    // Each pixel counts for 15 twips, so 10 becomes 150 and 50 becomes 750.
    EXPECT_EQ(c.left, 150.0f);
    EXPECT_EQ(c.top, 300.0f);
    EXPECT_EQ(c.width, 1500.0f);
    EXPECT_EQ(c.height, 750.0f);
    // The expected text has its object line at the margin and its fields one tab in, which holds
    // only when writing starts at depth zero.
    mdlFileFormat::ResetDepth();
    EXPECT_EQ(mdlRaredo::WritePositionInfo(c),
        QStringLiteral("!~{Position\r\n\tleft &{10}&\r\n\ttop &{20}&\r\n\twidth &{100}&\r\n\theight &{50}&\r\nPosition}~!\r\n"));
    // Without the sub-section the control goes to 0, 0 with no size.
    mdlRaredo::LoadPositionInfo(ParsedRecord(), c);
    EXPECT_EQ(c.left + c.top + c.width + c.height, 0.0f);
}

// Singles are written with at most seven significant digits, so 123456789 comes out as 123456800
// and a third of 100 as 33.33333. Very small values are spelled out in full, and negative zero
// loses its sign.
TEST(PageValues, SinglesAreWrittenShortWithoutExponent)
{
    const std::pair<float, const char*> cases[] = {
        {22.5f, "22.5"}, {50.0f, "50"}, {100.0f / 3.0f, "33.33333"}, {0.1f, "0.1"}, {1e-5f, "0.00001"},
        {123456789.0f, "123456800"}, {-0.5f, "-0.5"}, {0.0f, "0"}, {-0.0f, "0"}, {1.0f / 15.0f, "0.06666667"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(FormatSingle(value), QLatin1String(text)) << value;
    // Leading blanks are skipped and reading stops at the first character that cannot belong to
    // the number; text without a number gives 0.
    EXPECT_EQ(LeadingNumber(QStringLiteral(" -7.25abc")), -7.25);
    EXPECT_EQ(LeadingNumber(QStringLiteral("abc")), 0);
    EXPECT_EQ(LeadingNumber(QStringLiteral(".5")), 0.5);
    EXPECT_EQ(RoundHalfEven(2.5), 2);
    EXPECT_EQ(RoundHalfEven(3.5), 4);
}

// The first name is added, the next two match it regardless of case, and "Pap" is added because
// only whole names count as equal. The installed Times New Roman is not listed and keeps the
// lower-case spelling it was asked for in.
TEST_F(PageRecords, MissingFontsAreListedOnceInTheOrderMet)
{
    QString missing;
    auto read = [&missing](const char* font) -> QString {
        return mdlRaredo::LoadTextInfo(Section(QStringLiteral("Text"), {{"font", QLatin1String(font)}}), missing).font;
    };
    EXPECT_EQ(read("Papyrus Deluxe"), QStringLiteral("Arial"));
    read("papyrus deluxe");
    read("Papyrus Deluxe");
    read("Pap");
    EXPECT_EQ(read("times new roman"), QStringLiteral("times new roman"));
    EXPECT_EQ(missing, QStringLiteral("Papyrus Deluxe~!~Pap"));
}

TEST(PageRecordComparisons, TextLookIgnoresTextRotationAndFillFileName)
{
    TextObjectInfo a;
    TextObjectInfo b;
    // These four differences must all be ignored at once for the look to count as the same. The
    // first also makes SameTextInfo fail, which shows the two comparisons differ in scope.
    b.text.text = QStringLiteral("other");
    b.rotate.rotate = true;
    b.fill.imageFilename = QStringLiteral("x.jpg");
    b.partOfButton = true;
    EXPECT_TRUE(mdlRaredo::SameTextLook(a, b));
    EXPECT_FALSE(mdlRaredo::SameTextInfo(a.text, b.text));
    b.text.font = QStringLiteral("arial");
    EXPECT_FALSE(mdlRaredo::SameTextLook(a, b));
    // Starts again from equal objects, so the glow colour is the only difference left.
    b = a;
    b.specialEffects.glowColor = 1;
    EXPECT_FALSE(mdlRaredo::SameTextLook(a, b));
    RotateInfo r;
    RotateInfo s;
    // Close to 45 but a different single, so this fails if the comparison is ever given a
    // tolerance.
    s.other = 45.0001f;
    EXPECT_FALSE(mdlRaredo::SameRotateInfo(r, s));

    // The keys differ in case, so the lookup in the second listing has to use the search that
    // ignores case. The path passed below also carries a folder, which must be stripped first.
    mdlRaredo::FileListing x {{QStringLiteral("picture1.jpg"), QStringLiteral("10|a")}};
    mdlRaredo::FileListing y {{QStringLiteral("PICTURE1.JPG"), QStringLiteral("11|a")}};
    EXPECT_TRUE(mdlRaredo::CollectionItemChanged(x, y, QStringLiteral("C:\\w\\picture1.jpg")));
    EXPECT_FALSE(mdlRaredo::CollectionItemChanged(x, x, QStringLiteral("picture1.jpg")));
    EXPECT_FALSE(mdlRaredo::CollectionItemChanged(x, {}, QStringLiteral("picture1.jpg")));
}

TEST(PageRecordLayers, CopyLeadBitmapListCopiesTheLayersInOrder)
{
    cv::ImageControl source;
    cv::ImageControl destination;
    for (int i = 0; i < 3; ++i) {
        cv::ImageControl one;
        // Widths of 1, 2 and 3 identify the layers, so a wrong order shows up in the width check.
        one.CreateImage(i + 1, 1, 32);
        source.InsertLayer(i, one.ImageHandle());
    }
    // More layers than the source has, and of another width, so any that survive the copy would
    // show in the count or the widths.
    for (int i = 0; i < 5; ++i) {
        cv::ImageControl one;
        one.CreateImage(9, 9, 32);
        destination.InsertLayer(i, one.ImageHandle());
    }
    // Leaves the source on its last layer, to show that the copy does not depend on which one is
    // current.
    source.SetLayerIndex(2);
    mdlRaredo::CopyLeadBitmapList(source, destination);
    ASSERT_EQ(destination.LayerCount(), 3);
    for (int i = 0; i < 3; ++i) {
        destination.SetLayerIndex(i);
        EXPECT_EQ(destination.ImageWidth(), i + 1);
    }
    // The loop above left the destination on layer 2. Copying once more onto a filled destination
    // shows that both controls end on layer 0.
    mdlRaredo::CopyLeadBitmapList(source, destination);
    EXPECT_EQ(destination.LayerIndex(), 0);
    EXPECT_EQ(source.LayerIndex(), 0);
}
