#pragma once

#include <QString>

class QTextDocument;

namespace cv::RichTextTest {

// Text and formats of a document, one line per paragraph, adjacent runs of
// one format merged: what a reader must keep.
QString Signature(const QTextDocument& doc);

// The round-trip document: every size of the size list, the three fonts,
// styles, colours, bullets, alignments, a tab, an empty last paragraph and
// the characters that need escaping.
void BuildRoundTripDocument(QTextDocument& doc);

QString ReadFixture(const QString& name);
QString FixturePath(const QString& name);

// True when the fixture does not hold "&", "~" or a record marker, and is
// ASCII only.
bool SafeToStore(const QString& rtf);

}  // namespace cv::RichTextTest
