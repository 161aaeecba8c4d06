/*
 * Resolves footnote variables in two steps: the elements table maps a name to a group number, and
 * that number selects a piece of the information.
 */
#include "WTMGSourceSent.h"

#include "TmgText.h"
#include "WTMGCollection.h"
#include "WTMGTabU.h"

WTMGSourceSent::WTMGSourceSent(WTMGCollection* collection, QString footnoteTemplate, const QString& information)
        : m_tmg(collection), m_template(std::move(footnoteTemplate))
{
    if (!information.isEmpty())
        m_pieces = sx::TmgPieces(information);
}

QString WTMGSourceSent::VariableValue(const QString& name, bool, bool)
{
    const WTMGTabU* u = m_tmg->TabU();
    // The lookup takes the brackets that the expansion stripped: AUTHOR is sought as "[AUTHOR]".
    const qint32 group = u ? u->GroupOfElement(QLatin1Char('[') + name + QLatin1Char(']')) : 0;
    if (group < 1 || group > m_pieces.size())
        return {};
    return m_pieces[group - 1];
}

QString WTMGSourceSent::Text()
{
    if (!m_built) {
        // A flag, so that an empty result is kept too.
        m_built = true;
        m_text = Expand(m_template);
    }
    return m_text;
}
