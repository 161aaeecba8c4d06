// The data of the designer's modes and of its dialogs: what each mode shows,
// the tool bar frames, the getting-started list, the page-size options and
// limits, and the shape chooser's pictures.
#include "DesignerFixture.h"
#include "DesignerModeSetup.h"
#include "GettingStartedChoices.h"
#include "PageSizeChoices.h"
#include "ShapeChooserLayout.h"

#include <QSet>

using namespace cv::menu;

using DesignerChoices = DesignerFixture;

TEST(DesignerModeSetupTest, EachModeHasItsCaptionToolsAndEntries)
{
    struct Row {
        int mode;
        const char* title;
        int help;
        bool button, music, hide, prepare, saveAs, tipBox, dvdNumber, guide;
        const char* hiddenImport;
        const char* wait;
    };
    // The modes 0, 2 and 3 each hide the import entry that names their own page, since a page
    // cannot be imported into itself. Mode 1 is no page of the project and hides none. The columns
    // follow the order of the fields in Row, so a new flag must be added at the same place in all
    // four rows.
    const Row rows[] = {
        {0, "Presentation Menu", 650, true, true, true, false, false, true, false, false, "From this project's Front Page",
            "Loading Presentation Menu"},
        {1, "Image Designer", 650, false, false, false, false, true, false, false, false, "", "Loading Image Designer"},
        {2, "DVD Menu", 23, true, true, true, true, false, false, true, false, "From this project's DVD Menu",
            "Loading DVD Menu"},
        {3, "Disc Label", 22, false, false, false, false, false, false, false, true, "From this project's Disc Label",
            "Loading Disc Label"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.mode);
        const DesignerModeSetup s = SetupForMode(r.mode);
        EXPECT_EQ(s.title, QString::fromLatin1(r.title));
        EXPECT_EQ(s.helpContext, r.help);
        EXPECT_EQ(s.buttonTool, r.button);
        EXPECT_EQ(s.musicTool, r.music);
        EXPECT_EQ(s.hideButtonsTool, r.hide);
        EXPECT_EQ(s.prepareDvdMenu, r.prepare);
        EXPECT_EQ(s.saveInProjectAs, r.saveAs);
        EXPECT_EQ(s.toolTipBox, r.tipBox);
        EXPECT_EQ(s.dvdMovieNumber, r.dvdNumber);
        EXPECT_EQ(s.discGuideOn, r.guide);
        EXPECT_EQ(s.hiddenImportEntry, QString::fromLatin1(r.hiddenImport));
        EXPECT_EQ(s.waitText, QString::fromLatin1(r.wait));
        // One label has two uses: in mode 2 it asks for the number on the remote, and in the other
        // modes it asks for the pop-up message.
        EXPECT_EQ(s.label16, r.mode == 2 ? QStringLiteral("Select the number to press on the DVD remote")
                                         : QStringLiteral("Mouse-over pop-up message (optional)"));
    }
}

TEST(DesignerModeSetupTest, ToolBarFramesFollowTheShownTools)
{
    // spacer 8, tool 60: five spacers and four tools plus 2 with the Button tool.
    EXPECT_EQ(LeftBarFrameHeight(0, 8, 60), 8 * 5 + 60 * 4 + 2);
    EXPECT_EQ(LeftBarFrameHeight(2, 8, 60), 8 * 5 + 60 * 4 + 2);
    // Without the Button tool one spacer and one tool fall away together: 8 * 4 + 60 * 3 + 2 =
    // 214, against 282 with it.
    EXPECT_EQ(LeftBarFrameHeight(1, 8, 60), 8 * 4 + 60 * 3 + 2);
    EXPECT_EQ(LeftBarFrameHeight(3, 8, 60), 8 * 4 + 60 * 3 + 2);
    // The top bar loses a tool in mode 3 but keeps all seven spacers: 444 becomes 404, a
    // difference of exactly one tool width.
    EXPECT_EQ(TopBarFrameWidth(0, 6, 40), 6 * 7 + 40 * 10 + 2);
    EXPECT_EQ(TopBarFrameWidth(3, 6, 40), 6 * 7 + 40 * 9 + 2);
}

TEST_F(DesignerChoices, PresentationMenuWithoutJumpStartsPreselectsBlank)
{
    // The fixture has removed the jump starts, so the blank page, option 2, is preselected and
    // moves up to 1800 from the 1920 it has when a jump start is offered. No other page or
    // template exists either, which leaves Another Project as the only source.
    const GettingStartedChoices c = GettingStartedFor(ModePresentationMenu);
    EXPECT_FALSE(c.jumpStartShown);
    EXPECT_EQ(c.selectedOption, 2);
    EXPECT_EQ(c.blankTop, 1800);
    EXPECT_EQ(c.helpContext, 656); // its own page, about starting a page
    EXPECT_EQ(c.welcome,
        QStringLiteral("Welcome to your Presentation Menu!  Choose one of the following options to help you get started."));
    ASSERT_EQ(c.copyFrom.size(), 1);
    EXPECT_EQ(c.copyFrom[0], (CopyFromEntry {QStringLiteral("Another Project"), StartAnotherProject}));
}

TEST_F(DesignerChoices, JumpStartIsOfferedOnlyForThePresentationMenu)
{
    QDir().mkpath(Folder(mdlRaredo::JumpStartsFolderKind) + QStringLiteral("Classic"));
    Touch(Folder(mdlRaredo::JumpStartsFolderKind) + QStringLiteral("Classic/Image.knvl"));
    // Guards the rest of the test: without a jump start on disk, the checks of modes 1 to 3 would
    // pass for the wrong reason.
    ASSERT_TRUE(mdlRaredo::JumpStartsExist());
    const GettingStartedChoices c = GettingStartedFor(ModePresentationMenu);
    EXPECT_TRUE(c.jumpStartShown);
    EXPECT_EQ(c.selectedOption, 0);
    EXPECT_EQ(c.jumpStartTop, 1440);
    EXPECT_EQ(c.blankTop, 1920);
    // The jump start is still on disk here, so it is the mode alone that withholds it.
    for (int mode : {1, 2, 3}) {
        const GettingStartedChoices o = GettingStartedFor(mode);
        EXPECT_FALSE(o.jumpStartShown) << mode;
        EXPECT_EQ(o.selectedOption, 2) << mode;
        EXPECT_EQ(o.blankTop, 1800) << mode;
    }
    EXPECT_EQ(GettingStartedFor(ModeDvdMenu).helpContext, 23);
}

TEST_F(DesignerChoices, OwnPageIsNeverOfferedAndAnyTemplateFileAddsATemplate)
{
    // All three pages get a thumbnail, so whichever entry is absent from a list below is absent
    // because of the mode.
    for (qint32 kind : {mdlRaredo::FrontPageFolderKind, mdlRaredo::DvdMenuFolderKind, mdlRaredo::DiscLabelFolderKind})
        Touch(Folder(kind) + QStringLiteral("FrontPageThumb.jpg"));
    // Joins each caption to its start choice, so that one comparison covers order, wording and
    // code. The codes do not follow the order: Another Project comes after the pages but has code
    // 0.
    auto captions = [](int mode) {
        QStringList out;
        for (const CopyFromEntry& e : GettingStartedFor(mode).copyFrom)
            out << e.caption + QLatin1Char('=') + QString::number(e.startChoice);
        return out;
    };
    EXPECT_EQ(captions(3), (QStringList {"Presentation Menu=3", "DVD Menu=4", "Another Project=0"}));
    EXPECT_EQ(captions(0), (QStringList {"DVD Menu=4", "Disc Label=5", "Another Project=0"}));
    EXPECT_EQ(captions(2), (QStringList {"Presentation Menu=3", "Disc Label=5", "Another Project=0"}));
    // Must come after the three checks above, because from here on every list would also hold "A
    // Template". The name shows that the file need not be a .fim.
    Touch(Folder(mdlRaredo::TemplatesFolderKind) + QStringLiteral("notes.txt"));
    // Mode 1 edits an image and not one of the project's pages, so all three pages are offered.
    EXPECT_EQ(captions(1),
        (QStringList {"Presentation Menu=3", "DVD Menu=4", "Disc Label=5", "Another Project=0", "A Template=1"}));
    EXPECT_EQ(GettingStartedModeName(1), QStringLiteral("Image"));
}

TEST(PageSizeChoicesTest, OptionsInTheirOrderWithPalCaptions)
{
    const QList<PageSizeOption> ntsc = PageSizeOptions(false);
    ASSERT_EQ(ntsc.size(), 5);
    QList<int> order;
    for (const PageSizeOption& o : ntsc)
        order << o.index;
    // Position and index differ at the end: the DVD size has index 4 but stands fourth, ahead of
    // Other with index 3. Code that handles a choice must use index and not the place in the list.
    EXPECT_EQ(order, (QList<int> {0, 1, 2, 4, 3}));
    EXPECT_EQ(ntsc[1].caption, QStringLiteral("352 x 240   Best for a frame in a VCD Slideshow Movie"));
    const QList<PageSizeOption> pal = PageSizeOptions(true);
    EXPECT_EQ(pal[0].caption, ntsc[0].caption);
    // PAL changes the heights only, 240 to 288 and 480 to 576. Caption and size are checked side
    // by side because the two must change together.
    EXPECT_EQ(pal[1].caption, QStringLiteral("352 x 288   Best for a frame in a VCD Slideshow Movie"));
    EXPECT_EQ(pal[1].size, QSize(352, 288));
    EXPECT_EQ(pal[2].caption, QStringLiteral("480 x 576   Best for a frame in a Super VCD Slideshow Movie"));
    EXPECT_EQ(pal[2].size, QSize(480, 576));
    EXPECT_EQ(pal[3].caption, QStringLiteral("720 x 576   Best for a frame in a DVD Slideshow Movie"));
    EXPECT_EQ(pal[3].size, QSize(720, 576));
    EXPECT_EQ(pal[4].caption, QStringLiteral("Other"));
}

TEST(PageSizeChoicesTest, CurrentSizeChoosesItsOption)
{
    EXPECT_EQ(OptionForPageSize(500, 400), 0);
    EXPECT_EQ(OptionForPageSize(352, 240), 1);
    EXPECT_EQ(OptionForPageSize(480, 480), 2);
    EXPECT_EQ(OptionForPageSize(720, 480), kSizeOther);
    // The lookup is given no video type and knows this width only with the height 240, so the PAL
    // size of the same option comes out as Other.
    EXPECT_EQ(OptionForPageSize(352, 288), kSizeOther);
}

TEST(PageSizeChoicesTest, TypedSidesKeepTheirLeadingDigits)
{
    // A dot ends the number, so "12.9" gives "12" and not "129", while a letter is merely dropped
    // and the digits after it still count. An empty text becomes "0", a side that AcceptPageSize
    // then refuses.
    EXPECT_EQ(SideText(QStringLiteral("12.9")), QStringLiteral("12"));
    EXPECT_EQ(SideText(QStringLiteral("1a2")), QStringLiteral("12"));
    EXPECT_EQ(SideText(QString()), QStringLiteral("0"));
}

TEST(PageSizeChoicesTest, LimitsAskOrRefuse)
{
    struct Row {
        int w, h;
        cv::PromptAnswer answer; // None: nothing asked
        bool accepted;
        const char* text;
    };
    // The rows sit on the edges of the limits: 15 and 1000 pass unasked, 14 and 1001 ask, and 2001
    // is refused whatever is answered. One side out of range is enough, as in 1001 x 100. A side
    // of 2001 is also above 1000 but must raise only the refusal, never both messages.
    const Row rows[] = {
        {2001, 100, cv::PromptAnswer::Ok, false, "This will product and image that's too large."},
        {1001, 100, cv::PromptAnswer::Yes, true, "This will produce a very large image.  Are you sure?"},
        {1001, 100, cv::PromptAnswer::No, false, "This will produce a very large image.  Are you sure?"},
        {14, 500, cv::PromptAnswer::Yes, true, "This will produce a very small image.  Are you sure?"},
        {14, 500, cv::PromptAnswer::No, false, "This will produce a very small image.  Are you sure?"},
        {15, 15, cv::PromptAnswer::None, true, ""},
        {1000, 1000, cv::PromptAnswer::None, true, ""},
        {0, 0, cv::PromptAnswer::Ok, false, "The width and the height must each be at least 1 pixel."},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(QStringLiteral("%1 x %2").arg(r.w).arg(r.h).toStdString());
        // A new prompt for each row keeps answers and requests of one row from reaching the next.
        cv::FakePrompt prompt;
        if (r.answer != cv::PromptAnswer::None)
            prompt.QueueAnswer(r.answer);
        EXPECT_EQ(AcceptPageSize(r.w, r.h), r.accepted);
        if (r.answer == cv::PromptAnswer::None) {
            EXPECT_TRUE(prompt.Requests().isEmpty());
        } else {
            ASSERT_EQ(prompt.Requests().size(), 1);
            EXPECT_EQ(prompt.Requests()[0].text, QString::fromLatin1(r.text));
        }
    }
}

TEST(ShapeChooserLayoutTest, SixtyPicturesWithTheHiddenTwinAt46)
{
    const QList<ShapePicture>& p = ShapeChooserPictures();
    // Has to stop the test on a wrong count, since the lines below index the list directly.
    ASSERT_EQ(p.size(), kShapePictures);
    EXPECT_EQ(p[0].code, 8001);
    EXPECT_EQ(p[0].topLeft, QPoint(24, 240));
    EXPECT_TRUE(p[0].visible);
    // The twin repeats the code of element 0 and lies wholly left of the window, its right edge
    // still below 0.
    EXPECT_EQ(p[kHiddenShapeElement].code, 8001);
    EXPECT_FALSE(p[kHiddenShapeElement].visible);
    EXPECT_LT(p[kHiddenShapeElement].topLeft.x() + kShapePictureSide, 0);
    QSet<int> codes;
    int visible = 0;
    // Counts the visible pictures and their distinct codes; 59 of each means that no visible code
    // occurs twice. Each 40 x 40 square must also lie fully inside the 521 x 497 area.
    for (const ShapePicture& s : p) {
        if (!s.visible)
            continue;
        ++visible;
        codes.insert(s.code);
        EXPECT_TRUE(QRect(0, 0, 521, 497).contains(QRect(s.topLeft, QSize(40, 40)))) << s.code;
    }
    EXPECT_EQ(visible, 59);
    EXPECT_EQ(codes.size(), 59);
    // Two elements carry 8001, and the lookup must give the visible one.
    EXPECT_EQ(ShapeElementForCode(8001), 0);
    EXPECT_EQ(ShapeElementForCode(-1), -1);
    EXPECT_EQ(ShapeElementForCode(12345), -1);
    // The result is used as an index at once, so 11014 has to stay a listed code; an unknown one
    // gives -1.
    EXPECT_EQ(p[ShapeElementForCode(11014)].topLeft, QPoint(400, 408));
    EXPECT_EQ(ShapeChooserLines().size(), 5);
}
