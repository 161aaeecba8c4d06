#pragma once

#include <QString>

#include <vector>

// Collects many short texts and joins them once at the end. Slots grow by a
// fixed step; only the slot list is copied when it grows.
class clsStringBuilder final {
public:
    void eraseIt();
    qint32 lCount() const { return m_count; }
    qint32 lCapacity() const { return static_cast<qint32>(m_slots.size()); }
    qint32 lGrowthRate() const { return m_growthRate; }
    // Raises cv::RaisedError for a rate of 0 or less.
    void setLGrowthRate(qint32 rate);
    void Add(const QString& text);
    // Raises cv::RaisedError outside 0 .. lCount - 1.
    QString Item(qint32 index) const;
    // Raises cv::RaisedError for 0 or less before first use; ignored after.
    void SetInitialCapacity(qint32 capacity);
    QString GetContent() const;

private:
    void ResetList();
    void GrowList();

    std::vector<QString> m_slots;
    qint32 m_count = 0;
    qint32 m_growthRate = 50;
    qint32 m_initialCapacity = 50;
    bool m_initialised = false;
};
