#pragma once

#include <QtGlobal>

// The one random generator of slideshows: random transitions and random
// slide orders draw from it. Seeded once per process from the clock; tests
// set the seed.
namespace ShowRandom {

// A uniform number in [0, 1).
double Uniform();
void SetSeed(quint32 seed);

} // namespace ShowRandom
