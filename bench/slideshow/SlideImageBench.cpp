// The cost of the slide drawings on one core: a text slide at 1000 x 700
// (goal under 50 ms) and a 12-megapixel JPEG picture slide composed at the
// DVD movie size (720 x 480) with its title.
#include "EngineFixture.h"
#include "ImageControl.h"
#include "mdlCommonToPlaydeck.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace cv::testing {
void PrepareTestHome(QTemporaryDir& dir);
}

namespace {

void TextSlide(benchmark::State& state)
{
    cv::ImageControl lead;
    const QString text = QStringLiteral("In Memory of\r\nGrandma Rose\r\n1921 - 2004");
    for (auto _ : state)
        mdlCommonToPlaydeck::GenerateTextSlide(lead, 1000, 700, 0x3B3625, 0xDAD6C4, QStringLiteral("Arial"), text, true,
            true, -1);
}
BENCHMARK(TextSlide)->Unit(benchmark::kMillisecond);

void JpegPictureSlide(benchmark::State& state)
{
    EngineFixture f;
    QImage big(4000, 3000, QImage::Format_RGB32);
    for (int y = 0; y < big.height(); ++y)
        for (int x = 0; x < big.width(); ++x)
            big.setPixel(x, y, qRgb(x & 0xFF, y & 0xFF, (x ^ y) & 0xFF));
    big.save(f.files.Path(QStringLiteral("big.jpg")), "JPG", 90);
    f.show.AddSlide(f.files.Stored(QStringLiteral("big.jpg")), 5, 0);
    f.show.slides[0][QStringLiteral("displayTitle")] = QStringLiteral("1");
    f.show.slides[0][QStringLiteral("Title")] = QStringLiteral("The old house");
    f.engine.ssPrepareMovie(720, 480);
    for (auto _ : state) {
        f.engine.ssSlideIndex = 0;
        f.engine.ssLoadNextPicIntoImage2(true);
    }
}
BENCHMARK(JpegPictureSlide)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir home; // the slides' project lives here, never in the real home
    cv::testing::PrepareTestHome(home);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
