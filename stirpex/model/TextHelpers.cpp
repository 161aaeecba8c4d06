#include "TextHelpers.h"

#include <QCursor>
#include <QGuiApplication>
#include <QLocale>
#include <QScreen>

#include <array>

namespace sx {

namespace {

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
            const int ub = Windows1252Byte(up.unicode());
            t[b] = static_cast<unsigned char>(ub >= 0 ? ub : b);
        }
        return t;
    }();
    return table;
}

const std::array<unsigned char, 256>& FoldTable()
{
    static const std::array<unsigned char, 256> table = [] {
        std::array<unsigned char, 256> t {};
        for (int b = 0; b < 256; ++b)
            t[b] = static_cast<unsigned char>(b);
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

// The ANSEL single-byte table (bytes above 161 that are no combining mark).
int AnselSingle(unsigned char b)
{
    switch (b) {
    case 162:
        return 216;
    case 163:
        return 208;
    case 164:
        return 222;
    case 165:
        return 198;
    case 166:
        return 140;
    case 168:
        return 183;
    case 171:
        return 177;
    case 178:
        return 248;
    case 180:
        return 254;
    case 181:
        return 230;
    case 182:
        return 156;
    case 185:
        return 163;
    case 192:
        return 176;
    case 195:
        return 169;
    case 197:
        return 191;
    case 198:
        return 161;
    case 207:
        return 223;
    default:
        return b;
    }
}

bool IsCombiningMark(unsigned char b)
{
    switch (b) {
    case 225:
    case 226:
    case 227:
    case 228:
    case 230:
    case 232:
    case 234:
    case 240:
        return true;
    default:
        return false;
    }
}

// A mark with its base letter; a letter the mark cannot combine with gives
// the mark byte itself (or, for caron, ring and cedilla, one fixed letter).
int AnselCombined(unsigned char mark, unsigned char base)
{
    auto pick = [base](std::initializer_list<std::pair<char, int>> pairs, int dotlessI, int otherwise) {
        if (base == 184 && dotlessI)
            return dotlessI;
        for (const auto& p : pairs) {
            if (static_cast<unsigned char>(p.first) == base)
                return p.second;
        }
        return otherwise;
    };
    switch (mark) {
    case 225:
        return pick({{'A', 192}, {'E', 200}, {'I', 204}, {'O', 210}, {'U', 217}, {'a', 224}, {'e', 232}, {'i', 236},
                        {'o', 242}, {'u', 249}},
            236, mark);
    case 226:
        return pick({{'A', 193}, {'E', 201}, {'I', 205}, {'O', 211}, {'U', 218}, {'Y', 221}, {'a', 225}, {'e', 233},
                        {'i', 237}, {'o', 243}, {'u', 250}, {'y', 253}},
            237, mark);
    case 227:
        return pick({{'A', 194}, {'E', 202}, {'I', 206}, {'O', 212}, {'U', 219}, {'a', 226}, {'e', 234}, {'i', 238},
                        {'o', 244}, {'u', 251}},
            238, mark);
    case 228:
        return pick({{'A', 195}, {'N', 209}, {'O', 213}, {'a', 227}, {'n', 241}, {'o', 245}}, 0, mark);
    case 230:
        return pick({{'s', 154}}, 0, 138);
    case 232:
        return pick({{'A', 196}, {'E', 203}, {'I', 207}, {'O', 214}, {'U', 220}, {'Y', 159}, {'a', 228}, {'e', 235},
                        {'i', 239}, {'o', 246}, {'u', 252}, {'y', 255}},
            239, mark);
    case 234:
        return pick({{'a', 229}}, 0, 197);
    case 240:
        return pick({{'c', 231}}, 0, 199);
    default:
        return mark;
    }
}

constexpr char kSoundexCodes[] = "901230120022455012623010202";

} // namespace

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

QByteArray ToWindows1252(QStringView text)
{
    QByteArray out(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int b = Windows1252Byte(text[i].unicode());
        out[i] = static_cast<char>(b >= 0 ? b : '?');
    }
    return out;
}

QByteArray AnselToAnsiBytes(QByteArrayView text)
{
    QByteArray out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n;) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b == 0)
            break;
        if (b <= 161) {
            out.append(static_cast<char>(b));
            ++i;
        } else if (IsCombiningMark(b)) {
            if (i + 1 >= n || text[i + 1] == '\0') {
                out.append(static_cast<char>(b));
                ++i;
            } else {
                out.append(static_cast<char>(AnselCombined(b, static_cast<unsigned char>(text[i + 1]))));
                i += 2;
            }
        } else {
            out.append(static_cast<char>(AnselSingle(b)));
            ++i;
        }
    }
    return out;
}

QString AnselToAnsi(QByteArrayView text)
{
    // Plain ASCII, the common case, needs no table.
    bool plain = true;
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80 || c == '\0') {
            plain = false;
            break;
        }
    }
    if (plain)
        return QString::fromLatin1(text.data(), text.size());
    return FromWindows1252(AnselToAnsiBytes(text));
}

QString Utf8ToAnsi(QByteArrayView text)
{
    static constexpr quint32 kOffsets[6]
        = {0x00000000u, 0x00003080u, 0x000E2080u, 0x03C82080u, 0xFA082080u, 0x82082080u};
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n;) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead == 0)
            break;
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
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

int CompareBytes(QByteArrayView a, QByteArrayView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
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
        if (c == u'\n')
            continue;
        out.append(c == u'\r' ? QChar(u' ') : c);
    }
    return out;
}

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

namespace {
int g_busyDepth = 0;
}

void BusyCursor(bool on)
{
    const bool gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
    if (on) {
        if (++g_busyDepth == 1 && gui)
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    } else if (g_busyDepth > 0) {
        if (--g_busyDepth == 0 && gui)
            QGuiApplication::restoreOverrideCursor();
    }
}

bool IsLargeFonts()
{
    static const bool large = [] {
        if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            return false;
        const QScreen* screen = QGuiApplication::primaryScreen();
        return screen && qRound(screen->logicalDotsPerInchX()) == 120;
    }();
    return large;
}

QDate UnixSecondsToDate(qint64 seconds)
{
    if (seconds == 0)
        return {};
    return QDate(1970, 1, 1).addDays(seconds / 86400);
}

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

QString StripLeadingChar(QStringView text, QChar c)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == c)
        ++i;
    return text.mid(i).toString();
}

} // namespace sx
