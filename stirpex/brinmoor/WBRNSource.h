/*
 * Declares a light view of one source: it holds a table pointer and a row key and copies no
 * columns.
 */
#pragma once

#include "WABSSource.h"

class WBRNTabSR;

// A source row of "TBLSR".
class WBRNSource final : public WABSSource {
public:
    WBRNSource(WBRNTabSR* sources, qint32 id) : m_sources(sources), m_id(id) { }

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
    QString Field(const char* column) const;

    // Borrowed, and may be null; otherwise the table must outlive this object.
    WBRNTabSR* m_sources;
    // Key of the source row, passed along with each column request.
    qint32 m_id;
};
