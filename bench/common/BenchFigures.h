#pragma once

// What the side-by-side benchmarks share: the median of their runs, the
// peer programs they time ours against, and one way of timing and printing
// ours beside them.

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// The middle of the runs (the mean of the two middle ones for an even count).
inline double Median(std::vector<double> runs)
{
    if (runs.empty())
        return 0;
    std::sort(runs.begin(), runs.end());
    const size_t n = runs.size();
    return n % 2 ? runs[n / 2] : (runs[n / 2 - 1] + runs[n / 2]) / 2;
}

// Runs each of the contenders once, round after round starting one further
// on, so that a slow spell of a shared machine (or the clean-up of the run
// before) falls on all of them alike.
inline void RunInTurn(int round, const std::vector<std::function<void()>>& contenders)
{
    const size_t n = contenders.size();
    for (size_t k = 0; k < n; ++k)
        contenders[(size_t(round) + k) % n]();
}

// ImageMagick's own program: a wrapper named convert on the path would add
// its start-up to every figure.
inline QString ImageMagick()
{
    for (const char* name : {"magick", "convert-im6.q16", "convert"}) {
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!path.isEmpty())
            return path;
    }
    return {};
}

// Processor seconds of this process (who) or of its waited-for children.
inline double CpuSeconds(int who)
{
    rusage use {};
    getrusage(who, &use);
    return double(use.ru_utime.tv_sec + use.ru_stime.tv_sec)
        + double(use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e6;
}

// Runs a program to its end: its seconds on the clock and in processor time
// (-1 when it failed).
struct ProgramTimes {
    double seconds = -1;
    double cpu = -1;
};
inline ProgramTimes TimeProgram(const QString& program, const QStringList& arguments)
{
    const double cpu = CpuSeconds(RUSAGE_CHILDREN);
    QElapsedTimer clock;
    clock.start();
    QProcess child;
    child.start(program, arguments);
    if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        return {};
    return {clock.nsecsElapsed() / 1e9, CpuSeconds(RUSAGE_CHILDREN) - cpu};
}

// Work done in this process: its seconds on the clock and the processor
// time of the process and of the children it waited for meanwhile (-1 when
// the work failed).
inline ProgramTimes TimeInProcess(const std::function<bool()>& work)
{
    const double cpu = CpuSeconds(RUSAGE_SELF) + CpuSeconds(RUSAGE_CHILDREN);
    QElapsedTimer clock;
    clock.start();
    if (!work())
        return {};
    return {clock.nsecsElapsed() / 1e9, CpuSeconds(RUSAGE_SELF) + CpuSeconds(RUSAGE_CHILDREN) - cpu};
}

// One side of a comparison: ours (the first) or a peer, timed the same way
// as ours. A peer that does less work than ours says what it leaves out.
struct Contender {
    Contender(std::string key_, std::string label_, std::function<ProgramTimes()> run_, std::string doesLess_ = {})
        : key(std::move(key_)), label(std::move(label_)), run(std::move(run_)), doesLess(std::move(doesLess_))
    {
    }
    std::string key; // of the counters: <key>_s, <key>_cpu_s, ours_per_<key>, cpu_ours_per_<key>
    std::string label; // as printed: the command or "ours"
    std::function<ProgramTimes()> run;
    std::string doesLess; // empty: the same work as ours
    std::vector<double> seconds, cpu, perOurs, cpuPerOurs;
    int failed = 0;
};

// Runs the contenders round after round in a turning order, then prints
// each one's medians on the clock and in processor time and, for each peer,
// ours' ratio to it (the median of each round's pair, as the machine's
// speed may drift between rounds), and sets them as counters of state when
// one is given. Returns false when a run failed.
inline bool CompareInTurn(const std::string& work, const std::string& how, int rounds, std::vector<Contender>& sides,
    benchmark::State* state = nullptr)
{
    for (int round = 0; round < rounds; ++round) {
        std::vector<ProgramTimes> times(sides.size());
        std::vector<std::function<void()>> runs;
        for (size_t i = 0; i < sides.size(); ++i)
            runs.push_back([&, i] { times[i] = sides[i].run(); });
        RunInTurn(round, runs);
        for (size_t i = 0; i < sides.size(); ++i) {
            Contender& c = sides[i];
            if (times[i].seconds < 0) {
                ++c.failed;
                continue;
            }
            c.seconds.push_back(times[i].seconds);
            c.cpu.push_back(times[i].cpu);
            if (i > 0 && times[0].seconds > 0 && times[i].seconds > 0) {
                c.perOurs.push_back(times[0].seconds / times[i].seconds);
                if (times[0].cpu > 0 && times[i].cpu > 0)
                    c.cpuPerOurs.push_back(times[0].cpu / times[i].cpu);
            }
        }
    }
    std::printf("%s (%s; medians of %d rounds in a turning order):\n", work.c_str(), how.c_str(), rounds);
    bool allRan = true;
    for (size_t i = 0; i < sides.size(); ++i) {
        const Contender& c = sides[i];
        allRan = allRan && c.failed == 0;
        std::printf("  %-44s wall %9.4f s  cpu %9.4f s", c.label.c_str(), Median(c.seconds), Median(c.cpu));
        if (i > 0)
            std::printf("   ours per it: wall %5.2f  cpu %5.2f", Median(c.perOurs), Median(c.cpuPerOurs));
        if (c.failed)
            std::printf("   FAILED %d of %d", c.failed, rounds);
        std::printf("\n");
        if (!c.doesLess.empty())
            std::printf("  %-44s (does less than ours: %s)\n", "", c.doesLess.c_str());
        if (state) {
            state->counters[c.key + "_s"] = Median(c.seconds);
            state->counters[c.key + "_cpu_s"] = Median(c.cpu);
            if (i > 0) {
                state->counters["ours_per_" + c.key] = Median(c.perOurs);
                state->counters["cpu_ours_per_" + c.key] = Median(c.cpuPerOurs);
            }
        }
    }
    std::fflush(stdout);
    return allRan;
}
