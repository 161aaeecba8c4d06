/*
 * Checks the sound panel's rules as plain functions: values go in and the answer is compared,
 * without a panel or window being built. A state table covers what the panel shows in states 1 to
 * 6; the other tests cover colours, layout scaling, volume arithmetic, the options menu, file
 * lookup and attaching a sound. The tests share no state, and the file lookup test works on files
 * it writes into a temporary folder.
 */
#include "SoundPanelRules.h"
#include "FileSystem.h"

#include "TestEnvironment.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace SoundPanelRules;

namespace {

// One row of the state table: the four transport buttons as "P R S U"
// ('1' enabled, '0' greyed, '-' untouched), then the rest.
struct StateRow {
    int state;
    bool playOnly;
    const char* buttons;
    PanelSize size;
    int scheme;
    bool blink;
    BarWidth bar;
    int sourcesVisible; // 1 shown, 0 hidden, -1 kept
};

class StateTable : public ::testing::TestWithParam<StateRow> {};

char Mark(bool on) { return on ? '1' : '0'; }

} // namespace

TEST_P(StateTable, ShowsWhatTheStateAsks)
{
    const StateRow& row = GetParam();
    const StateDisplay d = DisplayFor(row.state, row.playOnly);
    // An unset record value means the button is left alone and prints as '-', so state 1 reads "0
    // - 0 0" on a play-only host and "0 1 0 0" on one that records.
    const std::string buttons
        = {Mark(d.play), ' ', d.record ? Mark(*d.record) : '-', ' ', Mark(d.stop), ' ', Mark(d.pause)};
    EXPECT_EQ(buttons, row.buttons) << "state " << row.state;
    EXPECT_EQ(d.size, row.size) << "state " << row.state;
    EXPECT_EQ(d.scheme, row.scheme);
    EXPECT_EQ(d.blink, row.blink);
    EXPECT_EQ(d.bar, row.bar);
    EXPECT_EQ(d.sourceButtonsVisible ? int(*d.sourceButtonsVisible) : -1, row.sourcesVisible);
}

// Only play-only rows change the size: 1 and 6 ask for Small, 4 for Large, and 5 keeps what is
// there, so going from 4 to 5 leaves the panel large. States 2 and 3 have no play-only row.
INSTANTIATE_TEST_SUITE_P(
    BothKindsOfHost, StateTable,
    ::testing::Values(StateRow {1, false, "0 1 0 0", PanelSize::Keep, 5, false, BarWidth::Empty, 1},
                      StateRow {2, false, "0 0 1 1", PanelSize::Keep, 2, true, BarWidth::Full, -1},
                      StateRow {3, false, "0 1 1 1", PanelSize::Keep, 2, true, BarWidth::Keep, -1},
                      StateRow {4, false, "0 0 1 1", PanelSize::Keep, 1, true, BarWidth::Keep, 0},
                      StateRow {5, false, "1 0 1 1", PanelSize::Keep, 1, true, BarWidth::Keep, -1},
                      StateRow {6, false, "1 1 0 0", PanelSize::Keep, 4, false, BarWidth::Full, 1},
                      StateRow {1, true, "0 - 0 0", PanelSize::Small, 5, false, BarWidth::Empty, 1},
                      StateRow {4, true, "0 - 1 1", PanelSize::Large, 1, true, BarWidth::Keep, 0},
                      StateRow {5, true, "1 - 1 1", PanelSize::Keep, 1, true, BarWidth::Keep, -1},
                      StateRow {6, true, "1 - 0 0", PanelSize::Small, 4, false, BarWidth::Full, 1}));

TEST(SoundPanelColours, SchemesAndBlink)
{
    EXPECT_EQ(SchemeColors(5).onColor, Rgb(192, 192, 192));
    EXPECT_EQ(SchemeColors(2).backColor, Rgb(16, 0, 0));
    EXPECT_EQ(SchemeColors(1).offColor, SchemeColors(4).offColor);
    // The whole colour number is scaled, not each channel.
    const int on = Rgb(203, 216, 220);
    // Three quarters of the lit colour: 203 gives 152.25, cut to 152, 216 gives 162 and 220 gives
    // 165.
    EXPECT_EQ(BlinkFill(on, on), Rgb(152, 162, 165));
    EXPECT_EQ(BlinkFill(Rgb(152, 162, 165), on), on);
    EXPECT_EQ(BlinkFill(Rgb(255, 0, 0), Rgb(255, 0, 0)), Rgb(191, 0, 0));
}

TEST(SoundPanelLayout, ScaledOnlyAt120Dpi)
{
    // The argument is twips per pixel: 1440 / 96 = 15 and 1440 / 120 = 12.
    EXPECT_DOUBLE_EQ(LayoutFactor(15), 1.0);
    EXPECT_DOUBLE_EQ(LayoutFactor(12), 0.8);
    // The last argument decides whether the size shrinks too. Without it only the corner moves:
    // 675 x 0.8 = 540 and 300 x 0.8 = 240.
    EXPECT_EQ(Scaled(QRect(675, 300, 450, 405), 0.8, false), QRect(540, 240, 450, 405));
    EXPECT_EQ(Scaled(QRect(2000, 225, 1300, 400), 0.8, true), QRect(1600, 180, 1040, 320));
}

TEST(SoundPanelVolume, KnobAndLevelHoldToTheBar)
{
    // The knob's left edge can run from 0 to 1035 - 240 = 795, and that range is spread over
    // volumes 0 to 65535.
    const int bar = 1035, knob = 240;
    EXPECT_EQ(KnobLeftForBarClick(0, bar, knob), 0);
    EXPECT_EQ(VolumeForKnob(0, bar, knob), 0.0F);
    EXPECT_EQ(LitWidth(0), 15);
    EXPECT_EQ(KnobLeftForBarClick(bar, bar, knob), bar - knob);
    EXPECT_EQ(VolumeForKnob(bar - knob, bar, knob), 65535.0F);
    // A click centres the knob on the pointer: 500 - 240 / 2 = 380. The same sum gives -120 for a
    // click at 0 and 915 for one at 1035, hence the held values above.
    EXPECT_EQ(KnobLeftForBarClick(500, bar, knob), 380);
    EXPECT_EQ(LitWidth(380), 380);
    // Drags past either end hold there.
    EXPECT_EQ(KnobLeftForDrag(100, -5000, 10, bar, knob), 0);
    EXPECT_EQ(KnobLeftForDrag(100, 5000, 10, bar, knob), bar - knob);
    EXPECT_EQ(KnobLeftForDrag(100, 60, 10, bar, knob), 150);
}

TEST(SoundPanelMenu, FollowsTheSoundAndTheState)
{
    OptionsMenu m = OptionsMenuFor(6, true);
    EXPECT_EQ(m.recordCaption, "Record (Overwrite)");
    EXPECT_TRUE(m.erase && m.addToLibrary && m.addSound);
    m = OptionsMenuFor(1, false);
    EXPECT_EQ(m.recordCaption, "Start Recording");
    EXPECT_FALSE(m.erase || m.addToLibrary);
    EXPECT_TRUE(m.addSound);
    // In state 5 the three entries are off although the second argument is still true, so the
    // state outweighs it.
    m = OptionsMenuFor(5, true);
    EXPECT_FALSE(m.erase || m.addToLibrary || m.addSound);
}

TEST(SoundPanelFile, ResolvesForEachKindOfHost)
{
    const QString root = cv::testing::MakeTempDir(QStringLiteral("soundfile")) + "/";
    const QString designer = root + "Designer/";
    const QString items = root + "FILES00000001/";
    QDir().mkpath(designer);
    QDir().mkpath(items + "Sounds");
    cv::testing::WriteBytes(designer + "Welcome.ogg", "x");
    cv::testing::WriteBytes(items + "Sounds/photo1.jpg.ogg", "x");
    cv::testing::WriteBytes(items + "Sounds/photo10.jpg.ogg", "x");
    cv::testing::WriteBytes(items + "song.wav", "x");

    EXPECT_EQ(SoundFilePath(designer + "Welcome.*", designer, designer), designer + "Welcome.ogg");
    EXPECT_EQ(SoundFilePath(items + "Sounds/photo1.jpg.*", items, designer), items + "Sounds/photo1.jpg.ogg");
    // Nothing matches the pattern, so only the folder comes back; a missing file named without a
    // wildcard gives an empty result instead, as the last check shows.
    EXPECT_EQ(SoundFilePath(items + "Sounds/photo2.jpg.*", items, designer), items + "Sounds/");
    EXPECT_EQ(SoundFilePath(items + "song.wav", items, designer), items + "song.wav");
    EXPECT_EQ(SoundFilePath(items + "gone.wav", items, designer), QString());
}

TEST(AttachRules, NamesExtensionsAndConversions)
{
    // The dot in the folder name must not count; only the file name is searched, and its last dot
    // decides.
    EXPECT_EQ(ChosenExtension("/home/a/My.Music/song.wma"), ".wma");
    EXPECT_EQ(ChosenExtension("/home/a/My.Music/song"), "");
    EXPECT_EQ(ChosenExtension("/x/tune.mp3.OGG"), ".OGG");
    EXPECT_EQ(NarrationFile("/i/Sounds/photo1.jpg.*", ".ogg"), "/i/Sounds/photo1.jpg.ogg");
    EXPECT_EQ(NarrationFile("/d/ButtonOver3.*", ".wav"), "/d/ButtonOver3.wav");
    // The copy lies beside the narration under a name its pattern misses.
    const QString copy = AttachCopyName("/i/Sounds/photo1.jpg.*", ".wma");
    EXPECT_EQ(copy, "/i/Sounds/~attach~photo1.jpg.wma");
    // The first 10 characters are the folder "/i/Sounds/", so the pattern is tried on the bare
    // file name. A match would let a lookup of the narration find the copy.
    EXPECT_FALSE(cv::fs::MatchesPattern(copy.mid(10), "photo1.jpg.*"));

    struct Row {
        int format;
        const char* path;
        Conversion expected;
    } rows[] = {
        {0, "a.wma", Conversion::ToOgg}, {0, "a.WAV", Conversion::None}, {0, "a.ogg", Conversion::None},
        {0, "a.mp3", Conversion::ToOgg}, {1, "a.ogg", Conversion::ToWav}, {1, "a.wav", Conversion::None},
        {1, "a.wma", Conversion::ToWav},
    };
    for (const Row& r : rows)
        EXPECT_EQ(ConversionFor(r.format, r.path), r.expected) << r.format << " " << r.path;
}

TEST(AttachRules, TheFileDialogFilterInBothForms)
{
    const QString bar = SoundFileFilter();
    EXPECT_TRUE(bar.startsWith("All sound files|*.wav;*.mp2;*.mp1;*.mpeg;*.ogg;*.g721;*.mpc;*.mp+;*.wma|Wav files (*.wav)|"));
    EXPECT_TRUE(bar.endsWith("|MPPlus files (*.mpc;*.mp+)|*.mpc;*.mp+|WMA files (*.wma)|*.wma"));
    const QStringList entries = ToolkitFilter(bar).split(";;");
    ASSERT_EQ(entries.size(), 7);
    EXPECT_EQ(entries[0], "All sound files (*.wav *.mp2 *.mp1 *.mpeg *.ogg *.g721 *.mpc *.mp+ *.wma)");
    // The description already carries its patterns in brackets, and they must not appear twice.
    EXPECT_EQ(entries[5], "MPPlus files (*.mpc *.mp+)");
    EXPECT_EQ(entries[6], "WMA files (*.wma)");
}
