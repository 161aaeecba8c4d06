#pragma once

#include "WABSIterator.h"

class WABSCollection;

// Individual numbers of a collection, filled on first use.
class WCollectionIterator : public WABSIterator {
public:
    WCollectionIterator(const QString& fileName, WABSCollection* collection, qint32 expectedCount);

    virtual void Fill() = 0;
    qint32 FirstRecord();
    qint32 NextRecord();
    qint32 PreviousRecord();
    qint32 LastRecord();
    // The individual number at position i, or 0.
    virtual qint32 RecordAt(qint32 index);
    void EnsureFilled();
    WABSCollection* Collection() const { return m_collection; }

protected:
    qint32 StoredAt(qint32 index) const;

    WABSCollection* m_collection;
    bool m_filled = false;
};
