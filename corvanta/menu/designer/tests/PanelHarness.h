/*
 * Builds a page with its renderers, compositor, canvas editor and property panel, and stands
 * between them as the host that the panel and the renderers call. A call from either lands in an
 * override here, which notes it and mostly forwards it, so a test can check the order of the calls
 * as well as their effect on records, boxes and files. SetUp creates the objects in order of
 * dependence and has to run before the helpers are used. Undo history is extra: it exists only
 * after BindUndo, and until then undo points are merely counted.
 */
#pragma once

#include "CanvasEditor.h"
#include "CanvasUndo.h"
#include "ColorChooser.h"
#include "DesignerFixture.h"
#include "FakeCanvasHost.h"
#include "FakeClock.h"
#include "FakeColorChooser.h"
#include "FakePageHost.h"
#include "ImageControl.h"
#include "ObjectRenderers.h"
#include "PageCompositor.h"
#include "PageWriter.h"
#include "PanelController.h"
#include "RenderHost.h"
#include "UndoHistory.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <memory>

// The property panel over a real page, the real renderers, compositor and
// canvas editor in a temporary working folder, on a fake clock and a fake
// colour dialog. The panel's host records every call ("LoadTextNew 0",
// "EnableSaveButton 1 1", "Paint" for a repaint that painted) and passes
// each on to the real thing.
namespace cv::menu::testing {

// One object serves as host for both sides, so the panel and the renderers always see the same
// selection, that of the editor.
class PanelHarness : public DesignerFixture, public PanelHost, public RenderHost {
public:
    QStringList calls;
    // Counted with or without a bound history, and not while an undo is running.
    int undoPoints = 0;
    QStringList attached; // the sound patterns attached (names only)

    QStringList CallsStartingWith(const QString& prefix) const
    {
        QStringList out;
        for (const QString& c : calls)
            if (c.startsWith(prefix))
                out << c;
        return out;
    }

    // --- PanelHost / RenderHost ----------------------------------------------------
    void LoadPictureAtCorrectSize(int i) override { Record(QStringLiteral("LoadPictureAtCorrectSize %1").arg(i)); renderers->LoadPictureAtCorrectSize(i); }
    void ApplyPictureEffects(int i) override { Record(QStringLiteral("ApplyPictureEffects %1").arg(i)); renderers->ApplyPictureEffects(i); }
    void DrawShape(int i) override { Record(QStringLiteral("DrawShape %1").arg(i)); renderers->DrawShape(i); }
    void ApplyShapeEffects(int i) override { Record(QStringLiteral("ApplyShapeEffects %1").arg(i)); renderers->ApplyShapeEffects(i); }
    void LoadTextNew(int i) override { Record(QStringLiteral("LoadTextNew %1").arg(i)); renderers->LoadTextNew(i); }
    void PositionButtonStuff(int i, bool force) override
    {
        Record(QStringLiteral("PositionButtonStuff %1").arg(i));
        editor->PositionButtonStuff(i, force);
    }
    void SetDontPositionButtonStuff(bool dont) override { editor->DontPositionButtonStuff = dont; }
    void SetHighlight(bool v) override
    {
        Record(QStringLiteral("SetHighlight"));
        // The call is recorded even with nothing selected, but the editor is asked only when it
        // has a selection to highlight.
        if (editor->SelectedItem)
            editor->SetHighlight(v);
    }
    void StartPainting() override
    {
        // A blocked repaint leaves before it is recorded, so a missing "Paint" means that nothing
        // was painted, not that nobody asked.
        if (page.DontPaintMe)
            return;
        Record(QStringLiteral("Paint"));
    }
    std::optional<ObjectRef> Selection() const override { return editor->SelectedItem; }
    void SetItemTypeSelected(FrontPageItemType kind) override { editor->itemTypeSelected = kind; }
    bool Rotating() const override { return editor->rotating; }
    void EnableSaveButton(bool enabled, bool undoPoint) override
    {
        Record(QStringLiteral("EnableSaveButton %1 %2").arg(int(enabled)).arg(int(undoPoint)));
        // Restoring a page can light the save button as well; without the undoing check that would
        // push a new undo point in the middle of an undo.
        if (undoPoint && !page.undoing)
            SaveUndoPoint();
    }
    void SaveUndoPoint() override
    {
        ++undoPoints;
        if (undo)
            undo->SaveUndoPoint();
    }
    void CreateBackground(bool force) override
    {
        Record(QStringLiteral("CreateBackground"));
        compositor->CreateBackground(force);
    }
    void BackColorChanged() override { Record(QStringLiteral("BackColor %1").arg(page.DesignerBackColor())); }
    void ShowObjectListText(const QString& text) override { Record(QStringLiteral("ObjectList ") + text); }
    // An empty result means that the dialog was cancelled. Tests queue the answers in colors.
    std::optional<qint32> ChooseColor(qint32 initial) override { return cv::CurrentColorChooser().ChooseColor(nullptr, initial); }
    void StopPageSound() override { Record(QStringLiteral("StopPageSound")); }
    void AttachPageSound(const QString& pattern, const QString&) override
    {
        // Keeps what follows the last slash, so a path ending in "/ButtonOver3.*" is noted as
        // "ButtonOver3.*". Without a slash lastIndexOf gives -1 and the whole pattern is kept.
        attached << pattern.mid(pattern.lastIndexOf(QLatin1Char('/')) + 1);
    }
    // RenderHost
    std::optional<ObjectRef> SelectedItem() const override { return editor->SelectedItem; }
    FrontPageItemType itemTypeSelected() const override { return editor->itemTypeSelected; }
    bool AddingButton() const override { return editor->AddingButton; }

protected:
    void SetUp() override
    {
        DesignerFixture::SetUp();
        // A failure here leaves SetUp before anything is built. TearDown still runs, and resetting
        // the empty pointers does nothing.
        ASSERT_TRUE(dir.isValid());
        // Work with an empty name gives the folder with its trailing slash, the form needed for
        // appending file names.
        MenuPage::SetWorkingFolderOverride(Work(QString()));
        // Page sizes are in twips, 15 to a pixel: a 640 x 480 page plus the frame on both sides.
        page.formWidth = float((640 + 2 * kFormFramePixels) * 15);
        page.formHeight = float((480 + 2 * kFormFramePixels) * 15);
        page.BackgroundFill.fillType = FillSolid;
        // The order matters: the compositor takes the renderers by reference and the editor takes
        // the compositor.
        renderers = std::make_unique<ObjectRenderers>(page, *this);
        renderers->workingFolder = Work(QString());
        compositor = std::make_unique<PageCompositor>(page, *renderers);
        canvasHost.workingFolder = Work(QString());
        canvasHost.shapeCodes = {3000, 3000, 3000};
        editor = std::make_unique<CanvasEditor>(page, *compositor, canvasHost);
        panel = std::make_unique<PanelController>(page, *this);
    }
    void TearDown() override
    {
        // Taken down in reverse, users before what they use. The history goes before the editor it
        // is bound to.
        panel.reset();
        undo.reset();
        editor.reset();
        compositor.reset();
        renderers.reset();
        MenuPage::SetWorkingFolderOverride(QString());
        DesignerFixture::TearDown();
    }

    QString Work(const QString& name) const { return dir.path() + QLatin1Char('/') + name; }

    // Makes the object the canvas's selection and shows its categories.
    void Select(FrontPageItemType kind, int index, bool brandNewText = false)
    {
        // The editor has to hold the selection first, because the panel gets it from there through
        // Selection().
        editor->SetSelectedItem({kind, index}, brandNewText);
        panel->ShowDetailBar(kind, brandNewText);
    }
    void SelectBackground()
    {
        // The background is not an object on the canvas: it is shown while nothing is selected.
        editor->SelectNothing();
        panel->ShowDetailBar(ItemBackground, false);
    }
    // The key of the current category.
    int Category() const { return panel->rows.CurrentCategory().value_or(-1); }
    // Rows count from 1, so a current row of 0 means none and gives an empty caption.
    QString CurrentCaption() const { return panel->rows.CurrentRow ? panel->rows.Row(panel->rows.CurrentRow).caption : QString(); }
    void ShowCategory(int key) { panel->ShowCategory(key); }

    int AddText(const QString& text)
    {
        const int n = editor->AddNewText(false);
        page.FrontPageTexts[size_t(n)].text.text = text;
        // The new text was added with its own content, so it is rendered again to fit the box to
        // the given one. This goes straight to the renderers and leaves no entry in calls.
        renderers->LoadTextNew(n);
        return n;
    }
    int AddShape() { return editor->AddNewShape(false, -1, -1); }
    // Each call overwrites the same source file, kept in a subfolder so that it does not appear
    // among the page's files. The two colours keep the picture from being a flat area.
    int AddPicture(int w = 80, int h = 60)
    {
        const QString source = dir.path() + QStringLiteral("/in/source.png");
        QDir().mkpath(dir.path() + QStringLiteral("/in"));
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(QColor(40, 120, 200));
        QPainter p(&img);
        p.fillRect(QRect(w / 4, h / 4, w / 2, h / 2), QColor(250, 210, 40));
        p.end();
        // EXPECT and not ASSERT, since a fatal assertion cannot be used in a function that returns
        // a value.
        EXPECT_TRUE(img.save(source));
        return editor->AddPicture(source);
    }
    int AddButton()
    {
        editor->pctButton_Click();
        return page.LastSelectedButton;
    }
    // The page as its file holds it.
    QString PageText() { return PageWriter(page).SaveFrontPageKNVL(QString(), true); }
    // Twips to whole pixels: a width of 1200 gives 80.
    QSize BoxPixels(FrontPageItemType kind, int index) const
    {
        const CanvasControl& c = page.Control(kind, index);
        return QSize(qRound(c.width / 15), qRound(c.height / 15));
    }
    // Left unrounded, so tests compare centres with a tolerance of one pixel.
    QPointF Centre(FrontPageItemType kind, int index) const
    {
        const CanvasControl& c = page.Control(kind, index);
        return QPointF((c.left + c.width / 2) / 15, (c.top + c.height / 2) / 15);
    }
    // Undo points reach the history by two ways, the canvas through canvasHost and the panel
    // through SaveUndoPoint above; both have to be connected. Call it before the changes that are
    // to be undone.
    void BindUndo()
    {
        pageHost = std::make_unique<FakePageHost>(page);
        undo = std::make_unique<UndoHistory>(page, *pageHost);
        BindUndoHistory(*undo, *editor);
        // After an undo the panel is filled again for the kind the editor has selected, so it
        // shows the restored records.
        undo->loadSettingsPanel = [this] { panel->ShowDetailBar(editor->itemTypeSelected, false); };
        canvasHost.onSaveUndoPoint = [this] { undo->SaveUndoPoint(); };
        canvasHost.onSaveInUndoStep = [this](const QString& f) { undo->SaveInUndoStep(f); };
    }

    cv::FakeClock clock;
    cv::FakeColorChooser colors;
    QTemporaryDir dir;
    MenuPage page;
    std::unique_ptr<ObjectRenderers> renderers;
    std::unique_ptr<PageCompositor> compositor;
    FakeCanvasHost canvasHost;
    // From here on, the pointers are declared so that each object comes after those it refers to;
    // the implicit destruction then runs the right way round too.
    std::unique_ptr<CanvasEditor> editor;
    std::unique_ptr<FakePageHost> pageHost;
    std::unique_ptr<UndoHistory> undo;
    std::unique_ptr<PanelController> panel;

private:
    void Record(const QString& c) { calls << c; }
};

} // namespace cv::menu::testing
