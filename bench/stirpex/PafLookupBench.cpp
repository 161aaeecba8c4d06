// A generated PAF 5 database of 100,000 people: opening it (block lists,
// totals and the display order) and 10,000 look-ups of individuals at
// random, each reading the name, the birth date and place and the parents'
// family, as the individual view does. A PAF 3 database of the same people
// is looked up too, for its addressing by scanning the map records.
#include "ProcessMemory.h"
#include "../../stirpex/paf/tests/PafTestWriter.h"

#include "ModelTypes.h"
#include "WABSIndividual.h"
#include "WABSMarriage.h"
#include "WPAF3Collection.h"
#include "WPAF5Collection.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <random>
#include <string>

namespace {

constexpr int kPeople = 100000;
constexpr int kLookups = 10000;

// Family f joins persons 2f - 1 and 2f; persons 3f .. 3f + 2 are its
// children. Every 50th person is deleted.
QString GeneratedFile(int version)
{
    const QString dir = QDir::tempPath() + QStringLiteral("/stirpex-bench");
    QDir().mkpath(dir);
    // The name carries the people count and the version, and a file already there is used as it
    // is. A change to the generator below therefore shows only once the "v1" in the name changes
    // too or the old file is deleted.
    const QString path = dir + QStringLiteral("/people-%1-paf%2-v1.paf").arg(kPeople).arg(version);
    if (QFileInfo::exists(path))
        return path;
    static const char* const kGiven[] = {"John", "Mary", "William", "Elizabeth", "James", "Anna", "Thomas", "Margaret",
        "Henry", "Sarah", "George", "Emma", "Carl", "Ingrid"};
    static const char* const kSurnames[] = {"Smith", "Jones", "Brown", "Miller", "Wilson", "Taylor", "Anderson",
        "Larsen", "Schmidt", "Dubois", "Rossi", "Novak", "Kowalski", "Berg"};
    static const char* const kPlaces[] = {"Boston, Suffolk, Massachusetts, USA", "Bergen, Hordaland, Norway",
        "Leeds, Yorkshire, England", "Lyon, Rhone, France", "Krakow, Malopolskie, Poland"};
    // A fixed seed, and the same number of draws for each person whichever version is written, so
    // both databases hold the same people.
    std::mt19937 random(12345);
    auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    paftest::Writer w(version);
    w.people.reserve(kPeople);
    for (int p = 1; p <= kPeople; ++p) {
        paftest::Person person;
        person.sex = p % 2 ? 'M' : 'F';
        // The literals 14, 14 and 5 passed to pick are the lengths of the three tables above and
        // must change with them.
        person.given = {kGiven[pick(14)]};
        person.surname = kSurnames[pick(14)];
        const int year = 1700 + pick(300);
        // Days stop at 28, so that each month drawn has the day.
        person.birth.date = version == 5 ? paftest::Date5(paftest::JulianDay(year, 1 + pick(12), 1 + pick(28)))
                                         : paftest::Date34(year, 1 + pick(12), 1 + pick(28));
        person.birth.place = QByteArray(kPlaces[pick(5)]).split(',');
        // Splitting at the commas leaves a leading space on the later parts, as in " Suffolk".
        for (QByteArray& part : person.birth.place)
            part = part.trimmed();
        person.deleted = p % 50 == 0;
        w.people.append(person);
    }
    for (int f = 1; f <= kPeople / 2; ++f) {
        paftest::Family family;
        family.husband = 2 * f - 1;
        family.wife = 2 * f;
        // Person p is thus a child of family p / 3: person 100 belongs to family 33, whose couple
        // is 65 and 66. Persons 1 and 2 have no parents. Family 33333 gets only 99999 and 100000,
        // and the families after it have no children.
        for (int c = 3 * f; c <= 3 * f + 2 && c <= kPeople; ++c)
            family.children.append(c);
        w.families.append(family);
    }
    w.Build();
    // Written under a temporary name and renamed when complete, so an interrupted run leaves no
    // half-written file that the exists test would accept next time. An empty path tells the
    // caller that writing failed.
    if (!w.Write(path + QStringLiteral(".part")))
        return {};
    QFile::rename(path + QStringLiteral(".part"), path);
    return path;
}

struct Result {
    double openSeconds = 0;
    double lookupSeconds = 0;
    double peakMb = 0;
    double fileMb = 0;
    qint32 individuals = 0;
};
// Filled by both benchmarks and read by PrintSummary, keyed by PAF version. The library may call a
// benchmark function several times while it settles the iteration count; each call overwrites the
// figures, so the last one stands.
std::map<int, Result>& Results()
{
    static std::map<int, Result> results;
    return results;
}

std::unique_ptr<WPAFCollection> Open(int version, const QString& path)
{
    if (version == 5)
        return std::make_unique<WPAF5Collection>(path);
    return std::make_unique<WPAF3Collection>(path);
}

// The lengths and numbers are summed only to give the caller a value that depends on each read,
// which keeps the compiler from dropping the work. A number that yields no individual counts as 0.
qint64 LookUp(WPAFCollection& c, qint32 n)
{
    std::unique_ptr<WABSIndividual> ind = c.Individual(n);
    if (!ind)
        return 0;
    qint64 sink = ind->NameText(true).size() + ind->EventDateText(sx::BirthEvent).size()
        + ind->EventPlaceText(sx::BirthEvent).size();
    // Family 0 means no parents are recorded, and the second look-up is skipped.
    if (const qint32 family = ind->ParentRaredo(1)) {
        std::unique_ptr<WABSMarriage> parents = c.Raredo(family);
        sink += parents ? parents->HusbandNumber() + parents->WifeNumber() + parents->ChildCount() : 0;
    }
    return sink;
}

void BM_PafOpen(benchmark::State& state)
{
    const int version = static_cast<int>(state.range(0));
    const QString path = GeneratedFile(version);
    if (path.isEmpty()) {
        state.SkipWithError("cannot write the generated file");
        return;
    }
    double total = 0;
    long peakKb = 0;
    for (auto _ : state) {
        // The peak is restarted and the resident size noted before opening, so the difference
        // taken below is the growth caused by this one opening. It is read while the collection is
        // still alive.
        bench::ResetPeak();
        const long before = bench::StatusKb("VmRSS:");
        const auto start = std::chrono::steady_clock::now();
        std::unique_ptr<WPAFCollection> c = Open(version, path);
        if (!c->Load()) {
            state.SkipWithError("load failed");
            return;
        }
        c->AfterLoad();
        benchmark::DoNotOptimize(c->IndividualCount());
        // This own total leaves out the memory readings and the destruction of the collection,
        // which the library's time for the same loop includes.
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        peakKb = std::max(peakKb, bench::StatusKb("VmHWM:") - before);
        Results()[version].individuals = c->IndividualCount();
    }
    Result& r = Results()[version];
    r.openSeconds = total / static_cast<double>(state.iterations());
    r.peakMb = peakKb / 1024.0;
    r.fileMb = QFileInfo(path).size() / 1048576.0;
    state.counters["peak_MB"] = r.peakMb;
    state.counters["file_MB"] = r.fileMb;
}

void BM_PafLookups(benchmark::State& state)
{
    const int version = static_cast<int>(state.range(0));
    const QString path = GeneratedFile(version);
    std::unique_ptr<WPAFCollection> c = Open(version, path);
    // An empty path is tested first, so Load is not tried on it. Opening and loading stay outside
    // the timed loop.
    if (path.isEmpty() || !c->Load()) {
        state.SkipWithError("load failed");
        return;
    }
    // The numbers are drawn before timing, from a fixed seed, so each pass repeats the same
    // sequence. Numbers may occur twice, and the count must be above 0 because it is the divisor.
    std::mt19937 random(777);
    std::vector<qint32> numbers(kLookups);
    for (qint32& n : numbers)
        n = 1 + static_cast<qint32>(random() % static_cast<unsigned>(c->IndividualCount()));
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        qint64 sink = 0;
        for (const qint32 n : numbers)
            sink += LookUp(*c, n);
        benchmark::DoNotOptimize(sink);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    // Seconds for one pass over all the numbers, not for one look-up; PrintSummary divides by
    // kLookups.
    Results()[version].lookupSeconds = total / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * kLookups);
}

// A pass of 0.05 s prints as 50.0 ms and 5.0 us per look-up. A benchmark left out by a filter
// shows zeros in its columns if the other one ran for that version. The "10,000" in the heading is
// plain text and does not follow kLookups.
void PrintSummary()
{
    std::printf("\nPAF   people    living    file MB   open       peak MB   10,000 look-ups   per look-up\n");
    for (const auto& [version, r] : Results()) {
        std::printf("%d     %6d    %6d    %7.1f   %7.1f ms  %7.1f   %9.1f ms      %6.1f us\n", version, kPeople,
            r.individuals, r.fileMb, r.openSeconds * 1e3, r.peakMb, r.lookupSeconds * 1e3,
            r.lookupSeconds / kLookups * 1e6);
    }
}

} // namespace

BENCHMARK(BM_PafOpen)->Arg(5)->Arg(3)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_PafLookups)->Arg(5)->Arg(3)->Unit(benchmark::kMillisecond)->MinTime(1.0);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Initialize takes the flags it knows out of argv, so whatever is left is an unknown argument
    // and ends the run with 1.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintSummary();
    return 0;
}
