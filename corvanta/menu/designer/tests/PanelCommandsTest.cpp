/*
 * Drives the panel's choose, tick and style commands against a real menu page, real picture files
 * and a fake host. A test presets the selection and the answers the host's dialogs will give, runs
 * a command, then checks the page's records, the files in the working folder and the host's list
 * of calls. That list keeps the order, so comparing it whole also proves that nothing else was
 * asked of the host. The working folder is a static setting: the fixture points it at its own
 * temporary directory before a test and clears it afterwards.
 */
#include "FakePrompt.h"
#include "ImageControl.h"
#include "PanelCommands.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace cv::menu;

namespace {

// Dialogs and actions append a line to calls, while plain questions such as SelectedItem,
// EdgeBoxChecked and FontLabel answer silently. Recording one of those too would break the tests
// that compare the whole list.
class FakePanelHost final : public PanelCommandsHost {
public:
    // Left empty, the image command works on the page background; set to a button, it fills that
    // button's shape.
    std::optional<ObjectRef> selected;
    QString libraryAnswer;
    // -1 is the answer of a cancelled shape chooser.
    int shapeAnswer = -1;
    QString fontAnswer;
    QString fontLabel = "Arial";
    bool edgeBox = false;
    // The result of MakeProportional: whether the control's box really changed size and so has to
    // be rendered again.
    bool naturalChanges = false;
    int newShapeIndex = 12;
    QString undoFolder;
    QStringList calls;

    std::optional<ObjectRef> SelectedItem() const override { return selected; }
    QString ChooseFromLibrary(const QString& category) override
    {
        calls << "library " + category;
        return libraryAnswer;
    }
    int ChooseShape(int current) override
    {
        calls << QStringLiteral("shapes %1").arg(current);
        return shapeAnswer;
    }
    QString ChooseFont(const QString& current) override
    {
        calls << "fonts " + current;
        // Tests for null, not for empty: an unset answer acts as Cancel and hands the current name
        // back.
        return fontAnswer.isNull() ? current : fontAnswer;
    }
    bool HasDvdMovieChooser() const override { return false; }
    std::optional<DvdMovie> ChooseDvdMovie(const QString&) override { return std::nullopt; }
    void OpenButtonFunction() override { calls << "function dialog"; }
    void PopUpChangePictureMenu() override { calls << "change picture menu"; }
    // Moves the file instead of copying it, so a command has to call this before it writes the new
    // file under the same name; called later, it would carry the new picture away.
    void SaveInUndoStep(const QString& fileName) override
    {
        calls << "undo store " + fileName;
        const QString from = MenuPage::WorkingFolder() + fileName;
        // With no such file the call is still recorded, so a test can tell a command that skipped
        // the undo store from one that stored nothing.
        if (QFile::exists(from)) {
            // QFile::rename does not overwrite, so a file stored earlier under this name has to go
            // first.
            QFile::remove(undoFolder + "/" + fileName);
            QFile::rename(from, undoFolder + "/" + fileName);
        }
    }
    void LoadPictureAtCorrectSize(int index) override { calls << QStringLiteral("load picture %1").arg(index); }
    void ApplyPictureEffects(int index) override { calls << QStringLiteral("effects %1").arg(index); }
    void DrawShape(int index) override { calls << QStringLiteral("draw shape %1").arg(index); }
    void CreateBackground(bool force) override { calls << QStringLiteral("background %1").arg(force); }
    void MakeComposedPictureOpaque(int index) override { calls << QStringLiteral("opaque %1").arg(index); }
    bool MakeProportional(bool natural) override
    {
        calls << QStringLiteral("proportional %1").arg(natural);
        return naturalChanges;
    }
    void PositionButtonStuff(int index, bool) override { calls << QStringLiteral("position %1").arg(index); }
    void SetHighlight(bool) override { calls << "highlight"; }
    void AddPicture(const QString& file, bool forButton, bool change) override
    {
        // Only the bare file name is recorded, because the temporary directory's path differs from
        // run to run.
        calls << QStringLiteral("add picture %1 %2 %3").arg(QFileInfo(file).fileName()).arg(forButton).arg(change);
    }
    int AddNewShape(int w, int h) override
    {
        calls << QStringLiteral("new shape %1 x %2").arg(w).arg(h);
        return newShapeIndex;
    }
    // A new shape for a button is expected to take exactly this size, 160 x 60.
    QSize SelectedControlPixels() const override { return {160, 60}; }
    void StartPainting() override { calls << "paint"; }
    void somethingChanged() override { calls << "changed"; }
    void EnableSaveButton(bool, bool) override { calls << "save enabled"; }
    void CheckSettingsEnables() override { calls << "enables"; }
    void SaveSettingsPanel() override { calls << "save panel"; }
    void LoadSettingsPanel() override { calls << "load panel"; }
    void ShowDetailBar(FrontPageItemType kind, bool) override { calls << QStringLiteral("detail bar %1").arg(kind); }
    QString FontLabel() const override { return fontLabel; }
    void SetFontLabel(const QString& name) override { fontLabel = name; }
    void TextChanged() override { calls << "text render"; }
    bool EdgeBoxChecked() const override { return edgeBox; }
    void SetButtonStyleOption(int style) override { calls << QStringLiteral("option %1").arg(style); }
};

// The page and the host are declared before the commands built on them, so they are constructed
// earlier and destroyed later.
class PanelCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The trailing slash is needed because file names are appended to the working folder by
        // plain concatenation.
        work = dir.filePath("work") + "/";
        QDir().mkpath(work);
        QDir().mkpath(dir.filePath("undo"));
        host.undoFolder = dir.filePath("undo");
        MenuPage::SetWorkingFolderOverride(work);
    }
    // The override outlives the fixture, so without this the next user of the working folder would
    // get a directory that has been deleted.
    void TearDown() override { MenuPage::SetWorkingFolderOverride(QString()); }
    // Writes a one-colour picture beside the working folder, not in it, so a chosen file is never
    // mistaken for a result. QImage::save takes the format from the suffix of the name.
    QString Picture(const QString& name, int w, int h, QColor c)
    {
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(c);
        const QString path = dir.filePath(name);
        img.save(path);
        return path;
    }
    static QSize SizeOf(const QString& path)
    {
        cv::ImageControl lead;
        // ReadFileInfo returns 0 on success. A missing or unreadable file gives the invalid
        // default QSize, which equals none of the expected sizes.
        return lead.ReadFileInfo(path) == 0 ? QSize(lead.FileInfoWidth(), lead.FileInfoHeight()) : QSize();
    }
    // Counts whole entries that equal the text, not entries that merely contain it.
    int Count(const QString& call) const { return int(host.calls.count(call)); }

    QTemporaryDir dir;
    QString work;
    MenuPage page;
    FakePanelHost host;
    PanelCommands commands {page, host};
    cv::FakePrompt prompt;
};

TEST_F(PanelCommandsTest, ChooseImageFitsTheBackgroundIn600AndKeepsTheOldOne)
{
    QFile::copy(Picture("old.jpg", 10, 10, Qt::red), work + "background.jpg");
    host.libraryAnswer = Picture("wide.png", 2000, 1000, Qt::blue);
    commands.cmdChooseBackgroundImage();
    // 2000 x 1000 is scaled so that its longer side is 600: the height becomes 1000 * 600 / 2000 =
    // 300.
    EXPECT_EQ(SizeOf(work + "background.jpg"), QSize(600, 300));
    EXPECT_EQ(SizeOf(dir.filePath("undo/background.jpg")), QSize(10, 10));
    cv::ImageControl lead;
    lead.ReadFileInfo(work + "background.jpg");
    // The chosen file was a PNG, so this shows that it was converted and not just copied under a
    // .jpg name.
    EXPECT_EQ(lead.FileInfoFormat(), cv::ImgFormatJpeg);
    EXPECT_TRUE(commands.NeedToLoadBackground);
    EXPECT_EQ(host.calls, (QStringList {"library Backgrounds", "undo store background.jpg", "background 0", "paint",
                              "changed"}));
}

TEST_F(PanelCommandsTest, ChooseImageForAButtonFillsItsShape)
{
    // The shape's number differs from the button's, so a file or a render that used the button
    // index 2 would show up below.
    page.FrontPageButtons[2].shape = 7;
    host.selected = ObjectRef {ItemButton, 2};
    host.libraryAnswer = Picture("fill.png", 100, 80, Qt::green);
    commands.cmdChooseBackgroundImage();
    EXPECT_TRUE(QFile::exists(work + "shape7.jpg"));
    EXPECT_FALSE(QFile::exists(work + "shape2.jpg"));
    // A picture smaller than 600 keeps its size; it is not enlarged to fit.
    EXPECT_EQ(SizeOf(work + "shape7.jpg"), QSize(100, 80));
    EXPECT_TRUE(host.calls.contains("draw shape 7"));
}

TEST_F(PanelCommandsTest, CancelledOrUnreadableChoicesChangeNothing)
{
    host.libraryAnswer = "";
    commands.cmdChooseBackgroundImage();
    EXPECT_EQ(host.calls, QStringList {"library Backgrounds"});
    host.calls.clear();
    QFile junk(dir.filePath("junk.png"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // The name says PNG but the content is no picture, so the choice gets past the dialog and
    // fails on reading. Nothing may have gone to the undo store by then.
    junk.write("no");
    junk.close();
    host.libraryAnswer = junk.fileName();
    commands.cmdChooseBackgroundImage();
    EXPECT_EQ(host.calls, QStringList {"library Backgrounds"});
    EXPECT_FALSE(QFile::exists(work + "background.jpg"));
}

TEST_F(PanelCommandsTest, ChooseEdgeOnlyForPicturesAndTheOldEdgeGoesToTheUndoStore)
{
    // With a text selected the command stops at the message and never opens the library.
    host.selected = ObjectRef {ItemText, 0};
    commands.cmdChooseEdge_Click();
    EXPECT_EQ(prompt.Texts(), QStringList {"This is only for pictures."});

    host.selected = ObjectRef {ItemPicture, 3};
    host.libraryAnswer = Picture("first.png", 20, 20, Qt::red);
    commands.cmdChooseEdge_Click();
    host.libraryAnswer = Picture("second.png", 30, 30, Qt::blue);
    commands.cmdChooseEdge_Click();
    EXPECT_TRUE(page.FrontPagePictures[3].edge);
    EXPECT_EQ(SizeOf(work + "picture3.edge.jpg"), QSize(30, 30));
    // Undo would bring the first edge back from the store.
    EXPECT_EQ(SizeOf(dir.filePath("undo/picture3.edge.jpg")), QSize(20, 20));
    // One store for two choices: the first edge had no earlier file to keep.
    EXPECT_EQ(Count("undo store picture3.edge.jpg"), 1);
    EXPECT_EQ(Count("changed"), 2);
}

TEST_F(PanelCommandsTest, FancyEdgeOnANeverEdgedPictureCancelledKeepsTheTick)
{
    host.selected = ObjectRef {ItemPicture, 1};
    host.edgeBox = true;
    host.libraryAnswer = "";
    commands.chkEdge_Click();
    // There is no edge file yet, so the tick asks for one. Cancelling skips only the choice; the
    // panel is still saved and one change is reported.
    EXPECT_EQ(host.calls, (QStringList {"library Edges", "enables", "save panel", "paint", "changed"}));
    EXPECT_EQ(Count("changed"), 1);

    // Switched off: the picture made opaque, its edge file kept.
    QFile::copy(Picture("e.png", 5, 5, Qt::black), work + "picture1.edge.jpg");
    host.calls.clear();
    host.edgeBox = false;
    page.FrontPagePictures[1].edge = true;
    commands.chkEdge_Click();
    EXPECT_FALSE(page.FrontPagePictures[1].edge);
    EXPECT_TRUE(QFile::exists(work + "picture1.edge.jpg"));
    EXPECT_EQ(host.calls.first(), "opaque 1");
    // On again: reused without asking.
    host.calls.clear();
    host.edgeBox = true;
    commands.chkEdge_Click();
    EXPECT_TRUE(page.FrontPagePictures[1].edge);
    EXPECT_FALSE(host.calls.contains("library Edges"));
}

TEST_F(PanelCommandsTest, NaturalSizeAtNaturalSizeStillTakesOneUndoPoint)
{
    host.selected = ObjectRef {ItemPicture, 0};
    host.naturalChanges = false;
    commands.cmdNaturalSize_Click(false);
    // MakeProportional returned false, so there is no positioning, rendering or painting, yet the
    // panel is saved and the change reported.
    EXPECT_EQ(host.calls, (QStringList {"proportional 1", "save panel", "changed"}));
    // Keep Proportion unticked does not resize.
    host.calls.clear();
    commands.chkProportion_Click(false);
    EXPECT_EQ(host.calls, (QStringList {"save panel", "changed"}));
    // A button resized: its picture rendered again.
    host.calls.clear();
    host.naturalChanges = true;
    // Button 4 shows picture 9: below, positioning must use the button's number, loading and
    // effects the picture's.
    page.FrontPageButtons[4].picture = 9;
    host.selected = ObjectRef {ItemButton, 4};
    commands.chkProportion_Click(true);
    EXPECT_EQ(host.calls, (QStringList {"proportional 0", "position 4", "highlight", "load picture 9", "effects 9",
                              "paint", "save panel", "changed"}));
}

TEST_F(PanelCommandsTest, ImageStyleWithoutAPictureCancelledBecomesShapeStyleWithAShape)
{
    ButtonInfo& b = page.FrontPageButtons[5];
    // -1 in both fields means that the button has neither a picture nor a shape to fall back on.
    b.picture = -1;
    b.shape = -1;
    b.style = StyleLink;
    host.selected = ObjectRef {ItemButton, 5};
    host.libraryAnswer = "";
    commands.optButtonStyle_Click(StyleImage);
    // An image button without a picture would have nothing to show, so Cancel turns it into a
    // shape button. As it has no shape either, the host adds one, and its index 12 is stored in
    // the record and drawn.
    EXPECT_EQ(b.style, StyleShape);
    EXPECT_EQ(b.shape, 12);
    EXPECT_TRUE(host.calls.contains("option 1"));
    EXPECT_TRUE(host.calls.contains("new shape 160 x 60"));
    EXPECT_TRUE(host.calls.contains("draw shape 12"));
    EXPECT_EQ(Count("changed"), 1);

    // With a choice: the picture is added for the button.
    host.calls.clear();
    host.libraryAnswer = Picture("btn.png", 50, 20, Qt::yellow);
    commands.optButtonStyle_Click(StyleImage);
    // AddPicture is the last call: on this path the command itself reports no change and renders
    // nothing.
    EXPECT_EQ(host.calls, (QStringList {"library Buttons", "save panel", "add picture btn.png 1 0"}));
}

TEST_F(PanelCommandsTest, ShapeFontAndFunction)
{
    page.FrontPageShapes[2].shape = 2001;
    host.selected = ObjectRef {ItemShape, 2};
    host.shapeAnswer = -1;
    commands.cmdChooseShape();
    // The chooser opens on the shape's present code, and its -1 leaves the record, the drawing and
    // the undo state alone.
    EXPECT_EQ(host.calls, QStringList {"shapes 2001"});
    host.shapeAnswer = 3004;
    commands.cmdChooseShape();
    EXPECT_EQ(page.FrontPageShapes[2].shape, 3004);
    EXPECT_EQ(Count("changed"), 1);

    host.calls.clear();
    commands.cmdFont_Click(); // Cancel: the same name back
    EXPECT_EQ(host.calls, QStringList {"fonts Arial"});
    host.fontAnswer = "Liberation Serif";
    commands.cmdFont_Click();
    EXPECT_EQ(host.fontLabel, "Liberation Serif");
    EXPECT_TRUE(host.calls.contains("text render"));

    host.calls.clear();
    host.selected = ObjectRef {ItemButton, 0};
    // The calls are not cleared between the modes, so a single entry at the end proves that the
    // other three stayed silent.
    for (qint32 mode : {ModePresentationMenu, ModeImageDesigner, ModeDvdMenu, ModeDiscLabel}) {
        page.DesignerMode = mode;
        commands.cmdButtonFunction_Click();
    }
    // Only the presentation menu opens the dialog; the DVD menu waits for a movie chooser.
    EXPECT_EQ(host.calls, QStringList {"function dialog"});
}

} // namespace
