// The designer as it opens on a 1024 x 768 screen: a DVD menu page (720
// wide, 480 or 576 high) is larger than the work area left between the tool
// bar, the object list and the property panel, and the work area scrolls so
// that every edge of the page can be brought into view.
#include "DesignerWindowFixture.h"
#include "Grid.h"
#include "PanelCategories.h"
#include "PropertyPanelView.h"
#include "GettingStartedChoices.h"
#include "frmFrontPage.h"
#include "mdiFrontPage.h"
#include "mdlSettings.h"

#include <QApplication>
#include <QImage>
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

// Every settings panel, for every kind of object, on a 1024 x 768 screen:
// each control of the panel lies wholly inside the part of the panel the
// bottom bar shows.
TEST_F(DesignerSmallScreen, EveryPanelShowsAllItsControls)
{
    BlankPage blank;
    blank.window = QSize(1024, 768);
    const std::unique_ptr<mdiFrontPage> designer = OpenBlank(0, blank);
    mdiFrontPage& w = *designer;
    const QString picture = cv::testing::MakeTempDir(QStringLiteral("pictures")) + QStringLiteral("/photo.png");
    QImage img(240, 160, QImage::Format_RGB32);
    img.fill(QColor(40, 120, 200));
    ASSERT_TRUE(img.save(picture));
    w.pctText_Click();
    w.pctShapes_Click();
    w.pctButton_Click();
    w.AddPicture(picture);
    QApplication::processEvents();
    PropertyPanelView& v = *w.propertyPanelView();
    PanelController& c = v.Controller();
    for (const FrontPageItemType kind : {ItemBackground, ItemText, ItemShape, ItemButton, ItemPicture}) {
        if (kind == ItemBackground)
            w.MDIForm_Click();
        else
            w.editor.SetSelectedItem({kind, 0}, false);
        QApplication::processEvents();
        for (const QString& key : c.rows.VisibleKeys()) {
            const int row = c.rows.RowOfKey(key);
            if (c.rows.Row(row).heading)
                continue;
            v.gridSettings->setCurrentCell(row - 1, 0);
            QApplication::processEvents();
            QWidget* shown = nullptr;
            for (QWidget* p : v.pctSettingsPanel)
                if (p->isVisible())
                    shown = p;
            ASSERT_NE(shown, nullptr) << int(kind) << " " << key.toStdString();
            const QRect seen = shown->rect().intersected(
                QRect(shown->mapFrom(w.pctBottomBar, QPoint(0, 0)), w.pctBottomBar->size()));
            for (QWidget* control : shown->findChildren<QWidget*>()) {
                if (!control->isVisibleTo(shown) || control->width() <= 1)
                    continue;
                const QRect r(control->mapTo(shown, QPoint(0, 0)), control->size());
                EXPECT_TRUE(seen.contains(r))
                    << FrontPageItemTypeText(kind).toStdString() << ", " << c.rows.Row(row).caption.toStdString()
                    << ": " << control->objectName().toStdString() << " at " << r.x() << "," << r.y() << " "
                    << r.width() << "x" << r.height() << " outside " << seen.width() << "x" << seen.height();
            }
            w.pctBottomBar->grab().save(Shot(QStringLiteral("panel-%1-%2").arg(int(kind)).arg(key)));
        }
    }
    w.page.CancelDesignerOpen = true;
    w.close();
}

} // namespace
