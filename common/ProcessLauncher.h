#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Programs are started with a program path and a list of arguments, never
// through a command line that a shell would split: every argument reaches the
// program whole, blanks, quotes and a leading "-" included.
namespace cv {

struct ProcessRequest {
    QString program; // a path, or a bare name looked up on PATH
    QStringList arguments; // one entry per argument
    QString workingFolder; // empty: this process's current folder
    bool minimized = false; // a wish only: the desktop places the windows

    bool operator==(const ProcessRequest&) const = default;
};

struct ProcessOutcome {
    bool started = false; // the program could be started
    bool finished = false; // it ended by itself within the time allowed
    int exitCode = -1; // valid when finished
    QByteArray output; // standard output
    QByteArray errorOutput; // standard error
};

class ProcessLauncher {
public:
    virtual ~ProcessLauncher() = default;
    // Starts the program and lets it run on its own; true when it started.
    virtual bool StartDetached(const ProcessRequest& request) = 0;
    // Starts the program and waits for its end, at most timeoutMs (-1: no
    // limit). A program still running then is killed and reported unfinished.
    virtual ProcessOutcome RunAndWait(const ProcessRequest& request, int timeoutMs) = 0;
};

// The real launcher on QProcess; the default current launcher.
class QtProcessLauncher final : public ProcessLauncher {
public:
    bool StartDetached(const ProcessRequest& request) override;
    ProcessOutcome RunAndWait(const ProcessRequest& request, int timeoutMs) override;
};

// Installs the process-wide launcher; nullptr restores the real one.
void SetProcessLauncher(ProcessLauncher* launcher);
ProcessLauncher& CurrentProcessLauncher();

} // namespace cv
