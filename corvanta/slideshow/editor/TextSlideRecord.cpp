/*
 * Converts the look of a text slide to record text and back. Reading starts from the defaults of
 * TextSlideLook and replaces only what the record supplies, so a partial record still gives a
 * complete look. Sizes read from a record pass through the option table, so the result is always
 * one of its four values.
 */
#include "TextSlideRecord.h"

#include "SlideshowDocument.h"
#include "SlideshowNumbers.h"
#include "mdlFileFormat.h"

namespace TextSlideRecord {

namespace {
// "True" in any case and any non-zero integer count, so "1" and "-1" are true; "0", "yes" and an
// empty value are false.
bool CountsAsTrue(const QString& value)
{
    const QString v = value.trimmed();
    return v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || v.toInt() != 0;
}
} // namespace

int FontSizeOption(int value)
{
    for (size_t i = 0; i < kFontSizes.size(); ++i) {
        if (kFontSizes[i] == value)
            return int(i);
    }
    // The position of -1 (Auto) in kFontSizes; it must change with the order of that table.
    return 3;
}

QString RecordText(const TextSlideLook& look)
{
    using mdlFileFormat::FieldLine;
    const QString name = QStringLiteral("Text Slide Data");
    QString s = mdlFileFormat::BeginObject(name);
    s += FieldLine(QStringLiteral("text"), look.text);
    s += FieldLine(QStringLiteral("font"), look.font);
    s += FieldLine(QStringLiteral("background color"), QString::number(look.backgroundColor));
    s += FieldLine(QStringLiteral("font color"), QString::number(look.fontColor));
    s += FieldLine(QStringLiteral("drop shadow"), look.dropShadow ? QStringLiteral("1") : QStringLiteral("0"));
    s += FieldLine(QStringLiteral("border lines"), look.borderLines ? QStringLiteral("1") : QStringLiteral("0"));
    s += FieldLine(QStringLiteral("font size"), SlideshowDocument::SignedForm(look.fontSize));
    s += FieldLine(QStringLiteral("duration"), SlideshowDocument::SignedForm(look.duration));
    s += mdlFileFormat::EndObject(name);
    return s;
}

TextSlideLook FromData(const QString& body)
{
    const ParsedRecord data = mdlFileFormat::ParseRecord(body);
    auto field = [&](const char* name) {
        // The marker stands in for a missing field, so that a field stored empty can be told
        // apart: an empty "text" replaces the default, a missing one does not.
        return mdlFileFormat::GetField(data, QString::fromLatin1(name), QStringLiteral("\x01"));
    };
    auto present = [](const QString& v) { return v != QLatin1String("\x01"); };
    TextSlideLook look;
    if (const QString v = field("text"); present(v))
        look.text = v;
    if (const QString v = field("font"); present(v))
        look.font = v;
    bool ok = false;
    // No test for the marker is needed, since it fails the conversion just as unreadable text
    // does, and the default colour stays.
    if (const qint32 c = field("background color").trimmed().toInt(&ok); ok)
        look.backgroundColor = c;
    if (const qint32 c = field("font color").trimmed().toInt(&ok); ok)
        look.fontColor = c;
    if (const QString v = field("drop shadow"); present(v))
        look.dropShadow = CountsAsTrue(v);
    if (const QString v = field("border lines"); present(v))
        look.borderLines = CountsAsTrue(v);
    const QString size = field("font size");
    // " 15" is option 1 and gives 15 again. "20" is in no option, so it gives option 3 and thus
    // -1, as do missing and unreadable sizes.
    look.fontSize
        = kFontSizes[size_t(FontSizeOption(present(size) ? int(slideshow::ToInt16(size.trimmed()).value_or(-1)) : -1))];
    if (const QString v = field("duration"); present(v))
        look.duration = qint32(slideshow::ToInt16(v.trimmed()).value_or(0));
    return look;
}

} // namespace TextSlideRecord
