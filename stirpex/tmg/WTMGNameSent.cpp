/*
 * Chooses a sentence template for one name row and supplies the values of its bracketed variables.
 * The constructor resolves the person and the template; VariableValue then answers for one
 * variable at a time from the person or the name row. Names it does not handle go on to the
 * inherited PrincipalValue, so the order of its tests matters.
 */
#include "WTMGNameSent.h"

#include "WTMGCollection.h"
#include "WTMGDate.h"
#include "WTMGIndividual.h"
#include "WTMGName.h"
#include "WTMGTabN.h"
#include "WTMGTabT.h"

#include <QSet>

WTMGNameSent::WTMGNameSent(WTMGCollection* collection, qint32 namePosition, qint32 tagType, qint32 individual)
        : WTMGEventSent(collection), m_name(namePosition), m_individual(individual)
{
    m_principal1 = collection->TmgIndividual(individual);
    m_principal1Id = m_principal1 ? m_principal1->PersonId() : 0;
    const WTMGTabN* n = collection->TabN();
    if (!n)
        return;
    // A positive block number on the name row wins over the tag type's sentence. With neither, no
    // template is set here.
    const qint32 own = n->SentenceMemo(namePosition);
    if (own > 0)
        m_template = collection->MemoText('N', own);
    else if (tagType > 0)
        m_template = collection->MemoText('T', collection->TabT()->SentenceMemo(tagType));
}

QString WTMGNameSent::VariableValue(const QString& name, bool optional, bool alone)
{
    // What only an event has: no age, place, parents or witnesses here.
    static const QSet<QString> kEventOnly {QStringLiteral("A"), QStringLiteral("A1"), QStringLiteral("A2"),
        QStringLiteral("AO"), QStringLiteral("AE"), QStringLiteral("A1E"), QStringLiteral("A2E"), QStringLiteral("AOE"),
        QStringLiteral("L"), QStringLiteral("LA"), QStringLiteral("LD"), QStringLiteral("LL"), QStringLiteral("LP"),
        QStringLiteral("LS"), QStringLiteral("LZ"), QStringLiteral("LCI"), QStringLiteral("LCN"), QStringLiteral("LCR"),
        QStringLiteral("ADDR"), QStringLiteral("DETA"), QStringLiteral("CITY"), QStringLiteral("STAT"),
        QStringLiteral("ZIP"), QStringLiteral("PHON"), QStringLiteral("LATL"), QStringLiteral("PAR"),
        QStringLiteral("PAR0"), QStringLiteral("PAR1"), QStringLiteral("PAR2"), QStringLiteral("FATH"),
        QStringLiteral("MOTH"), QStringLiteral("W"), QStringLiteral("WO"), QStringLiteral("COUNTY"),
        QStringLiteral("COUNTRY")};
    // Without a person even the date and memo variables come back empty.
    if (!m_principal1)
        return {};
    const WTMGTabN* n = m_tmg->TabN();
    if (name == QLatin1String("P") || name == QLatin1String("P1"))
        return m_principal1->NameText(true);
    if (name == QLatin1String("N"))
        return WTMGName(m_tmg, m_name).FormattedName(true);
    if (name == QLatin1String("D") || name == QLatin1String("DD")) {
        const WTMGDate date(n->DateCode(m_name));
        return DateValue(&date, optional, alone);
    }
    if (name == QLatin1String("M"))
        return MemoValue(m_tmg->MemoText('N', n->NoteMemo(m_name)), 0, optional);
    // "M3" asks for part 3 of the memo, while plain "M" above passes 0. "M0" and "M10" fail this
    // test and move on.
    if (name.size() == 2 && name[0] == u'M' && name[1] >= u'1' && name[1] <= u'9')
        return MemoValue(m_tmg->MemoText('N', n->NoteMemo(m_name)), name[1].unicode() - u'0', optional);
    // Must stand before the last return, or these names would reach PrincipalValue.
    if (kEventOnly.contains(name))
        return {};
    return PrincipalValue(name, optional, alone);
}
