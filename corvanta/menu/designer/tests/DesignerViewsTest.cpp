// The view switches over a real compositor and canvas editor: their stored
// settings, their tool pictures and tips, the hidden buttons' side effects,
// and the two blinks on a fake clock; then closing and the DVD menu
// hand-off.
#include "AppInfo.h"
#include "CanvasEditor.h"
#include "DesignerClose.h"
#include "DesignerFixture.h"
#include "DesignerViews.h"
#include "DvdMenuHandOff.h"
#include "FakeCanvasHost.h"
#include "FakeClock.h"
#include "FakeRenderHost.h"
#include "ObjectRenderers.h"
#include "PageCompositor.h"
#include "ToolbarHost.h"
#include "mdlToolbar.h"
#include "mdlImageFile.h"

#include <QTemporaryDir>

using namespace cv::menu;

namespace {

// Keeps the last state it was given. The picture key comes from FakeToolbar, and the tag and tip
// from FakeViewsHost.
struct FakeTool final : cv::ToolbarButton {
    explicit FakeTool(QString n) : name(std::move(n)) { }
    QString ToolbarName() const override { return name; }
    QString ToolbarTag() const override { return tag; }
    bool ToolbarEnabled() const override { return enabled; }
    void SetToolbarEnabled(bool e) override { enabled = e; }
    QString name, tag, picture, tip;
    bool enabled = true;
};

struct FakeToolbar final : cv::ToolbarHost {
    void ShowToolbarPicture(cv::ToolbarButton& button, const QString& key, bool) override
    {
        // The cast holds only because every button in these tests is a FakeTool; another kind of
        // button must not be passed to this toolbar.
        static_cast<FakeTool&>(button).picture = key;
        shown << key;
    }
    QStringList shown;
};

// Passes highlighting, resetting and enabling on to the real mdlToolbar functions, so the picture
// keys checked below are the ones that code builds. Everything else is only recorded, either as a
// value or as an entry in calls, where the order counts.
struct FakeViewsHost final : DesignerViewsHost {
    explicit FakeViewsHost(cv::ToolbarHost& t) : toolbar(t) { }
    cv::ToolbarHost& toolbar;
    void HighlightTool(cv::ToolbarButton& tool, bool force) override
    {
        mdlToolbar::HighlightToolbarButton(toolbar, tool, force);
    }
    void ResetTool(cv::ToolbarButton& tool) override { mdlToolbar::ResetToolbarButton(toolbar, tool); }
    void DrawToolNormal(cv::ToolbarButton& tool) override
    {
        // Unhighlighting takes no button and works on the one the toolbar has marked, so the tool
        // is marked first. Highlighting by force and then removing it leaves the normal picture
        // and no marked button.
        toolbar.tbHighlightedButton = &tool;
        mdlToolbar::HighlightToolbarButton(toolbar, tool, true);
        mdlToolbar::UnhighlightToolbarButton(toolbar);
    }
    void EnableTool(cv::ToolbarButton& tool, bool enabled) override
    {
        mdlToolbar::EnableToolbarButton(toolbar, tool, enabled);
    }
    void SetToggleChecked(DesignerToggle t, bool c) override { checked[int(t)] = c; }
    void SetToolTag(cv::ToolbarButton& tool, const QString& tag) override { static_cast<FakeTool&>(tool).tag = tag; }
    void SetToolTip(cv::ToolbarButton& tool, const QString& tip) override { static_cast<FakeTool&>(tool).tip = tip; }
    void ShowObjectListPane(bool v) override { pane = v; }
    void StartPainting() override { ++paints; }
    FrontPageItemType SelectionKind() const override { return selection; }
    void SelectBackground() override
    {
        // The selection really changes here, so a later SelectionKind reports the background just
        // as the real designer would.
        selection = ItemBackground;
        calls << QStringLiteral("SelectBackground");
    }
    void ShowLockBlinkPicture() override { calls << QStringLiteral("blink"); }
    void PaintSettingsArea(bool blink) override { calls << (blink ? QStringLiteral("bar blink") : QStringLiteral("bar")); }
    // Indexed by the value of DesignerToggle, so the array must grow with that enumeration.
    bool checked[5] {};
    bool pane = false;
    int paints = 0;
    FrontPageItemType selection = ItemBackground;
    QStringList calls;
};

// Builds the real compositor and editor over fake hosts. The order of the members matters: each
// one is given references to those above it, and views comes last so that it is destroyed before
// the compositor, editor and host it works on.
class DesignerViewsFixture : public DesignerFixture {
protected:
    QTemporaryDir dir;
    MenuPage page;
    FakeRenderHost renderHost;
    ObjectRenderers renderers {page, renderHost};
    PageCompositor compositor {page, renderers};
    FakeCanvasHost canvasHost;
    CanvasEditor editor {page, compositor, canvasHost};
    FakeToolbar toolbar;
    FakeTool lock {"pctLock"}, grid {"pctGrid"}, guide {"pctCDGuide"}, hide {"pctHideButtons"},
        list {"pctViewObjectList"}, button {"pctButton"};
    FakeViewsHost host {toolbar};
    cv::FakeClock clock;
    std::unique_ptr<DesignerViews> views;

    void SetUp() override
    {
        // Runs first so that the settings store in memory is in place before any view setting is
        // read or written.
        DesignerFixture::SetUp();
        // The closing slash is needed because file names are appended to this folder directly.
        renderers.workingFolder = dir.path() + QLatin1Char('/');
        // Sizes are in units of 15 to the pixel, and the form is 8 pixels larger than the page
        // each way: a page of 320 x 240 gives 4920 x 3720.
        page.formWidth = float((320 + 8) * 15);
        page.formHeight = float((240 + 8) * 15);
        page.NeedToCreateBackground = true;
        views = std::make_unique<DesignerViews>(compositor, editor,
            DesignerToggleTools {&lock, &grid, &guide, &hide, &list, &button}, host);
    }
    static QString Stored(const char* key)
    {
        return cv::Settings().read(App::Title(), App::Title(), QString::fromLatin1(key)).value_or(QStringLiteral("<none>"));
    }
};

} // namespace

TEST_F(DesignerViewsFixture, NothingStoredShowsGridAndListUnlocked)
{
    views->LoadViewSettings();
    EXPECT_TRUE(compositor.ShowGrid);
    EXPECT_TRUE(views->ShowObjectList);
    EXPECT_FALSE(editor.LockStuff);
    EXPECT_TRUE(host.pane);
    EXPECT_EQ(grid.picture, QStringLiteral("pctGrid_Normal_On"));
    EXPECT_EQ(list.picture, QStringLiteral("pctViewObjectList_Normal_On"));
    EXPECT_EQ(lock.picture, QStringLiteral("pctLock_Normal"));
    // Drawing the starting pictures must not leave a tool marked as if the mouse were over it.
    EXPECT_EQ(toolbar.tbHighlightedButton, nullptr);
}

TEST_F(DesignerViewsFixture, StoredSettingsAreReadBack)
{
    // Each value is the opposite of its default, so a key that was not read back would show up.
    StoreViewSetting(kShowGridKey, false);
    StoreViewSetting(kLockObjectsKey, true);
    StoreViewSetting(kViewObjectListKey, false);
    views->LoadViewSettings();
    EXPECT_FALSE(compositor.ShowGrid);
    EXPECT_TRUE(editor.LockStuff);
    EXPECT_FALSE(views->ShowObjectList);
    EXPECT_FALSE(host.pane);
    EXPECT_EQ(lock.picture, QStringLiteral("pctLock_Normal_On"));
}

TEST_F(DesignerViewsFixture, GridFromTheMenuShowsNormalFromTheToolHover)
{
    StoreViewSetting(kShowGridKey, false);
    views->LoadViewSettings();
    views->ClickGrid(false);
    EXPECT_TRUE(compositor.ShowGrid);
    EXPECT_EQ(grid.picture, QStringLiteral("pctGrid_Normal_On"));
    EXPECT_EQ(Stored(kShowGridKey), QStringLiteral("True"));
    EXPECT_TRUE(host.checked[int(DesignerToggle::Grid)]);
    // From the stored off state the three clicks give on, off and on, so the grid ends shown. The
    // argument true stands for a click on the tool itself, with the mouse still over it, hence the
    // "Hi" picture. The three paints also show that loading the settings paints nothing.
    views->ClickGrid(true);
    views->ClickGrid(true);
    EXPECT_EQ(grid.picture, QStringLiteral("pctGrid_Hi_On"));
    EXPECT_EQ(host.paints, 3);
}

TEST_F(DesignerViewsFixture, HidingTheListStoresFalseAndPaintsNothing)
{
    views->LoadViewSettings();
    views->ClickViewObjectList(false);
    EXPECT_FALSE(host.pane);
    EXPECT_EQ(Stored(kViewObjectListKey), QStringLiteral("False"));
    // The pane lies outside the page, so switching it needs no new painting.
    EXPECT_EQ(host.paints, 0);
    EXPECT_EQ(list.picture, QStringLiteral("pctViewObjectList_Normal"));
}

TEST_F(DesignerViewsFixture, HidingButtonsWithOneSelectedShowsTheBackground)
{
    views->LoadViewSettings();
    // A hidden button cannot stay selected, so the switch must move the selection to the
    // background and disable the Button tool.
    host.selection = ItemButton;
    views->ClickHideButtons(true);
    EXPECT_TRUE(compositor.HideButtons);
    EXPECT_EQ(host.selection, ItemBackground);
    EXPECT_TRUE(host.calls.contains(QStringLiteral("SelectBackground")));
    EXPECT_FALSE(button.enabled);
    EXPECT_EQ(button.picture, QStringLiteral("pctButton_Disabled"));
    // The tip names what the next click will do and so changes with each click.
    EXPECT_EQ(hide.tip, QStringLiteral(" Show Buttons "));
    EXPECT_EQ(hide.picture, QStringLiteral("pctHideButtons_Hi_On"));
    // Hiding is temporary and leaves nothing in the settings, unlike the grid, the lock and the
    // list.
    EXPECT_EQ(Stored("Hide Buttons"), QStringLiteral("<none>"));
    views->ClickHideButtons(false);
    EXPECT_TRUE(button.enabled);
    EXPECT_EQ(hide.tip, QStringLiteral(" Temporarily Hide Buttons (useful for making CD labels, etc) "));
}

TEST_F(DesignerViewsFixture, GuideIsBuiltOnceAndLockIsStored)
{
    views->LoadViewSettings();
    // Loading leaves the guide without an image; the first click that shows it builds one.
    EXPECT_FALSE(compositor.leadCDGuide.HasImage());
    views->ClickCDGuide(false);
    EXPECT_TRUE(compositor.ShowCDGuide);
    EXPECT_TRUE(compositor.leadCDGuide.HasImage());
    views->ClickLock(true);
    EXPECT_TRUE(editor.LockStuff);
    EXPECT_EQ(Stored(kLockObjectsKey), QStringLiteral("True"));
    EXPECT_EQ(lock.picture, QStringLiteral("pctLock_Hi_On"));
}

TEST_F(DesignerViewsFixture, LockBlinkFlashesTwiceThenStops)
{
    views->LoadViewSettings();
    clock.Advance(500); // the first tick only draws the normal look and stops
    EXPECT_FALSE(views->LockBlinkRunning());
    // Drops what loading and the first tick recorded, so the counts below belong to the blink
    // alone.
    host.calls.clear();
    views->StartLockBlink();
    EXPECT_TRUE(views->LockBlinkRunning());
    views->StartLockBlink(); // no restart while it runs
    clock.Advance(2000);
    EXPECT_EQ(host.calls.count(QStringLiteral("blink")), 2);
    EXPECT_FALSE(views->LockBlinkRunning());
    EXPECT_EQ(lock.picture, QStringLiteral("pctLock_Normal"));
    // More time after the end shows that the timer has stopped and is not just between two
    // flashes.
    clock.Advance(2000);
    EXPECT_EQ(host.calls.count(QStringLiteral("blink")), 2);
}

TEST_F(DesignerViewsFixture, BarBlinksOverFourTicks)
{
    views->LoadViewSettings();
    clock.Advance(500);
    host.calls.clear();
    views->BlinkBar();
    // Runs past the end of the blink, so a fifth painting would appear in the list.
    clock.Advance(2500);
    EXPECT_EQ(host.calls, (QStringList {"bar blink", "bar", "bar blink", "bar"}));
    EXPECT_FALSE(views->BarBlinkRunning());
}

TEST_F(DesignerFixture, CloseAsksAsTheStateNeeds)
{
    using A = cv::PromptAnswer;
    struct Row {
        const char* name;
        bool cancelOpen, dirty;
        int mode;
        bool preparer;
        QList<A> answers;
        bool saveWorks, prepareFails;
        bool refused;
        QStringList texts;
    };
    const QString save = QStringLiteral("Save changes?");
    const QString dvd = QStringLiteral("Prepare your DVD menu for burning?\r\n\r\n"
                                       "(The DVD menu must be prepared for changes to show up on your Video DVD.");
    // The rows follow the order of the decisions. A cancelled open closes at once, even with
    // changes in mode 2. Otherwise unsaved changes are asked about first, where Cancel or a failed
    // save keeps the designer open, and only then does mode 2 with a preparer ask about the DVD
    // menu. "prepared closes" goes through both questions, while "cancel keeps, no DVD" stops
    // after the first.
    const Row rows[] = {
        {"unchanged 0", false, false, 0, true, {}, true, false, false, {}},
        {"unchanged 1", false, false, 1, true, {}, true, false, false, {}},
        {"unchanged 3", false, false, 3, true, {}, true, false, false, {}},
        {"unchanged 2 asks DVD", false, false, 2, true, {A::No}, true, false, false, {dvd}},
        {"2 without preparer", false, false, 2, false, {}, true, false, false, {}},
        {"cancel keeps, no DVD", false, true, 2, true, {A::Cancel}, true, false, true, {save}},
        {"yes saves", false, true, 0, true, {A::Yes}, true, false, false, {save}},
        {"failed save keeps", false, true, 0, true, {A::Yes}, false, false, true, {save}},
        {"no closes", false, true, 0, true, {A::No}, true, false, false, {save}},
        {"missing movie keeps", false, false, 2, true, {A::Yes}, true, true, true, {dvd}},
        {"prepared closes", false, true, 2, true, {A::No, A::Yes}, true, false, false, {save, dvd}},
        {"cancelled open", true, true, 2, true, {}, true, false, false, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Each row has its own prompt, so the texts compared below are those of this row only.
        cv::FakePrompt p;
        for (A a : r.answers)
            p.QueueAnswer(a);
        int saves = 0;
        CloseRequest req;
        req.cancelDesignerOpen = r.cancelOpen;
        req.saveEnabled = r.dirty;
        req.designerMode = r.mode;
        req.canPrepareDvd = r.preparer;
        req.save = [&] {
            ++saves;
            return r.saveWorks;
        };
        // The two callbacks have opposite senses: true from save means it worked, while true from
        // prepareDvd means that the close must be refused.
        req.prepareDvd = [&] { return r.prepareFails; };
        EXPECT_EQ(RefuseClose(req), r.refused);
        EXPECT_EQ(p.Texts(), r.texts);
        // A first answer of Yes belongs to the save question only when there are changes; in
        // "missing movie keeps" it answers the DVD question instead. For a row without answers,
        // value(0) gives a default answer where plain indexing would run past the end.
        EXPECT_EQ(saves, r.answers.value(0) == A::Yes && r.dirty ? 1 : 0);
        if (!r.texts.isEmpty() && r.texts[0] == save) {
            EXPECT_EQ(p.Requests()[0].title, QStringLiteral("Exit"));
            EXPECT_EQ(p.Requests()[0].buttons, cv::PromptButtons::YesNoCancel);
            EXPECT_EQ(p.Requests()[0].icon, cv::PromptIcon::Exclamation);
        }
    }
}

TEST_F(DesignerViewsFixture, HandOffGivesTheSavedBitmapBoxesKeysNumbersAndMusic)
{
    // 728 * 15 gives a form whose page is 720 x 480, the size expected of the bitmap below.
    page.formWidth = float((720 + 8) * 15);
    page.formHeight = float((480 + 8) * 15);
    page.BackgroundFill = {FillSolid, cv::MakeRgbLong(20, 40, 90), 4001, 0, 0, false, {}};
    for (int b = 0; b < 2; ++b) {
        // The shape and its button share one rectangle. In pixels the first is at 100, 200 and the
        // second at 400, 210, both 150 x 70, so they do not overlap and every point belongs to one
        // button at most.
        CanvasControl& s = page.LoadControl(ItemShape, b);
        CanvasControl& c = page.LoadControl(ItemButton, b);
        c.left = s.left = float((100 + 300 * b) * 15);
        c.top = s.top = float((200 + 10 * b) * 15);
        c.width = s.width = 150 * 15;
        c.height = s.height = 70 * 15;
        page.LoadBitmaps(ItemShape, b);
        ShapeInfo& shape = page.FrontPageShapes[size_t(b)];
        shape.shape = 2001;
        shape.fill.fillType = FillSolid;
        shape.fill.solidColor = cv::MakeRgbLong(200, 120 + 50 * b, 40);
        shape.partOfButton = true;
        renderers.DrawShape(b);
        CanvasControl& label = page.LoadControl(ItemText, b);
        label.left = c.left + 20 * 15;
        label.top = c.top + 20 * 15;
        page.LoadBitmaps(ItemText, b);
        page.FrontPageTexts[size_t(b)].text.text = QStringLiteral("Movie %1").arg(b + 1);
        page.FrontPageTexts[size_t(b)].text.size = 14;
        page.FrontPageTexts[size_t(b)].partOfButton = true;
        renderers.LoadTextNew(b);
        ButtonInfo& info = page.FrontPageButtons[size_t(b)];
        // The button refers to its parts by index; -1 for the picture means it has none.
        info.shape = qint16(b);
        info.picture = -1;
        info.text = qint16(b);
        info.style = StyleShape;
        info.function = 9;
        info.functionInfo = QStringLiteral("FILES00000001\\movie%1.mpg").arg(b + 1);
        // The numbers run against the indexes, 2 for button 0 and 1 for button 1, so a hand-off
        // that derived them from the order would fail.
        info.dvdMovieNumber = quint8(2 - b);
        page.PaintButtonsOrder << b;
    }
    // Both are switched on before the hand-off so that it has something to leave out of its
    // bitmap.
    compositor.ShowGrid = true;
    compositor.ShowCDGuide = true;
    compositor.StartPainting();
    cv::testing::WriteBytes(renderers.workingFolder + QStringLiteral("BackgroundMusic.ogg"), "ogg");

    const DvdMenuHandOff h = BuildDvdMenuHandOff(page, compositor, renderers.workingFolder, false);
    ASSERT_EQ(h.page.size(), QSize(720, 480));
    ASSERT_EQ(h.buttons.size(), 2);
    EXPECT_EQ(h.buttons[0], (DvdMenuButton {0, QRect(100, 200, 150, 70), "FILES00000001\\movie1.mpg", 2}));
    EXPECT_EQ(h.buttons[1], (DvdMenuButton {1, QRect(400, 210, 150, 70), "FILES00000001\\movie2.mpg", 1}));
    EXPECT_EQ(h.backgroundMusic, renderers.workingFolder + QStringLiteral("BackgroundMusic.ogg"));
    // The bitmap is the one a save encodes: no grid, no guide.
    compositor.ShowGrid = false;
    compositor.ShowCDGuide = false;
    compositor.SetPaintingForSave(true);
    compositor.PaintFrontPage(true, QString());
    // Brought to one pixel format, because the comparison is meant to be about the pixels and not
    // about how each image stores them.
    const QImage saved = compositor.leadPaint.ImageAsPicture().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(h.page, saved);
    ASSERT_FALSE(h.buttonMap.isNull());
    EXPECT_TRUE(reports.reports.empty());
    // The red value in the map is the index of the button. The first two points are the centres of
    // the rectangles, 100 + 75 by 200 + 35 and 400 + 75 by 210 + 35. The point at 10, 10 lies
    // outside both and gives 255, the value for no button.
    EXPECT_EQ(qRed(h.buttonMap.pixel(175, 235)), 0);
    EXPECT_EQ(qRed(h.buttonMap.pixel(475, 245)), 1);
    EXPECT_EQ(qRed(h.buttonMap.pixel(10, 10)), 255);
}
