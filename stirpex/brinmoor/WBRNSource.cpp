/*
 * Answers questions about one source by reading its columns through the source table at each call.
 * A missing table gives empty texts and repository 0, so callers get no special error.
 */
#include "WBRNSource.h"

#include "WBRNNote.h"
#include "WBRNTabSR.h"

QString WBRNSource::Field(const char* column) const
{
    return m_sources ? m_sources->SourceField(m_id, QLatin1String(column)) : QString();
}

qint32 WBRNSource::RepositoryNumber()
{
    return m_sources ? m_sources->RepositoryId(m_id) : 0;
}

QString WBRNSource::Author()
{
    return Field("SrcAuthor");
}

QString WBRNSource::Title()
{
    // Name and title share one line: "Census" and "1900" give "Census, 1900".
    return Field("SrcName") + QStringLiteral(", ") + Field("SrcTitle");
}

QString WBRNSource::Publication()
{
    return Field("SrcPubl");
}

QString WBRNSource::CallNumber()
{
    return Field("SrcCallNum");
}

QString WBRNSource::Abbreviation()
{
    return {};
}

std::unique_ptr<WABSNote> WBRNSource::Note()
{
    // An empty column gives null rather than an empty note, in step with HasNote.
    const QString text = Field("SrcNote");
    return text.isEmpty() ? nullptr : std::make_unique<WBRNNote>(text);
}

std::unique_ptr<WABSNote> WBRNSource::Text()
{
    const QString text = Field("SrcText");
    return text.isEmpty() ? nullptr : std::make_unique<WBRNNote>(text);
}

QString WBRNSource::RecordText()
{
    return {};
}

bool WBRNSource::HasNote()
{
    return !Field("SrcNote").isEmpty();
}

bool WBRNSource::HasText()
{
    return !Field("SrcText").isEmpty();
}

bool WBRNSource::HasRepository()
{
    // Repository keys count from 1; 0 or less means none.
    return RepositoryNumber() > 0;
}
