#pragma once

#include "WABSSource.h"

class WGEDCollection;

// A SOUR record, or a source given inline by a SOUR line without id (its
// value is the title).
class WGEDSource final : public WABSSource {
public:
    static std::unique_ptr<WGEDSource> FromRecord(WGEDCollection* collection, qint64 recordStart);
    static std::unique_ptr<WGEDSource> Inline(WGEDCollection* collection, qint64 sourceLine);

    qint32 RepositoryNumber() override;
    QString Author() override;
    QString Title() override;
    QString Publication() override;
    QString CallNumber() override;
    QString Abbreviation() override;
    std::unique_ptr<WABSNote> Note() override;
    std::unique_ptr<WABSNote> Text() override;
    QString RecordText() override;
    bool HasNote() override;
    bool HasText() override;
    bool HasRepository() override;

private:
    WGEDCollection* m_ged;
    qint64 m_start = -1; // none for an inline source
    qint64 m_line = -1;
    qint64 m_titleLine = -1;
    qint64 m_authorLine = -1;
    qint64 m_publicationLine = -1;
    qint64 m_callNumberLine = -1;
    qint64 m_repositoryLine = -1;
    qint64 m_abbreviationLine = -1;
    qint64 m_noteLine = -1;
    qint64 m_textLine = -1;

    WGEDSource(WGEDCollection* collection, qint64 line, bool isRecord);
    QString Field(qint64 line);
};
