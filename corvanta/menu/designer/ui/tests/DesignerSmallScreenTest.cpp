// The designer as it opens on a 1024 x 768 screen: a DVD menu page (720
// wide, 480 or 576 high) is larger than the work area left between the tool
// bar, the object list and the property panel, and the work area scrolls so
// that every edge of the page can be brought into view.
#include "GettingStartedChoices.h"
#include "ErrorReport.h"
#include "FakePrompt.h"
#include "ProjectState.h"
#include "SettingsStore.h"
#include "TestEnvironment.h"
#include "TestHelpers.h"
#include "frmFrontPage.h"
#include "mdiFrontPage.h"
#include "mdlKNVLFonts.h"
#include "mdlRaredoFolders.h"
#include "mdlSettings.h"

#include <QApplication>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

using namespace cv::menu;

namespace {

QString Shot(const QString& name)
{
    const QString folder = QDir::tempPath() + QStringLiteral("/corvanta-screenshots/");
    QDir().mkpath(folder);
    return folder + QStringLiteral("menu-designer-small-screen-") + name + QStringLiteral(".png");
}

class DesignerSmallScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedState = ProjectState;
        savedPreferences = Preferences;
        ProjectState = ProjectStateRecord();
        ProjectState.ProjectsFolder = cv::testing::MakeTempDir(QStringLiteral("projects")) + QLatin1Char('/');
        ProjectState.ProjectNumber = 1;
        QDir().mkpath(mdlRaredo::GetFolder(mdlRaredo::FilesFolderKind, CurrentProject));
        QDir(MenuPage::WorkingFolder()).removeRecursively();
        QDir().mkpath(MenuPage::WorkingFolder());
        Preferences.ImageQuickLoad = true;
        mdlKNVL::InstalledFonts = QStringLiteral("~@~Arial~@~Times New Roman~@~Courier New~@~");
        mdlKNVL::InstalledFontsUpper = mdlKNVL::InstalledFonts.toUpper();
        cv::SetSettingsStore(std::make_shared<cv::MemorySettingsStore>());
    }
    void TearDown() override
    {
        ProjectState = savedState;
        Preferences = savedPreferences;
        cv::SetSettingsStore(nullptr);
    }

    ProjectStateRecord savedState;
    PreferencesRecord savedPreferences;
    cv::FakePrompt prompt;
    cv::testing::ReportCapture reports;
};

TEST_F(DesignerSmallScreen, TheWholeDvdMenuPageCanBeScrolledIntoView)
{
    struct Case {
        int videoType;
        QSize page;
        const char* name;
    };
    for (const Case& c : {Case {0, QSize(720, 480), "ntsc"}, Case {1, QSize(720, 576), "pal"}}) {
        SCOPED_TRACE(c.name);
        Preferences.VideoType = c.videoType;
        mdiFrontPage w(2);
        w.showGettingStarted = [] { return int(StartBlank); };
        w.page.DontPaintMe = true;
        ASSERT_TRUE(w.Load());
        // As the designer sizes itself to a 1024 x 768 screen's free area.
        w.resize(1024, 768);
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        QApplication::processEvents();
        auto* area = w.findChild<QMdiArea*>(QStringLiteral("mdiArea"));
        auto* canvas = w.findChild<frmFrontPage*>();
        ASSERT_TRUE(area && canvas);
        ASSERT_EQ(canvas->size(), c.page);
        QWidget* view = area->viewport();
        auto farCorner = [&] { return canvas->mapTo(view, QPoint(canvas->width() - 1, canvas->height() - 1)); };
        // The page does not fit beside the object list: the work area
        // offers a scroll bar instead of cutting the page off.
        ASSERT_GE(farCorner().x(), view->width());
        EXPECT_TRUE(area->horizontalScrollBar()->isVisible());
        w.grab().save(Shot(QString::fromLatin1(c.name)));
        area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->maximum());
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
        QApplication::processEvents();
        w.grab().save(Shot(QString::fromLatin1(c.name) + QStringLiteral("-scrolled")));
        EXPECT_LT(farCorner().x(), view->width()) << "the page's right edge cannot be brought into view";
        EXPECT_LT(farCorner().y(), view->height()) << "the page's bottom edge cannot be brought into view";
    }
}

} // namespace
