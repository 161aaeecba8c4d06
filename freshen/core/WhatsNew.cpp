/*
 * Builds the what's-new text and checks e-mail addresses. The builder compares each release text
 * with the one before it, so features must be added already grouped by release.
 */
#include "WhatsNew.h"

namespace freshen {

void WhatsNewBuilder::Add(const QString& whenReleased, const QString& description)
{
    if (!whenReleased.isEmpty() && whenReleased != m_previous) {
        if (!m_first)
            m_text += QStringLiteral("\r\n");
        m_text += QStringLiteral("Released ") + whenReleased + QStringLiteral("\r\n");
    }
    // Remembered even when empty: "1.0", "", "1.0" prints the heading "Released 1.0" twice.
    m_previous = whenReleased;
    m_text += QStringLiteral("  - ") + description + QStringLiteral("\r\n");
    m_first = false;
}

bool IsValidEmail(const QString& text, QString* trimmed)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && text.at(from) == QLatin1Char(' '))
        ++from;
    while (to > from && text.at(to - 1) == QLatin1Char(' '))
        --to;
    // Text of blanks alone leaves from equal to to, giving an empty address that fails the last
    // check.
    const QString address = text.mid(from, to - from);
    if (trimmed)
        *trimmed = address;
    for (const QChar refused : {QLatin1Char(' '), QLatin1Char('&'), QLatin1Char('/'), QLatin1Char('\\')}) {
        if (address.contains(refused))
            return false;
    }
    return address.contains(QLatin1Char('.')) && address.contains(QLatin1Char('@'));
}

} // namespace freshen
