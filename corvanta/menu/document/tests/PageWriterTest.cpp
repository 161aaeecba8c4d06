/*
 * Checks the text that describes a page, the list of files that the page no longer needs, and the
 * cached pictures written beside it. The fixture's helpers build a page in memory, the writer
 * turns it into nested records, and the tests read these back with the parser from mdlFileFormat.
 * Form and Background come first in the record, so the page's own objects start at index 2.
 * Writing text only must touch no file, while a real save also writes or removes cache files,
 * depending on the quick load preference.
 */
#include "PageFixture.h"
#include "mdlFileFormat.h"

#include <QDir>

using namespace cv::menu;

namespace {

// Only the names of the outermost records are returned, in file order. Nested ones, such as the
// Text inside a Text Object, don't show up.
QStringList Sections(const QString& text)
{
    return mdlFileFormat::ParseRecord(text).ObjectNames;
}

QStringList CacheFiles()
{
    return QDir(PageFixture::Working()).entryList({QStringLiteral("*.cache.*")}, QDir::Files, QDir::Name);
}

void AddLayers(cv::ImageControl& c, int count)
{
    for (int i = 0; i < count; ++i) {
        cv::ImageControl one;
        one.CreateImage(4, 3, 32);
        c.InsertLayer(i, one.ImageHandle());
    }
}

} // namespace

class PageWriterTest : public PageFixture {
protected:
    // A part of a button stays out of the paint order, since it is written after its button and
    // not as an object of its own.
    void AddPicture(int n, bool partOfButton = false)
    {
        CanvasControl& c = page->LoadControl(ItemPicture, n);
        c.width = 150;
        c.height = 150;
        page->FrontPagePictures[n].partOfButton = partOfButton;
        if (!partOfButton)
            page->PaintObjectsOrder.append(ObjectRef{ItemPicture, n});
    }
    // Positions are given in pixels, but the control stores 15 units for each, so 100 becomes
    // 1500.
    void AddText(int n, int align, float leftPx, float widthPx, bool partOfButton = false)
    {
        CanvasControl& c = page->LoadControl(ItemText, n);
        c.left = leftPx * 15;
        c.width = widthPx * 15;
        page->FrontPageTexts[n].text.align = align;
        page->FrontPageTexts[n].partOfButton = partOfButton;
        if (!partOfButton)
            page->PaintObjectsOrder.append(ObjectRef{ItemText, n});
    }
    // A part number of -1 means that the button has no such part.
    void AddButton(int n, int style, int picture, int shape, int text)
    {
        page->LoadControl(ItemButton, n);
        ButtonInfo& b = page->FrontPageButtons[n];
        b.style = style;
        b.picture = qint16(picture);
        b.shape = qint16(shape);
        b.text = qint16(text);
        page->PaintButtonsOrder.append(n);
    }
};

TEST_F(PageWriterTest, EmptyPageIsFormAndBackgroundOnly)
{
    EXPECT_EQ(Sections(WriteText()), (QStringList {QStringLiteral("Form"), QStringLiteral("Background")}));
    // The list starts with one separator and puts another before each name, hence the doubled one.
    // background.jpg is stale because this page has no image fill.
    EXPECT_EQ(page->StaleFiles, QStringLiteral("~!~~!~background.jpg"));
}

TEST_F(PageWriterTest, StaleFilesOfALinkButtonAndAnEdgelessPicture)
{
    AddPicture(2);
    AddText(0, AlignLeft, 0, 10, true);
    // A link button shows only its text, so shape 4 is left over: its file becomes stale and its
    // field is written as -1.
    AddButton(0, StyleLink, -1, 4, 0);
    page->BackgroundFill.fillType = FillImage;
    const QString text = WriteText();
    EXPECT_EQ(Sections(text),
        (QStringList {"Form", "Background", "Picture", "Button", "Text Object"}));
    // The missing picture is not skipped, so its number -1 turns up in three names. background.jpg
    // is absent because the fill is an image now.
    EXPECT_EQ(page->StaleFiles,
        QStringLiteral("~!~~!~picture2.edge.jpg~!~picture-1.jpg~!~picture-1.alpha.jpg~!~picture-1.edge.jpg~!~shape4.jpg"));
    const ParsedRecord button = mdlFileFormat::ParseRecord(mdlFileFormat::ParseRecord(text).ObjectBodies[3]);
    EXPECT_EQ(mdlFileFormat::GetField(button, QStringLiteral("shape"), {}), QStringLiteral("-1"));
    EXPECT_EQ(mdlFileFormat::GetField(button, QStringLiteral("picture"), {}), QStringLiteral("-1"));
}

// The anchor is the point that stays put when the text width changes. With left 100 and width 50,
// the centre is 100 + 25 = 125 and the right edge 100 + 50 = 150. Left-aligned text gets no field.
TEST_F(PageWriterTest, OriginXAnchorsCentredAndRightAlignedTexts)
{
    AddText(0, AlignLeft, 100, 50);
    AddText(1, AlignCentre, 100, 50);
    AddText(2, AlignRight, 100, 50);
    const ParsedRecord file = mdlFileFormat::ParseRecord(WriteText());
    auto originX = [&file](int i) -> QString {
        return mdlFileFormat::GetField(mdlFileFormat::ParseRecord(file.ObjectBodies[2 + i]), QStringLiteral("originX"),
            QStringLiteral("<none>"));
    };
    EXPECT_EQ(originX(0), QStringLiteral("<none>"));
    EXPECT_EQ(originX(1), QStringLiteral("125"));
    EXPECT_EQ(originX(2), QStringLiteral("150"));
}

TEST_F(PageWriterTest, CacheFilesOnlyWithQuickLoad)
{
    AddPicture(0);
    page->LoadBitmaps(ItemPicture, 0);
    AddLayers(*page->leadPicture[0], 3);
    page->leadPictureCO[0]->CreateImage(6, 5, 32);
    page->leadJustBackground.CreateImage(8, 8, 24);
    // Nothing on the page uses this file. Even the save with quick load off has to remove it.
    cv::testing::WriteBytes(Working() + QStringLiteral("Shape9.0.cache.png"), "old");

    Preferences.ImageQuickLoad = false;
    PageWriter(*page).SaveFrontPageKNVL(Working() + QStringLiteral("Image.knvl"), false);
    EXPECT_TRUE(CacheFiles().isEmpty());

    Preferences.ImageQuickLoad = true;
    PageWriter(*page).SaveFrontPageKNVL(Working() + QStringLiteral("Image.knvl"), false);
    // Each of the three layers gets a file of its own, numbered after the picture's slot.
    EXPECT_EQ(CacheFiles(),
        (QStringList {"Background.cache.png", "Picture0.0.cache.png", "Picture0.1.cache.png", "Picture0.2.cache.png",
            "PictureCO0.cache.png"}));
    // Writing the layers must leave the first one selected, as it was before.
    EXPECT_EQ(page->leadPicture[0]->LayerIndex(), 0);
    EXPECT_TRUE(reports.reports.empty());
}

TEST_F(PageWriterTest, TextOnlyModeTouchesNoFileAndMatchesTheFile)
{
    AddPicture(0);
    AddText(1, AlignCentre, 10, 20);
    page->FrontPageTexts[1].text.text = QStringLiteral("two\r\nlines");
    // This cache file belongs to no object, so a real save would remove it. It has to survive the
    // text-only call.
    cv::testing::WriteBytes(Working() + QStringLiteral("Picture7.cache.png"), "keep");
    const QString text = WriteText();
    EXPECT_EQ(QDir(Working()).entryList(QDir::Files), QStringList {QStringLiteral("Picture7.cache.png")});

    const QString file = Working() + QStringLiteral("Image.knvl");
    PageWriter(*page).SaveFrontPageKNVL(file, false);
    const QByteArray first = cv::testing::ReadBytes(file);
    EXPECT_EQ(QString::fromUtf8(first), text);
    EXPECT_TRUE(first.endsWith("Text Object}~!\r\n"));
    // A save to a file closes the list with a separator, unlike the text-only call, whose list
    // ends with a name.
    EXPECT_TRUE(page->StaleFiles.endsWith(QStringLiteral("~!~")));
    PageWriter(*page).SaveFrontPageKNVL(file, false);
    // A second save gives the same bytes, so nothing from the first may leak into it.
    EXPECT_EQ(cv::testing::ReadBytes(file), first);
}

TEST_F(PageWriterTest, AMissingButtonPartCostsOnlyItsSectionSilently)
{
    AddPicture(0, true);
    // Text 5 is never loaded. The button and its picture must still be written.
    AddButton(0, StyleImage, 0, -1, 5);
    const QString text = WriteText();
    EXPECT_EQ(Sections(text), (QStringList {"Form", "Background", "Button", "Picture"}));
    ASSERT_EQ(reports.reports.size(), 1u);
    EXPECT_EQ(reports.reports[0].procedure, QStringLiteral("SaveFrontPageKNVL"));
    EXPECT_EQ(reports.reports[0].number, 340);
    EXPECT_TRUE(reports.reports[0].silent);
    // The nesting stays right after the missing section.
    EXPECT_TRUE(text.endsWith(QStringLiteral("\r\nPicture}~!\r\n")));
    // The depth is shared by all record writing, so it has to return to 0 after the error too, or
    // the next record would start out nested.
    EXPECT_EQ(mdlFileFormat::RecordDepth, 0);
}

TEST_F(PageWriterTest, OneLineFieldsDropLineBreaksAndMarkersAreNeutralised)
{
    AddText(0, AlignLeft, 0, 10, true);
    AddButton(0, StyleLink, -1, -1, 0);
    page->FrontPageButtons[0].tooltip = QStringLiteral("a\r\nb }& c");
    page->FrontPageTexts[0].text.text = QStringLiteral("x\r\ny");
    const ParsedRecord file = mdlFileFormat::ParseRecord(WriteText());
    const ParsedRecord button = mdlFileFormat::ParseRecord(file.ObjectBodies[2]);
    // The line break goes, and a space splits "}&", which would otherwise end the field early. The
    // multi-line text below keeps its break.
    EXPECT_EQ(mdlFileFormat::GetField(button, QStringLiteral("tooltip"), {}), QStringLiteral("ab } & c"));
    const ParsedRecord text = mdlFileFormat::GetSubRecord(mdlFileFormat::ParseRecord(file.ObjectBodies[3]), QStringLiteral("Text"));
    EXPECT_EQ(mdlFileFormat::GetField(text, QStringLiteral("text"), {}), QStringLiteral("x\r\ny"));
}
