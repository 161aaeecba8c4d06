/*
 * Drives the burner settings dialog against a simulated burner and checks what OK and Cancel do to
 * the burner's options and to the settings store. The fixture installs a store that logs plain
 * writes, so a test can compare both the values and the order in which they arrive. The dialog
 * fills its widgets from the burner's current device and options when it is built, so each test
 * sets those first. Most tests build the dialog directly and click its buttons; the last reaches
 * it through the burn window, where a timer has to act while the dialog is open.
 */
#include "frmBurnerSettings.h"
#include "DiscBurner.h"
#include "FakePrompt.h"
#include "SettingsStore.h"
#include "SimulatedDiscBurner.h"
#include "TestEnvironment.h"
#include "frmBurn.h"
#include "mdlSettings.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Does nothing when CV_GRAB_DIR is unset or empty. The results of mkpath and save are not checked,
// so a picture that cannot be written does not fail the test.
void Grab(QWidget& window, const QString& name)
{
    const QString folder = qEnvironmentVariable("CV_GRAB_DIR");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    window.grab().save(folder + "/" + name + ".png");
}

// A store that keeps every write, in order.
class RecordingStore final : public cv::SettingsStore {
public:
    std::optional<QString> read(const QString& a, const QString& s, const QString& k, bool* ok) override
    {
        return memory.read(a, s, k, ok);
    }
    bool write(const QString& a, const QString& s, const QString& k, const QString& v) override
    {
        // Logged as "section|key=value" before the write is passed on, whatever the memory store
        // then returns. The application name is left out, so "Burner E|Burn Speed=22160" is a
        // whole entry.
        writes << s + "|" + k + "=" + v;
        return memory.write(a, s, k, v);
    }
    // Removals go straight to the memory store and leave no entry in the log, and so do secrets.
    // An empty log therefore rules out plain writes only.
    bool removeKey(const QString& a, const QString& s, const QString& k) override { return memory.removeKey(a, s, k); }
    bool removeSection(const QString& a, const QString& s) override { return memory.removeSection(a, s); }
    QStringList sections(const QString& a) override { return memory.sections(a); }
    QStringList keys(const QString& a, const QString& s) override { return memory.keys(a, s); }
    QStringList applications() override { return memory.applications(); }
    bool removeApplication(const QString& a) override { return memory.removeApplication(a); }
    std::optional<QString> readSecret(const QString& a, const QString& s, const QString& k) override
    {
        return memory.readSecret(a, s, k);
    }
    bool writeSecret(const QString& a, const QString& s, const QString& k, const QString& v) override
    {
        return memory.writeSecret(a, s, k, v);
    }
    cv::MemorySettingsStore memory;
    QStringList writes;
};

class BurnerSettings : public ::testing::Test {
protected:
    void SetUp() override
    {
        // gtest builds a new fixture object for each test, so every test starts with an empty
        // store and an empty log.
        cv::SetSettingsStore(store);
        // Each pair holds the multiple shown in the combo box and the rate kept as its item data:
        // {16, 22160} becomes "16x" with data 22160. Device F lists no speeds, which gives the
        // empty combo box case.
        burner.AddDevice({"E", "SIMUL", "DVD Writer", cv::CapWriteDvdR, {{4, 5540}, {8, 11080}, {16, 22160}}});
        burner.AddDevice({"F", "SIMUL", "Slow Writer", cv::CapWriteCdR, {}});
        burner.SetDevice("E");
        // 11080 is the middle speed of E, so a combo box left at its first entry would be noticed.
        // The switches mix 1 and 0 for the same reason.
        burner.Options().burnSpeed = 11080;
        burner.Options().finalize = 1;
        burner.Options().underrunProtection = 1;
        burner.Options().performOpc = 0;
        burner.Options().ejectAfterBurn = 1;
        burner.Options().verifyAfterBurn = 0;
    }
    void TearDown() override { cv::SetSettingsStore(nullptr); }

    std::shared_ptr<RecordingStore> store = std::make_shared<RecordingStore>();
    cv::SimulatedDiscBurner burner;
};

} // namespace

TEST_F(BurnerSettings, ShowsTheDevicesOptionsAndStoresThemInOrderOnOk)
{
    frmBurnerSettings w(burner, "/projects/KVP00001/");
    EXPECT_EQ(w.windowTitle(), "Burner Settings");
    ASSERT_EQ(w.cboSpeed->count(), 3);
    EXPECT_EQ(w.cboSpeed->itemText(0), "4x");
    EXPECT_EQ(w.cboSpeed->itemText(2), "16x");
    EXPECT_EQ(w.cboSpeed->itemData(2).toInt(), 22160);
    EXPECT_EQ(w.cboSpeed->currentText(), "8x");
    EXPECT_TRUE(w.cboSpeed->isEnabled());
    EXPECT_TRUE(w.chkFinalize->isChecked());
    EXPECT_TRUE(w.chkUnderrun->isChecked());
    EXPECT_FALSE(w.chkUseOPC->isChecked());
    EXPECT_TRUE(w.chkEject->isChecked());
    // isVisibleTo works before the window is shown: it tells whether the box would appear if the
    // window did. The verify box is hidden, yet its option is still stored on OK.
    EXPECT_FALSE(w.chkVerify->isVisibleTo(&w));
    EXPECT_EQ(w.lblProjectsFolder->text(), "Click here to open the folder in the file manager");
    EXPECT_EQ(w.cmdOK->toolTip(), "Click here to go on.");
    w.show();
    Grab(w, "burner-settings");

    // One speed and two boxes change while the others stay as they were, so the log below also
    // shows that unchanged options are written.
    w.cboSpeed->setCurrentIndex(2);
    w.chkUseOPC->setChecked(true);
    w.chkEject->setChecked(false);
    w.cmdOK->click();
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(burner.Options().burnSpeed, 22160);
    EXPECT_EQ(burner.Options().performOpc, 1);
    EXPECT_EQ(burner.Options().ejectAfterBurn, 0);
    // The list comparison is sensitive to order: the speed comes first, then the five options. The
    // section is "Burner " followed by the device's letter.
    EXPECT_EQ(store->writes,
        (QStringList {"Burner E|Burn Speed=22160", "Burner E|OptionPerformOPC=1", "Burner E|OptionEjectAfterBurn=0",
            "Burner E|OptionFinalize=1", "Burner E|OptionUnderrunProtection=1", "Burner E|OptionVerifyAfterBurn=0"}));
}

TEST_F(BurnerSettings, CancelChangesNothing)
{
    frmBurnerSettings w(burner, "/projects/KVP00001/");
    // The widgets are changed before Cancel so that a handler writing at once, instead of waiting
    // for OK, would show up in the log or in the options.
    w.cboSpeed->setCurrentIndex(0);
    w.chkFinalize->setChecked(false);
    w.chkUnderrun->setChecked(false);
    w.chkUseOPC->setChecked(true);
    w.cmdCancel->click();
    EXPECT_EQ(w.result(), QDialog::Rejected);
    EXPECT_TRUE(store->writes.isEmpty());
    EXPECT_EQ(burner.Options().burnSpeed, 11080);
    EXPECT_EQ(burner.Options().finalize, 1);
    EXPECT_EQ(burner.Options().underrunProtection, 1);
    EXPECT_EQ(burner.Options().performOpc, 0);
}

TEST_F(BurnerSettings, NoSpeedsKeepTheBurnSpeedAndAnUnlistedOneTakesTheFirst)
{
    burner.SetDevice("F");
    {
        // With no entries there is no item data to read, and an invalid QVariant converts to 0. OK
        // must therefore keep the 11080 already set. The inner scope destroys this dialog before
        // the device changes.
        frmBurnerSettings w(burner, {});
        EXPECT_EQ(w.cboSpeed->count(), 0);
        EXPECT_FALSE(w.cboSpeed->isEnabled());
        w.cmdOK->click();
        EXPECT_EQ(burner.Options().burnSpeed, 11080);
        ASSERT_FALSE(store->writes.isEmpty());
        EXPECT_EQ(store->writes.front(), "Burner F|Burn Speed=11080");
    }
    // Cleared so that front() below is the first write of the second dialog.
    store->writes.clear();
    burner.SetDevice("E");
    // 7000 matches none of E's rates, so the first entry is selected. OK then replaces 7000 with
    // 5540 although nobody touched the combo box.
    burner.Options().burnSpeed = 7000;
    frmBurnerSettings w(burner, {});
    EXPECT_EQ(w.cboSpeed->currentIndex(), 0);
    w.cmdOK->click();
    EXPECT_EQ(burner.Options().burnSpeed, 5540);
    EXPECT_EQ(store->writes.front(), "Burner E|Burn Speed=5540");
}

TEST_F(BurnerSettings, TheLinkOpensTheProjectFolderAndGlowsUnderThePointer)
{
    frmBurnerSettings w(burner, "/projects/KVP00001/");
    QStringList explored;
    // Replaces the opening of a file manager with a record of the folder asked for.
    w.Explore = [&](const QString& folder) {
        explored << folder;
        return true;
    };
    w.show();
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    // sendEvent delivers the event before it returns, so the style can be checked on the next
    // line. The move over the window itself must come second, as it is what takes the glow off
    // again.
    QApplication::sendEvent(w.lblProjectsFolder, &move);
    EXPECT_TRUE(w.lblProjectsFolder->styleSheet().contains("#ffffff"));
    QMouseEvent overWindow(QEvent::MouseMove, QPointF(2, 2), QPointF(2, 2), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &overWindow);
    EXPECT_TRUE(w.lblProjectsFolder->styleSheet().contains("#c0cfcf"));
    QMouseEvent press(
        QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w.lblProjectsFolder, &press);
    EXPECT_EQ(explored, QStringList {"/projects/KVP00001/"});
}

TEST_F(BurnerSettings, TroubleBurningOpensItOnTheBurnWindowsBurner)
{
    cv::FakePrompt prompt;
    frmBurn burn(burner);
    // Must be set before the link is clicked: its first folder is the one expected in the dialog's
    // ProjectFolder.
    burn.FoldersSource = [] { return BurnFolders {"/projects/KVP00001/", {}, {}, {}, {}, {}}; };
    burn.SetupISOMode(false);
    EXPECT_TRUE(burn.lblProjectsFolder->isVisibleTo(&burn));
    bool opened = false;
    QTimer poll;
    // The click on the link returns only once the dialog closes, so the checks have to run from a
    // timer inside the dialog's event loop. Ticks before the dialog is visible do nothing.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* settings = burn.findChild<frmBurnerSettings*>();
        if (!settings || !settings->isVisible())
            return;
        poll.stop();
        opened = true;
        EXPECT_TRUE(settings->isModal());
        EXPECT_EQ(&settings->burner, &burner);
        EXPECT_EQ(settings->ProjectFolder, "/projects/KVP00001/");
        EXPECT_EQ(settings->cboSpeed->currentText(), "8x");
        // Closes the dialog, which lets lblProjectsFolder_Click return.
        settings->cmdCancel->click();
    });
    poll.start(10);
    // A window that never opened must not hang the test.
    QTimer::singleShot(10000, [&] {
        if (auto* settings = burn.findChild<frmBurnerSettings*>())
            settings->reject();
    });
    burn.lblProjectsFolder_Click();
    EXPECT_TRUE(opened);
    burn.SetupISOMode(true);
    EXPECT_FALSE(burn.lblProjectsFolder->isVisibleTo(&burn));
    // While a burn runs the link is off.
    burn.enableStuff(false);
    EXPECT_FALSE(burn.lblProjectsFolder->isEnabled());
}
