// Organizer rows dropped on a button box of the designer's canvas while the
// object boxes are shown, and the box's double click on "Choose Function".
#include "DesignerOrganizerHandOffs.h"

#include "DesignerWindowFixture.h"
#include "GettingStartedChoices.h"
#include "OrganizerPeers.h"
#include "ProjectState.h"
#include "PropertyPanelView.h"
#include "TestEnvironment.h"
#include "TestHelpers.h"
#include "frmButtonFunction.h"
#include "frmFrontPage.h"
#include "frmButtonFunction.h"
#include "mdiFrontPage.h"
#include "mdlRaredoFolders.h"
#include "mdlSettings.h"

#include <QApplication>
#include <QDir>
#include <QMimeData>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace cv::menu;

namespace {

class DesignerCanvasDrops : public DesignerWindowFixture {
protected:
    void SetUp() override
    {
        DesignerWindowFixture::SetUp();
        Preferences.ImageQuickLoad = true;
        OrganizerPeers::SetDesigner(&peer);
    }
    void TearDown() override
    {
        OrganizerPeers::OrganizerCommandsForDrops() = {};
        OrganizerPeers::SetDesigner(nullptr);
        DesignerWindowFixture::TearDown();
    }
    static std::unique_ptr<mdiFrontPage> Open()
    {
        BlankPage page;
        page.dontPaintMe = false;
        return OpenBlank(ModePresentationMenu, page);
    }
    // A drag from the organizer entering the canvas and dropped at a point.
    void DropRows(mdiFrontPage& w, QPoint at)
    {
        QMimeData rows;
        rows.setData(QString::fromLatin1(frmFrontPage::kOrganizerRowsMimeType), QByteArray("0"));
        QDragEnterEvent enter(at, Qt::CopyAction, &rows, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w.canvas, &enter);
        QDropEvent drop(QPointF(at), Qt::CopyAction, &rows, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w.canvas, &drop);
    }
    static QPoint Centre(const CanvasControl& c)
    {
        return QPoint(int((c.left + c.width / 2) / 15), int((c.top + c.height / 2) / 15));
    }

    DesignerOrganizerHandOffs peer;
};

} // namespace

TEST_F(DesignerCanvasDrops, AnOrganizerRowOnAButtonBoxBecomesThatButtonsFunction)
{
    auto w = Open();
    Q_EMIT w->pctButton->Click();
    Q_EMIT w->pctButton->Click();
    ASSERT_TRUE(w->page.IsLoaded(ItemButton, 1));
    const QPoint first = Centre(w->page.Control(ItemButton, 0));
    // The second button sits elsewhere, so the drop picks by place.
    CanvasControl& second = w->page.Control(ItemButton, 1);
    second.left = 20 * 15;
    second.top = 20 * 15;
    w->editor.PositionButtonStuff(1, false);
    w->StartPainting();
    w->editor.SelectNothing();
    w->mnuShowBoxes->trigger();
    ASSERT_TRUE(w->editor.ShowBoxes);

    // The organizer's command, as the open organizer installs it: the
    // selected button takes the selected item.
    int ran = 0;
    OrganizerPeers::OrganizerCommandsForDrops().itemButtonFunction = [&] {
        ++ran;
        const int index = OrganizerPeers::Designer().SelectedButtonIndex();
        if (index >= 0)
            OrganizerPeers::Designer().SetButtonFunction(
                index, {3, QStringLiteral("FILES00000001\\clara.jpg"), QStringLiteral("Aunt Clara")});
    };
    w->editor.EnableSaveButton(false, false);
    DropRows(*w, first);
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(w->editor.SelectedItem, (ObjectRef {ItemButton, 0}));
    EXPECT_EQ(w->page.FrontPageButtons[0].function, 3);
    EXPECT_EQ(w->page.FrontPageButtons[0].functionInfoCaption, QStringLiteral("Aunt Clara"));
    EXPECT_NE(w->page.FrontPageButtons[1].functionInfoCaption, QStringLiteral("Aunt Clara"));
    EXPECT_TRUE(w->pctSave->ToolbarEnabled());
    QApplication::processEvents();
    w->grab().save(QDir::tempPath() + QStringLiteral("/corvanta-screenshots/menu-designer-boxes-row-dropped.png"));

    // Off the boxes the rows are refused; with the organizer closed the
    // button is still chosen and nothing else happens.
    DropRows(*w, QPoint(480, 380));
    EXPECT_EQ(ran, 1);
    OrganizerPeers::OrganizerCommandsForDrops() = {};
    DropRows(*w, Centre(second));
    EXPECT_EQ(w->editor.SelectedItem, (ObjectRef {ItemButton, 1}));
    EXPECT_EQ(ran, 1);

    // Without the boxes a row dropped on the button does nothing.
    w->mnuShowBoxes->trigger();
    OrganizerPeers::OrganizerCommandsForDrops().itemButtonFunction = [&] { ++ran; };
    DropRows(*w, first);
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(w->editor.SelectedItem, (ObjectRef {ItemButton, 1}));
    EXPECT_TRUE(reports.reports.empty());
    w->page.CancelDesignerOpen = true;
    w->close();
}

TEST_F(DesignerCanvasDrops, ADoubleClickOnAButtonBoxRunsChooseFunctionWhileItShows)
{
    auto w = Open();
    Q_EMIT w->pctButton->Click();
    ASSERT_TRUE(w->page.IsLoaded(ItemButton, 0));
    w->mnuShowBoxes->trigger();
    const QPoint at = Centre(w->page.Control(ItemButton, 0));

    // Nothing selected: no Choose Function, and the double click selects.
    w->editor.SelectNothing();
    QApplication::processEvents();
    EXPECT_FALSE(w->ButtonFunctionCommandVisible());
    // The button selected: the double click opens the function dialog.
    w->editor.SetSelectedItem(ObjectRef {ItemButton, 0}, false);
    w->panel()->ShowCategory(9);
    QApplication::processEvents();
    ASSERT_TRUE(w->ButtonFunctionCommandVisible());
    QTest::mouseDClick(w->canvas, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(w->canvas, Qt::LeftButton, Qt::NoModifier, at); // the double click leaves it down
    QApplication::processEvents();
    frmButtonFunction* dialog = frmButtonFunction::Loaded();
    ASSERT_NE(dialog, nullptr);
    dialog->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    EXPECT_EQ(frmButtonFunction::Loaded(), nullptr);
    w->page.CancelDesignerOpen = true;
    w->close();
}
