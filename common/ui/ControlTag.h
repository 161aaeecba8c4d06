#pragma once

#include <QString>

class QObject;

// A control's tag: a text of blank-separated words kept as the dynamic
// property "Tag". The shared helpers test words by containment, as substrings,
// with letter case.
namespace cv {

inline constexpr char kTagProperty[] = "Tag";

QString Tag(const QObject* control);
void SetTag(QObject* control, const QString& tag);
bool TagHas(const QObject* control, const QString& word);

// The tag with every occurrence of word removed, then trimmed of blanks at
// both ends.
QString TagWithout(const QString& tag, const QString& word);

} // namespace cv
