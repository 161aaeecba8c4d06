/*
 * Converts between stored text, which is either RTF or plain, and a QTextDocument, and extracts
 * plain text from both. Reading hands the text to rtf::Parse, which calls a sink: DocumentSink
 * builds the document and PlainSink collects characters. Writing goes through Writer, which walks
 * the blocks and fragments and puts the font and colour tables in front at the end. Both
 * directions have to agree on how pictures, kept raw RTF and bullets are held in the document, or
 * a read followed by a write would lose them.
 */
#include "RichText.h"

#include "RtfParser.h"

#include <QBuffer>
#include <QFont>
#include <QImage>
#include <QImageReader>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QUrl>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <vector>

namespace cv::RichText {

namespace {

// The Unicode line separator, which Qt keeps in a block's text for a line break inside a
// paragraph.
constexpr char16_t kLineBreak = 0x2028;
// The object replacement character, which Qt puts in the text where an inline object such as a
// picture stands.
constexpr char16_t kObject = 0xFFFC;

// An empty font name, an invalid colour and an empty link leave their properties unset, so the
// document's defaults apply and Resolve can later tell them from chosen values.
QTextCharFormat CharFormat(const rtf::Format& f)
{
    QTextCharFormat cf;
    if (!f.fontName.isEmpty())
        cf.setFontFamilies(QStringList{f.fontName});
    cf.setFontPointSize(f.points);
    cf.setFontWeight(f.bold ? QFont::Bold : QFont::Normal);
    cf.setFontItalic(f.italic);
    cf.setFontUnderline(f.underline);
    if (f.colour.isValid())
        cf.setForeground(f.colour);
    if (!f.link.isEmpty()) {
        cf.setAnchor(true);
        cf.setAnchorHref(f.link);
    }
    return cf;
}

// Builds the document through one cursor, a paragraph at a time.
class DocumentSink final : public rtf::Sink {
public:
    explicit DocumentSink(QTextDocument& doc) : doc_(doc), cursor_(&doc) {}

    void Text(const QString& text, const rtf::Format& f) override
    {
        NextBlock();
        cursor_.insertText(text, CharFormat(f));
    }

    void Image(const rtf::Picture& p, const rtf::Format& f) override
    {
        NextBlock();
        // Unique in the process, so pictures can move between documents.
        static std::atomic<int> counter{0};
        // The first picture becomes rtfimage:1, the next rtfimage:2, whichever document it goes
        // into.
        const QUrl url(QStringLiteral("rtfimage:%1").arg(++counter));
        // The encoded bytes are kept undecoded, so that Writer::Picture can write a PNG or JPEG
        // back unchanged.
        doc_.addResource(QTextDocument::ImageResource, url, QVariant(p.data));
        QTextImageFormat img;
        img.merge(CharFormat(f));
        img.setName(url.toString());
        // There are 1440 twips to an inch and 96 pixels to an inch here, so 15 twips make a pixel:
        // 1500 twips give 100. A size of zero stays unset and leaves the picture at its natural
        // size.
        if (p.widthTwips > 0)
            img.setWidth(p.widthTwips / 15.0);
        if (p.heightTwips > 0)
            img.setHeight(p.heightTwips / 15.0);
        cursor_.insertImage(img);
    }

    // RTF to be kept as it stands becomes one object character with the source as a property;
    // Writer::Block writes that property back.
    void Raw(const QString& rtf, const rtf::Format& f) override
    {
        NextBlock();
        QTextCharFormat cf = CharFormat(f);
        cf.setObjectType(QTextFormat::UserObject + 1);
        cf.setProperty(RawRtfProperty, rtf);
        cursor_.insertText(QString(QChar(kObject)), cf);
    }

    // Comes after the paragraph's content and formats the block the cursor is in. For an empty
    // paragraph nothing has opened that block yet, so NextBlock has to run here too.
    void EndParagraph(const rtf::ParaState& p, const rtf::Format& f, bool bullet, bool pageBreakBefore) override
    {
        NextBlock();
        QTextBlockFormat bf;
        switch (p.align) {
        case rtf::Align::Left: bf.setAlignment(Qt::AlignLeft); break;
        case rtf::Align::Centre: bf.setAlignment(Qt::AlignHCenter); break;
        case rtf::Align::Right: bf.setAlignment(Qt::AlignRight); break;
        case rtf::Align::Justify: bf.setAlignment(Qt::AlignJustify); break;
        }
        // A bullet's indents are left to the list; Writer puts out a fixed indent for list items
        // in turn.
        if (!bullet) {
            if (p.li != 0)
                bf.setLeftMargin(p.li / 15.0);
            if (p.fi != 0)
                bf.setTextIndent(p.fi / 15.0);
        }
        if (p.ri != 0)
            bf.setRightMargin(p.ri / 15.0);
        if (p.sb != 0)
            bf.setTopMargin(p.sb / 15.0);
        if (p.sa != 0)
            bf.setBottomMargin(p.sa / 15.0);
        if (pageBreakBefore)
            bf.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        // List membership is part of the block format, so this has to come before the block joins
        // a list.
        cursor_.setBlockFormat(bf);
        // An empty paragraph has no fragment to carry a format; Writer::Block reads its font and
        // size from here.
        cursor_.setBlockCharFormat(CharFormat(f));
        if (bullet) {
            // Bulleted paragraphs in a row share one list, and the first plain paragraph ends it.
            if (list_)
                list_->add(cursor_.block());
            else
                list_ = cursor_.createList(QTextListFormat::ListDisc);
        } else {
            list_ = nullptr;
        }
        // Only noted, not inserted: opening the next block at once would leave an empty one after
        // the last paragraph.
        needBlock_ = true;
    }

private:
    void NextBlock()
    {
        if (needBlock_) {
            // Fresh formats keep the margins, page break and list of the paragraph before from
            // carrying over.
            cursor_.insertBlock(QTextBlockFormat(), QTextCharFormat());
            needBlock_ = false;
        }
    }

    QTextDocument& doc_;
    QTextCursor cursor_;
    QTextList* list_ = nullptr;
    bool needBlock_ = false;
};

class PlainSink final : public rtf::Sink {
public:
    void Text(const QString& text, const rtf::Format&) override
    {
        Open();
        for (const QChar c : text) {
            if (c.unicode() == kLineBreak)
                out += QLatin1String("\r\n");
            else
                out += c;
        }
    }
    // Pictures and raw RTF add no characters, but they still begin a paragraph, so the line break
    // owed from the one before is written.
    void Image(const rtf::Picture&, const rtf::Format&) override { Open(); }
    void Raw(const QString&, const rtf::Format&) override { Open(); }
    void EndParagraph(const rtf::ParaState&, const rtf::Format&, bool, bool) override
    {
        Open();
        pending_ = true;
    }

    QString out;

private:
    // Writes the break between paragraphs only when another one begins. The paragraphs "a", empty
    // and "b" give a, two breaks and b, with none at the end.
    void Open()
    {
        if (pending_)
            out += QLatin1String("\r\n");
        pending_ = false;
    }
    bool pending_ = false;
};

// The writer's view of a character format, resolved against the document's
// default font.
struct Resolved {
    QString family;
    int halfPoints = 24;
    bool bold = false, italic = false, underline = false;
    QColor colour;  // invalid: automatic
};

// Takes each property from the format where it is set and from the default font where it is not,
// so the RTF names every value itself and does not depend on a reader's defaults.
Resolved Resolve(const QTextCharFormat& cf, const QFont& def)
{
    Resolved r;
    const QStringList families = cf.fontFamilies().toStringList();
    if (!families.isEmpty())
        for (const QChar c : families.first())
            if (c.unicode() >= 0x20 && c.unicode() != 0x7F && c.unicode() != 0xFFFC && c.unicode() != 0x2029)
                r.family += c;
    r.family = r.family.trimmed();
    if (r.family.isEmpty())
        r.family = def.family();
    double points = 0;
    if (cf.hasProperty(QTextFormat::FontPointSize))
        points = cf.fontPointSize();
    else if (cf.hasProperty(QTextFormat::FontPixelSize))
        points = cf.intProperty(QTextFormat::FontPixelSize) * 0.75;
    else
        points = def.pointSizeF();
    // A default font sized in pixels reports -1 points. Written as a negation, the test also
    // catches a value that is not a number.
    if (!(points > 0))
        points = 12;
    // RTF counts sizes in half points, so 10.5 becomes 21. The limits are 1 and 1638 points.
    r.halfPoints = static_cast<int>(std::clamp<double>(std::round(points * 2), 2, 3276));
    r.bold = cf.hasProperty(QTextFormat::FontWeight) ? cf.fontWeight() >= QFont::DemiBold : def.bold();
    r.italic = cf.hasProperty(QTextFormat::FontItalic) ? cf.fontItalic() : def.italic();
    r.underline = (cf.hasProperty(QTextFormat::FontUnderline) || cf.hasProperty(QTextFormat::TextUnderlineStyle))
                      ? cf.fontUnderline()
                      : def.underline();
    if (cf.hasProperty(QTextFormat::ForegroundBrush) && cf.foreground().style() != Qt::NoBrush) {
        const QColor c = cf.foreground().color();
        // Rebuilt from red, green and blue alone: transparency cannot be written, and colours
        // differing only in it would otherwise take separate table entries.
        r.colour = QColor(c.red(), c.green(), c.blue());
    }
    return r;
}

const char kHex[] = "0123456789abcdef";

// Serves for one Run: the body, both tables and the format last written build up in its members.
// It only refers to the document, which must outlive it.
class Writer {
public:
    explicit Writer(const QTextDocument& doc) : doc_(doc), def_(doc.defaultFont()) {}

    QString Run()
    {
        // The body comes first because SetFormat fills the font and colour tables on the way,
        // while RTF wants them ahead of the text.
        for (QTextBlock block = doc_.begin(); block.isValid(); block = block.next())
            Block(block);
        // The uc1 says that one fallback character follows each Unicode escape, which is the
        // question mark AppendText adds.
        QString out = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl");
        for (int k = 0; k < static_cast<int>(fonts_.size()); ++k) {
            out += QStringLiteral("{\\f%1\\fnil\\fcharset0 ").arg(k);
            bool delim = false;
            AppendText(out, fonts_[static_cast<size_t>(k)], delim);
            out += QLatin1String(";}");
        }
        out += QLatin1Char('}');
        if (!colours_.empty()) {
            // The lone semicolon is entry 0, the automatic colour, so the first real colour is
            // number 1.
            out += QLatin1String("{\\colortbl ;");
            for (const QColor& c : colours_)
                out += QStringLiteral("\\red%1\\green%2\\blue%3;").arg(c.red()).arg(c.green()).arg(c.blue());
            out += QLatin1Char('}');
        }
        out += QLatin1String("\r\n");
        out += body_;
        out += QLatin1Char('}');
        return out;
    }

private:
    void Block(const QTextBlock& block)
    {
        const QTextBlockFormat bf = block.blockFormat();
        if (bf.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
            body_ += QLatin1String("\\page");
        // Resets the paragraph's properties but not the character format, which is why the
        // remembered font, size and style stay valid across blocks.
        body_ += QLatin1String("\\pard");
        const Qt::Alignment a = bf.alignment() & Qt::AlignHorizontal_Mask;
        if (a & Qt::AlignJustify)
            body_ += QLatin1String("\\qj");
        else if (a & Qt::AlignHCenter)
            body_ += QLatin1String("\\qc");
        else if (a & Qt::AlignRight)
            body_ += QLatin1String("\\qr");
        if (block.textList()) {
            // The pntext group shows the bullet to readers that do not know the pn group; byte 95
            // is the bullet in Windows-1252.
            body_ += QLatin1String("{\\pntext\\'95\\tab}{\\*\\pn\\pnlvlblt\\pnindent0{\\pntxtb\\'95}}\\fi-360\\li360");
        } else {
            Twips("\\li", bf.leftMargin());
            Twips("\\fi", bf.textIndent());
        }
        Twips("\\ri", bf.rightMargin());
        Twips("\\sb", bf.topMargin());
        Twips("\\sa", bf.bottomMargin());
        delim_ = true;
        bool empty = true;
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            if (!frag.isValid() || frag.length() == 0)
                continue;
            const QTextCharFormat cf = frag.charFormat();
            const QString text = frag.text();
            // A fragment with nothing that can be written must not count as content, or the
            // paragraph would end up without its format.
            if (!cf.isImageFormat() && !cf.hasProperty(RawRtfProperty) && !HasWritable(text))
                continue;
            empty = false;
            SetFormat(Resolve(cf, def_));
            if (cf.isImageFormat()) {
                // Neighbouring objects of the same format share one fragment with one character
                // each, so a fragment of length 3 stands for three pictures.
                for (qsizetype k = 0; k < text.size(); ++k)
                    Picture(cf.toImageFormat());
            } else if (cf.hasProperty(RawRtfProperty)) {
                for (qsizetype k = 0; k < text.size(); ++k)
                    body_ += cf.stringProperty(RawRtfProperty);
                delim_ = false;
            } else if (cf.isAnchor() && !cf.anchorHref().isEmpty()) {
                // A link is a HYPERLINK field around its text; the text's
                // format is set before the field's group, so it holds after.
                body_ += QLatin1String("{\\field{\\*\\fldinst{HYPERLINK \"");
                // The instruction and the result sit in groups of their own that open right before
                // the text, so no control word is waiting for its space.
                bool inner = false;
                AppendText(body_, FieldAddress(cf.anchorHref()), inner);
                body_ += QLatin1String("\"}}{\\fldrslt{");
                inner = false;
                AppendText(body_, text, inner);
                body_ += QLatin1String("}}}");
                delim_ = false;
            } else {
                AppendText(body_, text, delim_);
            }
        }
        // Keeps the font and size of an empty line, which decide its height.
        if (empty)
            SetFormat(Resolve(block.charFormat(), def_));
        body_ += QLatin1String("\\par\r\n");
        // The line break has already ended the control word, so the next text needs no space.
        delim_ = false;
    }

    void Twips(const char* word, qreal px)
    {
        // The clamp keeps the number within 32 bits. 10 pixels become 150, and a value that rounds
        // to 0 is left out because the paragraph reset has set it to 0 already.
        const long long t = std::llround(std::clamp<qreal>(px * 15, -1e9, 1e9));
        if (t != 0)
            body_ += QLatin1String(word) + QString::number(t);
    }

    void Word(const QString& w)
    {
        body_ += w;
        delim_ = true;
    }

    // Writes only what differs from the format last written. Each word must update its remembered
    // value too, or later changes would be missed.
    void SetFormat(const Resolved& r)
    {
        const int font = FontIndex(r.family);
        if (font != font_) {
            Word(QStringLiteral("\\f%1").arg(font));
            font_ = font;
        }
        if (r.halfPoints != halfPoints_) {
            Word(QStringLiteral("\\fs%1").arg(r.halfPoints));
            halfPoints_ = r.halfPoints;
        }
        const int colour = r.colour.isValid() ? ColourIndex(r.colour) : 0;
        if (colour != colour_) {
            Word(QStringLiteral("\\cf%1").arg(colour));
            colour_ = colour;
        }
        if (r.bold != bold_) {
            Word(r.bold ? QStringLiteral("\\b") : QStringLiteral("\\b0"));
            bold_ = r.bold;
        }
        if (r.italic != italic_) {
            Word(r.italic ? QStringLiteral("\\i") : QStringLiteral("\\i0"));
            italic_ = r.italic;
        }
        if (r.underline != underline_) {
            Word(r.underline ? QStringLiteral("\\ul") : QStringLiteral("\\ulnone"));
            underline_ = r.underline;
        }
    }

    // The position in the list is the number used in the text, so entries are only ever appended.
    int FontIndex(const QString& family)
    {
        const auto it = std::find(fonts_.begin(), fonts_.end(), family);
        if (it != fonts_.end())
            return static_cast<int>(it - fonts_.begin());
        fonts_.push_back(family);
        return static_cast<int>(fonts_.size()) - 1;
    }

    int ColourIndex(const QColor& c)
    {
        const auto it = std::find(colours_.begin(), colours_.end(), c);
        if (it != colours_.end())
            return static_cast<int>(it - colours_.begin()) + 1;
        colours_.push_back(c);
        // Numbers begin at 1 here, since 0 stands for the automatic colour: the first colour added
        // gives a size of 1 and so cf1.
        return static_cast<int>(colours_.size());
    }

    // An address as a field instruction's quoted value: a quote in it
    // would end the value early.
    static QString FieldAddress(const QString& href)
    {
        QString a = href;
        a.replace(QLatin1Char('"'), QLatin1String("%22"));
        return a;
    }

    // The line separator is missing here on purpose: it is below none of these limits and
    // AppendText writes it as a line break.
    static bool Unwritable(char16_t c) { return (c < 0x20 && c != '\t') || c == 0x7F || c == kObject || c == 0x2029; }

    static bool HasWritable(QStringView text)
    {
        return std::any_of(text.begin(), text.end(), [](QChar c) { return !Unwritable(c.unicode()); });
    }

    // The flag delim says that the output ends in a control word, which plain text would run into.
    // A tab followed by "a" comes out as the word tab, a space and the letter.
    static void AppendText(QString& out, QStringView text, bool& delim)
    {
        for (const QChar qc : text) {
            const char16_t c = qc.unicode();
            if (c == '\t') {
                out += QLatin1String("\\tab");
                delim = true;
                continue;
            }
            if (c == kLineBreak) {
                out += QLatin1String("\\line");
                delim = true;
                continue;
            }
            if (Unwritable(c))
                continue;
            // The backslash of the escape ends a control word by itself, so no space goes before
            // it.
            if (c == '\\' || c == '{' || c == '}') {
                out += QLatin1Char('\\');
                out += qc;
                delim = false;
                continue;
            }
            // "&" and "~" are escaped, so that no record marker can form.
            if (c == '&' || c == '~' || c >= 0x80) {
                // A character found in Windows-1252 is written as its byte, so é becomes hex e9
                // and "&" becomes 26. A negative result means the code page lacks it.
                const int b = c == 0xA0 || c >= 0x80 ? rtf::Windows1252Byte(c) : c;
                if (b >= 0) {
                    out += QLatin1String("\\'");
                    out += QLatin1Char(kHex[b >> 4]);
                    out += QLatin1Char(kHex[b & 0xF]);
                } else {
                    // RTF takes a signed 16-bit number: U+03A9 is written as 937 and U+FFFD as -3.
                    // Characters beyond 16 bits go out as their two surrogates, one escape each.
                    out += QLatin1String("\\u") + QString::number(static_cast<short>(c)) + QLatin1Char('?');
                }
                delim = false;
                continue;
            }
            if (delim) {
                // A reader swallows this one space as the end of the control word. Text that
                // itself begins with a space therefore needs two.
                out += QLatin1Char(' ');
                delim = false;
            }
            out += qc;
        }
    }

    void Picture(const QTextImageFormat& img)
    {
        // The format holds only a name; the picture itself is a resource of the document, as
        // DocumentSink::Image stores it.
        const QVariant res = doc_.resource(QTextDocument::ImageResource, QUrl(img.name()));
        QByteArray bytes;
        const char* blip = nullptr;
        if (res.userType() == QMetaType::QByteArray) {
            bytes = res.toByteArray();
            if (bytes.startsWith("\x89PNG\r\n\x1a\n"))
                blip = "\\pngblip";
            else if (bytes.startsWith("\xff\xd8"))
                blip = "\\jpegblip";
        }
        if (!blip) {
            // Another kind of picture (pasted, or in a format we do not
            // store): kept as PNG.
            QImage image = res.value<QImage>();
            if (image.isNull() && res.userType() == QMetaType::QByteArray)
                image.loadFromData(res.toByteArray());
            // Without a picture that can be decoded nothing is written at all, not even an empty
            // group.
            if (image.isNull())
                return;
            bytes.clear();
            QBuffer buf(&bytes);
            buf.open(QIODevice::WriteOnly);
            image.save(&buf, "PNG");
            blip = "\\pngblip";
        }
        QBuffer in(&bytes);
        in.open(QIODevice::ReadOnly);
        // Reads the size from the encoded data without decoding the whole picture. An unreadable
        // size comes back as -1 and is raised to 1 below.
        const QSize size = QImageReader(&in).size();
        const int w = std::max(size.width(), 1);
        const int h = std::max(size.height(), 1);
        // The goal is the size shown on the page, in twips: a picture of 400 pixels shown at 100
        // is written with picw400 and picwgoal1500.
        const double shownW = img.width() > 0 ? img.width() : w;
        const double shownH = img.height() > 0 ? img.height() : h;
        body_ += QStringLiteral("{\\pict%1\\picw%2\\pich%3\\picwgoal%4\\pichgoal%5")
                     .arg(QLatin1String(blip))
                     .arg(w)
                     .arg(h)
                     .arg(std::llround(shownW * 15))
                     .arg(std::llround(shownH * 15));
        for (qsizetype k = 0; k < bytes.size(); ++k) {
            // Breaks the line after every 64 bytes, or 128 digits. The break at k = 0 is needed as
            // well: it separates the goal height from the first hex digits, which could be read as
            // part of the number.
            if (k % 64 == 0)
                body_ += QLatin1String("\r\n");
            // Made unsigned first, because a byte of 0x80 or more could be negative as a char and
            // index outside kHex.
            const auto b = static_cast<unsigned char>(bytes[k]);
            body_ += QLatin1Char(kHex[b >> 4]);
            body_ += QLatin1Char(kHex[b & 0xF]);
        }
        body_ += QLatin1Char('}');
        delim_ = false;
    }

    const QTextDocument& doc_;
    const QFont def_;
    QString body_;
    std::vector<QString> fonts_;
    std::vector<QColor> colours_;
    bool delim_ = false;
    // No font has index -1 and no size is -1 half points, so the first format always writes both.
    // The colour and the styles start at RTF's own defaults and are written only when they change.
    int font_ = -1;
    int halfPoints_ = -1;
    int colour_ = 0;
    bool bold_ = false, italic_ = false, underline_ = false;
};

}  // namespace

// Looks only at the first characters, so text with anything before the opening brace, even a
// space, counts as plain.
bool IsRichText(const QString& stored) { return stored.startsWith(QLatin1String("{\\rtf")); }

void Read(const QString& stored, QTextDocument& doc, ReadReport* report)
{
    const bool undo = doc.isUndoRedoEnabled();
    // Loading must not become a step the user can undo. The caller's setting is put back at the
    // end.
    doc.setUndoRedoEnabled(false);
    doc.clear();
    if (report)
        report->dropped.clear();
    if (IsRichText(stored)) {
        DocumentSink sink(doc);
        // One edit for the whole read: otherwise every insertion lays out
        // its line again to keep the cursor's x position.
        QTextCursor edit(&doc);
        edit.beginEditBlock();
        // The edit block belongs to the document, so it also covers what the sink inserts through
        // its own cursor.
        rtf::Parse(stored, sink, report ? &report->dropped : nullptr);
        edit.endEditBlock();
    } else {
        QString text = stored;
        // The pair has to go first: replacing single returns before it would turn each pair into
        // two line breaks.
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        doc.setPlainText(text);
    }
    doc.setUndoRedoEnabled(undo);
}

// The document's own undo state and content stay untouched, as Writer only reads it.
QString Write(const QTextDocument& doc) { return Writer(doc).Run(); }

// Both kinds of text come out with CR LF line ends. Plain text is first brought to LF, so a mix
// such as "a", CR, "b", CR LF, "c" ends with exactly one pair between the letters.
QString PlainText(const QString& stored)
{
    if (IsRichText(stored)) {
        PlainSink sink;
        rtf::Parse(stored, sink, nullptr);
        return sink.out;
    }
    QString text = stored;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return text;
}

// Gives the lines that PlainSink gives for stored RTF: CR LF between blocks and for line breaks
// inside them, none after the last block, and no character for pictures or raw RTF.
QString PlainText(const QTextDocument& doc)
{
    QString out;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        if (block != doc.begin())
            out += QLatin1String("\r\n");
        for (const QChar c : block.text()) {
            if (c.unicode() == kLineBreak)
                out += QLatin1String("\r\n");
            else if (c.unicode() != kObject)
                out += c;
        }
    }
    return out;
}

}  // namespace cv::RichText
