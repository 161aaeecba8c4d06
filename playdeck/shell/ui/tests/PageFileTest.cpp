/*
 * Checks how the text of a page file becomes buttons and background switches, and how a project
 * folder's required files are read and reported. The first two tests feed text straight to
 * ReadPageFile. The last writes a sample project to a temporary folder, then damages and removes
 * its files one at a time, calling ReadMenuPageFiles afresh after every step.
 */
#include "PageFile.h"
#include "../../tests/PageFixture.h"
#include "TestEnvironment.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// Builds one button record; extra must bring its own tab and line end for each field, since it is
// placed directly before the closing name.
QString Button(const QString& zorder, const QString& function, const QString& extra = QString())
{
    return "!~{Button\r\n\tzorder &{" + zorder + "}&\r\n\tfunction &{" + function + "}&\r\n" + extra + "Button}~!\r\n";
}

TEST(PageFile, ButtonsFillTheirZorderEntryAndOnlyExactNamesCount)
{
    const QString text = Button("3.9", "2", "\tfunction info &{FILES00000001}&\r\n\ttooltip &{Album}&\r\n")
        + Button("3", "6") // a later record of the same index wins
        + Button("7", "8") + "!~{button\r\n\tzorder &{9}&\r\n\tfunction &{1}&\r\nbutton}~!\r\n"
        + "!~{Text\r\n\tzorder &{10}&\r\nText}~!\r\n" + Button("256", "1") + Button("-1", "1") + Button("x", "1")
        + Button("11", "seven") + "!~{Button\r\n\tzorder &{12}&\r\nButton}~!\r\n";
    const PageFileReading page = ReadPageFile(text);
    EXPECT_EQ(page.Buttons[3].Function, 6);
    // The earlier record's FILES00000001 must be gone: a later record replaces the entry as a
    // whole instead of being merged into it.
    EXPECT_EQ(page.Buttons[3].FunctionInfo, QString());
    EXPECT_EQ(page.Buttons[7].Function, 8);
    EXPECT_TRUE(page.HasExitButton);
    EXPECT_EQ(page.Buttons[9].Function, 0); // "button" is not a Button
    EXPECT_EQ(page.Buttons[10].Function, 0);
    EXPECT_EQ(page.Buttons[12].Style, 1); // the defaults of a bare record
    EXPECT_EQ(page.Buttons[0].Style, 0); // an entry no record fills
    // The Text record, the lower-case one and the record without a function are passed over
    // without a report, so they don't add to the count.
    EXPECT_EQ(page.Problems.size(), 4); // 256, -1, x and "seven" are skipped and reported
    EXPECT_FALSE(page.HasBackground);
    EXPECT_FALSE(page.FillBackArea);
}

TEST(PageFile, BackgroundSwitchesAreOnUnlessExactlyZero)
{
    struct Case {
        const char* body;
        bool fill;
        bool round;
    };
    // An empty value and a zero after a space both count as on, because neither is exactly "0". A
    // switch that is absent stays off, even when the colour is given, and names match in any case.
    const Case cases[] = {
        {"\tfill back area &{}&\r\n\tround corners &{0}&\r\n", true, false},
        {"\tfill back area &{0}&\r\n\tround corners &{1}&\r\n", false, true},
        {"\tfill back area color &{255}&\r\n", false, false},
        {"\tFILL BACK AREA &{ 0}&\r\n", true, false},
    };
    for (const Case& c : cases) {
        const PageFileReading page = ReadPageFile(QStringLiteral("!~{Background\r\n") + c.body + "Background}~!\r\n");
        EXPECT_EQ(page.FillBackArea, c.fill) << c.body;
        EXPECT_EQ(page.RoundCorners, c.round) << c.body;
    }
    // 65280 is 255 x 256: the middle, green byte is full and the other two are zero.
    EXPECT_EQ(ReadPageFile("!~{Background\r\n\tfill back area color &{65280}&\r\nBackground}~!\r\n").FillBackAreaColor,
        0x00FF00u);
}

TEST(PageFile, EachMissingOrBrokenRequiredFileHasItsMessageInOrder)
{
    const QString project = cv::testing::MakeTempDir("page") + "/";
    PageFixture::Sample().Write(project);
    ASSERT_EQ(ReadMenuPageFiles(project).Missing, QString());
    const MenuPageFiles whole = ReadMenuPageFiles(project);
    EXPECT_EQ(whole.Title, QStringLiteral("The Lindqvist Family"));
    EXPECT_EQ(whole.Map.ButtonAt(50, 80), 0);
    EXPECT_EQ(whole.Map.ButtonAt(260, 230), 7);
    // 255 is the answer for a point on no button, and points outside the map get it too: x 480 is
    // one past the last column of the 480-pixel page.
    EXPECT_EQ(whole.Map.ButtonAt(5, 5), 255);
    EXPECT_EQ(whole.Map.ButtonAt(-1, 5), 255);
    EXPECT_EQ(whole.Map.ButtonAt(480, 5), 255);

    // Broken in the reverse order: each step shows the message of the first
    // file that is wrong. A picture that is there but damaged is named as
    // damaged, not as missing.
    auto cannotShow = [&](const char* file) {
        const QString said = ReadMenuPageFiles(project).Missing;
        EXPECT_TRUE(said.contains(QStringLiteral("\"FrontPg/") + file + "\" cannot be shown: ")) << said.toStdString();
        EXPECT_TRUE(said.contains("damaged")) << said.toStdString();
        EXPECT_FALSE(said.contains("not found")) << said.toStdString();
    };
    cv::testing::WriteBytes(project + "FrontPg/ButtonAlpha.gif", "GIF89a broken");
    cannotShow("ButtonAlpha.gif");
    QFile::remove(project + "FrontPg/ButtonAlpha.gif");
    EXPECT_EQ(ReadMenuPageFiles(project).Missing, QStringLiteral("Front Page image (button alpha) not found."));
    // One sample has no picture signature, the other begins like a JPEG and breaks off.
    // ButtonAlpha.gif is still missing meanwhile, so naming FrontPage.jpg also shows that it is
    // checked first.
    for (const QByteArray& damaged : {QByteArray("not a picture"), QByteArray("\xFF\xD8\xFF\xE0 cut short")}) {
        cv::testing::WriteBytes(project + "FrontPg/FrontPage.jpg", damaged);
        cannotShow("FrontPage.jpg");
    }
    QFile::remove(project + "FrontPg/FrontPage.jpg");
    EXPECT_EQ(ReadMenuPageFiles(project).Missing, QStringLiteral("Front Page image not found."));
    QFile::remove(project + "FrontPg/Image.knvl");
    EXPECT_EQ(ReadMenuPageFiles(project).Missing, QStringLiteral("Front Page data not found."));
    QFile::remove(project + "project.knvl");
    EXPECT_EQ(ReadMenuPageFiles(project).Missing, QStringLiteral("Project data not found."));
}

} // namespace
