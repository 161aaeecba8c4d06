#include "FakePrompt.h"
#include "Grid.h"
#include "ImageView.h"
#include "PicEdit.h"
#include "RichTextBox.h"
#include "TestEnvironment.h"
#include "frmPicEdit.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QThread>

#include <gtest/gtest.h>

namespace {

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
        PicEdit::WhenShown() = nullptr;
        cv::SetPrompt(nullptr);
    }
    // Runs the session, acting on the window once it shows.
    qint16 Run(std::function<void(frmPicEdit&)> act, const QString& title = mdlPicEdit::kNothing)
    {
        PicEdit::WhenShown() = [act](frmPicEdit& f) {
            act(f);
            if (f.isVisible()) // the act left it open: end it as Escape does
                Key(f, Qt::Key_Escape);
        };
        return editor.EditPicture(dir + "photo.jpg", mdlPicEdit::kNothing, title, mdlPicEdit::kNothing, QString());
    }
    static void Key(QWidget& w, int key, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QKeyEvent e(QEvent::KeyPress, key, m);
        QApplication::sendEvent(&w, &e);
    }
    cv::FakePrompt prompt;
    QString dir;
    PicEdit editor;
};

} // namespace

TEST_F(PictureEditor, OpeningFillsTheDetailsAndCancelWithoutChangeAsksNothing)
{
    QString title, caption, date;
    bool sawUnscaled = false;
    const qint16 r = Run([&](frmPicEdit& f) {
        title = f.txtTitle->text();
        caption = f.rtfCaption->Text();
        date = f.txtDate->text();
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
    const QDateTime stamp = QFileInfo(dir + "photo.jpg").lastModified();
    prompt.QueueAnswers({cv::PromptAnswer::Cancel, cv::PromptAnswer::Yes});
    const qint16 r = Run([&](frmPicEdit& f) {
        f.txtTitle->setText("Grandma 1950");
        f.cmdCancel_Click(); // Cancel: stays open
        EXPECT_TRUE(f.isVisible());
        f.cmdCancel_Click(); // Yes
    });
    EXPECT_EQ(r, -1);
    EXPECT_EQ(editor.PicTitle, "Grandma 1950");
    EXPECT_EQ(editor.PicFaces, "background color &{12648447}&\r\nfont color &{0}&\r\nfont &{Arial}&\r\n");
    ASSERT_EQ(prompt.Requests().size(), 2);
    EXPECT_EQ(prompt.Requests()[0].text, "Save changes to picture?");
    EXPECT_EQ(prompt.Requests()[0].buttons, cv::PromptButtons::YesNoCancel);
    EXPECT_EQ(QFileInfo(dir + "photo.jpg").lastModified(), stamp); // text only: not rewritten
}

TEST_F(PictureEditor, NoDiscardsEscapeEndsAtOnceAndTheCloseBoxAsksOnlyOnAChange)
{
    prompt.QueueAnswers({cv::PromptAnswer::No});
    EXPECT_EQ(Run([](frmPicEdit& f) {
        f.txtDate->setText("1950");
        f.cmdCancel_Click();
    }), 0);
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
        f.rtfCaption->SetText(QString(20001, 'x'));
        f.cmdOK_Click();
        EXPECT_TRUE(f.isVisible());
        Key(*f.txtTitle, Qt::Key_Tab, Qt::ControlModifier);
        EXPECT_EQ(f.tabs->currentIndex(), 2); // "Edit Image"
        f.tabs->setCurrentIndex(0);
        Key(*f.txtTitle, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(f.tabs->currentIndex(), 1); // "Face Labels"
        f.resize(300, 200);
        EXPECT_GE(f.width(), 657);
        EXPECT_GE(f.height(), 585);
    });
    EXPECT_EQ(r, 0);
    ASSERT_FALSE(prompt.Requests().isEmpty());
    EXPECT_EQ(prompt.Requests()[0].text,
        "Your description is too large!  Either make it smaller or make a separate document.");
}

TEST_F(PictureEditor, ANonPictureIsRefusedWithoutAWindow)
{
    cv::testing::WriteBytes(dir + "notes.jpg", "just text");
    bool shown = false;
    PicEdit::WhenShown() = [&](frmPicEdit&) { shown = true; };
    EXPECT_EQ(editor.EditPicture(dir + "notes.jpg"), 0);
    EXPECT_FALSE(shown);
    ASSERT_EQ(prompt.Requests().size(), 1);
    EXPECT_EQ(prompt.Requests()[0].text, "This is not a valid picture file:\r\n\r\n" + dir + "notes.jpg");
    EXPECT_EQ(prompt.Requests()[0].icon, cv::PromptIcon::Exclamation);
}

TEST_F(PictureEditor, ALargePictureIsFittedToItsAspect)
{
    QImage big(3000, 1500, QImage::Format_RGB32);
    big.fill(Qt::darkGreen);
    ASSERT_TRUE(big.save(dir + "photo.jpg", "JPEG"));
    Run([](frmPicEdit& f) {
        EXPECT_EQ(f.leadPicture->PaintSizeMode(), cv::ImageView::PaintStretched);
        const QSize s = f.leadPicture->size();
        EXPECT_NEAR(double(s.width()) / s.height(), 2.0, 0.02);
        EXPECT_LE(s.width(), f.width() - 300);
    });
}

TEST_F(PictureEditor, FaceLabelsAreListedPlacedAndDeleted)
{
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
        EXPECT_EQ(f.gridFaceLabels->CellText(1, 1), "Ann"); // sorted
        EXPECT_EQ(f.imgNewFace.at(1)->geometry(), QRect(60, 20, 30, 40));
        EXPECT_FALSE(f.cmdDelete->isEnabled());
        f.tabs->setCurrentIndex(1);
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
    EXPECT_TRUE(editor.PicFaces.contains("\tbox left &{0.100000001490116}&"));
}
