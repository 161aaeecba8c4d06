/*
 * Holds line positions and a raw collection pointer, so text is read on demand and the collection
 * must outlive the object.
 */
#pragma once

#include "WABSRepo.h"

class WGEDCollection;

// A REPO record: name, address and note.
class WGEDRepo final : public WABSRepo {
public:
    WGEDRepo(WGEDCollection* collection, qint64 recordStart);

    QString Name() override;
    std::unique_ptr<WABSAddress> Address() override;
    QString RecordText() override;

private:
    WGEDCollection* m_ged;
    qint64 m_start;
    qint64 m_nameLine = -1;
    qint64 m_addressLine = -1;
    qint64 m_noteLine = -1;
};
