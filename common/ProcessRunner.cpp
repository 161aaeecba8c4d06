/*
 * Runs a program to its end on the calling thread while handing its output over line by line. Run
 * polls in short waits: each round drains the pipes into the outcome and into line buffers, from
 * which TakeLines feeds the handler, and then checks the reasons to kill. After a normal end, a
 * last pass delivers what is left, including an unfinished line.
 */
#include "ProcessRunner.h"

#include <QElapsedTimer>
#include <QProcess>

#include <atomic>

namespace cv {

namespace {

// Atomic because runs happen on worker threads while another thread may set the pointer.
std::atomic<ProcessRunner*> g_runner{nullptr};

// Hands over the complete lines of buffer and keeps the rest.
bool TakeLines(QByteArray& buffer, const LineHandler& onLine, bool all)
{
    for (;;) {
        qsizetype end = buffer.indexOf('\n');
        const qsizetype cr = buffer.indexOf('\r');
        // The earlier of the two ends wins. "a\r\nb\n" is cut at the CR, giving "a"; the leftover
        // LF then makes an empty line, which is skipped, and "b" follows.
        if (cr >= 0 && (end < 0 || cr < end))
            end = cr; // progress lines end with a carriage return alone
        if (end < 0) {
            if (all && !buffer.isEmpty()) {
                const QString last = QString::fromLocal8Bit(buffer);
                buffer.clear();
                return !onLine || onLine(last);
            }
            return true;
        }
        const QString line = QString::fromLocal8Bit(buffer.left(end));
        buffer.remove(0, end + 1);
        // Drops the empty half of a CR LF pair, and with it the program's own blank lines.
        if (line.isEmpty())
            continue;
        if (onLine && !onLine(line))
            return false;
    }
}

} // namespace

ProcessOutcome QtProcessRunner::Run(const RunRequest& request, const LineHandler& onLine,
                                    const std::atomic<bool>* stop)
{
    ProcessOutcome outcome;
    QProcess p;
    if (!request.process.workingFolder.isEmpty())
        p.setWorkingDirectory(request.process.workingFolder);
    if (!request.inputFile.isEmpty())
        p.setStandardInputFile(request.inputFile);
    else
        p.setStandardInputFile(QProcess::nullDevice());
    if (!request.outputFile.isEmpty())
        p.setStandardOutputFile(request.outputFile);
    p.start(request.process.program, request.process.arguments);
    if (!p.waitForStarted(30000)) {
        // The only trace of why a start failed; started stays false.
        outcome.errorOutput = p.errorString().toLocal8Bit();
        return outcome;
    }
    outcome.started = true;
    QElapsedTimer clock;
    clock.start();
    QByteArray errLines, outLines;
    bool killed = false;
    while (p.state() != QProcess::NotRunning) {
        // The 50 ms limit lets a stop request or the time limit be noticed even while the program
        // is silent.
        p.waitForReadyRead(50);
        const QByteArray err = p.readAllStandardError();
        outcome.errorOutput += err;
        errLines += err;
        bool keep = TakeLines(errLines, onLine, false);
        if (request.outputFile.isEmpty()) {
            const QByteArray out = p.readAllStandardOutput();
            outcome.output += out;
            outLines += out;
            // TakeLines comes before keep, so these lines are still handed over when the handler
            // refused one from standard error.
            keep = TakeLines(outLines, onLine, false) && keep;
        }
        if (!keep || (stop && stop->load())
            || (request.timeoutMs >= 0 && clock.elapsed() > request.timeoutMs)) {
            p.kill();
            p.waitForFinished(5000);
            // Skips the final pass: a partial line in the buffers is not handed over, and finished
            // and exitCode keep their defaults.
            killed = true;
            break;
        }
    }
    if (!killed) {
        p.waitForFinished(-1);
        const QByteArray err = p.readAllStandardError();
        outcome.errorOutput += err;
        errLines += err;
        // The handler's answer is ignored here, as the program has already ended.
        TakeLines(errLines, onLine, true);
        if (request.outputFile.isEmpty()) {
            const QByteArray out = p.readAllStandardOutput();
            outcome.output += out;
            outLines += out;
            TakeLines(outLines, onLine, true);
        }
        outcome.finished = p.exitStatus() == QProcess::NormalExit;
        outcome.exitCode = p.exitCode();
    }
    return outcome;
}

void SetProcessRunner(ProcessRunner* runner)
{
    g_runner = runner;
}

ProcessRunner& CurrentProcessRunner()
{
    static QtProcessRunner real;
    // Loaded once, so a change between the test and the use cannot yield a null runner.
    ProcessRunner* r = g_runner.load();
    return r ? *r : real;
}

} // namespace cv
