/*
 * Reads and writes the text record that holds a picture's face labels. ParseFaceLabels takes the
 * style fields from the outer record and then parses each matching sub-object as a record of its
 * own; BuildFaceLabelText writes the same fields back. Numbers are read tolerantly, so a damaged
 * box number becomes some value, while a damaged colour is flagged and replaced by its default.
 */
#include "FaceLabelRecord.h"

#include "mdlFileFormat.h"
#include "mdlKNVL.h"

#include <cmath>
#include <limits>

namespace cv::facelabels {

namespace {

const QString kFaceLabel = QStringLiteral("Face Label");

// QChar::isDigit would also accept the digits of other scripts.
bool IsAsciiDigit(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9';
}

double BoxNumber(const ParsedRecord& box, const QString& name)
{
    // Kept at single precision, as the editor always held them.
    return double(float(LenientNumber(mdlFileFormat::GetField(box, name, QString()))));
}

} // namespace

// Collects the characters of the number into a clean string and converts only that. "12.5abc"
// gives 12.5, ".5" gives 0.5, and "-" or "abc" gives 0.
double LenientNumber(const QString& text)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t')))
        ++i;
    QString number;
    if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        number += text[i++];
    bool digits = false;
    while (i < n && IsAsciiDigit(text[i])) {
        number += text[i++];
        digits = true;
    }
    if (i < n && text[i] == QLatin1Char('.')) {
        number += text[i++];
        while (i < n && IsAsciiDigit(text[i])) {
            number += text[i++];
            digits = true;
        }
    }
    if (!digits)
        return 0;
    if (i < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        // The exponent is read ahead with its own index and joined only if it has digits, so "3em"
        // gives 3. It is rebuilt with a small "e", which the underflow test below relies on.
        qsizetype j = i + 1;
        QString exponent = QStringLiteral("e");
        if (j < n && (text[j] == QLatin1Char('-') || text[j] == QLatin1Char('+')))
            exponent += text[j++];
        bool expDigits = false;
        while (j < n && IsAsciiDigit(text[j])) {
            exponent += text[j++];
            expDigits = true;
        }
        if (expDigits)
            number += exponent;
    }
    bool ok = false;
    const double v = number.toDouble(&ok);
    if (ok)
        return v;
    // toDouble refuses what overflows or underflows a double.
    if (number.contains(QLatin1String("e-")))
        return 0;
    // "1e999" gives infinity and "-1e999" minus infinity, while "1e-999" has already returned 0.
    return number.startsWith(QLatin1Char('-')) ? -HUGE_VAL : HUGE_VAL;
}

// The whole trimmed text must be a number, unlike in LenientNumber: "12abc" gives nothing here.
std::optional<qint32> ColorFromText(const QString& text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    const double r = std::nearbyint(v);
    // Checked while still a double, because converting an out-of-range value to qint32 is
    // undefined.
    if (r < double(std::numeric_limits<qint32>::min()) || r > double(std::numeric_limits<qint32>::max()))
        return std::nullopt;
    return qint32(r);
}

QString FormatBoxNumber(double value)
{
    // Infinity and NaN have no numeric text to store, so they are written as 0.
    if (!std::isfinite(value))
        value = 0;
    // 'g' never uses the locale; the shorter of fixed and exponent form, as
    // the general conversion gives it.
    QString text = QString::number(value, 'g', 15);
    // Negative zero prints with its sign; it is stored as plain 0.
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    const qsizetype e = text.indexOf(QLatin1Char('e'));
    if (e >= 0) {
        // "1e-05" as "1E-05".
        text[e] = QLatin1Char('E');
    }
    return mdlKNVL::CommaToDot(text);
}

FaceLabelRecord ParseFaceLabels(const QString& body)
{
    FaceLabelRecord out;
    const ParsedRecord r = mdlFileFormat::ParseRecord(body);
    out.objectCount = r.ObjectCount;
    // The default is passed in as text, so a missing colour parses and counts as valid. Only a
    // colour that is present but unusable clears the flag.
    const std::optional<qint32> back =
        ColorFromText(mdlFileFormat::GetField(r, QStringLiteral("background color"), QString::number(kDefaultBackColor)));
    const std::optional<qint32> fore =
        ColorFromText(mdlFileFormat::GetField(r, QStringLiteral("font color"), QString::number(kDefaultFontColor)));
    out.backColorValid = back.has_value();
    out.fontColorValid = fore.has_value();
    out.style.backColor = back.value_or(kDefaultBackColor);
    out.style.fontColor = fore.value_or(kDefaultFontColor);
    out.style.font = mdlFileFormat::GetField(r, QStringLiteral("font"), kDefaultFont);
    for (qsizetype i = 0; i < r.ObjectCount; ++i) {
        // Skipped sub-objects still count in objectCount, which can therefore exceed the number of
        // labels.
        if (r.ObjectNames[i] != kFaceLabel)
            continue;
        const ParsedRecord box = mdlFileFormat::ParseRecord(r.ObjectBodies[i]);
        FaceLabel label;
        label.text = mdlFileFormat::GetField(box, QStringLiteral("text"), QString());
        label.left = BoxNumber(box, QStringLiteral("box left"));
        label.top = BoxNumber(box, QStringLiteral("box top"));
        label.width = BoxNumber(box, QStringLiteral("box width"));
        label.height = BoxNumber(box, QStringLiteral("box height"));
        out.labels.append(label);
    }
    return out;
}

QString BuildFaceLabelText(const FaceLabelStyle& style, const QList<FaceLabel>& labels)
{
    using mdlFileFormat::FieldLine;
    using mdlFileFormat::LineMode;
    // RecordDepth is state shared with every user of the field writer. It is set to 0 for this
    // body and put back at the end, so a return added in between would leave the caller's depth
    // wrong.
    const int depth = mdlFileFormat::RecordDepth;
    mdlFileFormat::RecordDepth = 0;
    QString s;
    s += FieldLine(QStringLiteral("background color"), QString::number(style.backColor));
    s += FieldLine(QStringLiteral("font color"), QString::number(style.fontColor));
    s += FieldLine(QStringLiteral("font"), style.font, LineMode::OneLine);
    for (const FaceLabel& label : labels) {
        // Blank labels are not written, so reading the text back can give fewer labels than were
        // passed in.
        if (label.text.trimmed().isEmpty())
            continue;
        s += mdlFileFormat::BeginObject(kFaceLabel);
        s += FieldLine(QStringLiteral("text"), label.text, LineMode::OneLine);
        s += FieldLine(QStringLiteral("box left"), FormatBoxNumber(label.left));
        s += FieldLine(QStringLiteral("box top"), FormatBoxNumber(label.top));
        s += FieldLine(QStringLiteral("box width"), FormatBoxNumber(label.width));
        s += FieldLine(QStringLiteral("box height"), FormatBoxNumber(label.height));
        s += mdlFileFormat::EndObject(kFaceLabel);
    }
    mdlFileFormat::RecordDepth = depth;
    return s;
}

} // namespace cv::facelabels
