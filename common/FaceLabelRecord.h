#pragma once

#include <QList>
#include <QString>

#include <optional>

// The "Face Labels" record body that travels with a picture item: the labels'
// shared style and one box per label, its place and size as fractions of the
// picture's width and height. Read by the picture editor, the slideshow
// engine and the player; written by the picture editor.
namespace cv::facelabels {

// Windows RGB colour values (red in the low byte).
constexpr qint32 kDefaultBackColor = 12648447; // pale yellow
constexpr qint32 kDefaultFontColor = 0;        // black
inline const QString kDefaultFont = QStringLiteral("Arial");

struct FaceLabel {
    QString text;
    double left = 0;   // fractions of the picture's width
    double top = 0;    // and height
    double width = 0;
    double height = 0;
    bool operator==(const FaceLabel&) const = default;
};

struct FaceLabelStyle {
    qint32 backColor = kDefaultBackColor;
    qint32 fontColor = kDefaultFontColor;
    QString font = kDefaultFont; // as stored; a reader makes it a usable font
    bool operator==(const FaceLabelStyle&) const = default;
};

struct FaceLabelRecord {
    FaceLabelStyle style;
    // False when the stored colour is not a number: the colour above is then
    // the default, and an editor keeps what it showed.
    bool backColorValid = true;
    bool fontColorValid = true;
    // The "Face Label" sub-objects (exact name, same case) in text order,
    // blank texts included; every other sub-object is ignored.
    QList<FaceLabel> labels;
    // Every sub-object of the body, whatever its name.
    qsizetype objectCount = 0;
};

// Reads a body. Style fields are found without regard to case and default
// when missing; each box number is read leniently and kept at single
// precision (a stored 0.1 reads as 0.100000001490116).
FaceLabelRecord ParseFaceLabels(const QString& body);

// The body: the three style fields, then one "Face Label" per label whose
// text is not blank, in list order. Texts and the font name are written on
// one line through the field writer; numbers by FormatBoxNumber. Lines start
// at depth 0 whatever the writer's depth; the depth is left as it was.
QString BuildFaceLabelText(const FaceLabelStyle& style, const QList<FaceLabel>& labels);

// A box number as text: at most 15 significant digits, no trailing zeros,
// exponent form for very small or large values ("1E-05"), "." as the
// decimal point under every locale.
QString FormatBoxNumber(double value);

// The leading number of a text: blanks, a sign, digits, a "." and digits, and
// an exponent ("e" or "E", a sign, digits) when digits follow it; 0 when
// there is no digit. Anything after the number is ignored.
double LenientNumber(const QString& text);

// A stored colour: a whole number (blanks around it allowed, a fraction
// rounded) that fits 32 bits; nothing otherwise.
std::optional<qint32> ColorFromText(const QString& text);

} // namespace cv::facelabels
