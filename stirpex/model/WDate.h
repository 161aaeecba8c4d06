#pragma once

#include <QString>

#include <array>

// One part of a date: the date itself, the start or end of a range, or a
// dual year (year only).
struct WDatePart {
    quint8 BC = 0; // 1 = before Christ
    quint8 Calendar = 0; // 0 Gregorian, 1 Julian, 2 Hebrew, 3 French Republican, 4 Roman, 5 unknown
    quint16 Day = 0; // 0 = none
    quint16 Month = 0; // 0 = none, 1..13
    quint16 Year = 0; // 0 = none
    quint16 Reserved = 0;
    QString ReservedText;
    // What a slash added, as written: the second day of "8/9 JUL 1457", or
    // the digits of a dual year ("13" of "1712/13", "00" of "1699/00").
    QString SecondDay;
    QString YearText;
    // In a range, the dual year written after this part's own year ("13" of
    // "BET 1712/13 AND 1714/15"); a single date keeps its dual year in Part2.
    QString DualYear;
};

// A genealogy date from free text: an optional qualifier, up to two parts (a
// range, or a year with a dual year), calendar escapes and month names in four
// calendars. A text it cannot interpret is kept and shown and compared as
// text. Readers with binary dates fill the fields directly and clear Empty
// and Unstructured.
class WDate {
public:
    enum QualifierCode : quint8 {
        Exact = 0,
        Before = 1,
        After = 2,
        Between = 3,
        From = 4,
        To = 5,
        About = 6,
        Estimated = 7,
        Circa = 8,
        Calculated = 9,
        Interpreted = 10,
        And = 11,
        Say = 12,
    };
    static constexpr int MaxTokens = 15;
    static constexpr int TokenLength = 7;

    WDate() = default;
    // The text is already in the viewer's character set; the exact text
    // "TODAY" means the current date.
    explicit WDate(const QString& text);
    virtual ~WDate() = default;

    QString StoredText() const { return Text; }
    QString DisplayText() const;
    int Year() const { return Empty ? 0 : Part1.Year; }
    int Month() const { return Empty ? 0 : Part1.Month; }
    int Day() const { return Empty ? 0 : Part1.Day; }
    int QualifierOf() const { return Empty ? 0 : Qualifier; }
    bool IsValid() const { return !Empty; }
    bool IsStructured() const { return !Unstructured; }
    bool HasSecondYear() const { return Part2.Year != 0 || !Part2.YearText.isEmpty(); }
    // -2 when this date is empty or the other is missing, else -1, 0 or 1.
    int CompareTo(const WDate* other) const;
    // precision 0 year, 1 month, 2 day.
    qint32 DayNumber(int precision) const;
    static bool IsLeapYear(int year);

    quint8 Qualifier = 0;
    quint8 Connector = 0;
    WDatePart Part1;
    WDatePart Part2;
    QString Text;
    bool Empty = true;
    bool Unstructured = false;
    int TokenCount = 0;
    std::array<QString, MaxTokens> Tokens;
    std::array<bool, MaxTokens> NumericFlags {};

private:
    // Where token k stands in Text (its whole word, before the cut to
    // TokenLength), and whether a single "/" joined it to the token before.
    std::array<quint16, MaxTokens> m_wordStart {};
    std::array<quint16, MaxTokens> m_wordLength {};
    std::array<bool, MaxTokens> m_slashJoined {};
    QString WordAt(int k) const { return Text.mid(m_wordStart[k], m_wordLength[k]); }

    void Tokenise();
    void Interpret();
    int ParsePart(int i, WDatePart& part);
    // Token i is the dual year of the part that ends just before it.
    bool IsDualYearAt(int i, const WDatePart& part) const;
};
