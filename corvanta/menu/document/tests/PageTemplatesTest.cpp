#include "PageFixture.h"

#include "PageTemplates.h"
#include "mdlFileFormat.h"

#include <QFile>

using namespace cv::menu;

namespace {

// A painter whose page bitmap the test sets.
class StillPainter final : public PagePainter {
public:
    cv::ImageControl bitmap;
    void StartPainting() override { }
    void PaintFrontPage(bool, const QString&) override { }
    void CreateButtonAlpha() override { }
    const cv::ImageControl& PageBitmap() const override { return bitmap; }
    bool GridShown() const override { return false; }
    bool GuideShown() const override { return false; }
    bool ButtonsHidden() const override { return false; }
    void SetButtonsHidden(bool) override { }
    void SetPaintingForSave(bool) override { }
};

class Templates : public PageFixture {
protected:
    void SetUp() override
    {
        PageFixture::SetUp();
        painter.bitmap.CreateImage(720, 480, 32);
        painter.bitmap.FillImage(cv::MakeRgbLong(30, 60, 90));
        templates = std::make_unique<PageTemplates>(*page, *host, painter);
    }
    QString Temp() const { return Folder(mdlRaredo::TempFolderKind); }

    StillPainter painter;
    std::unique_ptr<PageTemplates> templates;
};

TEST_F(Templates, ThumbnailFitsInto180By135)
{
    struct Case {
        int w, h, tw, th;
    } cases[] = {{720, 480, 180, 120}, {720, 576, 169, 135}, {100, 50, 100, 50}, {100, 400, 34, 135}};
    for (const Case& c : cases)
        EXPECT_EQ(PageTemplates::ThumbnailSize(c.w, c.h), QSize(c.tw, c.th)) << c.w << "x" << c.h;
    const QString file = Working() + "thumb.jpg";
    ASSERT_TRUE(templates->SaveFrontPageThumbnail(file));
    cv::ImageControl back;
    ASSERT_EQ(back.LoadImageFile(file, 24), 0);
    EXPECT_EQ(QSize(back.ImageWidth(), back.ImageHeight()), QSize(180, 120));
}

TEST_F(Templates, ExportThenImportGivesTheSamePageAndFiles)
{
    page->BackgroundFill.fillType = FillImage;
    cv::testing::WriteBytes(Working() + "background.jpg", "not really a picture");
    cv::testing::WriteBytes(Working() + "Welcome.wav", QByteArray());
    cv::testing::WriteBytes(Working() + "FrontPageThumb.jpg", "stale thumbnail");
    const QString pack = Folder(mdlRaredo::FilesFolderKind) + "Page.fim";
    ASSERT_TRUE(templates->SaveToTemplate(pack));
    const QByteArray bytes = cv::testing::ReadBytes(pack);
    EXPECT_TRUE(bytes.startsWith("~@~0000000063~!~FrontPageThumb.jpg~!~0000000064~!~"));
    const QByteArray text = cv::testing::ReadBytes(Working() + "Image.knvl");

    ASSERT_TRUE(templates->ImportTemplate(pack));
    EXPECT_EQ(cv::testing::ReadBytes(Temp() + "Image.knvl"), text);
    EXPECT_EQ(cv::testing::ReadBytes(Temp() + "background.jpg"), "not really a picture");
    // The page's own thumbnail, not the working folder's stale one.
    EXPECT_NE(cv::testing::ReadBytes(Temp() + "FrontPageThumb.jpg"), "stale thumbnail");
    // A length-0 entry unpacks to one line break.
    EXPECT_EQ(cv::testing::ReadBytes(Temp() + "Welcome.wav"), "\r\n");
}

TEST_F(Templates, AFileThatIsNoTemplateLeavesEverything)
{
    QDir().mkpath(Temp());
    cv::testing::WriteBytes(Temp() + "Image.knvl", "the page that was there");
    const QString dir = Folder(mdlRaredo::FilesFolderKind);
    cv::testing::WriteBytes(dir + "short.fim", QByteArray(30, 'x'));
    cv::testing::WriteBytes(dir + "other.fim", "~@~xxxxxxxxxx~!~something else entirely, and longer than thirty bytes");
    cv::testing::WriteBytes(dir + "escape.fim", mdlFileFormat::PackEntryHeader("../evil", 56, 1) + "x");
    for (const char* name : {"short.fim", "other.fim", "escape.fim", "missing.fim"})
        EXPECT_FALSE(templates->ImportTemplate(dir + name)) << name;
    EXPECT_EQ(cv::testing::ReadBytes(Temp() + "Image.knvl"), "the page that was there");
    EXPECT_FALSE(QFile::exists(Folder(mdlRaredo::TempFolderKind).chopped(5) + "evil"));
}

} // namespace
