#pragma once

#include "WABSVitEvent.h"

class WBRNCollection;

// A birth, death, christening or burial from the person's own row.
class WBRNVitEvent final : public WABSVitEvent {
public:
    WBRNVitEvent(WBRNCollection* collection, int kind, qint32 individual);

    void LoadDate() override;
    std::unique_ptr<WABSPlace> Place() override;
    std::unique_ptr<WABSCitation> Citation(qint32 index) override;
    bool HasNote() override;
    std::unique_ptr<WABSNote> Note() override;

    // The columns of a kind: date, place, note; and its citation type.
    static const char* DateColumn(int kind);
    static const char* PlaceColumn(int kind);
    static const char* NoteColumn(int kind);
    static int CitationType(int kind);

private:
    WBRNCollection* m_collection;
    qint32 m_id;
    qint32 m_individual;
};
