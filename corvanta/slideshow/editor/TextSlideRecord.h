#pragma once

#include <QString>
#include <QtGlobal>

#include <array>

// The look and time of one text slide, as the text slide dialog edits it
// and as the slide list's "TextSlideData" cell stores it.
struct TextSlideLook {
    QString text = QStringLiteral("(enter text here)\r\n");
    QString font = QStringLiteral("Arial");
    qint32 backgroundColor = 37 + 54 * 256 + 59 * 65536;
    qint32 fontColor = 196 + 214 * 256 + 218 * 65536;
    bool dropShadow = true;
    bool borderLines = true;
    int fontSize = 15; // 7, 15, 25 or -1 (Auto)
    qint32 duration = 0; // seconds; 0 the slideshow's default
};

namespace TextSlideRecord {

// The font size of each option of the dialog: Small, Medium, Large, Auto.
inline constexpr std::array<int, 4> kFontSizes {7, 15, 25, -1};
// The option whose size is the value; Auto (3) when none is.
int FontSizeOption(int value);

// The "Text Slide Data" object, one field a line, numbers in the signed
// form (" 15", "-1", " 0").
QString RecordText(const TextSlideLook& look);

// The look stored in a "TextSlideData" cell (the body of the object). A
// field that is missing keeps the default; a font size that is no option's
// reads as Auto.
TextSlideLook FromData(const QString& body);

} // namespace TextSlideRecord
