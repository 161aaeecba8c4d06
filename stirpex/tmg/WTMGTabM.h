/*
 * Gives typed access to source rows by position; the memo getters return block numbers for the
 * collection's MemoText, while the abbreviation comes back directly as text.
 */
#pragma once

#include "WTMGDBF.h"

// The sources table ("M"), indexed by source number ("MAJNUM").
class WTMGTabM final : public WTMGDBF {
public:
    WTMGTabM(const QString& folder, const QString& prefix);

    qint32 SourceId(qint32 position) const;
    qint32 SourceType(qint32 position) const;
    qint32 InfoMemo(qint32 position) const;
    qint32 FormMemo(qint32 position) const;
    qint32 TitleMemo(qint32 position) const;
    qint32 TextMemo(qint32 position) const;
    QString Abbreviation(qint32 position) const;

private:
    qint32 m_majNum, m_type;
};
