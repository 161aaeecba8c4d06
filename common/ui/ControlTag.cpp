/*
 * Keeps a control's tag in a dynamic property, so no widget class needs a member for it. A null
 * control reads as an empty tag and ignores writes.
 */
#include "ControlTag.h"

#include <QObject>
#include <QVariant>

namespace cv {

QString Tag(const QObject* control)
{
    return control ? control->property(kTagProperty).toString() : QString();
}

void SetTag(QObject* control, const QString& tag)
{
    if (control)
        control->setProperty(kTagProperty, tag);
}

bool TagHas(const QObject* control, const QString& word)
{
    return Tag(control).contains(word, Qt::CaseSensitive);
}

QString TagWithout(const QString& tag, const QString& word)
{
    QString rest = tag;
    // Taking AnchorR out of "AnchorR AnchorL" leaves a leading blank, which the loops below drop;
    // blanks inside the text stay.
    rest.remove(word, Qt::CaseSensitive);
    // Only blanks are trimmed, as the tag's own words are blank-separated.
    qsizetype start = 0;
    qsizetype end = rest.size();
    while (start < end && rest.at(start) == QLatin1Char(' '))
        ++start;
    while (end > start && rest.at(end - 1) == QLatin1Char(' '))
        --end;
    return rest.mid(start, end - start);
}

} // namespace cv
