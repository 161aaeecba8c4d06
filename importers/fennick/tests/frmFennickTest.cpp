// The Fennick wizard driven offscreen: the database chosen at the start, the
// steps by what is chosen, the names list, the generation counts, the
// preview, the import and the ways out.
#include "frmFennick.h"

#include "FakeClock.h"
#include "FakeFileChooser.h"
#include "FakePrompt.h"
#include "FennickFixtures.h"
#include "ImportFreeSpace.h"
#include "ImportHandOff.h"
#include "JqPafNamesView.h"
#include "Module3.h"
#include "TestEnvironment.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTimer>

#include <gtest/gtest.h>

using cv::testing::ReadBytes;
using cv::testing::WriteBytes;

namespace {

// Writes a PNG picture of the widget to CV_GRAB_DIR, or to a folder under /tmp when that is unset
// or empty. The pictures are for looking at: no test compares them or depends on the save
// succeeding.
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

// Each test builds this before its window, so the window is destroyed first, while the fake clock,
// prompt and chooser still exist. The window is not handed the fakes directly.
struct Fixture {
    Fixture()
    {
        dir = cv::testing::MakeTempDir("fnkui");
        media = dir + "/media";
        project = dir + "/Project";
        QDir().mkpath(media);
        QDir().mkpath(project + "/Files");
        // These seven names are the seven files that the later tests expect to be found and
        // imported. Each file's text contains its own name, so no two are alike.
        for (const char* name :
            {"john.jpg", "john.wav", "christening.jpg", "wedding.jpg", "family.jpg", "census.pdf", "church.jpg"})
            WriteBytes(media + '/' + name, QByteArray("bytes of ") + name);
        file = dir + "/TREE.FNKC";
        cv::testing::WriteSampleFnkc(file, media);
        QDir().mkpath(Module3::GetDataFolder(1));
        // The hand-off tells the wizard which project to import into. NoProjectEnds removes it to
        // reach the branch without a project.
        WriteBytes(cv::importers::HandOffPath("Pull Fennick"), ("ProjectFolder &{" + project + "}&\r\n").toUtf8());
    }

    // Loads the window on the sample and lets the names load.
    void Start(frmFennick& w)
    {
        chooser.QueueAnswer(file);
        ASSERT_TRUE(w.Form_Load("Pull Fennick"));
        w.show();
        EXPECT_EQ(w.CurrentStep(), 1);
        // The names load waits for the clock: until the fake time moves, the window stays on step
        // 1.
        clock.Advance(10);
        ASSERT_EQ(w.CurrentStep(), 2);
    }

    // These stand in for time, message boxes and the file dialog, so nothing blocks on a user and
    // each question can be counted.
    cv::FakeClock clock;
    cv::FakePrompt prompt;
    cv::FakeFileChooser chooser;
    QString dir, media, project, file;
};

TEST(frmFennick, CancelledDialogEndsWithoutAWordAndKeepsTheHandOff)
{
    Fixture f;
    frmFennick w;
    // No answer is queued for the chooser, which stands for a cancelled dialog. False tells the
    // caller that the program is to end.
    EXPECT_FALSE(w.Form_Load("Pull Fennick"));
    EXPECT_TRUE(f.prompt.Requests().isEmpty());
    EXPECT_EQ(f.chooser.Titles(), QStringList {"Find your Fennick data (an FNK file):"});
    EXPECT_TRUE(QFileInfo::exists(cv::importers::HandOffPath("Pull Fennick")));
}

TEST(frmFennick, AnotherExtensionIsAnInvalidFileAndTheWindowStays)
{
    Fixture f;
    WriteBytes(f.dir + "/a.db", "x");
    f.chooser.QueueAnswer(f.dir + "/a.db");
    frmFennick w;
    // True although an error was shown: the window stays, at step 0 with Next disabled, and Cancel
    // is the way out tried here.
    EXPECT_TRUE(w.Form_Load("Pull Fennick"));
    EXPECT_EQ(f.prompt.Texts(), QStringList {"Form_Load error: Invalid file."});
    EXPECT_EQ(w.CurrentStep(), 0);
    EXPECT_FALSE(w.cmdNext->isEnabled());
    EXPECT_TRUE(QFileInfo::exists(cv::importers::HandOffPath("Pull Fennick"))) << "not read";
    QSignalSpy unloaded(&w, &frmFennick::Unloaded);
    w.cmdCancel->click();
    EXPECT_EQ(unloaded.count(), 1);
}

TEST(frmFennick, NoProjectEnds)
{
    Fixture f;
    QFile::remove(cv::importers::HandOffPath("Pull Fennick"));
    // The database is a good one, so the missing hand-off is the only reason for the load to end.
    f.chooser.QueueAnswer(f.file);
    frmFennick w;
    EXPECT_FALSE(w.Form_Load("Pull Fennick"));
    EXPECT_EQ(f.prompt.Texts(), QStringList {"No Project information found."});
}

TEST(frmFennick, EveryoneSkipsTheNamesThenPreviewFinishAndClose)
{
    Fixture f;
    // The stub reports 1234567.5 Kb free, and the preview must show 1,234,568, so the half is not
    // simply cut off.
    cv::importers::SetFreeBytesFunction([](const QString&) { return std::optional<qint64>(1234567LL * 1024 + 512); });
    // The replaced function outlives the test unless it is put back. A destructor does that even
    // when an ASSERT returns early, so later tests do not see the made-up figure.
    struct Restore {
        ~Restore() { cv::importers::SetFreeBytesFunction({}); }
    } restore;
    frmFennick w;
    QSignalSpy unloaded(&w, &frmFennick::Unloaded);
    f.Start(w);
    EXPECT_EQ(w.lblNamesTotal->text(), "Total: 6");
    EXPECT_FALSE(w.cmdBack->isEnabled());
    EXPECT_TRUE(w.cmdNext->isEnabled());
    Grab(&w, "frmFennick-2-items");
    w.cmdNext->click();
    ASSERT_EQ(w.CurrentStep(), 5) << "Everyone goes straight to the media kinds";
    Grab(&w, "frmFennick-5-kinds");
    // Back must retrace the jump: from 5 it goes to 2, not to the names or generations pages that
    // were never shown.
    w.cmdBack->click();
    EXPECT_EQ(w.CurrentStep(), 2);
    w.cmdNext->click();
    w.cmdNext->click();
    ASSERT_EQ(w.CurrentStep(), 6);
    EXPECT_EQ(w.lblFilesFound->text(), "7");
    EXPECT_EQ(w.lblPeople->text(), "1");
    EXPECT_EQ(w.lblFilesNotFound->text(), "0");
    // The seven files hold 135 bytes together, yet the page shows 1 Kb and not 0.
    EXPECT_EQ(w.lblImportSpace->text(), "1 Kb");
    EXPECT_EQ(w.lblSpaceLeft->text(), "1,234,568 Kb");
    EXPECT_TRUE(w.lblPreviewMessage->text().startsWith("Everything looks good to go!"));
    EXPECT_EQ(w.cmdNext->text(), "&Finish");
    Grab(&w, "frmFennick-6-preview");
    w.cmdNext->click();
    ASSERT_EQ(w.CurrentStep(), 7);
    EXPECT_EQ(w.lblFilesImported->text(), "7 / 7");
    EXPECT_TRUE(w.lblProgressText->text().startsWith("Import complete!"));
    EXPECT_EQ(w.cmdNext->text(), "&Close");
    EXPECT_FALSE(w.cmdCancel->isEnabled());
    Grab(&w, "frmFennick-7-processing");
    // The reload file names the importer and ends with a carriage return and line feed. It is
    // compared byte for byte.
    EXPECT_EQ(ReadBytes(f.project + "/reload.txt"), "Fennick\r\n");
    EXPECT_TRUE(f.prompt.Requests().isEmpty()) << f.prompt.Texts().join('\n').toStdString();
    // On the last step the same button closes the window, and Unloaded must come exactly once.
    w.cmdNext->click();
    EXPECT_EQ(unloaded.count(), 1);
}

TEST(frmFennick, AnOlderDatabaseOpensThroughItsTables)
{
    Fixture f;
    cv::testing::WriteSampleFoxPro(f.dir, "tree", f.media);
    // Start reads this member, so it has to change before the call.
    f.file = f.dir + "/tree.fnk";
    frmFennick w;
    f.Start(w);
    EXPECT_FALSE(w.Database->IsSQLite());
    // This sample lists one person more than the SQLite one, while the same seven files are found
    // below.
    EXPECT_EQ(w.lblNamesTotal->text(), "Total: 7");
    w.cmdNext->click();
    w.cmdNext->click();
    ASSERT_EQ(w.CurrentStep(), 6);
    EXPECT_EQ(w.lblFilesFound->text(), "7");
}

// A people table the walk cannot read: the box names the error's number,
// its description and how far the older generation's walk came, and with no
// names the window says so and goes.
TEST(frmFennick, ThePeopleWalkFailingSaysHowFarItCame)
{
    Fixture f;
    cv::testing::WriteSampleFoxPro(f.dir, "tree", f.media);
    // This replaces the people table of the sample just written. It has no SUFFIX column, which is
    // the column the expected message names.
    dbase::testing::TableWriter people({{"PersonID", 'I', 4}, {"surname", 'C', 20}, {"Given", 'C', 20}});
    people.Add({"1", "Smith", "John"});
    people.Save(f.dir + "/tree_I.dbf");
    f.file = f.dir + "/tree.fnk";
    // Start is not used, because it asserts that step 2 is reached, and this load ends with no
    // names to show.
    f.chooser.QueueAnswer(f.file);
    frmFennick w;
    ASSERT_TRUE(w.Form_Load("Pull Fennick"));
    w.show();
    f.clock.Advance(10);
    // Both texts are indexed below, so the test must stop here if fewer than two came.
    ASSERT_GE(f.prompt.Texts().size(), 2);
    EXPECT_EQ(f.prompt.Texts()[0], "Error loading people into list: 5  Column not found: SUFFIX   Tracking number: 1");
    EXPECT_EQ(f.prompt.Texts()[1], "No people found.");
}

TEST(frmFennick, ADatabaseThatCannotBeReadLeavesTheWindowOpen)
{
    Fixture f;
    // The extension is right but the file is empty, so it passes the check that turned away "a.db"
    // and fails on being opened. Only the start of the message is compared.
    WriteBytes(f.dir + "/lost.fnk", "");
    f.chooser.QueueAnswer(f.dir + "/lost.fnk");
    frmFennick w;
    EXPECT_TRUE(w.Form_Load("Pull Fennick"));
    ASSERT_EQ(f.prompt.Texts().size(), 1);
    EXPECT_TRUE(f.prompt.Texts()[0].startsWith("Form_Load error: ")) << f.prompt.Texts()[0].toStdString();
    EXPECT_EQ(w.CurrentStep(), 0);
    EXPECT_FALSE(w.cmdNext->isEnabled());
}

TEST(frmFennick, ItemsPageRules)
{
    Fixture f;
    frmFennick w;
    f.Start(w);
    // The boxes on this page start ticked, so a click clears one.
    w.chkIndividuals->click();
    EXPECT_FALSE(w.cboWho->isEnabled());
    // Setting the index works from code even on a disabled box. The choice must then have no
    // effect: the next step is 5, not the names list.
    w.cboWho->setCurrentIndex(2);
    for (QCheckBox* c : {w.chkFamilies, w.chkPlaces})
        c->click();
    EXPECT_TRUE(w.cmdNext->isEnabled()) << "Sources still ticked";
    w.cmdNext->click();
    ASSERT_EQ(w.CurrentStep(), 5) << "without individuals the who-list is passed by";
    EXPECT_FALSE(w.optNewFolder->isEnabled()) << "only sources: no folder choice";
    for (QCheckBox* c : {w.chkPictures, w.chkSound, w.chkVideo})
        c->click();
    EXPECT_TRUE(w.cmdNext->isEnabled());
    // This is the last media kind still ticked. With none left there is nothing to import, so Next
    // goes off.
    w.chkOtherFiles->click();
    EXPECT_FALSE(w.cmdNext->isEnabled());
    w.cmdBack->click();
    ASSERT_EQ(w.CurrentStep(), 2);
    // Sources was the one item still ticked, so the same rule now closes Next on this page.
    w.chkSources->click();
    EXPECT_FALSE(w.cmdNext->isEnabled());
}

TEST(frmFennick, ListModeCarriesChoicesOverAndImportsTheChosen)
{
    Fixture f;
    frmFennick w;
    f.Start(w);
    // Entry 1 is the mode in which several names are chosen from the list; it passes over the
    // generations page, so step 3 leads to 5.
    w.cboWho->setCurrentIndex(1);
    w.cmdNext->click();
    ASSERT_EQ(w.CurrentStep(), 3);
    EXPECT_FALSE(w.cmdNext->isEnabled());
    EXPECT_TRUE(w.lstNames->ShowsCheckBoxes());
    EXPECT_EQ(w.lstNames->Name(0), "Smith, John Jr (\"Jack\")");
    w.lstNames->SetChecked(0, true);
    // The count of chosen names and the state of Next are brought up to date on the clock, not in
    // the SetChecked call.
    f.clock.Advance(10);
    EXPECT_EQ(w.lblNamesSelected->text(), "Selected: 1");
    EXPECT_TRUE(w.cmdNext->isEnabled());
    Grab(&w, "frmFennick-3-names");
    w.optSelectNames[1]->click();
    EXPECT_TRUE(w.lstNames->Selected(0)) << "the tick became a selection";
    EXPECT_FALSE(w.lstNames->Selected(1));
    w.cmdNext->click();
    ASSERT_EQ(w.CurrentStep(), 5);
    w.optOneFolder->click();
    w.cmdNext->click();
    ASSERT_EQ(w.CurrentStep(), 6);
    EXPECT_EQ(w.lblFilesFound->text(), "7") << "John's three, then families, sources and places";
    // Two steps back from 6 lead over 5 to 3, as step 4 is not part of this mode.
    w.cmdBack->click();
    w.cmdBack->click();
    EXPECT_EQ(w.CurrentStep(), 3);
}

TEST(frmFennick, GenerationsPageCountsAndRules)
{
    Fixture f;
    frmFennick w;
    f.Start(w);
    // Entry 2 is the mode that starts from one person and counts generations, so step 4 follows
    // the names.
    w.cboWho->setCurrentIndex(2);
    w.cmdNext->click();
    ASSERT_EQ(w.CurrentStep(), 3);
    EXPECT_FALSE(w.lstNames->ShowsCheckBoxes());
    EXPECT_FALSE(w.lblNamesSelected->isVisible());
    w.lstNames->SetSelected(4, true); // Paul
    f.clock.Advance(10);
    ASSERT_TRUE(w.cmdNext->isEnabled());
    w.cmdNext->click();
    ASSERT_EQ(w.CurrentStep(), 4);
    EXPECT_EQ(w.lblSelectedPerson->text(), "Selected Person: Smith, Paul");
    EXPECT_FALSE(w.txtNumberOfGenerations[0]->isEnabled()) << "All is chosen";
    w.optNumberOfGenerations[0]->click();
    EXPECT_TRUE(w.txtNumberOfGenerations[0]->isEnabled());
    QLineEdit* box = w.txtNumberOfGenerations[0];
    box->setFocus();
    // Even from 1, ten presses would pass 9 without an upper limit. The twelve presses down from 9
    // would likewise end below zero without the lower limit of 1.
    for (int i = 0; i < 10; ++i) {
        QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
        QApplication::sendEvent(box, &up);
    }
    EXPECT_EQ(box->text(), "9");
    EXPECT_EQ(w.generations[0].count, 9);
    for (int i = 0; i < 12; ++i) {
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QApplication::sendEvent(box, &down);
    }
    EXPECT_EQ(box->text(), "1");
    // With the text selected, a typed 0 would replace the 1 instead of making 10. The 0 is tried
    // twice: as a key press, then as text set directly, which passes by the key handling.
    box->selectAll();
    QKeyEvent zero(QEvent::KeyPress, Qt::Key_0, Qt::NoModifier, "0");
    QApplication::sendEvent(box, &zero);
    box->setText("0");
    EXPECT_EQ(w.generations[0].count, 1) << "a typed 0 changes nothing";
    box->setText("4");
    EXPECT_EQ(w.generations[0].count, 4);
    Grab(&w, "frmFennick-4-generations");
    // Both boxes start ticked. Clearing the two leaves no direction to follow, so Next and the
    // spouses box go off until one is ticked again.
    w.chkAncestors[0]->click();
    w.chkAncestors[1]->click();
    EXPECT_FALSE(w.cmdNext->isEnabled());
    EXPECT_FALSE(w.chkIncludeSpouses->isEnabled());
    w.chkAncestors[0]->click();
    w.cmdNext->click();
    ASSERT_EQ(w.CurrentStep(), 5);
    w.cmdNext->click();
    ASSERT_EQ(w.CurrentStep(), 6);
    EXPECT_EQ(w.lblFilesFound->text(), "7") << "John's three files and the four of families, sources, places";
    w.cmdBack->click();
    w.cmdBack->click();
    EXPECT_EQ(w.CurrentStep(), 4);
}

// Cancel while the files are copied: the question; No goes on to the end,
// Yes stops the pass and closes the wizard with what was written so far and
// without "reload.txt".
TEST(frmFennick, CancelDuringTheImportAsksAndYesStopsIt)
{
    for (const bool yes : {false, true}) {
        Fixture f;
        {
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open(QFile::encodeName(f.file).constData(), &db), SQLITE_OK);
            // For i = 0 this adds medium 100, "extra0.jpg", linked to owner 1 with sort order 10.
            // The twenty extra files bring the count from 7 to 27, which keeps the pass running
            // long enough to be interrupted.
            for (int i = 0; i < 20; ++i) {
                const QString name = QString("extra%1.jpg").arg(i);
                WriteBytes(f.media + '/' + name, name.toLatin1());
                const QString sql = QString("INSERT INTO MultimediaTable VALUES (%1, 1, '%2/', '%3', 'Extra', '', '');"
                                            "INSERT INTO MediaLinkTable (MediaID, OwnerType, OwnerID, SortOrder) "
                                            "VALUES (%1, 0, 1, %4);")
                                        .arg(100 + i)
                                        .arg(f.media, name)
                                        .arg(10 + i);
                ASSERT_EQ(sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_OK);
            }
            sqlite3_close(db);
        }
        frmFennick w;
        QSignalSpy unloaded(&w, &frmFennick::Unloaded);
        f.Start(w);
        w.cmdNext->click();
        w.cmdNext->click();
        ASSERT_EQ(w.CurrentStep(), 6);
        ASSERT_EQ(w.lblFilesFound->text(), "27");
        f.prompt.QueueAnswer(yes ? cv::PromptAnswer::Yes : cv::PromptAnswer::No);
        bool asked = false;
        // The click on Finish does not return until the pass ends, so Cancel has to be clicked
        // from inside it. A timer of interval 0 fires whenever the pass lets events through, and
        // it waits for the label to show two files done.
        QTimer poll;
        poll.setInterval(0);
        QObject::connect(&poll, &QTimer::timeout, &w, [&] {
            if (!w.lblFilesImported->text().startsWith("2 /"))
                return;
            // Stopped before the click, so that the question is asked once even if the label still
            // starts with "2 /" afterwards.
            poll.stop();
            w.cmdCancel->click();
            asked = true;
        });
        poll.start();
        w.cmdNext->click(); // Finish
        // Without this a pass that never let events through would leave the click undone, and the
        // reason would be harder to see.
        EXPECT_TRUE(asked) << yes;
        ASSERT_EQ(f.prompt.Texts(), QStringList({"Are you sure you want to cancel at this point?"})) << yes;
        if (yes) {
            EXPECT_EQ(unloaded.count(), 1);
            EXPECT_FALSE(w.isVisible());
            EXPECT_FALSE(QFileInfo::exists(f.project + "/reload.txt"));
        } else {
            EXPECT_EQ(unloaded.count(), 0);
            EXPECT_EQ(w.lblFilesImported->text(), "27 / 27");
            EXPECT_TRUE(w.lblProgressText->text().startsWith("Import complete!"));
            EXPECT_EQ(ReadBytes(f.project + "/reload.txt"), "Fennick\r\n");
        }
    }
}

TEST(frmFennick, CancelDuringThePassAsks)
{
    Fixture f;
    frmFennick w;
    QSignalSpy unloaded(&w, &frmFennick::Unloaded);
    f.Start(w);
    // The flag is set by hand, so the question can be tested without copying anything.
    w.Import->passRunning = true;
    f.prompt.QueueAnswer(cv::PromptAnswer::No);
    w.cmdCancel->click();
    EXPECT_EQ(f.prompt.Texts(), QStringList {"Are you sure you want to cancel at this point?"});
    EXPECT_EQ(unloaded.count(), 0);
    f.prompt.QueueAnswer(cv::PromptAnswer::Yes);
    w.cmdCancel->click();
    EXPECT_EQ(unloaded.count(), 1);
    EXPECT_TRUE(w.Import->stopRequested);
}

TEST(frmFennick, EscapeClosesOnAnyStep)
{
    for (const int step : {2, 5}) {
        Fixture f;
        frmFennick w;
        QSignalSpy unloaded(&w, &frmFennick::Unloaded);
        f.Start(w);
        if (step == 5)
            w.cmdNext->click();
        ASSERT_EQ(w.CurrentStep(), step);
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        // The key goes to the widget with the focus, as a real one would, so it must find its way
        // from there to the window. With no focus the window gets it directly.
        QApplication::sendEvent(w.focusWidget() ? w.focusWidget() : &w, &esc);
        EXPECT_EQ(unloaded.count(), 1) << step;
        EXPECT_FALSE(w.isVisible()) << step;
        // No pass is running, so Escape closes without the question that Cancel asks during one.
        EXPECT_TRUE(f.prompt.Requests().isEmpty()) << step;
    }
}

} // namespace
