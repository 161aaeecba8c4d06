/*
 * Reads source rows by position. The number and type fields are located once in the constructor,
 * while the memo and abbreviation fields are found by name on each call.
 */
#include "WTMGTabM.h"

#include "TmgText.h"

WTMGTabM::WTMGTabM(const QString& folder, const QString& prefix)
        : WTMGDBF(folder, u'M', prefix), m_majNum(FieldIndex("MAJNUM")), m_type(FieldIndex("TYPE"))
{
}

qint32 WTMGTabM::SourceId(qint32 position) const
{
    return FieldInteger(position, m_majNum);
}

qint32 WTMGTabM::SourceType(qint32 position) const
{
    return FieldInteger(position, m_type);
}

qint32 WTMGTabM::InfoMemo(qint32 position) const
{
    // A memo block number, not text; WTMGSource passes it to MemoText with table letter 'M'.
    return FieldIntegerByName(position, "INFO");
}

qint32 WTMGTabM::FormMemo(qint32 position) const
{
    return FieldIntegerByName(position, "FFORM");
}

qint32 WTMGTabM::TitleMemo(qint32 position) const
{
    return FieldIntegerByName(position, "TITLE");
}

qint32 WTMGTabM::TextMemo(qint32 position) const
{
    return FieldIntegerByName(position, "TEXT");
}

QString WTMGTabM::Abbreviation(qint32 position) const
{
    // Trimmed, so an abbreviation of blanks counts as empty.
    return sx::TmgText(FieldValueByName(position, "ABBREV")).trimmed();
}
