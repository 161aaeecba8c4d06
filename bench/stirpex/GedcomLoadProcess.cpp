// The viewer's reader in a process of its own: opens a family file through
// the reader factory, loads it as the viewer's window does (pending messages
// run through Qt's event loop), and prints one line of JSON: the time from
// the start the caller passed (steady-clock nanoseconds, taken just before it
// started this process) to loaded, the individuals read and the process's
// peak resident size. bench_gedcom_load starts it for its whole-process figure.
#include "PendingMessages.h"
#include "ProcessMemory.h"
#include "ReaderFactory.h"
#include "WABSCollection.h"

#include <QCoreApplication>

#include <chrono>
#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: %s <family file> <start, steady-clock ns>\n", argv[0]);
        return 2;
    }
    const qint64 started = args[2].toLongLong();
    sx::SetPendingMessagesHook([] { QCoreApplication::processEvents(QEventLoop::AllEvents); });
    try {
        QString message;
        std::unique_ptr<WABSCollection> c = sx::OpenGenealogyFile(args[1], message);
        if (!c) {
            std::fprintf(stderr, "not opened: %s\n", qPrintable(message));
            return 1;
        }
        if (!c->Load()) {
            std::fprintf(stderr, "not loaded\n");
            return 1;
        }
        c->AfterLoad();
        const qint64 loaded
            = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
                  .count();
        std::printf("{\"loaded_seconds\": %.6f, \"individuals\": %d, \"peak_kb\": %ld}\n",
            static_cast<double>(loaded - started) / 1e9, c->IndividualCount(), bench::StatusKb("VmHWM:"));
        std::fflush(stdout);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "failed: %s\n", e.what());
        return 1;
    }
    return 0;
}
