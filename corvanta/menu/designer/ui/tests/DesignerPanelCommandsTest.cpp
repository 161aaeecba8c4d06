// The panel's commands on a real designer window: Choose Function on a new
// button opens the function dialog with the designer disabled, a web site
// written by OK reaches the saved page; Choose Edge takes a library picture
// into the working folder.
#include "DesignerPanelCommands.h"
#include "DesignerWindowFixture.h"
#include "FileSystem.h"
#include "GettingStartedChoices.h"
#include "ProjectState.h"
#include "TestEnvironment.h"
#include "TestHelpers.h"
#include "frmButtonFunction.h"
#include "frmImageLibrary.h"
#include "mdiFrontPage.h"
#include "mdlRaredoFolders.h"
#include "mdlSettings.h"
#include "ThumbnailList.h"

#include <QApplication>
#include <QDir>
#include <QMap>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace cv::menu;

namespace {

// Runs the panel's commands through a DesignerPanelCommands built on an open window, without
// clicking the panel itself, and follows each choice to the files on disk. The function test
// compares the saved page files before and after a reopening, while the picture tests tell the
// chosen image by its size in the working folder. Choosing from the library blocks, so a polling
// timer that makes the choice is started before the command is called.
QString Shot(const QString& name)
{
    return ScreenshotPath(QStringLiteral("menu-designer-") + name + QStringLiteral(".png"));
}

class DesignerPanelCommandsWindow : public DesignerWindowFixture {
protected:
    void SetUp() override
    {
        DesignerWindowFixture::SetUp();
        library = cv::testing::MakeTempDir(QStringLiteral("library"));
        // The edge test knows the pictures by their sizes: this one is 120 x 90 and the one it
        // adds later is 60 x 40.
        QImage edge(120, 90, QImage::Format_ARGB32);
        edge.fill(QColor(0, 0, 0, 200));
        QDir().mkpath(library + "/Images/Edges");
        edge.save(library + "/Images/Edges/Gold.png");
        frmImageLibrary::SetLibraryOverride(library + "/Images", library + "/Thumbs");
    }
    void TearDown() override
    {
        // The library window stays loaded after use. It is unloaded before the folders are reset,
        // so the next test builds its own from its own library.
        frmImageLibrary::Unload();
        frmImageLibrary::SetLibraryOverride(QString(), QString());
        DesignerWindowFixture::TearDown();
    }
    static std::unique_ptr<mdiFrontPage> Open() { return OpenBlank(0); }
    QString library;
};

TEST_F(DesignerPanelCommandsWindow, ChooseFunctionWritesAWebSiteThatTheSavedPageKeeps)
{
    auto w = Open();
    w->pctButton_Click();
    QApplication::processEvents();
    ASSERT_TRUE(w->SelectedItem().has_value());
    ASSERT_EQ(w->SelectedItem()->kind, ItemButton);
    const int n = w->SelectedItem()->index;
    // Built on the window and declared after it, so it is destroyed first and does not outlive the
    // window.
    DesignerPanelCommands panel(*w);
    panel.commands.cmdButtonFunction_Click();
    frmButtonFunction* d = frmButtonFunction::Loaded();
    ASSERT_NE(d, nullptr);
    // The window is disabled while the dialog is open and must be enabled again once OK has closed
    // it.
    EXPECT_FALSE(w->isEnabled());
    d->grid->setCurrentCell(6, 0);
    d->txtWeb->setText("www.example.org");
    d->grab().save(Shot("designer-function"));
    d->cmdOK_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frmButtonFunction::Loaded(), nullptr);
    EXPECT_TRUE(w->isEnabled());
    EXPECT_EQ(w->page.FrontPageButtons[n].function, 6);
    EXPECT_TRUE(w->pctSave->ToolbarEnabled());
    w->pctSave_Click();
    QByteArray saved;
    ASSERT_TRUE(cv::fs::ReadWholeFile(Folder(mdlRaredo::FrontPageFolderKind) + "Image.knvl", saved).ok);
    EXPECT_TRUE(saved.contains("www.example.org"));
    // The page file writes a field as its name followed by the value between &{ and }&, so
    // function 6 appears as shown here.
    EXPECT_TRUE(saved.contains("function &{6}&"));
    w->page.CancelDesignerOpen = true;
    w->close();
    QApplication::processEvents();

    // Reopened: the function is back, and a save writes every page file the same.
    const QString frontPg = Folder(mdlRaredo::FrontPageFolderKind);
    // Maps each file's name to its bytes. QMap keeps its keys sorted, so two key lists are equal
    // whenever the same files exist, whatever order the folder was listed in.
    auto files = [&] {
        QMap<QString, QByteArray> all;
        for (const cv::fs::Entry& e : cv::fs::List(frontPg, "*", cv::fs::ListFlag::Files).entries) {
            QByteArray bytes;
            cv::fs::ReadWholeFile(frontPg + e.name, bytes);
            all.insert(e.name, bytes);
        }
        return all;
    };
    const QMap<QString, QByteArray> first = files();
    auto again = std::make_unique<mdiFrontPage>(0);
    again->page.DontPaintMe = true;
    ASSERT_TRUE(again->Load());
    again->show();
    QApplication::processEvents();
    EXPECT_EQ(again->page.FrontPageButtons[n].function, 6);
    EXPECT_EQ(again->page.FrontPageButtons[n].functionInfoCaption, "www.example.org");
    // The reopened page is unedited, so saving is enabled by hand to have the files written a
    // second time.
    again->EnableSaveButton(true, false);
    again->pctSave_Click();
    const QMap<QString, QByteArray> second = files();
    // Comparing the names first catches a file that is missing or extra, which the loop over the
    // first set alone could not fully show.
    EXPECT_EQ(first.keys(), second.keys());
    for (const QString& name : first.keys())
        EXPECT_TRUE(first.value(name) == second.value(name)) << name.toStdString();
    again->page.CancelDesignerOpen = true;
    again->close();
}

TEST_F(DesignerPanelCommandsWindow, ChooseEdgeTakesTheLibraryPicture)
{
    auto w = Open();
    // Not a picture: refused.
    DesignerPanelCommands panel(*w);
    // Nothing but a picture may take an edge. With none selected the command raises this one
    // message and goes no further.
    panel.commands.cmdChooseEdge_Click();
    EXPECT_EQ(prompt.Texts(), QStringList {"This is only for pictures."});

    QImage photo(200, 150, QImage::Format_RGB32);
    photo.fill(QColor(40, 120, 200));
    photo.save(library + "/photo.jpg");
    const int n = w->editor.AddPicture(library + "/photo.jpg");
    ASSERT_GE(n, 0);
    w->SetSelectedItem(ItemPicture, n, false);
    QImage second(60, 40, QImage::Format_ARGB32);
    second.fill(QColor(0, 0, 0, 90));
    second.save(library + "/Images/Edges/Silver.png");
    // Each time the library shows, the picture named is chosen.
    auto choose = [](int item) {
        auto* timer = new QTimer;
        timer->setInterval(5);
        QObject::connect(timer, &QTimer::timeout, [timer, item] {
            frmImageLibrary* lib = frmImageLibrary::Loaded();
            // Loaded() can return the library kept hidden from the previous choice, so it must
            // also be visible before an item is picked.
            if (!lib || !lib->isVisible())
                return;
            timer->stop();
            timer->deleteLater();
            lib->imgList->SelectItem(item);
            lib->cmdOK_Click();
        });
        timer->start();
    };
    // The edge is a file of its own, named by the picture's index: picture 0 has
    // picture0.edge.jpg.
    const QString edgeFile = MenuPage::WorkingFolder() + QStringLiteral("picture%1.edge.jpg").arg(n);
    choose(0);
    panel.commands.cmdChooseEdge_Click();
    EXPECT_TRUE(w->page.FrontPagePictures[n].edge);
    // Item 0 is Gold, copied at its full 120 x 90. Item 1 further down is Silver and replaces it
    // in the same file.
    ASSERT_EQ(QImage(edgeFile).size(), QSize(120, 90));
    choose(1);
    panel.commands.cmdChooseEdge_Click();
    EXPECT_EQ(QImage(edgeFile).size(), QSize(60, 40));
    w->grab().save(Shot("designer-edge"));
    // Undo brings the first edge back.
    w->mnuUndo_Click();
    // The picture is read from disk again, so this shows that undo restores the file itself and
    // not only the page's record.
    EXPECT_EQ(QImage(edgeFile).size(), QSize(120, 90));
    w->page.CancelDesignerOpen = true;
    w->close();
}

TEST_F(DesignerPanelCommandsWindow, ChooseImageFillsTheBackgroundAndEscUnloadsTheLibrary)
{
    auto w = Open();
    QImage wide(2000, 1000, QImage::Format_RGB32);
    wide.fill(QColor(200, 120, 40));
    QDir().mkpath(library + "/Images/Backgrounds");
    wide.save(library + "/Images/Backgrounds/Wide.jpg");
    DesignerPanelCommands panel(*w);
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer] {
        frmImageLibrary* lib = frmImageLibrary::Loaded();
        if (!lib || !lib->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        lib->imgList->SelectItem(0);
        lib->cmdOK_Click();
    });
    timer->start();
    panel.commands.cmdChooseBackgroundImage();
    // The 2000 x 1000 picture is stored at 0.3 of its size, 600 x 300, with its 2:1 shape kept.
    EXPECT_EQ(QImage(MenuPage::WorkingFolder() + "background.jpg").size(), QSize(600, 300));
    EXPECT_TRUE(w->pctSave->ToolbarEnabled());

    // Esc unloads the kept window; the next opening builds it again.
    ASSERT_NE(frmImageLibrary::Loaded(), nullptr);
    // exec() below blocks until the window closes, so the key press is scheduled first and arrives
    // inside its event loop.
    QTimer::singleShot(50, [] {
        if (frmImageLibrary* lib = frmImageLibrary::Loaded())
            QTest::keyClick(lib, Qt::Key_Escape);
    });
    frmImageLibrary::Loaded()->exec();
    // The window's deletion may still be pending when exec() returns, so it is carried out here
    // before Loaded() is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frmImageLibrary::Loaded(), nullptr);
    w->page.CancelDesignerOpen = true;
    w->close();
}

} // namespace
