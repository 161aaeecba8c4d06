#include "frmBurnAW.h"
#include "AltDvdWriter.h"
#include "FakeClock.h"
#include "FakeProcessRunner.h"
#include "PictureBox.h"
#include "SimulatedDiscBurner.h"
#include "TestEnvironment.h"
#include "WindowLook.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// With CV_GRAB_DIR unset or empty nothing is saved, so an ordinary run leaves no pictures behind.
void GrabAW(QWidget& window, const QString& name)
{
    const QString folder = qEnvironmentVariable("CV_GRAB_DIR");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    window.grab().save(folder + "/" + name + ".png");
}

// The condition is tried before the time is looked at, so one that already holds returns true
// without running an event. It is called again on each pass, which lets a caller put a step such
// as advancing the clock inside it.
bool Until(const std::function<bool()>& condition, int timeoutMs = 20000)
{
    QElapsedTimer t;
    t.start();
    while (!condition()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return true;
}

// A growisofs that says it is writing and waits to be stopped or let go.
class HeldRunner final : public cv::ProcessRunner {
public:
    // Installs itself and remembers the runner it replaced; the destructor puts that one back. A
    // test must therefore see the write end before this object leaves scope.
    HeldRunner() : m_previous(&cv::CurrentProcessRunner()) { cv::SetProcessRunner(this); }
    ~HeldRunner() override { cv::SetProcessRunner(m_previous); }
    cv::ProcessOutcome Run(
        const cv::RunRequest& request, const cv::LineHandler& onLine, const std::atomic<bool>* stop) override
    {
        arguments = request.process.arguments;
        onLine("/dev/sr0: \"Current Write Speed\" is 4.1x1352KBps.");
        onLine("   52428800/104857600 (50.0%) @4.0x, remaining 0:06");
        started = true;
        // Holds the write at 50 percent (52428800 of 104857600) until the caller raises its stop
        // flag or the test sets release. With a null stop, release is the one way out.
        while (!(stop && stop->load()) && !release)
            QThread::msleep(2);
        cv::ProcessOutcome out;
        out.started = true;
        // A released run ends as a success with exit code 0. A stopped one returns with started
        // set and the other fields at their defaults.
        if (release) {
            onLine("/dev/sr0: flushing cache");
            out.finished = true;
            out.exitCode = 0;
        }
        return out;
    }
    std::atomic<bool> started {false};
    std::atomic<bool> release {false};
    QStringList arguments;

private:
    cv::ProcessRunner* m_previous;
};

class BurnAW : public ::testing::Test {
protected:
    void SetUp() override
    {
        work = cv::testing::MakeTempDir("burnaw");
        input = work + "/DVDBurnTemp/DVD/VIDEO_TS";
        QDir().mkpath(input);
        burner.AddDevice({"E", "SIMUL", "DVD Writer", cv::CapWriteDvdR, {}});
        burner.AddDevice({"F", "SIMUL", "Second Writer", cv::CapWriteDvdR, {}});
        // The third writer is there to be left out: the window is expected to list two.
        burner.AddDevice({"G", "SIMUL", "Third Writer", cv::CapWriteDvdR, {}});
        burner.SetMedium("E", {cv::MediumBlank, "DVD-R", 4.7e9, 0, 4.7e9});
    }
    std::unique_ptr<frmBurnAW> Open()
    {
        auto w = std::make_unique<frmBurnAW>(writer);
        // The input folder is set before the window is shown, so a burn started by a test finds it
        // in place.
        w->InputFolder = input;
        w->show();
        return w;
    }

    // The order of these members matters: the writer is built on the burner, so it comes after it
    // and is destroyed before it.
    cv::FakeClock clock {QDateTime(QDate(2026, 3, 1), QTime(12, 0))};
    QString work, input;
    cv::SimulatedDiscBurner burner;
    cv::AltDvdWriter writer {burner};
};

} // namespace

TEST_F(BurnAW, OffersTheFirstTwoDevicesAndFollowsTheDiscEverySecond)
{
    auto w = Open();
    EXPECT_EQ(w->windowTitle(), "Burn Video DVD");
    ASSERT_EQ(w->cboDrives->count(), 2);
    EXPECT_EQ(w->cboDrives->itemText(0), "E: SIMUL DVD Writer");
    EXPECT_EQ(w->cboDrives->itemText(1), "F: SIMUL Second Writer");
    EXPECT_EQ(w->cboDrives->currentIndex(), 0);
    EXPECT_EQ(w->SelectedDevice, "E: SIMUL DVD Writer");
    EXPECT_EQ(w->lblStatus->text(), "Please Wait...");
    EXPECT_TRUE(w->cmdBurn->isEnabled());
    // The medium shows once the drive has looked; the timer picks it up.
    ASSERT_TRUE(Until([&] {
        // Each pass of the wait moves the clock on by one second, so the window's timer keeps
        // firing until the drive's answer has reached the label.
        clock.Advance(1000);
        return w->lblDiscStatus->text().startsWith("DVD-R - blank");
    }));
    // Its help is the help icon, and its captions read whole.
    EXPECT_FALSE(w->imgHelpSmall->pixmap().isNull());
    const QStringList faults = cv::testing::CaptionFaults(*w);
    EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
    GrabAW(*w, "burn-video-dvd-ready");
}

TEST_F(BurnAW, NoDeviceLeavesTheListEmptyAndBurnOff)
{
    cv::SimulatedDiscBurner none;
    cv::AltDvdWriter nothing(none);
    frmBurnAW w(nothing);
    EXPECT_EQ(w.cboDrives->count(), 0);
    EXPECT_EQ(w.cboDrives->currentIndex(), -1);
    EXPECT_EQ(w.SelectedDevice, "");
    EXPECT_EQ(w.lblDiscStatus->text(), "-");
    EXPECT_FALSE(w.cmdBurn->isEnabled());
    // A timer step without a device must leave the dash as it is.
    clock.Advance(1000);
    EXPECT_EQ(w.lblDiscStatus->text(), "-");
}

TEST_F(BurnAW, StatusCodesSetTheLabelOnceAndOnlyWithAText)
{
    auto w = Open();
    // Opening may already have changed the status, so the count is compared with this value and
    // not with a fixed number.
    const int before = w->StatusChanges;
    EXPECT_EQ(w->WindowProc(305, 7020, 0), 0);
    EXPECT_EQ(w->lblStatus->text(), "Testing Unit Readiness ....");
    // The same code again changes nothing, so two sends raise the count by one.
    w->WindowProc(305, 7020, 0);
    EXPECT_EQ(w->StatusChanges, before + 1);
    // Code 7001 leaves the earlier text standing. Message 306 below carries the progress in its
    // last argument and does not touch the label either.
    w->WindowProc(305, 7001, 0);
    EXPECT_EQ(w->lblStatus->text(), "Testing Unit Readiness ....");
    w->WindowProc(306, 0, 42);
    EXPECT_EQ(w->longprogress, 42);
    EXPECT_EQ(w->lblStatus->text(), "Testing Unit Readiness ....");
}

TEST_F(BurnAW, ABurnRunsToCompletedWithTheButtonsHeld)
{
    cv::FakeProcessRunner runner;
    runner.SetLines({"/dev/sr0: \"Current Write Speed\" is 4.1x1352KBps.",
        "   10485760/104857600 (10.0%) @4.0x, remaining 0:30", "   52428800/104857600 (50.0%) @4.0x, remaining 0:06",
        "/dev/sr0: flushing cache", "/dev/sr0: closing track"});
    auto w = Open();
    // The drive answers some time after opening, so the burn waits until the burner knows its
    // medium.
    ASSERT_TRUE(Until([&] { return burner.GetMediumInfoType() == "DVD-R"; }));
    w->cmdBurn->click();
    EXPECT_FALSE(w->cmdBurn->isEnabled());
    EXPECT_FALSE(w->cmdCancel->isEnabled());
    EXPECT_TRUE(w->Command1->isEnabled());
    EXPECT_FALSE(w->tmrShowStatus->Enabled());
    ASSERT_TRUE(Until([&] { return w->lblStatus->text() == "Completed !"; }));
    // The last figure the runner printed was 50 percent; completion itself brings the progress to
    // 100.
    EXPECT_EQ(w->longprogress, 100);
    ASSERT_TRUE(Until([&] { return w->cmdCancel->isEnabled(); }));
    EXPECT_TRUE(w->cmdBurn->isEnabled());
    ASSERT_EQ(runner.Runs().size(), 1);
    // The last argument is the parent of InputFolder: for .../DVD/VIDEO_TS the tool is given
    // .../DVD.
    EXPECT_EQ(runner.Runs().front().process.arguments,
        (QStringList {"-dvd-compat", "-Z", "/dev/sr0", "-dvd-video", "-V", "MOVIE", "-publisher", "MYPUB", "-p",
            "MYPre", work + "/DVDBurnTemp/DVD"}));
    clock.Advance(50);
    GrabAW(*w, "burn-video-dvd-completed");
    // The window stays until it is closed.
    EXPECT_TRUE(w->isVisible());
    w->cmdCancel->click();
    EXPECT_FALSE(w->isVisible());
}

TEST_F(BurnAW, AbortWhileWritingAndNothingAfterClosing)
{
    HeldRunner runner;
    auto w = Open();
    w->cmdBurn->click();
    ASSERT_TRUE(Until([&] { return w->lblStatus->text() == "Writing data to DVD-R/RW disc  ..."; }));
    ASSERT_TRUE(Until([&] { return w->longprogress == 50; }));
    clock.Advance(50);
    GrabAW(*w, "burn-video-dvd-writing");
    // Closing is refused while the write runs.
    w->close();
    EXPECT_TRUE(w->isVisible());
    // The button is disabled during a write, and click() on a disabled Qt button does nothing, so
    // the window stays.
    w->cmdCancel->click();
    EXPECT_TRUE(w->isVisible());
    w->Command1->click();
    ASSERT_TRUE(Until([&] { return w->lblStatus->text() == "Aborting ..."; }));
    ASSERT_TRUE(Until([&] { return w->cmdCancel->isEnabled(); }));

    // A second write, and the window goes while it runs: what the writer
    // still says reaches nothing.
    runner.started = false;
    w->cmdBurn->click();
    ASSERT_TRUE(Until([&] { return runner.started.load(); }));
    w.reset();
    runner.release = true;
    // The writer must be done before the test ends, because the runner it is using is a local of
    // this test.
    ASSERT_TRUE(Until([&] { return !writer.Writing(); }));
    // This condition is never true, so the call simply pumps events for 200 ms to deliver what is
    // still queued; its result is ignored on purpose.
    Until([] { return false; }, 200);
}
