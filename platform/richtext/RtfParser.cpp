/*
 * Reads RTF text in one pass and reports it to a Sink as text runs, pictures, raw objects and
 * paragraph ends. Run splits the text into braces, control words and characters, while a stack of
 * groups holds the format and destination in force. Characters meet in Char, where the destination
 * decides whether they become document text, table entries, picture data or nothing. Escaped bytes
 * wait in bytes_ until their character is whole, and text waits in run_ until its format changes.
 * Separators and list markers are held back until more content shows that they are needed.
 */
#include "RtfParser.h"

#include "RtfCodePage.h"

#include <algorithm>
#include <climits>
#include <string_view>
#include <unordered_map>

namespace cv::rtf {

namespace {

// What the characters of a group are used for. Nested groups inherit it, and ControlWord changes
// nothing in a Skip group, so Skip covers all that is nested in it until its closing brace.
enum class Dest : unsigned char { Normal, Skip, FontTable, ColourTable, ListText, Pn, Pict, Shape, ShapeName, ShapePicture, FieldInst };

// The order matters: ControlWord tests kw <= Kw::sv to recognise a destination inside a picture. A
// new destination goes before sv, any other word after it.
enum class Kw {
    // destinations
    fonttbl, colortbl, pict, object, nonshppict, shppict, pntext, listtext, pn, fldinst,
    skipDest, headerDest, footnoteDest, commentDest, drawingDest, shp, shpinst, sp, sn, sv,
    // document
    ansi, mac, pc, pca, ansicpg, deff, uc, u,
    // character
    plain, b, i, ul, ulnone, fs, f, cf, v,
    // paragraph
    pard, ql, qc, qr, qj, li, ri, fi, sb, sa, intbl, ls, pnlvlblt, pnNumbered,
    // text
    par, line, tab, page, cell, row, nestcell, nestrow, trowd, symbol,
    // pictures
    pngblip, jpegblip, otherblip, picw, pich, picwgoal, pichgoal, picscalex, picscaley, bin,
    // colour table
    red, green, blue,
    fcharset,
};

// Several spellings may share one Kw. The symbol is read only for Kw::symbol, whose words stand
// for a single character.
struct Word {
    Kw kw;
    char16_t symbol = 0;
};

// The table is built on the first call and then shared. Its keys are views of string literals,
// which live as long as the program; a name built at run time could not be added this way.
const std::unordered_map<std::u16string_view, Word>& Words()
{
    static const std::unordered_map<std::u16string_view, Word> words = [] {
        std::unordered_map<std::u16string_view, Word> w;
        auto add = [&w](std::u16string_view name, Kw kw, char16_t symbol = 0) { w.emplace(name, Word{kw, symbol}); };
        add(u"fonttbl", Kw::fonttbl);
        add(u"colortbl", Kw::colortbl);
        add(u"pict", Kw::pict);
        add(u"object", Kw::object);
        add(u"nonshppict", Kw::nonshppict);
        add(u"shppict", Kw::shppict);
        add(u"pntext", Kw::pntext);
        add(u"listtext", Kw::listtext);
        add(u"pn", Kw::pn);
        add(u"fldinst", Kw::fldinst);
        for (auto name : {u"info", u"stylesheet", u"revtbl", u"listtable", u"listoverridetable", u"ftnsep",
                          u"ftnsepc", u"ftncn", u"aftnsep", u"aftnsepc", u"aftncn", u"xe", u"tc", u"txe",
                          u"private", u"pgdsctbl", u"rsidtbl", u"template", u"filetbl", u"pntxta", u"pntxtb"})
            add(name, Kw::skipDest);
        for (auto name : {u"header", u"headerl", u"headerr", u"headerf", u"footer", u"footerl", u"footerr",
                          u"footerf"})
            add(name, Kw::headerDest);
        add(u"footnote", Kw::footnoteDest);
        for (auto name : {u"annotation", u"atnid", u"atnauthor", u"atndate", u"atnref"})
            add(name, Kw::commentDest);
        add(u"shp", Kw::shp);
        add(u"shpinst", Kw::shpinst);
        add(u"sp", Kw::sp);
        add(u"sn", Kw::sn);
        add(u"sv", Kw::sv);
        // \shprslt repeats a shape for readers that do not know \shp, so reading both would give
        // its content twice.
        add(u"shprslt", Kw::skipDest);
        add(u"do", Kw::drawingDest);
        add(u"ansi", Kw::ansi);
        add(u"mac", Kw::mac);
        add(u"pc", Kw::pc);
        add(u"pca", Kw::pca);
        add(u"ansicpg", Kw::ansicpg);
        add(u"deff", Kw::deff);
        add(u"uc", Kw::uc);
        add(u"u", Kw::u);
        add(u"plain", Kw::plain);
        add(u"b", Kw::b);
        add(u"i", Kw::i);
        for (auto name : {u"ul", u"uld", u"uldash", u"uldashd", u"uldashdd", u"uldb", u"ulhwave", u"ulldash",
                          u"ulth", u"ulthd", u"ulthdash", u"ulw", u"ulwave"})
            add(name, Kw::ul);
        add(u"ulnone", Kw::ulnone);
        add(u"fs", Kw::fs);
        add(u"f", Kw::f);
        add(u"cf", Kw::cf);
        add(u"v", Kw::v);
        add(u"pard", Kw::pard);
        add(u"ql", Kw::ql);
        add(u"qc", Kw::qc);
        add(u"qr", Kw::qr);
        add(u"qj", Kw::qj);
        add(u"li", Kw::li);
        add(u"ri", Kw::ri);
        add(u"fi", Kw::fi);
        add(u"sb", Kw::sb);
        add(u"sa", Kw::sa);
        add(u"intbl", Kw::intbl);
        add(u"ls", Kw::ls);
        add(u"pnlvlblt", Kw::pnlvlblt);
        for (auto name : {u"pnlvlbody", u"pnlvlcont", u"pnlvl", u"pndec", u"pnucltr", u"pnlcltr", u"pnucrm",
                          u"pnlcrm", u"pnord", u"pnordt", u"pncard"})
            add(name, Kw::pnNumbered);
        add(u"par", Kw::par);
        // Section and column breaks have no counterpart in the Sink calls made here, so they just
        // end the paragraph.
        add(u"sect", Kw::par);
        add(u"column", Kw::par);
        add(u"line", Kw::line);
        add(u"tab", Kw::tab);
        add(u"page", Kw::page);
        add(u"cell", Kw::cell);
        add(u"row", Kw::row);
        add(u"nestcell", Kw::nestcell);
        add(u"nestrow", Kw::nestrow);
        add(u"trowd", Kw::trowd);
        add(u"bullet", Kw::symbol, 0x2022);
        add(u"endash", Kw::symbol, 0x2013);
        add(u"emdash", Kw::symbol, 0x2014);
        add(u"lquote", Kw::symbol, 0x2018);
        add(u"rquote", Kw::symbol, 0x2019);
        add(u"ldblquote", Kw::symbol, 0x201C);
        add(u"rdblquote", Kw::symbol, 0x201D);
        add(u"enspace", Kw::symbol, 0x2002);
        add(u"emspace", Kw::symbol, 0x2003);
        add(u"qmspace", Kw::symbol, 0x2005);
        add(u"pngblip", Kw::pngblip);
        add(u"jpegblip", Kw::jpegblip);
        for (auto name : {u"emfblip", u"wmetafile", u"macpict", u"pmmetafile", u"dibitmap", u"wbitmap"})
            add(name, Kw::otherblip);
        add(u"picw", Kw::picw);
        add(u"pich", Kw::pich);
        add(u"picwgoal", Kw::picwgoal);
        add(u"pichgoal", Kw::pichgoal);
        add(u"picscalex", Kw::picscalex);
        add(u"picscaley", Kw::picscaley);
        add(u"bin", Kw::bin);
        add(u"red", Kw::red);
        add(u"green", Kw::green);
        add(u"blue", Kw::blue);
        add(u"fcharset", Kw::fcharset);
        return w;
    }();
    return words;
}

// The hidden flag is left out on purpose of this test: Char drops hidden characters before it
// compares formats, so they never split a run.
bool operator==(const CharState& a, const CharState& b)
{
    return a.font == b.font && a.halfPoints == b.halfPoints && a.bold == b.bold && a.italic == b.italic &&
           a.underline == b.underline && a.colour == b.colour && a.link == b.link;
}

struct Group {
    CharState c;
    ParaState p;
    Dest dest = Dest::Normal;
    int uc = 1;
};

struct FontEntry {
    QString name;
    int codePage = 0;  // 0: the document's page
    // Makes any single list-marker character in this font count as a bullet, even a letter.
    bool symbolic = false;
};

bool IsLetter(char16_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char16_t c) { return c >= '0' && c <= '9'; }
// Gives -1 for a character that is no hex digit; Control ends an escape there and Char passes over
// it in picture data.
int HexValue(char16_t c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

const char kHex[] = "0123456789abcdef";

class Parser {
public:
    // Only a pointer to the text is kept, so the string must outlive the parser. The group pushed
    // here is the base of the stack: CloseGroup never pops it, so Top() always has something to
    // return.
    Parser(const QString& text, Sink& sink, QStringList* dropped)
        : s_(reinterpret_cast<const char16_t*>(text.constData())), n_(text.size()), sink_(sink), dropped_(dropped)
    {
        stack_.reserve(64);
        stack_.push_back(Group{});
    }

    void Run()
    {
        const bool rooted = n_ > 0 && s_[0] == '{';
        while (i_ < n_) {
            const char16_t ch = s_[i_];
            if (ch == '{') {
                ++i_;
                OpenGroup();
            } else if (ch == '}') {
                ++i_;
                CloseGroup();
                // A document that opens with a group ends where that group
                // closes: what follows (bytes left after it, another
                // document) is not its text.
                if (rooted && stack_.size() == 1)
                    break;
            } else if (ch == '\\') {
                Control();
            } else if (ch == '\r' || ch == '\n') {
                // A bare line break is no text in RTF. It neither flushes bytes_ nor uses up a
                // fallback character, so a two-byte character split over two lines still decodes
                // as one.
                ++i_;
                if (capturing_) {
                    capture_ += QChar(ch);
                    captureAfterWord_ = false;
                }
            } else {
                ++i_;
                if (ucSkip_ > 0) {
                    --ucSkip_;
                    continue;
                }
                // Escaped bytes read earlier must become text before this character does, or the
                // two would change places.
                FlushBytes();
                if (capturing_)
                    CaptureChar(ch);
                Char(ch);
            }
        }
        // Cut text may leave groups open. Closing them one by one finishes a capture or font entry
        // still in progress, as their own braces would have done.
        while (stack_.size() > 1)
            CloseGroup();
        FlushBytes();
        FlushRun();
        // A last paragraph without a \par after it is still reported, also when it holds nothing
        // but a list marker.
        if (paraHasContent_ || !listText_.isEmpty())
            EndParagraph();
    }

private:
    Group& Top() { return stack_.back(); }

    void OpenGroup()
    {
        FlushBytes();
        ucSkip_ = 0;
        if (capturing_) {
            capture_ += QLatin1Char('{');
            captureAfterWord_ = false;
        }
        stack_.push_back(stack_.back());
        groupStart_ = true;
    }

    // The work is done while the closing group is still on the stack: the flush sends its bytes to
    // its own destination, and the capture, font, shape and field steps read its state. The pop
    // comes last.
    void CloseGroup()
    {
        FlushBytes();
        ucSkip_ = 0;
        groupStart_ = false;
        ignorable_ = false;
        if (stack_.size() <= 1)
            return;  // a stray closing brace
        if (capturing_) {
            capture_ += QLatin1Char('}');
            captureAfterWord_ = false;
        }
        // The depth test lets braces nested in the captured group pass; only the brace of the
        // group that started the capture ends it.
        if (capturing_ && stack_.size() == captureDepth_)
            FinishCapture();
        Group& closing = stack_.back();
        // Catches a font name that had no ";" after it. When there was one, CommitFont has already
        // emptied fontName_ and nothing is stored twice.
        if (closing.dest == Dest::FontTable && !fontName_.isEmpty())
            CommitFont();
        // Groups inside a shape inherit Dest::Shape, so the depth picks out the shape's own brace.
        // By then a picture in it has set shapeHasPicture_, and only a shape without one is
        // reported.
        if (closing.dest == Dest::Shape && stack_.size() == shapeDepth_ && !shapeHasPicture_)
            Drop(QStringLiteral("drawings"));
        // Nested groups of an instruction are FieldInst too; the test on the parent waits for the
        // outermost one, when the instruction is complete.
        if (closing.dest == Dest::FieldInst && stack_[stack_.size() - 2].dest != Dest::FieldInst) {
            // The field's group holds its result next: the result's text
            // carries the address.
            const QString target = HyperlinkTarget(fieldInst_);
            fieldInst_.clear();
            if (!target.isEmpty()) {
                links_.push_back(target);
                // The link goes to the enclosing group, so the result group opened next copies it
                // and it ends with the field. The number is one-based, with 0 for no link: the
                // first address makes links_.size() 1, and Resolve reads links_[0].
                stack_[stack_.size() - 2].c.link = static_cast<int>(links_.size());
            }
        }
        stack_.pop_back();
    }

    // Reads one backslash sequence in one of three forms: a word with an optional number, a \'hh
    // byte, or a single symbol. Each path moves i_ past what it read, since Run does not do so for
    // a backslash. A lone backslash at the end is consumed and ignored.
    void Control()
    {
        const qsizetype start = i_;
        if (i_ + 1 >= n_) {
            ++i_;
            return;
        }
        const char16_t c = s_[i_ + 1];
        if (IsLetter(c)) {
            qsizetype j = i_ + 1;
            while (j < n_ && IsLetter(s_[j]))
                ++j;
            const std::u16string_view name(s_ + i_ + 1, static_cast<size_t>(j - i_ - 1));
            bool negative = false;
            bool has = false;
            long long v = 0;
            // A minus belongs to the number only when a digit follows; in "\b-x" the word is \b
            // and "-x" is text.
            if (j + 1 < n_ && s_[j] == '-' && IsDigit(s_[j + 1])) {
                negative = true;
                ++j;
            }
            while (j < n_ && IsDigit(s_[j])) {
                has = true;
                // Once the value reaches ten billion, further digits are read but not added. It
                // therefore stays below 10^11, far from overflowing, and the clamp below brings it
                // into int range.
                if (v < 10000000000LL)
                    v = v * 10 + (s_[j] - '0');
                ++j;
            }
            // One blank after a word is its delimiter and is swallowed; a second blank is text.
            if (j < n_ && s_[j] == ' ')
                ++j;
            i_ = j;
            if (negative)
                v = -v;
            const int param = static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
            ControlWord(name, has, param, start);
            return;
        }
        if (c == '\'') {
            int value = 0;
            int digits = 0;
            qsizetype j = i_ + 2;
            while (digits < 2 && j < n_ && HexValue(s_[j]) >= 0) {
                value = value * 16 + HexValue(s_[j]);
                ++digits;
                ++j;
            }
            i_ = j;
            groupStart_ = false;
            if (ucSkip_ > 0) {
                --ucSkip_;
                return;
            }
            if (digits < 2)
                return;  // a cut escape: nothing to read
            if (capturing_) {
                capture_ += QStringView(s_ + start, j - start);
                captureAfterWord_ = false;
            }
            Byte(static_cast<char>(value));
            return;
        }
        i_ += 2;
        groupStart_ = false;
        // The mark says that the next control word may be ignored with its whole group.
        // ControlWord takes the flag over and clears it.
        if (c == '*') {
            ignorable_ = true;
            if (capturing_) {
                capture_ += QLatin1String("\\*");
                captureAfterWord_ = false;
            }
            return;
        }
        if (ucSkip_ > 0) {
            --ucSkip_;
            return;
        }
        FlushBytes();
        if (capturing_) {
            // A symbol that is not copied leaves the size unchanged, so captureAfterWord_ stays
            // set. In "\pard\&5" the "\&" is left out, and CaptureChar then writes "\pard 5" and
            // not "\pard5", which would be a word with a number.
            const qsizetype before = capture_.size();
            if (c == '~')
                capture_ += QLatin1String("\\'a0");
            else if (c == '\r' || c == '\n')
                capture_ += QLatin1String("\\par ");
            else if (c == '\\' || c == '{' || c == '}' || c == '-' || c == '_' || c == ':' || c == '|')
                capture_ += QStringView(s_ + start, 2);
            if (capture_.size() != before)
                captureAfterWord_ = false;
        }
        switch (c) {
        case '\\':
        case '{':
        case '}': Char(c); break;
        case '~': Char(0x00A0); break;
        case '_': Char(0x2011); break;
        case '\r':
        case '\n': Paragraph(false); break;
        default: break;  // \- \: \| and unknown symbols show nothing
        }
    }

    // Works in stages whose order counts: binary data, fallback skipping, copying into a capture,
    // then groups being skipped. After that, the first switch handles words that set a
    // destination, the second reads a word as the current destination needs it, and the last
    // changes document state or adds text.
    void ControlWord(std::u16string_view name, bool has, int param, qsizetype start)
    {
        const bool ignorable = ignorable_;
        groupStart_ = false;
        ignorable_ = false;
        const auto& words = Words();
        const auto it = words.find(name);
        const bool known = it != words.end();
        const Kw kw = known ? it->second.kw : Kw::skipDest;

        // This must come before any return: the data after \bin may hold braces and backslashes,
        // which would be parsed as RTF if it were not stepped over, even in a skipped group.
        if (known && kw == Kw::bin) {
            Binary(has ? param : 0);
            return;
        }
        if (ucSkip_ > 0) {
            --ucSkip_;
            return;
        }
        FlushBytes();
        // The copy is made before the Skip test because an \object group is itself set to Skip
        // while it is being captured.
        if (capturing_) {
            capture_ += QStringView(s_ + start, i_ - start);
            captureAfterWord_ = s_[i_ - 1] != ' ';
        }

        Group& g = Top();
        if (g.dest == Dest::Skip)
            return;
        // An unknown word after \* hides its group, while one without \* is just passed over:
        // {\*\foo text} gives nothing, {\foo text} gives "text".
        if (ignorable && !known) {
            g.dest = Dest::Skip;
            return;
        }
        if (!known)
            return;
        if (g.dest == Dest::Pict && kw <= Kw::sv) {
            // Nothing inside a picture's group is a table or text of the
            // document.
            g.dest = Dest::Skip;
            return;
        }
        switch (kw) {
        case Kw::fonttbl: g.dest = Dest::FontTable; fontNumber_ = -1; fontName_.clear(); fontCodePage_ = 0; return;
        case Kw::colortbl: g.dest = Dest::ColourTable; red_ = green_ = blue_ = -1; return;
        // Only a shape standing in ordinary text is followed, since shapeDepth_ and
        // shapeHasPicture_ have room for one shape at a time. A shape nested in another is
        // skipped.
        case Kw::shp:
            if (g.dest != Dest::Normal) {
                g.dest = Dest::Skip;
                return;
            }
            g.dest = Dest::Shape;
            shapeDepth_ = stack_.size();
            shapeHasPicture_ = false;
            return;
        case Kw::shpinst:
        case Kw::sp: return;
        // A property's name and value are sibling groups, name first. Char collects the name in
        // shapeName_, which outlives its group and is there when \sv needs it.
        case Kw::sn:
            if (g.dest == Dest::Shape) {
                g.dest = Dest::ShapeName;
                shapeName_.clear();
            }
            return;
        case Kw::sv:
            // A picture shape shows its "pib" property; other values are
            // settings of the shape.
            if (g.dest == Dest::Shape)
                g.dest = shapeName_ == QLatin1String("pib") ? Dest::ShapePicture : Dest::Skip;
            return;
        // A picture is both copied as RTF and decoded to bytes while it is read; FinishCapture
        // then chooses which of the two to hand over. Hidden pictures, and those in any
        // destination other than text or a shape's picture, are skipped.
        case Kw::pict:
            if ((g.dest != Dest::Normal && g.dest != Dest::ShapePicture) || capturing_ || g.c.hidden) {
                g.dest = Dest::Skip;
                return;
            }
            g.dest = Dest::Pict;
            StartCapture(start, true);
            pictKind_ = 0;
            pictData_.clear();
            pictNibble_ = -1;
            picW_ = picH_ = picWGoal_ = picHGoal_ = 0;
            picScaleX_ = picScaleY_ = 100;
            return;
        case Kw::object:
            // The group is kept as raw RTF. Setting it to Skip as well stops the visible result
            // stored inside it from being read a second time as text.
            if (g.dest == Dest::Normal && !capturing_ && !g.c.hidden)
                StartCapture(start, false);
            g.dest = Dest::Skip;
            return;
        // This group holds a second copy of a picture for readers that do not know \shppict;
        // reading it would show the picture twice.
        case Kw::nonshppict: g.dest = Dest::Skip; return;
        case Kw::shppict: return;
        case Kw::pntext:
        case Kw::listtext:
            // The marker is collected apart from the text, because whether it is a bullet or
            // numbering is known only when BeginContent runs.
            g.dest = g.dest == Dest::Normal ? Dest::ListText : Dest::Skip;
            return;
        case Kw::pn:
            // The list type must outlast the \pn group, so it is set on the group around it. With
            // four groups on the stack, \pn is at index 3 and its owner at index 2. A repeated \pn
            // in a nested group keeps the first owner.
            if (g.dest != Dest::Pn)
                pnOwner_ = stack_.size() >= 2 ? stack_.size() - 2 : 0;
            g.dest = Dest::Pn;
            return;
        case Kw::fldinst:
            // A field's instruction: a HYPERLINK's address is kept for the
            // field's result; other fields keep only the result they show.
            if (g.dest == Dest::Normal && !capturing_) {
                g.dest = Dest::FieldInst;
                fieldInst_.clear();
            } else {
                g.dest = Dest::Skip;
            }
            return;
        case Kw::skipDest: g.dest = Dest::Skip; return;
        case Kw::headerDest: Drop(QStringLiteral("headers and footers")); g.dest = Dest::Skip; return;
        case Kw::footnoteDest: Drop(QStringLiteral("footnotes")); g.dest = Dest::Skip; return;
        case Kw::commentDest: Drop(QStringLiteral("comments")); g.dest = Dest::Skip; return;
        case Kw::drawingDest: Drop(QStringLiteral("drawings")); g.dest = Dest::Skip; return;
        default: break;
        }

        switch (g.dest) {
        case Dest::FieldInst:
            if (kw == Kw::u)
                Unicode(has ? param : 0);
            return;
        case Dest::FontTable:
            if (kw == Kw::f) {
                // A new \f starts the next entry, so a name still waiting for its ";" is stored
                // under the old number first.
                if (!fontName_.isEmpty())
                    CommitFont();
                fontNumber_ = param;
                fontCodePage_ = 0;
                fontSymbolic_ = false;
            } else if (kw == Kw::fcharset) {
                fontCodePage_ = CodePageOfCharset(param);
                fontSymbolic_ = param == 2;
            } else if (kw == Kw::u) {
                Unicode(param);
            }
            return;
        case Dest::ColourTable:
            if (kw == Kw::red)
                red_ = std::clamp(param, 0, 255);
            else if (kw == Kw::green)
                green_ = std::clamp(param, 0, 255);
            else if (kw == Kw::blue)
                blue_ = std::clamp(param, 0, 255);
            return;
        case Dest::Pn:
            if (pnOwner_ >= stack_.size())
                return;
            // pn is 1 for a bullet and 2 for numbering. A bullet wins whichever word comes first:
            // it overwrites 2, and numbering never overwrites 1.
            if (kw == Kw::pnlvlblt)
                stack_[pnOwner_].p.pn = 1;
            else if (kw == Kw::pnNumbered && stack_[pnOwner_].p.pn != 1)
                stack_[pnOwner_].p.pn = 2;
            return;
        case Dest::Shape:
        case Dest::ShapeName:
        case Dest::ShapePicture: return;
        case Dest::Pict:
            switch (kw) {
            case Kw::pngblip: pictKind_ = 1; break;
            case Kw::jpegblip: pictKind_ = 2; break;
            case Kw::otherblip: pictKind_ = 3; break;
            case Kw::picw: picW_ = param; break;
            case Kw::pich: picH_ = param; break;
            case Kw::picwgoal: picWGoal_ = param; break;
            case Kw::pichgoal: picHGoal_ = param; break;
            case Kw::picscalex: picScaleX_ = param; break;
            case Kw::picscaley: picScaleY_ = param; break;
            default: break;
            }
            return;
        default: break;
        }

        CharState& c = g.c;
        ParaState& p = g.p;
        switch (kw) {
        case Kw::ansi: codePage_ = 1252; break;
        case Kw::mac: codePage_ = 10000; break;
        case Kw::pc: codePage_ = 437; break;
        case Kw::pca: codePage_ = 850; break;
        case Kw::ansicpg: codePage_ = param > 0 ? param : 1252; break;
        case Kw::deff: defaultFont_ = param; break;
        case Kw::uc: g.uc = std::clamp(has ? param : 1, 0, 16); break;
        case Kw::u: Unicode(has ? param : 0); break;
        case Kw::plain: {
            const int link = c.link;  // a format reset inside a link's text keeps the link
            c = CharState{};
            c.link = link;
            break;
        }
        case Kw::b: c.bold = !has || param != 0; break;
        case Kw::i: c.italic = !has || param != 0; break;
        case Kw::ul: c.underline = !has || param != 0; break;
        case Kw::ulnone: c.underline = false; break;
        // Sizes are in half points: a missing number gives 24, which Resolve turns into 12 points,
        // and the limits 2 and 3276 stand for 1 and 1638 points.
        case Kw::fs: c.halfPoints = std::clamp(has ? param : 24, 2, 3276); break;
        case Kw::f: c.font = param; break;
        case Kw::cf: c.colour = std::max(param, 0); break;
        case Kw::v: c.hidden = !has || param != 0; break;
        case Kw::pard: p = ParaState{}; break;
        case Kw::ql: p.align = Align::Left; break;
        case Kw::qc: p.align = Align::Centre; break;
        case Kw::qr: p.align = Align::Right; break;
        case Kw::qj: p.align = Align::Justify; break;
        case Kw::li: p.li = param; break;
        case Kw::ri: p.ri = param; break;
        case Kw::fi: p.fi = param; break;
        case Kw::sb: p.sb = param; break;
        case Kw::sa: p.sa = param; break;
        case Kw::intbl: p.inTable = true; break;
        // Kept at 1 or more, because BeginContent and EndParagraph take ls > 0 to mean that the
        // paragraph is in a list.
        case Kw::ls: p.ls = std::max(param, 1); break;
        case Kw::par: Paragraph(false); break;
        case Kw::page: Paragraph(true); break;
        // A line break stays inside the paragraph as U+2028. U+2029, the paragraph separator, is
        // refused by Char.
        case Kw::line: Char(0x2028); break;
        case Kw::tab: Char('\t'); break;
        case Kw::symbol: Char(it->second.symbol); break;
        case Kw::cell:
        case Kw::nestcell: Cell(); break;
        // A row becomes one paragraph with tabs between its cells. "a\cell b\cell\row" gives "a",
        // a tab and "b"; the tab owed after the last cell is cancelled here.
        case Kw::row: pendingCellTab_ = false; pendingSpace_ = false; EndParagraph(); break;
        // A nested row does not end the outer row's paragraph; a blank will separate it from what
        // follows, if anything does.
        case Kw::nestrow: pendingCellTab_ = false; pendingSpace_ = paraHasContent_; break;
        case Kw::trowd: Drop(QStringLiteral("table layout")); break;
        default: break;
        }
    }

    void Drop(const QString& what)
    {
        if (dropped_ && !dropped_->contains(what))
            dropped_->append(what);
    }

    void StartCapture(qsizetype wordStart, bool pict)
    {
        capturing_ = true;
        captureIsPict_ = pict;
        // Remembers the level of the group being captured, so that CloseGroup can tell its brace
        // from nested ones.
        captureDepth_ = stack_.size();
        // The copy starts at the control word itself, so a \* read just before it is not part of
        // what is kept.
        capture_ = QLatin1Char('{');
        capture_ += QStringView(s_ + wordStart, i_ - wordStart);
        captureAfterWord_ = s_[i_ - 1] != ' ';
    }

    void FinishCapture()
    {
        capturing_ = false;
        FlushRun();
        // PNG and JPEG data that start with the right signature go out as a Picture. Other kinds,
        // and data that fails the check, go to the sink as the captured RTF.
        if (captureIsPict_ && (pictKind_ == 1 || pictKind_ == 2) && ValidPicture()) {
            Picture pic;
            pic.data = pictData_;
            // Goal sizes are already in twips. Without one, the pixel size is used at 96 dpi,
            // where a pixel is 1440 / 96 = 15 twips: a width of 200 at a scale of 50 gives 3000,
            // then 1500 twips.
            const int w = picWGoal_ > 0 ? picWGoal_ : picW_ * 15;
            const int h = picHGoal_ > 0 ? picHGoal_ : picH_ * 15;
            pic.widthTwips = static_cast<int>(std::clamp<long long>(1LL * w * std::max(picScaleX_, 1) / 100, 0, 1 << 24));
            pic.heightTwips = static_cast<int>(std::clamp<long long>(1LL * h * std::max(picScaleY_, 1) / 100, 0, 1 << 24));
            BeginContent();
            // The format comes from the group around the picture, not from the picture's own: with
            // captureDepth_ at 3, the picture is at index 2 and its surroundings at index 1.
            sink_.Image(pic, Resolve(stack_[captureDepth_ - 2].c));
            shapeHasPicture_ = true;
        } else {
            BeginContent();
            sink_.Raw(capture_, Resolve(stack_[captureDepth_ - 2].c));
            // An object kept as raw RTF counts as shown too, so the enclosing shape is not
            // reported as dropped.
            shapeHasPicture_ = true;
        }
        capture_.clear();
        pictData_.clear();
    }

    // Compares the first bytes with the PNG or JPEG signature. The caller has already limited the
    // kind to 1 or 2, so anything but 1 is tested as JPEG.
    bool ValidPicture() const
    {
        if (pictKind_ == 1)
            return pictData_.startsWith("\x89PNG\r\n\x1a\n");
        return pictData_.startsWith("\xff\xd8");
    }

    void Binary(int count)
    {
        // A negative count reads nothing and one that is too large stops at the end of the text,
        // so i_ never passes n_.
        const qsizetype len = std::clamp<qsizetype>(count, 0, n_ - i_);
        const char16_t* data = s_ + i_;
        i_ += len;
        // The word and its data together use up one fallback character.
        if (ucSkip_ > 0) {
            --ucSkip_;
            return;
        }
        FlushBytes();
        if (Top().dest == Dest::Pict)
            for (qsizetype k = 0; k < len; ++k)
                pictData_.append(static_cast<char>(data[k] & 0xFF));
        if (capturing_) {
            // Binary data is kept as hex: the same bytes, in ASCII.
            capture_ += QLatin1Char(' ');
            captureAfterWord_ = false;
            // Each character carries one byte in its low eight bits: 0xA5 is written as "a5". The
            // \bin word is not copied, as hex digits need no byte count.
            for (qsizetype k = 0; k < len; ++k) {
                capture_ += QLatin1Char(kHex[(data[k] >> 4) & 0xF]);
                capture_ += QLatin1Char(kHex[data[k] & 0xF]);
            }
        }
    }

    void CaptureChar(char16_t ch)
    {
        // A kept object is written back as it was read, but in ASCII and
        // without the two characters that stored text must not hold. A
        // control word whose delimiter was a dropped symbol gets a blank, so
        // it does not run on into the text.
        if (captureAfterWord_ && (IsLetter(ch) || IsDigit(ch) || ch == '-' || ch == ' '))
            capture_ += QLatin1Char(' ');
        captureAfterWord_ = false;
        if (ch == '&')
            capture_ += QLatin1String("\\'26");
        else if (ch == '~')
            capture_ += QLatin1String("\\'7e");
        else if (ch < 0x80)
            capture_ += QChar(ch);
        else
            capture_ += QLatin1String("\\u") + QString::number(static_cast<short>(ch)) + QLatin1Char('?');
    }

    void Unicode(int value)
    {
        // Written as a signed 16-bit number; anything outside is no character.
        const int skip = Top().uc;
        if (value >= -32768 && value <= 65535 && value != 0)
            Char(static_cast<char16_t>(value & 0xFFFF));
        // Set also when the value was refused, so its fallback is dropped with it.
        ucSkip_ = skip;
    }

    // Inside the font table, names are read in the page of the entry being defined; elsewhere the
    // current font decides. Both fall back to the document's page when no page is known.
    int CurrentCodePage()
    {
        const Group& g = Top();
        if (g.dest == Dest::FontTable)
            return fontCodePage_ > 0 ? fontCodePage_ : codePage_;
        const FontEntry* f = Font(g.c.font);
        return f && f->codePage > 0 ? f->codePage : codePage_;
    }

    const FontEntry* Font(int number)
    {
        // A negative number stands for the document's default font. An undefined font gives null,
        // and callers then go on without a name or code page.
        const int n = number >= 0 ? number : defaultFont_;
        if (n == cachedFontNumber_ && cachedFont_)
            return cachedFont_;
        const auto it = fonts_.find(n);
        cachedFontNumber_ = n;
        cachedFont_ = it == fonts_.end() ? nullptr : &it->second;
        return cachedFont_;
    }

    void Byte(char b)
    {
        const int cp = CurrentCodePage();
        // Bytes are gathered so that a multi-byte character is decoded whole: \'82\'a0 in page 932
        // is the one character U+3042. A change of page flushes first, because the waiting bytes
        // belong to the old one.
        if (!bytes_.isEmpty() && cp != bytesCodePage_)
            FlushBytes();
        bytesCodePage_ = cp;
        bytes_.append(b);
    }

    // The decoded characters go through Char and so take the format and destination on top of the
    // stack now. Callers must therefore flush before they change either.
    void FlushBytes()
    {
        if (bytes_.isEmpty())
            return;
        const QString text = decoder_.Decode(bytesCodePage_, bytes_);
        bytes_.clear();
        for (const QChar ch : text)
            Char(ch.unicode());
    }

    void Char(char16_t ch)
    {
        Group& g = Top();
        switch (g.dest) {
        case Dest::Normal:
            // Control characters and stray object marks are no text.
            if (g.c.hidden || (ch < 0x20 && ch != '\t') || ch == 0x7F || ch == 0xFFFC || ch == 0x2029)
                return;
            // A run holds text of one format. When the format differs, the finished run goes to
            // the sink and a new one starts.
            if (!runOpen_ || !(runState_ == g.c)) {
                FlushRun();
                runState_ = g.c;
                runOpen_ = true;
            }
            // This comes before the character is added, so that list numbering or an owed
            // separator stands in front of it.
            if (!paraHasContent_ || pendingCellTab_ || pendingSpace_)
                BeginContent();
            run_ += QChar(ch);
            return;
        case Dest::FontTable:
            if (ch == ';')
                CommitFont();
            else
                fontName_ += QChar(ch);
            return;
        case Dest::ColourTable:
            if (ch == ';') {
                // An entry with no components is stored as an invalid colour, to keep the
                // numbering. In "{\colortbl;\red255;}" the first ";" fills index 0 and red gets
                // index 1, which is what \cf1 asks for.
                colours_.push_back(red_ < 0 && green_ < 0 && blue_ < 0
                                       ? QColor()
                                       : QColor(std::max(red_, 0), std::max(green_, 0), std::max(blue_, 0)));
                red_ = green_ = blue_ = -1;
            }
            return;
        case Dest::ListText:
            if (!g.c.hidden) {
                listText_ += QChar(ch);
                const FontEntry* f = Font(g.c.font);
                listTextSymbolic_ = listTextSymbolic_ || (f && f->symbolic);
            }
            return;
        case Dest::Pict: {
            const int h = HexValue(ch);
            if (h < 0)
                return;
            // Two hex digits make a byte, and the first waits in pictNibble_: "8" then "9" gives 8
            // * 16 + 9 = 137, or 0x89. Blanks between digits do no harm.
            if (pictNibble_ < 0) {
                pictNibble_ = h;
            } else {
                pictData_.append(static_cast<char>(pictNibble_ * 16 + h));
                pictNibble_ = -1;
            }
            return;
        }
        case Dest::ShapeName:
            // Names and field instructions are cut at a fixed length, so broken input cannot make
            // them grow without limit.
            if (shapeName_.size() < 64)
                shapeName_ += QChar(ch);
            return;
        case Dest::FieldInst:
            if (fieldInst_.size() < 8192)
                fieldInst_ += QChar(ch);
            return;
        case Dest::Skip:
        case Dest::Pn:
        case Dest::Shape:
        case Dest::ShapePicture: return;
        }
    }

    void CommitFont()
    {
        QString name;
        for (const QChar c : fontName_)
            if (c.unicode() >= 0x20 && c.unicode() != 0x7F && c.unicode() != 0xFFFC && c.unicode() != 0x2029)
                name += c;
        name = name.trimmed();
        // Emptying the name marks the entry as done for the checks in CloseGroup and ControlWord.
        fontName_.clear();
        if (fontNumber_ < 0 && name.isEmpty())
            return;
        FontEntry e;
        e.name = name;
        e.codePage = fontCodePage_;
        e.symbolic = fontSymbolic_ || name.contains(QLatin1String("Symbol"), Qt::CaseInsensitive) ||
                     name.contains(QLatin1String("Wingdings"), Qt::CaseInsensitive);
        fonts_[fontNumber_] = e;
        // The cached lookup may concern the number just stored, so it is forgotten and the next
        // Font call searches again.
        cachedFont_ = nullptr;
        cachedFontNumber_ = INT_MIN;
    }

    // Turns the numbers in a CharState into a font name, colour and address. A number with no
    // entry leaves that field at its default, as do colour 0 and link 0.
    Format Resolve(const CharState& c)
    {
        Format f;
        if (const FontEntry* e = Font(c.font))
            f.fontName = e->name;
        f.points = c.halfPoints / 2.0;
        f.bold = c.bold;
        f.italic = c.italic;
        f.underline = c.underline;
        if (c.colour > 0 && static_cast<size_t>(c.colour) < colours_.size())
            f.colour = colours_[static_cast<size_t>(c.colour)];
        if (c.link > 0 && static_cast<size_t>(c.link) <= links_.size())
            f.link = links_[static_cast<size_t>(c.link - 1)];
        return f;
    }

    // The address of a HYPERLINK instruction (HYPERLINK "http://x", or
    // HYPERLINK \l "mark" for a place in the document, kept as "#mark"),
    // empty for any other field.
    static QString HyperlinkTarget(const QString& instruction)
    {
        // The instruction is split at blanks, with quoted parts kept whole and their quotes
        // removed. HYPERLINK "a.htm" \l "m" gives four words and the result "a.htm#m".
        QStringList words;
        const QString text = instruction.trimmed();
        for (qsizetype k = 0; k < text.size();) {
            while (k < text.size() && text.at(k).isSpace())
                ++k;
            if (k >= text.size())
                break;
            QString word;
            if (text.at(k) == QLatin1Char('"')) {
                ++k;
                while (k < text.size() && text.at(k) != QLatin1Char('"'))
                    word += text.at(k++);
                // Steps over the closing quote; when that is missing, k goes past the end and the
                // loop conditions stop.
                ++k;
            } else {
                while (k < text.size() && !text.at(k).isSpace())
                    word += text.at(k++);
            }
            words << word;
        }
        if (words.isEmpty() || words.front().compare(QLatin1String("HYPERLINK"), Qt::CaseInsensitive) != 0)
            return {};
        QString address;
        QString place;
        for (qsizetype k = 1; k < words.size(); ++k) {
            const QString& w = words[k];
            if (w.startsWith(QLatin1Char('\\'))) {
                // Switches: \l names a place in the document; the values
                // of \o (a tip) and \t (a frame) are no address.
                const QString sw = w.mid(1).toLower();
                if (sw == QLatin1String("l") && k + 1 < words.size())
                    place = words[++k];
                else if ((sw == QLatin1String("o") || sw == QLatin1String("t")) && k + 1 < words.size())
                    ++k;
                continue;
            }
            // The first word that is neither a switch nor a switch's value is the address; later
            // ones are ignored.
            if (address.isEmpty())
                address = w;
        }
        if (!place.isEmpty())
            address += QLatin1Char('#') + place;
        return address.trimmed();
    }

    void FlushRun()
    {
        if (!run_.isEmpty())
            sink_.Text(run_, Resolve(runState_));
        run_.clear();
        runOpen_ = false;
    }

    // Tells a bullet from numbering by the marker's text. An empty marker counts as a bullet, as
    // does a single sign, a character of a symbol font, or "o", which is often used as a hollow
    // bullet. "1." has two characters and is numbering.
    bool IsBulletMark() const
    {
        QString mark = listText_;
        mark.remove(QLatin1Char('\t'));
        mark = mark.trimmed();
        if (mark.isEmpty())
            return true;
        if (mark.size() != 1)
            return false;
        const QChar c = mark.at(0);
        return listTextSymbolic_ || !c.isLetterOrNumber() || c == QLatin1Char('o');
    }

    // The paragraph's first content: decides its bullet and puts numbering
    // that is not a bullet in front of it as text.
    void BeginContent()
    {
        if (!paraHasContent_) {
            paraHasContent_ = true;
            const ParaState& p = Top().p;
            // The older \pn setting decides when there is one; with pn at 0, a list paragraph is
            // judged by its marker. For \ls1 with the marker "1." and a tab, bullet_ is false and
            // the marker goes into the text; a bullet's marker is discarded.
            bullet_ = p.pn == 1 || (p.pn == 0 && p.ls > 0 && IsBulletMark());
            if (!bullet_ && !listText_.isEmpty()) {
                const QString text = listText_;
                listText_.clear();
                EmitPlain(text);
            }
            listText_.clear();
        }
        if (pendingCellTab_ || pendingSpace_) {
            // When both are owed, the cell's tab takes the place of the blank.
            const char16_t sep = pendingCellTab_ ? u'\t' : u' ';
            pendingCellTab_ = pendingSpace_ = false;
            EmitPlain(QString(QChar(sep)));
        }
    }

    // Adds text to the run without going through Char, which would call BeginContent again.
    // Neither the hidden flag nor the control-character filter applies here.
    void EmitPlain(const QString& text)
    {
        const CharState c = Top().c;
        if (!runOpen_ || !(runState_ == c)) {
            FlushRun();
            runState_ = c;
            runOpen_ = true;
        }
        run_ += text;
    }

    void Cell()
    {
        // A tab still owed means that the cell just ended was empty, so its tab is written now:
        // "a\cell\cell c" gives "a", two tabs and "c". The flag is cleared first, or BeginContent
        // would write a tab as well.
        if (pendingCellTab_) {
            pendingCellTab_ = false;
            BeginContent();
            EmitPlain(QStringLiteral("\t"));
        }
        pendingCellTab_ = true;
        pendingSpace_ = false;
    }

    void Paragraph(bool page)
    {
        if (Top().p.inTable && !page) {
            // A paragraph inside a table cell stays in the row's paragraph.
            if (paraHasContent_ && !pendingCellTab_)
                pendingSpace_ = true;
            return;
        }
        // A page break before any content marks the coming paragraph and does not produce an empty
        // one.
        if (page && !paraHasContent_ && listText_.isEmpty()) {
            pageBreak_ = true;
            return;
        }
        EndParagraph();
        // Set after EndParagraph, which clears the flag: the break belongs to the paragraph that
        // follows, not to the one just ended.
        if (page)
            pageBreak_ = true;
    }

    // Finishes the paragraph in the order the sink needs: first its remaining text, then its
    // format, bullet and page break. After that the state kept per paragraph is reset.
    void EndParagraph()
    {
        // Comes first because waiting bytes can be the paragraph's only content and would change
        // the tests below.
        FlushBytes();
        if (!paraHasContent_ && !listText_.isEmpty()) {
            BeginContent();
        } else if (!paraHasContent_) {
            const ParaState& p = Top().p;
            // An empty paragraph has no marker to judge, so being in a list without \pn numbering
            // is enough for a bullet.
            bullet_ = p.pn == 1 || (p.pn == 0 && p.ls > 0);
        }
        FlushRun();
        pendingCellTab_ = pendingSpace_ = false;
        sink_.EndParagraph(Top().p, Resolve(Top().c), bullet_, pageBreak_);
        paraHasContent_ = false;
        pageBreak_ = false;
        bullet_ = false;
        listText_.clear();
        listTextSymbolic_ = false;
    }

    const char16_t* s_;
    qsizetype n_;
    qsizetype i_ = 0;
    Sink& sink_;
    QStringList* dropped_;
    std::vector<Group> stack_;
    bool groupStart_ = false;
    bool ignorable_ = false;
    int ucSkip_ = 0;

    int codePage_ = 1252;
    int defaultFont_ = 0;
    std::unordered_map<int, FontEntry> fonts_;
    const FontEntry* cachedFont_ = nullptr;
    int cachedFontNumber_ = INT_MIN;
    int fontNumber_ = -1;
    int fontCodePage_ = 0;
    bool fontSymbolic_ = false;
    QString fontName_;
    std::vector<QColor> colours_;
    // -1 means that the component was not given, which sets an empty entry apart from black.
    int red_ = -1, green_ = -1, blue_ = -1;
    size_t pnOwner_ = 0;
    size_t shapeDepth_ = 0;
    bool shapeHasPicture_ = false;
    QString shapeName_;
    QString fieldInst_;
    std::vector<QString> links_;

    CodePageDecoder decoder_;
    QByteArray bytes_;
    int bytesCodePage_ = 1252;

    QString run_;
    CharState runState_;
    bool runOpen_ = false;
    bool paraHasContent_ = false;
    bool bullet_ = false;
    bool pageBreak_ = false;
    // Separators owed but not yet written; they reach run_ only when more content follows in the
    // same paragraph.
    bool pendingCellTab_ = false;
    bool pendingSpace_ = false;
    QString listText_;
    bool listTextSymbolic_ = false;

    bool capturing_ = false;
    bool captureIsPict_ = false;
    size_t captureDepth_ = 0;
    QString capture_;
    bool captureAfterWord_ = false;
    int pictKind_ = 0;  // 1 PNG, 2 JPEG, 3 another kind
    QByteArray pictData_;
    int pictNibble_ = -1;
    int picW_ = 0, picH_ = 0, picWGoal_ = 0, picHGoal_ = 0, picScaleX_ = 100, picScaleY_ = 100;
};

}  // namespace

// The parser lives only for this call, so the sink and the list need to stay valid no longer than
// that. The list may be null when losses are of no interest.
void Parse(const QString& rtf, Sink& sink, QStringList* dropped)
{
    Parser p(rtf, sink, dropped);
    p.Run();
}

// The reverse of Windows-1252 decoding for one character, or -1 when the page has no byte for it.
// A slot's position in the table gives the byte: U+20AC is in slot 0 and returns 0x80. The zero
// slots are bytes without a character and cannot match, because a c of 0 has already returned.
int Windows1252Byte(char16_t c)
{
    static constexpr char16_t kHigh[32] = {
        0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0, 0x017D, 0, 0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178,
    };
    if (c < 0x80)
        return c;
    if (c >= 0xA0 && c <= 0xFF)
        return c;
    for (int k = 0; k < 32; ++k)
        if (kHigh[k] == c)
            return 0x80 + k;
    return -1;
}

}  // namespace cv::rtf
