/*
 * Holds the decisions behind the sound panel as plain functions: what each state shows, where the
 * volume knob goes and what it means, which menu entries apply, and how sound files are found,
 * named and converted. The functions share no state and change nothing; callers pass in the
 * current values and apply the result themselves. FirstMatch and SoundFilePath look at the disk,
 * while the others work on their arguments alone.
 */
#include "SoundPanelRules.h"

#include "FileSystem.h"
#include "mdlKNVL.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace SoundPanelRules {

// Schemes 1 and 4 share one set of colours. Numbers without a case, such as the 5 that DisplayFor
// gives for no sound, get the greys.
ColorScheme SchemeColors(int scheme)
{
    switch (scheme) {
    case 2:
        return {Rgb(255, 0, 0), Rgb(64, 0, 0), Rgb(16, 0, 0)};
    case 1:
    case 4:
        return {Rgb(203, 216, 220), Rgb(39, 62, 71), Rgb(33, 48, 65)};
    default:
        return {Rgb(192, 192, 192), Rgb(32, 32, 32), Rgb(0, 0, 0)};
    }
}

int BlinkFill(int currentFill, int onColor)
{
    if (currentFill == onColor)
        return static_cast<int>(std::lround(static_cast<double>(onColor) * 0.75));
    return onColor;
}

StateDisplay DisplayFor(int state, bool playOnly)
{
    // A field that a case does not set keeps the value StateDisplay starts with, so a new field
    // needs a sensible starting value there.
    StateDisplay d;
    // A panel that only plays leaves the record field untouched in each state.
    auto record = [&](bool on) {
        if (!playOnly)
            d.record = on;
    };
    switch (state) {
    case NoSound:
        record(true);
        if (playOnly)
            d.size = PanelSize::Small;
        d.scheme = 5;
        d.speakerVisible = false;
        d.timeIsZero = true;
        d.bar = BarWidth::Empty;
        d.playViewsVisible = false;
        d.sourceButtonsVisible = true;
        break;
    case Recording:
        record(false);
        d.stop = d.pause = true;
        d.scheme = 2;
        d.blink = true;
        d.bar = BarWidth::Full;
        break;
    case RecordingPaused:
        record(true);
        d.stop = d.pause = true;
        d.scheme = 2;
        d.blink = true;
        break;
    case Playing:
        record(false);
        if (playOnly)
            d.size = PanelSize::Large;
        d.stop = d.pause = true;
        d.scheme = 1;
        d.blink = true;
        d.customBarPointer = true;
        d.playViewsVisible = true;
        d.speakerVisible = true;
        d.sourceButtonsVisible = false;
        break;
    case PlayingPaused:
        record(false);
        d.play = d.stop = d.pause = true;
        d.scheme = 1;
        d.blink = true;
        break;
    // A state without a case of its own is shown as stopped.
    case Stopped:
    default:
        d.play = true;
        record(true);
        if (playOnly)
            d.size = PanelSize::Small;
        d.scheme = 4;
        d.timeIsLength = true;
        d.bar = BarWidth::Full;
        d.playViewsVisible = false;
        d.speakerVisible = false;
        d.sourceButtonsVisible = true;
        break;
    }
    return d;
}

double LayoutFactor(int twipsPerPixelY)
{
    // A twip is 1/1440 inch, so 12 to the pixel means 120 dpi. The factor is 12 / 15, where 15
    // belongs to 96 dpi. Other values are left unscaled.
    return twipsPerPixelY == 12 ? 0.8 : 1.0;
}

QRect Scaled(const QRect& twips, double factor, bool scaleSize)
{
    // Each value is rounded by itself: with 0.8, 33 becomes 26 (26.4). Without scaleSize only the
    // position moves.
    auto s = [factor](int v) { return static_cast<int>(std::lround(v * factor)); };
    return {s(twips.x()), s(twips.y()), scaleSize ? s(twips.width()) : twips.width(),
            scaleSize ? s(twips.height()) : twips.height()};
}

// Centres the knob on the click and keeps it on the bar. With a bar of 200 and a knob of 20, x =
// 100 gives 90, x = 5 gives 0 and x = 198 gives 180. The inner max matters for a knob wider than
// the bar, as std::clamp needs an upper bound not below the lower one.
int KnobLeftForBarClick(double x, int barWidth, int knobWidth)
{
    const double left = x - knobWidth / 2.0;
    return static_cast<int>(std::lround(std::clamp(left, 0.0, static_cast<double>(std::max(barWidth - knobWidth, 0)))));
}

// Moves the knob by the distance from the grabbed point: 40 + 15 - 8 gives 47. Only the difference
// counts, so x and grabbedX must be in the same coordinates.
int KnobLeftForDrag(int knobLeft, double x, double grabbedX, int barWidth, int knobWidth)
{
    const double left = knobLeft + x - grabbedX;
    return static_cast<int>(std::lround(std::clamp(left, 0.0, static_cast<double>(std::max(barWidth - knobWidth, 0)))));
}

float VolumeForKnob(int knobLeft, int barWidth, int knobWidth)
{
    const int travel = barWidth - knobWidth;
    // Without travel there is nothing to divide by. Otherwise the share of the travel is scaled:
    // 90 of 180 gives 32767.5.
    if (travel <= 0)
        return 0.0F;
    const float v = static_cast<float>(knobLeft) / static_cast<float>(travel) * 65535.0F;
    return std::clamp(v, 0.0F, 65535.0F);
}

int LitWidth(int knobLeft)
{
    // Only 0 is replaced; small positions such as 3 come back as they are.
    return knobLeft == 0 ? 15 : knobLeft;
}

OptionsMenu OptionsMenuFor(int state, bool soundExists)
{
    OptionsMenu m;
    m.addSound = state != PlayingPaused;
    m.erase = state != PlayingPaused && soundExists;
    // Adding to the library needs the same as erasing: a sound, and playback that is not paused.
    m.addToLibrary = m.erase;
    m.recordCaption = soundExists ? QStringLiteral("Record (Overwrite)") : QStringLiteral("Start Recording");
    return m;
}

// Returns the bare name of the first file in listing order, without its folder. An empty name, a
// failed listing and no match all give an empty text.
QString FirstMatch(const QString& patternOrPath)
{
    const QString folder = mdlKNVL::GetFolderPart(patternOrPath);
    const QString name = patternOrPath.mid(folder.size());
    if (name.isEmpty())
        return QString();
    const cv::fs::Listing listing = cv::fs::List(folder, name, cv::fs::ListFlag::Files);
    return listing.ok && !listing.entries.isEmpty() ? listing.entries.first().name : QString();
}

QString SoundFilePath(const QString& soundFile, const QString& soundFolder, const QString& designerFolder)
{
    // The order of the cases matters, as a pattern in the designer folder must not be sent on to
    // "Sounds/". FirstMatch searches the folder named in soundFile, and its bare result is put
    // behind soundFolder.
    if (!designerFolder.isEmpty() && soundFolder == designerFolder)
        return soundFolder + FirstMatch(soundFile);
    if (soundFile.endsWith(QLatin1Char('*')))
        return soundFolder + QStringLiteral("Sounds/") + FirstMatch(soundFile);
    return mdlKNVL::FileExists(soundFile) ? soundFile : QString();
}

QString SoundFileFilter()
{
    // Texts and patterns take turns between the bars, and ToolkitFilter relies on these pairs.
    return QStringLiteral("All sound files|*.wav;*.mp2;*.mp1;*.mpeg;*.ogg;*.g721;*.mpc;*.mp+;*.wma|"
                          "Wav files (*.wav)|*.wav|"
                          "Ogg Vorbis files (*.ogg)|*.ogg|"
                          "AVI files (*.avi)|*.avi|"
                          "G721 files (*.g721)|*.g721|"
                          "MPPlus files (*.mpc;*.mp+)|*.mpc;*.mp+|"
                          "WMA files (*.wma)|*.wma");
}

QString ToolkitFilter(const QString& barFilter)
{
    const QStringList parts = barFilter.split(QLatin1Char('|'));
    QStringList entries;
    // Steps through the pairs; a last text without patterns is dropped. "MPPlus files
    // (*.mpc;*.mp+)" with its patterns becomes "MPPlus files (*.mpc *.mp+)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString text = parts[i].trimmed();
        // The toolkit reads the patterns from the last parentheses.
        const qsizetype open = text.lastIndexOf(QLatin1Char('('));
        if (open > 0 && text.endsWith(QLatin1Char(')')))
            text = text.left(open).trimmed();
        entries << text + QStringLiteral(" (") + parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts).join(QLatin1Char(' '))
                + QLatin1Char(')');
    }
    return entries.join(QStringLiteral(";;"));
}

QString ChosenExtension(const QString& path)
{
    const QString name = mdlKNVL::GetFileNamePart(path);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // The dot stays with the extension, as in ".ogg", because NarrationFile appends it directly.
    return dot < 0 ? QString() : name.mid(dot);
}

QString NarrationFile(const QString& pattern, const QString& extension)
{
    // Replaces the final ".*" of a pattern: "clip.*" and ".ogg" give "clip.ogg". The min is needed
    // because chopped must not be asked for more characters than there are.
    return pattern.chopped(std::min<qsizetype>(2, pattern.size())) + extension;
}

QString AttachCopyName(const QString& pattern, const QString& extension)
{
    const QString folder = mdlKNVL::GetFolderPart(pattern);
    // The prefix goes between folder and name, so "a/clip.*" and ".ogg" give "a/~attach~clip.ogg"
    // in the same folder.
    return folder + QStringLiteral("~attach~") + NarrationFile(pattern, extension).mid(folder.size());
}

// Format 1 accepts only WAV and turns the rest into it. Other formats accept OGG and also leave
// WAV as it is. The last three letters decide, in either case.
Conversion ConversionFor(int recordingFormat, const QString& path)
{
    const QString last = path.right(3).toUpper();
    if (recordingFormat == 1)
        return last == QLatin1String("WAV") ? Conversion::None : Conversion::ToWav;
    return last == QLatin1String("OGG") || last == QLatin1String("WAV") ? Conversion::None : Conversion::ToOgg;
}

} // namespace SoundPanelRules
