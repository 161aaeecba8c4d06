// The property panel's own buttons on a real designer window: Choose Function
// on a button opens the function dialog, whose web site OK writes; the font
// button takes the font list's choice into the text; Choose Image goes
// through the library window; the page saved and opened again keeps its text.
#include "DesignerOrganizerHandOffs.h"
#include "DesignerWindowFixture.h"
#include "FileSystem.h"
#include "GettingStartedChoices.h"
#include "ProjectState.h"
#include "PropertyPanelView.h"
#include "TestEnvironment.h"
#include "TestHelpers.h"
#include "ThumbnailList.h"
#include "frmButtonFunction.h"
#include "frmFrontPage.h"
#include "frmFonts.h"
#include "frmImageLibrary.h"
#include "mdiFrontPage.h"
#include "mdlKNVLFonts.h"
#include "mdlRaredoFolders.h"
#include "mdlSettings.h"
#include "OrganizerPeers.h"

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

using namespace cv::menu;

namespace {

// Works the panel through real clicks on an open mdiFrontPage and checks the results in the page
// records, the panel's labels and the saved page file. Choosing a font or an image blocks in a
// modal window, so the answer is armed with WhenShown before the click that opens it. The function
// dialog does not block: the test goes on while it is open and drives it directly. The font list
// and the image library outlive a single opening, so tear-down unloads them for the next test.
QString Shot(const QString& name)
{
    return ScreenshotPath(QStringLiteral("menu-panel-buttons-") + name + QStringLiteral(".png"));
}

// Runs the step on the next modal window of the type once it shows.
template <typename Window>
void WhenShown(std::function<void(Window*)> step)
{
    // Made on the heap because this function returns long before the window shows. Call it just
    // before the action that opens the window: the timer then fires inside the modal event loop,
    // where the test itself is stuck until the step closes the window.
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, step] {
        auto* w = qobject_cast<Window*>(QApplication::activeModalWidget());
        if (!w || !w->isVisible())
            return;
        // Stopped before the step runs, so that events handled during the step cannot start it a
        // second time. The timer is inside its own signal here, so it is released with deleteLater
        // and not deleted at once.
        timer->stop();
        timer->deleteLater();
        step(w);
    });
    timer->start();
}

class PanelButtons : public DesignerWindowFixture {
protected:
    void SetUp() override
    {
        DesignerWindowFixture::SetUp();
        // The ~@~ mark stands before, between and after the names. The upper-case copy is a
        // separate variable and has to be rebuilt whenever this list is set.
        mdlKNVL::InstalledFonts = QStringLiteral("~@~Arial~@~Liberation Serif~@~Times New Roman~@~");
        mdlKNVL::InstalledFontsUpper = mdlKNVL::InstalledFonts.toUpper();
        library = cv::testing::MakeTempDir(QStringLiteral("library"));
        QImage wide(900, 300, QImage::Format_RGB32);
        wide.fill(QColor(30, 140, 90));
        QDir().mkpath(library + "/Images/Backgrounds");
        wide.save(library + "/Images/Backgrounds/Meadow.jpg");
        frmImageLibrary::SetLibraryOverride(library + "/Images", library + "/Thumbs");
    }
    void TearDown() override
    {
        // Both windows go before the library folders are reset and the base tear-down runs, so
        // that neither carries its list or selection into the next test.
        frmImageLibrary::Unload();
        frmFonts::Unload();
        frmImageLibrary::SetLibraryOverride(QString(), QString());
        DesignerWindowFixture::TearDown();
    }
    // A fresh window gets its two opening questions answered by hooks: a blank start and a page of
    // 500 x 400. Otherwise the hooks stay as they are and Load reads the page saved earlier in the
    // test.
    std::unique_ptr<mdiFrontPage> Open(bool fresh)
    {
        auto w = std::make_unique<mdiFrontPage>(0);
        if (fresh) {
            w->showGettingStarted = [] { return int(StartBlank); };
            // The hook is stored in the window it points to, so the raw pointer cannot outlive it.
            // Capturing the unique_ptr itself would not work, as it is returned to the caller.
            w->showPageSize = [raw = w.get()] {
                raw->SetSize(500, 400);
                return false;
            };
        }
        EXPECT_TRUE(w->Load());
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        QApplication::processEvents();
        return w;
    }
    static void Click(QPushButton* b)
    {
        // ASSERT macros need a void function and return only from this helper, so the calling test
        // carries on after a failure here.
        ASSERT_TRUE(b->isVisible()) << b->objectName().toStdString();
        ASSERT_TRUE(b->isEnabled()) << b->objectName().toStdString();
        QTest::mouseClick(b, Qt::LeftButton);
        QApplication::processEvents();
    }
    // Reads the page from disk and not from the window, so comparisons cover what a save really
    // wrote.
    static QString PageText()
    {
        QByteArray bytes;
        cv::fs::ReadWholeFile(Folder(mdlRaredo::FrontPageFolderKind) + "Image.knvl", bytes);
        return QString::fromUtf8(bytes);
    }
    QString library;
};

TEST_F(PanelButtons, ChooseFunctionFontAndImageFromThePanelAreSavedAndReopened)
{
    auto w = Open(true);
    PropertyPanelView& view = *w->propertyPanelView();

    // The background's Fill panel: Choose Image through the library window.
    w->SelectBackground();
    view.Controller().ShowCategory(CategoryFill);
    QApplication::processEvents();
    QTest::mouseClick(view.optFill[2], Qt::LeftButton);
    QApplication::processEvents();
    // Has to come before the click, which returns only after the library window has closed.
    WhenShown<frmImageLibrary>([](frmImageLibrary* lib) {
        lib->grab().save(Shot("library"));
        lib->imgList->SelectItem(0);
        QTest::mouseClick(lib->cmdOK, Qt::LeftButton);
    });
    Click(view.cmdChooseBackgroundImage);
    // The 900 x 300 library picture is stored at two thirds of its size, 600 x 200, so its 3:1
    // shape is kept.
    EXPECT_EQ(QImage(MenuPage::WorkingFolder() + "background.jpg").size(), QSize(600, 200));
    // The page shows it at once.
    {
        const QImage page = w->canvas->grab().toImage();
        const QColor middle = page.pixelColor(page.width() / 2, page.height() / 2);
        // The picture's green is 110 above its red. Asking for more than 60 leaves room for JPEG
        // loss and scaling.
        EXPECT_GT(middle.green(), middle.red() + 60) << middle.name().toStdString();
    }

    // A new button; its function panel's Choose Function opens the dialog.
    w->pctButton_Click();
    QApplication::processEvents();
    ASSERT_TRUE(w->SelectedItem().has_value());
    ASSERT_EQ(w->SelectedItem()->kind, ItemButton);
    // The index is kept because the same button is looked up again after the window has been
    // closed and reopened.
    const int n = w->SelectedItem()->index;
    EXPECT_TRUE(w->ButtonFunctionCommandVisible());
    view.Controller().ShowCategory(CategoryFunction);
    QApplication::processEvents();
    Click(view.cmdButtonFunction);
    frmButtonFunction* d = frmButtonFunction::Loaded();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->isVisible());
    // The designer waits; the dialog itself takes clicks and typing.
    EXPECT_FALSE(w->centralWidget()->isEnabled());
    EXPECT_TRUE(d->isEnabled());
    // Row 6 is the web site and is stored as function 6, but row and function number are not the
    // same in general: function 2 shows as row 1 in the organizer test below.
    d->grid->setCurrentCell(6, 0);
    QApplication::processEvents();
    ASSERT_TRUE(d->txtWeb->isVisible());
    d->txtWeb->setFocus();
    QTest::keyClicks(d->txtWeb, "www.example.org");
    d->grab().save(Shot("function"));
    ASSERT_TRUE(d->cmdOK->isEnabled());
    QTest::mouseClick(d->cmdOK, Qt::LeftButton);
    // processEvents alone does not carry out a pending deleteLater, so the delete is sent by hand
    // before Loaded() is expected to be null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    EXPECT_EQ(frmButtonFunction::Loaded(), nullptr);
    EXPECT_TRUE(w->isEnabled());
    EXPECT_EQ(w->page.FrontPageButtons[n].function, 6);
    EXPECT_EQ(w->page.FrontPageButtons[n].functionInfoCaption, "www.example.org");
    EXPECT_TRUE(view.lblButtonFunction->text().contains("Web Site")) << view.lblButtonFunction->text().toStdString();

    // The button's text panel: the font list's choice becomes the text's font.
    view.Controller().ShowCategory(CategoryText);
    QApplication::processEvents();
    // A button holds the index of its text record. The check for a negative index guards the
    // lookups in FrontPageTexts that follow.
    const int t = w->page.FrontPageButtons[n].text;
    ASSERT_GE(t, 0);
    WhenShown<frmFonts>([](frmFonts* list) {
        // The row is found by its name, so the test does not depend on the order of the list.
        for (int r = 0; r < list->grid->rowCount(); ++r)
            if (list->grid->item(r, 0)->text() == "Liberation Serif") {
                list->grid->setCurrentCell(r, 0);
                list->grid->selectRow(r);
            }
        list->grab().save(Shot("fonts"));
        QTest::mouseClick(list->cmdOK, Qt::LeftButton);
    });
    Click(view.cmdFont);
    EXPECT_EQ(w->page.FrontPageTexts[t].text.font, "Liberation Serif");
    EXPECT_EQ(view.lblFont->text(), "Liberation Serif");
    // Text Special Effects: shadow depth 6 from the slider.
    view.Controller().ShowCategory(CategoryTextEffects);
    QApplication::processEvents();
    view.sldShadowOffset->setValue(6);
    QApplication::processEvents();
    EXPECT_EQ(w->page.FrontPageTexts[t].specialEffects.shadowDepth, 6);
    w->grab().save(Shot("designer"));

    // Saved, opened again: the page text is the same byte for byte.
    w->pctSave_Click();
    const QString saved = PageText();
    EXPECT_TRUE(saved.contains("www.example.org"));
    EXPECT_TRUE(saved.contains("Liberation Serif"));
    w->page.CancelDesignerOpen = true;
    w->close();
    // The window is destroyed before the page is opened again, and view refers into it, so view
    // must not be used from here on.
    w.reset();
    QApplication::processEvents();
    auto again = Open(false);
    EXPECT_EQ(again->page.FrontPageButtons[n].function, 6);
    EXPECT_EQ(again->page.FrontPageTexts[t].text.font, "Liberation Serif");
    EXPECT_EQ(again->page.FrontPageTexts[t].specialEffects.shadowDepth, 6);
    // Nothing was edited since reopening, so the save button is switched on by hand. If the second
    // save then writes the same text, loading and saving have lost nothing.
    again->EnableSaveButton(true, false);
    again->pctSave_Click();
    EXPECT_EQ(PageText(), saved);
    again->grab().save(Shot("reopened"));
    again->page.CancelDesignerOpen = true;
    again->close();
}

TEST_F(PanelButtons, AClickOnTheFontNameOpensTheKeptFontList)
{
    auto w = Open(true);
    w->pctButton_Click();
    QApplication::processEvents();
    PropertyPanelView& view = *w->propertyPanelView();
    view.Controller().ShowCategory(CategoryText);
    QApplication::processEvents();
    const int t = w->page.FrontPageButtons[w->SelectedItem()->index].text;
    ASSERT_GE(t, 0);
    ASSERT_TRUE(view.lblFont->isVisible());
    const QString before = view.lblFont->text();

    // Cancelled: nothing changes, and the list is only hidden.
    frmFonts* shown = nullptr;
    // The local can be captured by reference because the click below returns only after the step
    // has run.
    WhenShown<frmFonts>([&shown](frmFonts* list) {
        shown = list;
        QTest::mouseClick(list->cmdCancel, Qt::LeftButton);
    });
    QTest::mouseClick(view.lblFont, Qt::LeftButton, {}, QPoint(4, 4));
    ASSERT_NE(shown, nullptr) << "a click on the font name opened no font list";
    // Cancel hides the list without unloading it: the loaded pointer is still the one seen in the
    // step.
    EXPECT_EQ(frmFonts::Loaded(), shown);
    EXPECT_FALSE(shown->isVisible());
    EXPECT_EQ(view.lblFont->text(), before);
    EXPECT_EQ(w->page.FrontPageTexts[t].text.font, before);

    // Chosen on the next opening, which shows the same list.
    frmFonts* again = nullptr;
    WhenShown<frmFonts>([&again](frmFonts* list) {
        again = list;
        for (int r = 0; r < list->grid->rowCount(); ++r)
            if (list->grid->item(r, 0)->text() == "Times New Roman")
                list->grid->setCurrentCell(r, 0);
        QTest::mouseClick(list->cmdOK, Qt::LeftButton);
    });
    QTest::mouseClick(view.lblFont, Qt::LeftButton, {}, QPoint(4, 4));
    // The same address shows that the second opening reused the hidden list and did not build
    // another.
    EXPECT_EQ(again, shown);
    EXPECT_EQ(view.lblFont->text(), "Times New Roman");
    EXPECT_EQ(w->page.FrontPageTexts[t].text.font, "Times New Roman");
    w->page.CancelDesignerOpen = true;
    w->close();
}

TEST_F(PanelButtons, ChangePictureOnThePanelPopsUpThePictureMenuForTheSelection)
{
    auto w = Open(true);
    QImage photo(200, 150, QImage::Format_RGB32);
    photo.fill(QColor(200, 60, 60));
    photo.save(library + "/photo.jpg");
    // The return value is the new picture's index, which the selection below needs. A negative one
    // would mean that no picture was added.
    const int n = w->editor.AddPicture(library + "/photo.jpg");
    ASSERT_GE(n, 0);
    w->SetSelectedItem(ItemPicture, n, false);
    PropertyPanelView& view = *w->propertyPanelView();
    view.Controller().ShowCategory(CategoryPicture);
    QApplication::processEvents();
    Click(view.cmdChangePicture);
    EXPECT_TRUE(w->mnuChangePicture->isVisible());
    EXPECT_TRUE(w->editor.ChangeExistingPicture);
    EXPECT_FALSE(w->editor.PictureForButton);
    // The menu is still open after the click has returned, so it does not block like the modal
    // windows and is closed by hand before the designer.
    w->mnuChangePicture->close();
    w->page.CancelDesignerOpen = true;
    w->close();
}

TEST_F(PanelButtons, ClosingTheDesignerTakesItsFunctionDialogAlong)
{
    auto w = Open(true);
    w->pctButton_Click();
    QApplication::processEvents();
    w->cmdButtonFunction_Click();
    ASSERT_NE(frmButtonFunction::Loaded(), nullptr);
    w->page.CancelDesignerOpen = true;
    // Destroying the window is the trigger here, with no close() before it. The dialog's deletion
    // may still be pending, so deferred deletes are sent before the check.
    w.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frmButtonFunction::Loaded(), nullptr);
}

TEST_F(PanelButtons, TheOrganizersWritesReachTheOpenFunctionDialogAndRowDropsRunItsCommand)
{
    auto w = Open(true);
    w->pctButton_Click();
    QApplication::processEvents();
    const int n = w->SelectedItem()->index;
    w->cmdButtonFunction_Click();
    frmButtonFunction* d = frmButtonFunction::Loaded();
    ASSERT_NE(d, nullptr);
    // A new button has function 0, for which no row is selected.
    EXPECT_EQ(d->CurrentRow(), -1);

    // "Set as Front Page Button Function" in the organizer: the dialog shows it.
    DesignerOrganizerHandOffs peer;
    EXPECT_TRUE(peer.ButtonFunctionDialogLoaded());
    peer.SetButtonFunction(n, {2, "FILES00000001", "Holidays"});
    // SetButtonFunction writes the button's record. This call then makes the open dialog show it,
    // with false because it is not the first load.
    peer.ButtonFunctionDialogLoadInfo(false);
    peer.ButtonFunctionDialogToFront();
    EXPECT_EQ(d->CurrentRow(), 1);
    d->grab().save(Shot("function-from-organizer"));

    // A row dropped on a button box or on the dialog runs the organizer's command.
    int runs = 0;
    // The accessor returns a reference to shared commands, and the lambda refers to the local
    // counter. The commands are therefore emptied again before the test ends.
    OrganizerPeers::OrganizerCommandsForDrops().itemButtonFunction = [&runs] { ++runs; };
    w->GiveButtonOrganizerItem();
    QMimeData rows;
    rows.setData("application/x-corvanta-item-rows", "1");
    EXPECT_TRUE(d->TakeOrganizerDrop(&rows, d->grid->geometry().center()));
    // One run came from the button box and one from the drop on the dialog.
    EXPECT_EQ(runs, 2);

    // Cancel puts back what the button held when the dialog opened.
    d->cmdCancel_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frmButtonFunction::Loaded(), nullptr);
    EXPECT_FALSE(peer.ButtonFunctionDialogLoaded());
    EXPECT_EQ(w->page.FrontPageButtons[n].function, 0);
    // With the dialog gone, rows dropped on the panel's function category.
    w->SetSelectedItem(ItemButton, n, false);
    w->propertyPanelView()->Controller().ShowCategory(CategoryFunction);
    QWidget* panel = w->propertyPanelView()->pctSettingsPanel.value(9);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->acceptDrops());
    PropertyPanelView& view = *w->propertyPanelView();
    // A drop counts only when both the panel and the dragged source fit. Panel 5 with the right
    // source and panel 9 with the wrong one are refused and leave the count at 2, so the accepted
    // drop makes it 3.
    EXPECT_FALSE(view.DropOnPanel(5, QStringLiteral("lblDragRow")));
    EXPECT_FALSE(view.DropOnPanel(9, QStringLiteral("imgDropper1")));
    EXPECT_TRUE(view.DropOnPanel(9, QStringLiteral("lblDragRow")));
    EXPECT_EQ(runs, 3);
    OrganizerPeers::OrganizerCommandsForDrops() = {};
    w->page.CancelDesignerOpen = true;
    w->close();
}

} // namespace
