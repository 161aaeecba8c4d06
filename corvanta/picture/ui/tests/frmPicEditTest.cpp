/*
 * Runs the picture editor's real window on small files in a temporary folder. A fixture writes the
 * pictures and replaces the prompts, a hook in PicEdit::WhenShown acts on the window once it
 * shows, and the test then checks the return value, the Pic fields, the recorded prompts or the
 * file. EditPicture returns after the window has ended, so the hook has to close the window or
 * leave that to the fixture's Escape. In these tests -1 means that changes were handed back and 0
 * that none were. Answers to prompts are queued before the run that needs them.
 */
#include "AudioFile.h"
#include "AudioSystem.h"
#include "FakeClock.h"
#include "FakePrompt.h"
#include "SimulatedAudioSystem.h"
#include "SoundPanel.h"
#include "mdlAudioRecord.h"
#include "Grid.h"
#include "ImageView.h"
#include "PicEdit.h"
#include "PicEditSeams.h"
#include "ItemEditorSoundHost.h"
#include "ImageControl.h"
#include "mdlAutoPlaySound.h"
#include "mdlRaredoSoundConversion.h"
#include "mdlSettings.h"
#include "RichTextBox.h"
#include "TestEnvironment.h"
#include "frmPicEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QThread>

#include <gtest/gtest.h>

#include <tuple>

namespace {

// Gives each test its own folder with a 120 x 80 photo.jpg. Derived fixtures call this SetUp
// first, because it creates the folder they write to.
class PictureEditor : public ::testing::Test {
protected:
    void SetUp() override
    {
        cv::SetPrompt(&prompt);
        dir = cv::testing::MakeTempDir(QStringLiteral("picedit")) + "/";
        QImage img(120, 80, QImage::Format_RGB32);
        img.fill(qRgb(200, 120, 40));
        ASSERT_TRUE(img.save(dir + "photo.jpg", "JPEG"));
    }
    void TearDown() override
    {
        // Both hooks are global and would outlive the fixture: the stored lambda may refer to a
        // test's locals, and the prompt is a member.
        PicEdit::WhenShown() = nullptr;
        cv::SetPrompt(nullptr);
    }
    // Runs the session, acting on the window once it shows.
    qint16 Run(std::function<void(frmPicEdit&)> act, const QString& title = mdlPicEdit::kNothing)
    {
        // The act is captured by value because the hook stays set after this call, until TearDown
        // clears it.
        PicEdit::WhenShown() = [act](frmPicEdit& f) {
            act(f);
            if (f.isVisible()) // the act left it open: end it as Escape does
                Key(f, Qt::Key_Escape);
        };
        // With kNothing everywhere the window opens with the file's base name as title and
        // "(none)" as caption and date.
        return editor.EditPicture(dir + "photo.jpg", mdlPicEdit::kNothing, title, mdlPicEdit::kNothing, QString());
    }
    // Sends the key straight to the given widget, so it doesn't matter which one has the focus.
    // The event is handled before the call returns.
    static void Key(QWidget& w, int key, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QKeyEvent e(QEvent::KeyPress, key, m);
        QApplication::sendEvent(&w, &e);
    }
    // The conversion's wait window, quiet in tests.
    struct QuietProgress final : mdlRaredo::ConversionProgress {
        void Begin(const QString&) override {}
        void Progress(qint64, qint64) override {}
        void End() override {}
    } progress;
    cv::FakePrompt prompt;
    QString dir;
    PicEdit editor;
};

} // namespace

TEST_F(PictureEditor, OpeningFillsTheDetailsAndCancelWithoutChangeAsksNothing)
{
    // The texts are copied out while the window is open, as it is gone when Run returns.
    QString title, caption, date;
    bool sawUnscaled = false;
    const qint16 r = Run([&](frmPicEdit& f) {
        title = f.txtTitle->text();
        caption = f.rtfCaption->Text();
        date = f.txtDate->text();
        // 120 x 80 fits the window, so one picture pixel is one view pixel.
        sawUnscaled = f.leadPicture->PaintSizeMode() == cv::ImageView::PaintUnscaled;
        EXPECT_EQ(f.leadPicture->size(), QSize(120, 80));
        QDir().mkpath(QStringLiteral(CV_BIN_DIR "/../screenshots"));
        f.grab().save(QStringLiteral(CV_BIN_DIR "/../screenshots/picture-details.png"));
        f.cmdCancel_Click();
    });
    EXPECT_EQ(r, 0);
    EXPECT_EQ(title, "photo");
    EXPECT_EQ(caption, "(none)");
    EXPECT_EQ(date, "(none)");
    EXPECT_TRUE(sawUnscaled);
    EXPECT_TRUE(prompt.Requests().isEmpty());
}

TEST_F(PictureEditor, ATypedTitleAsksOnCancelAndYesHandsItBack)
{
    // Read before the session, so that an unchanged time at the end shows the file was not written
    // again.
    const QDateTime stamp = QFileInfo(dir + "photo.jpg").lastModified();
    // The answers are used in order: the first cmdCancel_Click gets Cancel, the second gets Yes.
    prompt.QueueAnswers({cv::PromptAnswer::Cancel, cv::PromptAnswer::Yes});
    const qint16 r = Run([&](frmPicEdit& f) {
        f.txtTitle->setText("Grandma 1950");
        f.cmdCancel_Click(); // Cancel: stays open
        EXPECT_TRUE(f.isVisible());
        f.cmdCancel_Click(); // Yes
    });
    EXPECT_EQ(r, -1);
    EXPECT_EQ(editor.PicTitle, "Grandma 1950");
    // Without a single label the text still carries its three style lines, so an untouched picture
    // does not hand back an empty string.
    EXPECT_EQ(editor.PicFaces, "background color &{12648447}&\r\nfont color &{0}&\r\nfont &{Arial}&\r\n");
    // Stops the test here on a wrong count, before the list is indexed.
    ASSERT_EQ(prompt.Requests().size(), 2);
    EXPECT_EQ(prompt.Requests()[0].text, "Save changes to picture?");
    EXPECT_EQ(prompt.Requests()[0].buttons, cv::PromptButtons::YesNoCancel);
    EXPECT_EQ(QFileInfo(dir + "photo.jpg").lastModified(), stamp); // text only: not rewritten
}

TEST_F(PictureEditor, NoDiscardsEscapeEndsAtOnceAndTheCloseBoxAsksOnlyOnAChange)
{
    // One answer is enough for the four sessions below: only the first one asks. The request count
    // stays at 1 to show that Escape drops a change silently and that the close box is silent
    // without a change.
    prompt.QueueAnswers({cv::PromptAnswer::No});
    EXPECT_EQ(Run([](frmPicEdit& f) {
        f.txtDate->setText("1950");
        f.cmdCancel_Click();
    }), 0);
    // No must leave the editor's field empty, although the box held "1950".
    EXPECT_TRUE(editor.PicDate.isEmpty());
    EXPECT_EQ(Run([](frmPicEdit& f) {
        f.txtDate->setText("1950");
        Key(f, Qt::Key_Escape);
    }), 0);
    EXPECT_EQ(prompt.Requests().size(), 1);
    EXPECT_EQ(Run([](frmPicEdit& f) {
        QCloseEvent close;
        QApplication::sendEvent(&f, &close);
    }), 0);
    EXPECT_EQ(prompt.Requests().size(), 1);
    // Enter in the date box is OK.
    EXPECT_EQ(Run([](frmPicEdit& f) {
        f.txtDate->setText("1950");
        Key(*f.txtDate, Qt::Key_Return);
    }), -1);
    EXPECT_EQ(editor.PicDate, "1950");
}

TEST_F(PictureEditor, ALongCaptionIsRefusedAndTabsCycleWithCtrlTab)
{
    const qint16 r = Run([](frmPicEdit& f) {
        // The refused caption leaves the window open, so the rest of the test goes on in the same
        // session, which then ends by Escape with 0.
        f.rtfCaption->SetText(QString(20001, 'x'));
        f.cmdOK_Click();
        EXPECT_TRUE(f.isVisible());
        // The keys go to a text box to show that the tabs can be switched from there. The cycle
        // does not follow the indexes upwards: going back from tab 1 leads to 2.
        Key(*f.txtTitle, Qt::Key_Tab, Qt::ControlModifier);
        EXPECT_EQ(f.currentTab, 3); // "Edit Image"
        QTest::mouseClick(f.pctTab[1], Qt::LeftButton);
        EXPECT_EQ(f.currentTab, 1);
        EXPECT_TRUE(f.pctDetails[1]->isVisible());
        EXPECT_FALSE(f.pctDetails[3]->isVisible());
        Key(*f.txtTitle, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(f.currentTab, 2); // "Face Labels"
        EXPECT_TRUE(f.pctDetails[2]->isVisible());
        EXPECT_FALSE(f.pctDetails[1]->isVisible());

        // The panel keeps to the right edge and the middle, the buttons to the
        // bottom right corner, whatever the size.
        const auto place = [&f] {
            // Distances from the right and bottom edges, so the same tuple after a resize means
            // that the controls moved with those edges. The second value is the panel's offset
            // from its tab.
            return std::tuple(f.width() - f.pctTab[1]->x(), f.pctDetails[2]->x() - f.pctTab[1]->x(),
                f.width() - f.cmdOK->x(), f.height() - f.cmdOK->y(), f.width() - f.pctToolbar->x());
        };
        const auto before = place();
        // The centre of a tab and the panel under it taken as one block.
        const auto middle = [&f] { return f.pctTab[1]->y() + (f.pctTab[1]->height() + f.pctDetails[1]->height()) / 2; };
        // At the smallest size the strip starts below the tool bar.
        EXPECT_GE(f.pctTab[1]->y(), f.pctToolbar->geometry().bottom());
        // The window is enlarged before the middle is measured, because at the smallest size the
        // tool bar decides where the strip stands.
        f.resize(f.width() + 200, f.height() + 200);
        EXPECT_EQ(place(), before);
        const int tallMiddle = middle();
        f.resize(f.width(), f.height() + 120);
        // 120 pixels more height move a centred block by half of that, 60.
        EXPECT_EQ(middle(), tallMiddle + 60);
        EXPECT_EQ(f.pctDetails[1]->y(), f.pctTab[1]->y() + f.pctTab[1]->height());
        EXPECT_EQ(place(), before);
        f.resize(300, 200);
        // The request for 300 x 200 is held at the minimum size, and the controls must still be in
        // place there.
        EXPECT_GE(f.width(), 657);
        EXPECT_GE(f.height(), 585);
        EXPECT_EQ(place(), before);
    });
    // A refused OK followed by Escape hands nothing back.
    EXPECT_EQ(r, 0);
    ASSERT_FALSE(prompt.Requests().isEmpty());
    EXPECT_EQ(prompt.Requests()[0].text,
        "Your description is too large!  Either make it smaller or make a separate document.");
}

TEST_F(PictureEditor, ANonPictureIsRefusedWithoutAWindow)
{
    // The name ends in .jpg but the bytes are text, so the refusal has to come from the contents.
    cv::testing::WriteBytes(dir + "notes.jpg", "just text");
    bool shown = false;
    // The hook just notes that a window appeared, which must not happen: the refusal comes before
    // the window.
    PicEdit::WhenShown() = [&](frmPicEdit&) { shown = true; };
    EXPECT_EQ(editor.EditPicture(dir + "notes.jpg"), 0);
    EXPECT_FALSE(shown);
    ASSERT_EQ(prompt.Requests().size(), 1);
    EXPECT_EQ(prompt.Requests()[0].text, "This is not a valid picture file:\r\n\r\n" + dir + "notes.jpg");
    EXPECT_EQ(prompt.Requests()[0].icon, cv::PromptIcon::Exclamation);
}

TEST_F(PictureEditor, ALargePictureIsFittedToItsAspect)
{
    // Replaces the fixture's photo.jpg with one too large to show unscaled, at an aspect of 2 to
    // 1.
    QImage big(3000, 1500, QImage::Format_RGB32);
    big.fill(Qt::darkGreen);
    ASSERT_TRUE(big.save(dir + "photo.jpg", "JPEG"));
    Run([](frmPicEdit& f) {
        EXPECT_EQ(f.leadPicture->PaintSizeMode(), cv::ImageView::PaintStretched);
        const QSize s = f.leadPicture->size();
        // The tolerance allows for the rounding of the sides to whole pixels.
        EXPECT_NEAR(double(s.width()) / s.height(), 2.0, 0.02);
        // At least 300 pixels of the window's width remain beside the picture.
        EXPECT_LE(s.width(), f.width() - 300);
    });
}

TEST_F(PictureEditor, FaceLabelsAreListedPlacedAndDeleted)
{
    // Three label blocks: Zoe, an empty one with lower-case markers, and Ann. The empty block
    // still takes number 2, so the highest box is 3, but the grid lists two rows.
    const QString faces = QStringLiteral(
        "font &{Arial}&\r\n"
        "!~{Face Label\r\n\ttext &{Zoe}&\r\n\tbox left &{0.5}&\r\n\tbox top &{0.25}&\r\n"
        "\tbox width &{0.25}&\r\n\tbox height &{0.5}&\r\nFace Label}~!\r\n"
        "!~{face label\r\nface label}~!\r\n"
        "!~{Face Label\r\n\ttext &{Ann}&\r\n\tbox left &{0.1}&\r\n\tbox top &{0.1}&\r\n"
        "\tbox width &{0.1}&\r\n\tbox height &{0.1}&\r\nFace Label}~!\r\n");
    PicEdit::WhenShown() = [](frmPicEdit& f) {
        EXPECT_EQ(f.faceBoxes.UpperBound(), 3);
        ASSERT_EQ(f.gridFaceLabels->RowCount(), 2);
        // Sorting separates rows from box numbers: row 1 is Ann, box 3, and row 2 is Zoe, box 1.
        EXPECT_EQ(f.gridFaceLabels->CellText(1, 1), "Ann"); // sorted
        for (int row = 1; row <= 2; ++row) // every row keeps its mark through the sort
            EXPECT_FALSE(f.gridFaceLabels->CellIcon(row, 1).isNull());
        // The box is stored in fractions of the picture: 0.5 x 120 = 60, 0.25 x 80 = 20, 0.25 x
        // 120 = 30 and 0.5 x 80 = 40.
        EXPECT_EQ(f.imgNewFace.at(1)->geometry(), QRect(60, 20, 30, 40));
        EXPECT_FALSE(f.cmdDelete->isEnabled());
        QTest::mouseClick(f.pctTab[2], Qt::LeftButton);
        QDir().mkpath(QStringLiteral(CV_BIN_DIR "/../screenshots"));
        f.grab().save(QStringLiteral(CV_BIN_DIR "/../screenshots/picture-face-labels.png"));
        // Delete in a text box edits the text only.
        Key(*f.txtTitle, Qt::Key_Delete);
        f.gridFaceLabels->SetCurRow(2); // Zoe, box 1
        EXPECT_EQ(f.selectedBox, 1);
        Key(f, Qt::Key_Delete);
        EXPECT_EQ(f.gridFaceLabels->RowCount(), 1);
        EXPECT_FALSE(f.pctNoFaceLabels->isVisibleTo(&f));
        f.cmdOK_Click();
    };
    EXPECT_EQ(editor.EditPicture(dir + "photo.jpg", "", "t", "", faces), -1);
    EXPECT_FALSE(editor.PicFaces.contains("Zoe"));
    // The fraction has been through a single-precision float, so 0.1 comes back with the digits of
    // the nearest float.
    EXPECT_TRUE(editor.PicFaces.contains("\tbox left &{0.100000001490116}&"));
}

namespace {

// Sends one mouse event directly to the widget. The place is in the widget's own coordinates and
// may lie outside it, as in a drag that goes on past the edge.
void Mouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}
void Press(QWidget* w, QPoint at, Qt::MouseButton b = Qt::LeftButton)
{
    // A press reports its own button among those held, while a release no longer does; Qt's real
    // events follow the same rule.
    Mouse(w, QEvent::MouseButtonPress, at, b, b);
}
void Drag(QWidget* w, QPoint at)
{
    // A move names no button as its cause; the drag shows in the held buttons.
    Mouse(w, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
}
void Release(QWidget* w, QPoint at, Qt::MouseButton b = Qt::LeftButton)
{
    Mouse(w, QEvent::MouseButtonRelease, at, b, Qt::NoButton);
}

// One label, Zoe, over a 400 x 300 picture that shows unscaled: her box is
// at 200, 75 and 100 x 150.
class FaceLabelEditing : public PictureEditor {
protected:
    void SetUp() override
    {
        // The base creates the folder and a photo.jpg, which is then overwritten with the larger
        // picture.
        PictureEditor::SetUp();
        QImage img(400, 300, QImage::Format_RGB32);
        img.fill(qRgb(90, 120, 160));
        ASSERT_TRUE(img.save(dir + "photo.jpg", "JPEG"));
        // Stands in for the name prompt: it logs title, question and preset joined by bars, runs
        // onAsk, and takes the next queued answer. With no answers left it returns an empty
        // optional, a cancelled prompt.
        PicEditSeams::SetTextAsker([this](QWidget*, const QString& p, const QString& t, const QString& preset) {
            asked << (t + "|" + p + "|" + preset);
            if (onAsk)
                onAsk();
            return answers.isEmpty() ? std::optional<QString>() : answers.takeFirst();
        });
    }
    void TearDown() override
    {
        // The text asker captures this fixture and the seams are static, so they are cleared
        // before the base is torn down. The two choosers are set by one test but are cleared after
        // each.
        PicEditSeams::SetTextAsker(nullptr);
        PicEditSeams::SetColorChooser(nullptr);
        PicEditSeams::SetFontChooser(nullptr);
        PictureEditor::TearDown();
    }
    qint16 Open(std::function<void(frmPicEdit&)> act)
    {
        // Works as Run does, but opens the picture with a title of "t" and the one label.
        PicEdit::WhenShown() = [act](frmPicEdit& f) {
            act(f);
            if (f.isVisible())
                Key(f, Qt::Key_Escape);
        };
        return editor.EditPicture(dir + "photo.jpg", "", "t", "", kZoe);
    }
    const QString kZoe = QStringLiteral(
        "!~{Face Label\r\n\ttext &{Zoe}&\r\n\tbox left &{0.5}&\r\n\tbox top &{0.25}&\r\n"
        "\tbox width &{0.25}&\r\n\tbox height &{0.5}&\r\nFace Label}~!\r\n");
    QStringList asked;
    QList<std::optional<QString>> answers;
    std::function<void()> onAsk; // runs while the name prompt is open
};

} // namespace

TEST_F(FaceLabelEditing, DragsStopInsideEscPutsBackAndABoxPutBackIsNoChange)
{
    const qint16 r = Open([](frmPicEdit& f) {
        ASSERT_EQ(f.leadPicture->size(), QSize(400, 300));
        QLabel* box = f.imgNewFace.at(1);
        ASSERT_EQ(box->geometry(), QRect(200, 75, 100, 150));
        // On "Details" the boxes show without edit marks: a press does nothing.
        Press(box, {10, 10});
        EXPECT_EQ(f.selectedBox, 0);
        Release(box, {10, 10});
        f.SetTab(2, false);
        Press(box, {10, 10});
        EXPECT_EQ(f.selectedBox, 1);
        EXPECT_TRUE(f.pctResize[0]->isVisible());
        // The pointer moves 500 pixels right from the press at 10, which would put the box at 700.
        // It stops at 297, 3 pixels short of the right edge, while on the left and top it can
        // reach 0.
        Drag(box, {510, 10});
        EXPECT_EQ(box->x(), 400 - 100 - 3);
        Drag(box, {-1000, -1000});
        EXPECT_EQ(box->pos(), QPoint(0, 0));
        Key(f, Qt::Key_Escape); // puts the box back, the window stays
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(box->pos(), QPoint(200, 75));
        EXPECT_FALSE(f.SessionChanged());
        // Away and back again: the record compares equal.
        Press(box, {10, 10});
        Drag(box, {60, 40}); // pointer places are in the box, which moves
        // The pointer has moved by 50 and 30 from the place pressed, so 200, 75 becomes 250, 105.
        EXPECT_EQ(box->pos(), QPoint(250, 105));
        // The box now stands at 250, 105, so -40, -20 in its coordinates is 50 left and 30 up from
        // the grip at 10, 10: exactly back to the start.
        Drag(box, {-40, -20});
        Release(box, {-40, -20});
        EXPECT_EQ(box->pos(), QPoint(200, 75));
        EXPECT_FALSE(f.SessionChanged());
        // The popup after the drag is centred under the box, inside the window.
        EXPECT_TRUE(f.pctFaceLabelText->isVisible());
        EXPECT_EQ(f.lblFace->text(), "  Zoe  ");
        const QRect popup = f.pctFaceLabelText->geometry();
        // 250 is the middle of a box at 200 that is 100 wide. Both sides are halved so that an odd
        // pixel from centring need not fail the check.
        EXPECT_EQ(popup.center().x() / 2, (f.leadPicture->x() + 250) / 2);
        EXPECT_EQ(popup.top(), f.leadPicture->y() + 75 + 150 + 1);
        // A real move, stored at release.
        Press(box, {10, 10});
        // Pulled far past the left edge, the box stops at 0, and the release stores that as the
        // fraction 0.
        Drag(box, {-1000, 10});
        Release(box, {0, 10});
        EXPECT_EQ(f.faceBoxes.Entry(1).left, 0.0);
        EXPECT_GE(f.pctFaceLabelText->x(), 0);
        f.cmdOK_Click();
    });
    EXPECT_EQ(r, -1);
    EXPECT_TRUE(editor.PicFaces.contains("\tbox left &{0}&"));
}

TEST_F(FaceLabelEditing, RenameDrawAndResizeThroughTheNamePrompt)
{
    // One answer for each prompt that should open: a name to be trimmed, blanks that change
    // nothing, and the name of the drawn box.
    answers = {QString("  Bea  "), QString("   "), QString("Cy")};
    Open([this](frmPicEdit& f) {
        f.SetTab(2, false);
        EXPECT_FALSE(f.cmdChangeLabel->isEnabled());
        f.SelectBox(1);
        f.ChangeLabel(); // trimmed
        EXPECT_EQ(f.faceBoxes.Entry(1).text, "Bea");
        EXPECT_EQ(f.gridFaceLabels->CellText(1, 1), "Bea");
        f.ChangeLabel(); // blanks: nothing
        EXPECT_EQ(f.faceBoxes.Entry(1).text, "Bea");
        // The blank answer was asked for as well, so there are two requests although just one had
        // an effect.
        ASSERT_EQ(asked.size(), 2);
        EXPECT_EQ(asked[0], "Face?|Please enter the name of the person or object in this box.|Zoe");

        // A band of 4 pixels makes nothing; one of 5 x 5 drawn up and left asks.
        QWidget* view = f.leadPicture;
        Press(view, {40, 40});
        // 40 to 36 across and 40 to 44 down is a band of 4 x 4, one pixel too small. It also drops
        // the selection of box 1.
        Drag(view, {36, 44});
        Release(view, {36, 44});
        EXPECT_EQ(asked.size(), 2);
        EXPECT_EQ(f.selectedBox, 0);
        bool bandShown = false;
        // The band's state can be seen only while the prompt is open, so it is read from inside
        // the fake prompt.
        onAsk = [&] { bandShown = f.leadPicture->RubberBandHeld() && f.leadPicture->RubberBandVisible(); };
        Press(view, {45, 45});
        Drag(view, {40, 40});
        Release(view, {40, 40});
        onAsk = nullptr;
        ASSERT_EQ(asked.size(), 3);
        EXPECT_TRUE(bandShown); // the drawn box stays on show while its name is asked
        EXPECT_FALSE(f.leadPicture->RubberBandHeld());
        ASSERT_EQ(f.imgNewFace.count(2), 1u);
        // Drawn from 45, 45 to 40, 40, yet stored with its top left corner first.
        EXPECT_EQ(f.imgNewFace.at(2)->geometry(), QRect(40, 40, 5, 5));
        EXPECT_EQ(f.selectedBox, 2);
        EXPECT_EQ(f.gridFaceLabels->RowCount(), 2);
        // 40 pixels of the 400 wide view are 0.1.
        EXPECT_DOUBLE_EQ(f.faceBoxes.Entry(2).left, 0.1);
        // The handles stand 8 pixels out at the left and top and touch the box
        // at the right and bottom.
        EXPECT_EQ(f.pctResize[0]->pos(), QPoint(32, 32));
        EXPECT_EQ(f.pctResize[4]->pos(), QPoint(45, 45));
        // A right click during a band: no box and no question.
        Press(view, {100, 100});
        Drag(view, {150, 150});
        // The left button is still down here; after the right press its release must not finish
        // the band.
        Press(view, {150, 150}, Qt::RightButton);
        Release(view, {150, 150});
        EXPECT_EQ(asked.size(), 3);
        // The bottom-right handle keeps 8 px and 3 px inside the view.
        f.SelectBox(1);
        QWidget* rd = f.pctResize[4];
        Press(rd, {2, 2});
        Drag(rd, {2000, 2000});
        // The top left corner stays at 200, 75 while the size is cut so that 3 pixels remain: 197
        // x 222.
        EXPECT_EQ(f.imgNewFace.at(1)->geometry(), QRect(200, 75, 400 - 3 - 200, 300 - 3 - 75));
        Drag(rd, {-2000, -2000});
        EXPECT_EQ(f.imgNewFace.at(1)->size(), QSize(8, 8));
        Release(rd, {0, 0});
        // The fraction is written at the release: 8 of 400 pixels.
        EXPECT_DOUBLE_EQ(f.faceBoxes.Entry(1).width, 8.0 / 400);
        QDir().mkpath(QStringLiteral(CV_BIN_DIR "/../screenshots"));
        f.grab().save(QStringLiteral(CV_BIN_DIR "/../screenshots/picture-face-drawn.png"));
    });
}

TEST_F(FaceLabelEditing, StyleControlsDefaultAndTheTestView)
{
    // Both choosers answer at once with a fixed value, so no dialog opens and blocks the test.
    PicEditSeams::SetColorChooser([](QWidget*, const QColor&) { return std::optional<QColor>(QColor(255, 0, 0)); });
    PicEditSeams::SetFontChooser([](QWidget*, const QString&) { return std::optional<QString>("DejaVu Serif"); });
    const qint16 r = Open([](frmPicEdit& f) {
        f.SetTab(2, false);
        // The release alone opens the chooser; no press is needed before it.
        Release(f.pctFaceLabelBack, {2, 2});
        Release(f.lblFont, {2, 2});
        EXPECT_EQ(f.lblFont->text(), "DejaVu Serif");
        EXPECT_TRUE(f.BuildFaceLabelText().startsWith("background color &{255}&\r\nfont color &{0}&\r\n"
                                                      "font &{DejaVu Serif}&\r\n"));
        EXPECT_TRUE(f.SessionChanged());
        // Putting the styles back makes the record equal to the opening one, so the session counts
        // as unchanged again.
        Release(f.lblMovieDifference, {2, 2}); // "Default"
        EXPECT_FALSE(f.SessionChanged());
        // Test view: no edit marks, no selection; the popup still shows.
        f.SelectBox(1);
        f.chkFaceTest->setChecked(true);
        EXPECT_EQ(f.chkFaceTest->text(), "Stop Test");
        EXPECT_EQ(f.selectedBox, 0);
        EXPECT_FALSE(f.cmdDelete->isEnabled());
        QLabel* box = f.imgNewFace.at(1);
        Press(box, {5, 5});
        EXPECT_EQ(f.selectedBox, 0);
        Release(box, {5, 5});
        // A move with no button held, which is a hover; it must bring up the name even though
        // nothing can be selected.
        Mouse(box, QEvent::MouseMove, {5, 5}, Qt::NoButton, Qt::NoButton);
        EXPECT_TRUE(f.pctFaceLabelText->isVisible());
        f.grab().save(QStringLiteral(CV_BIN_DIR "/../screenshots/picture-face-test.png"));
        f.chkFaceTest->setChecked(false);
        EXPECT_EQ(f.chkFaceTest->text(), "Test");
        EXPECT_EQ(f.leadPicture->Pointer(), cv::ImageView::PointerCross);
        // The magnifier (F6) hides the boxes and takes the band; its zoom
        // window closed by its frame switches it off.
        Key(f, Qt::Key_F6);
        EXPECT_TRUE(f.chkMagnify->isChecked());
        // The same box is checked again after the zoom window closes, so hiding must not destroy
        // it.
        EXPECT_FALSE(box->isVisible());
        EXPECT_FALSE(f.leadPicture->RubberBandEnabled());
        EXPECT_EQ(f.leadPicture->PaintSizeMode(), cv::ImageView::PaintZoomed);
        ASSERT_NE(f.leadPicture->ZoomWindow(), nullptr);
        f.grab().save(QStringLiteral(CV_BIN_DIR "/../screenshots/picture-magnifier.png"));
        f.leadPicture->ZoomWindow()->grab().save(QStringLiteral(CV_BIN_DIR "/../screenshots/picture-zoom-window.png"));
        f.leadPicture->ZoomWindow()->close();
        EXPECT_FALSE(f.chkMagnify->isChecked());
        EXPECT_TRUE(box->isVisible());
        EXPECT_TRUE(f.leadPicture->RubberBandEnabled());
        // Dropper 1 dragged over the picture recolours the sample at once.
        QLabel* dropper = f.imgDropper[1];
        ASSERT_NE(dropper, nullptr);
        // The drag's events go to the dropper even when the pointer is over the picture, so the
        // picture's point 50, 40 is expressed in the dropper's coordinates.
        const QPoint over = dropper->mapFromGlobal(f.leadPicture->mapToGlobal(QPoint(50, 40)));
        Press(dropper, {5, 5});
        Drag(dropper, over);
        // Read from the shown picture and not assumed, because JPEG may shift the filled colour
        // slightly.
        const QRgb under = f.leadPicture->Picture().pixel(50, 40);
        // Red is in the lowest byte, then green, then blue. A pixel of 90, 120, 160 would give 90
        // + 30720 + 10485760 = 10516570.
        const int expected = qRed(under) | (qGreen(under) << 8) | (qBlue(under) << 16);
        EXPECT_EQ(f.pctFaceLabelBack->property("winColor").toInt(), expected);
        EXPECT_TRUE(f.lblSampleFaceLabel->styleSheet().contains(QColor(under).name()));
        Release(dropper, over);
        EXPECT_TRUE(f.BuildFaceLabelText().startsWith(QStringLiteral("background color &{%1}&").arg(expected)));
    });
    // The session ends by Escape, so the new colour is not handed back and no question is asked.
    EXPECT_EQ(r, 0);
    EXPECT_TRUE(prompt.Requests().isEmpty());
}

TEST_F(PictureEditor, TheNarrationIsConvertedFirstAndThePanelWorksInTheItemsFolder)
{
    mdlRaredo::SetWaitConversionProgress(&progress);
    const QString sounds = dir + "Sounds/";
    QDir().mkpath(sounds);
    ASSERT_TRUE(QFile::copy(QStringLiteral(CV_SOUND_DATA_DIR "/voice.wav"), sounds + "photo.jpg.wav"));
    // A copy takes over the permissions of its source, which may be read-only; the conversion has
    // to replace this file.
    QFile::setPermissions(sounds + "photo.jpg.wav", QFile::ReadOwner | QFile::WriteOwner);
    // Makes the starting state for the first session: an Ogg narration for a user who records in
    // WAV.
    ASSERT_EQ(mdlRaredo::ConvertToOGG(sounds + "photo.jpg.wav", false), sounds + "photo.jpg.ogg");
    // The preference is global to the test program, so it is put back at the end.
    const qint16 oldFormat = Preferences.AudioRecordingFormat;
    Preferences.AudioRecordingFormat = 1; // WAV: the Ogg narration is converted
    QString folder, pattern;
    bool wavWhenShown = false;
    Run([&](frmPicEdit& f) {
        // Checked inside the window, which proves that the conversion was finished before it
        // showed.
        wavWhenShown = QFile::exists(sounds + "photo.jpg.wav") && !QFile::exists(sounds + "photo.jpg.ogg");
        folder = mdlAutoPlaySound::ASSoundFolder;
        pattern = mdlAutoPlaySound::ASSoundFile;
        EXPECT_EQ(mdlAutoPlaySound::ASHost, static_cast<SoundPanelHost*>(f.SoundHost()));
        EXPECT_TRUE(f.pctStereo->isVisibleTo(&f));
        f.grab().save(QStringLiteral(CV_BIN_DIR "/../screenshots/picture-details-narration.png"));
    });
    EXPECT_TRUE(wavWhenShown);
    EXPECT_EQ(folder, dir);
    EXPECT_EQ(pattern, sounds + "photo.jpg.*");
    // Under Ogg Vorbis a WAV narration stays as it is.
    Preferences.AudioRecordingFormat = 0;
    // Works on the WAV file that the first session left, so the two sessions depend on their
    // order.
    Run([](frmPicEdit&) {});
    EXPECT_TRUE(QFile::exists(sounds + "photo.jpg.wav"));
    Preferences.AudioRecordingFormat = oldFormat;
    mdlRaredo::SetWaitConversionProgress(nullptr);
}

TEST_F(PictureEditor, ANarrationRecordedThenCancelEndsWithZeroAndKeepsTheFileAsThePanelLeftIt)
{
    // Time passes only through Advance, so the recording's length doesn't depend on the speed of
    // the machine.
    cv::FakeClock clock;
    cv::SimulatedAudioSystem audio {1, 1, QStringLiteral(CV_SOUND_DATA_DIR "/voice.wav")};
    // Set before the window opens, because RecordingPossible is already expected to be true in the
    // act. It is reset below, as the simulated system is a local.
    cv::SetAudioSystem(&audio);
    const qint16 oldFormat = Preferences.AudioRecordingFormat;
    Preferences.AudioRecordingFormat = 0;
    const qint16 r = Run([&](frmPicEdit& f) {
        // A failed ASSERT leaves the lambda, not the test; Run still closes the window and the
        // resets below still happen.
        ASSERT_TRUE(mdlAudioRecord::RecordingPossible);
        SoundPanel* panel = f.SoundHost()->Panel();
        ASSERT_NE(panel, nullptr);
        Q_EMIT panel->playButtonClicked(1); // record
        ASSERT_EQ(f.SoundHost()->SoundMode, 2);
        // The recording is still going when Cancel comes, so the closing window has to end it.
        clock.Advance(1500);
        f.cmdCancel_Click(); // no question: a narration is not a change of the picture's details
        EXPECT_FALSE(f.isVisible());
    });
    cv::SetAudioSystem(nullptr);
    Preferences.AudioRecordingFormat = oldFormat;
    EXPECT_EQ(r, 0);
    EXPECT_TRUE(prompt.Requests().isEmpty());
    // The recording was finished before the window went: a whole file.
    cv::AudioFile check;
    ASSERT_TRUE(check.OpenFile(dir + "Sounds/photo.jpg.ogg"));
    // Near 1500 and not equal, which leaves 60 ms either way for the file's length.
    EXPECT_NEAR(check.LengthMs(), 1500, 60);
}

namespace {

// A PNG whose every pixel differs, so rotations can be checked exactly.
class EditImage : public PictureEditor {
protected:
    void SetUp() override
    {
        PictureEditor::SetUp();
        QImage img(40, 30, QImage::Format_RGB32);
        // x * 6 reaches 234 and y * 8 reaches 232, so neither wraps and red and green together
        // identify each pixel. PNG keeps them exactly.
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x)
                img.setPixel(x, y, qRgb(x * 6, y * 8, (x + y) % 256));
        ASSERT_TRUE(img.save(dir + "grid.png", "PNG"));
    }
    qint16 Open(const QString& file, std::function<void(frmPicEdit&)> act, const QString& faces = QString())
    {
        PicEdit::WhenShown() = [act](frmPicEdit& f) {
            // The edit controls are on tab 3, which is opened before the act runs.
            f.SetTab(3, false);
            act(f);
            if (f.isVisible())
                Key(f, Qt::Key_Escape);
        };
        return editor.EditPicture(dir + file, "", "t", "", faces);
    }
    static void Choose(frmPicEdit& f, int code)
    {
        // Looks the entry up by its code, not its place in the list. Setting the index from code
        // does not emit activated, the signal of a user's choice, so the handler is called
        // directly.
        f.cboPictureEdit->setCurrentIndex(f.cboPictureEdit->findData(code));
        f.cboPictureEdit_Click();
    }
    // Converted to one format so that two images compare by their pixels.
    static QImage Picture(frmPicEdit& f) { return f.Image().ImageAsPicture().convertToFormat(QImage::Format_RGB32); }
    QStringList Messages() const
    {
        QStringList out;
        for (const cv::PromptRequest& r : prompt.Requests())
            out << r.text;
        return out;
    }
};

} // namespace

TEST_F(EditImage, RightAnglesArePermutationsAndOtherGrowsTheCanvasWithTheFill)
{
    // One label is enough to bring the warning that labels may need adjusting after a rotation.
    const QString zoe = QStringLiteral("!~{Face Label\r\n\ttext &{Zoe}&\r\n\tbox left &{0.1}&\r\n\tbox top &{0.1}&\r\n"
                                       "\tbox width &{0.2}&\r\n\tbox height &{0.2}&\r\nFace Label}~!\r\n");
    Open("grid.png", [this](frmPicEdit& f) {
        // Ten entries, none with code 6; the sample is made on the first visit.
        ASSERT_EQ(f.cboPictureEdit->count(), 10);
        EXPECT_EQ(f.cboPictureEdit->findData(6), -1);
        EXPECT_FALSE(f.samplePending);
        EXPECT_EQ(f.SmallCopy().ImageWidth(), 40); // a small picture is not enlarged
        const QImage before = Picture(f);
        Choose(f, frmPicEdit::EditRotate);
        f.optRotate[0]->setChecked(true); // 90 clockwise
        f.cmdApply_Click();
        QImage after = Picture(f);
        ASSERT_EQ(after.size(), QSize(30, 40));
        // For a clockwise quarter turn the new pixel x, y comes from the old y, 29 - x. The old
        // top left corner 0, 0 is therefore found at 29, 0.
        for (const QPoint p : {QPoint(0, 0), QPoint(29, 0), QPoint(7, 33), QPoint(29, 39)})
            EXPECT_EQ(after.pixel(p), before.pixel(p.y(), 29 - p.x())) << p.x() << "," << p.y();
        EXPECT_TRUE(f.cmdReset->isEnabled());
        EXPECT_TRUE(Messages().contains("Face labels may need to be adjusted."));
        // Applied to the picture already turned by 90. At 270 the new 0, 0 comes from the old 39,
        // 0.
        f.optRotate[1]->setChecked(true); // 180 more: 270 in all
        f.cmdApply_Click();
        after = Picture(f);
        for (const QPoint p : {QPoint(0, 0), QPoint(12, 20)})
            EXPECT_EQ(after.pixel(p), before.pixel(39 - p.y(), p.x()));
        // Other at the initial 45 degrees and black: the corners are black.
        f.cmdReset_Click();
        // Reset returns to the picture as opened, with both turns undone.
        EXPECT_FALSE(f.cmdReset->isEnabled());
        EXPECT_EQ(Picture(f), before);
        f.optRotate[3]->click();
        EXPECT_TRUE(f.sldDegrees->isEnabled());
        EXPECT_GT(f.SampleImage().ImageWidth(), 40);
        EXPECT_EQ(f.SampleImage().PixelColor(0, 0), 0);
        f.cmdApply_Click();
        // The exact width is 28.28 + 21.21 = 49.49, so 49 is the least that holds the turned
        // picture.
        EXPECT_GE(f.Image().ImageWidth(), 49); // 40 cos 45 + 30 sin 45
        EXPECT_EQ(f.Image().PixelColor(0, 0), 0);
        QDir().mkpath(QStringLiteral(CV_BIN_DIR "/../screenshots"));
        f.grab().save(QStringLiteral(CV_BIN_DIR "/../screenshots/picture-edit-rotate.png"));
    }, zoe);
}

TEST_F(EditImage, ColourOperationsKeepTheirOrderAndZeroChangesNothing)
{
    Open("grid.png", [](frmPicEdit& f) {
        const QImage before = Picture(f);
        Choose(f, frmPicEdit::EditBrightness);
        // Zero changes no pixel, but it still counts as an edit and enables Reset.
        f.cmdApply_Click(); // all at 0
        EXPECT_EQ(Picture(f), before);
        EXPECT_TRUE(f.cmdReset->isEnabled());
        f.sldBrightness->setValue(200);
        f.sldHue->setValue(-30);
        f.cmdApply_Click();
        // The expected picture is made with the same two calls, brightness before hue. The other
        // order could round differently.
        cv::ImageControl expected;
        expected.SetImageAsPicture(before);
        expected.ChangeBrightness(200);
        expected.ChangeHue(-30);
        EXPECT_EQ(Picture(f), expected.ImageAsPicture().convertToFormat(QImage::Format_RGB32));
        // The sliders go back to 0 after Apply, so that a second Apply does not add the same
        // change again.
        EXPECT_EQ(f.sldBrightness->value(), 0);
        EXPECT_EQ(f.sldHue->value(), 0);
        // The initial colour weights are the identity.
        f.cmdReset_Click();
        Choose(f, frmPicEdit::EditColors);
        f.cmdApply_Click();
        EXPECT_EQ(Picture(f), before);
    });
}

TEST_F(EditImage, CropAndRedEyeNeedABoxAndCropKeepsTheBoxedPart)
{
    Open("grid.png", [this](frmPicEdit& f) {
        Choose(f, frmPicEdit::EditCrop);
        EXPECT_TRUE(f.leadPicture->RubberBandEnabled());
        // Without a box Apply gives a message and leaves the picture and Reset as they were; red
        // eye does the same below.
        f.cmdApply_Click();
        EXPECT_EQ(f.Image().ImageWidth(), 40);
        EXPECT_FALSE(f.cmdReset->isEnabled());
        ASSERT_EQ(Messages().size(), 1);
        Choose(f, frmPicEdit::EditRedEye);
        f.cmdApply_Click();
        EXPECT_EQ(Messages().size(), 2);
        // A box drawn up and left over half the view.
        Choose(f, frmPicEdit::EditCrop);
        QWidget* view = f.leadPicture;
        const QSize v = view->size();
        // From the bottom right corner to the middle: the box covers the lower right quarter, and
        // its left edge is at the fraction 0.5.
        Press(view, {v.width(), v.height()});
        Drag(view, {v.width() / 2, v.height() / 2});
        Release(view, {v.width() / 2, v.height() / 2});
        EXPECT_TRUE(f.shpCrop->isVisible());
        QDir().mkpath(QStringLiteral(CV_BIN_DIR "/../screenshots"));
        f.grab().save(QStringLiteral(CV_BIN_DIR "/../screenshots/picture-edit-selection.png"));
        EXPECT_FLOAT_EQ(f.selectionFractions[0], 0.5f);
        EXPECT_EQ(f.SampleImage().ImageWidth(), 20); // the boxed part
        // The middle of a 40 x 30 picture is 20, 15. Its colour is read before the crop and must
        // end up at 0, 0.
        const QRgb corner = Picture(f).pixel(20, 15);
        f.cmdApply_Click();
        EXPECT_EQ(f.Image().ImageWidth(), 20);
        EXPECT_EQ(f.Image().ImageHeight(), 15);
        EXPECT_EQ(Picture(f).pixel(0, 0), corner);
        EXPECT_FALSE(f.shpCrop->isVisible());
        // The old fractions would mean another area in the cropped picture, so the selection is
        // cleared.
        EXPECT_EQ(f.selectionFractions[2], 0.0f);
        EXPECT_EQ(Messages().size(), 2); // no labels: no warning
    });
}

TEST_F(EditImage, ResizeAsksAboveFourMillionAndAutoCropTrimsABorder)
{
    // A white frame 20 pixels wide around 160 x 110 pixels that are never white, as their blue is
    // 90.
    QImage framed(200, 150, QImage::Format_RGB32);
    framed.fill(Qt::white);
    for (int y = 20; y < 130; ++y)
        for (int x = 20; x < 180; ++x)
            framed.setPixel(x, y, qRgb(x, y, 90));
    ASSERT_TRUE(framed.save(dir + "framed.png", "PNG"));
    // Just one answer, since the first resize stays below the limit and must not ask.
    prompt.QueueAnswers({cv::PromptAnswer::No});
    Open("framed.png", [this](frmPicEdit& f) {
        Choose(f, frmPicEdit::EditAutoCrop);
        f.cmdApply_Click();
        EXPECT_EQ(f.Image().ImageWidth(), 160);
        EXPECT_EQ(f.Image().ImageHeight(), 110);
        Choose(f, frmPicEdit::EditResize);
        f.sldResize->setValue(50);
        // 340 / 160 is 2.125, shown as 213%, and 2.125 x 110 = 233.75 rounds to 234.
        EXPECT_EQ(f.lblNewSize->text(), "The new size is 340 x 234   (213%)");
        f.cmdApply_Click();
        EXPECT_EQ(f.Image().ImageWidth(), 340);
        EXPECT_EQ(f.sldResize->value(), 0);
        // The full slider makes each side ten times longer, about 7.96 million pixels. The slider
        // returns to 0 after No as well.
        f.sldResize->setValue(100); // 3400 x 2340: asked, and No keeps it
        f.cmdApply_Click();
        EXPECT_EQ(f.Image().ImageWidth(), 340);
        ASSERT_FALSE(prompt.Requests().isEmpty());
        EXPECT_EQ(prompt.Requests().last().text, "This image will be resized very large.  Are you sure?");
        EXPECT_EQ(prompt.Requests().last().title, "Are you sure?");
        EXPECT_EQ(f.sldResize->value(), 0);
    });
}

TEST_F(EditImage, EditsAreWrittenAtOkInTheFilesOwnFormatAndDepth)
{
    // The grid has 1200 different colours and an indexed picture holds at most 256, so the colours
    // change here. That is why the comparison picture is read back from the saved file.
    QImage indexed = QImage(dir + "grid.png").convertToFormat(QImage::Format_Indexed8);
    ASSERT_TRUE(indexed.save(dir + "grid8.png", "PNG"));
    const QImage before = QImage(dir + "grid8.png").convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(Open("grid8.png", [](frmPicEdit& f) {
        Choose(f, frmPicEdit::EditFlip);
        f.optFlip[1]->click(); // top to bottom
        f.cmdApply_Click();
        f.cmdOK_Click();
    }), -1);
    cv::ImageControl saved;
    // Reads the depth and format from the file on disk, which must still be an 8-bit PNG although
    // the editing may use another depth.
    ASSERT_EQ(saved.ReadFileInfo(dir + "grid8.png"), 0);
    EXPECT_EQ(saved.FileInfoBitsPerPixel(), 8);
    EXPECT_EQ(saved.FileInfoFormat(), cv::ImgFormatPng);
    const QImage after = QImage(dir + "grid8.png").convertToFormat(QImage::Format_RGB32);
    // After the flip the top row is the old bottom row, 29.
    EXPECT_EQ(after.pixel(3, 0), before.pixel(3, 29));
}

namespace {

// ImageMagick's own reading of a file: "%m %w %h %A" and the named pixels.
QString Identify(const QString& file, const QStringList& pixels = {})
{
    // The parts are separated by blanks, so the result is one line that can be compared whole.
    QString format = QStringLiteral("%m %w %h %A");
    for (const QString& p : pixels)
        format += QStringLiteral(" %[pixel:p{") + p + QStringLiteral("}]");
    QProcess identify;
    identify.start(QStringLiteral("identify"), {QStringLiteral("-format"), format, file});
    // The error text is returned as the result, so a failed run shows its cause in the comparison.
    // The wait ends after two minutes.
    if (!identify.waitForFinished(120000) || identify.exitCode() != 0)
        return QStringLiteral("identify failed: ") + QString::fromLocal8Bit(identify.readAllStandardError());
    return QString::fromLocal8Bit(identify.readAllStandardOutput()).trimmed();
}

} // namespace

// A GIF with a transparent background (a red band at the top, a blue box in
// the middle, a green band at the bottom) is written back as a GIF with its
// transparency after each kind of edit.
TEST_F(EditImage, AnEditedGifIsSavedAsGifWithItsTransparency)
{
    const QString source = QStringLiteral(CV_PICTURE_DATA_DIR "/clear-middle.gif");
    // Confirms the source before editing it: a clear pixel reads as 0,0,0,0, and the other three
    // show one colour each.
    ASSERT_EQ(Identify(source, {"0,0", "0,12", "15,15", "0,27"}),
        "GIF 40 30 True srgba(192,48,32,1) srgba(0,0,0,0) srgba(32,64,192,1) srgba(48,160,64,1)");
    struct Case {
        const char* name;
        std::function<void(frmPicEdit&)> edit;
        QStringList pixels;
        QString expected;
    };
    const std::vector<Case> cases {
        {"flip", [](frmPicEdit& f) {
             Choose(f, frmPicEdit::EditFlip);
             // The red band moves to the bottom and the green one to the top; the clear row 12 now
             // comes from row 17, which is clear too.
             f.optFlip[1]->click(); // top to bottom
             f.cmdApply_Click();
         },
            {"0,0", "0,12", "15,15", "0,27"},
            "GIF 40 30 True srgba(48,160,64,1) srgba(0,0,0,0) srgba(32,64,192,1) srgba(192,48,32,1)"},
        {"rotate 90", [](frmPicEdit& f) {
             Choose(f, frmPicEdit::EditRotate);
             // By the rule for a quarter turn, the new 29,0 is the old 0,0 and the new 2,0 is the
             // old 0,27.
             f.optRotate[0]->setChecked(true); // 90 clockwise
             f.cmdApply_Click();
         },
            {"29,0", "12,0", "15,15", "2,0"},
            "GIF 30 40 True srgba(192,48,32,1) srgba(0,0,0,0) srgba(32,64,192,1) srgba(48,160,64,1)"},
        {"brightness", [](frmPicEdit& f) {
             Choose(f, frmPicEdit::EditBrightness);
             // Only the clear pixel is compared: it must stay clear and not become a dark colour.
             f.sldBrightness->setValue(-500);
             f.cmdApply_Click();
         },
            {"0,12"}, "GIF 40 30 True srgba(0,0,0,0)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = dir + "clear.gif";
        // QFile::copy does not overwrite, so the picture from the case before has to go first.
        QFile::remove(file);
        ASSERT_TRUE(QFile::copy(source, file));
        EXPECT_EQ(Open("clear.gif", [&c](frmPicEdit& f) {
            c.edit(f);
            f.cmdOK_Click();
        }), -1);
        // Prompts add up over the cases, so an error in an earlier case shows here as well.
        EXPECT_TRUE(Messages().filter("Error").isEmpty()) << Messages().join(" | ").toStdString();
        EXPECT_EQ(Identify(file, c.pixels), c.expected);
    }
    // The last edit, the brightness, darkened the band.
    EXPECT_NE(Identify(dir + "clear.gif", {"0,0"}), "GIF 40 30 True srgba(192,48,32,1)");
}

TEST_F(EditImage, EveryOperationsSample)
{
    Open("photo.jpg", [](frmPicEdit& f) {
        QDir().mkpath(QStringLiteral(CV_BIN_DIR "/../screenshots"));
        for (int i = 0; i < f.cboPictureEdit->count(); ++i) {
            // The codes come from the list itself, so an operation added later is tried without a
            // change here.
            const int code = f.cboPictureEdit->itemData(i).toInt();
            Choose(f, code);
            // At 0 the sample would look like the picture, so the brightness is moved for the
            // screenshot.
            if (code == frmPicEdit::EditBrightness)
                f.sldBrightness->setValue(300);
            EXPECT_TRUE(f.leadSample->isVisible()) << code;
            f.pctDetails[size_t(f.currentTab)]->grab().save(
                QStringLiteral(CV_BIN_DIR "/../screenshots/picture-edit-%1.png").arg(code));
        }
    });
}
