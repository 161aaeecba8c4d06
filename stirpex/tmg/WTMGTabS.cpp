/*
 * Finds the citations of a record through four id indexes, one per kind. The first lookup with a
 * valid kind fills them in one pass over the live rows, and later lookups reuse them. Results are
 * row positions, which the other accessors turn into a source id or a detail memo number.
 */
#include "WTMGTabS.h"

namespace {
int KindOfLetter(char c)
{
    switch (c) {
    case 'N':
        return WTMGTabS::NameKind;
    case 'F':
        return WTMGTabS::RelationshipKind;
    case 'M':
        return WTMGTabS::MKind;
    case 'E':
        return WTMGTabS::EventKind;
    default:
        return -1;
    }
}
} // namespace

WTMGTabS::WTMGTabS(const QString& folder, const QString& prefix)
        : WTMGDBF(folder, u'S', prefix), m_stype(FieldIndex("STYPE")), m_refRec(FieldIndex("REFREC")),
          m_majSource(FieldIndex("MAJSOURCE")), m_subSource(FieldIndex("SUBSOURCE"))
{
}

WTMGTabS::~WTMGTabS() = default;

void WTMGTabS::BuildKindIndexes() const
{
    m_built = true;
    for (auto& k : m_kinds)
        k = std::make_unique<WTMGIDtoIndex>();
    for (qint32 p = 1; p <= LiveCount(); ++p) {
        // A row with another letter gets -1 and stays out of the indexes.
        const int kind = KindOfLetter(FieldFirstChar(p, m_stype));
        if (kind >= 0)
            m_kinds[static_cast<size_t>(kind)]->Add(FieldInteger(p, m_refRec), p);
    }
    for (auto& k : m_kinds)
        k->Sort();
}

QList<qint32> WTMGTabS::Citations(int kind, qint32 citedId) const
{
    QList<qint32> result;
    if (kind < 0 || kind > 3)
        return result;
    if (!m_built)
        BuildKindIndexes();
    const WTMGIDtoIndex& index = *m_kinds[static_cast<size_t>(kind)];
    // FindFirst gives 0 when the id is absent, so the loop does not start.
    for (qint32 k = index.FindFirst(citedId); k > 0 && index.IdAt(k) == citedId && result.size() < MaxCitations; ++k)
        result.append(index.PositionAt(k));
    return result;
}

qint32 WTMGTabS::SourceId(qint32 position) const
{
    return FieldInteger(position, m_majSource);
}

qint32 WTMGTabS::DetailMemo(qint32 position) const
{
    return FieldInteger(position, m_subSource);
}
