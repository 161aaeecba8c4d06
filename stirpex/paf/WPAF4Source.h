/*
 * Declares a source whose getters go through private field readers.
 */
#pragma once

#include "WPAFSource.h"

class WPAF4Collection;

// A PAF 4 source record with its extension, which names the source's text.
class WPAF4Source final : public WPAFSource {
public:
    WPAF4Source(WPAF4Collection* collection, qint32 number);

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
    qint32 TextNoteNumber() const;

    // Both pointers come from the mapping, are not owned and may be null independently: with only
    // the extension missing, Title still works while Text returns null.
    const char* m_record = nullptr;
    const char* m_extension = nullptr;
};
