#pragma once

#include "ParsedRecord.h"
#include "mdlFileFormat.h"

#include <QString>

#include <limits>

// How the page file writes and reads its values: whole numbers in decimal,
// Booleans "True" and "False", Singles in their shortest form (at most seven
// significant digits, "." as the decimal point, no exponent, no trailing
// zeros), texts unchanged. Numbers are read as the value's leading decimal
// number; whole-number fields round it, halves to the even neighbour.
namespace cv::menu {

// Twips per pixel of the canvas, both ways.
constexpr float kTwipsPerPixel = 15.0f;

// The leading decimal number of the text (blanks before it and a sign
// allowed, "." as the decimal point, anything after it ignored); 0 when the
// text does not start with one.
double LeadingNumber(const QString& text);
double RoundHalfEven(double value);

QString FormatWhole(qint64 value);
QString FormatBool(bool value);
QString FormatSingle(float value);

// One field line of the page file, its value in the form above.
QString PageField(const char* key, const QString& value,
    mdlFileFormat::LineMode mode = mdlFileFormat::LineMode::OneLine);
QString PageField(const char* key, qint64 value);
QString PageField(const char* key, qint32 value);
QString PageField(const char* key, qint16 value);
QString PageField(const char* key, bool value);
QString PageField(const char* key, float value);

// Reads the fields of one parsed (sub-)section. A number that does not fit
// its field is reported under the procedure's name, shown, and the field
// keeps what it held; the other fields are still read.
class FieldReader final {
public:
    FieldReader(const ParsedRecord& record, QString procedure);

    bool Has(const QString& key) const; // present with a non-empty value
    QString Text(const QString& key, const QString& whenMissing = QString()) const;

    // Assigned only when the key is present with a non-empty value.
    template<typename T> void Whole(const QString& key, T& field) const
    {
        qint64 v = 0;
        if (ReadWhole(key, qint64(std::numeric_limits<T>::min()), qint64(std::numeric_limits<T>::max()), v))
            field = static_cast<T>(v);
    }
    void Single(const QString& key, float& field) const;
    void Bool(const QString& key, bool& field) const;
    // Every value, an empty one too, with whenMissing for a missing key.
    void String(const QString& key, QString& field, const QString& whenMissing = QString()) const;

    // A whole number held to min .. max: true and the number in out when the
    // key is present and the number fits; a number outside is reported.
    bool ReadWhole(const QString& key, qint64 min, qint64 max, qint64& out) const;
    void ReportOutOfRange(const QString& key, const QString& value) const;

    const ParsedRecord& Record() const { return m_record; }

private:
    const ParsedRecord& m_record;
    QString m_procedure;
};

} // namespace cv::menu
