#pragma once

// How a themed progress bar is composed from its full and empty pieces, kept
// apart from painting so that the arithmetic can be checked on its own.
namespace cv {

enum class ProgressLook { Plain, Short, Brown, Textured, TexturedRed };

// The look that the flags choose: brown wins, then textured (red picks the
// red full piece), then short; none gives the plain look.
ProgressLook ChooseProgressLook(bool shortLook, bool brown, bool textured, bool red);

struct ProgressLookInfo {
    int width = 0; // pixels, both pieces
    int height = 0;
    float fullAbove = 0; // percent above which the full piece shows whole
    int gap = 0; // pixels left unpainted at the boundary
};
ProgressLookInfo ProgressLookOf(ProgressLook look);

struct ProgressPlan {
    enum Kind { Nothing, FullWhole, EmptyWhole, Split } kind = Nothing;
    int boundaryTwips = 0; // F: the fill boundary in twips
    int fullWidth = 0; // pixels of the full piece from the left
    int emptyLeft = 0; // first pixel column taken from the empty piece
    int emptyWidth = 0; // pixels from the empty piece
};

// The plan for percent in a box boxWidthPx pixels wide. Pixel widths are cut
// to the pieces' width.
ProgressPlan PlanProgress(ProgressLook look, float percent, int boxWidthPx);

} // namespace cv
