#pragma once

#include <QString>

#include <memory>

class WABSCitation;
class WABSNote;
class WABSPlace;
class WDate;

// An event of a person or family: type, date, place, description, citations
// and a note. The date is built once and owned by the event.
class WABSEvent {
public:
    WABSEvent() = default;
    WABSEvent(const WABSEvent&) = delete;
    WABSEvent& operator=(const WABSEvent&) = delete;
    virtual ~WABSEvent();

    virtual void LoadDate() = 0;
    virtual void LoadSortDate();
    virtual QString DescriptionText();
    virtual std::unique_ptr<WABSPlace> Place() = 0;
    virtual qint32 CitationCount();
    virtual std::unique_ptr<WABSCitation> Citation(qint32 index) = 0;
    virtual bool HasNote() = 0;
    virtual std::unique_ptr<WABSNote> Note() = 0;

    quint8 EventType() const { return m_eventType; }
    QString TypeName() const { return m_typeName; }
    const WDate* Date();
    bool HasValidDate();
    QString DateText();
    QString SortDateText();
    QString PlaceText();
    QString CitationsText();
    QString NoteText();

protected:
    qint32 m_citationCount = 0;
    QString m_typeName;
    std::unique_ptr<WDate> m_date;
    bool m_dateLoaded = false;
    quint8 m_eventType = 0;
    bool m_sortDateIsDate = false;
    std::unique_ptr<WDate> m_ownSortDate;
    const WDate* m_sortDate = nullptr;
    qint32 m_reserved = 0;
    QString m_description;
};
