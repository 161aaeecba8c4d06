// The image library window offscreen over a library of its own: the category
// opened at load, a choice by OK, Cancel after a choice, the kept window, an
// unknown category, and Edit Library through the file manager.
#include "FakeProcessLauncher.h"
#include "FakePrompt.h"
#include "ThumbnailList.h"
#include "TreeView.h"
#include "frmImageLibrary.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

using namespace cv::menu;

namespace {

// Creates the screenshot folder on the way, because saving an image does not create missing
// folders.
QString Shot(const QString& name)
{
    const QString folder = QDir::tempPath() + QStringLiteral("/corvanta-screenshots/");
    QDir().mkpath(folder);
    return folder + QStringLiteral("menu-designer-") + name + QStringLiteral(".png");
}

// Writes a plain one-colour picture, making its parent folder first; the file type follows from
// the extension in the path.
void Save(const QString& path, int w, int h, QColor colour)
{
    QDir().mkpath(QFileInfo(path).path());
    QImage picture(w, h, QImage::Format_ARGB32);
    picture.fill(colour);
    picture.save(path);
}

// Each test gets a library in its own temporary folder, and the window is pointed at it before it
// is first opened. Since Choose blocks until the window is answered, a test registers its step
// with WhenShown, calls Choose, and checks the gathered results afterwards.
class ImageLibraryWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = dir.filePath("Images");
        // Edges holds three pictures, two of them named Torn with different extensions and shapes.
        // Backgrounds stays empty, and Flowers lies inside Clip Art, which makes four folders in
        // all.
        Save(root + "/Edges/Gold.png", 300, 200, QColor(212, 175, 55));
        Save(root + "/Edges/Torn.png", 200, 300, QColor(90, 60, 30));
        Save(root + "/Edges/Torn.jpg", 210, 105, QColor(30, 60, 90));
        QDir().mkpath(root + "/Backgrounds");
        QDir().mkpath(root + "/Clip Art/Flowers");
        frmImageLibrary::SetLibraryOverride(root, dir.filePath("Thumbs"));
    }
    void TearDown() override
    {
        // The window stays loaded after an answer, so it is unloaded here; otherwise the next test
        // would start with this one's folder and pictures.
        frmImageLibrary::Unload();
        frmImageLibrary::SetLibraryOverride(QString(), QString());
    }
    // Runs step on the open window once it shows.
    static void WhenShown(std::function<void(frmImageLibrary&)> step)
    {
        // Polls every 5 ms, since the window may not exist yet when the timer starts. The step has
        // to close the window, or the Choose call that is waiting on it would not return.
        auto* timer = new QTimer;
        timer->setInterval(5);
        QObject::connect(timer, &QTimer::timeout, [timer, step] {
            frmImageLibrary* w = frmImageLibrary::Loaded();
            if (!w || !w->isVisible())
                return;
            // Stopped before the step runs, so that events handled during the step cannot start it
            // a second time. The timer is deleted later because its own signal is still being
            // delivered.
            timer->stop();
            timer->deleteLater();
            step(*w);
        });
        timer->start();
    }
    QTemporaryDir dir;
    QString root;
    cv::FakePrompt prompt;
};

TEST_F(ImageLibraryWindow, OpensAtTheCategoryAndAnswersTheChosenPicture)
{
    QStringList captions;
    bool okBefore = true;
    WhenShown([&](frmImageLibrary& w) {
        // Choose is given "edges" and the folder is "Edges", so the category is matched without
        // regard to case.
        EXPECT_EQ(w.tvFolders->SelectedItem()->text(0), "Edges");
        for (int i = 0; i < w.imgList->Count(); ++i)
            captions << w.imgList->Item(i).Text();
        // Read before a picture is selected, to show that OK starts out disabled.
        okBefore = w.cmdOK->isEnabled();
        w.imgList->SelectItem(0);
        w.grab().save(Shot("image-library"));
        w.cmdOK_Click();
    });
    EXPECT_EQ(frmImageLibrary::Choose("edges"), root + "/Edges/Gold.png");
    // Both pictures named Torn are listed, each with its own thumbnail.
    EXPECT_EQ(captions, (QStringList {"Gold", "Torn", "Torn"}));
    EXPECT_FALSE(okBefore);

    // Kept loaded: the folder is still shown; Cancel leaves no choice.
    ASSERT_NE(frmImageLibrary::Loaded(), nullptr);
    // The second call asks for Buttons, which this library lacks, yet the three pictures of Edges
    // are still listed: an unmatched category leaves the kept window on its last folder.
    int count = 0;
    WhenShown([&](frmImageLibrary& w) {
        count = w.imgList->Count();
        w.cmdCancel_Click();
    });
    EXPECT_EQ(frmImageLibrary::Choose("Buttons"), "");
    EXPECT_EQ(count, 3);
    EXPECT_EQ(ImageLibraryChoice, "");
}

TEST_F(ImageLibraryWindow, AnUnknownCategoryOpensOnNothing)
{
    bool noticeShown = false;
    QString notice;
    WhenShown([&](frmImageLibrary& w) {
        EXPECT_EQ(w.tvFolders->SelectedItem(), nullptr);
        // Edges, Backgrounds, Clip Art and the nested Flowers are all in the tree, although none
        // is selected.
        EXPECT_EQ(w.tvFolders->NodeCount(), 4);
        noticeShown = w.pctNoItems->isVisible();
        notice = w.lblNoItems->text();
        // OK with nothing chosen says so.
        w.cmdOK_Click();
        // OK without a choice only shows the message, so Cancel is what ends Choose here.
        w.cmdCancel_Click();
    });
    EXPECT_EQ(frmImageLibrary::Choose("Stamps"), "");
    EXPECT_TRUE(noticeShown);
    EXPECT_EQ(notice, "select a folder");
    EXPECT_EQ(prompt.Texts(), QStringList {"No item selected."});
}

TEST_F(ImageLibraryWindow, AnEmptyFolderSaysSoAndEditLibraryOpensTheFileManager)
{
    // Stands in for starting programs, so that no real file manager opens during the test.
    cv::FakeProcessLauncher launcher;
    WhenShown([&](frmImageLibrary& w) {
        w.tvFolders_NodeClick(w.tvFolders->NodeAt(1));
        EXPECT_EQ(w.tvFolders->NodeAt(1)->text(0), "Backgrounds");
        EXPECT_TRUE(w.pctNoItems->isVisible());
        EXPECT_EQ(w.lblNoItems->text(), "(no items in this folder)");
        w.Command1_Click();
        w.cmdCancel_Click();
    });
    frmImageLibrary::Choose("");
    // Asserted before the text is indexed, since an empty list has no first element.
    ASSERT_EQ(prompt.Texts().size(), 1);
    EXPECT_TRUE(prompt.Texts()[0].startsWith("When you click 'OK', the file manager will appear"));
}

} // namespace
