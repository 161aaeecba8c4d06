// The Lindmark and PAF wizard driven offscreen through its pages: opening,
// the names list, the generations page, the preview, the import and the
// ways out.
#include "frmJQPAF.h"
#include "FakeClock.h"
#include "FakeFileChooser.h"
#include "FakeProcessLauncher.h"
#include "FakePrompt.h"
#include "FileSystem.h"
#include "ImportHandOff.h"
#include "JqPafFixtures.h"
#include "JqPafNamesView.h"
#include "Module3.h"
#include "PictureBox.h"
#include "SettingsStore.h"
#include "mdlFileFormat.h"
#include "TestEnvironment.h"

#include <QApplication>
#include <QCheckBox>
#include <QDirIterator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace jqpaftest;
using cv::importers::JqPafBuild;
using cv::testing::ReadBytes;
using cv::testing::WriteBytes;

namespace {

// Saves a picture of the widget for looking at, in CV_GRAB_DIR or else a folder under /tmp. No
// test compares the pictures, so a changed look does not fail here.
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

// People are given by their number in the database, counted from 1: Couple(1, 2, {3}) makes Ann
// the child of John and Mary.
Family Couple(qint32 husband, qint32 wife, QList<qint32> children)
{
    Family f;
    f.husband = husband;
    f.wife = wife;
    f.children = children;
    return f;
}

// A project, a database of three (John and Mary, parents of Ann) with their
// media, and the window's seams.
struct Fixture {
    explicit Fixture(JqPafBuild b) : build(b)
    {
        // Settings are kept in memory, so a run neither depends on nor changes those of the user.
        // The destructor takes the store away again.
        cv::SetSettingsStore(std::make_shared<cv::MemorySettingsStore>());
        cv::fs::SetDriveMap({});
        Writer w(IsPaf() ? 5 : 3500);
        w.people = {Named("John", "Smith"), Named("Mary", "Jones"), Named("Ann", "Smith")};
        // Four of the five media paths exist and one does not, and each of the three people has at
        // least one file that does. The preview and import tests count on these numbers.
        w.people[0].media = {{scene.MediaPath("porch.jpg", "PORCH-BYTES"), "Porch", "", 'P'},
            {scene.MediaPath("voice.wav", "VOICE"), "", "A voice", 'S'}};
        w.people[1].media = {{scene.MediaPath("garden.jpg", "GARDEN"), "Garden", "", 'P'},
            {"/nowhere/lost.jpg", "Lost", "", 'P'}};
        w.people[2].media = {{scene.MediaPath("school.avi", "SCHOOL"), "School", "", 'V'}};
        w.families = {Couple(1, 2, {3})};
        database = scene.Write(w, IsPaf() ? QStringLiteral("smith.paf") : QStringLiteral("smith.jq"));
    }
    ~Fixture() { cv::SetSettingsStore(nullptr); }

    bool IsPaf() const { return build == JqPafBuild::Paf; }
    QString Program() const { return IsPaf() ? QStringLiteral("Pull PAF") : QStringLiteral("Pull Lindmark"); }
    // Writes the small file that names the project, as the main program would. Form_Load fails
    // without it, which is what the test without a project relies on.
    void HandOff()
    {
        QDir().mkpath(Module3::GetDataFolder(1));
        WriteBytes(cv::importers::HandOffPath(Program()), ("ProjectFolder &{" + scene.project + "/}&\r\n").toUtf8());
    }
    // Starts the window on its first page.
    std::unique_ptr<frmJQPAF> Start()
    {
        HandOff();
        auto w = std::make_unique<frmJQPAF>(build);
        // EXPECT and not ASSERT, because an ASSERT cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(w->Form_Load(Program()));
        w->show();
        return w;
    }
    // Browse chooses the file; the list loads and the options page follows.
    void Open(frmJQPAF& w, const QString& path)
    {
        // The answer has to be queued before the click, since the dialog is asked for while the
        // click is being handled.
        chooser.QueueAnswer(path);
        w.cmdBrowse->click();
        // The click merely shows the loading page; the load itself waits for a timer of 10 ms, so
        // the fake clock must be moved before the options page can appear.
        clock.Advance(10);
    }
    // Every item of the project: its copy -> the record's original file.
    QMap<QString, QString> Items() const
    {
        QMap<QString, QString> items;
        QDirIterator it(scene.project + "/Files", {"Items.knvl"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString list = it.next();
            const ParsedRecord r = mdlFileFormat::ParseRecord(mdlFileFormat::LoadFile(list));
            for (const QString& body : r.ObjectBodies) {
                const ParsedRecord item = mdlFileFormat::ParseRecord(body);
                // Keyed by the full path of the copy, so equal names in different person folders
                // do not overwrite one another.
                items.insert(QFileInfo(list).absolutePath() + "/" + mdlFileFormat::GetField(item, "filename", QString()),
                    mdlFileFormat::GetField(item, "original filename", QString()));
            }
        }
        return items;
    }
    // Rows follow the list's present sort order, so tests look a person up by name. Returns -1
    // when the name is not there.
    int RowOf(frmJQPAF& w, const QString& name) const
    {
        for (int r = 0; r < w.lstNames->RowCount(); ++r)
            if (w.lstNames->Name(r) == name)
                return r;
        return -1;
    }

    JqPafBuild build;
    // The clock, the prompt and the chooser are not handed to the window; it finds them because
    // they exist. A Fixture must therefore be made before the window and outlive it.
    cv::FakeClock clock;
    cv::FakePrompt prompt;
    cv::FakeFileChooser chooser;
    Scene scene;
    QString database;
};

// Clicks Cancel from the first window message the running walk lets through.
void CancelDuringTheWalk(frmJQPAF& w)
{
    // The call is queued, so it runs when the event loop next turns. If no walk is running by then
    // it queues itself again, until one is. It must be set up before the click that starts the
    // walk, because that click does not return until the walk is over. With the window as its
    // context, a pending call is dropped if the window goes.
    QMetaObject::invokeMethod(&w, [&w] {
        if (w.Import->walkRunning)
            w.cmdCancel->click();
        else
            CancelDuringTheWalk(w);
    }, Qt::QueuedConnection);
}

class frmJQPAFWizard : public ::testing::TestWithParam<JqPafBuild> {
protected:
    // Start of the picture names, which keeps the two builds from overwriting each other's
    // pictures.
    QString Tag() const { return GetParam() == JqPafBuild::Paf ? QStringLiteral("frmPAF") : QStringLiteral("frmJQ"); }
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Builds, frmJQPAFWizard, ::testing::Values(JqPafBuild::Lindmark, JqPafBuild::Paf),
    [](const auto& info) { return info.param == JqPafBuild::Paf ? std::string("Paf") : std::string("Lindmark"); });

TEST_P(frmJQPAFWizard, NoProjectEndsAtOnce)
{
    Fixture f(GetParam());
    // Made directly and not with Start, so there is no hand-off for Form_Load to find.
    frmJQPAF w(GetParam());
    EXPECT_FALSE(w.Form_Load(f.Program()));
    ASSERT_EQ(f.prompt.Requests().size(), 1);
    EXPECT_EQ(f.prompt.Requests()[0].text, "No Project information found.");
    EXPECT_EQ(f.prompt.Requests()[0].title, "Folder Import");
    EXPECT_EQ(f.prompt.Requests()[0].icon, cv::PromptIcon::Exclamation);
}

TEST_P(frmJQPAFWizard, OpeningRefusesOtherFilesThenOpensAGoodOne)
{
    Fixture f(GetParam());
    auto w = f.Start();
    EXPECT_EQ(w->CurrentStep(), 1);
    EXPECT_FALSE(w->cmdNext->isEnabled());
    EXPECT_TRUE(w->cmdBack->isEnabled());
    // Back is enabled on the first page but leads nowhere: the step stays 1.
    w->cmdBack_Click();
    EXPECT_EQ(w->CurrentStep(), 1);
    Grab(w.get(), Tag() + "-1-choose-file");
    // A cancelled dialog and a missing file change nothing.
    f.chooser.QueueAnswer(QString());
    w->cmdBrowse->click();
    f.chooser.QueueAnswer(f.scene.dir.filePath("missing.paf"));
    w->cmdBrowse->click();
    EXPECT_TRUE(w->txtFilename->text().isEmpty());
    EXPECT_TRUE(f.prompt.Requests().isEmpty());
    EXPECT_EQ(f.chooser.Titles().first(), f.IsPaf() ? "Find the PAF File" : "Find the Lindmark File");

    // The other program's database, then a damaged map block.
    QByteArray bytes = ReadBytes(f.database);
    // Only the mark of the file type is changed: three bytes at 8 for PAF, the first two for
    // Lindmark. The rest is still a good database, so the refusal can come from nothing but the
    // mark.
    const QString other = f.scene.dir.filePath(f.IsPaf() ? "other.paf" : "other.jq");
    QByteArray wrong = bytes;
    if (f.IsPaf())
        wrong.replace(8, 3, "paf");
    else
        wrong.replace(0, 2, "jq");
    WriteBytes(other, wrong);
    f.Open(*w, other);
    EXPECT_EQ(f.prompt.Texts().last(), f.IsPaf() ? "Not a PAF file!" : "Not a Lindmark file!");
    EXPECT_EQ(f.prompt.Requests().last().icon, cv::PromptIcon::Exclamation);
    EXPECT_EQ(w->CurrentStep(), 1);
    // Starts again from the good bytes and not from the wrong ones. The mark has to be right here,
    // or opening would end with the message about the file type before the map blocks are looked
    // at.
    QByteArray damaged = bytes;
    damaged[f.IsPaf() ? 12288 : 10240] = 10;
    WriteBytes(other, damaged);
    f.Open(*w, other);
    EXPECT_EQ(f.prompt.Texts().last(), "Error loading map blocks.");
    EXPECT_EQ(w->CurrentStep(), 1);
    // Lindmark keeps its version as four digits at byte 8. 2999 is turned away with a message of
    // its own, and PAF has no such case here.
    if (!f.IsPaf()) {
        QByteArray old = bytes;
        old.replace(8, 4, "2999");
        WriteBytes(other, old);
        f.Open(*w, other);
        EXPECT_EQ(f.prompt.Texts().last(), "The database format is too old for Corvanta to read.");
    }

    // A good one: the loading page, then the options.
    const int boxes = f.prompt.Requests().size();
    f.chooser.QueueAnswer(f.database);
    w->cmdBrowse->click();
    // Between the click and the timer the window rests on page 2 with Back disabled, so nobody can
    // leave while the load is pending.
    EXPECT_EQ(w->CurrentStep(), 2);
    EXPECT_FALSE(w->cmdBack->isEnabled());
    EXPECT_EQ(w->txtFilename->text(), f.database);
    Grab(w.get(), Tag() + "-2-loading");
    f.clock.Advance(10);
    EXPECT_EQ(f.prompt.Requests().size(), boxes);
    ASSERT_EQ(w->CurrentStep(), 3);
    EXPECT_EQ(w->lstNames->RowCount(), 3);
    EXPECT_EQ(w->lblNamesTotal->text(), "Total: 3");
    const QString name = f.IsPaf() ? "smith.paf" : "smith.jq";
    EXPECT_EQ(w->optImportItems[0]->text(), (f.IsPaf() ? "The PAF file itself: " : "The Lindmark file itself: ") + name);
    EXPECT_EQ(w->optImportItems[1]->text(), "Multimedia files referenced in " + name);
    // Next waits for a choice. Back is off as well: once a file is open, the options are as far
    // back as the wizard goes.
    EXPECT_FALSE(w->cmdNext->isEnabled());
    EXPECT_FALSE(w->cmdBack->isEnabled());
    const int row = f.RowOf(*w, "Smith, Ann");
    ASSERT_GE(row, 0);
    // The key is RIN followed by the plain number, while the shown text is padded on the left to
    // nine places: eight blanks and a 3.
    EXPECT_EQ(w->lstNames->Key(row), "RIN3");
    EXPECT_EQ(w->lstNames->RinText(row), "        3");
}

TEST_P(frmJQPAFWizard, TheOptionsPageDescribesEachChoice)
{
    Fixture f(GetParam());
    auto w = f.Start();
    f.Open(*w, f.database);
    ASSERT_EQ(w->CurrentStep(), 3);
    const QString name = f.IsPaf() ? "PAF" : "Lindmark";
    EXPECT_EQ(w->lblDescription->text(), "Click on the options above to see a more detailed description here.");
    // In the order of the option buttons: the database alone, the media alone, both.
    const QStringList texts = {
        "Click \"Next\" to import the " + name
            + " file as-is.  No attention will be made to pictures and other media files.",
        "This option allows you to select what types of multimedia files to import.  You also have some options to "
        "choose which people you'd like to import multimedia files for, and how to store them.",
        "This option adds the " + name + " file to your project as well as the multimedia files."};
    // Goes through the buttons backwards, so each click must replace a description that is already
    // showing.
    for (int i = 2; i >= 0; --i) {
        w->optImportItems[i]->click();
        EXPECT_EQ(w->lblDescription->text(), texts[i]);
        EXPECT_TRUE(w->cmdNext->isEnabled());
    }
    Grab(w.get(), Tag() + "-3-options");
}

TEST_P(frmJQPAFWizard, NextAndBackPaths)
{
    Fixture f(GetParam());
    auto w = f.Start();
    f.Open(*w, f.database);
    // Both helpers return the page they land on, so each line below checks one move. They call the
    // handlers directly, which works even when a button is disabled.
    auto next = [&] { w->cmdNext_Click(); return w->CurrentStep(); };
    auto back = [&] { w->cmdBack_Click(); return w->CurrentStep(); };
    // Multimedia files: the people page, then everyone skips the names.
    w->optImportItems[1]->click();
    // Page 4 asks about preserving links and applies only when the database is copied too, so
    // media alone goes from 3 to 5.
    EXPECT_EQ(next(), 5);
    EXPECT_FALSE(w->cmdNext->isEnabled());
    Grab(w.get(), Tag() + "-5-people");
    w->optWho[0]->click();
    EXPECT_TRUE(w->cmdNext->isEnabled());
    // With everyone chosen there is nobody to pick, so the names page 6 and the generations page 7
    // are both left out.
    EXPECT_EQ(next(), 8);
    Grab(w.get(), Tag() + "-8-items");
    // No kind ticked: no way on.
    for (QCheckBox* c : {w->chkPictures, w->chkSound, w->chkVideo})
        c->click();
    // The three kinds start out ticked, so one click on each clears them all. One kind is enough
    // to go on, as the sound box then shows.
    EXPECT_FALSE(w->cmdNext->isEnabled());
    w->chkSound->click();
    EXPECT_TRUE(w->cmdNext->isEnabled());
    EXPECT_EQ(back(), 5);
    EXPECT_EQ(back(), 3);
    // Both: through the preserve-links page both ways.
    w->optImportItems[2]->click();
    EXPECT_EQ(next(), 4);
    Grab(w.get(), Tag() + "-4-preserve-links");
    EXPECT_EQ(next(), 5);
    EXPECT_EQ(back(), 4);
    EXPECT_EQ(back(), 3);
    // A list, then one person with generations.
    w->optImportItems[1]->click();
    next();
    w->optWho[1]->click();
    EXPECT_EQ(next(), 6);
    EXPECT_FALSE(w->cmdNext->isEnabled());
    w->lstNames->SetChecked(0, true);
    // A tick is not counted at once but after 10 ms, and Next depends on that count.
    f.clock.Advance(10);
    EXPECT_EQ(next(), 8);
    // Back from page 8 retraces the way taken there: to 6 after a list, to 7 after a starting
    // person, to 5 after everyone.
    EXPECT_EQ(back(), 6);
    EXPECT_EQ(back(), 5);
    w->optWho[2]->click();
    EXPECT_EQ(next(), 6);
    // The tick made for the list does not count as a starting person, so Next is off again until a
    // row is selected.
    EXPECT_FALSE(w->cmdNext->isEnabled());
    w->lstNames->SetSelected(f.RowOf(*w, "Smith, Ann"), true);
    f.clock.Advance(10);
    EXPECT_TRUE(w->cmdNext->isEnabled());
    EXPECT_EQ(next(), 7);
    EXPECT_EQ(w->lblSelectedPerson->text(), "Selected Person: Smith, Ann");
    EXPECT_EQ(next(), 8);
    EXPECT_EQ(back(), 7);
    EXPECT_EQ(back(), 6);
    EXPECT_EQ(back(), 5);
    w->optWho[0]->click();
    EXPECT_EQ(next(), 8);
    EXPECT_EQ(next(), 9);
    EXPECT_EQ(w->cmdNext->text(), "&Finish");
    EXPECT_EQ(back(), 8);
    // Links preserved: from the preview straight back to that page, and back
    // from the items page to the options.
    EXPECT_EQ(back(), 5);
    EXPECT_EQ(back(), 3);
    w->optImportItems[2]->click();
    next();
    w->chkPreserveLinks->click();
    // With links preserved, page 4 leads straight to the preview. The pages for people, kinds and
    // folders are not shown, so their choices must already stand at everyone, one folder and the
    // kinds wanted. One folder matters because a rewritten link is a bare file name beside the
    // copied database.
    EXPECT_EQ(next(), 9);
    EXPECT_TRUE(w->optWho[0]->isChecked());
    EXPECT_TRUE(w->optOneFolder->isChecked());
    EXPECT_TRUE(w->chkSound->isChecked());
    EXPECT_EQ(back(), 4);
    // The normal way with links preserved does not pass page 8, so the test jumps there to check
    // where Back leads.
    w->SetStep(8);
    EXPECT_EQ(back(), 3);
}

TEST_P(frmJQPAFWizard, NamesListCountsSortsAndSwitchesModes)
{
    Fixture f(GetParam());
    auto w = f.Start();
    f.Open(*w, f.database);
    w->optImportItems[1]->click();
    w->cmdNext_Click();
    w->optWho[1]->click();
    w->cmdNext_Click();
    ASSERT_EQ(w->CurrentStep(), 6);
    JqPafNamesView& list = *w->lstNames;
    EXPECT_TRUE(list.ShowsCheckBoxes());
    // A burst of ticks is counted once, 10 ms after the last.
    list.topLevelItem(0)->setCheckState(0, Qt::Checked);
    f.clock.Advance(6);
    list.topLevelItem(2)->setCheckState(0, Qt::Checked);
    f.clock.Advance(6);
    // The second tick comes at 6 ms and starts the wait again. At 12 ms only 6 have passed since
    // then, so the label still says 0; at 16 ms the 10 are full and both ticks are counted.
    EXPECT_EQ(w->lblNamesSelected->text(), "Selected: 0");
    f.clock.Advance(4);
    EXPECT_EQ(w->lblNamesSelected->text(), "Selected: 2");
    EXPECT_TRUE(w->cmdNext->isEnabled());
    Grab(w.get(), Tag() + "-6-names-checks");
    // Clearing the ticks goes through the same delay, and at a count of 0 Next is switched off
    // again.
    list.topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    list.topLevelItem(2)->setCheckState(0, Qt::Unchecked);
    f.clock.Advance(10);
    EXPECT_EQ(w->lblNamesSelected->text(), "Selected: 0");
    EXPECT_FALSE(w->cmdNext->isEnabled());

    // Sorting: RIN ascending, RIN descending, then Name ascending.
    auto rins = [&] {
        QStringList r;
        for (int i = 0; i < list.RowCount(); ++i)
            r << list.RinText(i).trimmed();
        return r;
    };
    // Column 2 is the RIN and column 1 the name. A second click on the same column turns the order
    // round, and a click on another column begins ascending.
    list.ColumnClick(2);
    EXPECT_EQ(rins(), QStringList({"1", "2", "3"}));
    list.ColumnClick(2);
    EXPECT_EQ(rins(), QStringList({"3", "2", "1"}));
    list.ColumnClick(1);
    EXPECT_EQ(list.Name(0), "Jones, Mary");
    EXPECT_EQ(list.Name(2), "Smith, John");

    // Ticks become selections and back; neither way's choice is lost.
    list.SetChecked(0, true);
    w->optSelectNames[1]->click();
    EXPECT_FALSE(list.ShowsCheckBoxes());
    EXPECT_TRUE(list.Selected(0));
    // Ann is added while the list works by selection. Going back to check boxes must then tick
    // both her and Mary, and leave John alone.
    list.SetSelected(1, true);
    w->optSelectNames[0]->click();
    EXPECT_TRUE(list.Checked(0));
    EXPECT_TRUE(list.Checked(1));
    EXPECT_FALSE(list.Checked(2));
    // Shift and Ctrl chosen: coming back shows no check boxes.
    w->optSelectNames[1]->click();
    w->cmdBack_Click();
    w->cmdNext_Click();
    EXPECT_FALSE(list.ShowsCheckBoxes());
    Grab(w.get(), Tag() + "-6-names-shift-ctrl");
    // The starting-person mode: one row, no count shown.
    w->cmdBack_Click();
    w->optWho[2]->click();
    w->cmdNext_Click();
    // Two rows were chosen before. A walk can start from one person only, so the earlier choice is
    // dropped when this mode begins.
    EXPECT_EQ(list.selectedItems().size(), 0);
    EXPECT_TRUE(w->lblNamesSelected->isHidden());
    EXPECT_TRUE(w->optSelectNames[0]->isHidden());
    EXPECT_EQ(w->lblChooseNames->text(), "First select the person to start the generations from.");
    EXPECT_EQ(list.selectionMode(), QAbstractItemView::SingleSelection);
    Grab(w.get(), Tag() + "-6-names-starting-person");
}

TEST_P(frmJQPAFWizard, GenerationsPageKeepsItsCountBetweenOneAndNine)
{
    Fixture f(GetParam());
    auto w = f.Start();
    f.Open(*w, f.database);
    w->optImportItems[1]->click();
    w->cmdNext_Click();
    w->optWho[2]->click();
    w->cmdNext_Click();
    w->lstNames->SetSelected(0, true);
    f.clock.Advance(10);
    w->cmdNext_Click();
    ASSERT_EQ(w->CurrentStep(), 7);
    EXPECT_TRUE(w->cmdNext->isEnabled());
    // Index 0 is the row for ancestors and 1 the row for descendants. Both start ticked with all
    // generations, so the number boxes and their spins are off.
    EXPECT_FALSE(w->txtNumberOfGenerations[0]->isEnabled());
    EXPECT_FALSE(w->scrNumberOfGenerations[1]->isEnabled());
    EXPECT_TRUE(w->chkIncludeSpouses->isEnabled());
    Grab(w.get(), Tag() + "-7-generations");
    // Descendants off: its row and the spouses go; Next stays.
    w->chkAncestors[1]->click();
    EXPECT_FALSE(w->chkIncludeSpouses->isEnabled());
    EXPECT_FALSE(w->optAllGenerations[1]->isEnabled());
    EXPECT_TRUE(w->cmdNext->isEnabled());
    w->chkAncestors[0]->click();
    // With both directions off there is nothing to walk, so Next is disabled. The two clicks below
    // switch them on again for the rest of the test.
    EXPECT_FALSE(w->cmdNext->isEnabled());
    EXPECT_FALSE(w->optNumberOfGenerations[0]->isEnabled());
    w->chkAncestors[0]->click();
    w->chkAncestors[1]->click();
    // A number: the box and spin come alive with 3.
    w->optNumberOfGenerations[0]->click();
    EXPECT_TRUE(w->txtNumberOfGenerations[0]->isEnabled());
    EXPECT_TRUE(w->scrNumberOfGenerations[0]->isEnabled());
    EXPECT_FALSE(w->optAllGenerations[0]->isChecked());
    EXPECT_TRUE(w->optAllGenerations[1]->isChecked());
    QScrollBar* spin = w->scrNumberOfGenerations[0];
    QLineEdit* box = w->txtNumberOfGenerations[0];
    QStringList shown;
    // The scroll bar works as a spin, and a step down in its value is a step up in the count. From
    // 3, eight steps show 4 to 9 and then stay at 9.
    for (int i = 0; i < 8; ++i) {
        spin->triggerAction(QAbstractSlider::SliderSingleStepSub);
        shown << box->text();
    }
    EXPECT_EQ(shown, QStringList({"4", "5", "6", "7", "8", "9", "9", "9"}));
    spin->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(box->text(), "8");
    // A long drag counts one step.
    spin->setValue(spin->value() + 5000);
    EXPECT_EQ(box->text(), "7");
    // Typing: a digit 1-9 counts; a letter is dropped; 0 is shown again on
    // leaving; the arrows step.
    box->setFocus();
    // The box is emptied first, since a digit typed beside the old one would not be a count from 1
    // to 9.
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, "2");
    EXPECT_EQ(w->generations[0].count, 2);
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, "x");
    EXPECT_EQ(box->text(), "");
    QTest::keyClicks(box, "0");
    // The 0 may be typed but is not taken over: the count keeps its last good value while the box
    // shows something else.
    EXPECT_EQ(w->generations[0].count, 2);
    // Leaving the box writes the kept count back into it, so what is shown and what is used agree
    // again.
    w->txtNumberOfGenerations_LostFocus(0);
    EXPECT_EQ(box->text(), "2");
    QTest::keyClick(box, Qt::Key_Up);
    EXPECT_EQ(box->text(), "3");
    // From 3 the three presses give 2, 1 and 1: the count stops at the lower end just as it stops
    // at 9.
    QTest::keyClick(box, Qt::Key_Down);
    QTest::keyClick(box, Qt::Key_Down);
    QTest::keyClick(box, Qt::Key_Down);
    EXPECT_EQ(box->text(), "1");
    // OptionsShown gathers the page into the options the import works with. The ancestors carry
    // the number 1, while the descendants still stand at all generations because their number was
    // never chosen.
    const cv::importers::JqPafOptions o = w->OptionsShown();
    EXPECT_EQ(o.who, 2);
    EXPECT_FALSE(o.allAncestors);
    EXPECT_EQ(o.ancestorGenerations, 1);
    EXPECT_TRUE(o.allDescendants);
}

TEST_P(frmJQPAFWizard, EveryoneIsPreviewedImportedAndClosed)
{
    Fixture f(GetParam());
    auto w = f.Start();
    // Unloaded is how the window tells that it is finished, so the tests count it and do not wait
    // for the program to end.
    QSignalSpy unloaded(w.get(), &frmJQPAF::Unloaded);
    f.Open(*w, f.database);
    w->optImportItems[1]->click();
    w->cmdNext_Click();
    w->optWho[0]->click();
    w->cmdNext_Click();
    // The second Next leaves the items page, and the preview has been worked out by the time it
    // returns.
    w->cmdNext_Click();
    ASSERT_EQ(w->CurrentStep(), 9);
    EXPECT_EQ(w->lblPeople->text(), "3");
    EXPECT_EQ(w->lblFilesFound->text(), "4");
    EXPECT_EQ(w->lblFilesNotFound->text(), "1");
    // The four files hold 11 + 5 + 6 + 6 = 28 bytes, which is shown as 1 Kb and not as 0.
    EXPECT_EQ(w->lblImportSpace->text(), "1 Kb");
    EXPECT_TRUE(w->cmdNext->isEnabled());
    EXPECT_TRUE(w->cmdBack->isEnabled());
    // The PAF build offers its list of missing files behind a Details label. Lindmark hides the
    // label and has a log file instead.
    EXPECT_EQ(w->lblDetails->isVisibleTo(w->pctPreview), f.IsPaf());
    EXPECT_TRUE(w->lblPreviewMessage->text().startsWith("Everything looks good to go!"));
    Grab(w.get(), Tag() + "-9-preview");
    if (f.IsPaf()) {
        // The fake launcher has to be there before the click, so that showing the list does not
        // start a real program.
        cv::FakeProcessLauncher launcher;
        w->lblDetails_Click();
        EXPECT_EQ(ReadBytes(Module3::GetDataFolder(1) + "paf_not_found.txt"),
            "The following is a list of files that your PAF file referenced but couldn't be found\r\n"
                + QByteArray(84, '=') + "\r\n\r\n/nowhere/lost.jpg\r\n\r\n");
    } else {
        EXPECT_TRUE(ReadBytes(Module3::GetDataFolder(1) + "jq_log.txt").startsWith("LINDMARK IMPORT LOG\r\n"));
    }
    // The whole import runs inside this call, so the final page can be checked right after it.
    w->cmdNext_Click();
    ASSERT_EQ(w->CurrentStep(), 10);
    EXPECT_EQ(w->lblFilesImported->text(), "4 / 4");
    EXPECT_EQ(w->cmdNext->text(), "&Close");
    EXPECT_TRUE(w->cmdNext->isEnabled());
    EXPECT_FALSE(w->cmdCancel->isEnabled());
    EXPECT_FALSE(w->cmdBack->isEnabled());
    EXPECT_TRUE(w->lblProgressText->text().startsWith("Import complete!"));
    // The four file names all differ, so there is no duplicate to report.
    EXPECT_TRUE(w->lblDuplicates->isHidden());
    Grab(w.get(), Tag() + "-10-processing");
    // Written when an import has run to its end. The cancel test uses its absence to tell a
    // stopped import from a finished one.
    EXPECT_EQ(ReadBytes(f.scene.project + "/reload.txt"), f.IsPaf() ? "PAF\r\n" : "JQ\r\n");
    const QMap<QString, QString> items = f.Items();
    ASSERT_EQ(items.size(), 4);
    for (auto it = items.begin(); it != items.end(); ++it)
        EXPECT_EQ(ReadBytes(it.key()), ReadBytes(it.value())) << it.key().toStdString();
    // The button is now Close: it ends the window once and closes the database.
    w->cmdNext_Click();
    EXPECT_EQ(unloaded.count(), 1);
    EXPECT_FALSE(w->Import->db.IsOpen());
}

TEST_P(frmJQPAFWizard, TheDatabaseAloneIsCopiedAndTheProgramEnds)
{
    Fixture f(GetParam());
    auto w = f.Start();
    QSignalSpy unloaded(w.get(), &frmJQPAF::Unloaded);
    f.Open(*w, f.database);
    w->optImportItems[0]->click();
    // For the database alone the choice of option is enough: this one click copies the file, shows
    // the box and unloads the window, with no preview in between.
    w->cmdNext_Click();
    const QString title = f.IsPaf() ? "PAF Import" : "Lindmark Import";
    EXPECT_EQ(f.prompt.Texts().last(), "File successfully transfered!  Look for a \"" + title
            + "\" folder in your project.\r\n\r\nYou may rename and move this file where you like.");
    EXPECT_EQ(f.prompt.Requests().last().icon, cv::PromptIcon::Information);
    EXPECT_EQ(ReadBytes(f.scene.project + "/reload.txt"), f.IsPaf() ? "PAF\r\n" : "JQ\r\n");
    // The project has no folders yet, so the import folder gets the first number.
    const QString copy = f.scene.project + "/Files/FILES00000001/" + QFileInfo(f.database).fileName();
    EXPECT_EQ(ReadBytes(copy), ReadBytes(f.database));
    EXPECT_EQ(unloaded.count(), 1);
}

TEST_P(frmJQPAFWizard, CancelAsksOnlyDuringAWalkAndEscEndsAtOnce)
{
    {
        // Each case has its own scope, so its window, fakes and project are gone before the next
        // one starts.
        Fixture f(GetParam());
        auto w = f.Start();
        QSignalSpy unloaded(w.get(), &frmJQPAF::Unloaded);
        f.Open(*w, f.database);
        w->cmdCancel->click();
        // A window waiting for input has nothing to interrupt, so Cancel closes it without a
        // question.
        EXPECT_TRUE(f.prompt.Requests().isEmpty());
        EXPECT_EQ(unloaded.count(), 1);
        EXPECT_FALSE(w->Import->db.IsOpen());
    }
    {
        // No during the import: it goes on to the end.
        Fixture f(GetParam());
        auto w = f.Start();
        QSignalSpy unloaded(w.get(), &frmJQPAF::Unloaded);
        f.Open(*w, f.database);
        w->optImportItems[1]->click();
        w->cmdNext_Click();
        w->optWho[0]->click();
        w->cmdNext_Click();
        w->cmdNext_Click();
        // Both the answer and the pending click must be in place before Next, which runs the
        // import and returns when it has ended.
        f.prompt.QueueAnswer(cv::PromptAnswer::No);
        CancelDuringTheWalk(*w);
        w->cmdNext_Click();
        EXPECT_EQ(f.prompt.Texts(), QStringList({"Are you sure you want to cancel at this point?"}));
        EXPECT_EQ(f.prompt.Requests().first().title, "Cancel?");
        EXPECT_EQ(unloaded.count(), 0);
        // The full four files show that the import carried on after the question and did not
        // merely stay open.
        EXPECT_EQ(f.Items().size(), 4);
        EXPECT_TRUE(QFileInfo::exists(f.scene.project + "/reload.txt"));
    }
    {
        // Yes: the import stops, the files close after it, no reload.txt.
        Fixture f(GetParam());
        auto w = f.Start();
        QSignalSpy unloaded(w.get(), &frmJQPAF::Unloaded);
        f.Open(*w, f.database);
        w->optImportItems[1]->click();
        w->cmdNext_Click();
        w->optWho[0]->click();
        w->cmdNext_Click();
        w->cmdNext_Click();
        f.prompt.QueueAnswer(cv::PromptAnswer::Yes);
        CancelDuringTheWalk(*w);
        w->cmdNext_Click();
        EXPECT_EQ(unloaded.count(), 1);
        // Fewer than four and not exactly none, because files may have been copied before the
        // click gets through.
        EXPECT_LT(f.Items().size(), 4);
        EXPECT_FALSE(QFileInfo::exists(f.scene.project + "/reload.txt"));
        EXPECT_FALSE(w->Import->db.IsOpen());
    }
    {
        // Esc on the names page: no question.
        Fixture f(GetParam());
        auto w = f.Start();
        QSignalSpy unloaded(w.get(), &frmJQPAF::Unloaded);
        f.Open(*w, f.database);
        w->optImportItems[1]->click();
        w->cmdNext_Click();
        w->optWho[1]->click();
        w->cmdNext_Click();
        // The key is sent to the list, which has the focus here, and must still end the window
        // from there.
        w->lstNames->setFocus();
        QTest::keyClick(w->lstNames, Qt::Key_Escape);
        EXPECT_TRUE(f.prompt.Requests().isEmpty());
        EXPECT_EQ(unloaded.count(), 1);
    }
}

TEST(frmJQ, TheProgramNameGivesTheSourceName)
{
    struct Case {
        const char* program;
        const char* source;
    };
    // The word Pull is dropped at either end and in upper or lower case, and the blanks around the
    // rest are trimmed. A blank inside the remaining name is kept.
    for (const Case& c : {Case {"Pull Lindmark", "Lindmark"}, Case {"PULL   Gedwise  ", "Gedwise"},
             Case {"pull Ancestry Book", "Ancestry Book"}, Case {"Lindmark Pull", "Lindmark"}}) {
        Fixture f(JqPafBuild::Lindmark);
        cv::importers::SetProgramFileName(c.program);
        QDir().mkpath(Module3::GetDataFolder(1));
        // The hand-off is written under the same program name that Form_Load is given, since its
        // path is made from that name.
        WriteBytes(cv::importers::HandOffPath(c.program), ("ProjectFolder &{" + f.scene.project + "}&\r\n").toUtf8());
        frmJQ w;
        ASSERT_TRUE(w.Form_Load(c.program)) << c.program;
        const QString s = c.source;
        EXPECT_EQ(w.SourceName(), s);
        EXPECT_EQ(w.windowTitle(), s + " Import");
        EXPECT_EQ(w.lblImportName->text(), s + " Import");
        EXPECT_EQ(w.lblBegin->text(), "Begin by selecting your " + s + " file.");
        EXPECT_EQ(w.optImportItems[0]->text(), "The " + s + " file");
        EXPECT_TRUE(w.lblPreserveText->text().contains("launch the " + s + " file directly"));
        EXPECT_EQ(w.Import->ImportTitle(), s + " Import");
        // The program name is shared state outside the window, so it is cleared before the next
        // case sets its own.
        cv::importers::SetProgramFileName(QString());
    }
}

TEST(frmJQ, CancelWhileTheNamesLoadClosesWithoutABox)
{
    Fixture f(JqPafBuild::Lindmark);
    auto w = f.Start();
    QSignalSpy unloaded(w.get(), &frmJQPAF::Unloaded);
    f.chooser.QueueAnswer(f.database);
    w->cmdBrowse->click();
    ASSERT_EQ(w->CurrentStep(), 2);
    // The click is queued and so waits until the load, started by the clock below, lets window
    // messages through. Clicking directly would cancel before any name was read.
    QMetaObject::invokeMethod(w->cmdCancel, "click", Qt::QueuedConnection);
    f.clock.Advance(10);
    // Unlike the import, loading has written nothing yet, so it is stopped without a question.
    EXPECT_TRUE(f.prompt.Requests().isEmpty());
    EXPECT_EQ(unloaded.count(), 1);
    EXPECT_FALSE(w->Import->db.IsOpen());
    // Fewer than the three people are in the list, which shows that the load broke off and did not
    // finish first.
    EXPECT_LT(w->lstNames->RowCount(), 3);
}

TEST(frmPAF, NobodyInTheIndexEndsTheProgram)
{
    Fixture f(JqPafBuild::Paf);
    // A writer without people still makes a file that opens well, so the failure comes from the
    // empty name index and not from a refused file.
    Writer empty(5);
    const QString path = f.scene.Write(empty, "empty.paf");
    auto w = f.Start();
    QSignalSpy unloaded(w.get(), &frmJQPAF::Unloaded);
    f.Open(*w, path);
    EXPECT_EQ(f.prompt.Texts(), QStringList({"No people found."}));
    // A refused file leaves the wizard on its first page for another try; a database without
    // people ends it.
    EXPECT_EQ(unloaded.count(), 1);
}
