#pragma once

#include <QRect>
#include <QString>

#include <optional>

// What the sound panel shows in each of its states, its colours, its blink,
// its volume arithmetic, its layout and its options menu: pure functions,
// so that every host's panel and the tests share one set of rules.
//
// States (the host's SoundMode): 1 no sound, 2 recording, 3 recording
// paused, 4 playing, 5 playing paused, 6 a sound attached and stopped.
namespace SoundPanelRules {

enum SoundState : int {
    NoSound = 1,
    Recording = 2,
    RecordingPaused = 3,
    Playing = 4,
    PlayingPaused = 5,
    Stopped = 6,
};

// Colours as the panel keeps them: red + 256 * green + 65536 * blue.
constexpr int Rgb(int r, int g, int b) { return r + 256 * g + 65536 * b; }

struct ColorScheme {
    int onColor; // time digits and the lit part of the position bar
    int offColor; // the unlit digit segments
    int backColor; // behind the digits and the position bar
};

// Schemes 1 and 4 (playing, stopped), 2 (recording), 5 (no sound).
ColorScheme SchemeColors(int scheme);

// One blink step: the lit part alternates between the on colour and the on
// colour's whole number times 0.75, rounded.
int BlinkFill(int currentFill, int onColor);

enum class PanelSize { Keep, Small, Large };
enum class BarWidth { Keep, Empty, Full };

// What showing a state does. Members left empty keep what the control shows.
struct StateDisplay {
    bool play = false, stop = false, pause = false;
    std::optional<bool> record; // never set in a play-only panel
    PanelSize size = PanelSize::Keep; // only a play-only panel changes size
    int scheme = 5;
    bool blink = false;
    std::optional<bool> speakerVisible;
    std::optional<bool> playViewsVisible; // visualisation and volume bar
    std::optional<bool> sourceButtonsVisible;
    bool customBarPointer = false;
    BarWidth bar = BarWidth::Keep;
    bool timeIsZero = false; // "0:00"
    bool timeIsLength = false; // the attached sound's length
};

StateDisplay DisplayFor(int state, bool playOnly);

// The layout factor: 0.8 at 12 twips per pixel (120 dots per inch), else 1.
double LayoutFactor(int twipsPerPixelY);
// A template place scaled by the factor; sizes too when scaleSize.
QRect Scaled(const QRect& twips, double factor, bool scaleSize);

// Volume, in the volume bar's own units.
int KnobLeftForBarClick(double x, int barWidth, int knobWidth);
int KnobLeftForDrag(int knobLeft, double x, double grabbedX, int barWidth, int knobWidth);
float VolumeForKnob(int knobLeft, int barWidth, int knobWidth); // 0 … 65535
int LitWidth(int knobLeft); // the knob's left, or a stub of 15 at 0

// The options menu of an editing panel.
struct OptionsMenu {
    bool addSound = false;
    bool erase = false;
    bool addToLibrary = false;
    QString recordCaption;
};
OptionsMenu OptionsMenuFor(int state, bool soundExists);

// The attached sound's file. In the menu designer's working folder: that
// folder and the first name matching the sound; for a narration pattern
// ("....ext.*"): the folder, "Sounds/" and the first match; else the path
// itself while it exists, or "". Without a match the folder alone.
QString SoundFilePath(const QString& soundFile, const QString& soundFolder, const QString& designerFolder);
// The first name that a pattern or path lists, "" when none.
QString FirstMatch(const QString& patternOrPath);

// --- Attaching and recording ------------------------------------------------

// The file dialog's filter as the panel gives it ("text|patterns|..."), and
// the same in the toolkit's form ("text (patterns);;...").
QString SoundFileFilter();
QString ToolkitFilter(const QString& barFilter);

// The extension of a chosen file with its dot: from the last "." of its
// name; "" when the name holds none (a dot in a folder name does not count).
QString ChosenExtension(const QString& path);
// The narration file a pattern ("....photo1.jpg.*") names for an extension
// (".ogg"): the pattern without its last two characters and the extension.
QString NarrationFile(const QString& pattern, const QString& extension);
// Where an attached file is copied before it replaces the narration: beside
// it, under a name the pattern does not match.
QString AttachCopyName(const QString& pattern, const QString& extension);

enum class Conversion { None, ToOgg, ToWav };
// What an attached file needs under the recording format (0 Ogg Vorbis,
// 1 PCM WAV), judged by its last three characters: WAV keeps only WAV, Ogg
// Vorbis keeps Ogg and WAV.
Conversion ConversionFor(int recordingFormat, const QString& path);

} // namespace SoundPanelRules
