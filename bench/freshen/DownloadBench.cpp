// An update item fetched in 1 MiB chunks through the chunk script on a
// loopback server, checked against the signed list and put into the Updates
// folder, against curl fetching the same file whole from the same server
// (the figure the goal is set against; beside it curl's own transfer time,
// without the start of its process), and against curl fetching the same
// chunks one by one in one run (the same per-request cost as ours; its
// transfers alone too). Ours
// includes the one sync that makes the file durable; curl syncs nothing.
#include "../common/BenchFigures.h"
#include "ItemDownload.h"
#include "LoopbackHttpServer.h"
#include "UpdateManifest.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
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

// The seconds a curl run took; -1 when it failed or left other sizes.
// transfer (when given) gets curl's own time for its transfers, without
// the start of its process.
double Curl(const QStringList& arguments, const QStringList& outputs, qint64 bytes, double* transfer = nullptr)
{
    for (const QString& out : outputs)
        QFile::remove(out);
    Settle(QFileInfo(outputs.first()).absolutePath());
    QElapsedTimer timer;
    timer.start();
    QProcess curl;
    curl.start(QStringLiteral("curl"), arguments);
    const bool ran = curl.waitForFinished(-1) && curl.exitStatus() == QProcess::NormalExit && curl.exitCode() == 0;
    const double seconds = timer.nsecsElapsed() / 1e9;
    if (transfer) {
        *transfer = 0;
        for (const QByteArray& line : curl.readAllStandardOutput().split('\n'))
            *transfer += line.trimmed().isEmpty() ? 0 : line.trimmed().toDouble();
    }
    qint64 got = 0;
    for (const QString& out : outputs)
        got += QFileInfo(out).size();
    for (const QString& out : outputs)
        QFile::remove(out);
    return ran && got == bytes ? seconds : -1;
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
    QStringList chunkArguments {QStringLiteral("-s"), QStringLiteral("-w"), QStringLiteral("%{time_total}\n")};
    QStringList chunkOutputs;
    for (int n = 1; n <= freshen::ChunksInFile(size); ++n) {
        const QString address = freshen::ChunkAddress(base, n, item.url);
        server.Serve(address.mid(base.size() - 1).toLatin1(), 200,
            bytes.mid(qint64(n - 1) * freshen::kChunkSize, freshen::kChunkSize));
        chunkOutputs << work + QStringLiteral("curlchunk%1").arg(n);
        chunkArguments << QStringLiteral("-o") << chunkOutputs.last() << address;
    }
    const QString whole = work + QStringLiteral("curl.bin");
    const QStringList wholeArguments {
        QStringLiteral("-s"), QStringLiteral("-w"), QStringLiteral("%{time_total}\n"), QStringLiteral("-o"), whole, item.url};
    const freshen::Manifest manifest = freshen::ParseManifest(
        QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex() + ' ' + QByteArray::number(size)
        + " big.bin\n");
    const QString landed = work + QStringLiteral("Updates/big.bin");
    for (auto _ : state) {
        std::vector<double> ours, curlWhole, curlTransfer, curlChunks, curlChunkTransfers;
        bool allLanded = true;
        for (int run = 0; run < kRuns; ++run) {
            QFile::remove(landed);
            Settle(work);
            freshen::DownloadContext context;
            context.appData = work;
            context.base = base;
            context.manifest = &manifest;
            freshen::NetTransport transport;
            QElapsedTimer timer;
            timer.start();
            const bool ok = freshen::DownloadThisFile(item, context, transport);
            ours.push_back(timer.nsecsElapsed() / 1e9);
            allLanded = allLanded && ok && QFileInfo(landed).size() == size;
            double transfer = 0;
            curlWhole.push_back(Curl(wholeArguments, {whole}, size, &transfer));
            curlTransfer.push_back(transfer);
            curlChunks.push_back(Curl(chunkArguments, chunkOutputs, size, &transfer));
            curlChunkTransfers.push_back(transfer);
        }
        QFile::remove(landed);
        const double o = Median(ours);
        const double w = Median(curlWhole);
        const double c = Median(curlChunks);
        const double t = Median(curlTransfer);
        const double ct = Median(curlChunkTransfers);
        state.SetIterationTime(o);
        state.counters["landed"] = allLanded ? 1 : 0;
        state.counters["ours_s"] = o;
        state.counters["curl_whole_s"] = w;
        state.counters["curl_chunks_s"] = c;
        state.counters["curl_transfer_s"] = t;
        state.counters["curl_chunk_transfers_s"] = ct;
        state.counters["ours_per_curl_whole"] = w > 0 ? o / w : 0;
        state.counters["ours_per_curl_chunks"] = c > 0 ? o / c : 0;
        state.counters["ours_per_curl_transfer"] = t > 0 ? o / t : 0;
        std::printf("%lld MiB: ours %.3f s, curl whole %.3f s (ratio %.2f; its transfer alone %.3f s, ratio %.2f), "
                    "curl chunk by chunk %.3f s (ratio %.2f; its transfers alone %.3f s, ratio %.2f); medians of %d%s\n",
            static_cast<long long>(state.range(0)), o, w, w > 0 ? o / w : 0, t, t > 0 ? o / t : 0, c,
            c > 0 ? o / c : 0, ct, ct > 0 ? o / ct : 0, kRuns, allLanded ? "" : ", OURS FAILED");
        std::fflush(stdout);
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
