/*
 * Tests the text slide dialog and the record it stores, from the record's exact text up to the
 * editor window around it. Two tests use TextSlideRecord alone; the others run on EditorFixture
 * and open a slideshow folder first. Where the window itself opens frmTextSlide, the steps inside
 * the dialog are handed to WhenShown before the call that opens it, and the slide list is checked
 * after that call. Other tests build the dialog directly and call its handlers, and one covers the
 * transition chooser instead.
 */
#include "EditorFixture.h"

#include "FakeClock.h"
#include "ImageBitmap.h"
#include "PictureBox.h"
#include "TextSlideRecord.h"
#include "frmTextSlide.h"
#include "mdlFileFormat.h"
#include "mdlRaredoDurations.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

namespace {

// The body of the record's "Text Slide Data" object, as the slide row keeps it.
QString DataBody(const QString& record)
{
    // Returns the first object with that name. A record without one gives an empty string, so a
    // comparison with a real body fails instead of reading past the list.
    const ParsedRecord r = mdlFileFormat::ParseRecord(record);
    for (qsizetype i = 0; i < r.ObjectCount; ++i) {
        if (r.ObjectNames[i] == QLatin1String("Text Slide Data"))
            return r.ObjectBodies[i];
    }
    return QString();
}

// The record of a default TextSlideLook, byte for byte. Numbers that may be negative keep a place
// for the sign, so 15 is stored as " 15" and -1 as "-1", while colours and the 1 of a switch have
// no leading space. The line break after the placeholder text is part of the text itself.
const QString kUnchangedRecord = QStringLiteral("!~{Text Slide Data\r\n"
                                                "\ttext &{(enter text here)\r\n}&\r\n"
                                                "\tfont &{Arial}&\r\n"
                                                "\tbackground color &{3880485}&\r\n"
                                                "\tfont color &{14341828}&\r\n"
                                                "\tdrop shadow &{1}&\r\n"
                                                "\tborder lines &{1}&\r\n"
                                                "\tfont size &{ 15}&\r\n"
                                                "\tduration &{ 0}&\r\n"
                                                "Text Slide Data}~!\r\n");

} // namespace

TEST(TextSlideRecordTest, RecordTextIsByteExactAndReadsBack)
{
    TextSlideLook look;
    EXPECT_EQ(TextSlideRecord::RecordText(look), kUnchangedRecord);
    // The size -1 stands for Auto. It fills the sign place that " 12" leaves blank, so the two
    // values check both forms of a stored number.
    look.fontSize = -1;
    look.duration = 12;
    look.dropShadow = false;
    const QString record = TextSlideRecord::RecordText(look);
    EXPECT_TRUE(record.contains("\tfont size &{-1}&\r\n"));
    EXPECT_TRUE(record.contains("\tduration &{ 12}&\r\n"));
    // Goes through ParseRecord as well, so the text with its own line break must survive both the
    // outer object and the inner field markers.
    const TextSlideLook back = TextSlideRecord::FromData(DataBody(record));
    EXPECT_EQ(back.fontSize, -1);
    EXPECT_EQ(back.duration, 12);
    EXPECT_FALSE(back.dropShadow);
    EXPECT_EQ(back.text, look.text);
}

TEST(TextSlideRecordTest, FontSizesOtherThanTheOptionsReadAsAuto)
{
    // Sizes 7, 15 and 25 have an option and are kept. A valid number without an option (12), a
    // word and a missing line all become -1. A null `stored` leaves the font size line out of the
    // body altogether, which is a different case from an unreadable value.
    struct Case {
        const char* stored;
        int size;
    } cases[] = {{" 7", 7}, {" 15", 15}, {" 25", 25}, {"-1", -1}, {" 12", -1}, {"big", -1}, {nullptr, -1}};
    for (const Case& c : cases) {
        QString body = QStringLiteral("\ttext &{x}&\r\n");
        if (c.stored)
            body += QStringLiteral("\tfont size &{%1}&\r\n").arg(QString::fromLatin1(c.stored));
        EXPECT_EQ(TextSlideRecord::FromData(body).fontSize, c.size) << (c.stored ? c.stored : "(missing)");
    }
}

TEST_F(EditorFixture, AnUnchangedNewTextSlideStoresTheRecordAndTheDefaultTime)
{
    ASSERT_TRUE(window->OpenSlideshow("FILES00000001", "", ""));
    AddPictureRow(); // display time 0: the slideshow's default
    window->doc.defaultTextSlideFontSize = 15;
    window->SetupMenuItems(0);
    EXPECT_EQ(window->mnuAddTextSlide->text(), "Text Slide");
    bool ticked = false;
    // Set up before the trigger, because the handler must be waiting when the dialog appears. It
    // ends by pressing OK, so the trigger can return and the checks below can run.
    WhenShown<frmTextSlide>([&](frmTextSlide& d) {
        ticked = d.chkUseDefaultDuration->isChecked();
        EXPECT_FALSE(d.VScroll1->isEnabled());
        EXPECT_EQ(d.currentSeconds, 5); // shows the default's seconds
        EXPECT_EQ(d.PreviewCount(), 1); // drawn on the first activation only
        Grab(d, "text-slide-new.png");
        d.cmdOK->click();
    });
    window->mnuAddTextSlide->trigger();
    EXPECT_TRUE(ticked);
    SlideshowList& list = window->doc.lstPictures;
    ASSERT_EQ(list.RowCount(), 2);
    EXPECT_EQ(list.CellText(2, "folderFilename"), "Text Slide");
    // The added slide is row 2, after the picture row. The dialog showed 5 seconds, but with the
    // default box ticked the stored time is 0, so the slide goes on following the slideshow's
    // default.
    EXPECT_EQ(list.CellText(2, "TextSlideData"), DataBody(kUnchangedRecord));
    EXPECT_EQ(list.CellText(2, "durationseconds"), "0");
    EXPECT_TRUE(window->doc.StuffChanged);
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

TEST_F(EditorFixture, FastTypingDrawsOnePreviewAfterTheLastKey)
{
    // Declared before the dialog, so it is destroyed after it and the dialog's timer never
    // outlives the clock.
    cv::FakeClock clock;
    ASSERT_TRUE(window->OpenSlideshow("FILES00000001", "", ""));
    frmTextSlide d(*window);
    d.SetLook(TextSlideLook {});
    d.SetDuration(5);
    d.show();
    ASSERT_FALSE(d.StillLoading());
    const int drawn = d.PreviewCount();
    for (const char* key : {"H", "e", "l", "l", "o"}) {
        // The key code is 0 and only the event's text is set; the edit box inserts that text.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromLatin1(key));
        QApplication::sendEvent(d.txtText, &press);
        clock.Advance(50);
    }
    // The keys fall at 0, 50, 100, 150 and 200 ms, and the clock now stands at 250. A 200 ms wait
    // counted from the first key would already have drawn, so this shows that each key starts the
    // wait again.
    EXPECT_EQ(d.PreviewCount(), drawn);
    // 50 + 149 = 199 ms after the last key there is still no drawing; the next millisecond makes
    // 200 and draws once.
    clock.Advance(149);
    EXPECT_EQ(d.PreviewCount(), drawn);
    clock.Advance(1);
    EXPECT_EQ(d.PreviewCount(), drawn + 1);
    // A further second draws nothing, because the timer switched itself off after its one drawing.
    clock.Advance(1000);
    EXPECT_EQ(d.PreviewCount(), drawn + 1);
    EXPECT_FALSE(d.PreviewTimer().Enabled());
    // Enter starts a new line; it presses no button.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(d.txtText, &enter);
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(d.txtText->toPlainText().contains('\n'));
}

TEST_F(EditorFixture, TheDurationControlsFollowTheBarTheBoxAndEnterTime)
{
    ASSERT_TRUE(window->OpenSlideshow("FILES00000001", "", ""));
    frmTextSlide d(*window);
    d.SetDuration(30);
    // The bar runs upside down: value = 7200 - seconds. 30 seconds sit at 7170, and one step up to
    // 7169 makes 31 seconds.
    EXPECT_EQ(d.VScroll1->value(), 7199 - 30 + 1);
    d.VScroll1->setValue(d.VScroll1->value() - 1); // up is longer
    EXPECT_EQ(d.currentSeconds, 31);
    QString offered;
    // Stands in for the input box. `answer` is the text offered to the user, here the current time
    // as minutes and seconds, and the returned "150:00" means 9000 seconds, which is cut to the
    // limit of 7200.
    mdlRaredo::SetTextInputBox([&](const QString&, const QString&, const QString& answer) {
        offered = answer;
        return std::optional<QString>("150:00");
    });
    d.cmdEnterTime_Click();
    EXPECT_EQ(offered, "0:31");
    EXPECT_EQ(d.currentSeconds, 7200); // the bar's longest
    // The replacement holds a reference to the local `offered`, so it must be dropped before this
    // test ends.
    mdlRaredo::SetTextInputBox({});
    d.cmdEnterTime_Click(); // cancelled: unchanged
    EXPECT_EQ(d.currentSeconds, 7200);
    // Ticking the default box shows the slideshow's 5 seconds in place of 7200 and locks the Enter
    // Time button; the second click unlocks it.
    d.chkUseDefaultDuration->click();
    EXPECT_EQ(d.currentSeconds, 5);
    EXPECT_FALSE(d.cmdEnterTime->isEnabled());
    d.chkUseDefaultDuration->click();
    EXPECT_TRUE(d.cmdEnterTime->isEnabled());
}

TEST_F(EditorFixture, ModifyOnATextSlideKeepsItsTransitionAndReadsItsSize)
{
    ASSERT_TRUE(window->OpenSlideshow("FILES00000001", "", ""));
    TextSlideLook look;
    look.text = "Summer\r\n2026";
    look.fontSize = 12; // no option's size
    look.duration = 9;
    qint32 row = -1;
    window->doc.AddTextSlideToSlideshow(TextSlideRecord::RecordText(look), row);
    SlideshowList& list = window->doc.lstPictures;
    // The text slide record has no transition fields. These values live only in the row's cells,
    // so Modify would lose them if it built the row anew from the record.
    list.SetCellValue(1, "transition", 42);
    list.SetCellValue(1, "transitionTime", 900);
    list.SetCellValue(1, "transitionRate", 3);
    list.SetCellValue(1, "transitionBounce", 1);
    list.SetCurCell(1, 2);
    // Adding the slide and setting its cells may already have marked a change, so the mark is
    // cleared to make the last check depend on Modify alone.
    window->doc.StuffChanged = false;
    WhenShown<frmTextSlide>([&](frmTextSlide& d) {
        EXPECT_TRUE(d.TextSlideMode);
        EXPECT_TRUE(d.optFontSize[3]->isChecked()); // Auto
        // The stored text breaks lines with "\r\n" but the edit box gives "\n". Pressing OK has to
        // turn them back, as the check on the stored text shows.
        EXPECT_EQ(d.txtText->toPlainText(), "Summer\n2026");
        EXPECT_EQ(d.currentSeconds, 9);
        // Option 2 is size 25, so the unlisted 12, shown as Auto, is replaced by " 25" in the
        // record.
        d.optFontSize[2]->click();
        d.cmdOK->click();
    });
    window->cmdModify_Click();
    ASSERT_EQ(list.RowCount(), 1);
    EXPECT_EQ(list.CellText(1, "transition"), "42");
    EXPECT_EQ(list.CellText(1, "transitionTime"), "900");
    EXPECT_EQ(list.CellText(1, "transitionRate"), "3");
    EXPECT_EQ(list.CellText(1, "transitionBounce"), "1");
    EXPECT_TRUE(list.CellText(1, "TextSlideData").contains("\tfont size &{ 25}&\r\n"));
    EXPECT_TRUE(list.CellText(1, "TextSlideData").contains("\ttext &{Summer\r\n2026}&\r\n"));
    EXPECT_TRUE(window->doc.StuffChanged);
}

TEST_F(EditorFixture, ModifyOnAPictureStoresTheChoicesAndCancelStillMarksAChange)
{
    ASSERT_TRUE(window->OpenSlideshow("FILES00000001", "", ""));
    window->doc.SetOptionValue("displayTitleFont", "Times New Roman");
    qint32 row = -1;
    window->AddPictureToSlideshow(QStringLiteral("FILES00000001\\a.jpg"), QStringLiteral("a"), 8, -1, 1500, 0, 255,
        QStringLiteral("1"), row, 0, QStringLiteral("0"), 65280, QStringLiteral("-1"));
    SlideshowList& list = window->doc.lstPictures;
    list.SetCurCell(1, 2);
    // The first visit only looks and cancels. A picture shows the same dialog without the text
    // slide controls, filled from the row's own cells and the slideshow's title font.
    WhenShown<frmTextSlide>([&](frmTextSlide& d) {
        EXPECT_FALSE(d.TextSlideMode);
        EXPECT_FALSE(d.pctTextSlideStuff->isVisible());
        EXPECT_EQ(d.lblFont2->text(), "Times New Roman");
        EXPECT_EQ(d.cboBackground->currentIndex(), 1);
        EXPECT_EQ(frmTextSlide::SwatchColor(d.pctBackgroundJustPictures), 255);
        EXPECT_EQ(d.cboShowFaceLabels->currentIndex(), 0);
        EXPECT_EQ(d.cboShowTitle->currentIndex(), 1);
        EXPECT_EQ(d.cboShowTitle->itemText(2), "Default  (No)");
        EXPECT_EQ(d.cboTitleColor->currentIndex(), 1);
        EXPECT_EQ(d.currentSeconds, 8);
        Grab(d, "text-slide-picture.png");
        d.cmdCancel->click();
    });
    window->doc.StuffChanged = false;
    window->cmdModify_Click();
    EXPECT_TRUE(window->doc.StuffChanged);
    // Cancel leaves the cells as they were, even though the slideshow now counts as changed.
    EXPECT_EQ(list.CellText(1, "backgroundcolor"), "255");

    WhenShown<frmTextSlide>([&](frmTextSlide& d) {
        // Setting an index from code is not a user's choice, for which QComboBox has its
        // activated() signal, so the click handler is called by hand for the two colour boxes.
        d.cboBackground->setCurrentIndex(0);
        d.cboBackground_Click();
        d.cboTitleColor->setCurrentIndex(0);
        d.cboTitleColor_Click();
        // In these two boxes the default is entry 2, while in the colour boxes it is entry 0. All
        // four store the default as -1.
        d.cboShowTitle->setCurrentIndex(2);
        d.cboShowFaceLabels->setCurrentIndex(2);
        d.chkUseDefaultDuration->click();
        d.cmdOK->click();
    });
    window->cmdModify_Click();
    EXPECT_EQ(list.CellText(1, "backgroundcolor"), "-1");
    EXPECT_EQ(list.CellText(1, "displayTitleColor"), "-1");
    EXPECT_EQ(list.CellText(1, "displayTitle"), "-1");
    EXPECT_EQ(list.CellText(1, "facelabels"), "-1");
    EXPECT_EQ(list.CellText(1, "durationseconds"), "0");
    EXPECT_EQ(list.CellText(1, "displayTitleFont"), "Times New Roman"); // always a font name
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

TEST_F(EditorFixture, TheBackgroundDropperTakesThePreviewsColourAndOnlyTheDropPaintsTheBack)
{
    ASSERT_TRUE(window->OpenSlideshow("FILES00000001", "", ""));
    const QString thumbs = files + "FILES00000001/THUMBS/";
    QDir().mkpath(thumbs);
    QImage thumb(180, 120, QImage::Format_RGB32);
    thumb.fill(QColor(10, 20, 30));
    // The "PNG" argument overrides the .jpg ending. PNG loses nothing, so the dropper can be
    // checked for the exact colour; JPEG compression could shift it.
    ASSERT_TRUE(thumb.save(thumbs + "a.jpg.KNVL_LargeThumb.jpg", "PNG"));
    frmTextSlide d(*window);
    d.TextSlideMode = false;
    d.theFilename = "FILES00000001\\a.jpg";
    d.SetPreviewBackground(0xFFFFFF);
    d.LoadPicture();
    d.leadPreview_DragOver(5, QPoint(90, 67), false);
    const qint32 grabbed = frmTextSlide::SwatchColor(d.pctBackgroundJustPictures);
    // Stored colours hold red in the lowest byte and blue in the third, so (10, 20, 30) packs as
    // 10 + 20 * 256 + 30 * 65536 = 1971210.
    EXPECT_EQ(grabbed & 0xFF, 10);
    EXPECT_EQ((grabbed >> 16) & 0xFF, 30);
    EXPECT_EQ(d.cboBackground->currentIndex(), 1);
    // Only the drop paints the preview's back: its corner is still white.
    EXPECT_EQ(d.leadPreview->Picture().toImage().pixel(0, 0), qRgb(255, 255, 255));
    d.leadPreview_DragOver(5, QPoint(90, 67), true);
    // ToQRgb is needed because a QRgb holds red and blue in the opposite places from a stored
    // colour.
    EXPECT_EQ(QColor(d.leadPreview->Picture().toImage().pixel(0, 0)).red(), QColor(cv::ToQRgb(grabbed)).red());
    // The first argument picks the target: 5 sets the background and 0 the title colour. The title
    // colour is taken while still dragging, without a drop.
    d.leadPreview_DragOver(0, QPoint(90, 67), false);
    EXPECT_EQ(d.cboTitleColor->currentIndex(), 1);
    EXPECT_EQ(frmTextSlide::SwatchColor(d.pctTitleFontJustPictures), grabbed);
}

TEST_F(EditorFixture, AClickOnASlidesTransitionOpensTheChooserAndMarksAChange)
{
    FakeSlideshowDialogs dialogs;
    window->SetDialogs(&dialogs);
    ASSERT_TRUE(window->OpenSlideshow("FILES00000001", "", ""));
    AddPictureRow();
    SlideshowList& list = window->doc.lstPictures;
    window->doc.StuffChanged = false;
    // No answer has been queued in the fake dialogs, so this call counts as cancelled: the row
    // keeps -1 and the change mark is set all the same.
    window->lstPictures_TransitionClick(1); // cancelled
    EXPECT_EQ(list.CellText(1, "transition"), "-1");
    EXPECT_TRUE(window->doc.StuffChanged);
    dialogs.transitionAnswers.push_back(SlideshowTransition {7, 2000, 2, 1});
    window->lstPictures_TransitionClick(1);
    EXPECT_EQ(list.CellText(1, "transition"), "7");
    EXPECT_EQ(list.CellText(1, "transitionTime"), "2000");
    EXPECT_EQ(list.CellText(1, "transitionRate"), "2");
    EXPECT_EQ(list.CellText(1, "transitionBounce"), "1");
    EXPECT_EQ(dialogs.calls, (QStringList {"ChooseTransition slide", "ChooseTransition slide"}));
    // `dialogs` is a local, so the window has to let go of it before the test body ends.
    window->SetDialogs(nullptr);
}

TEST_F(EditorFixture, ANewTextSlideStartsLikeTheLowerOfTwoRenderedOnes)
{
    ASSERT_TRUE(window->OpenSlideshow("FILES00000001", "", ""));
    // The two slides differ in both colours, size, font and border, so each value checked later
    // can only have come from the second, lower one.
    for (const auto& [back, font, size] : {std::tuple {255, 65280, 7}, std::tuple {16711680, 0, 25}}) {
        TextSlideLook look;
        look.backgroundColor = back;
        look.fontColor = font;
        look.fontSize = size;
        look.borderLines = size == 7;
        look.font = size == 7 ? "Arial" : "Courier New";
        qint32 row = -1;
        window->doc.AddTextSlideToSlideshow(TextSlideRecord::RecordText(look), row);
    }
    // Runs the thumbnail timer by hand until it reports no more work. The look for new text slides
    // is checked only then, after both slides have been rendered.
    while (window->thumbs.tmrLoadThumbs_Timer()) { }
    EXPECT_EQ(window->doc.defaultTextSlideFont, "Courier New");
    WhenShown<frmTextSlide>([&](frmTextSlide& d) {
        const TextSlideLook look = d.Look();
        EXPECT_EQ(look.backgroundColor, 16711680);
        EXPECT_EQ(look.fontColor, 0);
        EXPECT_EQ(look.fontSize, 25);
        EXPECT_FALSE(look.borderLines);
        // The look is carried over but the text is not: a new slide starts with the placeholder.
        // Cancelling adds no row, so the count stays at 2.
        EXPECT_EQ(look.text, "(enter text here)\r\n");
        d.cmdCancel->click();
    });
    window->AddTextSlide();
    EXPECT_EQ(window->doc.lstPictures.RowCount(), 2);
}

TEST_F(EditorFixture, EditPictureOpensTheOrganizersDetailsAndRefreshesTheSlide)
{
    ASSERT_TRUE(window->OpenSlideshow("FILES00000001", "", ""));
    organizer.items = {{"b.jpg", "Bee", ""}, {"a.jpg", "Old title", ""}};
    // Organizer rows count from 1 and the vector from 0, so row 2 is items[1], a.jpg. The new
    // title plays the part of the user's edit in the details window.
    organizer.details = [&](int row) { organizer.items[size_t(row - 1)].title = "Aunt Ada, 1950"; };
    AddPictureRow();
    SlideshowList& list = window->doc.lstPictures;
    // A tag other than empty, so that the check below can see it being cleared when the slide is
    // refreshed.
    list.SetRowTag(1, "-1");
    list.SetCurCell(1, 2);
    frmTextSlide d(*window);
    d.TextSlideMode = false;
    d.theFilename = "FILES00000001\\a.jpg";
    d.cmdEditPicture_Click();
    EXPECT_EQ(organizer.calls.filter("Details"), QStringList {"ShowItemDetails 2"});
    EXPECT_TRUE(organizer.calls.contains("SelectFolder FILES00000001"));
    EXPECT_EQ(list.CellText(1, "Title"), "Aunt Ada, 1950");
    EXPECT_EQ(list.RowTag(1), ""); // made again
    EXPECT_TRUE(window->thumbs.Running());
    // A picture no longer in its folder: nothing after choosing the folder.
    d.theFilename = "FILES00000001\\gone.jpg";
    d.cmdEditPicture_Click();
    EXPECT_EQ(organizer.calls.filter("Details").size(), 1);
}
