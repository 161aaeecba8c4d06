#pragma once

#include <QHash>
#include <QString>

#include <array>

// What the property panel's value controls show, one plain member per
// control, named after it: filled from the selection's records, read back
// into them, and shown by the panel's widgets. Option arrays hold the index
// of the chosen element (-1 none), check boxes 0 or 1, swatches their colour
// (red + 256 x green + 65536 x blue), list boxes the chosen entry (-1 none).
namespace cv::menu {

// The gradient style codes of the fade style list, in list order.
inline constexpr std::array<qint32, 7> kFadeStyleCodes {1000, 1002, 4001, 2004, 2005, 2006, 2007};
inline constexpr std::array<const char*, 7> kFadeStyleNames {
    "Horizontal", "Vertical", "Circular", "Left Top", "Left Bottom", "Right Top", "Right Bottom"};
inline constexpr std::array<const char*, 17> kFontSizes {
    "8", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24", "26", "28", "36", "48", "72", "100"};

// Slider ranges (minimum, maximum).
struct SliderRange {
    int minimum;
    int maximum;
    int tick;
    int Clamp(int v) const { return v < minimum ? minimum : v > maximum ? maximum : v; }
};
inline constexpr SliderRange kShadowOffsetRange {0, 15, 3};
inline constexpr SliderRange kShadowBlurRange {1, 3, 1};
inline constexpr SliderRange kGlowIntensityRange {1, 3, 1};
inline constexpr SliderRange kFadeRange {0, 100, 10};
inline constexpr SliderRange kBorderSizeRange {2, 10, 2};
inline constexpr SliderRange kTextOrientationRange {0, 100, 10};

struct PanelValues {
    // Colour swatches pctColor 0 .. 6: 0 behind the menu, 1 solid, 2 fade
    // from, 3 fade to, 4 border, 5 text, 6 glow.
    std::array<qint32, 7> pctColor {0, 0, 0, 0, 0, 0, 16777215};

    // Fill (panel 0).
    int optFill = 0;
    int cboFadeStyle = 0; // the list's entry; window load selects the first
    int chkTile = 0;

    // Text (panel 1).
    QString txtText;
    QString lblFont = QStringLiteral("Arial");
    QString cboFontSize = QStringLiteral("10");
    int chkBold = 0;
    int chkItalic = 0;
    int chkUnderline = 0;
    int optJustify = 0;

    // Special effects (panel 2).
    int chkShadow = 0;
    int sldShadowOffset = 0;
    int sldShadowBlur = 1;
    int chkGlow = 0;
    int sldGlowIntensity = 1;
    int chkFade = 0;
    int sldFade = 0;

    // Sound (panel 3).
    QString lblSoundDesc;

    // Other options (panel 4), page-level.
    int chkBackgroundAreaColor = 0;
    int chkRoundCorners = 0;

    // Border (panel 5).
    int chkBorder = 0;
    int sldBorderSize = 2;
    int chkEdge = 0;

    // Picture (panel 6).
    int chkProportion = 0;

    // Button style (panel 8).
    int optButtonStyle = 0;

    // Button function (panel 9).
    QString lblButtonFunction = QStringLiteral("Nothing selected");
    QString imgFunction; // the picture's key in the functions' list, "" none
    QString lblButtonFunctionInfo;
    QString txtToolTip;
    int cboDVDMovieNumber = -1;

    // Rotate (panel 15).
    int chkRotate = 0;
    int optRotate = 0;
    QString txtRotateOther = QStringLiteral("45");
    int optRotateDirection = 0;

    // Text position in button (panel 17).
    int sldTextOrientationHoriz = 50;
    int sldTextOrientationVert = 50;

    bool operator==(const PanelValues&) const = default;
};

// Which controls are enabled (by name: "pctColor1", "imgDropper1",
// "optRotate3", "cmdChooseEdge"...; a name not held is enabled) and whether
// the fancy-edge controls of the border panel show.
struct PanelEnables {
    QHash<QString, bool> enabled;
    bool edgeVisible = true;

    bool Enabled(const QString& name) const { return enabled.value(name, true); }
    void Set(const QString& name, bool on) { enabled.insert(name, on); }
    bool operator==(const PanelEnables&) const = default;
};

} // namespace cv::menu
