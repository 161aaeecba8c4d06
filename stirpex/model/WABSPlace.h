#pragma once

#include <QString>

#include <memory>

class WABSCitation;
class WABSNote;

// The place of an event.
class WABSPlace {
public:
    WABSPlace() = default;
    WABSPlace(const WABSPlace&) = delete;
    WABSPlace& operator=(const WABSPlace&) = delete;
    virtual ~WABSPlace() = default;

    virtual QString PlaceText() = 0;
    virtual qint32 CitationCount();
    virtual std::unique_ptr<WABSCitation> Citation(qint32 index) = 0;
    virtual std::unique_ptr<WABSNote> Note() = 0;

    // The place trimmed; with option PlaceCommas also without leading commas.
    QString DisplayText();

protected:
    qint32 m_citationCount = 0;
};
