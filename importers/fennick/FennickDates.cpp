/*
 * Turns the coded date strings of media rows into readable text. FennickDate is the entry point
 * and picks the layout by its generation flag: older strings go to OlderText, which cuts a fixed
 * record into two dates and a modifier, while newer ones are put together from direction words,
 * quality words and DateFromString. Faulty digits or months raise FennickError down in Number and
 * MonthName, and FennickDate catches it, so its caller gets a text and perhaps a warning. Nothing
 * is kept between calls, but month names follow the default QLocale.
 */
#include "FennickDates.h"

#include "FennickDatabase.h"

#include <QLocale>
#include <QStringList>

#include <initializer_list>

namespace cv::importers::fennick {

namespace {

// Characters from a 1-based position, empty beyond the end.
QString Mid(const QString& s, qsizetype position, qsizetype length)
{
    // Positions count from 1, so Mid("D1900", 2, 4) is "1900". A string too short for a field
    // yields a shorter or empty piece, not an error.
    if (position - 1 >= s.size())
        return QString();
    return s.mid(position - 1, length);
}

// The leading number of a text as a whole number, as far as it reads: blanks
// and a sign, then digits; 0 when none.
qint64 LeadingValue(const QString& s)
{
    qsizetype i = 0;
    while (i < s.size() && s[i] == ' ')
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+'))
        negative = s[i++] == '-';
    qint64 v = 0;
    // isDigit also accepts digits of other scripts, and subtracting '0' is right for ASCII alone,
    // hence the second test.
    for (; i < s.size() && s[i].isDigit() && s[i].unicode() < 128; ++i)
        v = v * 10 + (s[i].unicode() - '0');
    return negative ? -v : v;
}

// A run of ASCII digits as a whole number; anything else is an error.
int Number(const QString& s)
{
    // An empty text fails from the start. Signs and blanks fail too, although toInt would accept
    // them; "03" gives 3.
    bool ok = !s.isEmpty();
    for (QChar c : s)
        ok = ok && c.unicode() >= '0' && c.unicode() <= '9';
    if (!ok)
        throw FennickError("Type mismatch");
    return s.toInt();
}

QString MonthName(const QString& digits)
{
    // Month "00" raises here, so callers test for it first and leave the month out.
    const int month = Number(digits);
    if (month < 1 || month > 12)
        throw FennickError("Invalid procedure call or argument");
    return QLocale().monthName(month, QLocale::ShortFormat);
}

// One date of an older record: "3 Mar 1900", the year's digits as they
// stand, "BC" for era 0.
QString OlderDate(const QString& era, const QString& year, const QString& month, const QString& day)
{
    // Zero parts are left out: year "1900", month "03", day "00" gives "Mar 1900". The year skips
    // Number, so it keeps its leading zeros and is not checked for digits.
    QString text;
    if (day != "00")
        text += QString::number(Number(day)) + ' ';
    if (month != "00")
        text += MonthName(month) + ' ';
    if (year != "0000")
        text += year + ' ';
    if (era == "0")
        text += "BC ";
    return text.trimmed();
}

QString OlderText(const QString& s)
{
    // Anything but a 22-character record is plain text behind a one-character code, which is
    // dropped.
    if (s.size() != 22 || !s.startsWith('D'))
        return s.mid(1);
    // A record starting "D1190003033" reads as era 1, year 1900, month 03, day 03 and modifier 3,
    // giving "About 3 Mar 1900". Both dates are decoded before the modifier is looked at, so bad
    // digits in the second raise even where only the first is shown.
    const QString d1 = OlderDate(Mid(s, 2, 1), Mid(s, 3, 4), Mid(s, 7, 2), Mid(s, 9, 2));
    const QString d2 = OlderDate(Mid(s, 12, 1), Mid(s, 13, 4), Mid(s, 17, 2), Mid(s, 19, 2));
    const QString modifier = Mid(s, 11, 1);
    if (modifier == "1")
        return "Before " + d1;
    if (modifier == "2")
        return d1;
    if (modifier == "3")
        return "About " + d1;
    if (modifier == "4")
        return "Estimated " + d1;
    if (modifier == "5")
        return "Between " + d1 + " and " + d2;
    if (modifier == "6")
        return d1 + " or " + d2;
    if (modifier == "7")
        return "From " + d1 + " through " + d2;
    if (modifier == "8")
        return "After " + d1;
    return d1 + "  " + d2;
}

// The words trimmed and joined by single blanks, empty ones left out.
QString Joined(std::initializer_list<QString> words)
{
    // The direction and quality words end in a blank of their own; trimming them first keeps the
    // gaps single.
    QStringList kept;
    for (const QString& w : words) {
        if (!w.trimmed().isEmpty())
            kept << w.trimmed();
    }
    return kept.join(' ');
}

} // namespace

QString DateDirection(const QString& s)
{
    if (s.size() != 1)
        return QString();
    switch (s[0].unicode()) {
    case 'A':
        return "After ";
    case 'Y':
        return "By ";
    case 'O':
        return "Or ";
    case 'R':
        return "Between ";
    case 'S':
    case 'F':
        return "From ";
    case 'T':
        return "To ";
    case 'I':
        return "Since ";
    case 'U':
        return "Until ";
    case '-':
        return "- ";
    default:
        return QString();
    }
}

QString DateQuality(const QString& s)
{
    // Some letters also occur in DateDirection with another meaning: 'A' is "After " there and
    // "About " here.
    if (s.size() != 1)
        return QString();
    switch (s[0].unicode()) {
    case 'A':
        return "About ";
    case 'C':
        return "Circa ";
    case 'E':
        return "Estimated ";
    case 'L':
        return "Calculated ";
    case 'S':
        return "Say ";
    case '?':
        return "Maybe ";
    case '1':
        return "Perhaps ";
    case '2':
        return "Apparently ";
    case '3':
        return "Likely ";
    case '4':
        return "Possibly ";
    case '5':
        return "Probably ";
    case '6':
        return "Certainly ";
    default:
        return QString();
    }
}

QString DateFromString(const QString& s)
{
    // Offsets here count from 0: year 0 to 3, month 4 to 5, day 6 to 7. "19000303" gives "Mar 3,
    // 1900" and "19000000" just "1900".
    if (s.size() != 8 || LeadingValue(s) == 0)
        return QString();
    QString text;
    if (s.mid(4, 2) != "00")
        text = MonthName(s.mid(4, 2));
    if (s.mid(6, 2) != "00")
        text += ' ' + QString::number(Number(s.mid(6, 2)));
    if (s.left(4) != "0000") {
        if (!text.isEmpty())
            text += ", ";
        text += QString::number(Number(s.left(4)));
    }
    return text;
}

QString FennickDate(const QString& s, bool isSQLite, const std::function<void(const QString&)>& warn)
{
    // Declared outside the try so that the handler can return a first date already built when the
    // second one raises.
    QString text;
    try {
        if (s.size() <= 2)
            return QString();
        if (!isSQLite)
            return OlderText(s);
        const QChar kind = s[0];
        if (kind == 'T')
            return s.mid(1);
        if (kind != 'D')
            return QString();
        // Each date's quality word stands before the date it qualifies:
        // direction, quality, date, era; then the second date likewise
        // (era sign at 14, digits 15-22, quality at 24).
        text = Joined({DateDirection(Mid(s, 2, 1)), DateQuality(Mid(s, 13, 1)), DateFromString(Mid(s, 4, 8))});
        if (Mid(s, 3, 1) == "-")
            text += " BC";
        const QString second = DateFromString(Mid(s, 15, 8));
        if (!second.isEmpty()) {
            text = Joined({text, DateQuality(Mid(s, 24, 1)), second});
            if (Mid(s, 14, 1) == "-")
                text += " BC";
        }
        return text;
    } catch (const FennickError& e) {
        // The callback may be empty, and calling an empty std::function would throw out of this
        // handler.
        if (warn)
            warn("FennickDate error: " + e.Text());
        return text;
    }
}

} // namespace cv::importers::fennick
