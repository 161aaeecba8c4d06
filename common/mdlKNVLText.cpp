// The small text and number conversions of mdlKNVL.
#include "mdlKNVL.h"

#include "FileSystem.h"

#include <QLocale>

#include <cfloat>
#include <cmath>
#include <limits>

namespace mdlKNVL {

namespace {
// Day zero for both DateToSeconds and SecondsToDate; changing it would shift every number already
// converted.
const QDate kEpoch(1998, 1, 1);
constexpr qint64 kDay = 24 * 60 * 60;

// Cuts spaces only; unlike QString::trimmed, it leaves tabs and line breaks at the ends.
QString TrimBlanks(const QString& text)
{
    qsizetype a = 0;
    qsizetype b = text.size();
    while (a < b && text[a] == QLatin1Char(' '))
        ++a;
    while (b > a && text[b - 1] == QLatin1Char(' '))
        --b;
    return text.mid(a, b - a);
}

// Accepts ASCII digits only. QChar::isDigit also takes digits of other scripts, for which the
// subtraction of '0' in IntFromDigits would give wrong values.
bool IsDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}
} // namespace

QString CommaToDot(const QString& text)
{
    QString t = text;
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    return t;
}

qint64 DateToSeconds(const QDateTime& when)
{
    const QDateTime local = when.timeSpec() == Qt::LocalTime ? when : when.toLocalTime();
    // Counts calendar days and clock time separately, so each day is 86400 seconds even when
    // daylight saving changes. 2 January 1998, 01:00 gives 86400 + 3600 = 90000.
    return kEpoch.daysTo(local.date()) * kDay + local.time().msecsSinceStartOfDay() / 1000;
}

QDateTime SecondsToDate(qint64 seconds)
{
    qint64 days = seconds / kDay;
    qint64 rest = seconds % kDay;
    // C++ division rounds toward zero, so times before the epoch need a borrow: -1 gives day 0 and
    // rest -1, which becomes day -1 and 86399, or 31 December 1997, 23:59:59.
    if (rest < 0) {
        rest += kDay;
        --days;
    }
    return QDateTime(kEpoch.addDays(days), QTime(0, 0).addSecs(int(rest)), Qt::LocalTime);
}

qint32 IntFromDigits(const QString& text)
{
    qint64 value = 0;
    bool any = false;
    for (QChar c : text) {
        if (c == QLatin1Char('.'))
            break;
        // Other characters are skipped, a minus sign included: "-1,250.75" gives 1250.
        if (!IsDigit(c))
            continue;
        any = true;
        value = value * 10 + (c.unicode() - '0');
        // Testing after each digit keeps the 64-bit value from overflowing, however long the text
        // is. Anything above 2147483647 gives 0.
        if (value > std::numeric_limits<qint32>::max())
            return 0;
    }
    return any ? qint32(value) : 0;
}

float NumberFromDigits(const QString& text)
{
    QString joined;
    bool dot = false;
    for (QChar c : text) {
        if (c == QLatin1Char('.')) {
            // The number ends where a second point would continue it.
            if (dot)
                break;
            dot = true;
            joined += c;
        } else if (IsDigit(c)) {
            joined += c;
        }
    }
    bool ok = false;
    // The C locale reads the point as the decimal sign whatever the user's settings. Text without
    // digits or a point leaves an empty string, which fails and gives 0.
    const double value = QLocale::c().toDouble(joined, &ok);
    if (!ok || !std::isfinite(value) || value > FLT_MAX)
        return 0;
    return float(value);
}

QString TextBefore(const QString& text, const QString& separator)
{
    // An empty separator would be found at position 0, so it is treated as not found. The text
    // then comes back untrimmed.
    const qsizetype at = separator.isEmpty() ? -1 : text.indexOf(separator);
    return at < 0 ? text : TrimBlanks(text.left(at));
}

QString TextAfter(const QString& text, const QString& separator)
{
    const qsizetype at = separator.isEmpty() ? -1 : text.indexOf(separator);
    return at < 0 ? text : TrimBlanks(text.mid(at + separator.size()));
}

QString LineBreaksToSpaces(const QString& text)
{
    QString t = text;
    // Each character is replaced by itself, so "\r\n" becomes two spaces and the length stays the
    // same.
    t.replace(QLatin1Char('\n'), QLatin1Char(' '));
    t.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return t;
}

QString TildeBreaksToCrLf(const QString& text)
{
    QString t = text;
    t.replace(QLatin1String("~~!"), QLatin1String("\r\n"));
    return t;
}

QString MakeSafeName(const QString& text)
{
    QString kept;
    kept.reserve(text.size());
    // Letters and digits of every script stay (the disc's Joliet and Rock
    // Ridge names hold them, and so does every disk here), with the accents
    // of a decomposed letter; punctuation, symbols, separators and controls
    // go, except ". ()-".
    for (QChar c : text) {
        // Characters outside the basic plane are stored as surrogate pairs; both halves are
        // dropped, so no broken half remains.
        const char16_t u = c.unicode();
        const bool letter = !c.isSurrogate() && (c.isLetterOrNumber() || c.isMark());
        if (letter || u == '.' || u == ' ' || u == '(' || u == ')' || u == '-')
            kept += c;
    }
    return TrimBlanks(kept);
}

QString ItemCountText(qint64 count)
{
    return QString::number(count) + (count == 1 ? QStringLiteral(" Item") : QStringLiteral(" Items"));
}

QString FileSizeKBText(const QString& path)
{
    if (!FileExists(path))
        return QStringLiteral("file not found");
    // Counts in units of 1000 bytes and adds one: an empty file shows 1 KB and one of 2500 bytes
    // shows 3 KB.
    const qint64 kb = cv::fs::Stat(path).size / 1000 + 1;
    return QLocale().toString(kb) + QStringLiteral(" KB");
}

} // namespace mdlKNVL
