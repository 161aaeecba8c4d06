#pragma once

#include <QByteArrayView>
#include <QDate>
#include <QString>
#include <QStringView>
#include <QtEndian>

#include <utility>

// Text conversions and the small shared routines of the viewer.
//
// The viewer's character set: family files arrive in ANSEL, UTF-8, the IBM PC
// or the Windows-1252 code page; every text taken from a file is converted once,
// where the reader reads it, into a QString. The byte tables below (upper
// case, accent folding, byte-wise order) are Windows-1252 tables; they act on
// the characters of that code page and leave any other character to Unicode.
namespace sx {

// Windows-1252 <-> Unicode. Bytes that code page leaves undefined map to the
// control character of the same value, as Windows does.
QString FromWindows1252(QByteArrayView bytes);
// Characters outside the code page become '?'.
QByteArray ToWindows1252(QStringView text);
// The Windows-1252 byte of a character, or -1 when the code page has none.
int Windows1252Byte(char16_t c);

// ANSEL to Unicode: every spacing character and combining mark of the set
// (marks come before their letter in ANSEL and after it here), composed to
// NFC; bytes the set leaves undefined read as Windows-1252; a NUL ends the
// text.
QString AnselToAnsi(QByteArrayView text);
// The IBM PC character set (code page 437).
QString Ibm437ToText(QByteArrayView text);
// UTF-8 when the bytes are valid UTF-8, else Windows-1252: for files that do
// not name their character set.
QString Utf8OrWindows1252(QByteArrayView text);
// Lenient UTF-8 decoding (continuation bytes are not checked); a sequence
// cut off by the end of the text, or a NUL, ends the conversion.
QString Utf8ToAnsi(QByteArrayView text);

QChar UpperCaseChar(QChar c);
QString UpperCaseText(QStringView text);
// Folds accented letters of Windows-1252 to their base letters, for sorting.
QString FoldAccents(QStringView text);
// Letter and three digits; H and W separate equal codes like the vowels and
// the first letter's own code does not hide the second.
QString SoundexCode(QStringView text);
// The number with the locale's thousands separator and no decimals.
QString ThousandsText(qint64 value);

// Order weight of a character: its Windows-1252 byte when it has one, so
// texts of that code page order byte by byte; any other character after them.
inline int OrderWeight(QChar c)
{
    const int b = Windows1252Byte(c.unicode());
    return b >= 0 ? b : 0x100 + c.unicode();
}
// Lexicographic order of unsigned bytes (of the order weights for texts);
// a prefix sorts first. -1, 0 or 1.
int CompareBytes(QStringView a, QStringView b);
int CompareBytes(QByteArrayView a, QByteArrayView b);

// Line feeds removed, carriage returns replaced by blanks.
QString LineBreaksToBlanks(QStringView text);
QString ReplaceChar(QStringView text, QChar c, QStringView replacement);

inline bool TestBit(quint8 flags, int bit)
{
    return (flags >> bit) & 1;
}
inline quint8 SetBit(quint8 flags, int bit)
{
    return static_cast<quint8>(flags | (1u << bit));
}
inline quint8 ClearBit(quint8 flags, int bit)
{
    return static_cast<quint8>(flags & ~(1u << bit));
}
template<typename T> inline T MaxOf(T a, T b)
{
    return a > b ? a : b;
}
inline quint32 ByteSwap32(quint32 v)
{
    return qbswap(v);
}

// A null date for 0; else 1 January 1970 plus the whole days.
QDate UnixSecondsToDate(qint64 seconds);
// No comma: (text, ""); else the first two comma-separated pieces, trimmed.
std::pair<QString, QString> SplitAtComma(QStringView text);
QString StripLeadingChar(QStringView text, QChar c);

} // namespace sx
