/*
 * Decodes a date code into the fields of its base class. The constructor chooses by length and
 * first character: a single character becomes a word, a leading colon means free text, and 18
 * characters are cut at fixed places into qualifier, era and two dates. A code of another shape
 * sets no date fields but stays readable through Code. In the structured form the text is made
 * last, after the parts have been filled.
 */
#include "WBRNDate.h"

namespace {

// A numeric part; a part that is not a number reads as 0.
quint16 NumberAt(const QString& code, int position, int length)
{
    // Positions count from 1, hence the shift by one for mid. The range check keeps a negative or
    // too large number from wrapping in the cast to 16 bits.
    bool ok = false;
    const int n = code.mid(position - 1, length).toInt(&ok);
    return ok && n >= 0 && n <= 0xFFFF ? static_cast<quint16>(n) : 0;
}

// Case matters, and a character without a word gives null, which leaves the date without text.
const char* WordOf(QChar c)
{
    switch (c.unicode()) {
    case '?':
        return "UNKNOWN";
    case 'a':
        return "DEAD";
    case 'b':
        return "DECEASED";
    case 'c':
        return "CHILD";
    case 'd':
        return "INFANT";
    case 'e':
        return "STILLBORN";
    case 'f':
        return "YOUNG";
    case 'g':
        return "SUBMITTED";
    case 'h':
        return "CLEARED";
    case 'i':
        return "UNCLEARED";
    case 'j':
        return "COMPLETED";
    case 'k':
        return "CANCELLED";
    case 'l':
        return "BIC";
    case 'm':
        return "DNS";
    case 'n':
        return "DNS/CAN";
    case 'o':
        return "SEE NOTES";
    case 'p':
        return "PRE-1970";
    case 'q':
        return "DONE";
    case 'r':
        return "PRVIATE";
    case 't':
        return "LIC";
    case 'u':
        return "NOT MARRIED";
    case 'v':
        return "NEVER MARRIED";
    default:
        return nullptr;
    }
}

} // namespace

void WBRNDate::SetText(const QString& text)
{
    Text = text;
    Empty = false;
    Unstructured = true;
}

WBRNDate::WBRNDate(const QString& code) : m_code(code)
{
    if (code.isEmpty())
        return;
    if (code.size() == 1) {
        if (const char* word = WordOf(code[0]))
            SetText(QLatin1String(word));
        return;
    }
    if (code[0] == QLatin1Char(':')) {
        // With a backslash as the nineteenth character, only what follows it is the text;
        // otherwise everything after the colon is, so ":about spring" gives "about spring".
        SetText(code.size() > 19 && code[18] == QLatin1Char('\\') ? code.mid(19) : code.mid(1));
        return;
    }
    if (code.size() != 18)
        return;
    // The first character also sets the connector where two dates belong together; an unlisted one
    // means an exact date.
    switch (code[0].unicode()) {
    case '1':
        Qualifier = About;
        break;
    case '2':
        Qualifier = Circa;
        break;
    case '3':
        Qualifier = Before;
        break;
    case '4':
        Qualifier = After;
        break;
    case '5':
        Qualifier = Between;
        Connector = And;
        break;
    case 'F':
        Qualifier = From;
        Connector = To;
        break;
    case 'g':
        Qualifier = Estimated;
        break;
    case 'h':
        Qualifier = Calculated;
        break;
    default:
        Qualifier = Exact;
        break;
    }
    // For example, "100312195000000000" is About, era 0, day 3, month 12, year 1950, and a second
    // date of zeros.
    Part1.BC = code[1] == QLatin1Char('0') ? 0 : 1;
    Part1.Day = NumberAt(code, 3, 2);
    Part1.Month = NumberAt(code, 5, 2);
    Part1.Year = NumberAt(code, 7, 4);
    Part2.Day = NumberAt(code, 11, 2);
    Part2.Month = NumberAt(code, 13, 2);
    Part2.Year = NumberAt(code, 15, 4);
    Empty = false;
    Unstructured = false;
    Text = DisplayText();
}

// Starts from an empty code, then fills one date: 20240315 becomes year 2024, month 3, day 15.
std::unique_ptr<WBRNDate> WBRNDate::FromAuditNumber(qint64 value)
{
    const QString digits = QString::number(value);
    auto d = std::make_unique<WBRNDate>(QString());
    d->m_code = digits;
    // Any other digit count, such as the single digit of 0, returns the object with its code but
    // no date parts.
    if (digits.size() != 8)
        return d;
    d->Part1.Year = NumberAt(digits, 1, 4);
    d->Part1.Month = NumberAt(digits, 5, 2);
    d->Part1.Day = NumberAt(digits, 7, 2);
    d->Empty = false;
    d->Unstructured = false;
    d->Text = d->DisplayText();
    return d;
}
