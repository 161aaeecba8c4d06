// Loading generated GEDCOM files of 10,000, 100,000 and 500,000 people: the
// level-0 scan with its indexes plus the link pass, time and peak memory.
// In the same run the npm GEDCOM parser read-gedcom reads the same files
// (scripts/bench.sh installs it under the build folder, build/release/gedbench,
// and points GEDBENCH_PREFIX there), and the ratio is printed at the end.
// The whole-process figure starts the reader as a process of its own
// (gedcom_load_process, built beside this benchmark) and times it from
// before its start to loaded and to its end, with its processor time and
// peak resident size; the file of dense links is read at two sizes, so the
// growth of its cost per person shows. The program figure starts
// StirpexLite itself (offscreen, opening the file and closing by itself a
// moment after it is shown) for the peak of everything the program holds.
#include "../common/BenchFigures.h"
#include "PendingMessages.h"
#include "ProcessMemory.h"
#include "WGEDCollection.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kSizes[] = {10000, 100000, 500000};

// A family tree of couples and their children. Family f joins persons
// 2f - 1 and 2f; persons 3f .. 3f + 2 are its children, so every family
// has up to three children and parents always come before their children.
// Ids are I1, I2, ... and F1, F2, ... in file order, as most programs write
// them, or, with scrambled ids, the same ids in another order.
QByteArray Generate(int people, bool scrambledIds)
{
    static const char* const kGiven[] = {"John", "Mary", "William", "Elizabeth", "James", "Anna", "Thomas", "Margaret",
        "Henry", "Sarah", "George", "Emma", "Carl", "Ingrid"};
    static const char* const kSurnames[] = {"Smith", "Jones", "Brown", "Miller", "Wilson", "Taylor", "Anderson",
        "Larsen", "Schmidt", "Dubois", "Rossi", "Novak", "Kowalski", "Berg"};
    static const char* const kPlaces[] = {"Boston, Suffolk, Massachusetts, USA", "Bergen, Hordaland, Norway",
        "Leeds, Yorkshire, England", "Lyon, Rhone, France", "Krakow, Malopolskie, Poland"};
    static const char* const kMonths[]
        = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    quint32 seed = 12345;
    auto next = [&seed](quint32 n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % n;
    };
    const int families = people / 2;
    // A permutation of 1 .. n (7919 is a prime that divides none of the
    // counts), so that no id follows from the one before.
    auto id = [scrambledIds](int number, int n) {
        return QByteArray::number(
            scrambledIds ? static_cast<int>((static_cast<qint64>(number - 1) * 7919) % n) + 1 : number);
    };
    auto ind = [&](int p) { return id(p, people); };
    auto fam = [&](int f) { return id(f, families); };
    QByteArray out;
    out.reserve(static_cast<qsizetype>(people) * 260);
    out += "0 HEAD\r\n1 SOUR BENCH\r\n2 NAME Generated tree\r\n1 GEDC\r\n2 VERS 5.5.1\r\n2 FORM LINEAGE-LINKED\r\n"
           "1 CHAR UTF-8\r\n1 SUBM @U1@\r\n0 @U1@ SUBM\r\n1 NAME Benchmark\r\n";
    for (int p = 1; p <= people; ++p) {
        const int generationYear = 2000 - 25 * static_cast<int>(std::log2(p + 1));
        out += "0 @I" + ind(p) + "@ INDI\r\n1 NAME " + kGiven[next(14)] + " /" + kSurnames[next(14)] + "/\r\n1 SEX "
            + (p % 2 ? "M" : "F") + "\r\n1 BIRT\r\n2 DATE " + QByteArray::number(1 + next(28)) + " " + kMonths[next(12)]
            + " " + QByteArray::number(generationYear - static_cast<int>(next(10))) + "\r\n2 PLAC " + kPlaces[next(5)]
            + "\r\n";
        if (next(2) == 0)
            out += "1 DEAT\r\n2 DATE ABT " + QByteArray::number(generationYear + 60 + static_cast<int>(next(30)))
                + "\r\n2 PLAC " + kPlaces[next(5)] + "\r\n";
        const int parentFamily = p >= 3 ? p / 3 : 0;
        if (parentFamily >= 1 && parentFamily <= families)
            out += "1 FAMC @F" + fam(parentFamily) + "@\r\n";
        const int ownFamily = (p + 1) / 2;
        if (ownFamily <= families)
            out += "1 FAMS @F" + fam(ownFamily) + "@\r\n";
        if (next(8) == 0)
            out += "1 NOTE Remembered by the family as a kind and patient person,\r\n2 CONC  who liked to walk.\r\n";
    }
    for (int f = 1; f <= families; ++f) {
        out += "0 @F" + fam(f) + "@ FAM\r\n1 HUSB @I" + ind(2 * f - 1) + "@\r\n1 WIFE @I" + ind(2 * f)
            + "@\r\n1 MARR\r\n2 DATE " + QByteArray::number(1800 + static_cast<int>(next(200))) + "\r\n2 PLAC "
            + kPlaces[next(5)] + "\r\n";
        for (int c = 3 * f; c <= 3 * f + 2 && c <= people; ++c)
            out += "1 CHIL @I" + ind(c) + "@\r\n";
    }
    out += "0 TRLR\r\n";
    return out;
}

// A file of dense links as genealogy programs write them for large
// families: 100,000 people, a few of them with hundreds of spouse families
// and most with several, and links given on one side only (a family names
// a child that does not name it back, a person names a spouse family that
// does not name the person), beside the two-sided ones.
QByteArray GenerateDense(int people)
{
    quint32 seed = 777;
    auto next = [&seed](quint32 n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % n;
    };
    const int families = people;
    // Each family's husband and wife: one in fifty families goes to one of
    // ten people with very many spouse families.
    std::vector<int> husband(size_t(families) + 1), wife(size_t(families) + 1);
    std::vector<std::vector<int>> spouseOf(size_t(people) + 1), childOf(size_t(people) + 1);
    std::vector<std::vector<int>> children(size_t(families) + 1);
    for (int f = 1; f <= families; ++f) {
        husband[size_t(f)] = f % 50 == 0 ? 1 + int(next(10)) * 2 : 1 + int(next(quint32(people / 2))) * 2;
        wife[size_t(f)] = 2 + int(next(quint32(people / 2 - 1))) * 2;
        spouseOf[size_t(husband[size_t(f)])].push_back(f);
        spouseOf[size_t(wife[size_t(f)])].push_back(f);
        for (int c = 0; c < 3; ++c) {
            const int child = 1 + int(next(quint32(people)));
            children[size_t(f)].push_back(child);
            childOf[size_t(child)].push_back(f);
        }
    }
    QByteArray out;
    out.reserve(qsizetype(people) * 300);
    out += "0 HEAD\r\n1 SOUR BENCH\r\n1 GEDC\r\n2 VERS 5.5.1\r\n2 FORM LINEAGE-LINKED\r\n1 CHAR UTF-8\r\n";
    for (int p = 1; p <= people; ++p) {
        out += "0 @I" + QByteArray::number(p) + "@ INDI\r\n1 NAME Person /Dense" + QByteArray::number(p % 97)
            + "/\r\n1 SEX " + (p % 2 ? "M" : "F") + "\r\n1 BIRT\r\n2 DATE " + QByteArray::number(1700 + p % 300)
            + "\r\n";
        // Every third link is left out on the person's side.
        for (size_t k = 0; k < childOf[size_t(p)].size(); ++k)
            if ((p + int(k)) % 3 != 0)
                out += "1 FAMC @F" + QByteArray::number(childOf[size_t(p)][k]) + "@\r\n";
        for (size_t k = 0; k < spouseOf[size_t(p)].size(); ++k)
            if ((p + int(k)) % 3 != 1)
                out += "1 FAMS @F" + QByteArray::number(spouseOf[size_t(p)][k]) + "@\r\n";
    }
    for (int f = 1; f <= families; ++f) {
        out += "0 @F" + QByteArray::number(f) + "@ FAM\r\n";
        // ... and every fifth on the family's side.
        if (f % 5 != 0)
            out += "1 HUSB @I" + QByteArray::number(husband[size_t(f)]) + "@\r\n";
        out += "1 WIFE @I" + QByteArray::number(wife[size_t(f)]) + "@\r\n1 MARR\r\n2 DATE "
            + QByteArray::number(1750 + f % 250) + "\r\n";
        for (size_t c = 0; c < children[size_t(f)].size(); ++c)
            if ((f + int(c)) % 5 != 1)
                out += "1 CHIL @I" + QByteArray::number(children[size_t(f)][c]) + "@\r\n";
    }
    out += "0 TRLR\r\n";
    return out;
}

QString DenseFile(int people)
{
    const QString dir = QDir::tempPath() + QStringLiteral("/stirpex-bench");
    QDir().mkpath(dir);
    const QString path = dir + QStringLiteral("/dense-%1-v1.ged").arg(people);
    if (!QFileInfo::exists(path)) {
        QFile f(path + QStringLiteral(".part"));
        if (!f.open(QIODevice::WriteOnly))
            return {};
        f.write(GenerateDense(people));
        f.close();
        QFile::rename(path + QStringLiteral(".part"), path);
    }
    return path;
}

QString GeneratedFile(int people, bool scrambledIds = false)
{
    const QString dir = QDir::tempPath() + QStringLiteral("/stirpex-bench");
    QDir().mkpath(dir);
    const QString path = dir
        + QStringLiteral("/people-%1%2-v1.ged")
              .arg(people)
              .arg(scrambledIds ? QStringLiteral("-scrambled") : QString());
    if (!QFileInfo::exists(path)) {
        QFile f(path + QStringLiteral(".part"));
        if (!f.open(QIODevice::WriteOnly))
            return {};
        f.write(Generate(people, scrambledIds));
        f.close();
        QFile::rename(path + QStringLiteral(".part"), path);
    }
    return path;
}

struct Result {
    double seconds = 0;
    double peakMb = 0;
    double fileMb = 0;
    double nodeSeconds = 0;
    double processLoadedSeconds = 0;
    double processExitSeconds = 0;
    double processCpuSeconds = 0;
    double processPeakMb = 0;
    double programPeakMb = 0;
    double programCpuSeconds = 0;
};
// By people and whether the ids are scrambled.
using ResultKey = std::pair<int, bool>;
std::map<ResultKey, Result>& Results()
{
    static std::map<ResultKey, Result> results;
    return results;
}
// The file of dense links, by people.
std::map<int, Result>& DenseResults()
{
    static std::map<int, Result> results;
    return results;
}

void BM_GedcomLoad(benchmark::State& state)
{
    const int people = static_cast<int>(state.range(0));
    const bool scrambled = state.range(1) != 0;
    const QString path = GeneratedFile(people, scrambled);
    if (path.isEmpty()) {
        state.SkipWithError("cannot write the generated file");
        return;
    }
    std::vector<double> runs;
    long peakKb = 0;
    for (auto _ : state) {
        bench::ResetPeak();
        const long before = bench::StatusKb("VmRSS:");
        const auto start = std::chrono::steady_clock::now();
        WGEDCollection c(path);
        if (!c.Load()) {
            state.SkipWithError("load failed");
            return;
        }
        c.AfterLoad();
        benchmark::DoNotOptimize(c.IndividualCount());
        runs.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (c.IndividualCount() != people)
            state.SkipWithError("wrong count");
        peakKb = std::max(peakKb, bench::StatusKb("VmHWM:") - before);
    }
    Result& r = Results()[{people, scrambled}];
    r.seconds = Median(runs);
    r.peakMb = peakKb / 1024.0;
    r.fileMb = QFileInfo(path).size() / 1048576.0;
    state.SetItemsProcessed(state.iterations() * people);
    state.counters["peak_MB"] = r.peakMb;
    state.counters["file_MB"] = r.fileMb;
}

void BM_ReadGedcomNode(benchmark::State& state)
{
    const int people = static_cast<int>(state.range(0));
    const QString prefix = qEnvironmentVariableIsSet("GEDBENCH_PREFIX")
        ? qEnvironmentVariable("GEDBENCH_PREFIX")
        : QCoreApplication::applicationDirPath() + QStringLiteral("/../gedbench");
    if (!QFileInfo::exists(prefix + QStringLiteral("/node_modules/read-gedcom/package.json"))) {
        state.SkipWithError("read-gedcom is not installed (scripts/bench.sh installs it)");
        return;
    }
    const QString script = prefix + QStringLiteral("/stirpex-parse.js");
    {
        QFile f(script);
        if (f.open(QIODevice::WriteOnly))
            f.write("const rg = require('read-gedcom');\n"
                    "const fs = require('fs');\n"
                    "const buf = fs.readFileSync(process.argv[2]);\n"
                    "const t0 = process.hrtime.bigint();\n"
                    "const g = rg.readGedcom(buf.buffer.slice(buf.byteOffset, buf.byteOffset + buf.byteLength));\n"
                    "const n = g.getIndividualRecord().length;\n"
                    "const t1 = process.hrtime.bigint();\n"
                    "console.log(JSON.stringify({seconds: Number(t1 - t0) / 1e9, individuals: n}));\n");
    }
    const QString path = GeneratedFile(people);
    for (auto _ : state) {
        QProcess node;
        node.setWorkingDirectory(prefix);
        node.start(QStringLiteral("node"), {QStringLiteral("--max-old-space-size=16384"), script, path});
        if (!node.waitForFinished(30 * 60 * 1000) || node.exitCode() != 0) {
            state.SkipWithError("node failed");
            return;
        }
        const QJsonObject o = QJsonDocument::fromJson(node.readAllStandardOutput()).object();
        if (o.value(QStringLiteral("individuals")).toInt() != people) {
            state.SkipWithError("read-gedcom counted other individuals");
            return;
        }
        const double seconds = o.value(QStringLiteral("seconds")).toDouble();
        state.SetIterationTime(seconds);
        Results()[{people, false}].nodeSeconds = seconds;
    }
    state.SetItemsProcessed(state.iterations() * people);
}

void BM_GedcomLoadProcess(benchmark::State& state)
{
    const int people = static_cast<int>(state.range(0));
    const bool dense = state.range(1) != 0;
    const QString path = dense ? DenseFile(people) : GeneratedFile(people);
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/gedcom_load_process");
    if (!QFileInfo(program).isExecutable()) {
        state.SkipWithError("gedcom_load_process is not built beside the benchmark");
        return;
    }
    std::vector<double> loaded;
    std::vector<double> exited;
    std::vector<double> cpu;
    std::vector<double> peaks;
    for (auto _ : state) {
        QProcess reader;
        const double cpuBefore = CpuSeconds(RUSAGE_CHILDREN);
        const auto start = std::chrono::steady_clock::now();
        const qint64 startNs = std::chrono::duration_cast<std::chrono::nanoseconds>(start.time_since_epoch()).count();
        reader.start(program, {path, QString::number(startNs)});
        if (!reader.waitForFinished(10 * 60 * 1000) || reader.exitStatus() != QProcess::NormalExit
            || reader.exitCode() != 0) {
            state.SkipWithError("the reader process failed");
            return;
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        cpu.push_back(CpuSeconds(RUSAGE_CHILDREN) - cpuBefore);
        const QJsonObject o = QJsonDocument::fromJson(reader.readAllStandardOutput()).object();
        if (o.value(QStringLiteral("individuals")).toInt() != people) {
            state.SkipWithError("the reader process counted other individuals");
            return;
        }
        loaded.push_back(o.value(QStringLiteral("loaded_seconds")).toDouble());
        exited.push_back(seconds);
        peaks.push_back(o.value(QStringLiteral("peak_kb")).toDouble() / 1024.0);
        state.SetIterationTime(loaded.back());
    }
    Result& r = dense ? DenseResults()[people] : Results()[{people, false}];
    r.processLoadedSeconds = Median(loaded);
    r.processExitSeconds = Median(exited);
    r.processCpuSeconds = Median(cpu);
    r.processPeakMb = Median(peaks);
    r.fileMb = QFileInfo(path).size() / 1048576.0;
    if (dense) {
        std::printf("dense links, %d people (whole process, median of %zu): start to loaded %.3f s, to exit %.3f s, "
                    "cpu %.3f s, peak %.1f MB, %.2f x the file\n",
            people, loaded.size(), r.processLoadedSeconds, r.processExitSeconds, r.processCpuSeconds, r.processPeakMb,
            r.processPeakMb / r.fileMb);
        std::fflush(stdout);
    }
    state.counters["peak_MB"] = r.processPeakMb;
    state.counters["to_exit_s"] = r.processExitSeconds;
    state.counters["cpu_s"] = r.processCpuSeconds;
}

// The peak resident size of a process (its "VmHWM"), looked at while it runs:
// the usage figures of a spawned child also count what its parent held.
long HighWaterKb(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.compare(0, 6, "VmHWM:") == 0)
            return std::stol(line.substr(6));
    return 0;
}

// StirpexLite itself opens the file as a user would open it from the command
// line, on the offscreen platform with a settings folder of its own, and, as
// in its smoke start, closes a moment after its window shows the file: the
// peak counts everything the program holds beside the reader.
void BM_StirpexLiteProgram(benchmark::State& state)
{
    const int people = static_cast<int>(state.range(0));
    const QString path = GeneratedFile(people);
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/StirpexLite");
    if (!QFileInfo(program).isExecutable()) {
        state.SkipWithError("StirpexLite is not built");
        return;
    }
    QTemporaryDir home;
    std::vector<QByteArray> env {"QT_QPA_PLATFORM=offscreen", "CV_SMOKE_TEST=1", "HOME=" + QFile::encodeName(home.path()),
        "XDG_CONFIG_HOME=" + QFile::encodeName(home.path()) + "/config",
        "XDG_DATA_HOME=" + QFile::encodeName(home.path()) + "/data",
        "XDG_RUNTIME_DIR=" + QFile::encodeName(home.path())};
    for (const char* keep : {"PATH", "LANG", "LC_ALL"})
        if (const char* v = std::getenv(keep))
            env.push_back(QByteArray(keep) + '=' + v);
    std::vector<char*> envp;
    for (QByteArray& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    QByteArray programName = QFile::encodeName(program);
    QByteArray fileName = QFile::encodeName(path);
    char* argv[] = {programName.data(), fileName.data(), nullptr};
    std::vector<double> peaks;
    std::vector<double> cpu;
    for (auto _ : state) {
        pid_t pid = 0;
        if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv, envp.data()) != 0) {
            state.SkipWithError("StirpexLite could not be started");
            return;
        }
        long peakKb = 0;
        int status = 0;
        rusage use {};
        for (;;) {
            peakKb = std::max(peakKb, HighWaterKb(pid));
            const pid_t done = wait4(pid, &status, WNOHANG, &use);
            if (done == pid)
                break;
            if (done < 0) {
                state.SkipWithError("StirpexLite was lost");
                return;
            }
            usleep(2000);
        }
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("StirpexLite failed");
            return;
        }
        peaks.push_back(peakKb / 1024.0);
        cpu.push_back(double(use.ru_utime.tv_sec + use.ru_stime.tv_sec)
            + double(use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e6);
        state.SetIterationTime(1);
    }
    Result& r = Results()[{people, false}];
    r.fileMb = QFileInfo(path).size() / 1048576.0;
    r.programPeakMb = Median(peaks);
    r.programCpuSeconds = Median(cpu);
    state.counters["peak_MB"] = r.programPeakMb;
    state.counters["x_file"] = r.programPeakMb / r.fileMb;
}

void PrintSummary()
{
    const auto& results = Results();
    if (results.empty())
        return;
    std::printf("\npeople      load+links   per person   peak MB   x file   MB/1000 people   read-gedcom   ratio\n");
    for (const auto& [key, r] : results) {
        const auto [people, scrambled] = key;
        if (r.seconds <= 0)
            continue;
        std::printf("%7d%s   %9.3f s   %7.0f ns   %7.1f   %6.3f   %14.2f   ", people, scrambled ? "*" : " ", r.seconds,
            r.seconds / people * 1e9, r.peakMb, r.fileMb > 0 ? r.peakMb / r.fileMb : 0.0, r.peakMb / people * 1000);
        if (r.nodeSeconds > 0)
            std::printf("%9.3f s   %5.1f x\n", r.nodeSeconds, r.nodeSeconds / r.seconds);
        else
            std::printf("        -\n");
    }
    if (results.count({500000, true}))
        std::printf("(* ids in another order than the records: the id tables hash)\n");
    std::printf("\nwhole process (median)   start to loaded   to exit     cpu   peak MB   x file\n");
    for (const auto& [key, r] : results) {
        const int people = key.first;
        if (r.processLoadedSeconds > 0)
            std::printf("%7d people          %9.3f s   %5.3f s   %5.3f s   %7.1f   %5.2f\n", people,
                r.processLoadedSeconds, r.processExitSeconds, r.processCpuSeconds, r.processPeakMb,
                r.processPeakMb / r.fileMb);
    }
    for (const auto& [people, r] : DenseResults())
        std::printf("%7d dense links     %9.3f s   %5.3f s   %5.3f s   %7.1f   %5.2f\n", people, r.processLoadedSeconds,
            r.processExitSeconds, r.processCpuSeconds, r.processPeakMb, r.processPeakMb / r.fileMb);
    const auto& dense = DenseResults();
    if (dense.size() >= 2) {
        const auto& [fewer, a] = *dense.begin();
        const auto& [more, b] = *dense.rbegin();
        const double growth = (b.processCpuSeconds / more) / (a.processCpuSeconds / fewer);
        std::printf("dense links, cpu per person at %d against %d: %.2f (linear within 20%%: %s)\n", more, fewer,
            growth, std::abs(growth - 1) <= 0.2 ? "yes" : "no");
    }
    for (const auto& [key, r] : results)
        if (r.programPeakMb > 0)
            std::printf("StirpexLite with %d people (the program, offscreen, median): peak %.1f MB, %.2f x the file, "
                        "cpu %.3f s to its own close\n",
                key.first, r.programPeakMb, r.programPeakMb / r.fileMb, r.programCpuSeconds);
    const auto small = results.find({100000, false});
    const auto large = results.find({500000, false});
    if (small != results.end() && large != results.end() && small->second.seconds > 0) {
        const double timeGrowth = (large->second.seconds / 500000) / (small->second.seconds / 100000);
        const double memoryGrowth = (large->second.peakMb / 500000) / (small->second.peakMb / 100000);
        std::printf("per-person cost at 500,000 against 100,000: time %.2f, memory %.2f (linear within 20%%: %s)\n",
            timeGrowth, memoryGrowth,
            std::abs(timeGrowth - 1) <= 0.2 && std::abs(memoryGrowth - 1) <= 0.2 ? "yes" : "no");
    }
}

} // namespace

// The second argument 1: ids scrambled, so the id tables hash. Three seconds
// a size, so that the median of the 500,000-person loads is taken over a few.
BENCHMARK(BM_GedcomLoad)
    ->Args({10000, 0})
    ->Args({100000, 0})
    ->Args({500000, 0})
    ->Args({500000, 1})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);
// The second argument 1: the file of dense links.
BENCHMARK(BM_GedcomLoadProcess)
    ->Args({10000, 0})
    ->Args({100000, 0})
    ->Args({500000, 0})
    ->Args({100000, 1})
    ->Args({300000, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);
BENCHMARK(BM_StirpexLiteProgram)->Arg(500000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_ReadGedcomNode)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(500000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintSummary();
    return 0;
}
