#pragma once

#include "WTMGDBF.h"

// The people table ("$"), indexed by person id ("PER_NO"). The reader's
// individual numbers are its live positions.
class WTMGTab_ final : public WTMGDBF {
public:
    WTMGTab_(const QString& folder, const QString& prefix);

    QChar Sex(qint32 position) const;
    bool IsLiving(qint32 position) const;
    qint32 PersonId(qint32 position) const;
    qint32 FatherId(qint32 position) const;
    qint32 MotherId(qint32 position) const;
    // Date codes of the preferred birth and death, and the audit date.
    QString BirthCode(qint32 position) const;
    QString DeathCode(qint32 position) const;
    QString LastEdit(qint32 position) const;
    QString Reference(qint32 position) const;

private:
    qint32 m_sex, m_living, m_perNo, m_pbirth, m_pdeath, m_reference, m_lastEdit, m_father, m_mother;
};
