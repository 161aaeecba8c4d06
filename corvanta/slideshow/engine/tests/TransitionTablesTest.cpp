/*
 * Pins down the numbering that the transition functions of mdlImageFile share: names, effect
 * codes, block sizes, the progress curve and the random draw. The table tests run fixed rows
 * through the functions, with numbers inside the groups and just outside the range, where an
 * unknown number must give empty display names, code 0 or the whole picture. The curve test checks
 * single moments in time. The random test draws without a seed first, because a seed, once set,
 * would decide the draws that follow it.
 */
#include "mdlImageFile.h"

#include <gtest/gtest.h>

#include <set>

using namespace mdlImageFile;

TEST(TransitionCatalogue, NamesGroupsAndVariants)
{
    // "(none)" as the internal name does not mark a number as unknown: 98 has a group and a
    // variant but no internal name, while 115 has none of the three.
    struct Case {
        int number;
        const char* group;
        const char* key;
        const char* variant;
        const char* internal;
    };
    const Case cases[] = {
        {0, "None", "None", "", "(none)"},
        {300, "Random", "Random", "", "(none)"},
        {-1, "Currently --", "", "Currently --", "(none)"},
        {1, "Fade", "Fade", "Simple", "trFadeSimple"},
        {7, "Blocks", "Blocks", "Strips", "trMosaicStrips"},
        {21, "Blocks", "Blocks", "Rotate Counter-Clockwise", "trMosaicRotate_Counter"},
        {43, "Wipe Side-to-Side", "WipeSidetoSide", "Start in Left Bottom Corner", "trWipeSide_LBtoRT"},
        {97, "Zoom", "Zoom", "Out", "trStretchCenter_BoxOut"},
        {98, "Dissolve", "Dissolve", "Color Noise", "(none)"},
        {99, "Wave", "Wave", "Horizontal", "(none)"},
        {102, "Page Turn", "TurnPage", "Start in Left Bottom Corner", "(none)"},
        {107, "Clock", "Clock", "Start in Right Top Corner", "(none)"},
        {114, "Clock", "Clock", "Top Opposite", "(none)"},
        {115, "", "", "", "(none)"},
        {299, "", "", "", "(none)"},
        {301, "", "", "", "(none)"},
        {-2, "", "", "", "(none)"},
    };
    for (const Case& c : cases) {
        // Adds the number to a failure message, since the four checks read alike for every row.
        SCOPED_TRACE(c.number);
        EXPECT_EQ(TransitionGroupDisplayName(c.number), QString::fromUtf8(c.group));
        // The key can differ from the displayed name: 102 is shown as "Page Turn" but has the key
        // "TurnPage".
        EXPECT_EQ(TransitionGroupKey(c.number), QString::fromUtf8(c.key));
        EXPECT_EQ(TransitionVariantName(c.number), QString::fromUtf8(c.variant));
        EXPECT_EQ(TransitionInternalName(c.number), QString::fromUtf8(c.internal));
    }
}

TEST(TransitionTables, EffectCodes)
{
    // The codes do not run in step with the numbers: 4 gives 107 and 5 gives 101, and 48 to 51
    // give 705, 706, 703 and 704. The last row holds numbers without a code, 300 for "Random"
    // among them.
    const std::pair<int, int> cases[] = {
        {1, 1}, {3, 3}, {4, 107}, {5, 101}, {7, 103}, {8, 108}, {19, 119}, {20, 105}, {21, 106},
        {22, 201}, {25, 204}, {26, 301}, {27, 303}, {28, 302}, {29, 304}, {30, 401}, {35, 406},
        {36, 501}, {37, 502}, {38, 601}, {45, 608}, {46, 701}, {47, 702}, {48, 705}, {49, 706},
        {50, 703}, {51, 704}, {52, 707}, {53, 708}, {54, 801}, {59, 806}, {60, 901}, {61, 902},
        {62, 1001}, {69, 1008}, {70, 1107}, {71, 1108}, {72, 1201}, {75, 1204}, {76, 1301},
        {77, 1302}, {78, 1401}, {81, 1404}, {82, 1501}, {85, 1504}, {86, 1601}, {87, 1602},
        {88, 1701}, {95, 1708}, {96, 1801}, {97, 1802}, {98, 4901}, {99, 4101}, {100, 4102},
        {101, 2405}, {104, 2408}, {105, 4501}, {108, 4504}, {109, 3001}, {114, 3006},
        {0, 0}, {115, 0}, {300, 0}, {-1, 0},
    };
    for (const auto& [number, code] : cases)
        EXPECT_EQ(TransitionEffectCode(number), code) << number;
    // A set drops repeats, so its size reaches kTransitionCount only if no two numbers share a
    // code.
    std::set<int> codes;
    for (int n = 1; n <= kTransitionCount; ++n)
        codes.insert(TransitionEffectCode(n));
    EXPECT_EQ(codes.size(), std::size_t(kTransitionCount)) << "every transition has a code of its own";
    // 104 lies between codes in use, such as 103 for 7 and 105 for 20, but no transition may have
    // it.
    EXPECT_EQ(codes.count(104), 0u);
}

TEST(TransitionTables, BlockSizesRoundHalvesToEven)
{
    struct Case {
        int number, w, h, bw, bh;
    };
    // The size is a fraction of the picture: a quarter both ways for 2 and 3, a fifth of the width
    // for 36, 60 and 86, a fifth of the height for 37, 77 and 87. So 36 at a width of 352 gives
    // 70.4, rounded to 70.
    const Case cases[] = {
        {2, 100, 100, 25, 25}, {3, 100, 100, 25, 25}, {36, 100, 100, 20, 100}, {37, 100, 100, 100, 20},
        {1, 100, 100, 100, 100}, {3, 720, 480, 180, 120}, {87, 720, 480, 720, 96}, {36, 352, 240, 70, 240},
        {60, 352, 240, 70, 240}, {86, 352, 240, 70, 240}, {77, 352, 240, 352, 48},
        {2, 10, 10, 2, 2},   // 2.5 -> 2
        {2, 14, 6, 4, 2},    // 3.5 -> 4, 1.5 -> 2
        {36, 12, 8, 2, 8},   // 2.4 -> 2
        {37, 8, 13, 8, 3},   // 2.6 -> 3
        {0, 64, 32, 64, 32}, {115, 64, 32, 64, 32},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TransitionBlockSize(c.number, c.w, c.h), QSize(c.bw, c.bh)) << c.number << " " << c.w << "x" << c.h;
}

TEST(TransitionProgressCurve, BounceAndRates)
{
    // With bounce, 1100 ms reach 1.0 at 1000, fall to 0.95 at 1050 and return to 1.0 at 1100. The
    // return is not linear: at 1075, half way back, a quarter of the lost 0.05 is regained, 0.95 +
    // 0.0125 = 0.9625.
    const double t = 1100;
    EXPECT_NEAR(TransitionProgress(1000, t, true, kRateSteady), 1.0, 1e-12);
    EXPECT_NEAR(TransitionProgress(1050, t, true, kRateSteady), 0.95, 1e-12);
    EXPECT_NEAR(TransitionProgress(1100, t, true, kRateSteady), 1.0, 1e-12);
    EXPECT_NEAR(TransitionProgress(1075, t, true, kRateSteady), 0.95 + 0.25 / 20, 1e-12);
    // Progress is measured against the 1000 ms before the bounce, not the whole 1100: 550 gives
    // 0.55, which speeding up raises to the fourth power.
    EXPECT_NEAR(TransitionProgress(550, t, true, kRateSpeedUp), std::pow(0.55, 4), 1e-12);
    EXPECT_NEAR(TransitionProgress(550, t, true, kRateSpeedUp), 0.0915, 1e-4);
    EXPECT_NEAR(TransitionProgress(500, 1000, false, kRateSlowDown), 0.758, 1e-3);
    EXPECT_NEAR(TransitionProgress(500, 1000, false, kRateSpeedUp), 0.0625, 1e-12);
    EXPECT_NEAR(TransitionProgress(500, 1000, false, kRateSteady), 0.5, 1e-12);
    EXPECT_NEAR(TransitionProgress(500, 1000, false, 7), 0.5, 1e-12) << "an unknown rate is steady";
    // The rate is not applied while bouncing back.
    EXPECT_NEAR(TransitionProgress(1050, t, true, kRateSlowDown), 0.95, 1e-12);
    // Outside the transition.
    EXPECT_EQ(TransitionProgress(-20, 1000, false, kRateSlowDown), 0.0);
    EXPECT_EQ(TransitionProgress(1500, 1000, false, kRateSteady), 1.0);
    EXPECT_NEAR(TransitionProgress(5000, 1000, true, kRateSteady), 1.0, 1e-12);
    // A transition of zero length counts as finished.
    EXPECT_EQ(TransitionProgress(10, 0, false, kRateSteady), 1.0);
}

TEST(RandomTransition, DrawsDifferAndASeedRepeatsThem)
{
    std::vector<int> first;
    for (int i = 0; i < 20; ++i)
        first.push_back(ssRandomTransition());
    for (int n : first) {
        EXPECT_GE(n, 1);
        EXPECT_LE(n, kTransitionCount);
    }
    EXPECT_GT(std::set<int>(first.begin(), first.end()).size(), 1u) << "draws in quick succession differ";

    SetRandomTransitionSeed(51);
    std::vector<int> seeded;
    for (int i = 0; i < 20; ++i)
        seeded.push_back(ssRandomTransition());
    // The same seed starts the sequence over, so these draws must match the stored ones one by
    // one.
    SetRandomTransitionSeed(51);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(ssRandomTransition(), seeded[std::size_t(i)]);
    EXPECT_GT(std::set<int>(seeded.begin(), seeded.end()).size(), 1u);
}
