// The cost of one transition frame at the DVD movie size (720 x 480) half
// way through, for every transition, on one core; the goal is under 5 ms a
// frame each. After the table it prints the mean and the five slowest. The
// first frame of a run also builds the transition's mask: measured apart.
#include "TransitionCompositor.h"
#include "mdlImageFile.h"

#include <QImage>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kWidth = 720;
constexpr int kHeight = 480;

QImage Pattern(int seed)
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    for (int y = 0; y < kHeight; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < kWidth; ++x)
            line[x] = qRgb((x * 7 + y * seed) & 0xFF, (x ^ (y * seed)) & 0xFF, (y * 3 + seed * 40) & 0xFF);
    }
    return image;
}

const QImage& PictureA()
{
    static const QImage image = Pattern(1);
    return image;
}

const QImage& PictureB()
{
    static const QImage image = Pattern(3);
    return image;
}

void BM_TransitionFrame(benchmark::State& state)
{
    const int n = int(state.range(0));
    cv::TransitionCompositor compose;
    QImage out(kWidth, kHeight, QImage::Format_RGB32);
    mdlImageFile::DoTransition(compose, PictureA(), PictureB(), out, 0.5, n, kWidth, kHeight); // builds the mask
    for (auto _ : state) {
        mdlImageFile::DoTransition(compose, PictureA(), PictureB(), out, 0.5, n, kWidth, kHeight);
        benchmark::DoNotOptimize(out.constBits());
    }
    state.SetLabel(mdlImageFile::TransitionGroupDisplayName(n).toStdString() + " "
                   + mdlImageFile::TransitionVariantName(n).toStdString());
}
BENCHMARK(BM_TransitionFrame)->DenseRange(1, mdlImageFile::kTransitionCount)->Unit(benchmark::kMillisecond);

// The first frame of a run, with a fresh compositor: mask included.
void BM_FirstFrameOfRun(benchmark::State& state)
{
    const int n = int(state.range(0));
    QImage out(kWidth, kHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        cv::TransitionCompositor compose;
        mdlImageFile::DoTransition(compose, PictureA(), PictureB(), out, 0.5, n, kWidth, kHeight);
        benchmark::DoNotOptimize(out.constBits());
    }
}
BENCHMARK(BM_FirstFrameOfRun)->Arg(1)->Arg(4)->Arg(22)->Arg(48)->Arg(98)->Arg(105)->Arg(109)->Unit(benchmark::kMillisecond);

// Keeps the per-frame results for the summary.
class SummaryReporter final : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            const std::string name = run.benchmark_name();
            if (name.rfind("BM_TransitionFrame/", 0) == 0 && run.run_type == Run::RT_Iteration)
                frames.emplace_back(run.GetAdjustedRealTime(), name.substr(19));
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::vector<std::pair<double, std::string>> frames; // ms, transition
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (!reporter.frames.empty()) {
        double sum = 0;
        for (const auto& f : reporter.frames)
            sum += f.first;
        std::sort(reporter.frames.begin(), reporter.frames.end(), std::greater<>());
        std::printf("\nTransition frames at %d x %d, progress 0.5: %zu measured, mean %.3f ms\n", kWidth, kHeight,
                    reporter.frames.size(), sum / double(reporter.frames.size()));
        std::printf("Five slowest:");
        for (std::size_t i = 0; i < std::min<std::size_t>(5, reporter.frames.size()); ++i)
            std::printf(" %s (%.3f ms)", reporter.frames[i].second.c_str(), reporter.frames[i].first);
        const bool met = reporter.frames.front().first < 5.0;
        std::printf("\nGoal under 5 ms each: %s\n", met ? "met" : "NOT met");
    }
    benchmark::Shutdown();
    return 0;
}
