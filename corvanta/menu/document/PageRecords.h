#pragma once

#include <QString>

// The records of one menu page in memory: the background's fill and every
// picture, shape, text object and button. The object's place and size are
// held by its canvas control (MenuPage); the record holds everything else.
// Colours are red + 256 x green + 65536 x blue.
namespace cv::menu {

enum FillType : qint32 { FillSolid = 0, FillFade = 1, FillImage = 2 };

struct FillInfo {
    qint32 fillType = FillFade;
    qint32 solidColor = 10 + 256 * 80 + 65536 * 124;
    qint32 fadeStyle = 4001;
    qint32 fadeFrom = 11697757; // 93, 126, 178
    qint32 fadeTo = 6896400; // 16, 59, 105
    bool imageTile = false;
    QString imageFilename; // kept, never rendered from
    bool operator==(const FillInfo&) const = default;
};

struct BorderInfo {
    qint32 color = 0;
    bool border = false;
    qint16 size = 2;
    bool operator==(const BorderInfo&) const = default;
};

struct RotateInfo {
    bool rotate = false;
    qint32 code = 0; // 0 90 degrees, 1 180, 2 270, 3 "other"
    float other = 45;
    qint32 direction = 0; // 0 right (clockwise), 1 left
    qint16 widthBeforeRotation = 0;
    qint16 heightBeforeRotation = 0;
    bool operator==(const RotateInfo&) const = default;
};

// Pixels of the page.
struct PositionInfo {
    float left = 0;
    float top = 0;
    float width = 0;
    float height = 0;
    bool operator==(const PositionInfo&) const = default;
};

struct SpecialEffectInfo {
    bool shadow = true;
    qint16 shadowDepth = 4;
    qint16 shadowBlur = 1;
    bool glow = false;
    qint16 glowIntensity = 2;
    qint32 glowColor = 16777215;
    bool transparency = false;
    qint16 transparencyAmount = 50;
    bool operator==(const SpecialEffectInfo&) const = default;
};

enum TextAlign : qint32 { AlignLeft = 0, AlignCentre = 1, AlignRight = 2 };

struct TextInfo {
    QString text; // may hold line breaks
    QString font = QStringLiteral("Arial");
    qint16 size = 20;
    bool bold = true;
    bool italic = false;
    bool underline = false;
    qint32 align = AlignLeft;
    qint32 color = 16777215;
    bool operator==(const TextInfo&) const = default;
};

struct PictureInfo {
    bool keepProportional = false;
    BorderInfo border;
    SpecialEffectInfo specialEffects;
    bool hasAlpha = false; // "picture" n ".alpha.jpg" was there; not stored
    bool edge = false;
    bool partOfButton = false;
    RotateInfo rotate;
};

struct ShapeInfo {
    qint32 shape = 0;
    FillInfo fill;
    BorderInfo border;
    SpecialEffectInfo specialEffects;
    bool partOfButton = false;
    RotateInfo rotate;
};

struct TextObjectInfo {
    SpecialEffectInfo specialEffects;
    FillInfo fill; // never written; compared by the undo history
    TextInfo text;
    bool partOfButton = false;
    RotateInfo rotate;
};

enum ButtonFunctionCode : qint32 {
    FunctionEntireProject = 1,
    FunctionFolder = 2,
    FunctionSingleItem = 3,
    FunctionSearch = 4,
    FunctionToggleMusic = 5,
    FunctionWebSite = 6,
    FunctionEmail = 7,
    FunctionExit = 8,
    FunctionDvdMovie = 9,
    FunctionInstallReader = 10,
};

enum ButtonStyle : qint32 { StyleImage = 0, StyleShape = 1, StyleLink = 2 };

// Fields that a page file sets only when present start, like every record
// at program start, at 0 or empty; a new button gets its values elsewhere.
struct ButtonInfo {
    qint16 picture = 0; // -1: none
    qint16 shape = 0; // -1: none
    qint16 text = 0;
    qint32 function = 0;
    QString functionInfo;
    QString functionInfoCaption;
    QString tooltip;
    qint32 style = StyleImage;
    float textCenterX = 0; // percent of the button's width; 50 for a new button
    float textCenterY = 0;
    RotateInfo rotate;
    quint8 dvdMovieNumber = 0; // 0 unset, else 1 .. 9
};

} // namespace cv::menu
