#include "PlayControl.h"
#include "QtPlayControl.h"
#include "TestEnvironment.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMediaDevices>

#include <gtest/gtest.h>

using namespace cv;
using cv::testing::DataPath;

// Qt's FFmpeg plugin keeps a small FFmpeg dictionary until the process ends
// (its frames end in FFmpeg's own allocator, so only that can be named);
// these tests have an executable of their own so the suppression hides
// nothing of ours.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libavutil.so\n";
}

namespace {

struct EndCounter {
    explicit EndCounter(PlayControl& control)
    {
        QObject::connect(&control, &PlayControl::MediaEvent, [this](int code, qint32, qint32) {
            if (code == PlayControl::EventComplete)
                ++ends;
        });
    }
    int ends = 0;
};

TEST(QtPlayControl, ProbesAndEndsOnceOnARealDevice)
{
    if (QMediaDevices::audioOutputs().isEmpty())
        GTEST_SKIP() << "no sound device";
    std::unique_ptr<PlayControl> control = QtPlayControl::Create();
    if (!control)
        GTEST_SKIP() << "no multimedia backend";
    EndCounter counter(*control);
    control->SetSourceFile(DataPath(QStringLiteral("tone1s.ogg")));
    EXPECT_NEAR(control->Duration() * 1000.0, 1000.0, 50.0);
    control->Run();
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 4000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(counter.ends, 1);
    EXPECT_NE(control->State(), PlayControl::StateRunning);
}

} // namespace

namespace {

TEST(QtPlayControl, KnowsTheLengthFromItsOwnProbeAndRefusesWhatItCannotOpen)
{
    std::unique_ptr<PlayControl> control = QtPlayControl::Create();
    if (!control)
        GTEST_SKIP() << "no multimedia backend";
    control->SetSourceFile(DataPath(QStringLiteral("tone1s.ogg")));
    EXPECT_NEAR(control->Duration(), 1.0, 0.001);
    EXPECT_EQ(control->State(), PlayControl::StateStopped);
    control->SetVolume(-2000);
    EXPECT_EQ(control->Volume(), -2000);
    control->SetSourceFile(DataPath(QStringLiteral("notasound.txt")));
    EXPECT_EQ(control->State(), PlayControl::StateNoMedia);
    EXPECT_EQ(control->Duration(), 0.0);
}

} // namespace
