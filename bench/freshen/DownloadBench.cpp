// A 64 MiB update item fetched in 1 MiB chunks through the chunk script on a
// loopback server and checked against the signed list, as a ratio against
// curl fetching the same file whole from the same server.
#include "ItemDownload.h"
#include "LoopbackHttpServer.h"
#include "UpdateManifest.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

void BM_ChunkedDownloadAgainstCurl(benchmark::State& state)
{
    constexpr qint64 kSize = 64LL * 1024 * 1024;
    QByteArray bytes(kSize, '\0');
    for (qint64 i = 0; i < kSize; ++i)
        bytes[i] = char((i * 2654435761u) >> 24);
    LoopbackHttpServer server;
    const QString base = server.Url("/");
    freshen::UpdateItem item;
    item.name = QStringLiteral("big.bin");
    item.size = kSize;
    item.url = base + QStringLiteral("Kinvale/big.bin");
    item.canUseChunks = true;
    server.Serve("/Kinvale/big.bin", 200, bytes);
    for (int n = 1; n <= freshen::ChunksInFile(kSize); ++n)
        server.Serve(freshen::ChunkAddress(base, n, item.url).mid(base.size() - 1).toLatin1(), 200,
            bytes.mid(qint64(n - 1) * freshen::kChunkSize, freshen::kChunkSize));
    const freshen::Manifest manifest = freshen::ParseManifest(
        QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex() + ' ' + QByteArray::number(kSize)
        + " big.bin\n");
    QTemporaryDir folder;
    for (auto _ : state) {
        freshen::DownloadContext context;
        context.appData = folder.path() + QStringLiteral("/");
        context.base = base;
        context.manifest = &manifest;
        freshen::NetTransport transport;
        QElapsedTimer timer;
        timer.start();
        const bool ok = freshen::DownloadThisFile(item, context, transport);
        const double ours = timer.nsecsElapsed() / 1e9;
        timer.restart();
        QProcess curl;
        curl.start(QStringLiteral("curl"), {"-s", "-o", folder.path() + QStringLiteral("/curl.bin"), item.url});
        const bool ran = curl.waitForFinished(-1) && curl.exitCode() == 0;
        const double theirs = ran ? timer.nsecsElapsed() / 1e9 : -1;
        state.SetIterationTime(ours);
        state.counters["landed"] = ok ? 1 : 0;
        state.counters["ours_s"] = ours;
        state.counters["curl_s"] = theirs;
        state.counters["ours_per_curl"] = theirs > 0 ? ours / theirs : 0;
    }
}
BENCHMARK(BM_ChunkedDownloadAgainstCurl)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
