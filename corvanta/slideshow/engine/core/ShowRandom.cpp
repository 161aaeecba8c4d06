/*
 * Both functions lock one process-wide Mersenne Twister, so threads may call them at once; all
 * callers draw from a single sequence, which SetSeed restarts.
 */
#include "ShowRandom.h"

#include <chrono>
#include <mutex>
#include <random>

namespace ShowRandom {

namespace {

struct Source {
    std::mutex mutex;
    std::mt19937 engine {quint32(std::chrono::steady_clock::now().time_since_epoch().count())
        ^ quint32(std::chrono::system_clock::now().time_since_epoch().count())};
};

Source& Random()
{
    // Built on the first call, so the clocks are read then.
    static Source source;
    return source;
}

} // namespace

double Uniform()
{
    Source& r = Random();
    const std::lock_guard lock(r.mutex);
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    return uniform(r.engine);
}

void SetSeed(quint32 seed)
{
    Source& r = Random();
    const std::lock_guard lock(r.mutex);
    r.engine.seed(seed);
}

} // namespace ShowRandom
