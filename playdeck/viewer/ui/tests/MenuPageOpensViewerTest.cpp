/*
 * Plays a player's way from the menu page into the viewer and back, in one process, on a fake
 * clock and settings held in memory. The sample pages and folders are written to a temporary disc
 * first, since the splash reads its project from there. A click on the page then reaches the
 * registered viewer host, which loads the viewer window, and the checks read the shared Playdeck
 * state as well as that window. Each opening ends with the window closed or unloaded and its
 * pending deletion carried out.
 */
#include "../../../shell/tests/PageFixture.h"
#include "../../tests/ViewerFixture.h"
#include "FolderTreeView.h"
#include "ViewerWindowFixture.h"

#include <QApplication>
#include <QLabel>

#include <gtest/gtest.h>

namespace {

// The published sample started from its disc: the menu page's folder button
// opens the viewer on that folder, and its Close returns to the menu page.
TEST(MenuPageOpensViewer, AFolderButtonOpensThatFolderAndCloseReturns)
{
    cv::FakeClock clock;
    cv::FakeMessagePump pump {clock};
    cv::FakePrompt prompt;
    auto settings = std::make_shared<cv::MemorySettingsStore>();
    cv::SetSettingsStore(settings);
    cv::SetPlayControlFactory([] { return std::make_unique<cv::FakePlayControl>(); });
    PlaydeckViewerHost host;
    host.ShowMaximized = false;
    // The host is registered by address, so it has to outlive the splash and the page; they live
    // in the inner block and go first.
    SetProjectViewer(&host);

    const QString disc = cv::testing::MakeTempDir("disc") + "/";
    PageFixture::Sample().Write(disc);
    ViewerFixture::Tree().Write(disc, true);
    QDir().mkpath(disc + "PrjFiles");
    cv::fs::ForgetListings();
    {
        frmSmallSplash splash;
        std::unique_ptr<frmPlaydeckFrontPage> page = splash.Form_Load({"Playdeck"}, disc + "PrjFiles/");
        ASSERT_TRUE(page);
        EXPECT_EQ(Playdeck::CommandLine, "");
        // Fake time stands still unless it is moved on here, so what the splash does by time
        // happens in these two steps.
        clock.Advance(10);
        clock.Advance(4000);
        ASSERT_TRUE(page->isVisible());

        page->Logic().MouseMove(140, 137); // "Family Album", the folder FILES00000001
        page->Logic().Click();
        ASSERT_TRUE(host.IsLoaded());
        EXPECT_TRUE(Playdeck::ProjectViewerOpen);
        EXPECT_EQ(Playdeck::ViewerStartFolder, "FILES00000001");
        frmPlaydeckProject* viewer = host.Window();
        viewer->resize(800, 560);
        clock.Advance(10);
        QCoreApplication::processEvents();
        QStringList shown;
        for (int row : viewer->Grid().VisibleRows())
            shown << viewer->Grid().Row(row).main;
        EXPECT_EQ(shown, QStringList({"Grandma", "Her letter", "Wedding"}));
        EXPECT_EQ(viewer->lblTitle->text(), "The Lindqvist Family");
        EXPECT_EQ(viewer->ShownItemRow, -5); // nothing chosen yet
        EXPECT_FALSE(viewer->pctItem->isVisible());
        Grab(*viewer, "viewer-from-menu");

        viewer->Label2_Click();
        EXPECT_FALSE(Playdeck::ProjectViewerOpen);
        EXPECT_FALSE(host.IsLoaded());
        EXPECT_TRUE(page->isVisible());
        // With no event loop running, processEvents leaves deleteLater objects alive; sending
        // their events by hand destroys them before the next opening.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        // The search button opens the whole project with the search window.
        page->Logic().MouseMove(140, 187);
        page->Logic().Click();
        clock.Advance(10);
        ASSERT_TRUE(host.IsLoaded());
        EXPECT_TRUE(host.Window()->SearchWindow());
        EXPECT_FALSE(Playdeck::OpenSearchWhenLoaded);
        host.Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    ResetPlayer();
    EXPECT_TRUE(prompt.Texts().isEmpty()) << prompt.Texts().join("|").toStdString();
}

} // namespace
