/*
 * Starts programs through QProcess, either left to run alone or waited for with their output
 * collected. Both ways share Prepare and refuse an empty program path. Callers reach a launcher
 * through CurrentProcessLauncher, which prefers the installed pointer; that object is not owned
 * here and must outlive its use.
 */
#include "ProcessLauncher.h"

#include <QProcess>

namespace cv {

namespace {

void Prepare(QProcess& process, const ProcessRequest& request)
{
    process.setProgram(request.program);
    process.setArguments(request.arguments);
    if (!request.workingFolder.isEmpty())
        process.setWorkingDirectory(request.workingFolder);
}

ProcessLauncher*& Installed()
{
    static ProcessLauncher* launcher = nullptr;
    return launcher;
}

} // namespace

bool QtProcessLauncher::StartDetached(const ProcessRequest& request)
{
    if (request.program.isEmpty())
        return false;
    QProcess process;
    Prepare(process, request);
    // A program that reads standard input gets end of file at once instead of waiting for input.
    process.setStandardInputFile(QProcess::nullDevice());
    return process.startDetached();
}

ProcessOutcome QtProcessLauncher::RunAndWait(const ProcessRequest& request, int timeoutMs)
{
    ProcessOutcome outcome;
    if (request.program.isEmpty())
        return outcome;
    QProcess process;
    Prepare(process, request);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start();
    if (!process.waitForStarted())
        return outcome;
    outcome.started = true;
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        // Lets the killed program end before its output is read; finished stays false and exitCode
        // stays -1.
        process.waitForFinished();
    } else {
        // A crash within the time limit also counts as unfinished, and its exit code then means
        // nothing.
        outcome.finished = process.exitStatus() == QProcess::NormalExit;
        outcome.exitCode = process.exitCode();
    }
    outcome.output = process.readAllStandardOutput();
    outcome.errorOutput = process.readAllStandardError();
    return outcome;
}

void SetProcessLauncher(ProcessLauncher* launcher)
{
    Installed() = launcher;
}

ProcessLauncher& CurrentProcessLauncher()
{
    static QtProcessLauncher real;
    if (Installed())
        return *Installed();
    return real;
}

} // namespace cv
