/*
 * Collects the non-empty lines of a note and joins them; leading blanks of the first line survive.
 */
#include "WABSNote.h"

void WABSNote::AddLine(const QString& text)
{
    if (!text.isEmpty())
        m_lines.append(text);
}

QString WABSNote::JoinedText(const QString& separator) const
{
    if (m_lines.isEmpty())
        return {};
    QString s = m_lines.front();
    for (qsizetype i = 1; i < m_lines.size(); ++i)
        s += separator + m_lines[i].trimmed();
    return s;
}
