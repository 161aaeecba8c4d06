/*
 * Drives the import wizard the way a user would, by clicking its buttons and reading its labels,
 * with no real dialog and no real family database. Each test builds a Fixture, writes the hand-off
 * file that Form_Load() reads, and then follows CurrentStep() from page to page. The clicks are
 * synchronous: when click() returns, the preview or import it started has ended, so the checks
 * follow at once without waiting. The Fixture replaces process-wide settings, file opener and
 * drive map, and must outlive the form that uses them; that is why it is declared first in each
 * test.
 */
#include "frmBrinmoor.h"
#include "BrinmoorFamily.h"
#include "FakeFileChooser.h"
#include "FakePrompt.h"
#include "ImportHandOff.h"
#include "JetError.h"
#include "Module3.h"
#include "PictureBox.h"
#include "SettingsStore.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

using cv::testing::ReadBytes;
using cv::testing::WriteBytes;
using namespace brinmoortest;

namespace {

const QString kProgram = QStringLiteral("Pull Brinmoor");

QString Grab(QWidget* w, const QString& name)
{
    // The pictures are there for a person to look at; no test reads them back, so the folder can
    // be moved with CV_GRAB_DIR without changing a result.
    QString dir = qEnvironmentVariable("CV_GRAB_DIR");
    if (dir.isEmpty())
        dir = QStringLiteral("/tmp/corvanta-grabs");
    QDir().mkpath(dir);
    const QString path = dir + "/" + name + ".png";
    w->grab().save(path);
    return path;
}

// A hand-off, a project, the media drive, and family files that open as the
// generated family.
struct Fixture {
    Fixture()
    {
        cv::SetSettingsStore(std::make_shared<cv::MemorySettingsStore>());
        drive = MakeMediaDrive();
        project = MakeProject();
        // The ending of the name alone decides the outcome: a path ending in ".fdb" gives the
        // generated family whatever the file holds, and another path throws the error that leads
        // to the wizard's error pane.
        cv::importers::BrinmoorImport::SetSourceOpener([](const QString& path) -> std::unique_ptr<jet::JetTableSource> {
            if (!path.endsWith(".fdb"))
                throw jet::JetError("The database " + path + " cannot be opened.");
            return ToSource(Family());
        });
    }
    ~Fixture()
    {
        // The opener, the drive map and the settings store are shared by the whole process, so
        // what is left here would leak into the next test.
        cv::importers::BrinmoorImport::SetSourceOpener({});
        cv::fs::SetDriveMap({});
        cv::SetSettingsStore(nullptr);
    }
    void HandOff(const QString& theFile)
    {
        QDir().mkpath(Module3::GetDataFolder(1));
        // The value stands between "&{" and "}&", one entry a line. The extra backslash after the
        // project path is deliberate: the first test checks that the wizard takes it off again.
        QString text = "ProjectFolder &{" + project + "\\}&\r\n";
        if (!theFile.isEmpty())
            text += "theFile &{" + theFile + "}&\r\n";
        WriteBytes(cv::importers::HandOffPath(kProgram), text.toUtf8());
    }

    cv::FakePrompt prompt;
    cv::FakeFileChooser chooser;
    QString drive;
    QString project;
};

QString BrinmoorImportLog()
{
    return cv::importers::BrinmoorImport::ImportLogPath();
}

void Show(QWidget& w)
{
    // isVisible() is true only while the window itself is shown, so the checks on panes and labels
    // depend on this call.
    w.show();
    QApplication::processEvents();
}

} // namespace

TEST(frmBrinmoor, AHandedFileOpensAtOnceAndTheWizardRunsToClose)
{
    Fixture f;
    f.HandOff("D:\\Family\\smith.fdb");
    frmBrinmoor w;
    ASSERT_TRUE(w.Form_Load(kProgram));
    Show(w);
    EXPECT_EQ(w.windowTitle(), "Brinmoor Import");
    EXPECT_EQ(w.CurrentStep(), 2) << "the handed file moved the wizard on by itself";
    EXPECT_EQ(w.txtFilename->text(), "D:\\Family\\smith.fdb");
    EXPECT_EQ(w.Import.projectFolder, f.project) << "one trailing separator goes";
    EXPECT_TRUE(w.pctWhatToImport->isVisible());
    Grab(&w, "brinmoor-2-what");
    w.cmdNext->click();
    EXPECT_EQ(w.CurrentStep(), 3);
    // Nothing is stored in the new settings store, so the tag choice starts off; the test with
    // stored values covers the other case.
    EXPECT_FALSE(w.cboTag->isEnabled());
    Grab(&w, "brinmoor-3-who");
    w.cmdNext->click();
    EXPECT_EQ(w.CurrentStep(), 4);
    Grab(&w, "brinmoor-4-items");
    w.cmdNext->click();
    // The wizard goes from 4 to 6 in one click, and the preview at step 6 has already finished, as
    // the final texts below show.
    EXPECT_EQ(w.CurrentStep(), 6);
    EXPECT_EQ(w.cmdNext->text(), "&Finish");
    EXPECT_TRUE(w.cmdNext->isEnabled());
    EXPECT_EQ(w.lblPictures->text(), "11");
    EXPECT_EQ(w.lblImportSpace->text(), "0.1 MB");
    EXPECT_EQ(w.lblPreviewMessage->text(), "Click \"Finish\" to perform the import.");
    EXPECT_TRUE(w.lblPreviewMessage->isVisible());
    EXPECT_EQ(w.lblWorking->text(), "Finished.");
    // The preview may only count. The folder for the imported files must not appear before
    // "Finish" is clicked.
    EXPECT_FALSE(QDir(f.project + "/Files").exists("FILES00000001"));
    Grab(&w, "brinmoor-6-preview");
    w.cmdNext->click();
    EXPECT_EQ(w.CurrentStep(), 7);
    EXPECT_EQ(w.lblPreviewTitle->text(), "Processing");
    EXPECT_EQ(w.lblPreviewMessage->text(), "Import complete!");
    EXPECT_EQ(w.lblErrorProcessing->text(), "1 multimedia file couldn't be found.");
    EXPECT_TRUE(w.lblViewLog->isVisible());
    EXPECT_EQ(w.cmdNext->text(), "&Close");
    EXPECT_FALSE(w.cmdBack->isEnabled());
    EXPECT_FALSE(w.cmdCancel->isEnabled());
    EXPECT_EQ(ReadBytes(f.project + "/reload.txt"), "Brinmoor\r\n");
    // The store was made new for this test, so this value was written by the run itself.
    EXPECT_EQ(cv::Settings().read("Corvanta", "Brinmoor Import", "chkPictures"), "1");
    Grab(&w, "brinmoor-7-done");
    w.cmdNext->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(f.prompt.Requests().isEmpty());
}

TEST(frmBrinmoor, AMissingHandedFileKeepsNextDisabledAndABadOneShowsTheErrorPane)
{
    Fixture f;
    // The fixture's opener would accept this name because of its ending, so staying on step 1
    // shows that the wizard looks for the file before opening it.
    f.HandOff("D:\\Family\\gone.fdb");
    frmBrinmoor w;
    ASSERT_TRUE(w.Form_Load(kProgram));
    Show(w);
    EXPECT_EQ(w.CurrentStep(), 1);
    EXPECT_EQ(w.txtFilename->text(), "D:\\Family\\gone.fdb");
    EXPECT_FALSE(w.cmdNext->isEnabled());
    EXPECT_FALSE(w.cmdBack->isEnabled());
    Grab(&w, "brinmoor-1-missing");

    // A chosen file that is no family file: the error pane, still on step 1.
    WriteBytes(f.drive + "/notes.txt", "x");
    // The name does not end in ".fdb", so the opener throws, and the error pane shows its message
    // after the fixed opening words checked below.
    f.chooser.QueueAnswer(f.drive + "/notes.txt");
    w.cmdBrowse->click();
    EXPECT_EQ(f.chooser.Titles(), QStringList {"Select Brinmoor File to Import From"});
    EXPECT_EQ(f.chooser.Filters(), QStringList {"Brinmoor (*.fdb);;All Files (*)"});
    EXPECT_EQ(w.CurrentStep(), 1);
    EXPECT_TRUE(w.pctError->isVisible());
    EXPECT_TRUE(w.lblError->text().startsWith("There was a problem opening the Brinmoor file: "));
    Grab(&w, "brinmoor-1-error");
    // A cancelled chooser changes nothing; a family file opens.
    w.cmdBrowse->click();
    EXPECT_EQ(w.CurrentStep(), 1);
    f.chooser.QueueAnswer(f.drive + "/Family/smith.fdb");
    w.cmdBrowse->click();
    EXPECT_EQ(w.CurrentStep(), 2);
}

TEST(frmBrinmoor, DataFileOnlyGoesStraightToThePreviewAndBackToTheChoice)
{
    Fixture f;
    f.HandOff("D:\\Family\\smith.fdb");
    frmBrinmoor w;
    ASSERT_TRUE(w.Form_Load(kProgram));
    Show(w);
    // With only the data file left ticked there are no people or items to choose, so Next goes
    // from step 2 straight to 6, and Back returns to 2 rather than 4.
    for (QCheckBox* b : {w.chkPictures, w.chkSound, w.chkVideo})
        b->setChecked(false);
    w.cmdNext->click();
    EXPECT_EQ(w.CurrentStep(), 6);
    EXPECT_EQ(w.lblPictures->text(), "0");
    // The same size as in the run with 11 items, so it is the count above that tells the two
    // previews apart.
    EXPECT_EQ(w.lblImportSpace->text(), "0.1 MB");
    w.cmdBack->click();
    EXPECT_EQ(w.CurrentStep(), 2);
    // Nothing ticked at all: a box says so.
    w.chkBrinmoorDataFile->setChecked(false);
    w.cmdNext->click();
    EXPECT_EQ(w.CurrentStep(), 2);
    EXPECT_EQ(f.prompt.Texts(), QStringList {"You need to check at least one of these boxes."});
}

TEST(frmBrinmoor, StoredTagSelectionShowsOnStepThreeAndEscapeAsksFirst)
{
    Fixture f;
    // Stored before the form exists, because the form takes up its earlier choices while it loads.
    cv::Settings().write("Corvanta", "Brinmoor Import", "IndividualsToImport", "1");
    cv::Settings().write("Corvanta", "Brinmoor Import", "Tag", "2");
    f.HandOff("D:\\Family\\smith.fdb");
    frmBrinmoor w;
    ASSERT_TRUE(w.Form_Load(kProgram));
    Show(w);
    w.cmdNext->click();
    ASSERT_EQ(w.CurrentStep(), 3);
    EXPECT_TRUE(w.optImportTag->isChecked());
    EXPECT_TRUE(w.cboTag->isEnabled());
    // The stored 2 selects the entry that reads "3": the setting is not the text of the entry.
    EXPECT_EQ(w.cboTag->currentText(), "3");
    Grab(&w, "brinmoor-3-tag");
    // The box is answered from this queue while reject() runs, so the answer has to be there
    // first. In Qt, Escape reaches a dialog as reject().
    f.prompt.QueueAnswer(cv::PromptAnswer::No);
    w.reject();
    EXPECT_TRUE(w.isVisible());
    ASSERT_EQ(f.prompt.Requests().size(), 1);
    EXPECT_EQ(f.prompt.Requests()[0].title, "Cancel?");
    f.prompt.QueueAnswer(cv::PromptAnswer::Yes);
    w.cmdCancel->click();
    EXPECT_FALSE(w.isVisible());
    // Cancelled before an import began, so the main program gets no reload file; the last test
    // shows the opposite case.
    EXPECT_FALSE(QFile::exists(f.project + "/reload.txt"));
}

TEST(frmBrinmoor, NoProjectEndsTheProgram)
{
    Fixture f;
    // Written by hand because HandOff() puts in a ProjectFolder line every time.
    WriteBytes(cv::importers::HandOffPath(kProgram), "theFile &{D:\\Family\\smith.fdb}&\r\n");
    frmBrinmoor w;
    EXPECT_FALSE(w.Form_Load(kProgram));
    EXPECT_EQ(f.prompt.Texts(), QStringList {"No Project information found."});
    EXPECT_EQ(f.prompt.Requests()[0].title, "Brinmoor");
}

TEST(frmBrinmoor, TheWorkingPanelsCancelStopsTheImportAndStillTellsTheMainProgram)
{
    Fixture f;
    f.HandOff("D:\\Family\\smith.fdb");
    frmBrinmoor w;
    ASSERT_TRUE(w.Form_Load(kProgram));
    Show(w);
    w.cmdNext->click();
    w.cmdNext->click();
    w.cmdNext->click();
    ASSERT_EQ(w.CurrentStep(), 6);
    EXPECT_FALSE(w.cmdCancelImport->isEnabled()) << "the preview has ended";
    // Needed for the checks on "0" further down: they prove a reset only if the preview left
    // another number here.
    ASSERT_NE(w.lblPictures->text(), "0") << "the preview counted the family's items";
    // The click that starts the import returns only when the import is over, so the state in the
    // middle of it has to be caught by the timer and kept in these two variables.
    bool enabledDuringImport = false;
    QString countAtCancel;
    // Fires at the import's first chance to handle events.
    QTimer::singleShot(0, &w, [&] {
        enabledDuringImport = w.cmdCancelImport->isEnabled();
        countAtCancel = w.lblPictures->text();
        w.cmdCancelImport->click();
    });
    w.cmdNext->click();
    EXPECT_TRUE(enabledDuringImport);
    // Nothing was imported before the cancel, and the count says so.
    EXPECT_EQ(countAtCancel, "0");
    EXPECT_EQ(w.lblPictures->text(), "0");
    EXPECT_EQ(w.lblWorking->text(), "Canceled.");
    EXPECT_EQ(w.lblPreviewMessage->text(), "Import Canceled.");
    EXPECT_FALSE(w.cmdCancelImport->isEnabled());
    // Even a cancelled import writes the reload file, unlike a wizard cancelled before its import.
    EXPECT_EQ(ReadBytes(f.project + "/reload.txt"), "Brinmoor\r\n");
    EXPECT_FALSE(ReadBytes(BrinmoorImportLog()).contains("John Smith"));
    Grab(&w, "brinmoor-7-canceled");
}
