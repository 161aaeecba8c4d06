/*
 * Checks the conversion of an old front page, a FrontPage.dat of BEGIN and END sections with .pic
 * files beside it, into Image.knvl and numbered JPEG files. Tests write the old layout into
 * project 4, run ConvertFrontPage and examine the page text, the picture colours or the files left
 * in the folder. Messages to the user are collected by the fixture's prompt, so a test can also
 * tell that a problem was reported or that nothing was said.
 */
#include "OldLayoutWriter.h"
#include "ProjectFixture.h"
#include "mdlRaredoFrontPage.h"

#include <QFileInfo>
#include <QImage>

using namespace mdlRaredo;
using cv::testing::ReadBytes;

namespace {

class FrontPageConversion : public ProjectFixture {
protected:
    void SetUp() override
    {
        // The base fixture goes first, because the project number and folder set here build on its
        // state.
        ProjectFixture::SetUp();
        ProjectState.ProjectNumber = 4;
        project = ProjectFolder(4);
        page = project + QStringLiteral("FrontPg/");
        QDir().mkpath(page);
    }

    // The page file of a FrontPage.dat of these lines.
    QString Convert(const QStringList& lines)
    {
        // Each call overwrites the old page in the same folder and reads the result afresh, so a
        // test may convert several pages in turn.
        oldlayout::FrontPage(project, lines);
        ConvertFrontPage();
        return QString::fromUtf8(ReadBytes(page + "Image.knvl"));
    }

    // The colour in the middle of the top band of a converted picture.
    QColor TopColor(const QString& name) const
    {
        // A picture that is missing or cannot be read gives an invalid colour, which Near refuses,
        // so it cannot pass as black.
        const QImage image(page + name);
        return image.isNull() ? QColor() : image.pixelColor(image.width() / 2, 2);
    }

    QString project;
    QString page;
};

// JPEG is lossy, so each channel may differ by up to 11: a red of 220 accepts 209 to 231.
bool Near(const QColor& a, QRgb b)
{
    return a.isValid() && std::abs(a.red() - qRed(b)) < 12 && std::abs(a.green() - qGreen(b)) < 12
        && std::abs(a.blue() - qBlue(b)) < 12;
}

// New numbers follow the order of the objects, pictures first and then buttons: old pictures 1, 3,
// 4 and 6 become 1, 2, 3 and 4, and buttons 1 and 2 become 5 and 6. Number 4 is used up although
// picture 6 has no file.
TEST_F(FrontPageConversion, PicturesTextsAndButtonsAreNumberedAfresh)
{
    const QRgb one = qRgb(220, 30, 30), three = qRgb(30, 200, 30), four = qRgb(30, 30, 220);
    oldlayout::Write(project, "FrontPg/picture1.pic", oldlayout::Picture("BMP", one));
    // The upper-case name and extension must be matched on a file system that tells case apart.
    oldlayout::Write(project, "FrontPg/Picture3.PIC", oldlayout::Picture("ICO", three, 32, 32));
    oldlayout::Write(project, "FrontPg/picture4.pic", oldlayout::Picture("JPEG", four));
    oldlayout::Write(project, "FrontPg/button1.pic", oldlayout::Picture("GIF", qRgb(200, 200, 0)));
    oldlayout::Write(project, "FrontPg/button2.pic", oldlayout::Picture("BMP", qRgb(0, 200, 200)));
    // Left over: one of no object, one whose JPEG name an object took, one
    // that is no picture at all.
    oldlayout::Write(project, "FrontPg/logo.pic", oldlayout::Picture("BMP", qRgb(90, 90, 90)));
    // Old picture 3 becomes picture2.jpg, so converting this leftover too would overwrite an
    // object's picture.
    oldlayout::Write(project, "FrontPg/picture2.pic", oldlayout::Picture("BMP", qRgb(250, 250, 250)));
    oldlayout::Write(project, "FrontPg/broken.pic", "\xD7\xCD\xC6\x9A not really a metafile");

    // The lines mix cases and blanks, repeat a key, leave a key empty and use section names with
    // no number or with a blank before it, to show how forgiving the reader is.
    const QString text = Convert({"BEGIN FORM", "width=9000", "height=6750", "END FORM", "BEGIN PICTURE1", "left=1",
        "END PICTURE", "  begin picture3  ", "left=2", "LEFT = 22", "END PICTURE", "BEGIN PICTURE4", "END PICTURE",
        "BEGIN PICTURE6", "END PICTURE", "BEGIN TEXT2", "text=Line one~~!Line two", "=ignored", "END TEXT",
        "BEGIN TEXT5", "text= Five ", "justify=1", "END TEXT", "BEGIN TEXTabc", "text=No number", "END TEXT",
        "BEGIN BUTTON1", "function=Pictures", "text=To the pictures", "END BUTTON", "BEGIN BUTTON 2",
        "function=Histories=Histories\\Grandpa.jpg", "END BUTTON"});

    // The comparison is byte for byte, so a change in field order, tabs or line ends needs a new
    // data file.
    EXPECT_EQ(text.toUtf8(), ReadBytes(cv::testing::DataPath("old-page/Image.knvl")));
    EXPECT_TRUE(Near(TopColor("picture1.jpg"), one));
    EXPECT_TRUE(Near(TopColor("picture2.jpg"), three)); // not replaced by the leftover picture2.pic
    EXPECT_TRUE(Near(TopColor("picture3.jpg"), four));
    EXPECT_FALSE(QFileInfo::exists(page + "picture4.jpg")); // picture 6 had no .pic
    EXPECT_TRUE(Near(TopColor("picture5.jpg"), qRgb(200, 200, 0)));
    EXPECT_TRUE(Near(TopColor("picture6.jpg"), qRgb(0, 200, 200)));
    EXPECT_TRUE(Near(TopColor("logo.jpg"), qRgb(90, 90, 90)));
    // Converted .pic files are gone, while picture2.pic and broken.pic stay. The sort ignores
    // case, which puts FrontPage.dat between broken.pic and Image.knvl.
    EXPECT_EQ(QDir(page).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase),
        QStringList({"broken.pic", "FrontPage.dat", "Image.knvl", "logo.jpg", "picture1.jpg", "picture2.jpg",
            "picture2.pic", "picture3.jpg", "picture5.jpg", "picture6.jpg"}));
    // One message, for broken.pic; the kept picture2.pic and the missing picture of object 6 are
    // passed over in silence.
    ASSERT_EQ(prompt.Texts().size(), 1) << prompt.Texts().join(" | ").toStdString();
    EXPECT_TRUE(prompt.Texts()[0].contains("ConvertFrontPagePictures"));
    EXPECT_TRUE(prompt.Texts()[0].contains("broken.pic"));
}

// The name before the first equals sign picks the target, whatever its case or outer blanks. With
// a file after it the function is 3 instead of 2, and the info gains a backslash and the
// upper-case name: Histories\Grandpa.jpg gives GRANDPA.JPG. Exit ignores what follows it, and an
// unknown name leaves the fields empty.
TEST_F(FrontPageConversion, ButtonTargetsBecomeFunctionFields)
{
    const struct {
        const char* old;
        const char* function;
        const char* info;
    } cases[] = {
        {"Pictures", "2", "FILES04400000"},
        {" histories ", "2", "FILES01100000"},
        {"Histories=Histories\\Grandpa.jpg", "3", "FILES01100000\\GRANDPA.JPG"},
        {"Audio/Video=Song.mp3", "3", "FILES02200000\\AUDIO/VIDEO=SONG.MP3"},
        {"Other", "2", "FILES03300000"},
        {"exit", "8", ""},
        {"Exit=now", "8", ""},
        {"Search", "", ""},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        // The expected lines have no leading tabs, so each row must start from a depth of zero.
        mdlFileFormat::ResetDepth();
        EXPECT_EQ(MapOldButtonFunction(QString::fromUtf8(c.old)),
            QStringLiteral("function &{%1}&\r\nfunction info &{%2}&\r\nfunction info caption &{}&\r\n")
                .arg(QString::fromUtf8(c.function), QString::fromUtf8(c.info)))
            << c.old;
    }
}

// Styles 0 and 1 become 1000 and 1002, with blanks around the digit allowed; style 2 or a missing
// line writes no style field. The tile field is written in every row, and is True just for "1".
TEST_F(FrontPageConversion, FadeStyleAndTileOfTheBackground)
{
    const struct {
        const char* style; // nullptr: no such line
        const char* tile;
        const char* styleField; // nullptr: no field
        const char* tileField;
    } cases[] = {
        {"0", "1", "1000", "True"},
        {" 1 ", "0", "1002", "False"},
        {"2", "yes", nullptr, "False"},
        {nullptr, nullptr, nullptr, "False"},
    };
    for (const auto& c : cases) {
        QStringList lines {"BEGIN BACKGROUND", "fade from=1", "fade to=2"};
        if (c.style)
            lines << QStringLiteral("fade style=") + c.style;
        if (c.tile)
            lines << QStringLiteral("tile=") + c.tile;
        lines << "END BACKGROUND";
        const QString fill = QStringLiteral("\t\tfade from &{1}&\r\n\t\tfade to &{2}&\r\n")
            + (c.styleField ? QStringLiteral("\t\tfade style &{%1}&\r\n").arg(c.styleField) : QString())
            + QStringLiteral("\t\timage tile &{%1}&\r\n\tFill}~!\r\n").arg(c.tileField);
        // The whole run of lines is searched for at once, so a left-out style field must leave no
        // gap between the colours and the tile.
        EXPECT_TRUE(Convert(lines).contains(fill)) << (c.style ? c.style : "none");
    }
}

TEST_F(FrontPageConversion, ASectionWhoseEndIsLostEndsAtTheNextBegin)
{
    // The first button's END is garbled; a second button follows.
    const QString text = Convert({"BEGIN BUTTON1", "left=30", "text=Our letters", "function=Histories", "EN",
        "BEGIN PICTURE1", "left=10", "END PICTURE", "BEGIN BUTTON2", "text=Second", "END BUTTON"});

    EXPECT_FALSE(mdlFileFormat::IsDamagedRecordText(text)) << text.toStdString();
    // This local hides the fixture's path of the same name until the end of the test.
    const ParsedRecord page = mdlFileFormat::ParseRecord(text);
    // Each button yields a Button, a Text Object and a Picture, and PICTURE1 yields the Picture at
    // index 3. The second button's text is therefore at index 5.
    EXPECT_EQ(page.ObjectNames, QStringList({"Button", "Text Object", "Picture", "Picture", "Button", "Text Object",
                                    "Picture"}));
    const ParsedRecord first = mdlFileFormat::ParseRecord(page.ObjectBodies[0]);
    EXPECT_EQ(mdlFileFormat::GetField(first, "function info", ""), "FILES01100000");
    // The left of 10 belongs to the picture that follows and must not replace the button's own 30.
    EXPECT_EQ(mdlFileFormat::GetField(mdlFileFormat::GetSubRecord(first, "Position"), "left", ""), "30");
    EXPECT_EQ(mdlFileFormat::GetField(mdlFileFormat::GetSubRecord(mdlFileFormat::ParseRecord(page.ObjectBodies[1]),
                                          "Text"), "text", ""), "Our letters");
    EXPECT_EQ(mdlFileFormat::GetField(mdlFileFormat::GetSubRecord(mdlFileFormat::ParseRecord(page.ObjectBodies[5]),
                                          "Text"), "text", ""), "Second");
}

TEST_F(FrontPageConversion, WithoutAnOldPageNothingIsWritten)
{
    oldlayout::Write(project, "FrontPg/Image.knvl", "the current page");
    ConvertFrontPage();
    EXPECT_EQ(ReadBytes(page + "Image.knvl"), QByteArray("the current page"));

    // An old page that is there but empty does replace the current one, with an empty file. Its
    // odd case must not hide it.
    oldlayout::Write(project, "FrontPg/frontpage.DAT", "");
    ConvertFrontPage();
    EXPECT_TRUE(QFileInfo(page + "Image.knvl").isFile());
    EXPECT_EQ(ReadBytes(page + "Image.knvl"), QByteArray());
    EXPECT_EQ(prompt.Texts(), QStringList());
}

} // namespace
