// The designer as it opens on a 1024 x 768 screen: a DVD menu page (720
// wide, 480 or 576 high) is larger than the work area left between the tool
// bar, the object list and the property panel, and the work area scrolls so
// that every edge of the page can be brought into view.
#include "DesignerWindowFixture.h"
#include "GettingStartedChoices.h"
#include "frmFrontPage.h"
#include "mdiFrontPage.h"
#include "mdlSettings.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

using namespace cv::menu;

namespace {

QString Shot(const QString& name)
{
    return ScreenshotPath(QStringLiteral("menu-designer-small-screen-") + name + QStringLiteral(".png"));
}

class DesignerSmallScreen : public DesignerWindowFixture {
protected:
    void SetUp() override
    {
        DesignerWindowFixture::SetUp();
        Preferences.ImageQuickLoad = true;
    }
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
