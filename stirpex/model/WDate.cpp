/*
 * Turns a date text such as "BET 1712/13 AND 1715" into a qualifier and up to two dates, and
 * shows, compares and numbers the result. The constructor upper-cases the text, Tokenise cuts it
 * into words, and Interpret reads them from left to right, handing each date to ParsePart, which
 * returns the index of the next unread word. A text that does not fit sets Unstructured;
 * DisplayText and CompareTo test that flag before using the parts.
 */
#include "WDate.h"

#include "TextHelpers.h"

#include <QDate>
#include <QLocale>

namespace {

// A word's first four characters, NUL-padded: the form in which qualifiers,
// calendar escapes and month names are compared.
QString Key4(const QString& token)
{
    QString k = token.left(4);
    while (k.size() < 4)
        k.append(QChar(0));
    return k;
}

// The word must end where the key ends: "BEF" does not match "BEFO", the key of "BEFORE", so
// longer spellings need table entries of their own. The key must have four characters, as Key4
// makes it.
bool KeyIs(const QString& key, const char* word)
{
    for (int i = 0; i < 4; ++i) {
        const char c = word[i];
        if (key[i].unicode() != static_cast<unsigned char>(c))
            return false;
        if (c == '\0') {
            for (int j = i; j < 4; ++j) {
                if (key[j].unicode() != 0)
                    return false;
            }
            return true;
        }
    }
    return true;
}

// "BETWEEN" is found through its key "BETW", while "TODAY" has the key "TODA" and is not taken for
// "TO". The result 0 means no qualifier, and callers test it as false.
int QualifierCodeOf(const QString& token)
{
    static const struct {
        const char* word;
        int code;
    } kWords[] = {
        {"BEF", 1},
        {"BEF.", 1},
        {"BEFO", 1},
        {"AFT", 2},
        {"AFT.", 2},
        {"AFTE", 2},
        {"BET", 3},
        {"BET.", 3},
        {"BETW", 3},
        {"FROM", 4},
        {"TO", 5},
        {"ABT", 6},
        {"ABT.", 6},
        {"ABOU", 6},
        {"AROU", 6},
        {"SAY", 6},
        {"EST", 7},
        {"EST.", 7},
        {"CIR", 8},
        {"CIR.", 8},
        {"CAL", 9},
        {"CAL.", 9},
        {"INT", 10},
        {"INT.", 10},
        {"AND", 11},
    };
    const QString key = Key4(token);
    for (const auto& w : kWords) {
        if (KeyIs(key, w.word))
            return w.code;
    }
    return 0;
}

// The position in the list is the calendar number that MonthOf switches on, so the order matters:
// "@#DJULIAN@" gives 1. No escape is -1 because 0 is a calendar.
int CalendarEscapeOf(const QString& token)
{
    static const char* const kEscapes[] = {"@#DG", "@#DJ", "@#DH", "@#DF", "@#DR", "@#DU"};
    const QString key = Key4(token);
    for (int c = 0; c < 6; ++c) {
        if (KeyIs(key, kEscapes[c]))
            return c;
    }
    return -1;
}

// A Gregorian or Julian month only by its name or an accepted abbreviation:
// the three-letter form, or four letters or more of the name with an
// optional full stop ("SEPT.", "JANUARY"), so that words such as "DECEASED"
// stay text.
int GregorianMonthOf(const QString& word)
{
    static const char* const kShort[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV",
        "DEC"};
    static const char* const kNames[] = {"JANUARY", "FEBRUARY", "MARCH", "APRIL", "MAY", "JUNE", "JULY", "AUGUST",
        "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};
    QString stem = word;
    if (stem.endsWith(QLatin1Char('.')))
        stem.chop(1);
    // The short form is compared with the whole word, the long form without its full stop. "SEPT."
    // leaves "SEPT", which begins "SEPTEMBER" and gives 9; "JAN." fits neither test and gives 0.
    for (int k = 0; k < 12; ++k) {
        if (word == QLatin1String(kShort[k]))
            return k + 1;
        if (stem.size() >= 4 && QLatin1String(kNames[k]).startsWith(stem))
            return k + 1;
    }
    return 0;
}

// Calendars 0 and 1 need the whole word, since "DECEMBER" and "DECEASED" share the key "DECE".
// Calendars 2 and 3 have 13 names, matched by key. Other calendars give 0, so a month word there
// leaves the text unstructured.
int MonthOf(const QString& token, const QString& word, int calendar)
{
    static const char* const kHebrew[]
        = {"TSH", "CSH", "KSL", "TVT", "SHV", "ADR", "ADS", "NSN", "IYR", "SVN", "TMZ", "AAV", "ELL"};
    static const char* const kFrench[]
        = {"VEND", "BRUM", "FRIN", "NIVO", "PLUV", "VENT", "GERM", "FLOR", "PRAI", "MESS", "THER", "FRUC", "COMP"};
    const QString key = Key4(token);
    switch (calendar) {
    case 0:
    case 1:
        return GregorianMonthOf(word);
    case 2:
        for (int k = 0; k < 13; ++k) {
            if (KeyIs(key, kHebrew[k]))
                return k + 1;
        }
        return 0;
    case 3:
        for (int k = 0; k < 13; ++k) {
            if (KeyIs(key, kFrench[k]))
                return k + 1;
        }
        return 0;
    default:
        return 0;
    }
}

// Digits are 0 to 9 alone, so a sign or a digit of another script makes the word text, and so does
// an empty string.
bool AllDigits(const QString& s)
{
    if (s.isEmpty())
        return false;
    for (const QChar c : s) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

bool IsSeparator(QChar c)
{
    return c == u' ' || c == u'-' || c == u'/';
}

const char* const kMonthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

QString DualYearText(const WDatePart& p)
{
    return p.DualYear.isEmpty() ? QString() : QLatin1Char('/') + p.DualYear;
}

// Values of 0 are left out, so a date without a day reads "Jul 1850". A month above 12 has no name
// here and is left out as well.
QString PartText(const WDatePart& p)
{
    QString s;
    if (p.Day != 0) {
        s += QString::number(p.Day);
        if (!p.SecondDay.isEmpty())
            s += QLatin1Char('/') + p.SecondDay;
        s += QLatin1Char(' ');
    }
    if (p.Month >= 1 && p.Month <= 12)
        s += QLatin1String(kMonthNames[p.Month - 1]) + QLatin1Char(' ');
    if (p.Year != 0)
        s += QString::number(p.Year);
    return s;
}

// Qualifier order of dates that agree in year, month and day, for the
// qualifiers 0, 1, 2, 6, 7, 8, 9 (this date down, the other across).
int MatrixIndex(int q)
{
    switch (q) {
    case 0:
        return 0;
    case 1:
        return 1;
    case 2:
        return 2;
    case 6:
        return 3;
    case 7:
        return 4;
    case 8:
        return 5;
    case 9:
        return 6;
    // Range qualifiers have no row; -1 keeps CompareQualifiers from indexing the table with them.
    default:
        return -1;
    }
}

// 1 puts this date later, -1 earlier. On the same day the order is before, calculated, circa,
// estimated, exact, after: "BEF 1850" against "1850" is row 1, column 0, so -1. Rows and columns
// follow MatrixIndex, and swapping the two dates must flip the sign.
constexpr int kQualifierOrder[7][7] = {
    {0, 1, -1, 1, 1, 1, 1}, // exact
    {-1, 0, -1, -1, -1, -1, -1}, // before
    {1, 1, 0, 1, 1, 1, 1}, // after
    {-1, 1, -1, 0, 0, 0, 0}, // about
    {-1, 1, -1, 0, 0, 1, 1}, // estimated
    {-1, 1, -1, 0, -1, 0, 1}, // circa
    {-1, 1, -1, 0, -1, -1, 0}, // calculated
};

int CompareQualifiers(int a, int b)
{
    if (a == b)
        return 0;
    const int i = MatrixIndex(a);
    const int j = MatrixIndex(b);
    if (i >= 0 && j >= 0)
        return kQualifierOrder[i][j];
    return a == WDate::After ? 1 : 0;
}

} // namespace

WDate::WDate(const QString& text)
{
    if (text.isEmpty())
        return;
    // Tested before upper casing, so it needs capitals. The parts are set directly, without
    // Tokenise or Interpret, and the C locale keeps the month name English whatever the user's
    // language.
    if (text == QLatin1String("TODAY")) {
        const QDate today = QDate::currentDate();
        Text = QLocale::c().toString(today, QStringLiteral("d MMM yyyy")).toUpper();
        Empty = false;
        Part1.Day = static_cast<quint16>(today.day());
        Part1.Month = static_cast<quint16>(today.month());
        Part1.Year = static_cast<quint16>(today.year());
        return;
    }
    // The text arrives converted from the file's character set, so upper
    // casing cannot split a multi-byte letter.
    Text = sx::UpperCaseText(text);
    Empty = false;
    Unstructured = false;
    Tokenise();
    Interpret();
}

// Keeps the start and length of the full word beside each token, because the token is cut at
// TokenLength. m_slashJoined records whether a single slash stands before the word, which later
// tells "1712/13" from "1712-13".
void WDate::Tokenise()
{
    TokenCount = 0;
    const qsizetype n = Text.size();
    // Two years such as "1750/1751". The second is flagged as not numeric, so ParsePart's rules
    // for rows of numbers pass it by and the pair is read word by word.
    if (n == 9 && (Text[4] == u'/' || Text[4] == u'-')) {
        Tokens[0] = Text.left(4);
        NumericFlags[0] = AllDigits(Tokens[0]);
        Tokens[1] = Text.mid(5, 4);
        NumericFlags[1] = false;
        m_wordStart = {0, 5};
        m_wordLength = {4, 4};
        m_slashJoined[1] = Text[4] == u'/';
        TokenCount = 2;
        return;
    }
    // A year in angle brackets, "<1750>", is read without them, so the word starts at 1.
    if (n == 6 && Text[0] == u'<' && Text[5] == u'>') {
        Tokens[0] = Text.mid(1, 4);
        NumericFlags[0] = false;
        m_wordStart[0] = 1;
        m_wordLength[0] = 4;
        TokenCount = 1;
        return;
    }
    qsizetype i = 0;
    while (i < n && IsSeparator(Text[i]))
        ++i;
    if (i >= n) {
        Tokens[0].clear();
        NumericFlags[0] = false;
        TokenCount = 1;
        return;
    }
    bool slash = false;
    while (i < n) {
        const qsizetype start = i;
        while (i < n && !IsSeparator(Text[i]))
            ++i;
        // Checked before the arrays are written. Starts and lengths are stored in 16 bits, hence
        // the limit on the text.
        if (TokenCount == MaxTokens || n > 0xFFFF) {
            // More words than a date has: show the text as it is.
            Unstructured = true;
            return;
        }
        Tokens[TokenCount] = Text.mid(start, std::min<qsizetype>(i - start, TokenLength));
        NumericFlags[TokenCount] = AllDigits(Tokens[TokenCount]);
        m_wordStart[TokenCount] = static_cast<quint16>(start);
        m_wordLength[TokenCount] = static_cast<quint16>(i - start);
        m_slashJoined[TokenCount] = slash;
        ++TokenCount;
        const qsizetype gap = i;
        while (i < n && IsSeparator(Text[i]))
            ++i;
        // "1712 / 13" has three separators in the gap, so its 13 is not joined.
        slash = i - gap == 1 && Text[gap] == u'/';
    }
}

// For "BET 1712/13 AND 1715", BET becomes the qualifier, ParsePart reads 1712 and stops at 13, 13
// becomes Part1's dual year, AND the connector, and 1715 the year of Part2.
void WDate::Interpret()
{
    if (Unstructured)
        return;
    int i = 0;
    if (i < TokenCount) {
        if (const int q = QualifierCodeOf(Tokens[i])) {
            Qualifier = static_cast<quint8>(q);
            ++i;
        }
    }
    i = ParsePart(i, Part1);
    // A year with its dual year after a slash ("1712/13", "1699/00"). In a
    // range each end keeps its own; a single date keeps it in Part2.
    if (IsDualYearAt(i, Part1)) {
        // A qualifier word after the dual year also marks a range, as in "1712/13 TO 1715"; Part2
        // must then stay free for the second date.
        const bool range = Qualifier == Between || Qualifier == From
            || (i + 1 < TokenCount && QualifierCodeOf(Tokens[i + 1]) != 0);
        if (range) {
            Part1.DualYear = WordAt(i);
        } else {
            Part2 = WDatePart {};
            Part2.YearText = WordAt(i);
            Part2.Year = static_cast<quint16>(Part2.YearText.toInt());
        }
        ++i;
    }
    if (i < TokenCount) {
        if (const int q = QualifierCodeOf(Tokens[i])) {
            Connector = static_cast<quint8>(q);
            ++i;
        }
    }
    if (i < TokenCount) {
        i = ParsePart(i, Part2);
        if (IsDualYearAt(i, Part2))
            Part2.DualYear = WordAt(i);
    }
}

// The word before must be the year just stored, so a slash between two days does not count.
// Testing i > 0 first protects the look back at that word.
bool WDate::IsDualYearAt(int i, const WDatePart& part) const
{
    return i < TokenCount && i > 0 && m_slashJoined[i] && AllDigits(WordAt(i)) && m_wordLength[i] <= 4
        && part.Year != 0 && Tokens[i - 1].toInt() == part.Year;
}

// Reads one date from word i and returns the index of the first word it did not use; past the last
// word the part is left untouched. Three numbers are tried first, then two, then single words.
// Setting Unstructured here affects the whole text, not just this part.
int WDate::ParsePart(int i, WDatePart& part)
{
    if (i >= TokenCount)
        return i;
    part = WDatePart {};
    const int calendar = CalendarEscapeOf(Tokens[i]);
    if (calendar >= 0) {
        part.Calendar = static_cast<quint8>(calendar);
        ++i;
    }
    auto value = [this](int k) { return Tokens[k].toInt(); };
    // Three numbers are read as month, day, year: "3/4/1850" is 4 March 1850, while "25/12/1850"
    // has no month 25 and stays text.
    if (i + 2 < TokenCount && NumericFlags[i] && NumericFlags[i + 1] && NumericFlags[i + 2]) {
        const int m = value(i);
        const int d = value(i + 1);
        const int y = value(i + 2);
        if (m >= 1 && m <= 12 && d >= 1 && d <= 31 && y <= 0xFFFF) {
            part.Month = static_cast<quint16>(m);
            part.Day = static_cast<quint16>(d);
            part.Year = static_cast<quint16>(y);
        } else {
            // No month first (a day-first date, say): show the text rather
            // than an empty date.
            Unstructured = true;
        }
        return i + 3;
    }
    // Month and year, when the two numbers are the whole part (not the two
    // days of "8/9 JUL 1457").
    if (i + 1 < TokenCount && NumericFlags[i] && NumericFlags[i + 1] && value(i) >= 1 && value(i) <= 12
        && value(i + 1) <= 0xFFFF && (i + 2 >= TokenCount || QualifierCodeOf(Tokens[i + 2]) != 0)) {
        // "7/1850" becomes July 1850; "1750/51" does not get here, as 1750 is no month.
        part.Month = static_cast<quint16>(value(i));
        part.Year = static_cast<quint16>(value(i + 1));
        return i + 2;
    }
    // Otherwise (and for a year with a dual year such as 1750/51) word by word.
    bool haveDay = false;
    bool haveMonth = false;
    bool haveYear = false;
    bool lastWasDay = false;
    bool lastWasYear = false;
    // A qualifier word ends the part, so that Interpret can take it as the connector.
    while (i < TokenCount && QualifierCodeOf(Tokens[i]) == 0) {
        const QString& t = Tokens[i];
        const bool number = AllDigits(t);
        const int v = number ? t.toInt() : 0;
        // A number a slash joins to the year is its dual year, never a day.
        if (number && m_slashJoined[i] && lastWasYear)
            break;
        // In "8/9 JUL 1457" the 9 becomes the second day of the 8. The day flag stays set, as the
        // date is still at its day.
        if (number && m_slashJoined[i] && lastWasDay && v >= 1 && v < 32) {
            part.SecondDay = WordAt(i);
            ++i;
            continue;
        }
        lastWasDay = false;
        lastWasYear = false;
        // Numbers from 3000 up are treated like words: they are no year here and have to pass as a
        // month, which leaves the text unstructured. Once a month is set, either kind ends the
        // part.
        if (!number || v >= 3000) {
            if (haveMonth)
                break;
            const int m = MonthOf(t, WordAt(i), part.Calendar);
            if (m == 0) {
                Unstructured = true;
                break;
            }
            part.Month = static_cast<quint16>(m);
            haveMonth = true;
        } else if (v >= 32) {
            // A second year belongs to the next date: "1850 1860" leaves 1860 for Part2.
            if (haveYear)
                break;
            part.Year = static_cast<quint16>(v);
            haveYear = lastWasYear = true;
        } else if (!haveDay) {
            // Numbers below 32 fill the day first, then the year if the month is known, otherwise
            // the month up to 12, and beyond that the year. "12 JUL 25" is thus 12 July of the
            // year 25.
            part.Day = static_cast<quint16>(v);
            haveDay = lastWasDay = true;
        } else if (haveMonth) {
            if (haveYear)
                break;
            part.Year = static_cast<quint16>(v);
            haveYear = lastWasYear = true;
        } else if (v < 13) {
            part.Month = static_cast<quint16>(v);
            haveMonth = true;
        } else {
            if (haveYear)
                break;
            part.Year = static_cast<quint16>(v);
            haveYear = lastWasYear = true;
        }
        ++i;
    }
    return i;
}

QString WDate::DisplayText() const
{
    if (Empty || Unstructured)
        return Text;
    QString s;
    switch (Qualifier) {
    case Before:
        s = QStringLiteral("Bef ");
        break;
    case After:
        s = QStringLiteral("Aft ");
        break;
    case Between:
        s = QStringLiteral("Bet ");
        break;
    case From:
        s = QStringLiteral("From ");
        break;
    case About:
        s = QStringLiteral("Abt ");
        break;
    case Estimated:
        s = QStringLiteral("Est ");
        break;
    case Circa:
        s = QStringLiteral("Cir ");
        break;
    case Calculated:
        s = QStringLiteral("Cal ");
        break;
    case Say:
        s = QStringLiteral("Say ");
        break;
    default:
        break;
    }
    // In a range Part2 is the second date; further down it holds the second year of a single date,
    // so the two must not mix.
    if (Qualifier == Between || Qualifier == From) {
        s += PartText(Part1) + DualYearText(Part1)
            + (Qualifier == Between ? QStringLiteral(" and ") : QStringLiteral(" to ")) + PartText(Part2)
            + DualYearText(Part2);
        return s;
    }
    s += PartText(Part1) + DualYearText(Part1);
    if (Part1.BC)
        s += QStringLiteral(" BC");
    // The text is preferred because "1699/00" has a second year of 0, which as a number would be
    // dropped.
    if (!Part2.YearText.isEmpty())
        s += QLatin1Char('/') + Part2.YearText;
    else if (Part2.Year != 0)
        s += QLatin1Char('/') + QString::number(Part2.Year);
    if (Part2.BC)
        s += QStringLiteral(" BC");
    return s;
}

// -2 means that no comparison was possible, so callers should not expect just -1, 0 and 1.
// Unstructured texts come before structured dates and are ordered among themselves by their bytes.
int WDate::CompareTo(const WDate* other) const
{
    if (Empty || !other)
        return -2;
    if (!Unstructured && !other->Unstructured) {
        const int pairs[3][2] = {{Year(), other->Year()}, {Month(), other->Month()}, {Day(), other->Day()}};
        for (const auto& p : pairs) {
            if (p[0] != p[1])
                return p[0] > p[1] ? 1 : -1;
        }
        return CompareQualifiers(Qualifier, other->Qualifier);
    }
    if (!Unstructured)
        return 1;
    if (!other->Unstructured)
        return -1;
    return sx::CompareBytes(DisplayText(), other->DisplayText());
}

// Counts from 1 January of year 1 as day 1, using Part1. For 1 March 2000: 1999 years give 729635
// days plus 499 - 19 + 4 leap days, 730119; the leap day of 2000 adds 1, the months before March
// 59 and the day 1, together 730180. Precision 1 stops before the day is added.
qint32 WDate::DayNumber(int precision) const
{
    if (Empty)
        return 0;
    static constexpr int kDaysBefore[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    const qint32 y = Part1.Year;
    const qint32 m = Part1.Month;
    const qint32 y1 = y - 1;
    // Division truncates, so year 0 adds no leap days.
    qint32 base = 365 * y1 + y1 / 4 - y1 / 100 + y1 / 400;
    // The divisions cover the years before this one; its own leap day counts from March on.
    if (m >= 3 && IsLeapYear(y))
        base += 1;
    if (precision == 0)
        return base;
    if (m >= 2 && m <= 12)
        base += kDaysBefore[m - 1];
    if (precision == 1)
        return base;
    return base + Part1.Day;
}

// 1900 is not a leap year, 2000 is.
bool WDate::IsLeapYear(int year)
{
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}
