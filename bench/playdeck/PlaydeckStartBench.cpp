// Playdeck's start on a published folder of 10,000 items: the start-up
// sequence and the menu page's load, up to the first frame of the page.
#include "../../playdeck/shell/tests/PageFixture.h"
#include "FakePlayControl.h"
#include "PlaydeckGlobals.h"
#include "frmMusicControls.h"
#include "frmPlaydeckFrontPage.h"
#include "frmSmallSplash.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// The folder is built on the first call and its path is returned on later ones. The static
// directory is declared ahead of the path because the lambda writes into it, and it must outlive
// every benchmark that reads the tree.
QString Published()
{
    static QTemporaryDir dir;
    static const QString project = [] {
        const QString root = dir.path() + QStringLiteral("/Published/");
        PageFixture::Sample().Write(root);
        // Ten folders of a thousand items each, as the viewer will read them.
        for (int f = 1; f <= 10; ++f) {
            // The number is zero-padded to eight digits: 1 gives FILES00000001 and 10 gives
            // FILES00000010.
            const QString folder = QStringLiteral("FILES%1").arg(f, 8, 10, QLatin1Char('0'));
            QString items;
            for (int i = 0; i < 1000; ++i)
                items += QStringLiteral("!~{Picture\r\n\tfilename &{p%1.jpg}&\r\n\ttitle &{Picture %1}&\r\nPicture}~!\r\n")
                             .arg(i);
            QDir().mkpath(root + QStringLiteral("Files/") + folder);
            cv::fs::WriteWholeFile(root + QStringLiteral("Files/") + folder + QStringLiteral("/Items.knvl"), items.toUtf8());
        }
        return root;
    }();
    return project;
}

void BM_StartToFirstMenuFrame(benchmark::State& state)
{
    const QString project = Published();
    cv::SetPlayControlFactory([] { return std::make_unique<cv::FakePlayControl>(); });
    for (auto _ : state) {
        frmSmallSplash splash;
        std::unique_ptr<frmPlaydeckFrontPage> page
            = splash.Form_Load({QStringLiteral("Playdeck"), project}, QStringLiteral("/nowhere/PrjFiles/"));
        // Leaving the loop here keeps grab() from running on a null page, and still reaches the
        // factory reset below.
        if (!page) {
            state.SkipWithError("the menu page did not load");
            break;
        }
        // Grabbing renders the widget into a pixmap, so layout and painting are timed without a
        // visible window.
        benchmark::DoNotOptimize(page->grab());
        frmMusicControls::Unload();
    }
    cv::SetPlayControlFactory(nullptr);
}

} // namespace

BENCHMARK(BM_StartToFirstMenuFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv)
{
    // This has to precede the QApplication, which picks its platform plugin while it is
    // constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Initialize removes the flags it knows from argv, so whatever remains is a mistyped option
    // and ends the run.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
