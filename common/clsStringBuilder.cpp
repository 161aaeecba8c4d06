/*
 * Gathers texts in a slot vector and joins them on request. The vector is usually longer than the
 * number of texts, so the count, not the vector's size, marks the end of valid content. The first
 * Add sets up the slots, and erasing returns to that same starting state.
 */
#include "clsStringBuilder.h"

#include "RaisedError.h"

namespace {
constexpr qint32 kDefaultSlots = 50;
}

void clsStringBuilder::ResetList()
{
    m_growthRate = kDefaultSlots;
    m_initialCapacity = kDefaultSlots;
    m_count = 0;
    m_slots.assign(kDefaultSlots, QString());
    m_initialised = true;
}

// With 50 slots and a rate of 50, the 51st Add makes 100. The rate must stay above zero, or Add
// would write past the end.
void clsStringBuilder::GrowList() { m_slots.resize(m_slots.size() + m_growthRate); }

void clsStringBuilder::eraseIt() { ResetList(); }

void clsStringBuilder::setLGrowthRate(qint32 rate)
{
    if (rate <= 0)
        throw cv::RaisedError(cv::kObjectErrorBase + 1000, QStringLiteral("GLStringList->Let_lGrowthRate"),
                              QStringLiteral("The Growth Rate must be greater than zero"));
    m_growthRate = rate;
}

void clsStringBuilder::Add(const QString& text)
{
    if (!m_initialised)
        ResetList();
    if (static_cast<qsizetype>(m_count) + 1 > static_cast<qsizetype>(m_slots.size()))
        GrowList();
    m_slots[m_count] = text;
    ++m_count;
}

QString clsStringBuilder::Item(qint32 index) const
{
    // Slots past the count exist but are unused, so the test is against the count.
    if (index < 0 || index >= m_count)
        throw cv::RaisedError(cv::kObjectErrorBase + 1002, QStringLiteral("GLStringList->Item"),
                              QStringLiteral("Index out of bounds"));
    return m_slots[index];
}

void clsStringBuilder::SetInitialCapacity(qint32 capacity)
{
    if (m_initialised)
        return;
    if (capacity <= 0)
        throw cv::RaisedError(cv::kObjectErrorBase + 1003, QStringLiteral("GLArrayList->SetInitialCapacity"),
                              QStringLiteral("The Initial Capacity must greater than zero."));
    m_initialCapacity = capacity;
}

QString clsStringBuilder::GetContent() const
{
    // Summing the lengths first lets the join allocate once.
    qsizetype total = 0;
    for (qint32 i = 0; i < m_count; ++i)
        total += m_slots[i].size();
    QString out;
    out.reserve(total);
    for (qint32 i = 0; i < m_count; ++i)
        out += m_slots[i];
    return out;
}
