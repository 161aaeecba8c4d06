/*
 * Keeps one process-wide pointer to the installed sources, without owning them, and falls back to
 * a static SANE object while it is null.
 */
#include "ScanSources.h"

#include "SaneScanSources.h"

namespace cv {

namespace {
ScanSources*& Installed()
{
    static ScanSources* sources = nullptr;
    return sources;
}
} // namespace

void SetScanSources(ScanSources* sources)
{
    Installed() = sources;
}

ScanSources& CurrentScanSources()
{
    static SaneScanSources sane;
    if (Installed())
        return *Installed();
    return sane;
}

} // namespace cv
