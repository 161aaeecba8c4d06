#pragma once

#include <QString>

#include <memory>

class WABSNote;

// A source record (or a source given inline in a citation).
class WABSSource {
public:
    WABSSource() = default;
    WABSSource(const WABSSource&) = delete;
    WABSSource& operator=(const WABSSource&) = delete;
    virtual ~WABSSource() = default;

    virtual qint32 RepositoryNumber() = 0;
    virtual QString Author() = 0;
    virtual QString Title() = 0;
    virtual QString Publication() = 0;
    virtual QString CallNumber() = 0;
    virtual QString Abbreviation() = 0;
    virtual std::unique_ptr<WABSNote> Note() = 0;
    // The source's own text.
    virtual std::unique_ptr<WABSNote> Text() = 0;
    virtual QString RecordText();
    virtual std::unique_ptr<WABSNote> DisplayNote();
    virtual bool HasNote() = 0;
    virtual bool HasText() = 0;
    virtual bool HasRepository() = 0;
    // The non-empty texts of author, title, publication, call number and
    // abbreviation, each on one line, joined by ", ".
    virtual QString DescriptionText();
};
