// A project-sized tree: 50,000 files in 500 FILES folders. Measures the
// folder size, the publishing file collection, and opening files by names
// in other capitals against opening them by their exact names.
#include "FileSystem.h"
#include "mdlKNVL.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kFolders = 500;
constexpr int kFilesPerFolder = 100;
constexpr int kOpens = 10000;

struct Tree {
    QTemporaryDir dir;
    QString project;
    QStringList exactNames; // kOpens files as the disk spells them
    QStringList otherCase; // the same files in other capitals throughout
    qint64 bytes = 0;
};

QString FolderKey(int i)
{
    return QStringLiteral("FILES%1").arg(i, 8, 10, QLatin1Char('0'));
}
QString FileName(int f)
{
    return QStringLiteral("Img_%1.JPG").arg(f, 5, 10, QLatin1Char('0'));
}

Tree& TheTree()
{
    static std::unique_ptr<Tree> tree;
    if (tree)
        return *tree;
    tree = std::make_unique<Tree>();
    tree->project = tree->dir.path() + QStringLiteral("/Project");
    const QString files = tree->project + QStringLiteral("/Files");
    QDir().mkpath(files);
    const QByteArray content(700, 'x');
    for (int i = 0; i < kFolders; ++i) {
        const QString folder = files + QLatin1Char('/') + FolderKey(i);
        QDir().mkpath(folder);
        for (int f = 0; f < kFilesPerFolder; ++f) {
            QFile out(folder + QLatin1Char('/') + FileName(f));
            out.open(QIODevice::WriteOnly);
            out.write(content.constData(), 100 + (f * 37) % content.size());
            tree->bytes += 100 + (f * 37) % content.size();
        }
    }
    // Every open names another file: folders and files in a fixed stride.
    for (int n = 0; n < kOpens; ++n) {
        const int i = (n * 7) % kFolders;
        const int f = (n * 13) % kFilesPerFolder;
        tree->exactNames.append(files + QLatin1Char('/') + FolderKey(i) + QLatin1Char('/') + FileName(f));
        tree->otherCase.append(tree->project + QStringLiteral("\\files\\") + FolderKey(i).toLower() + QLatin1Char('\\')
            + FileName(f).toLower());
    }
    // Folder listings are trusted only once their times lie clearly in the
    // past; a freshly written tree is not yet there.
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));
    return *tree;
}

void BM_GetFolderSize(benchmark::State& state)
{
    Tree& tree = TheTree();
    for (auto _ : state) {
        const double size = mdlKNVL::GetFolderSize(tree.project, true);
        if (qint64(size) != tree.bytes)
            state.SkipWithError("wrong size");
        benchmark::DoNotOptimize(size);
    }
    state.SetItemsProcessed(state.iterations() * kFolders * kFilesPerFolder);
}
BENCHMARK(BM_GetFolderSize)->Unit(benchmark::kMillisecond);

void BM_BuildFileCollection(benchmark::State& state)
{
    Tree& tree = TheTree();
    for (auto _ : state) {
        mdlKNVL::CollectedBytes = 0;
        mdlKNVL::CollectedExtensions.clear();
        QStringList folders, files;
        mdlKNVL::BuildFileCollection(tree.project, folders, files, true, true);
        if (files.size() != kFolders * kFilesPerFolder)
            state.SkipWithError("wrong count");
        benchmark::DoNotOptimize(files);
    }
    state.SetItemsProcessed(state.iterations() * kFolders * kFilesPerFolder);
}
BENCHMARK(BM_BuildFileCollection)->Unit(benchmark::kMillisecond);

// Resolve, open and close, as every reader of a stored name does.
void OpenAll(benchmark::State& state, const QStringList& names)
{
    for (auto _ : state) {
        int opened = 0;
        for (const QString& name : names) {
            const QString path = cv::fs::ResolvePath(name);
            const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
            if (fd >= 0) {
                ++opened;
                ::close(fd);
            }
        }
        if (opened != names.size())
            state.SkipWithError("a file was not found");
    }
    state.SetItemsProcessed(state.iterations() * names.size());
}

void BM_Open10000_ExactCase(benchmark::State& state)
{
    OpenAll(state, TheTree().exactNames);
}
BENCHMARK(BM_Open10000_ExactCase)->Unit(benchmark::kMillisecond);

void BM_Open10000_OtherCase(benchmark::State& state)
{
    OpenAll(state, TheTree().otherCase);
}
BENCHMARK(BM_Open10000_OtherCase)->Unit(benchmark::kMillisecond);

// The first pass after start, when no folder has been listed yet.
void BM_Open10000_OtherCaseColdListings(benchmark::State& state)
{
    Tree& tree = TheTree();
    for (auto _ : state) {
        state.PauseTiming();
        cv::fs::ForgetListings();
        state.ResumeTiming();
        for (const QString& name : tree.otherCase)
            benchmark::DoNotOptimize(cv::fs::ResolvePath(name));
    }
    state.SetItemsProcessed(state.iterations() * tree.otherCase.size());
}
BENCHMARK(BM_Open10000_OtherCaseColdListings)->Unit(benchmark::kMillisecond);

// Reading each file whole through the layer (what LoadFile does).
void BM_Read10000_OtherCase(benchmark::State& state)
{
    Tree& tree = TheTree();
    QByteArray bytes;
    for (auto _ : state) {
        for (const QString& name : tree.otherCase) {
            if (!cv::fs::ReadWholeFile(name, bytes).ok)
                state.SkipWithError("a file was not read");
        }
    }
    state.SetItemsProcessed(state.iterations() * tree.otherCase.size());
}
BENCHMARK(BM_Read10000_OtherCase)->Unit(benchmark::kMillisecond);

void BM_Read10000_ExactCase(benchmark::State& state)
{
    Tree& tree = TheTree();
    QByteArray bytes;
    for (auto _ : state) {
        for (const QString& name : tree.exactNames) {
            if (!cv::fs::ReadWholeFile(name, bytes).ok)
                state.SkipWithError("a file was not read");
        }
    }
    state.SetItemsProcessed(state.iterations() * tree.exactNames.size());
}
BENCHMARK(BM_Read10000_ExactCase)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
