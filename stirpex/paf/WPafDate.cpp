/*
 * Decodes two packed date forms, of 6 and 12 bytes, into the fields of WDate. Each constructor
 * looks for a status first, which becomes unstructured text and ends the decoding; otherwise it
 * fills the qualifier and the date parts, and FinishText builds the text from them. m_statusText
 * marks a date whose text does not come from its parts, so that FinishText is skipped for it. A
 * return before Empty is cleared leaves the date as WDate sets it up.
 */
#include "WPafDate.h"

#include "RecordBytes.h"
#include "TextHelpers.h"
#include "WPAFMMF.h"

#include <cmath>

namespace {

// Each code is a multiple of 8 that gives 13 or more when divided by 8, such as 104 = 13 * 8. In
// the month bits the constructor uses, that lies beyond the months 1 to 12, so a status cannot be
// mistaken for a real date.
const char* Paf34Status(quint32 code)
{
    switch (code) {
    case 104:
        return "BIC";
    case 120:
        return "CHILD";
    case 128:
        return "CLEARED";
    case 136:
        return "COMPLETED";
    case 184:
        return "INFANT";
    case 200:
        return "PRE-1970";
    case 208:
        return "STILLBORN";
    case 216:
        return "UNCLEARED";
    case 232:
        return "SUBMITTED";
    default:
        return nullptr;
    }
}

const char* Paf5Status(quint8 code)
{
    static const char* const kTexts[]
        = {"BIC", "CANCELLED", "CHILD", "CLEARED", "COMPLETED", "DEAD", "DECEASED", "DONE", "DNS", "DNSCAN", "INFANT",
            "NOTMARRIED", "PRE-1970", "STILLBORN", "SUBMITTED", "UNCLEARED", "QUALIFIED", "DONTDOIT", "INPROCESS"};
    // Codes count from 1, so 4 gives CLEARED. The limit 19 is the length of the table and has to
    // change with it.
    return code >= 1 && code <= 19 ? kTexts[code - 1] : nullptr;
}

quint8 Paf34Qualifier(quint8 code)
{
    switch (code) {
    case 1:
        return WDate::After;
    case 2:
        return WDate::Before;
    case 3:
        return WDate::About;
    case 4:
        return WDate::Calculated;
    case 6:
        return WDate::Estimated;
    default:
        return WDate::Exact;
    }
}

// The numbering differs from the 6-byte form, where 1 is After and not About, so the two switches
// cannot be merged. Unlisted codes count as Exact.
quint8 Paf5Qualifier(quint8 code)
{
    switch (code) {
    case 1:
        return WDate::About;
    case 2:
        return WDate::After;
    case 3:
        return WDate::Before;
    case 4:
        return WDate::Estimated;
    case 5:
        return WDate::Calculated;
    default:
        return WDate::Exact;
    }
}

// Julian day number to a calendar date: the Julian calendar up to day
// 2299160 (4 October 1582), the Gregorian one after it.
void FromJulianDay(qint64 z, qint64& year, int& month, int& day)
{
    qint64 a = z;
    if (z > 2299160) {
        // Here alpha counts centuries, and alpha - alpha / 4 puts back the leap days the Gregorian
        // calendar drops. Day 2299161 gives alpha 11 and a = 2299171, ten days on, which the steps
        // below turn into 15 October 1582.
        const auto alpha = static_cast<qint64>(std::trunc((static_cast<double>(z) - 1867216.25) / 36524.25));
        a = z + 1 + alpha - alpha / 4;
    }
    const qint64 b = a + 1524;
    const auto c = static_cast<qint64>(std::trunc((static_cast<double>(b) - 122.1) / 365.25));
    const auto d = static_cast<qint64>(std::trunc(365.25 * static_cast<double>(c)));
    const auto e = static_cast<qint64>(std::trunc(static_cast<double>(b - d) / 30.6001));
    day = static_cast<int>(b - d - static_cast<qint64>(std::trunc(30.6001 * static_cast<double>(e))));
    // The year is counted from March, so e = 14 and 15 are January and February. They belong to
    // the next year number, hence 4715 instead of 4716 below.
    month = e < 14 ? static_cast<int>(e - 1) : (e <= 15 ? static_cast<int>(e - 13) : 1);
    year = month > 2 ? c - 4716 : c - 4715;
}

} // namespace

WPafDate::WPafDate(QByteArrayView field)
{
    if (field.size() < 6)
        return;
    const char* b = field.data();
    Empty = false;
    Unstructured = false;
    if (const char* status = Paf34Status(sx::GetU32(b + 2))) {
        m_statusText = true;
        Unstructured = true;
        Text = QLatin1String(status);
        return;
    }
    const quint16 w1 = sx::GetU16(b);
    const quint16 w2 = sx::GetU16(b + 2);
    // The year sits above the low three bits of the first word, the month in bits 3 to 7 and the
    // day in bits 11 to 15 of the second. Words 14800 and 24616 give 12 May 1850.
    Part1.Year = static_cast<quint16>((w1 >> 3) & 8191);
    Part1.Month = static_cast<quint16>((w2 >> 3) & 31);
    Part1.Day = static_cast<quint16>((w2 >> 11) & 31);
    Part1.BC = 0;
    Qualifier = Paf34Qualifier(static_cast<quint8>(b[4]));
    // The last byte is the distance to a second year: 1750 with 1 gives 1751 in Part2.
    if (const auto dual = static_cast<quint8>(b[5]); dual != 0) {
        Part2.Year = static_cast<quint16>(Part1.Year + dual);
        Part2.BC = 0;
    }
    FinishText();
}

WPafDate::WPafDate(QByteArrayView field, const WPAFMMF* mapping)
{
    if (field.size() < 12)
        return;
    const auto* b = reinterpret_cast<const quint8*>(field.data());
    // The low four bits give the kind, bits 4 and 5 the form of the first part, bits 6 and 7 that
    // of the second. So 0x53 is kind 3 with two parts of form 1.
    const int kind = b[0] & 15;
    if (kind == 1) {
        if (const char* status = Paf5Status(b[1])) {
            Empty = false;
            Unstructured = true;
            m_statusText = true;
            Text = QLatin1String(status);
        }
        return;
    }
    if (kind < 2 || kind > 4)
        return;
    Empty = false;
    Unstructured = false;
    Qualifier = Paf5Qualifier(b[1]);
    DecodePaf5Part(field.sliced(2, 5), (b[0] >> 4) & 3, Part1, mapping);
    // A first part that is text already fills Text for the whole date, so the second is not read.
    // The second can be text as well, which is why the flag is tested again below.
    if (kind >= 3 && !m_statusText)
        DecodePaf5Part(field.sliced(7, 5), (b[0] >> 6) & 3, Part2, mapping);
    if (!m_statusText)
        FinishText();
}

void WPafDate::DecodePaf5Part(QByteArrayView part, int form, WDatePart& into, const WPAFMMF* mapping)
{
    const auto* p = reinterpret_cast<const quint8*>(part.data());
    if (form == 1) {
        const qint64 julianDay = p[2] | (p[3] << 8) | (p[4] << 16);
        const quint8 flags = p[1];
        qint64 year = 0;
        int month = 0;
        int day = 0;
        FromJulianDay(julianDay, year, month, day);
        // Astronomical year 0 is 1 BC, -1 is 2 BC and so on.
        if (year <= 0) {
            into.BC = 1;
            year = 1 - year;
        }
        // The flags blank single parts to 0, the value for an unknown one: flags of 96 clear month
        // and day and keep only the year.
        into.Year = (flags & 128) ? 0 : static_cast<quint16>(year);
        into.Month = (flags & 64) ? 0 : static_cast<quint16>(month);
        into.Day = (flags & 32) ? 0 : static_cast<quint16>(day);
    } else if (form == 2) {
        m_statusText = true;
        Unstructured = true;
        // In this form the first four bytes of the part are a text reference, not flags and a day
        // number.
        if (mapping)
            Text = sx::Utf8ToAnsi(mapping->TextRecordText(sx::GetI32(p)));
    }
}

void WPafDate::FinishText()
{
    // DisplayText works from the decoded fields, so the qualifier and both parts must be set
    // before this runs.
    Text = DisplayText();
}
