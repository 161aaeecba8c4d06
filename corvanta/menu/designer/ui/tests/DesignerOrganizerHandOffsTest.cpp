// The organizer's hand-offs into an open designer: the selected button's
// record, a picture for the page, the panel, and an image designer opening
// that the user cancels.
#include "DesignerOrganizerHandOffs.h"

#include "DesignerWindowFixture.h"
#include "GettingStartedChoices.h"
#include "ProjectState.h"
#include "TestEnvironment.h"
#include "TestHelpers.h"
#include "mdiFrontPage.h"
#include "mdlRaredoFolders.h"
#include "mdlSettings.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace cv::menu;

namespace {

// Calls the organizer's side of the hand-offs against a real designer window and reads the effects
// back from the window's page records, panel and save button. The peer is built with the fixture,
// before a window is open, and finds the designer at the time of each call, so the same object is
// asked both before and after Open. Questions about the selection answer -1 when there is no
// button to name, while access to a record without a designer throws.
class DesignerHandOffs : public DesignerWindowFixture {
protected:
    void SetUp() override
    {
        DesignerWindowFixture::SetUp();
        Preferences.ImageQuickLoad = true;
    }
    static std::unique_ptr<mdiFrontPage> Open(int mode) { return OpenBlank(mode); }

    DesignerOrganizerHandOffs peer;
};

} // namespace

TEST_F(DesignerHandOffs, TheSelectedButtonsRecordTakesTheFunctionAndThePageCountsAsChanged)
{
    EXPECT_FALSE(peer.IsLoaded());
    EXPECT_EQ(peer.SelectedButtonIndex(), -1);
    EXPECT_THROW(peer.GetButtonFunction(0), std::exception);

    auto w = Open(ModePresentationMenu);
    EXPECT_TRUE(peer.IsLoaded());
    EXPECT_EQ(peer.DesignerMode(), 0);
    Q_EMIT w->pctButton->Click();
    ASSERT_TRUE(w->page.IsLoaded(ItemButton, 0));
    w->editor.SetSelectedItem(ObjectRef {ItemButton, 0}, false);
    EXPECT_EQ(peer.SelectedButtonIndex(), 0);
    EXPECT_TRUE(peer.MenuButtonSelected());

    // The save button is switched off first, so finding it on afterwards shows that
    // SetButtonFunction marked the page as changed.
    w->editor.EnableSaveButton(false, false);
    peer.SetButtonFunction(0, {3, QStringLiteral("FILES00000001\\clara.jpg"), QStringLiteral("Aunt Clara")});
    const ButtonInfo& b = w->page.FrontPageButtons[0];
    EXPECT_EQ(b.function, 3);
    EXPECT_EQ(b.functionInfo, QStringLiteral("FILES00000001\\clara.jpg"));
    EXPECT_EQ(b.functionInfoCaption, QStringLiteral("Aunt Clara"));
    EXPECT_EQ(peer.GetButtonFunction(0).caption, QStringLiteral("Aunt Clara"));
    EXPECT_TRUE(w->pctSave->ToolbarEnabled());
    // Index 264 lies outside the button records and must throw instead of writing.
    EXPECT_THROW(peer.SetButtonFunction(264, {}), std::out_of_range);

    // The panel follows; without a dialog nothing else is called.
    peer.LoadSettingsPanel();
    EXPECT_EQ(w->panel()->Shown(), ItemButton);
    EXPECT_FALSE(peer.ButtonFunctionDialogLoaded());
    int refreshed = 0;
    peer.dialogLoaded = [] { return true; };
    // A first-time load would add 10 and a plain one adds 1, so a total of 1 proves a single call
    // with firstTime false.
    peer.dialogLoadInfo = [&](bool firstTime) { refreshed += firstTime ? 10 : 1; };
    EXPECT_TRUE(peer.ButtonFunctionDialogLoaded());
    peer.ButtonFunctionDialogLoadInfo(false);
    EXPECT_EQ(refreshed, 1);

    // Any other selection is no button.
    w->editor.SetSelectedItem(ObjectRef {ItemText, 0}, false);
    EXPECT_EQ(peer.SelectedButtonIndex(), -1);
    w->page.CancelDesignerOpen = true;
    w->close();
}

TEST_F(DesignerHandOffs, APictureOfTheOrganizerJoinsThePage)
{
    const QString picture = cv::testing::MakeTempDir(QStringLiteral("pictures")) + QStringLiteral("/clara.jpg");
    QImage image(120, 80, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    ASSERT_TRUE(image.save(picture));
    auto w = Open(ModePresentationMenu);
    // The slot is checked to be free beforehand, otherwise finding it loaded later would prove
    // nothing.
    ASSERT_FALSE(w->page.IsLoaded(ItemPicture, 0));
    peer.AddPicture(picture);
    EXPECT_TRUE(w->page.IsLoaded(ItemPicture, 0));
    w->page.CancelDesignerOpen = true;
    w->close();
}

TEST_F(DesignerHandOffs, AnImageDesignerOpeningTheUserCancelsComesBackAsCancelled)
{
    const QString folder = mdlRaredo::GetFolder(mdlRaredo::FilesFolderKind, CurrentProject) + QStringLiteral("FILES00000001/");
    QDir().mkpath(folder);
    // The opening call blocks in a modal dialog's own event loop. The zero timer is queued before
    // that call and fires inside the loop, where it closes the dialog as a user would.
    QTimer::singleShot(0, [] {
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
    });
    EXPECT_EQ(peer.OpenImageDesignerPicture(folder, QString()), OrganizerPeers::MenuDesigner::Opening::Cancelled);
    // A cancelled opening leaves no designer window behind and asks the user nothing.
    EXPECT_EQ(mdiFrontPage::Current(), nullptr);
    EXPECT_FALSE(peer.IsLoaded());
    EXPECT_TRUE(prompt.Requests().isEmpty());
}
