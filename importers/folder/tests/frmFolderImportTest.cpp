/*
 * Drives the folder import window through its real widgets, with the free space, the prompts and
 * the folder picker replaced by fakes. Each test but the one without a project builds a project
 * and a source tree in temporary folders and writes the hand-off file that Form_Load reads. The
 * window is then shown and its buttons are clicked in page order: choose, information, copying.
 * The fakes are declared before the window, so they outlive it. What the tests check is the text
 * and state of the widgets and the files left in the project.
 */
#include "frmFolderImport.h"
#include "FakeFolderPicker.h"
#include "FakePrompt.h"
#include "ImportHandOff.h"
#include "Module3.h"
#include "PictureBox.h"
#include "PullFolderFixture.h"
#include "mdlFileFormat.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

using cv::testing::ReadBytes;
using cv::testing::WriteBytes;
using namespace pullfolder;

namespace {

// Names the hand-off file and is passed to Form_Load; the two must agree or the window finds no
// project.
const QString kProgram = QStringLiteral("Pull Folder");

QString Grab(QWidget* w, const QString& name)
{
    QString dir = qEnvironmentVariable("CV_GRAB_DIR");
    if (dir.isEmpty())
        dir = QStringLiteral("/tmp/corvanta-grabs");
    QDir().mkpath(dir);
    const QString path = dir + "/" + name + ".png";
    w->grab().save(path);
    return path;
}

// An empty from leaves the FromFolder record out altogether, which is how ChoosingTheFolder gets a
// window with no folder chosen yet.
void HandOff(const QString& project, const QString& from)
{
    QDir().mkpath(Module3::GetDataFolder(1));
    QString text = "ProjectFolder &{" + project + "}&\r\n";
    if (!from.isEmpty())
        text += "FromFolder &{" + from + "}&\r\n";
    WriteBytes(cv::importers::HandOffPath(kProgram), text.toUtf8());
}

// isVisible() is false for a child until its window is shown, so the page checks need this first.
// Processing the events lets the pending show and layout work finish.
void Show(QWidget& w)
{
    w.show();
    QApplication::processEvents();
}

// Sends a press and a release straight to a widget that has no click() of its own. The release
// names the left button as its cause but reports no button as still held, as a real one would.
void Click(QWidget* w)
{
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
        Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QApplication::sendEvent(w, &release);
}

TEST(frmFolderImport, DrivenThroughEveryPage)
{
    const QString project = MakeProject();
    const QString source = MakeSourceTree();
    // The slash at the end must be gone when the window shows the folder, as the check on
    // txtProjectsFolder expects.
    HandOff(project, source + "/");
    FakeFreeSpace space(20000LL * 1024);
    cv::FakePrompt prompt;

    frmFolderImport w;
    ASSERT_TRUE(w.Form_Load(kProgram));
    // Loading uses the hand-off up: the file is gone once Form_Load has returned.
    EXPECT_FALSE(QFileInfo::exists(cv::importers::HandOffPath(kProgram)));
    Show(w);
    EXPECT_EQ(w.windowTitle(), "Import From Folder");
    EXPECT_EQ(w.size(), QSize(500, 482));
    EXPECT_TRUE(w.pctChooseFolder->isVisible());
    EXPECT_EQ(w.txtProjectsFolder->text(), source);
    EXPECT_TRUE(w.cmdNext->isEnabled());
    EXPECT_FALSE(w.cmdBack->isEnabled());
    EXPECT_EQ(w.cmdNext->text(), "&Next >");
    EXPECT_TRUE(w.chkIncludeSubfolders->isChecked());
    Grab(&w, "pull-folder-1-choose");

    // Information.
    w.cmdNext->click();
    EXPECT_TRUE(w.pctInfo->isVisible());
    EXPECT_FALSE(w.pctChooseFolder->isVisible());
    // The 16 bytes are 3 + 4 + 1 + 6 for the visible files at the top and 2 for nested/d.png. The
    // dot-file, the hidden folder and the looping link add nothing.
    EXPECT_EQ(w.lblAboutToImport->text(), "0 KB"); // 16 bytes
    EXPECT_EQ(w.lblProjectSize->text(), "0 KB");
    EXPECT_EQ(w.lblFreeSpace->text(), "20,000 KB");
    EXPECT_FALSE(w.lblWarning->isVisible());
    EXPECT_EQ(w.cmdNext->text(), "&Finish");
    EXPECT_TRUE(w.cmdNext->isEnabled());
    EXPECT_TRUE(w.cmdBack->isEnabled());
    Grab(&w, "pull-folder-2-info");

    // Back and Next again, now short of space.
    w.cmdBack->click();
    EXPECT_TRUE(w.pctChooseFolder->isVisible());
    EXPECT_EQ(w.cmdNext->text(), "&Next >");
    EXPECT_TRUE(w.cmdNext->isEnabled());
    // Probes the limit from both sides: 4,999 KB blocks Finish, while 5,000 KB further down lets
    // it through. Going Back and Next makes the page read the free space again.
    space.Set(4999LL * 1024);
    w.cmdNext->click();
    EXPECT_TRUE(w.lblWarning->isVisible());
    EXPECT_EQ(w.lblWarning->text(), "Not enough hard drive space.");
    EXPECT_FALSE(w.cmdNext->isEnabled());
    Grab(&w, "pull-folder-2-short");
    w.cmdBack->click();
    space.Set(5000LL * 1024);
    w.cmdNext->click();
    EXPECT_FALSE(w.lblWarning->isVisible());
    ASSERT_TRUE(w.cmdNext->isEnabled());

    // Copying; one look while it runs.
    bool grabbedWhileCopying = false;
    // The click on Finish returns when the copy is over, so the running state can be seen only
    // from inside it. A timer with interval 0 fires whenever the copy lets events through, and the
    // flag keeps the look to a single one.
    QTimer whileCopying;
    whileCopying.setInterval(0);
    QObject::connect(&whileCopying, &QTimer::timeout, [&] {
        // a.jpg and b.TIFF are done when c.txt is announced: 3 + 4 = 7 of 16 bytes is 43.75, cut
        // to 43.
        if (!grabbedWhileCopying && w.lblCopying->text() == "Copying c.txt...") {
            EXPECT_EQ(w.lblPercent->text(), "43 %"); // 7 of 16 bytes
            Grab(&w, "pull-folder-3-copying");
            grabbedWhileCopying = true;
        }
    });
    whileCopying.start();
    int unloaded = 0;
    QObject::connect(&w, &frmFolderImport::Unloaded, [&] { ++unloaded; });
    w.cmdNext->click();
    whileCopying.stop();
    EXPECT_TRUE(grabbedWhileCopying);
    EXPECT_TRUE(w.pctCopying->isVisible());
    EXPECT_EQ(w.lblCopying->text(), "Import Complete!");
    EXPECT_EQ(w.lblPercent->text(), "100 %");
    EXPECT_TRUE(w.lblPictures->isVisible());
    EXPECT_EQ(w.lblPictures->text(),
        "4 pictures were imported.  In your project, click on each folder for the thumbnails to be generated.");
    EXPECT_EQ(w.cmdCancel->text(), "&Close");
    EXPECT_FALSE(w.cmdNext->isEnabled());
    EXPECT_FALSE(w.cmdBack->isEnabled());
    // QFileInfo gives size 0 for an absent file too, so the isFile() check below is what proves
    // the file was written.
    EXPECT_EQ(QFileInfo(project + "/reload.txt").size(), 0);
    EXPECT_TRUE(QFileInfo(project + "/reload.txt").isFile());
    EXPECT_TRUE(prompt.Requests().isEmpty()) << prompt.Texts().join("|").toStdString();
    // The bar is painted full.
    const QImage bar = w.pctProgress->Surface();
    EXPECT_NE(bar.pixel(bar.width() - 3, bar.height() / 2), 0u);
    Grab(&w, "pull-folder-3-done");

    // Removed so that a second write on closing would show.
    QFile::remove(project + "/reload.txt");
    w.cmdCancel->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(unloaded, 1);
    EXPECT_FALSE(QFileInfo::exists(project + "/reload.txt")); // written once, when the copy ended
}

TEST(frmFolderImport, ChoosingTheFolder)
{
    const QString project = MakeProject();
    const QString source = MakeSourceTree();
    HandOff(project, "");
    cv::FakePrompt prompt;
    cv::FakeFolderPicker picker;
    frmFolderImport w;
    ASSERT_TRUE(w.Form_Load(kProgram));
    Show(w);
    EXPECT_EQ(w.txtProjectsFolder->text(), "Click to choose your folder");
    EXPECT_FALSE(w.cmdNext->isEnabled());
    Grab(&w, "pull-folder-1-empty");

    picker.QueueAnswer(""); // cancelled
    w.cmdBrowse->click();
    EXPECT_EQ(w.txtProjectsFolder->text(), "Click to choose your folder");
    EXPECT_FALSE(w.cmdNext->isEnabled());

    picker.QueueAnswer(source); // a click on the text box browses too
    Click(w.txtProjectsFolder);
    EXPECT_EQ(w.txtProjectsFolder->text(), source);
    EXPECT_EQ(w.Import.sourceFolder, source);
    EXPECT_TRUE(w.cmdNext->isEnabled());
    // Two titles prove that the cancelled browse and the click on the text box both opened the
    // picker. It is an ASSERT because the next line indexes the list.
    ASSERT_EQ(picker.Titles().size(), 2);
    EXPECT_EQ(picker.Titles()[1], "Please select the folder that you would like to import.");
    EXPECT_TRUE(prompt.Requests().isEmpty());
    w.close();
}

TEST(frmFolderImport, WithoutAProjectNothingShows)
{
    // A hand-off left by another test would give this one a project.
    QFile::remove(cv::importers::HandOffPath(kProgram));
    cv::FakePrompt prompt;
    frmFolderImport w;
    EXPECT_FALSE(w.Form_Load(kProgram));
    EXPECT_EQ(prompt.Texts(), QStringList {"No Project information found."});
}

TEST(frmFolderImport, EscapeDuringTheCopyEndsItAndReloads)
{
    const QString project = MakeProject();
    const QString source = MakeSourceTree();
    HandOff(project, source);
    FakeFreeSpace space(1LL << 40);
    cv::FakePrompt prompt;
    frmFolderImport w;
    ASSERT_TRUE(w.Form_Load(kProgram));
    Show(w);
    w.cmdNext->click();
    // The first click only reached the information page; the next one starts the copy. The posted
    // key waits in Qt's queue, which owns it, until the copy processes events.
    int unloaded = 0;
    QObject::connect(&w, &frmFolderImport::Unloaded, [&] { ++unloaded; });
    // Escape reaches the window while the first file is announced.
    QApplication::postEvent(&w, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    w.cmdNext->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(unloaded, 1);
    EXPECT_TRUE(QFileInfo(project + "/reload.txt").isFile());
    // What was written is whole; the rest was left out.
    const ParsedRecord list = mdlFileFormat::ParseRecord(mdlFileFormat::LoadFile(project + "/files/FOLDERS.knvl"));
    // The two objects are the project's own Letters folder and one added by the import.
    // MakeProject holds folders 1 and 3, so 2 and 4 are the free numbers checked below.
    EXPECT_EQ(list.ObjectCount, 2);
    EXPECT_FALSE(QFileInfo::exists(project + "/files/FILES00000002/Items.knvl"));
    EXPECT_FALSE(QFileInfo::exists(project + "/files/FILES00000004"));
    EXPECT_TRUE(prompt.Requests().isEmpty());
}

} // namespace
