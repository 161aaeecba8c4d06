// The property panel's model over a real page: the categories each kind
// offers, filling the values from the records, the enabling rules, writing
// the values back with their renders, the controls' events on a fake clock
// and colour dialog, and undo across a run of panel changes.
#include "PanelHarness.h"

#include "PanelLoadSave.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <cmath>

using namespace cv::menu;
using namespace cv::menu::testing;

namespace {

class Panel : public PanelHarness { };

// Builds the list to compare with VisibleKeys; the order counts, as it is the order of the rows on
// screen.
QStringList Keys(std::initializer_list<const char*> keys)
{
    QStringList out;
    for (const char* k : keys)
        out << QString::fromLatin1(k);
    return out;
}

// The page text with every box in whole twips: the renderers size a text's
// box in fractions of a twip, the undo history restores whole twips.
QString WholeTwips(QString text)
{
    // Matches a tab, one of the four box fields and its number. Group 1 is the text up to the
    // number, group 2 the number and group 3 the closing part, so only the number is replaced.
    static const QRegularExpression field(QStringLiteral("(\\t(?:left|top|width|height) &\\{)([-0-9.]+)(\\}&)"));
    QString out;
    // End of the previous match; the text between two matches is copied as it stands.
    qsizetype at = 0;
    for (const QRegularExpressionMatch& m : field.globalMatch(text)) {
        out += text.mid(at, m.capturedStart() - at);
        // The file holds pixels and 15 twips make one. A left of 10.02 becomes 150.3 and is
        // written as 150, the same as for 10.
        out += m.captured(1) + QString::number(std::nearbyint(m.captured(2).toDouble() * 15)) + m.captured(3);
        at = m.capturedEnd();
    }
    // Adds what follows the last box; a text without any box comes back unchanged.
    return out + text.mid(at);
}

// --- Categories --------------------------------------------------------------------------

TEST_F(Panel, TheRowsAndTitles)
{
    // Rows are numbered from 1. A category's row has its number, written as text, for a key, and a
    // heading has a name.
    ASSERT_EQ(panel->rows.RowCount(), 21);
    EXPECT_EQ(panel->rows.Row(1).key, QStringLiteral("HeadingFunction"));
    EXPECT_TRUE(panel->rows.Row(1).heading);
    EXPECT_TRUE(panel->rows.Row(1).visible);
    EXPECT_EQ(panel->rows.Row(16).key, QStringLiteral("16"));
    EXPECT_EQ(panel->rows.Row(16).caption, QStringLiteral("Rotate"));
    EXPECT_FALSE(panel->rows.Row(16).visible);
    EXPECT_EQ(panel->rows.Row(21).caption, QStringLiteral("Click Sound"));
    const char* const titles[] = {"Text", "Picture", "Button", "Background", "Welcome Sound", "Background Music",
        "Shape", "(None)"};
    // Kind codes start at 1, hence k - 1 in the table; the last code, 8, is the kind of nothing.
    for (int k = 1; k <= 8; ++k)
        EXPECT_EQ(FrontPageItemTypeText(k), QString::fromLatin1(titles[k - 1]));
    // Categories and panels are numbered apart: category 10 of a button uses panel 2, and category
    // 16 of a text uses panel 15.
    EXPECT_EQ(PanelOfCategory(10, ItemButton), 2);
    EXPECT_EQ(PanelOfCategory(13, ItemButton), 3);
    EXPECT_EQ(PanelOfCategory(16, ItemText), 15);
}

TEST_F(Panel, APictureKeepsBorderAndATextThenShowsText)
{
    const int a = AddPicture();
    const int b = AddPicture();
    const int t = AddText(QStringLiteral("Hello"));
    Select(ItemPicture, a);
    EXPECT_EQ(panel->title, QStringLiteral("Picture"));
    EXPECT_EQ(Category(), CategoryPicture);
    // Border is the category to carry over: the next picture opens on it again, while a text opens
    // on Text.
    ShowCategory(CategoryBorder);
    EXPECT_EQ(panel->panelShown, 5);
    Select(ItemPicture, b);
    EXPECT_EQ(Category(), CategoryBorder);
    Select(ItemText, t);
    EXPECT_EQ(Category(), CategoryText);
    EXPECT_EQ(panel->panelShown, 1);
    EXPECT_EQ(panel->values.txtText, QStringLiteral("Hello"));
}

TEST_F(Panel, AShapeDoesNotKeepFill)
{
    const int s = AddShape();
    // Selecting the background first leaves Fill as the current category. A shape offers Fill as
    // well, yet it has to open on Shape.
    SelectBackground();
    EXPECT_EQ(Category(), CategoryFill);
    Select(ItemShape, s);
    EXPECT_EQ(Category(), CategoryShape);
    EXPECT_EQ(CurrentCaption(), QStringLiteral("Shape"));
}

TEST_F(Panel, RowsOfALinkButtonAndOfTheBackgroundInEachMode)
{
    const int b = AddButton();
    page.FrontPageButtons[size_t(b)].style = StyleLink;
    Select(ItemButton, b);
    // A link button shows no picture or shape, so the rows 6, 2 and 5, which the image style adds
    // below, are not offered.
    EXPECT_EQ(panel->rows.VisibleKeys(),
        Keys({"HeadingFunction", "9", "HeadingAppearance", "8", "15", "HeadingText", "1", "10", "17", "HeadingSound",
            "13", "14"}));
    page.FrontPageButtons[size_t(b)].style = StyleImage;
    // Changing the record does not touch the rows; they are worked out again when the detail bar
    // is shown.
    panel->ShowDetailBar(ItemButton, false);
    EXPECT_EQ(panel->rows.VisibleKeys(),
        Keys({"HeadingFunction", "9", "HeadingAppearance", "8", "6", "2", "5", "15", "HeadingText", "1", "10", "17",
            "HeadingSound", "13", "14"}));

    struct Case {
        int mode;
        QStringList keys;
    };
    // What the background offers depends on the mode: only the presentation menu has row 4, both
    // menu modes have the two page sounds, and the other two modes have Fill alone.
    const Case cases[] = {
        {ModePresentationMenu, Keys({"HeadingAppearance", "0", "4", "HeadingSound", "11", "12"})},
        {ModeImageDesigner, Keys({"HeadingAppearance", "0"})},
        {ModeDvdMenu, Keys({"HeadingAppearance", "0", "HeadingSound", "11", "12"})},
        {ModeDiscLabel, Keys({"HeadingAppearance", "0"})},
    };
    for (const Case& c : cases) {
        page.DesignerMode = c.mode;
        SelectBackground();
        // The mode is printed on failure, since the loop gives no other hint of the case.
        EXPECT_EQ(panel->rows.VisibleKeys(), c.keys) << c.mode;
        EXPECT_EQ(Category(), CategoryFill) << c.mode;
    }
    page.DesignerMode = ModeImageDesigner;
    page.FrontPageButtons[size_t(b)].style = StyleShape;
    Select(ItemButton, b);
    // The mode also limits a button's rows: the image designer does not offer the mouseover sound
    // seen above.
    EXPECT_FALSE(panel->rows.VisibleKeys().contains(QStringLiteral("13")));
    // Kinds without rows keep the panel as it was.
    const int shown = panel->panelShown;
    panel->ShowDetailBar(ItemWelcomeSound, false);
    EXPECT_EQ(panel->title, QStringLiteral("Welcome Sound"));
    EXPECT_TRUE(panel->rows.VisibleKeys().isEmpty());
    EXPECT_EQ(panel->panelShown, shown);
}

TEST_F(Panel, TheSoundHeadingOfButtonThreeOpensItsMouseoverSound)
{
    // Four buttons are needed for one with the index 3.
    for (int i = 0; i < 4; ++i)
        AddButton();
    ASSERT_TRUE(page.IsLoaded(ItemButton, 3));
    Select(ItemButton, 3);
    // A heading is no category itself; choosing it moves on to the mouseover sound below it.
    panel->ChooseRow(panel->rows.RowOfKey(QStringLiteral("HeadingSound")));
    EXPECT_EQ(Category(), CategoryMouseoverSound);
    EXPECT_EQ(CurrentCaption(), QStringLiteral("Mouseover Sound"));
    EXPECT_EQ(panel->panelShown, 3);
    ASSERT_FALSE(attached.isEmpty());
    // The pattern carries the button's index and leaves the extension open, so the sound may be in
    // one of several formats.
    EXPECT_EQ(attached.last(), QStringLiteral("ButtonOver3.*"));
    EXPECT_TRUE(panel->values.lblSoundDesc.startsWith(QStringLiteral("This sound will play every time the mouse")));
}

TEST_F(Panel, ANewTextShowsTextWithTheCursorInItsBox)
{
    QStringList focused;
    // Has to be set before the detail bar is shown, as the focus is asked for during that call.
    panel->focus = [&](const QString& c) { focused << c; };
    const int p = AddPicture();
    Select(ItemPicture, p);
    ShowCategory(CategoryBorder);
    // Added through the editor and not through AddText, which would replace the content that a new
    // text starts with.
    const int t = editor->AddNewText(false);
    panel->ShowDetailBar(ItemText, true);
    EXPECT_EQ(Category(), CategoryText);
    EXPECT_EQ(focused, QStringList {QStringLiteral("txtText")});
    EXPECT_TRUE(panel->txtText_GotFocus()) << page.FrontPageTexts[size_t(t)].text.text.toStdString();
}

// --- Loading ------------------------------------------------------------------------------

TEST_F(Panel, LoadingAStyleImageButtonShowsItsPicturesBorderAndLeavesFancyEdge)
{
    const int b = AddButton();
    const int p = AddPicture();
    ButtonInfo& r = page.FrontPageButtons[size_t(b)];
    r.style = StyleImage;
    // The border belongs to the picture's record, so the button's panel has to follow this index
    // to find it.
    r.picture = qint16(p);
    page.FrontPagePictures[size_t(p)].border = BorderInfo {255, true, 6};
    page.FrontPagePictures[size_t(p)].edge = true;
    // The picture's edge is on while the tick is preset to off. That it is still 0 after loading
    // shows that filling for a button leaves this value alone.
    panel->values.chkEdge = 0;
    Select(ItemButton, b);
    ShowCategory(CategoryBorder);
    EXPECT_EQ(panel->values.chkBorder, 1);
    EXPECT_EQ(panel->values.pctColor[4], 255);
    EXPECT_EQ(panel->values.sldBorderSize, 6);
    EXPECT_EQ(panel->values.chkEdge, 0);
    EXPECT_FALSE(panel->enables.edgeVisible);
}

TEST_F(Panel, AButtonsRightAlignedTextShowsCentreDisabledAndSavesCentre)
{
    const int b = AddButton();
    const int text = page.FrontPageButtons[size_t(b)].text;
    page.FrontPageTexts[size_t(text)].text.align = AlignRight;
    Select(ItemButton, b);
    ShowCategory(CategoryText);
    // The record says right, but a button's text is shown as centred, with all three choices
    // disabled.
    EXPECT_EQ(panel->values.optJustify, 1);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(panel->enables.Enabled(QStringLiteral("optJustify%1").arg(i)));
    // Saving writes what the panel shows, so the record changes from right to centre even though
    // nobody touched the control.
    panel->SaveSettingsPanel();
    EXPECT_EQ(page.FrontPageTexts[size_t(text)].text.align, AlignCentre);

    const int t = AddText(QStringLiteral("free"));
    // An alignment outside the three choices is shown as the last one, and for a free text the
    // choices stay enabled.
    page.FrontPageTexts[size_t(t)].text.align = 7;
    Select(ItemText, t);
    EXPECT_EQ(panel->values.optJustify, 2);
    EXPECT_TRUE(panel->enables.Enabled(QStringLiteral("optJustify0")));
}

TEST_F(Panel, LoadingButtonValues)
{
    const int b = AddButton();
    ButtonInfo& r = page.FrontPageButtons[size_t(b)];
    struct Centre {
        float x, y;
        int shownX, shownY;
    };
    // Positions are rounded half to even and kept within 0 to 100: 50.5 gives 50, 51.5 gives 52,
    // 99.5 gives 100, -0.4 gives 0 and 130 gives 100.
    const Centre centres[] = {{50.5f, 130, 50, 100}, {130, 51.5f, 100, 52}, {-0.4f, 99.5f, 0, 100}};
    Select(ItemButton, b);
    for (const Centre& c : centres) {
        r.textCenterX = c.x;
        r.textCenterY = c.y;
        // Opening the category again is what refills the sliders from the changed record.
        ShowCategory(CategoryTextPosition);
        EXPECT_EQ(panel->values.sldTextOrientationHoriz, c.shownX) << c.x;
        EXPECT_EQ(panel->values.sldTextOrientationVert, c.shownY) << c.y;
    }
    struct Function {
        qint32 code;
        quint8 dvd;
        const char* caption;
        const char* picture;
        int entry;
    };
    // The list entry is one less than the movie number: 9 shows entry 8 and 1 shows entry 0, while
    // 0 gives -1, no entry. The number 12 shows entry 0.
    const Function functions[] = {
        {FunctionWebSite, 9, "Web Site", "WebSiteHi", 8},
        {0, 0, "Nothing selected", "", -1},
        {FunctionDvdMovie, 12, "DVD Movie", "Movie", 0},
        {FunctionInstallReader, 1, "Install Reader", "InstallReader", 0},
    };
    for (const Function& f : functions) {
        r.function = f.code;
        r.dvdMovieNumber = f.dvd;
        r.functionInfoCaption = QStringLiteral("info");
        ShowCategory(CategoryFunction);
        EXPECT_EQ(panel->values.lblButtonFunction, QString::fromLatin1(f.caption));
        EXPECT_EQ(panel->values.imgFunction, QString::fromLatin1(f.picture));
        EXPECT_EQ(panel->values.cboDVDMovieNumber, f.entry) << f.dvd;
        EXPECT_EQ(panel->values.lblButtonFunctionInfo, QStringLiteral("info"));
    }
}

TEST_F(Panel, AnUnknownFadeCodeKeepsTheListsEntry)
{
    page.BackgroundFill.fadeStyle = 1002;
    SelectBackground();
    EXPECT_EQ(panel->values.cboFadeStyle, 1);
    // No list entry belongs to this code, so filling leaves the list on entry 1 from the load
    // before.
    page.BackgroundFill.fadeStyle = 1234;
    panel->LoadSettingsPanel();
    EXPECT_EQ(panel->values.cboFadeStyle, 1);
}

TEST_F(Panel, FillingTakesNoUndoPointLightsNoSavePaintsNothingAndStopsTheSound)
{
    const int s = AddShape();
    page.FrontPageShapes[size_t(s)].specialEffects.shadow = false;
    // The whole page as text, to show at the end that looking through the categories writes
    // nothing back.
    const QString before = PageText();
    // Adding the shape has made calls and undo points of its own; only those of the filling are to
    // be counted.
    calls.clear();
    undoPoints = 0;
    Select(ItemShape, s);
    for (int key : {CategoryShape, CategoryFill, CategoryEffects, CategoryBorder, CategoryRotate}) {
        ShowCategory(key);
        EXPECT_EQ(Category(), key);
    }
    EXPECT_EQ(undoPoints, 0);
    EXPECT_TRUE(CallsStartingWith(QStringLiteral("EnableSaveButton")).isEmpty());
    EXPECT_TRUE(CallsStartingWith(QStringLiteral("Paint")).isEmpty());
    EXPECT_TRUE(CallsStartingWith(QStringLiteral("DrawShape")).isEmpty());
    // One for the selection and one for each of the five categories opened after it.
    EXPECT_EQ(CallsStartingWith(QStringLiteral("StopPageSound")).size(), 6);
    EXPECT_EQ(PageText(), before);
    // Both flags are up only while the panel is filled; if one stayed up, later edits or repaints
    // would be swallowed.
    EXPECT_FALSE(page.DontPaintMe);
    EXPECT_FALSE(panel->LoadingSettingsPanel);
}

TEST_F(Panel, AFillTypeWithoutAnOptionIsReportedAndFillingStops)
{
    // No fill option carries the number 5, which makes filling fail halfway.
    page.BackgroundFill.fillType = 5;
    SelectBackground();
    ASSERT_EQ(reports.reports.size(), 1u);
    EXPECT_EQ(reports.reports[0].procedure, QStringLiteral("LoadSettingsPanel"));
    EXPECT_FALSE(reports.reports[0].silent);
    // The flags have to come down on the failure path too, or the panel would stay in its loading
    // state after the report.
    EXPECT_FALSE(panel->LoadingSettingsPanel);
    EXPECT_FALSE(page.DontPaintMe);
}

// --- Enabling -------------------------------------------------------------------------------

TEST_F(Panel, EnablingRules)
{
    const int s = AddShape();
    const int p = AddPicture();
    const int b = AddButton();
    struct Case {
        const char* name;
        std::function<void()> act;
        QStringList on, off;
        int edgeVisible; // -1 not checked
    };
    // The cases run in this order and build on each other: "image" clicks in the Fill category
    // that "fade" opened, and the last two go on from "rotate at 90".
    const Case cases[] = {
        {"fade",
            [&] {
                Select(ItemShape, s);
                ShowCategory(CategoryFill);
                panel->optFill_Click(1);
            },
            Keys({"pctColor2", "pctColor3", "imgDropper2", "cboFadeStyle"}),
            Keys({"pctColor1", "imgDropper1", "cmdChooseBackgroundImage", "chkTile"}), -1},
        {"image",
            [&] { panel->optFill_Click(2); },
            Keys({"cmdChooseBackgroundImage", "chkTile"}), Keys({"pctColor1", "pctColor2", "cboFadeStyle"}), -1},
        {"shadow off",
            [&] {
                ShowCategory(CategoryEffects);
                // Glow and transparency are switched on so that just the shadow's own controls end
                // up disabled.
                panel->chkGlow_Click(1);
                panel->chkFade_Click(1);
                panel->chkShadow_Click(0);
            },
            Keys({"lblIntensity", "Label6", "sldGlowIntensity", "pctColor6", "sldFade", "Image1_1", "Image1_2"}),
            Keys({"lblOffset", "lblShadowBlur", "sldShadowOffset", "sldShadowBlur"}), -1},
        {"border of a shape",
            [&] {
                // A shape can have a border but not a fancy edge, so the edge controls have to be
                // hidden.
                ShowCategory(CategoryBorder);
                panel->chkBorder_Click(1);
            },
            Keys({"pctColor4", "imgDropper4", "Label2_5", "Label4", "sldBorderSize"}), {}, 0},
        {"border of a picture",
            [&] {
                Select(ItemPicture, p);
                ShowCategory(CategoryBorder);
                // The border is off and the edge on, which shows that the two ticks govern their
                // controls separately.
                panel->chkBorder_Click(0);
                panel->chkEdge_Click(1);
            },
            Keys({"cmdChooseEdge"}), Keys({"pctColor4", "sldBorderSize", "Label4"}), 1},
        {"border of a button",
            [&] {
                Select(ItemButton, b);
                ShowCategory(CategoryBorder);
            },
            {}, {}, 0},
        {"rotate at 90",
            [&] {
                Select(ItemShape, s);
                ShowCategory(CategoryRotate);
                panel->chkRotate_Click(1);
                // Option 0 is 90 degrees; the box for a typed angle belongs to option 3 alone.
                panel->optRotate_Click(0);
            },
            Keys({"frmRotateDirection", "optRotateDirection0", "optRotate3"}), Keys({"txtRotateOther"}), -1},
        {"rotate other", [&] { panel->optRotate_Click(3); }, Keys({"txtRotateOther"}), {}, -1},
        {"rotate off", [&] { panel->chkRotate_Click(0); },
            {}, Keys({"txtRotateOther", "optRotate0", "optRotateDirection1", "frmRotateDirection"}), -1},
    };
    for (const Case& c : cases) {
        // Each case acts first and is checked at once, because the next one changes the same
        // enables.
        c.act();
        for (const QString& n : c.on)
            EXPECT_TRUE(panel->enables.Enabled(n)) << c.name << " " << n.toStdString();
        for (const QString& n : c.off)
            EXPECT_FALSE(panel->enables.Enabled(n)) << c.name << " " << n.toStdString();
        if (c.edgeVisible >= 0) {
            EXPECT_EQ(panel->enables.edgeVisible, c.edgeVisible == 1) << c.name;
        }
    }
    // A heading as the current row changes nothing.
    PanelEnables before = panel->enables;
    // Sets the row directly: ChooseRow would go on to a category below the heading, and the case
    // under test would not arise.
    panel->rows.CurrentRow = panel->rows.RowOfKey(QStringLiteral("HeadingAppearance"));
    // A changed value that would alter the enables if the rotation rules were applied here.
    panel->values.chkRotate = 1;
    panel->CheckSettingsEnables();
    EXPECT_EQ(panel->enables, before);
}

// --- Applying ---------------------------------------------------------------------------------

TEST_F(Panel, ApplyingWritesTheFieldsAndRendersWhatTheyNeed)
{
    const int p = AddPicture();
    const int t = AddText(QStringLiteral("Turn me"));
    const int b = AddButton();
    // A second picture, given to the button later so that its renders can be told from those of
    // the first one.
    const int bp = AddPicture(60, 40);
    struct Case {
        const char* name;
        std::function<void()> act;
        QStringList renders; // the render calls, in order
        std::function<void()> check;
    };
    // Picks out the calls that rebuild pictures, shapes and texts. Painting, highlighting,
    // positioning and the background are left out and checked where a case needs them.
    auto renderCalls = [this] {
        QStringList out;
        for (const QString& c : calls)
            if (c.startsWith(QLatin1String("Load")) || c.startsWith(QLatin1String("Apply"))
                || c.startsWith(QLatin1String("Draw")))
                out << c;
        return out;
    };
    const QString T = QString::number(t), P = QString::number(p);
    const Case cases[] = {
        {"background image tiled",
            [&] {
                // A leftover file name, to see that switching the background to an image clears
                // it.
                page.BackgroundFill.imageFilename = QStringLiteral("old.jpg");
                SelectBackground();
                panel->optFill_Click(2);
                panel->chkTile_Click(1);
            },
            {},
            [&] {
                EXPECT_EQ(page.BackgroundFill.fillType, FillImage);
                EXPECT_TRUE(page.BackgroundFill.imageTile);
                EXPECT_EQ(page.BackgroundFill.imageFilename, QString());
                // The background may be rebuilt at once or only marked for loading; either will
                // do.
                EXPECT_TRUE(page.NeedToLoadBackground || !CallsStartingWith(QStringLiteral("CreateBackground")).isEmpty());
            }},
        {"picture, transparency off and 0: effects only",
            [&] {
                Select(ItemPicture, p);
                ShowCategory(CategoryEffects);
                // Drops the calls made by selecting and opening the category, so that only the
                // slider's work is compared.
                calls.clear();
                // The transparency is off and stays at 0, so the picture itself need not be loaded
                // again; any amount above 0 needs that, as the next case shows.
                panel->sldFade_Change(0);
            },
            {QStringLiteral("ApplyPictureEffects ") + P}, [] {}},
        {"picture, an amount: rebuilt",
            [&] { panel->sldFade_Change(30); },
            {QStringLiteral("LoadPictureAtCorrectSize ") + P, QStringLiteral("ApplyPictureEffects ") + P},
            [&] { EXPECT_EQ(page.FrontPagePictures[size_t(p)].specialEffects.transparencyAmount, 30); }},
        {"picture, transparency on: rebuilt",
            [&] {
                // Back to 0 first, so that the rebuild can only come from the tick.
                panel->sldFade_Change(0);
                calls.clear();
                panel->chkFade_Click(1);
            },
            {QStringLiteral("LoadPictureAtCorrectSize ") + P, QStringLiteral("ApplyPictureEffects ") + P},
            [&] { EXPECT_TRUE(page.FrontPagePictures[size_t(p)].specialEffects.transparency); }},
        {"unturned text, Other 0: highlight only",
            [&] {
                Select(ItemText, t);
                ShowCategory(CategoryTextRotate);
                // The values are set directly and saved together. The click handlers would apply
                // each step by itself, and the text would be turned before the angle 0 was in
                // place.
                panel->values.chkRotate = 1;
                panel->values.optRotate = 3;
                panel->values.txtRotateOther = QStringLiteral("0");
                calls.clear();
                panel->SaveSettingsPanel();
            },
            {},
            [&] {
                const RotateInfo& r = page.FrontPageTexts[size_t(t)].rotate;
                EXPECT_TRUE(r.rotate);
                EXPECT_EQ(r.code, 3);
                // Turning by 0 degrees looks the same as no turning, so the fields are stored but
                // the text is not rendered.
                EXPECT_EQ(r.other, 0.0f);
                EXPECT_EQ(CallsStartingWith(QStringLiteral("SetHighlight")).size(), 1);
            }},
        {"a text turned 45",
            [&] { panel->txtRotateOther_Change(QStringLiteral("45")); clock.Advance(1500); },
            {QStringLiteral("LoadTextNew ") + T},
            [&] { EXPECT_GT(BoxPixels(ItemText, t).width(), 0); }},
        {"-30 gives 30 degrees",
            [&] {
                // The minus sign is dropped, so the stored angle is 30 and not 330.
                panel->txtRotateOther_Change(QStringLiteral("-30"));
                // A typed angle is applied after a pause of 1500 ms; without moving the clock
                // nothing would have been rendered yet.
                clock.Advance(1500);
            },
            {QStringLiteral("LoadTextNew ") + T},
            [&] { EXPECT_EQ(page.FrontPageTexts[size_t(t)].rotate.other, 30.0f); }},
        {"a picture's rotation removed: the box shrinks about its centre",
            [&] {
                Select(ItemPicture, p);
                ShowCategory(CategoryRotate);
                panel->chkRotate_Click(1);
                panel->optRotate_Click(3);
                panel->txtRotateOther_Change(QStringLiteral("30"));
                clock.Advance(1500);
                // The turning has made render calls as well; only those of the removal are
                // compared.
                calls.clear();
                panel->chkRotate_Click(0);
            },
            {QStringLiteral("LoadPictureAtCorrectSize ") + P, QStringLiteral("ApplyPictureEffects ") + P},
            [&] {
                const RotateInfo& r = page.FrontPagePictures[size_t(p)].rotate;
                // The record keeps the size from before the rotation, and the box has to return to
                // it.
                EXPECT_EQ(BoxPixels(ItemPicture, p), QSize(r.widthBeforeRotation, r.heightBeforeRotation));
            }},
        {"a Link button turns its text only",
            [&] {
                // A link button has only its text to turn, so the tick ends up in the text's
                // record.
                page.FrontPageButtons[size_t(b)].style = StyleLink;
                Select(ItemButton, b);
                ShowCategory(CategoryRotate);
                calls.clear();
                panel->chkRotate_Click(1);
            },
            {QStringLiteral("LoadTextNew %1").arg(page.FrontPageButtons[size_t(b)].text)},
            [&] {
                EXPECT_TRUE(page.FrontPageTexts[size_t(page.FrontPageButtons[size_t(b)].text)].rotate.rotate);
                EXPECT_FALSE(CallsStartingWith(QStringLiteral("PositionButtonStuff")).isEmpty());
                // The flag holds off positioning while the panel works. Left up, it would stop the
                // button's parts from following later changes.
                EXPECT_FALSE(editor->DontPositionButtonStuff);
            }},
        {"a button's transparency rebuilds its picture",
            [&] {
                page.FrontPageButtons[size_t(b)].style = StyleImage;
                page.FrontPageButtons[size_t(b)].picture = qint16(bp);
                // Clears the button's rotation, so that the transparency alone decides what is
                // rendered.
                page.FrontPageButtons[size_t(b)].rotate = RotateInfo();
                Select(ItemButton, b);
                ShowCategory(CategoryEffects);
                calls.clear();
                panel->chkFade_Click(1);
            },
            {QStringLiteral("LoadPictureAtCorrectSize %1").arg(bp), QStringLiteral("ApplyPictureEffects %1").arg(bp)},
            [] {}},
        {"an empty tool tip",
            [&] {
                ShowCategory(CategoryFunction);
                panel->txtToolTip_Change(QStringLiteral("  Hi "));
                // Checked here and not in the last step, because the empty tip set next replaces
                // it. The record holds the trimmed text, the control the same text padded with
                // three spaces before and two after.
                EXPECT_EQ(page.FrontPageButtons[size_t(b)].tooltip, QStringLiteral("Hi"));
                EXPECT_EQ(page.Control(ItemButton, b).toolTip, QStringLiteral("   Hi  "));
                panel->txtToolTip_Change(QString());
            },
            {},
            [&] {
                EXPECT_EQ(page.FrontPageButtons[size_t(b)].tooltip, QString());
                // An empty tip gets no padding; otherwise a blank tip would pop up over the
                // button.
                EXPECT_EQ(page.Control(ItemButton, b).toolTip, QString());
                // No entry in the list is saved as movie number 0, the reverse of what loading
                // does.
                panel->values.cboDVDMovieNumber = -1;
                panel->SaveSettingsPanel();
                EXPECT_EQ(page.FrontPageButtons[size_t(b)].dvdMovieNumber, 0);
            }},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so that a render left from the case before cannot satisfy this
        // one.
        calls.clear();
        c.act();
        EXPECT_EQ(renderCalls(), c.renders) << c.name;
        c.check();
    }
    // An error caught inside the panel would only be reported, so the reports have to be checked
    // as well.
    EXPECT_TRUE(reports.reports.empty());
}

TEST_F(Panel, FiveUnchangedRotationsKeepATextsSize)
{
    const int t = AddText(QStringLiteral("Turned"));
    Select(ItemText, t);
    ShowCategory(CategoryTextRotate);
    panel->chkRotate_Click(1);
    // A copy and not a reference, as the saves below write to the same record.
    const RotateInfo first = page.FrontPageTexts[size_t(t)].rotate;
    const QSize box = BoxPixels(ItemText, t);
    // Makes sure that the text was really rendered; comparing two empty sizes would prove nothing.
    ASSERT_GT(first.widthBeforeRotation, 20);
    // Each save works from the size before the rotation. If it took the turned box instead, the
    // text would change size from save to save.
    for (int i = 0; i < 5; ++i)
        panel->SaveSettingsPanel();
    EXPECT_EQ(page.FrontPageTexts[size_t(t)].rotate, first);
    EXPECT_EQ(BoxPixels(ItemText, t), box);
    // Turned off again: the box is the text's own, at least 1 pixel.
    panel->chkRotate_Click(0);
    // The box has to stay at least one pixel wide, since an empty one could not be seen or
    // selected.
    EXPECT_GE(BoxPixels(ItemText, t).width(), 1);
    EXPECT_FALSE(page.FrontPageTexts[size_t(t)].rotate.rotate);
}

TEST_F(Panel, TurningAPictureKeepsItsCentre)
{
    // Unequal sides, so that a quarter turn shows in the box: 100 x 40 becomes 40 x 100.
    const int p = AddPicture(100, 40);
    Select(ItemPicture, p);
    const QPointF centre = Centre(ItemPicture, p);
    const QSize before = BoxPixels(ItemPicture, p);
    ShowCategory(CategoryRotate);
    panel->chkRotate_Click(1); // 90 degrees
    EXPECT_EQ(BoxPixels(ItemPicture, p), before.transposed());
    // The box is placed again from its centre and new size; one pixel is allowed for rounding.
    EXPECT_NEAR(Centre(ItemPicture, p).x(), centre.x(), 1);
    EXPECT_NEAR(Centre(ItemPicture, p).y(), centre.y(), 1);
    panel->chkRotate_Click(0);
    // The way back gives exactly the old size, because it comes from the record and not from the
    // turned box.
    EXPECT_EQ(BoxPixels(ItemPicture, p), before);
    EXPECT_NEAR(Centre(ItemPicture, p).x(), centre.x(), 1);
}

// --- Controls ---------------------------------------------------------------------------------

TEST_F(Panel, ACancelledColourChangesNothing)
{
    const int s = AddShape();
    Select(ItemShape, s);
    ShowCategory(CategoryBorder);
    panel->chkBorder_Click(1);
    // Taken after the border was switched on, so the comparison covers the colour dialog alone.
    const QString before = PageText();
    calls.clear();
    undoPoints = 0;
    colors.QueueAnswer(std::nullopt);
    panel->pctColor_Click(4);
    // The dialog was opened once, on the border's present colour; only its answer was empty.
    EXPECT_EQ(colors.Initials(), QList<qint32> {page.FrontPageShapes[size_t(s)].border.color});
    EXPECT_EQ(PageText(), before);
    EXPECT_EQ(undoPoints, 0);
    EXPECT_TRUE(CallsStartingWith(QStringLiteral("EnableSaveButton")).isEmpty());

    colors.QueueAnswer(0x00FF00);
    panel->pctColor_Click(4);
    EXPECT_EQ(page.FrontPageShapes[size_t(s)].border.color, 0x00FF00);
    // Accepting a colour needs at least one undo point; the exact number is not fixed here.
    EXPECT_GE(undoPoints, 1);
    EXPECT_FALSE(CallsStartingWith(QStringLiteral("DrawShape")).isEmpty());
}

TEST_F(Panel, ADropperOfTheSameColourStillTakesAnUndoPoint)
{
    const int s = AddShape();
    Select(ItemShape, s);
    ShowCategory(CategoryFill);
    undoPoints = 0;
    calls.clear();
    // The colour is already the one shown, yet it is applied like a new one: one undo point, one
    // drawing and one repaint.
    EXPECT_TRUE(panel->SelectColor(1, false));
    EXPECT_EQ(undoPoints, 1);
    EXPECT_EQ(CallsStartingWith(QStringLiteral("DrawShape")).size(), 1);
    EXPECT_EQ(CallsStartingWith(QStringLiteral("Paint")).size(), 1);
}

TEST_F(Panel, ThreeKeystrokesWithinTheDelayRenderOnce)
{
    const int t = AddText(QStringLiteral("x"));
    Select(ItemText, t);
    calls.clear();
    undoPoints = 0;
    // Every keystroke starts the delay of 1500 ms afresh. The last one comes at 1000 ms, so the
    // text is rendered at 2500 ms and not at 1500.
    panel->txtText_Change(QStringLiteral("a"));
    clock.Advance(500);
    panel->txtText_Change(QStringLiteral("ab"));
    clock.Advance(500);
    panel->txtText_Change(QStringLiteral("abc"));
    // The record and the object list follow each keystroke at once; only the rendering and the
    // undo point wait.
    EXPECT_EQ(page.FrontPageTexts[size_t(t)].text.text, QStringLiteral("abc"));
    EXPECT_EQ(CallsStartingWith(QStringLiteral("ObjectList ")).last(), QStringLiteral("ObjectList abc"));
    clock.Advance(1499);
    EXPECT_TRUE(CallsStartingWith(QStringLiteral("LoadTextNew")).isEmpty());
    EXPECT_EQ(undoPoints, 0);
    // Each keystroke lights the save button without an undo point, so the three letters later
    // become one step to undo.
    EXPECT_EQ(CallsStartingWith(QStringLiteral("EnableSaveButton 1 0")).size(), 3);
    clock.Advance(1);
    EXPECT_EQ(CallsStartingWith(QStringLiteral("LoadTextNew")), QStringList {QStringLiteral("LoadTextNew %1").arg(t)});
    EXPECT_EQ(undoPoints, 1);
    // Shows that the delay fires once and does not repeat.
    clock.Advance(5000);
    EXPECT_EQ(CallsStartingWith(QStringLiteral("LoadTextNew")).size(), 1);

    // The text colour waits too; bold renders at once.
    colors.QueueAnswer(0x0000FF);
    // The count stays at 1 until the delay has passed, then goes to 2.
    panel->pctColor_Click(5);
    EXPECT_EQ(CallsStartingWith(QStringLiteral("LoadTextNew")).size(), 1);
    clock.Advance(1500);
    EXPECT_EQ(CallsStartingWith(QStringLiteral("LoadTextNew")).size(), 2);
    panel->chkBold_Click(0);
    EXPECT_EQ(CallsStartingWith(QStringLiteral("LoadTextNew")).size(), 3);
    EXPECT_FALSE(page.FrontPageTexts[size_t(t)].text.bold);
    // Bold rendered at once, and nothing may be left waiting that would render the same text a
    // second time.
    EXPECT_FALSE(panel->TextUpdatePending());
}

TEST_F(Panel, UntickingFillEntireScreenGreysTheBackAndHidesItsDropper)
{
    page.backAreaColor = 0x102030;
    // Loads the page's options into the panel, which has to happen before the colour's tick is
    // used.
    panel->ShowPageOptions();
    SelectBackground();
    ShowCategory(CategoryOtherOptions);
    EXPECT_FALSE(panel->enables.Enabled(QStringLiteral("imgDropper0")));
    panel->chkBackgroundAreaColor_Click(1);
    EXPECT_EQ(calls.last(), QStringLiteral("EnableSaveButton 1 1"));
    // The stored colour is used as soon as the option is on; both sides write the number in
    // decimal.
    EXPECT_EQ(CallsStartingWith(QStringLiteral("BackColor")).last(), QStringLiteral("BackColor %1").arg(0x102030));
    EXPECT_TRUE(panel->enables.Enabled(QStringLiteral("imgDropper0")));
    panel->chkBackgroundAreaColor_Click(0);
    // Middle grey, with 128 in each of the three colour bytes, which makes 8421504.
    EXPECT_EQ(CallsStartingWith(QStringLiteral("BackColor")).last(),
        QStringLiteral("BackColor %1").arg(128 + 256 * 128 + 65536 * 128));
    EXPECT_FALSE(panel->enables.Enabled(QStringLiteral("imgDropper0")));
    EXPECT_FALSE(panel->enables.Enabled(QStringLiteral("pctColor0")));
    EXPECT_EQ(page.chkBackgroundAreaColor, 0);
    panel->chkRoundCorners_Click(1);
    EXPECT_EQ(page.chkRoundCorners, 1);
}

TEST_F(Panel, ToSwapsTheFadeColoursAndRebuildsTheBackground)
{
    page.BackgroundFill.fillType = FillFade;
    page.BackgroundFill.fadeFrom = 1;
    page.BackgroundFill.fadeTo = 2;
    SelectBackground();
    calls.clear();
    panel->Label24_Click();
    EXPECT_EQ(page.BackgroundFill.fadeFrom, 2);
    EXPECT_EQ(page.BackgroundFill.fadeTo, 1);
    // The panel's own colour boxes have to be swapped along with the record, or the next save
    // would swap the colours back.
    EXPECT_EQ(panel->values.pctColor[2], 2);
    // Both colours change, but the background is rebuilt and painted just once.
    EXPECT_EQ(CallsStartingWith(QStringLiteral("CreateBackground")).size(), 1);
    EXPECT_EQ(CallsStartingWith(QStringLiteral("Paint")).size(), 1);
}

TEST_F(Panel, ARotationDragWritesBackOnlyAtMouseUp)
{
    const int s = AddShape();
    Select(ItemShape, s);
    // The panel learns of the drag through Rotating(), so the flag has to be up before the rotate
    // panel is shown.
    editor->rotating = true;
    panel->ShowRotatePanel(ItemShape);
    EXPECT_EQ(Category(), CategoryRotate);
    EXPECT_EQ(panel->values.chkRotate, 1);
    // A dragged angle can be any number, so the panel switches to the option with the typed angle.
    EXPECT_EQ(panel->values.optRotate, 3);
    calls.clear();
    const int undoPointsBefore = undoPoints;
    panel->ShowRotation(QStringLiteral("30.0"), false);
    // These handlers also run when the drag itself updates the controls, so during a drag they
    // must not save or start a delayed update.
    panel->txtRotateOther_Change(QStringLiteral("31.0"));
    panel->optRotateDirection_Click(1);
    panel->chkRotate_Click(1);
    // Twice the typing delay, so an update that had been started by mistake would have come
    // through by now.
    clock.Advance(3000);
    // While the drag lasts the canvas draws the turning shape itself: the
    // panel neither writes the angle back nor redraws the shape.
    EXPECT_FALSE(page.FrontPageShapes[size_t(s)].rotate.rotate);
    EXPECT_TRUE(CallsStartingWith(QStringLiteral("DrawShape")).isEmpty());
    EXPECT_TRUE(CallsStartingWith(QStringLiteral("Paint")).isEmpty());
    EXPECT_TRUE(CallsStartingWith(QStringLiteral("EnableSaveButton")).isEmpty());
    EXPECT_EQ(undoPoints, undoPointsBefore);
    // The flag has to be down before the panel is applied, as saving is held back while it is up.
    editor->rotating = false;
    panel->ShowRotation(QStringLiteral("30.0"), true);
    panel->ApplyRotationPanel();
    const RotateInfo& r = page.FrontPageShapes[size_t(s)].rotate;
    EXPECT_TRUE(r.rotate);
    EXPECT_EQ(r.code, 3);
    // The angle shown at mouse-up wins over the 31.0 from the middle of the drag.
    EXPECT_EQ(r.other, 30.0f);
    // The direction clicked during the drag stayed in the panel and is written now with the rest.
    EXPECT_EQ(r.direction, 1);
}

TEST_F(Panel, ATypedAngleThenAClickElsewhereTurnsTheFirstObject)
{
    const int a = AddShape();
    const int b = AddShape();
    Select(ItemShape, a);
    ShowCategory(CategoryRotate);
    panel->chkRotate_Click(1);
    panel->optRotate_Click(3);
    panel->txtRotateOther_Change(QStringLiteral("60"));
    EXPECT_TRUE(panel->RotateUpdatePending());
    // Selecting another object first applies the waiting angle to the object it was typed for;
    // otherwise it would be lost or land on the new one.
    Select(ItemShape, b);
    EXPECT_FALSE(panel->RotateUpdatePending());
    EXPECT_EQ(page.FrontPageShapes[size_t(a)].rotate.other, 60.0f);
    EXPECT_FALSE(page.FrontPageShapes[size_t(b)].rotate.rotate);
    // Goes past the delay to show that no late update reaches the second shape.
    clock.Advance(3000);
    EXPECT_FALSE(page.FrontPageShapes[size_t(b)].rotate.rotate);
    EXPECT_EQ(Category(), CategoryRotate);
    // Rotate stays open, but its tick now comes from the second shape's record.
    EXPECT_EQ(panel->values.chkRotate, 0);
}

TEST_F(Panel, TextPositionDragsMoveLiveWithOneUndoPointOnRelease)
{
    const int b = AddButton();
    Select(ItemButton, b);
    ShowCategory(CategoryTextPosition);
    const int text = page.FrontPageButtons[size_t(b)].text;
    // Copied before the drag, as the control's position changes with each step.
    const float left = page.Control(ItemText, text).left;
    calls.clear();
    undoPoints = 0;
    // Scroll events are the drag in progress: they move the text at once and take no undo point.
    panel->sldTextOrientationHoriz_Scroll(30);
    panel->sldTextOrientationHoriz_Scroll(20);
    EXPECT_EQ(undoPoints, 0);
    EXPECT_EQ(CallsStartingWith(QStringLiteral("PositionButtonStuff")).size(), 2);
    // 20 is left of the starting position, so the text itself has moved and not only the slider.
    EXPECT_LT(page.Control(ItemText, text).left, left);
    // Change is the release of the slider, and it makes the whole drag a single step to undo.
    panel->sldTextOrientationHoriz_Change(20);
    EXPECT_EQ(undoPoints, 1);
    EXPECT_EQ(page.FrontPageButtons[size_t(b)].textCenterX, 20.0f);
}

TEST_F(Panel, PageSoundsTakeTheRecordingFormatWhenTheirRowOpens)
{
    // The converter refuses MP3 (and logs why); another format is converted.
    const QString data = QStringLiteral(CV_SOUND_TEST_DATA "/");
    // With 0 a WMA file becomes Ogg Vorbis when its row is opened, and the source file is removed.
    Preferences.AudioRecordingFormat = 0;
    ASSERT_TRUE(QFile::copy(data + QStringLiteral("voice.wma"), Work(QStringLiteral("Welcome.wma"))));
    SelectBackground();
    ShowCategory(CategoryWelcomeSound);
    EXPECT_TRUE(QFile::exists(Work(QStringLiteral("Welcome.ogg"))));
    EXPECT_FALSE(QFile::exists(Work(QStringLiteral("Welcome.wma"))));
    EXPECT_EQ(attached.last(), QStringLiteral("Welcome.*"));

    // A WAV file stays as it is under the same setting.
    ASSERT_TRUE(QFile::copy(data + QStringLiteral("voice.wav"), Work(QStringLiteral("BackgroundMusic.wav"))));
    ShowCategory(CategoryBackgroundMusic);
    EXPECT_TRUE(QFile::exists(Work(QStringLiteral("BackgroundMusic.wav"))));
    EXPECT_FALSE(QFile::exists(Work(QStringLiteral("BackgroundMusic.ogg"))));

    // With PCM WAV, the Ogg Vorbis welcome sound becomes a WAV.
    Preferences.AudioRecordingFormat = 1;
    ShowCategory(CategoryWelcomeSound);
    EXPECT_TRUE(QFile::exists(Work(QStringLiteral("Welcome.wav"))));
    EXPECT_FALSE(QFile::exists(Work(QStringLiteral("Welcome.ogg"))));
    // One for each of the three sound rows opened; selecting the background alone attaches
    // nothing.
    EXPECT_EQ(attached.size(), 3);
}

// --- Undo -------------------------------------------------------------------------------------

TEST_F(Panel, EachUndoRestoresThePageTheFilesAndThePanelBeforeIt)
{
    // Connected before the button is added, so that the canvas already works with the history.
    BindUndo();
    const int b = AddButton();
    ASSERT_GE(b, 0);
    // Starts the history afresh after the button was added; the point saved next is the state that
    // the first undo leads back to.
    undo->Reset();
    undo->SaveUndoPoint();
    Select(ItemButton, b);
    auto files = [this] {
        // Lists only the files directly in the folder, sorted by name so that two lists can be
        // compared.
        QStringList names = QDir(dir.path()).entryList(QDir::Files, QDir::Name);
        return names;
    };
    struct State {
        QString text;
        QStringList files;
        int category;
        PanelValues values;
    };
    // Each action has to add exactly one undo level, even the third, which changes both the font
    // size and the weight.
    const std::function<void()> actions[] = {
        [&] {
            ShowCategory(CategoryFill);
            panel->optFill_Click(1);
        },
        [&] {
            ShowCategory(CategoryEffects);
            panel->sldShadowOffset_Change(6);
        },
        [&] {
            ShowCategory(CategoryText);
            panel->cboFontSize_Click(QStringLiteral("28"));
            panel->chkBold_Click(0);
        },
        [&] {
            ShowCategory(CategoryRotate);
            panel->chkRotate_Click(1);
        },
        [&] { panel->optRotate_Click(3); },
        [&] {
            ShowCategory(CategoryTextPosition);
            panel->sldTextOrientationHoriz_Change(30);
        },
        [&] { panel->sldTextOrientationVert_Change(70); },
    };
    auto run = [&] {
        QList<State> states;
        for (const auto& act : actions) {
            const qsizetype levels = undo->PaintUndo.size();
            const int category = Category();
            // Saved before the action runs, so entry i is the page that undoing action i has to
            // restore.
            states.append({PageText(), files(), category, panel->values});
            act();
            EXPECT_EQ(undo->PaintUndo.size(), levels + 1);
        }
        // Adds the page after the last action: seven actions give eight states.
        states.append({PageText(), files(), Category(), panel->values});
        return states;
    };
    const QList<State> first = run();
    EXPECT_NE(first.first().text, first.last().text);
    // Starts at the state before the last action, index 6 of 8, and goes down to 0 with one undo
    // per step.
    for (qsizetype i = first.size() - 2; i >= 0; --i) {
        undo->mnuUndo_Click();
        EXPECT_EQ(WholeTwips(PageText()), WholeTwips(first[i].text)) << i;
        EXPECT_EQ(files(), first[i].files) << i;
        // The panel shows the restored records of its category.
        PanelValues expected = panel->values;
        PanelEnables ignored;
        // Fills a copy of the panel's values straight from the restored records. Fields that
        // belong to other categories keep the copied value, so only those of the current category
        // are really compared.
        FillPanelValues(page, panel->Target(), Category(), expected, ignored);
        EXPECT_EQ(panel->values, expected) << i;
    }
    // The run had moved this slider to 30; the undo steps have brought it back to the middle.
    EXPECT_EQ(panel->values.sldTextOrientationHoriz, 50);
    // Runs the same actions on the undone page. A field or file that the undo had left behind
    // would make the page texts differ from the first run.
    const QList<State> second = run();
    ASSERT_EQ(second.size(), first.size());
    for (qsizetype i = 0; i < first.size(); ++i)
        EXPECT_EQ(WholeTwips(second[i].text), WholeTwips(first[i].text)) << i;
}

} // namespace
