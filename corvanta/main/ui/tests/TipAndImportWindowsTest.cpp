/*
 * Drives the tip window and the import list as a user would, through clicks, key presses and a
 * double click signal, and checks the outcome in widgets, settings, recorded program starts and
 * files on disk. The settings store, the random source and the family tree question are
 * process-wide hooks, so the fixture fills the first two before a window is built and clears all
 * three afterwards.
 */
#include "FakePrompt.h"
#include "FakeProcessLauncher.h"
#include "Grid.h"
#include "SettingsStore.h"
#include "TestEnvironment.h"
#include "TipOfTheDay.h"
#include "frmImports.h"
#include "frmTip.h"
#include "mdlSettings.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// The value of the next random draw. Set it before building the window or clicking Next Tip, since
// both draw: 0.0 is expected to give tip 1 and 0.99 tip 61.
double g_next = 0.0;
double Known() { return g_next; }

// sendEvent delivers the press before it returns, so the caller can check the result on its next
// line. The event goes to the given widget itself, whichever child has the focus.
void Key(QWidget* w, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
}

class TipAndImportWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        cv::SetSettingsStore(store);
        frmTip::SetRandomSource(Known);
        QDir().mkpath(QStringLiteral(CV_GRAB_DIR));
    }
    void TearDown() override
    {
        frmTip::SetRandomSource(nullptr);
        frmImports::SetFamilyTreeQuestion(nullptr);
        cv::SetSettingsStore(nullptr);
        // Preferences is a global that a test writes to; without this reset its ShowTips would
        // reach the next test.
        Preferences = PreferencesRecord();
    }
    std::shared_ptr<cv::MemorySettingsStore> store = std::make_shared<cv::MemorySettingsStore>();
    cv::FakePrompt prompt;
};

TEST_F(TipAndImportWindows, TipShowsARandomTipAndStoresTheBoxAtTheClick)
{
    Preferences.ShowTips = false;
    g_next = 0.0;
    frmTip tip;
    tip.show();
    EXPECT_EQ(tip.windowTitle(), QStringLiteral("Tip of the Day"));
    EXPECT_FALSE(tip.chkLoadTipsAtStartup->isChecked());
    EXPECT_EQ(tip.CurrentTip(), 1);
    EXPECT_EQ(tip.lblTipText->text(), TipOfTheDay::Tips().first());
    // Next Tip draws again: the same tip may come twice.
    g_next = 0.0;
    tip.cmdNextTip->click();
    EXPECT_EQ(tip.CurrentTip(), 1);
    g_next = 0.99;
    tip.cmdNextTip->click();
    EXPECT_EQ(tip.CurrentTip(), 61);
    tip.grab().save(QStringLiteral(CV_GRAB_DIR "/tip-of-the-day.png"));

    tip.chkLoadTipsAtStartup->click();
    EXPECT_TRUE(Preferences.ShowTips);
    // The fallback passed is the opposite of the expected value, so a setting that was never
    // stored fails the check.
    EXPECT_EQ(mdlSettings::GetBoolSetting(QStringLiteral("Show Tips"), false), true);
    tip.chkLoadTipsAtStartup->click();
    EXPECT_FALSE(mdlSettings::GetBoolSetting(QStringLiteral("Show Tips"), true));
    // Enter and Esc both press OK.
    Key(&tip, Qt::Key_Escape);
    EXPECT_FALSE(tip.isVisible());
}

TEST_F(TipAndImportWindows, ImportListChoosesByKeysAndDoubleClick)
{
    ImporterList::Places places;
    places.programFolder = cv::testing::MakeTempDir(QStringLiteral("pullui"));
    places.dataFolder = cv::testing::MakeTempDir(QStringLiteral("pulluidata"));
    places.projectFolder = QStringLiteral("/home/u/Projects/KVP00002/");
    for (const char* name : {"Pull Raredo Tree Maker", "Pull Folder", "Pull Brinmoor"}) {
        QFile f(QDir(places.programFolder).filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.setPermissions(f.permissions() | QFile::ExeOwner);
    }
    // Declared outside the blocks so that its calls add up: still none after the second window,
    // exactly one after the third.
    cv::FakeProcessLauncher launcher;
    {
        frmImports list(places);
        list.show();
        // The three files above and the CV Import File entry, which has no file in the folder,
        // make four rows.
        ASSERT_EQ(list.grid->RowCount(), 4);
        EXPECT_EQ(list.grid->CellText(4, 1), QStringLiteral("  CV Import File"));
        EXPECT_FALSE(list.cmdOK->isEnabled());
        // Enter without a row does nothing.
        Key(&list, Qt::Key_Return);
        EXPECT_TRUE(list.isVisible());
        list.grab().save(QStringLiteral(CV_GRAB_DIR "/import-list.png"));
        list.grid->SetCurCell(4, 1);
        EXPECT_TRUE(list.cmdOK->isEnabled());
        Key(&list, Qt::Key_Return);
        EXPECT_FALSE(list.isVisible());
        EXPECT_TRUE(list.PerformGenericImport);
    }
    {
        // Opened again and left with Esc: no interchange import follows.
        frmImports list(places);
        list.show();
        EXPECT_FALSE(list.PerformGenericImport);
        list.grid->SetCurCell(4, 1);
        Key(&list, Qt::Key_Escape);
        EXPECT_FALSE(list.isVisible());
        EXPECT_FALSE(list.PerformGenericImport);
        EXPECT_TRUE(launcher.Calls().isEmpty());
    }
    {
        // An older family tree file: its importer starts from a double click.
        frmImports::SetFamilyTreeQuestion([] { return false; });
        frmImports list(places);
        list.show();
        list.grid->SetCurCell(3, 1);
        // The signal counts rows and columns from 0 and SetCurCell from 1, so (2, 0) is the cell
        // (3, 1) chosen above.
        Q_EMIT list.grid->cellDoubleClicked(2, 0);
        EXPECT_FALSE(list.isVisible());
        ASSERT_EQ(launcher.Calls().size(), 1);
        EXPECT_TRUE(launcher.Calls()[0].request.program.endsWith(QLatin1String("/Pull Raredo Tree Maker")));
        EXPECT_TRUE(QFile::exists(QDir(places.dataFolder).filePath(QStringLiteral("Pull Raredo Tree Maker.knvl"))));
    }
}

} // namespace
