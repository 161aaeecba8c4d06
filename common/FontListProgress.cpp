/*
 * Holds one process-wide callback and passes each reported share to it; while none is set, reports
 * are dropped.
 */
#include "FontListProgress.h"

namespace mdlKNVL {

namespace {
std::function<void(double)>& Sink()
{
    static std::function<void(double)> sink;
    return sink;
}
} // namespace

void SetFontListProgress(std::function<void(double share)> sink) { Sink() = std::move(sink); }

void ReportFontListProgress(double share)
{
    if (Sink())
        Sink()(share);
}

} // namespace mdlKNVL
