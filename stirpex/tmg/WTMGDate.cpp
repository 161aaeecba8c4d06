/*
 * Decodes the date texts of a project into the parts, qualifier and display text of a WDate. Both
 * ways in, the constructor and FromAuditText, cut digits out with NumberAt and store them through
 * SetParts, which also decides whether the date is empty; text of another shape is kept as
 * unstructured.
 */
#include "WTMGDate.h"

namespace {

// Characters first..first+length-1 (1-based) as a number; 0 unless all digits.
int NumberAt(const QString& code, int first, int length)
{
    const QStringView part = QStringView(code).mid(first - 1, length);
    if (part.size() != length)
        return 0;
    int n = 0;
    for (QChar c : part) {
        if (c < u'0' || c > u'9')
            return 0;
        n = n * 10 + (c.unicode() - u'0');
    }
    return n;
}

quint8 QualifierOfChar(QChar c)
{
    switch (c.unicode()) {
    case u'0':
        return WDate::Before;
    case u'1':
        return WDate::Say;
    case u'2':
        return WDate::About;
    case u'4':
        return WDate::After;
    case u'5':
        return WDate::Between;
    default:
        return WDate::Exact;
    }
}

} // namespace

WTMGDate::WTMGDate(const QString& code) : RawCode(code)
{
    // NumberAt counts from 1 but the index operator from 0, so code[10] is the 11th character. A
    // code starting 118500314 gives 1850, month 3, day 14. When all three are 0 the qualifier and
    // second date are not read.
    if (code.size() == 30 && code[0] == u'1') {
        SetParts(NumberAt(code, 2, 4), NumberAt(code, 6, 2), NumberAt(code, 8, 2));
        if (Empty)
            return;
        Qualifier = QualifierOfChar(code[10]);
        Part2.Year = static_cast<quint16>(NumberAt(code, 12, 4));
        Part2.Month = static_cast<quint16>(NumberAt(code, 16, 2));
        Part2.Day = static_cast<quint16>(NumberAt(code, 18, 2));
        Text = DisplayText();
        return;
    }
    Text = code.mid(1).trimmed();
    Empty = Text.isEmpty();
    Unstructured = true;
}

std::unique_ptr<WTMGDate> WTMGDate::FromAuditText(const QString& text)
{
    // The default constructor is private, so make_unique could not call it.
    std::unique_ptr<WTMGDate> d(new WTMGDate);
    d->RawCode = text;
    if (text.size() == 8) {
        d->SetParts(NumberAt(text, 1, 4), NumberAt(text, 5, 2), NumberAt(text, 7, 2));
        if (!d->Empty)
            d->Text = d->DisplayText();
        return d;
    }
    d->Text = text;
    d->Empty = text.isEmpty();
    d->Unstructured = true;
    return d;
}

void WTMGDate::SetParts(int year, int month, int day)
{
    Empty = year == 0 && month == 0 && day == 0;
    Unstructured = false;
    Part1.Year = static_cast<quint16>(year);
    Part1.Month = static_cast<quint16>(month);
    Part1.Day = static_cast<quint16>(day);
}
