/*
 * Drives the options list of the slideshow document the way its window would, by handing mouse
 * releases and committed edits to the document with rows and columns counted from 1. Rows are
 * found by key through Row, so most checks do not depend on where an option stands. Scripted
 * dialogs and colour pickers supply the answers, and the tests then compare the option texts, the
 * document's own fields and the recorded dialog calls. StuffChanged is put back to false before
 * many steps, so that a later true can only come from that step.
 */
#include "DocumentFixture.h"

namespace {
int Row(SlideshowDocument& doc, const char* key)
{
    return doc.lstOptions.RowIndex(QString::fromLatin1(key));
}
} // namespace

TEST_F(DocumentFixture, TheOptionsStartWithTheirRowsInOrder)
{
    // The list counts its rows from 1 and the string list from 0, so captions[13] below is row 14.
    QStringList captions;
    for (int r = 1; r <= doc->lstOptions.RowCount(); ++r)
        captions << doc->lstOptions.CellValue(r, 1).toString();
    EXPECT_EQ(captions.size(), 17);
    EXPECT_EQ(captions.first(), "Slide Defaults");
    EXPECT_EQ(captions[13], "Play Narrations (if available)");
    EXPECT_EQ(doc->OptionValue("defaultDuration"), "0:05");
    EXPECT_EQ(doc->OptionValue("displayTitleFont"), "Arial");
    EXPECT_EQ(doc->OptionValue("defaultTitleColor"), "16777215");
    EXPECT_EQ(doc->OptionValue("fadeout"), "Yes");
}

TEST_F(DocumentFixture, AnyClickOnTheTransitionRowOpensTheChooserForTheDefault)
{
    for (int col : {1, 2}) {
        // One answer is queued for each of the two clicks, since both the caption and the value
        // column open the chooser.
        dialogs.transitionAnswers.push_back(SlideshowTransition {98, 3000, 1, 1});
        doc->StuffChanged = false;
        doc->lstOptions_MouseUp(Row(*doc, "defaultTransition"), col);
        EXPECT_TRUE(doc->StuffChanged);
    }
    EXPECT_EQ(dialogs.calls, (QStringList {"ChooseTransition default", "ChooseTransition default"}));
    EXPECT_EQ(doc->SlideshowOfficialDefaultTransition, 98);
    EXPECT_EQ(doc->SlideshowOfficialDefaultTransitionMilliseconds, 3000);
    EXPECT_EQ(doc->SlideshowOfficialDefaultTransitionBounce, 1);
    EXPECT_GT(engine.loads, 0);
    // Headings, captions and below the last row do nothing.
    dialogs.calls.clear();
    doc->StuffChanged = false;
    // Row 1 is the heading "Slide Defaults", column 1 of a colour row is its caption, 99 lies past
    // the 17 rows, and row 0 is what the list view reports for a release below the last row.
    for (auto [row, col] : {std::pair {1, 2}, {Row(*doc, "defaultBackColor"), 1}, {99, 2}, {0, 2}})
        doc->lstOptions_MouseUp(row, col);
    EXPECT_TRUE(dialogs.calls.isEmpty());
    EXPECT_FALSE(doc->StuffChanged);
}

TEST_F(DocumentFixture, ColoursAlwaysMarkAChangeAndFontsOnlyWhenChosen)
{
    // An empty answer stands for a cancelled picker: the colour stays 0, yet the change mark is
    // still set. Initials shows that the picker was opened with the current colour.
    colours.QueueAnswer(std::nullopt);
    doc->lstOptions_MouseUp(Row(*doc, "defaultBackColor"), 2);
    EXPECT_TRUE(doc->StuffChanged);
    EXPECT_EQ(doc->pctDefaultBackground, 0);
    EXPECT_EQ(colours.Initials(), QList<qint32> {0});

    colours.QueueAnswer(255);
    doc->lstOptions_MouseUp(Row(*doc, "defaultTitleColor"), 2);
    EXPECT_EQ(doc->pctDefaultTitleColor, 255);
    EXPECT_EQ(doc->OptionValue("defaultTitleColor"), "255");

    doc->StuffChanged = false;
    doc->lstOptions_MouseUp(Row(*doc, "displayTitleFont"), 2); // cancelled
    EXPECT_FALSE(doc->StuffChanged);
    dialogs.fontAnswers.push_back(QString("Arial"));
    doc->lstOptions_MouseUp(Row(*doc, "displayTitleFont"), 2); // the same font
    EXPECT_FALSE(doc->StuffChanged);
    dialogs.fontAnswers.push_back(QString("Courier New"));
    doc->lstOptions_MouseUp(Row(*doc, "displayTitleFont"), 2);
    EXPECT_EQ(doc->OptionValue("displayTitleFont"), "Courier New");
    EXPECT_TRUE(doc->StuffChanged);
    // All three calls start from Arial, because the new font is stored only after the third one.
    EXPECT_EQ(dialogs.calls, (QStringList {"ChooseFont Arial", "ChooseFont Arial", "ChooseFont Arial"}));
}

TEST_F(DocumentFixture, ANewDefaultTimeShowsOnSlidesWithoutTheirOwn)
{
    AddPicture("FILES00000001\\a.jpg");
    qint32 row = -1;
    // The third argument is the slide's own time of 9 seconds, so a new default must not touch
    // this slide.
    doc->AddPictureToSlideshow("FILES00000001\\b.jpg", "b", 9, -1, 1500, 0, -1, "0", row, 0, "", 0, "Arial");
    dialogs.defaultSeconds = [this] {
        doc->SetDefaultSlideSeconds(7);
        return true;
    };
    doc->StuffChanged = false;
    doc->lstOptions_MouseUp(Row(*doc, "defaultDuration"), 2);
    EXPECT_EQ(doc->OptionValue("defaultDuration"), "0:07");
    // The row tag keeps the plain seconds, while the cell shows them as minutes and seconds.
    EXPECT_EQ(doc->lstOptions.RowTag(Row(*doc, "defaultDuration")), "7");
    EXPECT_EQ(Slide(1, "duration"), "0:07");
    EXPECT_EQ(Slide(2, "duration"), "0:09");
    EXPECT_EQ(doc->lblPictureTime, "0:16");
    EXPECT_TRUE(doc->StuffChanged);
}

TEST_F(DocumentFixture, YesNoChoicesMarkAChangeAndFadingChangesTheMusicTotal)
{
    qint32 row = -1;
    doc->AddSoundToSlideshow("FILES00000001\\a.ogg", "a", row, 30);
    row = -1;
    doc->AddSoundToSlideshow("FILES00000001\\b.ogg", "b", row, 30);
    // Two sounds of 30 seconds make 1:00 by themselves; with fading on, the total is 4 seconds
    // shorter.
    EXPECT_EQ(doc->lblMusicTime, "0:56");
    doc->StuffChanged = false;
    doc->lstOptions_AfterCommitEdit(Row(*doc, "fadebackground"), "No");
    EXPECT_EQ(doc->lblMusicTime, "1:00");
    EXPECT_TRUE(doc->StuffChanged);

    // A time is set through its dialog and captions are fixed, so neither may be edited in place.
    EXPECT_FALSE(doc->lstOptions_RequestEdit(Row(*doc, "defaultDuration"), 2));
    EXPECT_FALSE(doc->lstOptions_RequestEdit(Row(*doc, "random"), 1));
    EXPECT_TRUE(doc->lstOptions_RequestEdit(Row(*doc, "random"), 2));
    EXPECT_TRUE(doc->lstOptions_RequestEdit(Row(*doc, "displayTitleFont"), 2));
}
