/*
 * Expands a template by recursive descent, asking the derived class for values through virtual
 * calls. Expand picks the "||" alternative, then ExpandPart settles the single bar, copies plain
 * text and replaces variables, calling itself for groups. The defaults here suit a sentence
 * without principals.
 */
#include "WTMGSentence.h"

WTMGSentence::~WTMGSentence() = default;

bool WTMGSentence::UseSecondAlternative()
{
    return false;
}

QChar WTMGSentence::SexLetter()
{
    return u'M';
}

int WTMGSentence::PrincipalCount()
{
    return 0;
}

QString WTMGSentence::Expand(const QString& text)
{
    // Reset on each call, so that every expansion names the person again before using a pronoun.
    m_firstP = true;
    QString t = text;
    const qsizetype bar = t.indexOf(QStringLiteral("||"));
    // Cut before single bars are looked at: "a|b||c|d" with the second alternative leaves "c|d",
    // which gives "c" for one principal.
    if (bar >= 0)
        t = UseSecondAlternative() ? t.mid(bar + 2) : t.left(bar);
    bool hasContent = false;
    return ExpandPart(t, false, hasContent);
}

QString WTMGSentence::ExpandPart(const QString& text, bool optional, bool& hasContent)
{
    hasContent = false;
    if (text.isEmpty())
        return {};
    int depth = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'<') {
            ++depth;
        } else if (c == u'>') {
            // A bar inside a group is passed over here and settled when that group is expanded.
            --depth;
        } else if (c == u'|' && depth <= 0) {
            // Singular before the bar, plural after it.
            return ExpandPart(PrincipalCount() < 2 ? text.left(i) : text.mid(i + 1), optional, hasContent);
        }
    }
    // True for "[D]", but not for "[D] [P]", which has two opening brackets.
    const bool alone = text.startsWith(u'[') && text.endsWith(u']') && text.count(u'[') == 1 && text.count(u']') == 1;
    QString out;
    bool anyVariable = false;
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text[i];
        if (c == u'<' || c == u'[') {
            const qsizetype close = text.indexOf(c == u'<' ? u'>' : u']', i + 1);
            if (close < 0)
                break; // left open: dropped
            const QString inner = text.mid(i + 1, close - i - 1);
            i = close + 1;
            if (c == u'<') {
                bool groupContent = false;
                const QString group = ExpandPart(inner, true, groupContent);
                // A group whose variables are all empty vanishes with its plain text.
                if (groupContent)
                    out += group;
            } else {
                anyVariable = true;
                const QString value = ValueWithPronoun(inner, optional, alone);
                if (!value.isEmpty()) {
                    out += value;
                    hasContent = true;
                }
            }
            continue;
        }
        out += c;
        ++i;
    }
    // Text without variables counts as content, so a group of plain words is kept.
    if (!anyVariable)
        hasContent = true;
    return out;
}

QString WTMGSentence::ValueWithPronoun(const QString& name, bool optional, bool alone)
{
    if (name != QLatin1String("P"))
        return VariableValue(name, optional, alone);
    if (m_firstP) {
        // Cleared even when the name turns out empty; the next "[P]" is a pronoun regardless.
        m_firstP = false;
        return VariableValue(name, optional, alone);
    }
    return SexLetter() == u'F' ? QStringLiteral("She") : QStringLiteral("He");
}
