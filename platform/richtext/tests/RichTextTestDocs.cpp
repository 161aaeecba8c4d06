/*
 * Builds the document for the round-trip test and turns any document into a string that can be
 * compared. Signature walks the blocks and their fragments and has Describe spell out each format,
 * falling back to the document's default font, so documents compared this way need the same
 * default. The remaining helpers read fixture files from the test data directory and check that
 * RTF holds only characters fit for storing.
 */
#include "RichTextTestDocs.h"

#include "TextCodec.h"

#include <QFile>
#include <QFont>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include <cmath>

namespace cv::RichTextTest {

namespace {
// Gives, for example, "[Arial 10 b i u #c80000]" for bold, italic, underlined red text. A family
// or size the format lacks is taken from def, so a run that relies on the default font reads the
// same as one that names it.
QString Describe(const QTextCharFormat& cf, const QFont& def)
{
    const QStringList fam = cf.fontFamilies().toStringList();
    const QString family = fam.isEmpty() ? def.family() : fam.first();
    const double pt = cf.hasProperty(QTextFormat::FontPointSize) ? cf.fontPointSize() : def.pointSizeF();
    QString colour = QStringLiteral("auto");
    // Without a foreground brush the colour stays "auto", which keeps unset text apart from text
    // explicitly set to black.
    if (cf.hasProperty(QTextFormat::ForegroundBrush) && cf.foreground().style() != Qt::NoBrush)
        colour = cf.foreground().color().name();
    return QStringLiteral("[%1 %2%3%4%5 %6]")
        .arg(family)
        .arg(pt)
        .arg(cf.fontWeight() >= QFont::DemiBold ? QStringLiteral(" b") : QString())
        .arg(cf.fontItalic() ? QStringLiteral(" i") : QString())
        .arg(cf.fontUnderline() ? QStringLiteral(" u") : QString())
        .arg(colour);
}
}  // namespace

QString Signature(const QTextDocument& doc)
{
    QString out;
    const QFont def = doc.defaultFont();
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        // The mask drops the vertical alignment bits. Whatever is neither centred nor right,
        // justified text included, is reported as left.
        const Qt::Alignment a = b.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
        out += a & Qt::AlignHCenter ? QStringLiteral("centre") : a & Qt::AlignRight ? QStringLiteral("right")
                                                                                     : QStringLiteral("left");
        out += b.textList() ? QStringLiteral(" bullet: ") : QStringLiteral(": ");
        QString last;
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QString d = Describe(it.fragment().charFormat(), def);
            // The format is written only where it changes, so it does not matter how the document
            // splits equal text into fragments.
            if (d != last)
                out += d;
            last = d;
            out += it.fragment().text();
        }
        // A length of 1 is the block separator alone. An empty paragraph has no fragment to carry
        // its format, so the block's own character format is described.
        if (b.length() == 1)
            out += Describe(b.charFormat(), def);
        out += QLatin1Char('\n');
    }
    return out;
}

void BuildRoundTripDocument(QTextDocument& doc)
{
    doc.setDefaultFont(QFont(QStringLiteral("Arial"), 10));
    QTextCursor c(&doc);
    // Sets weight, italic and underline even when they are off, so each run states its whole
    // format and takes nothing from the text before it.
    auto fmt = [](const QString& family, double pt) {
        QTextCharFormat f;
        f.setFontFamilies({family});
        f.setFontPointSize(pt);
        f.setFontWeight(QFont::Normal);
        f.setFontItalic(false);
        f.setFontUnderline(false);
        return f;
    };
    const QString arial = QStringLiteral("Arial");
    const int sizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72, 100};
    for (int s : sizes)
        c.insertText(QStringLiteral("%1 ").arg(s), fmt(arial, s));
    c.insertBlock();
    c.insertText(QStringLiteral("Times "), fmt(QStringLiteral("Times New Roman"), 12));
    c.insertText(QStringLiteral("Courier"), fmt(QStringLiteral("Courier New"), 10));
    c.insertText(QStringLiteral("\tafter a tab"), fmt(arial, 10));
    QTextBlockFormat centre;
    centre.setAlignment(Qt::AlignHCenter);
    c.insertBlock(centre);
    QTextCharFormat b = fmt(arial, 10);
    b.setFontWeight(QFont::Bold);
    c.insertText(QStringLiteral("bold "), b);
    QTextCharFormat i = fmt(arial, 10);
    i.setFontItalic(true);
    c.insertText(QStringLiteral("italic "), i);
    QTextCharFormat u = fmt(arial, 10);
    u.setFontUnderline(true);
    c.insertText(QStringLiteral("underline "), u);
    // Starts from b, so it is bold already.
    QTextCharFormat all = b;
    all.setFontItalic(true);
    all.setFontUnderline(true);
    all.setForeground(QColor(200, 0, 0));
    c.insertText(QStringLiteral("all red"), all);
    QTextBlockFormat right;
    right.setAlignment(Qt::AlignRight);
    c.insertBlock(right);
    QTextCharFormat blue = fmt(QStringLiteral("Times New Roman"), 14);
    blue.setForeground(QColor(0, 0, 255));
    c.insertText(QStringLiteral("blue right "), blue);
    QTextCharFormat green = fmt(QStringLiteral("Times New Roman"), 14);
    green.setForeground(QColor(0, 128, 0));
    c.insertText(QStringLiteral("green"), green);
    QTextBlockFormat left;
    left.setAlignment(Qt::AlignLeft);
    c.insertBlock(left);
    c.insertText(QStringLiteral("first bullet"), fmt(arial, 10));
    QTextList* list = c.createList(QTextListFormat::ListDisc);
    // A block inserted without a format copies the current one and so becomes the second item of
    // the list.
    c.insertBlock();
    c.insertText(QStringLiteral("second bullet"), fmt(arial, 10));
    c.insertBlock(left);
    // Takes the paragraph out of the list; the plain left format is then set again so that no list
    // indent stays behind.
    list->remove(c.block());
    c.setBlockFormat(left);
    c.insertText(QStringLiteral("é € Ω 😀 & ~ { } \\ end"), fmt(arial, 10));
    // Leaves an empty paragraph with an explicit character format, the case Signature handles by
    // block length.
    c.insertBlock(left, fmt(arial, 10));
}

// CV_TEST_DATA_DIR has to be a string literal, since it is joined to the "/" at compile time.
QString FixturePath(const QString& name) { return QStringLiteral(CV_TEST_DATA_DIR "/") + name; }

QString ReadFixture(const QString& name)
{
    QFile f(FixturePath(name));
    // An unreadable fixture gives a null string, so a comparison with real RTF fails instead of
    // being skipped.
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return TextCodec::DecodeStored(f.readAll());
}

bool SafeToStore(const QString& rtf)
{
    // Refusing every "&" and "~" also rules out any marker built from them. Control characters
    // below 0x80 pass.
    for (const QChar c : rtf)
        if (c.unicode() >= 0x80 || c == QLatin1Char('&') || c == QLatin1Char('~'))
            return false;
    return true;
}

}  // namespace cv::RichTextTest
