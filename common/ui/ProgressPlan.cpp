/*
 * Decides how much of a bar's full and empty pieces to show. The flags choose a look, the look
 * gives the measures, and PlanProgress turns a percent into a plan in whole pixels.
 */
#include "ProgressPlan.h"

#include "Twips.h"

#include <algorithm>
#include <cmath>

namespace cv {

ProgressLook ChooseProgressLook(bool shortLook, bool brown, bool textured, bool red)
{
    if (brown)
        return ProgressLook::Brown;
    if (textured)
        return red ? ProgressLook::TexturedRed : ProgressLook::Textured;
    if (shortLook)
        return ProgressLook::Short;
    return ProgressLook::Plain;
}

ProgressLookInfo ProgressLookOf(ProgressLook look)
{
    switch (look) {
    case ProgressLook::Plain:
        return {359, 15, 99.5f, 0};
    case ProgressLook::Short:
        return {141, 15, 99.0f, 1};
    case ProgressLook::Brown:
        return {264, 17, 99.5f, 1};
    case ProgressLook::Textured:
    case ProgressLook::TexturedRed:
        return {164, 17, 99.0f, 1};
    }
    return {};
}

ProgressPlan PlanProgress(ProgressLook look, float percent, int boxWidthPx)
{
    const ProgressLookInfo info = ProgressLookOf(look);
    ProgressPlan plan;
    // NaN fails every comparison below and would reach the conversion to int, which is undefined
    // for it.
    if (std::isnan(percent))
        return plan; // an unusable percent paints nothing
    if (percent > info.fullAbove) {
        plan.kind = ProgressPlan::FullWhole;
        return plan;
    }
    const double w = PixelsToTwips(std::max(boxWidthPx, 0));
    const double f = std::floor(double(percent) / 100.0 * w);
    // Less than one pixel of filling, which includes negative percents and a box without width,
    // shows the empty piece whole.
    if (f < TwipsPerPixel) {
        plan.kind = ProgressPlan::EmptyWhole;
        return plan;
    }
    plan.kind = ProgressPlan::Split;
    plan.boundaryTwips = int(f);
    // The boundary falls on the pixel column that holds it; the full piece
    // covers the columns left of it.
    const int fPx = plan.boundaryTwips / TwipsPerPixel;
    // Short look at 50 percent in a 141 pixel box: the boundary is in column 70, so 70 full
    // columns, a gap of 1, then 70 empty columns from 71.
    plan.fullWidth = std::min(fPx, info.width);
    plan.emptyLeft = fPx + info.gap;
    const int right = std::min(boxWidthPx, info.width);
    // In a box wider than the piece the boundary can lie past its end, which would make this
    // negative.
    plan.emptyWidth = std::max(0, right - plan.emptyLeft);
    return plan;
}

} // namespace cv
