/*
 * Checks the window that saves or prints a picture together with its title, date and caption
 * strips and its face labels. The tests load a request into the window, have its parts made
 * through show() or GenerateParts(), set the check boxes and call cmdOK_Click(), then look at the
 * window, the stored settings or the written file. Hooks take the place of the save and print
 * dialogs and a fake prompt answers questions, so no user is needed. After changing boxes, the
 * tests call ShowPreview() before they read Composed().
 */
#include "frmSaveOrPrintImage.h"
#include "AppInfo.h"
#include "FaceLabelRecord.h"
#include "FaceLabels.h"
#include "FakePrompt.h"
#include "ImageControl.h"
#include "SaveOrPrintParts.h"
#include "SettingsStore.h"
#include "SlideDrawings.h"
#include "TestEnvironment.h"
#include "mdlKNVLFonts.h"
#include "mdlRaredoUtilities.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

const QString kSection = QStringLiteral("Print or Save Images");

// The prompt and both dialog hooks are set through static or free functions, not per window, so
// SetUp and TearDown bracket them around each test.
class SaveOrPrint : public ::testing::Test {
protected:
    void SetUp() override
    {
        cv::SetPrompt(&prompt);
        // The trailing slash matters, since the tests append bare file names to dir.
        dir = cv::testing::MakeTempDir(QStringLiteral("saveprint")) + "/";
        QImage img(300, 200, QImage::Format_RGB32);
        img.fill(qRgb(60, 140, 90));
        ASSERT_TRUE(img.save(dir + "photo.png", "PNG"));
        // Choices stored by one test would otherwise become the starting state of the next. With
        // the keys gone, the boxes start from their defaults; the first test relies on the title
        // box then being checked.
        for (const char* key : {"Title", "Face Labels", "Caption", "Date"})
            cv::Settings().removeKey(App::Title(), kSection, QString::fromLatin1(key));
    }
    void TearDown() override
    {
        frmSaveOrPrintImage::SetPrintDialog(nullptr);
        frmSaveOrPrintImage::SetSaveDialog(nullptr);
        // The fake prompt is a member of the fixture, so it must be unhooked here, before the
        // fixture is destroyed.
        cv::SetPrompt(nullptr);
    }
    QString Stored(const char* key)
    {
        // An absent key reads as "missing", which keeps it apart from a stored "0".
        return cv::Settings().read(App::Title(), kSection, QString::fromLatin1(key)).value_or("missing");
    }
    cv::FakePrompt prompt;
    QString dir;
    // The font line stands outside the label block. The block from the opening to the closing Face
    // Label mark is one label.
    const QString kFaces = QStringLiteral(
        "font &{Arial}&\r\n!~{Face Label\r\n\ttext &{Ann}&\r\n\tbox left &{0.4}&\r\n\tbox top &{0.2}&\r\n"
        "\tbox width &{0.2}&\r\n\tbox height &{0.3}&\r\nFace Label}~!\r\n");
};

} // namespace

TEST_F(SaveOrPrint, SavesAJpegOfThePictureAndItsStripsAndKeepsTheChoices)
{
    // Both keys start as "0" so that the later checks find a value even though these boxes are
    // disabled.
    cv::Settings().write(App::Title(), kSection, "Date", "0");
    cv::Settings().write(App::Title(), kSection, "Caption", "0");
    frmSaveOrPrintImage w;
    // The arguments after the path are the print flag, the face labels, the title, the caption and
    // the date. Empty caption and date texts are what disable their boxes.
    w.Load(mdlRaredo::MakeSaveOrPrintRequest(dir + "photo.png", false, kFaces, "Grandma", "", ""));
    EXPECT_EQ(w.windowTitle(), "Save Picture As...");
    EXPECT_TRUE(w.chkTitle->isChecked());
    EXPECT_TRUE(w.chkFaceLabels->isEnabled());
    EXPECT_FALSE(w.chkDate->isEnabled());
    EXPECT_FALSE(w.chkCaption->isEnabled());
    w.show();
    ASSERT_TRUE(w.PartsMade());
    EXPECT_EQ(w.Composed().size(), QSize(300, 200 + 16)); // the title strip: 600 x 33 halved, 16.5 to even
    QDir().mkpath(QStringLiteral(CV_BIN_DIR "/../screenshots"));
    w.grab().save(QStringLiteral(CV_BIN_DIR "/../screenshots/picture-save-or-print.png"));

    // An existing file answered No: nothing written, the window stays, the
    // choices are stored already.
    cv::testing::WriteBytes(dir + "out.jpg", "keep");
    w.chkTitle->setChecked(false);
    frmSaveOrPrintImage::SetSaveDialog([this](QWidget*) { return dir + "out.jpg"; });
    // The answers are used in order: No for the first click on OK, Yes for the second.
    prompt.QueueAnswers({cv::PromptAnswer::No, cv::PromptAnswer::Yes});
    w.cmdOK_Click();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(cv::testing::ReadBytes(dir + "out.jpg"), "keep");
    ASSERT_EQ(prompt.Requests().size(), 1);
    EXPECT_EQ(prompt.Requests()[0].text, "File already exists.  Overwrite?");
    EXPECT_EQ(Stored("Title"), "0");
    EXPECT_EQ(Stored("Face Labels"), "1");
    EXPECT_EQ(Stored("Date"), "0"); // disabled: left alone
    EXPECT_EQ(Stored("Caption"), "0");
    // Yes replaces it with the composed picture (the title now left out).
    w.ShowPreview();
    w.cmdOK_Click();
    EXPECT_FALSE(w.isVisible());
    cv::ImageControl saved;
    ASSERT_EQ(saved.ReadFileInfo(dir + "out.jpg"), 0);
    EXPECT_EQ(saved.FileInfoFormat(), cv::ImgFormatJpeg);
    EXPECT_EQ(saved.FileInfoWidth(), 300);
    // The height is 216 less the 16 rows of the title strip, so the file follows the box as it
    // stands at the second click.
    EXPECT_EQ(saved.FileInfoHeight(), 200);
}

TEST_F(SaveOrPrint, PrintsOnePagePortraitWhenTheColumnIsTallAndFaceLabelsNeedALabel)
{
    frmSaveOrPrintImage w;
    // Style fields alone are no face labels.
    w.Load(mdlRaredo::MakeSaveOrPrintRequest(
        dir + "photo.png", true, "font &{Arial}&\r\n", "Grandma", "A day at the lake with the whole family.", "1950"));
    EXPECT_FALSE(w.chkFaceLabels->isEnabled());
    EXPECT_EQ(w.cmdOK->text(), "&Print...");
    w.show();
    // 300 x 200 with three strips is still wider than tall: landscape.
    const QString pdf = dir + "page.pdf";
    bool asked = false;
    // Returning true stands for an accepted dialog. Sending the output to a PDF file lets the test
    // read the page size back without a printer.
    frmSaveOrPrintImage::SetPrintDialog([&](QPrinter& printer, QWidget*) {
        asked = true;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    });
    w.cmdOK_Click();
    EXPECT_TRUE(asked);
    EXPECT_FALSE(w.isVisible());
    const QByteArray bytes = cv::testing::ReadBytes(pdf);
    // MediaBox holds the page's width and height, so a first number larger than the second means
    // landscape. Latin-1 maps each byte to one character, so binary data in the PDF does not
    // disturb the search.
    const QRegularExpressionMatch box =
        QRegularExpression(QStringLiteral("/MediaBox \\[0 0 ([0-9.]+) ([0-9.]+)\\]")).match(QString::fromLatin1(bytes));
    ASSERT_TRUE(box.hasMatch());
    EXPECT_GT(box.captured(1).toDouble(), box.captured(2).toDouble());
    QFile::copy(pdf, QStringLiteral(CV_BIN_DIR "/../screenshots/picture-printed.pdf"));

    // A tall picture prints portrait; a cancelled dialog prints nothing.
    QImage tall(200, 300, QImage::Format_RGB32);
    tall.fill(Qt::darkCyan);
    ASSERT_TRUE(tall.save(dir + "tall.png", "PNG"));
    frmSaveOrPrintImage t;
    // With no title, caption or date there are no strips, and the column stays 200 x 300.
    t.Load(mdlRaredo::MakeSaveOrPrintRequest(dir + "tall.png", true, QString(), "", "", ""));
    t.show();
    frmSaveOrPrintImage::SetPrintDialog([&](QPrinter&, QWidget*) { return false; });
    t.cmdOK_Click();
    EXPECT_TRUE(t.isVisible());
    const QString tallPdf = dir + "tall.pdf";
    // The same window is used again, so a cancelled dialog must leave it able to print.
    frmSaveOrPrintImage::SetPrintDialog([&](QPrinter& printer, QWidget*) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(tallPdf);
        return true;
    });
    t.cmdOK_Click();
    const QRegularExpressionMatch tallBox = QRegularExpression(QStringLiteral("/MediaBox \\[0 0 ([0-9.]+) ([0-9.]+)\\]"))
                                                .match(QString::fromLatin1(cv::testing::ReadBytes(tallPdf)));
    ASSERT_TRUE(tallBox.hasMatch());
    EXPECT_LT(tallBox.captured(1).toDouble(), tallBox.captured(2).toDouble());
}

// The picture is held once and the labels come off through patches: every
// choice of the boxes, in every order of clicks, must still give the column
// made from separate parts (the plain picture, a copy with the labels drawn
// on it, the strips) pixel for pixel; two labels overlap, so their patches
// must come off in turn.
TEST_F(SaveOrPrint, ComposedPictureEqualsTheColumnOfSeparatePartsForEveryChoice)
{
    QImage photo(300, 200, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x)
            photo.setPixel(x, y, qRgb(x * 255 / 300, y * 255 / 200, (x * y) & 0xFF));
    ASSERT_TRUE(photo.save(dir + "varied.png", "PNG"));
    QString faces = QStringLiteral("font &{Arial}&\r\n");
    // The first two boxes span 0.30 to 0.50 and 0.36 to 0.56, so they overlap from 0.36 to 0.50.
    // The third ends at 1.1, beyond the full width of 1.0.
    for (const char* box : {"0.30", "0.36", "0.9"})
        faces += QStringLiteral("!~{Face Label\r\n\ttext &{Ann Marie}&\r\n\tbox left &{%1}&\r\n\tbox top &{0.2}&\r\n"
                                "\tbox width &{0.2}&\r\n\tbox height &{0.3}&\r\nFace Label}~!\r\n")
                     .arg(QLatin1String(box));
    const QString title = "Grandma", caption = "A day at the lake with the whole family, before the storm.",
                  date = "August 1950";

    cv::ImageControl plain;
    ASSERT_EQ(plain.LoadImageFile(dir + "varied.png", 32), 0);
    // Taken before the labels are drawn, because the next call changes the same ImageControl.
    const QImage plainPicture = plain.ImageAsPicture();
    mdlImageFile::ApplyFaceLabelsToImage(plain, RecordFaceLabelReader().Read(faces), 32, 0);
    const QImage labelled = plain.ImageAsPicture();
    // If no label were drawn, the two pictures would match and the face label box would go
    // untested.
    ASSERT_NE(labelled, plainPicture);
    const mdlSaveOrPrint::ScreenTextMeasure m;
    QString arial = QStringLiteral("Arial");
    const QString family = mdlKNVL::GetValidFontName(arial);
    const QImage titleStrip = mdlSaveOrPrint::TitleStrip(m, family, title, 300, 200);
    const QImage dateStrip = mdlSaveOrPrint::DateStrip(m, family, date, 300, 200);
    const QImage captionStrip = mdlSaveOrPrint::CaptionStrip(m, family, caption, 300, 200);

    frmSaveOrPrintImage w;
    w.Load(mdlRaredo::MakeSaveOrPrintRequest(dir + "varied.png", false, faces, title, caption, date));
    w.GenerateParts();
    QCheckBox* boxes[] = {w.chkTitle, w.chkFaceLabels, w.chkCaption, w.chkDate};
    // A Gray code over the four boxes: each step clicks one box, so every
    // choice is reached and each box goes on and off many times.
    for (int step = 0; step <= 16; ++step) {
        // Bits 1, 2, 4 and 8 stand for title, face labels, caption and date. Step 5 gives 5 ^ 2 =
        // 7 and step 6 gives 6 ^ 3 = 5, so only the face labels go off. Step 16 wraps to 0, which
        // clears the date box left on by step 15.
        const int code = (step % 16) ^ ((step % 16) >> 1);
        for (int b = 0; b < 4; ++b)
            boxes[b]->setChecked(code & (1 << b));
        SCOPED_TRACE(code);
        w.ShowPreview();
        // A null image stands for a strip that is left out.
        const QImage want = mdlSaveOrPrint::Compose(w.chkTitle->isChecked() ? titleStrip : QImage(),
            w.chkDate->isChecked() ? dateStrip : QImage(), w.chkFaceLabels->isChecked() ? labelled : plainPicture,
            w.chkCaption->isChecked() ? captionStrip : QImage());
        ASSERT_EQ(w.Composed(), want);
    }

    // Saved, the file holds that column; the strips and patches are gone, and
    // a later click keeps the last composed picture.
    w.chkTitle->setChecked(true);
    // Step 16 left all four boxes clear, so the saved column has the title and the labels but no
    // caption or date.
    w.chkFaceLabels->setChecked(true);
    w.ShowPreview();
    // The deep copy keeps these pixels apart from whatever the window does to its own image later.
    const QImage composed = w.Composed().copy();
    frmSaveOrPrintImage::SetSaveDialog([this](QWidget*) { return dir + "column.jpg"; });
    w.cmdOK_Click();
    cv::ImageControl saved, same;
    ASSERT_EQ(saved.LoadImageFile(dir + "column.jpg", 32), 0);
    same.SetImageAsPicture(composed);
    QByteArray bytes;
    // JPEG loses detail, so decoded pixels would not equal the composed ones. Encoding the same
    // picture with the expected settings allows a comparison byte by byte.
    ASSERT_EQ(same.EncodeImage(bytes, cv::ImgFormatJpeg, 24, 2), 0);
    EXPECT_EQ(cv::testing::ReadBytes(dir + "column.jpg"), bytes);
    w.chkTitle->setChecked(false);
    w.ShowPreview();
    EXPECT_EQ(w.Composed(), composed);
}
