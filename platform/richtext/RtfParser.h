#pragma once

#include <QByteArray>
#include <QColor>
#include <QString>
#include <QStringList>

#include <vector>

// The RTF reader's engine: a tokenizer with an explicit group stack (no
// recursion, so any nesting depth reads in linear time) that hands the
// visible content to a sink. The document reader and the plain-text reader
// are two sinks of it.
namespace cv::rtf {

struct CharState {
    int font = -1;  // font number; -1 is the document's default font
    int halfPoints = 24;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool hidden = false;
    int colour = 0;  // index in the colour table; 0 is the automatic colour
    int link = 0;  // 1 + index of the hyperlink the text is the result of; 0 none
};

enum class Align { Left, Centre, Right, Justify };

struct ParaState {
    Align align = Align::Left;
    int li = 0, ri = 0, fi = 0, sb = 0, sa = 0;  // twips
    bool inTable = false;
    int pn = 0;  // 0 none, 1 bullet, 2 other numbering (the old control's \pn)
    int ls = 0;  // list override number of the word processors' lists
};

// A character format resolved against the font and colour tables.
struct Format {
    QString fontName;  // empty when the document names no font
    double points = 12;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QColor colour;  // invalid: automatic
    QString link;  // the address of a HYPERLINK field's result; empty for other text
};

struct Picture {
    QByteArray data;  // PNG or JPEG bytes
    int widthTwips = 0, heightTwips = 0;  // shown size; 0 when not given
};

class Sink {
public:
    virtual ~Sink() = default;
    // Text of the current paragraph; may hold tabs and U+2028 line breaks.
    virtual void Text(const QString& text, const Format& f) = 0;
    virtual void Image(const Picture& p, const Format& f) = 0;
    virtual void Raw(const QString& rtf, const Format& f) = 0;
    virtual void EndParagraph(const ParaState& p, const Format& f, bool bullet, bool pageBreakBefore) = 0;
};

// Reads the RTF text; what it drops of visible content is appended to
// dropped (each name once).
void Parse(const QString& rtf, Sink& sink, QStringList* dropped);

// Windows-1252 byte of a character, or -1 when the page has none.
int Windows1252Byte(char16_t c);

}  // namespace cv::rtf
