/*
 * Declares the reader of one PAF 3 source record, whose accessors share a single record pointer
 * set in the constructor.
 */
#pragma once

#include "WPAFSource.h"

// A PAF 3 source record; texts are empty when it cannot be addressed.
class WPAF3Source final : public WPAFSource {
public:
    WPAF3Source(WPAFCollection* collection, WPAFMMF* mapping, qint32 number);

    qint32 RepositoryNumber() override;
    QString Author() override;
    QString Title() override;
    QString Publication() override;
    QString CallNumber() override;
    QString Abbreviation() override;
    std::unique_ptr<WABSNote> Note() override;
    std::unique_ptr<WABSNote> Text() override;
    bool HasNote() override;
    bool HasText() override;
    bool HasRepository() override;

private:
    qint32 Field(int offset) const;
    QString TextField(int offset, int width) const;

    // Points into the mapped file and is not owned, so it is valid only as long as the mapping.
    const char* m_record = nullptr;
};
