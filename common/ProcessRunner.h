#pragma once

#include "ProcessLauncher.h"

#include <atomic>
#include <functional>

// The running form of a program start: standard input read from a file and
// standard output written to one (or kept), every line the program writes
// handed over as it comes, the program killed on request, and its exit code.
// It blocks its caller, so it runs on a worker thread, never on a window's.
namespace cv {

struct RunRequest {
    ProcessRequest process;
    QString inputFile; // empty: no standard input
    QString outputFile; // empty: standard output is kept in the outcome
    int timeoutMs = -1; // -1: no limit; a program still running then is killed
};

// Each line of standard error and, unless it goes to a file, of standard
// output, without its line end; answering false kills the program.
using LineHandler = std::function<bool(const QString& line)>;

class ProcessRunner {
public:
    virtual ~ProcessRunner() = default;
    // finished is false when the program was killed (by the handler, by
    // stop or by the time limit) or could not be started.
    virtual ProcessOutcome Run(const RunRequest& request, const LineHandler& onLine,
                               const std::atomic<bool>* stop = nullptr) = 0;
};

// On QProcess, in the calling thread.
class QtProcessRunner final : public ProcessRunner {
public:
    ProcessOutcome Run(const RunRequest& request, const LineHandler& onLine,
                       const std::atomic<bool>* stop) override;
};

// Installs the process-wide runner; nullptr restores the real one.
void SetProcessRunner(ProcessRunner* runner);
ProcessRunner& CurrentProcessRunner();

} // namespace cv
