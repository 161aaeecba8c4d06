/*
 * Draws a progress bar by copying pixel columns from ready-made pictures into the picture box's
 * surface. PaintProgress picks a full and an empty picture for the look, lets PlanProgress decide
 * which columns of each are needed, and has CopyColumns move them. Nothing is stretched or
 * blended.
 */
#include "mdlProgressPaint.h"

#include "PictureBox.h"
#include "ProgressPlan.h"
#include "frmProductGraphics.h"

#include <algorithm>
#include <cstring>

namespace mdlProgressPaint {

namespace {

// Copies columns [left, left + width) of the rows both images share, one to
// one, replacing what the box held there.
void CopyColumns(QImage& to, const QImage& from, int left, int width)
{
    // The copy below counts four bytes to a pixel and converts nothing, so images of different
    // formats are refused.
    if (from.isNull() || from.format() != to.format() || left < 0)
        return;
    // The width is cut to what both images hold: left 60 and width 100, from a picture 120 wide
    // into a box 150 wide, give min(100, 60, 90) = 60.
    width = std::min({width, from.width() - left, to.width() - left});
    if (width <= 0)
        return;
    const int rows = std::min(from.height(), to.height());
    const qsizetype bytes = qsizetype(width) * 4;
    for (int y = 0; y < rows; ++y)
        std::memcpy(to.scanLine(y) + qsizetype(left) * 4, from.constScanLine(y) + qsizetype(left) * 4, size_t(bytes));
}

} // namespace

void PaintProgress(cv::PictureBox* box, float percent, bool shortLook, bool brown, bool textured, bool red)
{
    if (!box)
        return;
    const frmProductGraphics& g = frmProductGraphics::Get();
    const cv::ProgressLook look = cv::ChooseProgressLook(shortLook, brown, textured, red);
    const QImage* full = nullptr;
    const QImage* empty = nullptr;
    switch (look) {
    case cv::ProgressLook::Plain:
        full = &g.pctFullProgress, empty = &g.pctEmptyProgress;
        break;
    case cv::ProgressLook::Short:
        full = &g.pctFullProgressShort, empty = &g.pctEmptyProgressShort;
        break;
    case cv::ProgressLook::Brown:
        full = &g.pctFullProgressBrown, empty = &g.pctEmptyProgressBrown;
        break;
    case cv::ProgressLook::Textured:
        full = &g.pctFullProgressShortTexture, empty = &g.pctEmptyProgressShortTexture;
        break;
    case cv::ProgressLook::TexturedRed:
        // The red look has only a full picture of its own and shares the empty one with the
        // textured look.
        full = &g.pctRed, empty = &g.pctEmptyProgressShortTexture;
        break;
    }
    const cv::ProgressPlan plan = cv::PlanProgress(look, percent, box->width());
    QImage& surface = box->Surface();
    switch (plan.kind) {
    case cv::ProgressPlan::Nothing:
        return;
    case cv::ProgressPlan::FullWhole:
        CopyColumns(surface, *full, 0, full->width());
        break;
    case cv::ProgressPlan::EmptyWhole:
        CopyColumns(surface, *empty, 0, empty->width());
        break;
    case cv::ProgressPlan::Split:
        // Each part keeps the column it has in its picture, so the pattern stays in place while
        // the border between full and empty moves.
        CopyColumns(surface, *full, 0, plan.fullWidth);
        CopyColumns(surface, *empty, plan.emptyLeft, plan.emptyWidth);
        break;
    }
    // Writing into the surface does not repaint the box by itself. The Nothing case has returned
    // before this, as no pixel changed.
    box->update();
}

} // namespace mdlProgressPaint
