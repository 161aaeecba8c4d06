#include "MovieView.h"
#include "QtPlayControl.h"
#include "TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>

#include <gtest/gtest.h>

// Qt's FFmpeg backend leaves the options it opens a decoder with; FFmpeg's
// libraries keep no frame pointers, so only the slower unwinder gets the
// stack of such an allocation past av_malloc to the plugin that the shared
// suppressions name (this executable alone pays for it).
extern "C" const char* __asan_default_options()
{
    return "fast_unwind_on_malloc=0";
}

namespace {

const QString kMovie = QDir::cleanPath(QStringLiteral(CV_TEST_DATA_DIR "/../../audio/tests/data/movie.mpg"));

void SaveGrab(const QImage& picture, const QString& name)
{
    if (!qEnvironmentVariableIsEmpty("CV_GRAB_DIR"))
        picture.save(qEnvironmentVariable("CV_GRAB_DIR") + QLatin1Char('/') + name);
}

} // namespace

namespace {

// The real control on Qt Multimedia: its video sink's frames reach the view.
TEST(MovieView, ShowsTheRealControlsFrames)
{
    // Debian's Qt Multimedia comes with its FFmpeg backend (a package of the
    // set-up), so a missing one is a broken machine, not a reason to pass.
    std::unique_ptr<cv::PlayControl> control = cv::QtPlayControl::Create();
    ASSERT_TRUE(control) << "no multimedia backend";
    control->SetSourceFile(kMovie);
    EXPECT_NEAR(control->Duration(), 2.0, 0.05);
    MovieView view;
    view.resize(160, 120);
    view.SetControl(control.get());
    int ends = 0;
    QObject::connect(control.get(), &cv::PlayControl::MediaEvent, [&](int code, qint32, qint32) { ends += code == 1; });
    control->Run();
    QElapsedTimer waited;
    waited.start();
    // A two-second movie; the bound is for a machine that is busy with other
    // work, not a measure of the playback.
    while (ends == 0 && waited.elapsed() < 180000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_EQ(ends, 1) << "the movie did not play to its end within " << waited.elapsed() << " ms";
    const QImage picture = view.grab().toImage();
    SaveGrab(picture, QStringLiteral("movie_real.png"));
    EXPECT_NE(picture.pixelColor(80, 60), QColor(Qt::black));
    EXPECT_EQ(ends, 1);
}

} // namespace
