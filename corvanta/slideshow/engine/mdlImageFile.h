#pragma once

#include <QSize>
#include <QString>
#include <QtGlobal>

class QImage;

namespace cv {
class TransitionCompositor;
}

// The slideshow engine's image module: the transition catalogue, the effect
// codes and block sizes of the compositor, the progress curve and the frame
// of a transition.
namespace mdlImageFile {

// --- Catalogue ---------------------------------------------------------------

// Transition numbers with a meaning of their own.
constexpr int kTransitionDefault = -1; // the slideshow's default (slide rows only)
constexpr int kTransitionNone = 0;     // a cut
constexpr int kTransitionRandom = 300; // a fresh draw from 1 to 114 at each use
constexpr int kTransitionCount = 114;

// Shown group caption: "None", "Random", "Currently --" for -1; "" without a group.
QString TransitionGroupDisplayName(int number);
// Key of the group's picture; "" for -1 and without a group.
QString TransitionGroupKey(int number);
// The variant within the group; "Currently --" for -1; "" for 0, 300 and without a group.
QString TransitionVariantName(int number);
// The internal name of 1 to 97; "(none)" for every other number.
QString TransitionInternalName(int number);

// A transition drawn uniformly from 1 to 114. The generator is seeded once
// per process (tests set the seed).
int ssRandomTransition();
void SetRandomTransitionSeed(quint32 seed);

// --- Rendering ---------------------------------------------------------------

// The compositor's effect code of a transition; 0 outside 1 to 114.
int TransitionEffectCode(int number);
// The compositor's block size for a transition on a frame: the frame size,
// a quarter of it for the chess and grid fades, a fifth across for strips.
// Products are rounded to the nearest whole number, halves to even.
QSize TransitionBlockSize(int number, int width, int height);

// Rates of the progress curve.
constexpr int kRateSteady = 0;
constexpr int kRateSpeedUp = 1;
constexpr int kRateSlowDown = 2;

// Turns the time since a transition started into its progress: with bounce
// the progress reaches 1 at 1/1.1 of the time, falls back to 0.95 and
// returns to 1 at the end; speed up is p^4, slow down p^0.4 (not applied
// while bouncing back). Elapsed time outside the transition is clamped.
double TransitionProgress(double elapsedMs, double transitionMs, bool bounce, int rate);

// One frame of transition `number` between imageA (progress 0) and imageB
// (progress 1) into imageOut. All three must be width x height RGB32
// pictures; otherwise the call is refused (reported once per compositor)
// and imageOut is left as it is. The progress is clamped to 0..1; a number
// outside 1 to 114 is a cut (image A until progress 1).
void DoTransition(cv::TransitionCompositor& compose, const QImage& imageA, const QImage& imageB, QImage& imageOut,
                  double progress, int number, int width, int height);

} // namespace mdlImageFile
