/*
 * Edits rich text in a QTextEdit whose content passes through the RTF reader and writer on
 * loading, saving and pasting. The Sel getters walk the character fragments or paragraphs of the
 * selection through two templates, Common and CommonBlock, which give no value as soon as two
 * parts differ. The character setters build a format holding a single property and merge it
 * through MergeSel, while bullets and alignment act on whole paragraphs. Changes are announced by
 * SelChange, which may come more than once for one action because several Qt signals feed it.
 */
#include "RichTextBox.h"

#include "TextCodec.h"

#include <QFile>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextList>

#include <cmath>
#include <functional>

namespace cv {

namespace {

// A format holds only what was set on it, so a missing or empty family means the document's
// default font is in effect.
QString FamilyOf(const QTextCharFormat& cf, const QFont& def)
{
    const QStringList families = cf.fontFamilies().toStringList();
    const QString family = families.isEmpty() ? QString() : families.first();
    return family.isEmpty() ? def.family() : family;
}

double SizeOf(const QTextCharFormat& cf, const QFont& def)
{
    // An unset size reads as 0, which selects the default font's size.
    const double pt = cf.fontPointSize();
    return pt > 0 ? pt : def.pointSizeF();
}

bool BoldOf(const QTextCharFormat& cf, const QFont& def)
{
    // The property test tells an unset weight, which follows the default font, from an explicit
    // normal weight, which overrides a bold default.
    return cf.hasProperty(QTextFormat::FontWeight) ? cf.fontWeight() >= QFont::DemiBold : def.bold();
}

QColor ColourOf(const QTextCharFormat& cf, const QColor& text)
{
    if (cf.hasProperty(QTextFormat::ForegroundBrush) && cf.foreground().style() != Qt::NoBrush)
        return cf.foreground().color();
    return text;
}

// One value over every character of the selection (the caret's format when
// nothing is selected), or none when they differ.
template <typename T>
std::optional<T> Common(const QTextEdit& box, const std::function<T(const QTextCharFormat&)>& get)
{
    const QTextCursor c = box.textCursor();
    if (!c.hasSelection())
        return get(c.charFormat());
    const int start = c.selectionStart();
    const int end = c.selectionEnd();
    std::optional<T> value;
    // Positions are half-open: the end position itself is not part of the selection.
    for (QTextBlock b = box.document()->findBlock(start); b.isValid() && b.position() < end; b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            // Fragments that merely touch the selection are skipped: with 5 to 8 selected, a
            // fragment covering 0 to 5 does not count.
            if (f.position() + f.length() <= start || f.position() >= end)
                continue;
            const T v = get(f.charFormat());
            if (value && !(*value == v))
                return std::nullopt;
            value = v;
        }
    }
    // A selection holding no characters, such as a lone paragraph break, meets no fragment and
    // falls back to the caret's format.
    if (!value)
        return get(c.charFormat());
    return value;
}

// The same for whole paragraphs: one value over each block from the selection's start to its end,
// or none when they differ. The block holding the end position counts even if nothing in it is
// selected, and without a selection both ends are the caret's block.
template <typename T>
std::optional<T> CommonBlock(const QTextEdit& box, const std::function<T(const QTextBlock&)>& get)
{
    const QTextCursor c = box.textCursor();
    const QTextDocument* doc = box.document();
    const QTextBlock last = doc->findBlock(c.selectionEnd());
    std::optional<T> value;
    for (QTextBlock b = doc->findBlock(c.selectionStart()); b.isValid(); b = b.next()) {
        const T v = get(b);
        if (value && !(*value == v))
            return std::nullopt;
        value = v;
        if (b == last)
            break;
    }
    return value;
}

}  // namespace

RichTextBox::RichTextBox(QWidget* parent) : QTextEdit(parent)
{
    document()->setDefaultFont(QFont(QStringLiteral("Arial"), 10));
    connect(this, &QTextEdit::cursorPositionChanged, this, &RichTextBox::SelChange);
    connect(this, &QTextEdit::selectionChanged, this, &RichTextBox::SelChange);
    connect(this, &QTextEdit::currentCharFormatChanged, this, &RichTextBox::SelChange);
}

QString RichTextBox::TextRTF() const { return RichText::Write(*document()); }

void RichTextBox::SetTextRTF(const QString& stored)
{
    RichText::Read(stored, *document(), &report_);
    moveCursor(QTextCursor::Start);
    // Emitted by hand because a caret already at the start does not move and so gives no signal.
    Q_EMIT SelChange();
}

QString RichTextBox::Text() const { return RichText::PlainText(*document()); }

void RichTextBox::SetText(const QString& plain)
{
    // Plain text does not go through the RTF reader, so a report of an earlier read must not
    // linger.
    report_ = {};
    QString text = plain;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    setPlainText(text);
}

std::optional<QString> RichTextBox::SelFontName() const
{
    const QFont def = document()->defaultFont();
    return Common<QString>(*this, [&](const QTextCharFormat& f) { return FamilyOf(f, def); });
}

std::optional<double> RichTextBox::SelFontSize() const
{
    const QFont def = document()->defaultFont();
    return Common<double>(*this, [&](const QTextCharFormat& f) { return SizeOf(f, def); });
}

std::optional<bool> RichTextBox::SelBold() const
{
    const QFont def = document()->defaultFont();
    return Common<bool>(*this, [&](const QTextCharFormat& f) { return BoldOf(f, def); });
}

std::optional<bool> RichTextBox::SelItalic() const
{
    return Common<bool>(*this, [](const QTextCharFormat& f) { return f.fontItalic(); });
}

std::optional<bool> RichTextBox::SelUnderline() const
{
    return Common<bool>(*this, [](const QTextCharFormat& f) { return f.fontUnderline(); });
}

std::optional<QColor> RichTextBox::SelColor() const
{
    // Characters without a colour of their own are drawn in the palette's text colour, so that is
    // what is reported for them.
    const QColor text = palette().color(QPalette::Text);
    return Common<QColor>(*this, [&](const QTextCharFormat& f) { return ColourOf(f, text); });
}

std::optional<bool> RichTextBox::SelBullet() const
{
    return CommonBlock<bool>(*this, [](const QTextBlock& b) { return b.textList() != nullptr; });
}

std::optional<RichTextBox::Alignment> RichTextBox::SelAlignment() const
{
    return CommonBlock<Alignment>(*this, [](const QTextBlock& b) {
        const Qt::Alignment a = b.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
        if (a & Qt::AlignHCenter)
            return AlignCentre;
        // Justified text has no value in the box's numbering and comes out as AlignLeft.
        if ((a & Qt::AlignRight) && !(a & Qt::AlignJustify))
            return AlignRight;
        return AlignLeft;
    });
}

void RichTextBox::MergeSel(const QTextCharFormat& f)
{
    // Merging changes just the properties present in f, so making a selection bold keeps its mixed
    // fonts and colours. With nothing selected it sets the format for what is typed next.
    mergeCurrentCharFormat(f);
    Q_EMIT SelChange();
}

void RichTextBox::SetSelFontName(const QString& family)
{
    QTextCharFormat f;
    f.setFontFamilies({family});
    MergeSel(f);
}

void RichTextBox::SetSelFontSize(double points)
{
    // Written as a negation so that NaN is refused along with zero and negative sizes.
    if (!(points > 0))
        return;
    QTextCharFormat f;
    // Sizes are held within 1 to 1638 points: 0.5 becomes 1 and 5000 becomes 1638.
    f.setFontPointSize(std::clamp(points, 1.0, 1638.0));
    MergeSel(f);
}

void RichTextBox::SetSelBold(bool on)
{
    QTextCharFormat f;
    f.setFontWeight(on ? QFont::Bold : QFont::Normal);
    MergeSel(f);
}

void RichTextBox::SetSelItalic(bool on)
{
    QTextCharFormat f;
    f.setFontItalic(on);
    MergeSel(f);
}

void RichTextBox::SetSelUnderline(bool on)
{
    QTextCharFormat f;
    f.setFontUnderline(on);
    MergeSel(f);
}

void RichTextBox::SetSelColor(const QColor& colour)
{
    QTextCharFormat f;
    // Rebuilt from its three components, which drops any transparency.
    f.setForeground(QColor(colour.red(), colour.green(), colour.blue()));
    MergeSel(f);
}

// Turning bullets on gathers the selected paragraphs into lists: the first one without a list
// starts a new one, and later ones join the list met last, so an already bulleted paragraph passes
// its list on to those after it. Turning them off takes each paragraph out of its list.
void RichTextBox::SetSelBullet(bool on)
{
    QTextCursor c = textCursor();
    // The edit block makes the whole change a single undo step.
    c.beginEditBlock();
    const QTextBlock last = document()->findBlock(c.selectionEnd());
    QTextList* list = nullptr;
    for (QTextBlock b = document()->findBlock(c.selectionStart()); b.isValid(); b = b.next()) {
        if (on) {
            if (!b.textList()) {
                if (!list) {
                    QTextCursor bc(b);
                    list = bc.createList(QTextListFormat::ListDisc);
                } else {
                    list->add(b);
                }
            } else {
                list = b.textList();
            }
        } else if (QTextList* l = b.textList()) {
            l->remove(b);
            QTextCursor bc(b);
            // Qt adds the list's indent to a paragraph it takes out of a list, so the format is
            // read after the removal and its indent set back to 0.
            QTextBlockFormat bf = b.blockFormat();
            bf.setIndent(0);
            bc.setBlockFormat(bf);
        }
        if (b == last)
            break;
    }
    c.endEditBlock();
    Q_EMIT SelChange();
}

void RichTextBox::SetSelAlignment(Alignment a)
{
    setAlignment(a == AlignCentre ? Qt::AlignHCenter : a == AlignRight ? Qt::AlignRight : Qt::AlignLeft);
    Q_EMIT SelChange();
}

bool RichTextBox::LoadFile(const QString& path, QString* error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    const QByteArray bytes = f.readAll();
    // readAll returns what it got even when reading fails midway, so the error state is checked
    // before the present content is replaced.
    if (f.error() != QFileDevice::NoError) {
        if (error)
            *error = f.errorString();
        return false;
    }
    SetTextRTF(TextCodec::DecodeStored(bytes));
    return true;
}

WriteResult RichTextBox::SaveFile(const QString& path, bool rtf) const
{
    // toLatin1 writes one byte per character, which relies on the RTF holding no character above
    // U+00FF.
    const QByteArray bytes = rtf ? TextRTF().toLatin1() : TextCodec::EncodeStored(Text());
    return ReplaceFileContents(path, bytes);
}

void RichTextBox::insertFromMimeData(const QMimeData* source)
{
    // Whatever is pasted goes through the writer and the reader, so that it
    // keeps only what a save can store.
    QTextDocument pasted;
    pasted.setDefaultFont(document()->defaultFont());
    QString rtf;
    for (const char* type : {"text/rtf", "application/rtf"}) {
        const QByteArray data = source->data(QLatin1String(type));
        // The first five bytes are enough to recognise the RTF signature; data without it is
        // passed over and the next type is tried.
        if (RichText::IsRichText(QString::fromLatin1(data.left(5)))) {
            rtf = TextCodec::DecodeStored(data);
            break;
        }
    }
    // No usable RTF was offered: HTML is taken before plain text, and with neither the document
    // stays unchanged.
    if (rtf.isEmpty()) {
        if (source->hasHtml())
            pasted.setHtml(source->html());
        else if (source->hasText())
            pasted.setPlainText(source->text());
        else
            return;
        rtf = RichText::Write(pasted);
    }
    QTextDocument clean;
    clean.setDefaultFont(document()->defaultFont());
    // No report is passed, so LastReadReport still describes the last load and not this paste.
    RichText::Read(rtf, clean);
    for (QTextBlock b = clean.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat()) {
                // A fragment refers to its images by name while their data belongs to the
                // document, so the data is copied over before the fragment is inserted.
                const QUrl url(it.fragment().charFormat().toImageFormat().name());
                document()->addResource(QTextDocument::ImageResource, url,
                                        clean.resource(QTextDocument::ImageResource, url));
            }
    textCursor().insertFragment(QTextDocumentFragment(&clean));
    ensureCursorVisible();
}

}  // namespace cv
