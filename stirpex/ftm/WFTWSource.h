#pragma once

#include "WABSSource.h"

#include <array>

class WFTWCollection;

// A source: seven NUL-ended UTF-16 texts in one text chain (title, author,
// publication, call number, -, note, -).
class WFTWSource final : public WABSSource {
public:
    WFTWSource(WFTWCollection* collection, qint32 record);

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
    std::array<QString, 7> m_texts;
};
