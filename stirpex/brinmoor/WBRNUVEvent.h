/*
 * Declares an event that keeps its own date code, location key and note. The collection and the
 * location table are plain pointers it does not own, so both must outlive it.
 */
#pragma once

#include "WABSVitEvent.h"

class WBRNCollection;
class WBRNTabLR;

// An other event of a person, a row of "TBLER".
class WBRNUVEvent final : public WABSVitEvent {
public:
    WBRNUVEvent(WBRNCollection* collection, WBRNTabLR* locations, qint32 eventId, const QString& typeName,
        QString dateCode, qint32 location, QString note, QString description);

    void LoadDate() override;
    QString DescriptionText() override;
    std::unique_ptr<WABSPlace> Place() override;
    std::unique_ptr<WABSCitation> Citation(qint32 index) override;
    bool HasNote() override;
    std::unique_ptr<WABSNote> Note() override;

private:
    WBRNCollection* m_collection;
    WBRNTabLR* m_locations;
    qint32 m_eventId;
    // Kept undecoded until LoadDate is called.
    QString m_dateCode;
    qint32 m_location;
    QString m_note;
};
