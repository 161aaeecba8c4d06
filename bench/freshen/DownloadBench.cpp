// An update item fetched in 1 MiB chunks through the chunk script on a
// loopback server, checked against the signed list's hash and put into the
// Updates folder with the one sync that makes it durable, beside the same
// work by programs: curl fetching the file whole, sha256sum checking it and
// sync making it durable; and beside curl alone, whole and chunk by chunk in
// one run (the same requests as ours), which neither check nor sync. Every
// side is a whole process (ours is download_process beside this program);
// every side's processor time counts this process too, where the loopback
// server answers.
#include "../common/BenchFigures.h"
#include "ItemDownload.h"
#include "LoopbackHttpServer.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kRuns = 5;

// Before each timed run: what earlier runs wrote or deleted reaches the disk
// now, so no run's sync pays for another's files (with online discard, a
// deleted file's blocks are trimmed at the next journal commit).
void Settle(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::syncfs(fd);
        ::close(fd);
    }
}

// Runs a program to its end; true when it ended well.
bool Run(const QString& program, const QStringList& arguments, QByteArray* output = nullptr)
{
    QProcess child;
    child.start(program, arguments);
    const bool ok = child.waitForFinished(-1) && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
    if (output)
        *output = child.readAllStandardOutput();
    return ok;
}

qint64 SizeOf(const QStringList& files)
{
    qint64 got = 0;
    for (const QString& f : files)
        got += QFileInfo(f).size();
    return got;
}

void RemoveAll(const QStringList& files)
{
    for (const QString& f : files)
        QFile::remove(f);
}

void BM_ChunkedDownloadAgainstCurl(benchmark::State& state)
{
    const qint64 size = state.range(0) * 1024 * 1024;
    QByteArray bytes(size, Qt::Uninitialized);
    quint32 x = 2654435761u;
    for (qint64 i = 0; i < size; ++i) {
        x = x * 1664525u + 1013904223u;
        bytes.data()[i] = char(x >> 24);
    }
    LoopbackHttpServer server;
    const QString base = server.Url("/");
    freshen::UpdateItem item;
    item.name = QStringLiteral("big.bin");
    item.size = size;
    item.url = base + QStringLiteral("Kinvale/big.bin");
    item.canUseChunks = true;
    server.Serve("/Kinvale/big.bin", 200, bytes);
    QTemporaryDir folder;
    const QString work = folder.path() + QStringLiteral("/");
    QStringList chunkArguments {QStringLiteral("-s")};
    QStringList chunkOutputs;
    for (int n = 1; n <= freshen::ChunksInFile(size); ++n) {
        const QString address = freshen::ChunkAddress(base, n, item.url);
        server.Serve(address.mid(base.size() - 1).toLatin1(), 200,
            bytes.mid(qint64(n - 1) * freshen::kChunkSize, freshen::kChunkSize));
        chunkOutputs << work + QStringLiteral("curlchunk%1").arg(n);
        chunkArguments << QStringLiteral("-o") << chunkOutputs.last() << address;
    }
    const QString whole = work + QStringLiteral("curl.bin");
    const QStringList wholeArguments {QStringLiteral("-s"), QStringLiteral("-o"), whole, item.url};
    const QByteArray hash = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
    const QString landed = work + QStringLiteral("Updates/big.bin");
    const QString downloader = QCoreApplication::applicationDirPath() + QStringLiteral("/download_process");
    for (auto _ : state) {
        std::vector<Contender> sides {
            {"ours", "ours (download_process: chunks, checked, synced)",
                [&] {
                    QFile::remove(landed);
                    Settle(work);
                    const ProgramTimes t = TimeInProcess([&] {
                        return Run(downloader, {base, item.url, QString::number(size), QString::fromLatin1(hash), work})
                            && QFileInfo(landed).size() == size;
                    });
                    QFile::remove(landed);
                    return t;
                }},
            {"curl_sha256sum_sync", "curl, then sha256sum and sync of the file",
                [&] {
                    QFile::remove(whole);
                    Settle(work);
                    const ProgramTimes t = TimeInProcess([&] {
                        QByteArray sum;
                        return Run(QStringLiteral("curl"), wholeArguments)
                            && Run(QStringLiteral("sha256sum"), {whole}, &sum) && sum.startsWith(QByteArray(hash + ' '))
                            && Run(QStringLiteral("sync"), {whole});
                    });
                    QFile::remove(whole);
                    return t;
                }},
            {"curl", "curl, the file whole",
                [&] {
                    QFile::remove(whole);
                    Settle(work);
                    const ProgramTimes t = TimeInProcess(
                        [&] { return Run(QStringLiteral("curl"), wholeArguments) && QFileInfo(whole).size() == size; });
                    QFile::remove(whole);
                    return t;
                },
                "it neither checks the file against the list nor makes it durable"},
            {"curl_chunks", "curl, the same chunks in one run",
                [&] {
                    RemoveAll(chunkOutputs);
                    Settle(work);
                    const ProgramTimes t = TimeInProcess(
                        [&] { return Run(QStringLiteral("curl"), chunkArguments) && SizeOf(chunkOutputs) == size; });
                    RemoveAll(chunkOutputs);
                    return t;
                },
                "it neither joins nor checks the chunks, nor makes them durable"},
        };
        const std::string what = "Update item of " + std::to_string(state.range(0)) + " MiB from a loopback server";
        if (!CompareInTurn(what, "all whole processes", kRuns, sides, &state))
            state.SkipWithError("a run failed");
        state.SetIterationTime(Median(sides[0].seconds));
    }
}
BENCHMARK(BM_ChunkedDownloadAgainstCurl)
    ->ArgName("MiB")
    ->Arg(4)
    ->Arg(16)
    ->Arg(64)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
