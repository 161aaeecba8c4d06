/*
 * Drives the import window frmFTM in this process, by calling its click handlers and reading its
 * controls, with a fake prompt, a fake file chooser and settings kept in memory. Each test makes a
 * Fixture first and the window second, so that the window is destroyed before the settings store
 * is taken away. Most tests then go through Start, which hands over a project and a tree file and
 * waits for step 4. From there they follow the step numbers: 5 for who, 6 for the list, 7 for
 * generations, 11 for the folders and 9 for the preview.
 */
#include "frmFTM.h"
#include "FakeFileChooser.h"
#include "FakePrompt.h"
#include "FileSystem.h"
#include "FtmFixture.h"
#include "Grid.h"
#include "ImportHandOff.h"
#include "Module3.h"
#include "PictureBox.h"
#include "SettingsStore.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using cv::testing::ReadBytes;
using cv::testing::WriteBytes;
using namespace ftmtest;

namespace {

const QString kProgram = QStringLiteral("Pull Raredo Tree Maker");

// Saves a picture of the widget for a person to look at. Nothing compares it and a failed save is
// not noticed, so it cannot make a test fail. CV_GRAB_DIR, when set, replaces the default folder.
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

// Holds what one test needs around the window: a new project folder, a tree file and the fakes.
// The settings store is set for the whole process, so two of these must not be alive at the same
// time; the tests with several cases use a block for each.
struct Fixture {
    Fixture()
    {
        // An empty store in memory keeps a file remembered by an earlier run from filling in the
        // first page; the Browse test counts on nothing being remembered.
        cv::SetSettingsStore(std::make_shared<cv::MemorySettingsStore>());
        cv::fs::SetDriveMap({});
        dir = cv::testing::MakeTempDir("wizard");
        project = dir + "/Project";
        QDir().mkpath(project + "/Files");
        tree = dir + "/smith.ftw";
        FtmFileBuilder b = Family();
        // Three of them hold seven items between them.
        b.people[0].items = {Picture("C:\\a.jpg"), Picture("C:\\b.jpg"), Picture("C:\\c.jpg")};
        // With the three items above and the two that Gus already has from Family(), this gives 3
        // + 2 + 2 = 7.
        b.people[1].items = {Picture("C:\\d.jpg"), Picture("C:\\e.jpg")};
        EXPECT_TRUE(b.Write(tree));
    }
    ~Fixture() { cv::SetSettingsStore(nullptr); }
    // Writes the file that Form_Load reads, so it has to run before Form_Load. With an empty
    // theFile the line is left out altogether, and the window knows the project but no tree.
    void HandOff(const QString& theFile)
    {
        QDir().mkpath(Module3::GetDataFolder(1));
        QString text = "ProjectFolder &{" + project + "/}&\r\n";
        if (!theFile.isEmpty())
            text += "theFile &{" + theFile + "}&\r\n";
        WriteBytes(cv::importers::HandOffPath(kProgram), text.toUtf8());
    }
    bool TempGone() const { return !QFileInfo::exists(Module3::GetDataFolder(1) + "tempImport"); }

    cv::FakePrompt prompt;
    cv::FakeFileChooser chooser;
    QString dir, project, tree;
};

// The window analyses the handed file by itself and reaches the options.
void Start(frmFTM& w, Fixture& f)
{
    f.HandOff(f.tree);
    ASSERT_TRUE(w.Form_Load(kProgram));
    w.show();
    // The analysis runs from the event loop, so the step is polled for up to 10 seconds, and the
    // window's own error text is printed on a timeout. A failing ASSERT leaves only Start; the
    // calling test goes on.
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.CurrentStep() == 4; }, 10000)) << w.lblError->text().toStdString();
}

// Looks a person up by the text in column 2, with rows counted from 1, and returns 0 when nobody
// has that name.
int RowOf(frmFTM& w, const QString& name)
{
    for (int r = 1; r <= w.grid->RowCount(); ++r)
        if (w.grid->CellText(r, 2) == name)
            return r;
    return 0;
}

} // namespace

// HandOff is not called here, so Form_Load has no project to read and must refuse after one
// message.
TEST(frmFTM, NoProjectEndsAtOnce)
{
    Fixture f;
    frmFTM w;
    EXPECT_FALSE(w.Form_Load(kProgram));
    EXPECT_EQ(f.prompt.Texts(), QStringList({"No Project information found."}));
}

// Takes one window through all three choices in turn, going back between them, so it also shows
// that a page is set up anew when another choice leads to it.
TEST(frmFTM, NextAndBackPathsWithTheList)
{
    Fixture f;
    frmFTM w;
    Start(w, f);
    EXPECT_TRUE(w.cmdBack->isEnabled());
    Grab(&w, "frmFTM-options");
    w.cmdNext_Click();
    EXPECT_EQ(w.CurrentStep(), 5);
    // Everyone: the folders page, and Back returns.
    w.cmdNext_Click();
    EXPECT_EQ(w.CurrentStep(), 11);
    w.cmdBack_Click();
    EXPECT_EQ(w.CurrentStep(), 5);
    // A list.
    w.optWho[1]->setChecked(true);
    w.cmdNext_Click();
    ASSERT_EQ(w.CurrentStep(), 6);
    EXPECT_EQ(w.lblSelectInd->text(), "Select one or more individuals");
    EXPECT_EQ(w.lblSelectStatus->text(), "\r\n(nobody currently selected)");
    // One fewer than the 9 person records in the file.
    EXPECT_EQ(w.grid->RowCount(), 8) << "the vacant record has no row";
    EXPECT_EQ(w.grid->CellText(1, 2), "Jones, Carl") << "sorted by name";
    for (const char* name : {"Smith, Adam", "Smith, Beth", "Smith, Gus"})
        w.ToggleSelected(RowOf(w, name));
    EXPECT_EQ(w.lblSelectStatus->text(), "3 individuals selected\r\nwith a total of 7 scrapbook items");
    EXPECT_TRUE(w.cmdNext->isEnabled());
    Grab(&w, "frmFTM-list");
    // Gus, Beth and Adam are switched off, then Adam on again. That leaves Adam with his 3 items
    // and checks the singular wording as well as the subtraction.
    w.ToggleSelected(RowOf(w, "Smith, Gus"));
    w.ToggleSelected(RowOf(w, "Smith, Beth"));
    w.ToggleSelected(RowOf(w, "Smith, Adam"));
    w.ToggleSelected(RowOf(w, "Smith, Adam"));
    EXPECT_EQ(w.lblSelectStatus->text(), "1 individual selected\r\nwith a total of 3 scrapbook items");
    // Taking away the last one must block Next; Adam is then put back because the following step
    // needs somebody selected.
    w.ToggleSelected(RowOf(w, "Smith, Adam"));
    EXPECT_FALSE(w.cmdNext->isEnabled());
    w.ToggleSelected(RowOf(w, "Smith, Adam"));
    w.cmdNext_Click();
    EXPECT_EQ(w.CurrentStep(), 11);
    w.cmdBack_Click();
    EXPECT_EQ(w.CurrentStep(), 6);
    // The search ignores case and matches the start of the name, and it moves the current row
    // without selecting anybody.
    w.txtSearch->setText("smith, g");
    EXPECT_EQ(w.grid->CurRow(), RowOf(w, "Smith, Gus"));

    // Starting person: every row shown, no checks; Next waits for a row.
    w.cmdBack_Click();
    w.optWho[2]->setChecked(true);
    // The search above left Gus's row current. Without clearing it, Next would be enabled at once
    // and the wait for a row would not be tested.
    w.grid->setCurrentCell(-1, -1);
    w.cmdNext_Click();
    ASSERT_EQ(w.CurrentStep(), 6);
    EXPECT_FALSE(w.cmdNext->isEnabled());
    EXPECT_TRUE(w.grid->isColumnHidden(0));
    EXPECT_FALSE(w.lblSelectStatus->isVisibleTo(w.pctList));
    w.grid->SetCurRow(RowOf(w, "Smith, Gus"));
    EXPECT_TRUE(w.cmdNext->isEnabled());
    w.cmdNext_Click();
    ASSERT_EQ(w.CurrentStep(), 7);
    EXPECT_EQ(w.cboAncestors->itemText(0), "All 6 Ancestors");
    EXPECT_TRUE(w.lblNoDescendants->isVisibleTo(w.pctGenerations));
    EXPECT_FALSE(w.txtAncestors->isVisibleTo(w.pctGenerations));
    w.cboAncestors->setCurrentIndex(2);
    EXPECT_TRUE(w.txtAncestors->isVisibleTo(w.pctGenerations));
    EXPECT_EQ(w.txtAncestors->text(), "4");
    Grab(&w, "frmFTM-generations");
    w.cmdNext_Click();
    EXPECT_EQ(w.CurrentStep(), 11);
    // Back from the folders page returns to the page that led there: step 5 for everyone, 6 for
    // the list and 7 here.
    w.cmdBack_Click();
    EXPECT_EQ(w.CurrentStep(), 7);
    w.cmdNext_Click();
    w.cmdNext_Click();
    ASSERT_EQ(w.CurrentStep(), 9);
    EXPECT_EQ(w.cmdNext->text(), "&Finish");
    // Gus's 2 and the ancestors' 9 make 11, one fewer than the 12 that Everyone gives in the next
    // test.
    EXPECT_EQ(w.lblPictures->text(), "11") << "Gus's own two and his six ancestors' nine";
    EXPECT_EQ(w.lblPreviewMessage->text(), "Click \"Finish\" to actually perform the import.");
    Grab(&w, "frmFTM-preview");
    w.cmdBack_Click();
    EXPECT_EQ(w.CurrentStep(), 11);
    // Closing at this point, after a preview but without Finish, must remove the extracted streams
    // and leave no reload.txt for the main program.
    w.close();
    EXPECT_TRUE(f.TempGone());
    EXPECT_FALSE(QFileInfo::exists(f.project + "/reload.txt"));
}

// Runs the shortest way through, steps 4, 5, 11 and 9, and then Finish. The spy is attached before
// Start so that an Unloaded sent too early would be counted too.
TEST(frmFTM, EveryoneImportsAndEnds)
{
    Fixture f;
    frmFTM w;
    QSignalSpy unloaded(&w, &frmFTM::Unloaded);
    Start(w, f);
    w.cmdNext_Click();
    w.cmdNext_Click();
    ASSERT_EQ(w.CurrentStep(), 11);
    w.cmdNext_Click();
    ASSERT_EQ(w.CurrentStep(), 9);
    EXPECT_EQ(w.lblPictures->text(), "12");
    w.cmdNext_Click();
    EXPECT_EQ(unloaded.count(), 1);
    EXPECT_EQ(ReadBytes(f.project + "/reload.txt"), "FTM\r\n");
    EXPECT_EQ(ReadBytes(f.project + "/FTM_data.knvl"),
        "FTWFile &{FILES00000001\\smith.ftw}&\r\nScrapbookFolder &{FILES00000002}&\r\n");
    EXPECT_TRUE(f.TempGone());
}

// Each block has its own Fixture and window, because each ends with the window closed and its
// temporary folder removed.
TEST(frmFTM, DataFileAloneBrowseCancelAndEsc)
{
    {
        Fixture f;
        frmFTM w;
        f.HandOff(QString());
        ASSERT_TRUE(w.Form_Load(kProgram));
        w.show();
        EXPECT_FALSE(w.cmdBack->isEnabled());
        EXPECT_FALSE(w.cmdNext->isEnabled()) << "nothing remembered";
        const QString text = f.dir + "/plain.ftw";
        WriteBytes(text, "text");
        // The answer is queued before the click, since the chooser is asked while cmdBrowse_Click
        // runs.
        f.chooser.QueueAnswer(text);
        w.cmdBrowse_Click();
        EXPECT_EQ(w.CurrentStep(), 1);
        EXPECT_EQ(w.lblError->text(), "This doesn't appear to be a valid Raredo Tree Maker file.");
        EXPECT_TRUE(w.pctError->isVisibleTo(w.pctChooseFile));
        Grab(&w, "frmFTM-error");
        // A damaged one is named as damaged, with what to do.
        const QString half = f.dir + "/half.ftw";
        WriteBytes(half, CutInHalf(ReadBytes(f.tree)));
        f.chooser.QueueAnswer(half);
        w.cmdBrowse_Click();
        EXPECT_EQ(w.CurrentStep(), 1);
        EXPECT_EQ(w.lblError->text(),
            "The Raredo Tree Maker file " + half
                + " is damaged: it is cut short or its layout is broken. Open it in Raredo Tree Maker, or use a "
                  "backup copy of it.");
        Grab(&w, "frmFTM-damaged");
        // A good file after two refused ones must go straight on to the options, with nothing left
        // over from the errors.
        f.chooser.QueueAnswer(f.tree);
        w.cmdBrowse_Click();
        ASSERT_EQ(w.CurrentStep(), 4);
        // Cancel: No stays, Yes ends without reload.txt.
        f.prompt.QueueAnswer(cv::PromptAnswer::No);
        w.cmdCancel_Click();
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(f.prompt.Requests().last().title, "Cancel?");
        f.prompt.QueueAnswer(cv::PromptAnswer::Yes);
        w.cmdCancel_Click();
        EXPECT_FALSE(w.isVisible());
        EXPECT_TRUE(f.TempGone());
        EXPECT_FALSE(QFileInfo::exists(f.project + "/reload.txt"));
    }
    {
        Fixture f;
        frmFTM w;
        Start(w, f);
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        // sendEvent delivers the key before it returns, so the window's state can be checked at
        // once. No prompt answer is queued for this case.
        QApplication::sendEvent(&w, &esc);
        EXPECT_FALSE(w.isVisible()) << "Esc ends without a question";
        EXPECT_TRUE(f.TempGone());
    }
    {
        Fixture f;
        frmFTM w;
        Start(w, f);
        // With only the data file wanted there are no people, folders or preview to go through:
        // Next on step 4 imports and ends. FTM_data.knvl then has no ScrapbookFolder line.
        w.optFile->setChecked(true);
        w.cmdNext_Click();
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(ReadBytes(f.project + "/FTM_data.knvl"), "FTWFile &{FILES00000001\\smith.ftw}&\r\n");
        EXPECT_EQ(ReadBytes(f.project + "/reload.txt"), "FTM\r\n");
        EXPECT_EQ(ReadBytes(f.project + "/Files/FILES00000001/smith.ftw"), ReadBytes(f.tree));
        EXPECT_TRUE(f.TempGone());
    }
}

// A 60 by 40 picture on the 129 by 113 surface starts at (129 - 60) / 2 = 34 and (113 - 40) / 2 =
// 36, rounded down. The pixels just inside and just outside two opposite corners prove the
// position and the size.
TEST(frmFTM, ThumbFadesInCentred)
{
    Fixture f;
    frmFTM w;
    const QString bmp = f.dir + "/t.bmp";
    QImage white(60, 40, QImage::Format_RGB32);
    white.fill(Qt::white);
    white.save(bmp);
    ASSERT_EQ(w.pctShow->size(), QSize(129, 113));
    w.DisplayThumb(bmp);
    EXPECT_EQ(w.pictureFadeLevel, 10);
    // The first call gives 10, and eight calls at that rate would give 80; the expected 70 shows
    // that the fade stops there.
    for (int i = 0; i < 7; ++i)
        w.DisplayThumb(bmp);
    EXPECT_EQ(w.pictureFadeLevel, 70);
    const QImage shown = w.pctShow->Surface();
    const QColor back(61, 94, 109);
    EXPECT_EQ(shown.pixelColor(33, 36), back);
    EXPECT_EQ(shown.pixelColor(34, 35), back);
    const QColor in = shown.pixelColor(34, 36);
    // White mixed over the background at 70 of 255: 61 + 194 * 70 / 255 = 114, with 2 either way
    // for rounding.
    EXPECT_NEAR(in.red(), 61 + (255 - 61) * 70 / 255, 2);
    EXPECT_EQ(shown.pixelColor(93, 75), in) << "x 34 to 93, y 36 to 75";
    EXPECT_EQ(shown.pixelColor(94, 75), back);
}
