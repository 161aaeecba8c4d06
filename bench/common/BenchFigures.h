#pragma once

// What the side-by-side benchmarks share: the median of their runs and the
// peer programs they time ours against.

#include <QStandardPaths>
#include <QString>

#include <algorithm>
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
