/*
 * Converts the 8-bit encodings of family files to QString and supplies the folding, comparing and
 * splitting that searches and lists need. Windows-1252 is the hub: Windows1252Byte turns a
 * character into its byte, the upper-case and accent tables are indexed by that byte, and
 * CharOf1252 leads back. Those two tables are built at their first use and don't change
 * afterwards. Folding and upper-casing give one character for each one they get, so lengths and
 * positions stay valid.
 */
#include "TextHelpers.h"

#include <QLocale>

#include <array>

namespace sx {

namespace {

// Indexed by byte minus 0x80. Bytes the code page leaves undefined, such as 0x81, stand for the
// control character of the same number, so each byte survives the way to a character and back.
constexpr char16_t kHigh1252[32] = {
    0x20AC,
    0x0081,
    0x201A,
    0x0192,
    0x201E,
    0x2026,
    0x2020,
    0x2021,
    0x02C6,
    0x2030,
    0x0160,
    0x2039,
    0x0152,
    0x008D,
    0x017D,
    0x008F,
    0x0090,
    0x2018,
    0x2019,
    0x201C,
    0x201D,
    0x2022,
    0x2013,
    0x2014,
    0x02DC,
    0x2122,
    0x0161,
    0x203A,
    0x0153,
    0x009D,
    0x017E,
    0x0178,
};

// Outside 0x80 to 0x9F a byte of the code page equals its Unicode number.
inline char16_t CharOf1252(unsigned char b)
{
    return (b >= 0x80 && b < 0xA0) ? kHigh1252[b - 0x80] : b;
}

// Entry b: the upper case of byte b where the code page holds it, else b.
const std::array<unsigned char, 256>& UpperTable()
{
    static const std::array<unsigned char, 256> table = [] {
        std::array<unsigned char, 256> t {};
        for (int b = 0; b < 256; ++b) {
            const QChar up = QChar(CharOf1252(static_cast<unsigned char>(b))).toUpper();
            // The upper case may lie outside the code page. Byte 0xFF becomes U+0178, which is
            // byte 0x9F; byte 0xB5 becomes U+039C, which has no byte, so it keeps its own entry.
            const int ub = Windows1252Byte(up.unicode());
            t[b] = static_cast<unsigned char>(ub >= 0 ? ub : b);
        }
        return t;
    }();
    return table;
}

// Starts with each byte standing for itself and then overwrites accented letters with their base
// letter. Case is kept, so a search that ignores case must change case as well. A ligature too
// gets a single letter, which keeps the length.
const std::array<unsigned char, 256>& FoldTable()
{
    static const std::array<unsigned char, 256> table = [] {
        std::array<unsigned char, 256> t {};
        for (int b = 0; b < 256; ++b)
            t[b] = static_cast<unsigned char>(b);
        // Both ends of the range are included.
        auto range = [&t](int from, int to, char c) {
            for (int b = from; b <= to; ++b)
                t[b] = static_cast<unsigned char>(c);
        };
        t[175] = 'y';
        range(192, 198, 'A');
        t[199] = 'C';
        range(200, 203, 'E');
        range(204, 207, 'I');
        t[208] = 'D';
        t[209] = 'N';
        range(210, 214, 'O');
        t[216] = 'O';
        range(217, 220, 'U');
        t[221] = 'Y';
        t[223] = 'B';
        range(224, 230, 'a');
        t[231] = 'c';
        range(232, 235, 'e');
        range(236, 239, 'i');
        t[241] = 'n';
        range(242, 246, 'o');
        t[248] = 'o';
        range(249, 252, 'u');
        t[253] = 'y';
        t[255] = 'y';
        return t;
    }();
    return table;
}

// ANSEL (ANSI/NISO Z39.47 with the GEDCOM additions): the spacing
// characters of the upper half. 0 where the set defines nothing; such bytes
// are read as Windows-1252, as older files written by code-page programs
// expect.
char16_t AnselSpacing(unsigned char b)
{
    static constexpr char16_t kUpper[0x30] = {
        // 0xA0
        0, 0x0141, 0x00D8, 0x0110, 0x00DE, 0x00C6, 0x0152, 0x02B9,
        0x00B7, 0x266D, 0x00AE, 0x00B1, 0x01A0, 0x01AF, 0x02BC, 0,
        // 0xB0
        0x02BB, 0x0142, 0x00F8, 0x0111, 0x00FE, 0x00E6, 0x0153, 0x02BA,
        0x0131, 0x00A3, 0x00F0, 0, 0x01A1, 0x01B0, 0x25A1, 0x25A0,
        // 0xC0
        0x00B0, 0x2113, 0x2117, 0x00A9, 0x266F, 0x00BF, 0x00A1, 0x00DF,
        0x20AC, 0, 0, 0, 0, 0x0065, 0x006F, 0x00DF,
    };
    // 0 can mean "nothing here" because no entry of the table stands for U+0000.
    return (b >= 0xA0 && b < 0xD0) ? kUpper[b - 0xA0] : 0;
}

// The combining marks 0xE0-0xFE, which come before their base letter in
// ANSEL and after it in Unicode. 0 for a byte that is no mark.
char16_t AnselMark(unsigned char b)
{
    static constexpr char16_t kMarks[0x1F] = {
        // 0xE0
        0x0309, 0x0300, 0x0301, 0x0302, 0x0303, 0x0304, 0x0306, 0x0307,
        0x0308, 0x030C, 0x030A, 0xFE20, 0xFE21, 0x0315, 0x030B, 0x0310,
        // 0xF0
        0x0327, 0x0328, 0x0323, 0x0324, 0x0325, 0x0333, 0x0332, 0x0326,
        0x031C, 0x032E, 0xFE22, 0xFE23, 0, 0, 0x0313,
    };
    // The two gaps, 0xFC and 0xFD, give 0 as well, so AnselToAnsi reads them as Windows-1252
    // characters.
    return (b >= 0xE0 && b <= 0xFE) ? kMarks[b - 0xE0] : 0;
}

// One digit per letter, with A at index 1; index 0 is a filler. A 0 adds no digit to the code but
// separates equal digits on its two sides.
constexpr char kSoundexCodes[] = "901230120022455012623010202";

} // namespace

// Answers -1 for a character the code page lacks, so the result must be checked before it is used
// as an index.
int Windows1252Byte(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (int k = 0; k < 32; ++k) {
        if (kHigh1252[k] == c)
            return 0x80 + k;
    }
    return -1;
}

QString FromWindows1252(QByteArrayView bytes)
{
    QString out(bytes.size(), Qt::Uninitialized);
    QChar* d = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        d[i] = QChar(CharOf1252(static_cast<unsigned char>(bytes[i])));
    return out;
}

// Loses what the code page lacks: such a character becomes a question mark, and a surrogate pair
// becomes two.
QByteArray ToWindows1252(QStringView text)
{
    QByteArray out(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int b = Windows1252Byte(text[i].unicode());
        out[i] = static_cast<char>(b >= 0 ? b : '?');
    }
    return out;
}

QString AnselToAnsi(QByteArrayView text)
{
    // Plain ASCII, the common case, needs no table.
    bool plain = true;
    for (const char c : text) {
        // A zero byte also leaves the short path, because the loop below ends the text there.
        if (static_cast<unsigned char>(c) >= 0x80 || c == '\0') {
            plain = false;
            break;
        }
    }
    if (plain)
        return QString::fromLatin1(text.data(), text.size());

    QString out;
    out.reserve(text.size());
    QString pending; // marks waiting for their base letter
    for (const char ch : text) {
        const auto b = static_cast<unsigned char>(ch);
        if (b == 0)
            break;
        // Marks are tested first, since their bytes would otherwise be read as accented
        // Windows-1252 letters. For 0xE2 followed by e, U+0301 waits in pending, then e is written
        // and the mark after it.
        if (const char16_t mark = AnselMark(b)) {
            pending.append(QChar(mark));
            continue;
        }
        const char16_t spacing = AnselSpacing(b);
        out.append(QChar(spacing ? spacing : CharOf1252(b)));
        if (!pending.isEmpty()) {
            out.append(pending);
            pending.clear();
        }
    }
    // Marks with no letter after them stay, shown on a no-break space so they
    // don't join the letter before them.
    if (!pending.isEmpty())
        out.append(QChar(0x00A0) + pending);
    // Composes letter and mark into one character where Unicode has one. The case and accent
    // tables look at single characters and would not recognise the pair.
    return out.normalized(QString::NormalizationForm_C);
}

QString Ibm437ToText(QByteArrayView text)
{
    static constexpr char16_t kHigh437[128] = {
        0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
        0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
        0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
        0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
        0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
        0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
        0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
        0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
        0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
        0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
        0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
        0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
        0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
        0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
        0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
        0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
    };
    QString out(text.size(), Qt::Uninitialized);
    QChar* d = out.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        // The lower half is taken over as it is, control characters included.
        d[i] = QChar(b < 0x80 ? char16_t(b) : kHigh437[b - 0x80]);
    }
    return out;
}

// The whole text is judged at once: a single invalid sequence makes all of it Windows-1252. Plain
// ASCII reads the same either way.
QString Utf8OrWindows1252(QByteArrayView text)
{
    if (text.isValidUtf8())
        return QString::fromUtf8(text.data(), text.size());
    return FromWindows1252(text);
}

// Decodes without checking the continuation bytes. The text ends at a zero byte or at a sequence
// that is cut off, which is dropped.
QString Utf8ToAnsi(QByteArrayView text)
{
    // The sum of the marker bits that the loop below shifts in, by number of extra bytes. For C3
    // A9 the loop gives 0x30C0 + 0xA9 = 0x3169; less 0x3080 that is 0xE9. The entries for five and
    // six bytes rely on unsigned wrap-around.
    static constexpr quint32 kOffsets[6]
        = {0x00000000u, 0x00003080u, 0x000E2080u, 0x03C82080u, 0xFA082080u, 0x82082080u};
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n;) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead == 0)
            break;
        // A continuation byte in the lead position counts as a sequence of its own, so a lone 0xA9
        // gives U+00A9.
        const int extra = lead < 0xC0 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : lead < 0xF8 ? 3 : lead < 0xFC ? 4 : 5;
        if (i + extra >= n)
            break;
        quint32 cp = 0;
        for (int k = 0; k <= extra; ++k) {
            cp <<= 6;
            cp += static_cast<unsigned char>(text[i + k]);
        }
        cp -= kOffsets[extra];
        i += extra + 1;
        // QChar holds 16 bits: larger code points need a surrogate pair, and those above U+10FFFF
        // have none and are replaced.
        if (cp <= 0xFFFF) {
            out.append(QChar(static_cast<char16_t>(cp)));
        } else if (cp <= 0x10FFFF) {
            out.append(QChar(QChar::highSurrogate(cp)));
            out.append(QChar(QChar::lowSurrogate(cp)));
        } else {
            out.append(QChar(QChar::ReplacementCharacter));
        }
    }
    return out;
}

// Characters of the code page go through the table, so their upper case stays within the page;
// others follow Unicode. Halves of a surrogate pair stay as they are.
QChar UpperCaseChar(QChar c)
{
    const int b = Windows1252Byte(c.unicode());
    if (b >= 0)
        return QChar(CharOf1252(UpperTable()[static_cast<size_t>(b)]));
    if (c.isSurrogate())
        return c;
    return c.toUpper();
}

QString UpperCaseText(QStringView text)
{
    QString out(text.size(), Qt::Uninitialized);
    QChar* d = out.data();
    for (qsizetype i = 0; i < text.size(); ++i)
        d[i] = UpperCaseChar(text[i]);
    return out;
}

// Characters outside the code page pass unchanged. "Müller" becomes "Muller".
QString FoldAccents(QStringView text)
{
    QString out(text.size(), Qt::Uninitialized);
    QChar* d = out.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int b = Windows1252Byte(text[i].unicode());
        d[i] = b >= 0 ? QChar(CharOf1252(FoldTable()[static_cast<size_t>(b)])) : text[i];
    }
    return out;
}

// Keeps the first letter and adds up to three digits, padded with zeros. In Robert, o and e give 0
// and add nothing, while b, r and t give 1, 6 and 3: R163.
QString SoundexCode(QStringView text)
{
    if (text.isEmpty())
        return {};
    QString result = QString(UpperCaseChar(text[0])) + QStringLiteral("000");
    int previous = -1;
    int current = -1;
    int place = 1;
    for (qsizetype i = 1; i < text.size() && place <= 3; ++i) {
        const char16_t u = UpperCaseChar(text[i]).unicode();
        const int code = (u >= 'A' && u <= 'Z') ? kSoundexCodes[u - 'A' + 1] - '0' : 9;
        // A character outside A to Z leaves current alone, so equal digits on both sides of a
        // hyphen count once. Accented letters fall under this too unless they are folded first.
        if (code != 9)
            current = code;
        if (current != previous && current != 0 && current != -1) {
            result[place] = QChar(u'0' + current);
            ++place;
        }
        previous = current;
    }
    return result;
}

QString ThousandsText(qint64 value)
{
    QLocale locale;
    // Clearing the option brings the group separators back even when the default locale is set to
    // omit them.
    locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    return locale.toString(value);
}

int CompareBytes(QStringView a, QStringView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const int wa = OrderWeight(a[i]);
        const int wb = OrderWeight(b[i]);
        if (wa != wb)
            return wa < wb ? -1 : 1;
    }
    // When one text is the beginning of the other, the shorter comes first.
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

int CompareBytes(QByteArrayView a, QByteArrayView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        // char may be signed; without the cast, bytes from 0x80 up could sort before the ASCII
        // letters.
        const auto ca = static_cast<unsigned char>(a[i]);
        const auto cb = static_cast<unsigned char>(b[i]);
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

QString LineBreaksToBlanks(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        // The carriage return alone becomes the blank, so a CR LF pair gives one blank and not
        // two.
        if (c == u'\n')
            continue;
        out.append(c == u'\r' ? QChar(u' ') : c);
    }
    return out;
}

// The replacement is not searched again, so it may contain c itself; an empty one deletes c.
QString ReplaceChar(QStringView text, QChar c, QStringView replacement)
{
    QString out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        if (ch == c)
            out.append(replacement);
        else
            out.append(ch);
    }
    return out;
}

QDate UnixSecondsToDate(qint64 seconds)
{
    // Zero stands for "no date" and gives a null QDate, not the first day of 1970.
    if (seconds == 0)
        return {};
    // Whole days only: 90000 seconds give one day, 2 January 1970.
    return QDate(1970, 1, 1).addDays(seconds / 86400);
}

// Anything after a second comma is dropped: "Paris, Seine, France" gives "Paris" and "Seine".
// Without a comma the text comes back whole and untrimmed, with an empty second part.
std::pair<QString, QString> SplitAtComma(QStringView text)
{
    const qsizetype comma = text.indexOf(u',');
    if (comma < 0)
        return {text.toString(), QString()};
    const qsizetype next = text.indexOf(u',', comma + 1);
    const QStringView second = next < 0 ? text.mid(comma + 1) : text.mid(comma + 1, next - comma - 1);
    auto trimBlanks = [](QStringView s) {
        qsizetype from = 0;
        qsizetype to = s.size();
        while (from < to && s[from] == u' ')
            ++from;
        while (to > from && s[to - 1] == u' ')
            --to;
        return s.mid(from, to - from).toString();
    };
    return {trimBlanks(text.left(comma)), trimBlanks(second)};
}

// Removes the whole leading run: with c as '0', "007" gives "7" and "000" gives an empty text.
QString StripLeadingChar(QStringView text, QChar c)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == c)
        ++i;
    return text.mid(i).toString();
}

} // namespace sx
