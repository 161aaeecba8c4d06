#pragma once

#include <QString>
#include <QStringList>

class QTextDocument;

// Rich-text descriptions, captions and documents as they are stored (RTF, or
// plain text from older records) and as the editors hold them (QTextDocument).
namespace cv::RichText {

// What a read could not keep of what the document shows (headers, footnotes,
// a table's layout...), one short name each, in the order first met. Empty
// when a save would lose nothing visible.
struct ReadReport {
    QStringList dropped;
};

// True when the stored text is RTF ("{\rtf" at its start); anything else is
// plain text, one paragraph per line.
bool IsRichText(const QString& stored);

// Replaces the document's content with the stored text.
void Read(const QString& stored, QTextDocument& doc, ReadReport* report = nullptr);

// The document as RTF in one deterministic form: ASCII only, never "&" or
// "~", so it is stored as it stands and its length is what is stored.
QString Write(const QTextDocument& doc);

// The text without formatting: paragraphs and line breaks joined by CR LF.
// Plain stored text comes back with its lines joined the same way.
QString PlainText(const QString& stored);
QString PlainText(const QTextDocument& doc);

// Format properties the reader leaves on an object character that holds a
// picture or object kept as read.
inline constexpr int RawRtfProperty = 0x100000 + 0x525446;  // QTextFormat::UserProperty + "RTF"

}  // namespace cv::RichText
