/*
 * Converts between page file text and typed values. On the way out the PageField overloads format
 * a value and hand it to one line builder. On the way in FieldReader looks a key up in a parsed
 * record, takes the leading number and checks its range before assigning, so a missing or unfit
 * number leaves the caller's default standing. String fields differ: they are assigned in any
 * case.
 */
#include "PageValues.h"

#include "ErrorReport.h"
#include "mdlFileFormat.h"

#include <cfenv>
#include <cmath>

namespace cv::menu {

// Collects sign, digits and fraction by hand and converts just that part: "-12.5px" gives -12.5,
// ".5" gives 0.5, "1e5" gives 1 and a lone "-" gives 0. Digits outside ASCII end the number.
double LeadingNumber(const QString& text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t')))
        ++i;
    QString digits;
    if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        digits += text[i++];
    bool any = false;
    while (i < n && text[i].isDigit() && text[i].unicode() < 128) {
        digits += text[i++];
        any = true;
    }
    if (i < n && text[i] == QLatin1Char('.')) {
        digits += text[i++];
        while (i < n && text[i].isDigit() && text[i].unicode() < 128) {
            digits += text[i++];
            any = true;
        }
    }
    if (!any)
        return 0;
    bool ok = false;
    const double v = digits.toDouble(&ok);
    if (ok)
        return v;
    // Only a number too large for a double fails here.
    return digits.startsWith(QLatin1Char('-')) ? -HUGE_VAL : HUGE_VAL;
}

double RoundHalfEven(double value)
{
    // nearbyint rounds in the current mode, which is to nearest, ties to even.
    return std::nearbyint(value);
}

QString FormatWhole(qint64 value)
{
    return QString::number(value);
}

QString FormatBool(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

// 1234.5 becomes 1.234500e+03; exponent 3 leaves 6 - 3 = 3 decimals, so 1234.500, trimmed to
// 1234.5. Infinity and NaN are written as 0.
QString FormatSingle(float value)
{
    if (!std::isfinite(value) || value == 0.0f)
        return QStringLiteral("0");
    // Seven significant digits first, then written out without an exponent.
    const QString e = QString::number(double(value), 'e', 6);
    const double rounded = e.toDouble();
    const int exponent = e.mid(e.indexOf(QLatin1Char('e')) + 1).toInt();
    QString s = QString::number(rounded, 'f', std::max(0, 6 - exponent));
    // Without the check for a decimal point, 1000000 would be trimmed to 1.
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
    }
    if (s == QLatin1String("-0"))
        s = QStringLiteral("0");
    return s;
}

// Keeps a reference, so the record must outlive the reader.
FieldReader::FieldReader(const ParsedRecord& record, QString procedure)
    : m_record(record), m_procedure(std::move(procedure))
{
}

bool FieldReader::Has(const QString& key) const
{
    return !mdlFileFormat::GetField(m_record, key, QString()).isEmpty();
}

QString FieldReader::Text(const QString& key, const QString& whenMissing) const
{
    return mdlFileFormat::GetField(m_record, key, whenMissing);
}

bool FieldReader::ReadWhole(const QString& key, qint64 min, qint64 max, qint64& out) const
{
    const QString value = Text(key);
    if (value.isEmpty())
        return false;
    // Rounded before the range check: for a 16-bit field 32767.4 becomes 32767 and fits, while
    // 32767.5 becomes 32768 and is reported. Text without a number counts as 0.
    const double v = RoundHalfEven(LeadingNumber(value));
    if (!(v >= double(min) && v <= double(max))) {
        ReportOutOfRange(key, value);
        return false;
    }
    out = static_cast<qint64>(v);
    return true;
}

void FieldReader::ReportOutOfRange(const QString& key, const QString& value) const
{
    cv::ReportError(m_procedure, cv::ErrOverflow, QStringLiteral("Overflow"),
        QLatin1Char('"') + key + QStringLiteral("\" ") + value.left(40));
}

void FieldReader::Single(const QString& key, float& field) const
{
    const QString value = Text(key);
    if (value.isEmpty())
        return;
    const double v = LeadingNumber(value);
    // Compared as a double, before narrowing; the infinity that LeadingNumber returns for a huge
    // number is turned away here too.
    if (!(std::fabs(v) <= double(std::numeric_limits<float>::max()))) {
        ReportOutOfRange(key, value);
        return;
    }
    field = static_cast<float>(v);
}

void FieldReader::Bool(const QString& key, bool& field) const
{
    const QString value = Text(key);
    if (!value.isEmpty())
        field = mdlFileFormat::ParseBool(value);
}

void FieldReader::String(const QString& key, QString& field, const QString& whenMissing) const
{
    field = Text(key, whenMissing);
}

QString PageField(const char* key, const QString& value, mdlFileFormat::LineMode mode)
{
    return mdlFileFormat::FieldLine(QLatin1String(key), value, mode);
}
QString PageField(const char* key, qint64 value)
{
    return PageField(key, FormatWhole(value));
}
// Without this overload an int would convert equally well to qint64, bool and float, and the call
// would not compile.
QString PageField(const char* key, qint32 value)
{
    return PageField(key, qint64(value));
}
QString PageField(const char* key, qint16 value)
{
    return PageField(key, qint64(value));
}
// A string literal given as the value would land here, since a pointer converts to bool in
// preference to QString; texts must arrive as QString.
QString PageField(const char* key, bool value)
{
    return PageField(key, FormatBool(value));
}
QString PageField(const char* key, float value)
{
    return PageField(key, FormatSingle(value));
}

} // namespace cv::menu
