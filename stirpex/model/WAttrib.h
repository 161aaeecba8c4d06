#pragma once

#include <QString>

class WABSCollection;

// One column of the individual lists: how to read a person's value for it
// and how that value sorts.
class WAttrib {
public:
    enum SortKindCode { TextSort = 1, IntegerSort = 2, DateSort = 3, AgeSort = 4, RealSort = 5 };
    static constexpr int LastAttributeId = 68;

    WAttrib(WABSCollection* collection, int attributeId, int sortKind, int width = 32);
    WAttrib(const WAttrib&) = delete;
    WAttrib& operator=(const WAttrib&) = delete;
    virtual ~WAttrib() = default;

    virtual void Init(WABSCollection* collection);
    virtual QString ValueText(qint32 individual) = 0;
    virtual qint32 IntValue(qint32 individual);
    virtual double FloatValue(qint32 individual);
    virtual QString DateText(qint32 individual);

    int AttributeId() const { return m_attributeId; }
    int SortKind() const { return m_sortKind; }
    int Width() const { return m_width; }
    WABSCollection* Collection() const { return m_collection; }

    // Column titles of the attribute ids 1..68 (the long title where there is
    // one); empty for other ids.
    static QString ShortTitle(int attributeId);
    static QString LongTitle(int attributeId);

protected:
    WABSCollection* m_collection;
    int m_attributeId;
    int m_sortKind;
    int m_width;
    qint32 m_reserved = 0;
};
