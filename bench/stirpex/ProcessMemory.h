#pragma once

#include <fstream>
#include <string>

// The benchmark process's own memory figures, from /proc/self.
namespace bench {

// A "VmRSS:"-style field of /proc/self/status, in KB (0 when absent).
inline long StatusKb(const char* field)
{
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::string key = field;
    while (std::getline(in, line)) {
        if (line.compare(0, key.size(), key) == 0)
            return std::stol(line.substr(key.size()));
    }
    return 0;
}

// Starts a new peak ("VmHWM:") from the present resident size.
inline void ResetPeak()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
}

}  // namespace bench
