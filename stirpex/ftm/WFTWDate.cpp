/*
 * Unpacks 32-bit date values into the qualifier, parts and display text of a WDate; bits 24 to 26
 * of the first value choose the layout, and the second value is read for layout 6 alone.
 */
#include "WFTWDate.h"

namespace {

// The year has its high byte lowest: 0x62066207 gives day 12, month 3, year 0x0762 = 1890.
void SetFullDate(WDatePart& part, quint32 v)
{
    part.Day = static_cast<quint16>(v >> 27);
    part.Month = static_cast<quint16>((v >> 17) & 0x0F);
    part.Year = static_cast<quint16>((v & 0xFF) * 256 + ((v >> 8) & 0xFF));
}

// The years of a range or an estimate are kept in 12 bits each.
quint16 ShortYear(quint32 v, int high, int low)
{
    // 1890 is 0x762: the byte at high holds 0x76 and the four bits at low hold 2.
    return static_cast<quint16>(((v >> high) & 0xFF) * 16 + ((v >> low) & 0x0F));
}

} // namespace

WFTWDate::WFTWDate(quint32 first, quint32 second)
{
    const quint32 q = (first >> 24) & 7;
    switch (q) {
    case 0:
        Qualifier = Before;
        break;
    case 1:
        Qualifier = About;
        break;
    case 3:
        Qualifier = After;
        break;
    case 4:
    case 6:
        Qualifier = Between;
        Connector = And;
        break;
    case 5:
        Qualifier = Estimated;
        break;
    default:
        Qualifier = Exact;
        break;
    }
    Part1.BC = 0;
    Part2.BC = 0;
    if (q == 6) {
        SetFullDate(Part1, first);
        SetFullDate(Part2, second);
    } else if (q == 4) {
        Part1.Year = ShortYear(first, 0, 12);
        Part2.Year = ShortYear(first, 16, 28);
    } else if (q == 5) {
        Part1.Year = ShortYear(first, 0, 12);
    } else {
        SetFullDate(Part1, first);
        // Before the calendar change the year began on 25 March: a date up
        // to 24 March carries both years.
        const bool early = Part1.Month <= 2 || (Part1.Month == 3 && Part1.Day <= 24);
        // 10 February 1700 becomes 1699 in Part1 and 1700 in Part2; without a month the year stays
        // single.
        if (Part1.Year != 0 && Part1.Year < 1753 && Part1.Month >= 1 && early) {
            Part2.Year = Part1.Year;
            Part1.Year = static_cast<quint16>(Part1.Year - 1);
        }
    }
    Empty = false;
    Unstructured = false;
    Text = DisplayText();
}
