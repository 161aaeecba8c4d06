// The designer's three dialogs offscreen: the getting-started choices, the
// page size with its presets and limits, and the shape chooser; with a
// picture of each.
#include "DesignerWindowFixture.h"
#include "GettingStartedChoices.h"
#include "MenuPage.h"
#include "ProjectState.h"
#include "ShapeChooserLayout.h"
#include "TestEnvironment.h"
#include "frmFrontPageSize.h"
#include "frmFrontPageStart.h"
#include "frmShapes.h"
#include "mdlRaredoFolders.h"
#include "mdlSettings.h"

#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace cv::menu;

namespace {

// Drives the dialogs as live widgets, partly with simulated mouse and key events and partly by
// calling their click handlers directly, then reads the outcome from public members such as
// StartChoice, sizeWindowCanceled and ChosenShapeCode. The size dialog hands its result to a
// callback, so those tests capture a QSize and compare it. A refused size raises a message that is
// answered from the fixture's prompt queue, which has to be filled before the handler runs. The
// pictures are only saved, not compared.
QString Shot(const QString& name)
{
    return ScreenshotPath(QStringLiteral("menu-designer-") + name + QStringLiteral(".png"));
}

class DesignerDialogs : public DesignerWindowFixture {
protected:
    void SetUp() override
    {
        DesignerWindowFixture::SetUp();
        // With both folders gone the start dialog has no jump starts or templates to list, which
        // is why the copy-from box is expected to hold exactly one entry.
        QDir(Folder(mdlRaredo::JumpStartsFolderKind)).removeRecursively();
        QDir(Folder(mdlRaredo::TemplatesFolderKind)).removeRecursively();
    }
};

} // namespace

TEST_F(DesignerDialogs, StartPreselectsBlankAndCopyFromFollowsItsOption)
{
    frmFrontPageStart d(ModePresentationMenu);
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    // A child of a hidden window also reports itself invisible, so this check means something only
    // once the dialog is exposed.
    EXPECT_FALSE(d.optChoice[0]->isVisible());
    EXPECT_TRUE(d.optChoice[2]->isChecked());
    EXPECT_FALSE(d.cboCopyFrom->isEnabled());
    EXPECT_EQ(d.cboCopyFrom->count(), 1);
    EXPECT_EQ(d.cboCopyFrom->itemText(0), QStringLiteral("Another Project"));
    d.grab().save(Shot(QStringLiteral("getting-started")));
    // A radio button answers only to clicks on its indicator and label. The default click point is
    // the widget's centre, which can miss them on a wide button, so a point near the left edge is
    // given.
    QTest::mouseClick(d.optChoice[4], Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_TRUE(d.cboCopyFrom->isEnabled());
    QTest::mouseClick(d.optChoice[2], Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_FALSE(d.cboCopyFrom->isEnabled());
    QTest::mouseClick(d.cmdOK, Qt::LeftButton);
    EXPECT_EQ(d.StartChoice, StartBlank);
    EXPECT_EQ(d.result(), QDialog::Accepted);
}

TEST_F(DesignerDialogs, StartCopyFromGivesTheEntrysChoiceAndEscapeCancels)
{
    {
        frmFrontPageStart d(ModeDiscLabel);
        d.show();
        QTest::mouseClick(d.optChoice[4], Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        d.cmdOK_Click();
        // Another Project is the only entry in the copy-from box, so OK with option 4 yields that
        // entry's choice.
        EXPECT_EQ(d.StartChoice, StartAnotherProject);
        EXPECT_EQ(d.lblWelcome->text(),
            QStringLiteral("Welcome to your Disc Label!  Choose one of the following options to help you get started."));
    }
    frmFrontPageStart d(ModePresentationMenu);
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    QTest::keyClick(&d, Qt::Key_Escape);
    EXPECT_EQ(d.StartChoice, StartCancelled);
    EXPECT_FALSE(d.isVisible());
}

TEST_F(DesignerDialogs, SizeOpensOtherFor720x480)
{
    QSize set;
    frmFrontPageSize d(QSize(720, 480), false, [&](int w, int h) { set = QSize(w, h); });
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    EXPECT_TRUE(d.optSize[3]->isChecked());
    EXPECT_TRUE(d.txtWidth->isEnabled());
    EXPECT_EQ(d.txtWidth->text(), QStringLiteral("720"));
    EXPECT_EQ(d.txtHeight->text(), QStringLiteral("480"));
    // The flag is true from the start and turns false only on an accepted OK, so a dialog left in
    // another way counts as cancelled.
    EXPECT_TRUE(d.sizeWindowCanceled);
    d.grab().save(Shot(QStringLiteral("page-size")));
    d.cmdOK_Click();
    EXPECT_EQ(set, QSize(720, 480));
    EXPECT_FALSE(d.sizeWindowCanceled);
}

TEST_F(DesignerDialogs, SizeWithPalSetsTheVcdFrameAndCancelKeepsCancelled)
{
    {
        QSize set;
        // An invalid size opens on the first preset with the width box locked. The second argument
        // selects PAL, which makes option 1 read 352 x 288.
        frmFrontPageSize d(QSize(), true, [&](int w, int h) { set = QSize(w, h); });
        EXPECT_TRUE(d.optSize[0]->isChecked());
        EXPECT_FALSE(d.txtWidth->isEnabled());
        EXPECT_TRUE(d.optSize[1]->text().startsWith(QStringLiteral("352 x 288")));
        d.optSize[1]->setChecked(true);
        d.cmdOK_Click();
        EXPECT_EQ(set, QSize(352, 288));
    }
    // Here the callback itself is the check: if Cancel called it, the test would fail.
    frmFrontPageSize d(QSize(500, 400), false, [](int, int) { ADD_FAILURE() << "no size on Cancel"; });
    d.cmdCancel_Click();
    EXPECT_TRUE(d.sizeWindowCanceled);
}

TEST_F(DesignerDialogs, SizeTypedSidesAndRefusedSizesKeepTheDialogOpen)
{
    QSize set;
    frmFrontPageSize d(QSize(640, 480), false, [&](int w, int h) { set = QSize(w, h); });
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    d.txtWidth->setText(QStringLiteral("12.9"));
    // setText moves no focus, so the handler is called by hand. It turns 12.9 into 12, 1a2 into 12
    // and an empty box into 0.
    d.txtWidth_LostFocus();
    EXPECT_EQ(d.txtWidth->text(), QStringLiteral("12"));
    d.txtHeight->setText(QStringLiteral("1a2"));
    d.txtHeight_LostFocus();
    EXPECT_EQ(d.txtHeight->text(), QStringLiteral("12"));
    d.txtWidth->setText(QString());
    d.txtWidth_LostFocus();
    EXPECT_EQ(d.txtWidth->text(), QStringLiteral("0"));
    // 0 x 0 and a refused 2001 x 100 keep the dialog open and cancelled.
    d.txtHeight->setText(QStringLiteral("0"));
    // One answer is queued for each refusal. The final count of two texts shows that the accepted
    // 15 x 15 raised no message.
    prompt.QueueAnswer(cv::PromptAnswer::Ok);
    d.cmdOK_Click();
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(d.sizeWindowCanceled);
    d.txtWidth->setText(QStringLiteral("2001"));
    d.txtHeight->setText(QStringLiteral("100"));
    prompt.QueueAnswer(cv::PromptAnswer::Ok);
    d.cmdOK_Click();
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(d.sizeWindowCanceled);
    // A default QSize is -1 x -1 and therefore invalid, while 0 x 0 would count as valid. Still
    // being invalid proves that neither refused size reached the callback.
    EXPECT_FALSE(set.isValid());
    d.txtWidth->setText(QStringLiteral("15"));
    d.txtHeight->setText(QStringLiteral("15"));
    d.cmdOK_Click();
    EXPECT_EQ(set, QSize(15, 15));
    EXPECT_FALSE(d.sizeWindowCanceled);
    EXPECT_EQ(prompt.Texts().size(), 2);
}

TEST_F(DesignerDialogs, ShapesSelectsTheVisible8001)
{
    frmShapes d(8001);
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    EXPECT_EQ(d.selectedIndex, 0);
    EXPECT_TRUE(d.cmdOK->isEnabled());
    EXPECT_TRUE(d.shpSelected->isVisible());
    EXPECT_EQ(d.shpSelected->geometry(), QRect(22, 238, 44, 44));
    // The shadow is the same 44 x 44 square moved one pixel right and down.
    EXPECT_EQ(d.shpSelectedShadow->geometry(), QRect(23, 239, 44, 44));
    EXPECT_EQ(d.imgShape.size(), kShapePictures);
    for (int i = 0; i < d.imgShape.size(); ++i)
        EXPECT_FALSE(d.imgShape[i]->pixmap().isNull()) << i;
    d.imgShape_MouseMove(5);
    EXPECT_TRUE(d.shpHighlight->isVisible());
    d.grab().save(Shot(QStringLiteral("shapes")));
    // Picture 0 is the selected one and gets no hover highlight, so moving onto it hides the
    // highlight left on picture 5.
    d.imgShape_MouseMove(0);
    EXPECT_FALSE(d.shpHighlight->isVisible());
    d.cmdOK_Click();
    EXPECT_EQ(d.ChosenShapeCode, 8001);
}

TEST_F(DesignerDialogs, ShapesWithoutACodeSelectNothingAndEscapeCancels)
{
    frmShapes d(-1);
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    EXPECT_EQ(d.selectedIndex, -1);
    EXPECT_FALSE(d.cmdOK->isEnabled());
    EXPECT_FALSE(d.shpSelected->isVisible());
    QTest::mouseClick(d.imgShape[3], Qt::LeftButton);
    EXPECT_EQ(d.selectedIndex, 3);
    EXPECT_TRUE(d.cmdOK->isEnabled());
    QTest::keyClick(&d, Qt::Key_Escape);
    // Clicking picture 3 changed only selectedIndex. The code is handed out on OK or a double
    // click, so Escape leaves it at -1.
    EXPECT_EQ(d.ChosenShapeCode, -1);
    // A code that matches none of the pictures selects nothing, just as -1 does. The double click
    // then chooses without OK.
    frmShapes other(12345);
    EXPECT_EQ(other.selectedIndex, -1);
    QTest::mouseDClick(other.imgShape[1], Qt::LeftButton);
    EXPECT_EQ(other.ChosenShapeCode, ShapeChooserPictures()[1].code);
}
