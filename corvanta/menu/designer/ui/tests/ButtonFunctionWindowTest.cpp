// The button-function dialog offscreen with a designer and an organizer of
// its own: rows and OK for stored functions, typed addresses, the organizer
// setting a folder, readers, OK, Cancel and the close box.
#include "ButtonFunctionHost.h"
#include "FakePrompt.h"
#include "ReaderRecords.h"
#include "WindowLook.h"
#include "frmButtonFunction.h"

#include <QCoreApplication>
#include <QDir>
#include <QDropEvent>
#include <QMimeData>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace cv::menu;

namespace {

// Stands in for the designer and logs each callback in calls, in order, so that a test can compare
// the whole sequence. SelectedButton hands out the address of button itself, so what the dialog
// writes can be read straight from that field.
class FakeDesigner final : public ButtonFunctionHost {
public:
    ButtonInfo button;
    bool hasButton = true;
    bool enabled = true;
    QStringList calls;
    // Runs inside OrganizerRowDropped, which lets a test change the button before
    // TakeOrganizerDrop returns. Left empty, a drop is only logged.
    std::function<void()> onDrop;
    ButtonInfo* SelectedButton() override { return hasButton ? &button : nullptr; }
    void SetDesignerEnabled(bool on) override
    {
        enabled = on;
        calls << (on ? "enabled" : "disabled");
    }
    void FunctionWritten() override { calls << "written"; }
    void ShowOrganizer() override { calls << "organizer"; }
    void OrganizerRowDropped() override
    {
        calls << "dropped";
        if (onDrop)
            onDrop();
    }
};

// The folder is made first because saving a picture does not create missing directories; mkpath
// also succeeds when the folder is already there.
QString Shot(const QString& name)
{
    const QString folder = QDir::tempPath() + QStringLiteral("/corvanta-screenshots/");
    QDir().mkpath(folder);
    return folder + QStringLiteral("menu-designer-") + name + QStringLiteral(".png");
}

// Finds a row by its key, so the tests do not depend on the order of the rows. An unknown key
// gives -1, the same value CurrentRow has when no row is chosen.
int Row(const char* key)
{
    for (int i = 0; i < FunctionRows().size(); ++i)
        if (FunctionRows()[i].key == key)
            return i;
    return -1;
}

class ButtonFunctionWindow : public ::testing::Test {
protected:
    // The reader list is stored outside the fixture, so it is emptied before each test to keep one
    // test's readers out of the next one's dialog.
    void SetUp() override { mdlRaredo::SaveReaderList({}); }
    void TearDown() override
    {
        // A test may end with the dialog open, for instance when an ASSERT returns early. It is
        // closed here, while designer and prompt still exist.
        if (frmButtonFunction* d = frmButtonFunction::Loaded())
            d->close();
        // Deferred deletes need an event loop to deliver them, and the tests run none, so they are
        // sent by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    FakeDesigner designer;
    cv::FakePrompt prompt;
};

TEST_F(ButtonFunctionWindow, NoFunctionOrAMovieOpensWithNoRow)
{
    // Neither value selects a row: 0 is a button without a function, and 9 has no row to show it.
    for (qint32 function : {0, 9}) {
        designer.button.function = function;
        auto* d = frmButtonFunction::Open(designer);
        ASSERT_NE(d, nullptr);
        EXPECT_FALSE(designer.enabled);
        EXPECT_EQ(d->CurrentRow(), -1) << function;
        EXPECT_TRUE(d->pctSelectFunction->isVisible());
        EXPECT_FALSE(d->cmdOK->isEnabled());
        if (function == 0)
            d->grab().save(Shot("button-function-none"));
        d->cmdCancel_Click();
        // Loaded gives null only once the closed dialog has been deleted, and the next pass of the
        // loop must start without one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(frmButtonFunction::Loaded(), nullptr);
        EXPECT_TRUE(designer.enabled);
        EXPECT_EQ(designer.button.function, function);
    }
}

TEST_F(ButtonFunctionWindow, OneClickOnARowOfANewButtonEnablesOk)
{
    auto* d = frmButtonFunction::Open(designer);
    d->show();
    ASSERT_EQ(d->CurrentRow(), -1);
    ASSERT_FALSE(d->cmdOK->isEnabled());
    // visualItemRect answers in viewport coordinates, so the click has to go to the viewport and
    // not to the grid.
    const QRect cell = d->grid->visualItemRect(d->grid->item(Row("Exit"), 0));
    QTest::mouseClick(d->grid->viewport(), Qt::LeftButton, {}, cell.center());
    QCoreApplication::processEvents();
    d->grab().save(Shot("button-function-exit-one-click"));
    // Each row's picture, the chosen row's lit one and the large one beside
    // the description are drawings, the captions whole.
    EXPECT_EQ(cv::testing::LetterTiles(*d), QStringList());
    const QStringList faults = cv::testing::CaptionFaults(*d);
    EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
    EXPECT_EQ(d->CurrentRow(), Row("Exit"));
    EXPECT_TRUE(d->cmdOK->isEnabled());
    QTest::mouseClick(d->cmdOK, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(designer.button.function, 8);
}

TEST_F(ButtonFunctionWindow, AWebSiteIsWrittenByOk)
{
    auto* d = frmButtonFunction::Open(designer);
    // Moving the current cell from code has the same effect as a click: the input for that row
    // appears and OK is judged anew.
    d->grid->setCurrentCell(Row("WebSite"), 0);
    EXPECT_TRUE(d->txtWeb->isVisible());
    EXPECT_EQ(d->lblInputTextTitle->text(), " Enter the Web address");
    // Choosing the row is not enough here; unlike the Exit row, this one also needs an acceptable
    // text.
    EXPECT_FALSE(d->cmdOK->isEnabled());
    d->txtWeb->setText("www.example.org");
    EXPECT_TRUE(d->cmdOK->isEnabled());
    d->grab().save(Shot("button-function-web"));
    d->cmdOK_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(designer.button.function, 6);
    EXPECT_EQ(designer.button.functionInfo, "www.example.org");
    EXPECT_EQ(designer.button.functionInfoCaption, "www.example.org");
    // The designer is disabled on opening, told of the change once, and enabled again last.
    EXPECT_EQ(designer.calls, (QStringList {"disabled", "written", "enabled"}));
}

TEST_F(ButtonFunctionWindow, TypedAddressesEnableOk)
{
    struct Case {
        const char* key;
        const char* text;
        bool ok;
    };
    // The refusals cover an empty name before the @, a space in the name, a single letter before
    // the dot and a script scheme. "ab.cd" passes and "a.bcd" fails although both have five
    // characters, so length alone does not decide.
    const Case cases[] = {{"Email", "ann@example.org", true}, {"Email", "j.smith@example.org", true},
        {"Email", "@example.org", false}, {"Email", "ann example@x.org", false}, {"WebSite", "ab.cd", true},
        {"WebSite", "a.bcd", false}, {"WebSite", "javascript:x.y", false}};
    // One dialog takes all the cases, so OK must also go off again after an accepted text, as
    // between the second and third.
    auto* d = frmButtonFunction::Open(designer);
    for (const Case& c : cases) {
        d->grid->setCurrentCell(Row(c.key), 0);
        QLineEdit* box = QString(c.key) == "Email" ? d->txtEmail : d->txtWeb;
        EXPECT_TRUE(box->isVisible());
        box->setText(c.text);
        EXPECT_EQ(d->cmdOK->isEnabled(), c.ok) << c.text;
    }
    d->cmdCancel_Click();
}

TEST_F(ButtonFunctionWindow, AFolderComesFromTheOrganizerAndCancelPutsTheButtonBack)
{
    // Function 3 belongs to the SingleItem row, and the caption, not the path, is what the dialog
    // shows.
    designer.button.function = 3;
    designer.button.functionInfo = "FILES00000002\\lake.jpg";
    designer.button.functionInfoCaption = "Lake";
    auto* d = frmButtonFunction::Open(designer);
    EXPECT_EQ(d->CurrentRow(), Row("SingleItem"));
    EXPECT_EQ(d->pctSelectedItem->text(), "Lake");
    EXPECT_TRUE(d->cmdOK->isEnabled());
    // A picture is no folder, so changing the row empties the shown item and turns OK off until a
    // folder is set.
    d->grid->setCurrentCell(Row("Folder"), 0);
    EXPECT_EQ(d->pctSelectedItem->text(), "");
    EXPECT_FALSE(d->cmdOK->isEnabled());
    EXPECT_EQ(d->cmdSelect->text(), "&Select Folder");
    // Select: the box, then the organizer.
    prompt.QueueAnswer(cv::PromptAnswer::Ok);
    // The answer must be queued before this call, because the box is asked and answered within it.
    d->cmdSelect_Click();
    ASSERT_EQ(prompt.Texts().size(), 1);
    EXPECT_TRUE(prompt.Texts()[0].endsWith("on the desired folder and select the option to set that folder as this "
                                           "button's function."));
    // The organizer (a row dropped) writes the folder and calls back.
    designer.onDrop = [&] {
        designer.button.function = 2;
        designer.button.functionInfo = "FILES00000003";
        designer.button.functionInfoCaption = "Holidays";
        // The dialog does not watch the button; LoadInfo makes it read the new values and move to
        // their row.
        d->LoadInfo(false);
    };
    QMimeData data;
    data.setData("application/x-corvanta-item-rows", "1");
    // The data is right but the point lies on the OK button, so the drop is refused. The next
    // attempt has an accepted point and the wrong data. Neither reaches the designer, which is why
    // calls holds "dropped" only once.
    EXPECT_FALSE(d->TakeOrganizerDrop(&data, d->cmdOK->geometry().center()));
    QMimeData text;
    text.setText("x");
    EXPECT_FALSE(d->TakeOrganizerDrop(&text, QPoint(100, 100)));
    EXPECT_TRUE(d->TakeOrganizerDrop(&data, QPoint(100, 100)));
    EXPECT_EQ(d->CurrentRow(), Row("Folder"));
    EXPECT_EQ(d->pctSelectedItem->text(), "Holidays");
    EXPECT_TRUE(d->cmdOK->isEnabled());
    d->cmdCancel_Click();
    // By now the drop has changed function from 3 to 2, so Cancel has to restore all three fields
    // from the values held at opening.
    EXPECT_EQ(designer.button.function, 3);
    EXPECT_EQ(designer.button.functionInfo, "FILES00000002\\lake.jpg");
    EXPECT_EQ(designer.button.functionInfoCaption, "Lake");
    // There is no "written": a cancelled dialog does not report a change.
    EXPECT_EQ(designer.calls, (QStringList {"disabled", "organizer", "dropped", "enabled"}));
}

TEST_F(ButtonFunctionWindow, TheCloseBoxActsAsCancel)
{
    designer.button.function = 8;
    auto* d = frmButtonFunction::Open(designer);
    designer.button.function = 4; // what an organizer wrote meanwhile
    d->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The value from opening wins over the 4 written since, and the designer is enabled as after
    // Cancel.
    EXPECT_EQ(designer.button.function, 8);
    EXPECT_TRUE(designer.enabled);
}

TEST_F(ButtonFunctionWindow, ReadersAreFoundInAnyCase)
{
    mdlRaredo::ReaderRecord viewer;
    viewer.filename = "Viewer.SH";
    viewer.shortDescription = "Picture viewer";
    mdlRaredo::ReaderRecord bad;
    bad.filename = "../x.sh";
    bad.shortDescription = "Outside";
    // The bad record comes first on purpose. Its file name leads out of the folder, so it is left
    // out and the viewer moves up to row 0.
    ASSERT_TRUE(mdlRaredo::SaveReaderList({bad, viewer}));
    designer.button.function = 10;
    designer.button.functionInfo = "viewer.sh";
    auto* d = frmButtonFunction::Open(designer);
    EXPECT_EQ(d->gridReaders->rowCount(), 1);
    EXPECT_TRUE(d->gridReaders->isVisible());
    // The stored "viewer.sh" finds "Viewer.SH" despite the different case.
    EXPECT_EQ(d->Input().readerRow, 0);
    EXPECT_TRUE(d->cmdOK->isEnabled());
    d->grab().save(Shot("button-function-reader"));
    d->cmdOK_Click();
    // OK writes the spelling of the reader list, not the one the button had before, and takes the
    // caption from the short description.
    EXPECT_EQ(designer.button.functionInfo, "Viewer.SH");
    EXPECT_EQ(designer.button.functionInfoCaption, "Picture viewer");

    // No current reader: OK stays off.
    designer.button.function = 1;
    d = frmButtonFunction::Open(designer);
    // The list still offers one reader, but none is chosen for the user.
    d->grid->setCurrentCell(Row("InstallReader"), 0);
    EXPECT_FALSE(d->cmdOK->isEnabled());
    d->cmdCancel_Click();
}

} // namespace
