// The transition catalogue: numbers, groups, variants and internal names,
// and the random draw for "Random".
#include "mdlImageFile.h"
#include "ShowRandom.h"

#include <array>
#include <chrono>
#include <mutex>
#include <random>

namespace mdlImageFile {

namespace {

// The caption is for display and the key names the group's picture. They can differ by more than
// spaces, as "Page Turn" and "TurnPage" do, so one cannot be derived from the other.
struct Group {
    const char* caption;
    const char* key;
};

// Groups of the transitions 1 to 114, by index.
enum GroupIndex {
    // Each value is an index into kGroups, so both lists must keep the same order: gFade is 0,
    // gClock is 22. A group added in only one of them shifts the captions and keys of those after
    // it.
    gFade, gBlocks, gChess, gDissolve, gRotate, gWipe, gWipeStrips, gWipeSide, gWipeShapes, gSlide,
    gSlideStrips, gSlideSide, gSlideCross, gPush, gPushStrips, gPushSide, gStretch, gStretchStrips,
    gStretchSide, gZoom, gWave, gPageTurn, gClock
};

// The size is written out, so a 24th group needs it raised along with the enum.
constexpr std::array<Group, 23> kGroups = {{
    {"Fade", "Fade"},
    {"Blocks", "Blocks"},
    {"Chess", "Chess"},
    {"Dissolve", "Dissolve"},
    {"Rotate", "Rotate"},
    {"Wipe", "Wipe"},
    {"Wipe Strips", "WipeStrips"},
    {"Wipe Side-to-Side", "WipeSidetoSide"},
    {"Wipe Shapes", "WipeShapes"},
    {"Slide", "Slide"},
    {"Slide Strips", "SlideStrips"},
    {"Slide Side-to-Side", "SlideSidetoSide"},
    {"Slide Cross", "SlideCross"},
    {"Push", "Push"},
    {"Push Strips", "PushStrips"},
    {"Push Side-to-Side", "PushSidetoSide"},
    {"Stretch", "Stretch"},
    {"Stretch Strips", "StretchStrips"},
    {"Stretch Side-to-Side", "StretchSidetoSide"},
    {"Zoom", "Zoom"},
    {"Wave", "Wave"},
    {"Page Turn", "TurnPage"},
    {"Clock", "Clock"},
}};

// An entry carries no number; its place in kEntries is its number less one. Inserting or moving a
// row therefore renumbers the transitions after it. Too many rows fail to compile, but a missing
// one leaves a blank entry at the end, with group gFade and a null variant.
struct Entry {
    // Set for 1 to 97 and nullptr from 98 ("Color Noise") on.
    const char* internalName; // nullptr: "(none)"
    // A group's numbers need not be consecutive: Blocks holds 4 to 15 and 20 to 21, with Chess
    // between them, and Dissolve holds 22 to 25 and 98.
    GroupIndex group;
    // Unique only together with the group: "Left to Right" belongs to 12 in Blocks, 16 in Chess
    // and 22 in Dissolve, among others.
    const char* variant;
};

// The corner captions shared by several groups. Their order differs: Blocks goes left top, right
// top, right bottom, left bottom, the side-to-side groups left top, left bottom, right bottom,
// right top. A corner therefore cannot be worked out from a number's offset in its group.
constexpr const char* kLT = "Start in Left Top Corner";
constexpr const char* kRT = "Start in Right Top Corner";
constexpr const char* kRB = "Start in Right Bottom Corner";
constexpr const char* kLB = "Start in Left Bottom Corner";

// Transitions 1 to 114, in number order.
constexpr std::array<Entry, kTransitionCount> kEntries = {{
    {"trFadeSimple", gFade, "Simple"},
    {"trFadeChess", gFade, "Chess"},
    {"trFadeGrid", gFade, "Grid"},
    {"trMosaicRandom", gBlocks, "Random"},
    {"trMosaicSpiralIn", gBlocks, "Spiral In"},
    {"trMosaicSpiralOut", gBlocks, "Spiral Out"},
    {"trMosaicStrips", gBlocks, "Strips"},
    {"trMosaic_LTtoRB", gBlocks, kLT},
    {"trMosaic_RTtoLB", gBlocks, kRT},
    {"trMosaic_RBtoLT", gBlocks, kRB},
    {"trMosaic_LBtoRT", gBlocks, kLB},
    {"trMosaicWall_LtoR", gBlocks, "Left to Right"},
    {"trMosaicWall_RtoL", gBlocks, "Right to Left"},
    {"trMosaicWall_TtoB", gBlocks, "Top to Bottom"},
    {"trMosaicWall_BtoT", gBlocks, "Bottom to Top"},
    {"trMosaicChess_LtoR", gChess, "Left to Right"},
    {"trMosaicChess_RtoL", gChess, "Right to Left"},
    {"trMosaicChess_TtoB", gChess, "Top to Bottom"},
    {"trMosaicChess_BtoT", gChess, "Bottom to Top"},
    {"trMosaicRotate_Clock", gBlocks, "Rotate Clockwise"},
    {"trMosaicRotate_Counter", gBlocks, "Rotate Counter-Clockwise"},
    {"trDiffuse_LtoR", gDissolve, "Left to Right"},
    {"trDiffuse_RtoL", gDissolve, "Right to Left"},
    {"trDiffuse_TtoB", gDissolve, "Top to Bottom"},
    {"trDiffuse_BtoT", gDissolve, "Bottom to Top"},
    {"trRotate_SingleInside", gRotate, "Once In"},
    {"trRotate_SingleOutside", gRotate, "Once Out"},
    {"trRotate_TwiceInside", gRotate, "Twice In"},
    {"trRotate_TwiceOutside", gRotate, "Twice Out"},
    {"trWipeDoor_VerticalIn", gWipe, "Vertical In"},
    {"trWipeDoor_VerticalOut", gWipe, "Vertical Out"},
    {"trWipeDoor_HorizontalIn", gWipe, "Horizontal In"},
    {"trWipeDoor_HorizontalOut", gWipe, "Horizontal Out"},
    {"trWipeDoor_Diagonal_OneWay", gWipe, "Diagonal"},
    {"trWipeDoor_Diagonal_OtherWay", gWipe, "Diagonal (opposite)"},
    {"trWipeStrips_vertical", gWipeStrips, "Vertical"},
    {"trWipeStrips_horizontal", gWipeStrips, "Horizontal"},
    {"trWipeSide_LeftToRight", gWipeSide, "Left to Right"},
    {"trWipeSide_RightToLeft", gWipeSide, "Right to Left"},
    {"trWipeSide_TopToBottom", gWipeSide, "Top to Bottom"},
    {"trWipeSide_BottomToTop", gWipeSide, "Bottom to Top"},
    {"trWipeSide_LTtoRB", gWipeSide, kLT},
    {"trWipeSide_LBtoRT", gWipeSide, kLB},
    {"trWipeSide_RBtoLT", gWipeSide, kRB},
    {"trWipeSide_RTtoLB", gWipeSide, kRT},
    {"trWipeCenter_BoxIn", gWipeShapes, "Box In"},
    {"trWipeCenter_BoxOut", gWipeShapes, "Box Out"},
    {"trWipeCenter_CircleIn", gWipeShapes, "Circle In"},
    {"trWipeCenter_CircleOut", gWipeShapes, "Circle Out"},
    {"trWipeCenter_DiamondIn", gWipeShapes, "Diamond In"},
    {"trWipeCenter_DiamondOut", gWipeShapes, "Diamond Out"},
    {"trWipeCenter_CrossIn", gWipeShapes, "Cross In"},
    {"trWipeCenter_CrossOut", gWipeShapes, "Cross Out"},
    {"trSlideDoor_VerticalIn", gSlide, "Vertical In"},
    {"trSlideDoor_VerticalOut", gSlide, "Vertical Out"},
    {"trSlideDoor_HorizontalIn", gSlide, "Horizontal In"},
    {"trSlideDoor_HorizontalOut", gSlide, "Horizontal Out"},
    {"trSlideDoor_DiagonalOneway", gSlide, "Diagonal"},
    {"trSlideDoor_DiagonalOtherway", gSlide, "Diagonal (opposite)"},
    {"trSlideDoor_StripsVertical", gSlideStrips, "Vertical"},
    {"trSlideDoor_StripsHorizontal", gSlideStrips, "Horizontal"},
    {"trSlideSide_LeftToRight", gSlideSide, "Left to Right"},
    {"trSlideSide_RightToLeft", gSlideSide, "Right to Left"},
    {"trSlideSide_TopToBottom", gSlideSide, "Top to Bottom"},
    {"trSlideSide_BottomToTop", gSlideSide, "Bottom to Top"},
    {"trSlideSide_LTtoRB", gSlideSide, kLT},
    {"trSlideSide_LBtoRT", gSlideSide, kLB},
    {"trSlideSide_RBtoLT", gSlideSide, kRB},
    {"trSlideSide_RTtoLB", gSlideSide, kRT},
    {"trSlideCenter_CrossIn", gSlideCross, "In"},
    {"trSlideCenter_CrossOut", gSlideCross, "Out"},
    {"trPushDoor_VerticalIn", gPush, "Vertical In"},
    {"trPushDoor_VerticalOut", gPush, "Vertical Out"},
    {"trPushDoor_HorizontalIn", gPush, "Horizontal In"},
    {"trPushDoor_HorizontalOut", gPush, "Horizontal Out"},
    {"trPushStrips_vertical", gPushStrips, "Vertical"},
    {"trPushStrips_horizontal", gPushStrips, "Horizontal"},
    {"trPushSide_LeftToRight", gPushSide, "Left to Right"},
    {"trPushSide_RightToLeft", gPushSide, "Right to Left"},
    {"trPushSide_TopToBottom", gPushSide, "Top to Bottom"},
    {"trPushSide_BottomToTop", gPushSide, "Bottom to Top"},
    {"trStretch_VerticalIn", gStretch, "Vertical In"},
    {"trStretch_VerticalOut", gStretch, "Vertical Out"},
    {"trStretch_HorizontalIn", gStretch, "Horizontal In"},
    {"trStretch_HorizontalOut", gStretch, "Horizontal Out"},
    {"trStretchStrips_vertical", gStretchStrips, "Vertical"},
    {"trStretchStrips_horizontal", gStretchStrips, "Horizontal"},
    {"trStretchSide_LeftToRight", gStretchSide, "Left to Right"},
    {"trStretchSide_RightToLeft", gStretchSide, "Right to Left"},
    {"trStretchSide_TopToBottom", gStretchSide, "Top to Bottom"},
    {"trStretchSide_BottomToTop", gStretchSide, "Bottom to Top"},
    {"trStretchSide_LTtoRB", gStretchSide, kLT},
    {"trStretchSide_LBtoRT", gStretchSide, kLB},
    {"trStretchSide_RBtoLT", gStretchSide, kRB},
    {"trStretchSide_RTtoLB", gStretchSide, kRT},
    {"trStretchCenter_BoxIn", gZoom, "In"},
    {"trStretchCenter_BoxOut", gZoom, "Out"},
    {nullptr, gDissolve, "Color Noise"},
    {nullptr, gWave, "Horizontal"},
    {nullptr, gWave, "Vertical"},
    {nullptr, gPageTurn, kLT},
    {nullptr, gPageTurn, kLB},
    {nullptr, gPageTurn, kRB},
    {nullptr, gPageTurn, kRT},
    {nullptr, gClock, kLT},
    {nullptr, gClock, kLB},
    {nullptr, gClock, kRT},
    {nullptr, gClock, kRB},
    {nullptr, gClock, "Bottom Clockwise"},
    {nullptr, gClock, "Bottom Reverse"},
    {nullptr, gClock, "Bottom Opposite"},
    {nullptr, gClock, "Top Clockwise"},
    {nullptr, gClock, "Top Reverse"},
    {nullptr, gClock, "Top Opposite"},
}};

// The one place where a number becomes a table row. The result points into the constant table, so
// callers neither free it nor need to copy it, but must check for nullptr.
const Entry* Find(int number)
{
    // Also turns away the special numbers -1, 0 and 300, which have no row; callers that give them
    // a text do so themselves.
    if (number < 1 || number > kTransitionCount)
        return nullptr;
    // Number 1 is row 0 and 114 is row 113. The cast is sound only after the check above, as 0
    // would wrap to a huge index.
    return &kEntries[std::size_t(number - 1)];
}

// One generator for the process, seeded once from the clock: draws in quick
// succession must differ.
} // namespace

QString TransitionGroupDisplayName(int number)
{
    // The three special numbers are answered before the lookup, since Find knows none of them.
    switch (number) {
    case kTransitionNone:
        return QStringLiteral("None");
    case kTransitionRandom:
        return QStringLiteral("Random");
    case kTransitionDefault:
        return QStringLiteral("Currently --");
    default:
        break;
    }
    const Entry* e = Find(number);
    // For example 22 finds row 21, whose group gDissolve is index 3, giving "Dissolve". An unknown
    // number such as 115 gives an empty string.
    return e ? QString::fromLatin1(kGroups[e->group].caption) : QString();
}

QString TransitionGroupKey(int number)
{
    // Unlike in TransitionGroupDisplayName, -1 has no case here: it goes on to Find and ends as an
    // empty key.
    switch (number) {
    case kTransitionNone:
        return QStringLiteral("None");
    case kTransitionRandom:
        return QStringLiteral("Random");
    default:
        break;
    }
    const Entry* e = Find(number);
    return e ? QString::fromLatin1(kGroups[e->group].key) : QString();
}

QString TransitionVariantName(int number)
{
    // Only -1 needs a text of its own; 0 and 300 get their empty string because Find returns
    // nullptr.
    if (number == kTransitionDefault)
        return QStringLiteral("Currently --");
    const Entry* e = Find(number);
    return e ? QString::fromLatin1(e->variant) : QString();
}

QString TransitionInternalName(int number)
{
    const Entry* e = Find(number);
    // Two ways lead to "(none)": a number without a row, and the rows 98 to 114, which have no
    // internal name. Without the second check those rows would give an empty string.
    return e && e->internalName ? QString::fromLatin1(e->internalName) : QStringLiteral("(none)");
}

int ssRandomTransition()
{
    // The cast cuts off the fraction, so each number gets an equal share of the range: 0 gives 1,
    // 0.5 gives 57 + 1 = 58, and 0.999 gives 113 + 1 = 114.
    const int n = int(ShowRandom::Uniform() * kTransitionCount) + 1;
    // A draw of exactly 1 would give 115, which has no row, so the result is capped at 114.
    return n > kTransitionCount ? kTransitionCount : n;
}

void SetRandomTransitionSeed(quint32 seed)
{
    // The generator is kept by ShowRandom, not by this module, so the seed is handed on and a test
    // must set it before its first draw to get a repeatable series.
    ShowRandom::SetSeed(seed);
}

} // namespace mdlImageFile
