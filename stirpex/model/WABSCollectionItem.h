#pragma once

#include <QtGlobal>

class WABSCollection;

// A person or family record object: built for one record number of its
// collection, which it must not outlive.
class WABSCollectionItem {
public:
    WABSCollectionItem(WABSCollection* collection, qint32 number) : m_collection(collection), m_number(number) { }
    WABSCollectionItem(const WABSCollectionItem&) = delete;
    WABSCollectionItem& operator=(const WABSCollectionItem&) = delete;
    virtual ~WABSCollectionItem() = default;

    qint32 RecordNumber() const { return m_number; }
    WABSCollection* Collection() const { return m_collection; }

protected:
    WABSCollection* m_collection;
    qint32 m_number;
};
