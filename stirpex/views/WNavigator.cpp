/*
 * Keeps a scroll position over the open collection and a browser-like history of the individuals
 * visited. Position changes go through SetPosition or Reset, which raise the callbacks; GoTo,
 * UserScroll, Back and Forward add the bookkeeping on two stacks. m_lastRecorded links them: it
 * holds the individual to be pushed when the user next leaves. UserScroll must be called before
 * the position moves, since it records the current individual.
 */
#include "WNavigator.h"

#include "ModelTypes.h"
#include "WABSCollection.h"
#include "WABSIndividual.h"
#include "WIntStack.h"

#include <algorithm>

WNavigator::WNavigator() : m_back(std::make_unique<WIntStack>()), m_forward(std::make_unique<WIntStack>()) { }

// Defined here because the header only forward-declares WIntStack, and the unique_ptr members need
// the complete type to delete it.
WNavigator::~WNavigator() = default;

void WNavigator::SetCollection(WABSCollection* collection)
{
    if (collection == m_collection)
        return;
    m_collection = collection;
    Reset();
}

void WNavigator::Reset()
{
    if (!m_collection) {
        m_scrollEnabled = false;
        return;
    }
    m_back->Clear();
    m_forward->Clear();
    m_lastRecorded = 1;
    const qint32 count = m_collection->PositionCount();
    if (count < 1) {
        m_scrollEnabled = false;
        m_minimum = m_maximum = 0;
        m_largeChange = 1;
        if (m_position != 0) {
            m_position = 0;
            if (OnPositionMoved)
                OnPositionMoved();
        }
    } else {
        m_scrollEnabled = true;
        m_minimum = 1;
        m_maximum = count;
        // A large step is a hundredth of the range, but at least 1: 250 positions give 2, and 50
        // would give 0.
        m_largeChange = std::max(count / 100, 1);
        m_position = 1;
        if (OnPositionMoved)
            OnPositionMoved();
    }
    // Does nothing for an empty collection, because scrolling has just been disabled.
    PositionChanged();
}

void WNavigator::SetPosition(qint32 position)
{
    // Reset keeps the minimum no greater than the maximum, as clamp requires; with no individuals
    // both are 0.
    position = std::clamp(position, m_minimum, m_maximum);
    if (position == m_position)
        return;
    m_position = position;
    if (OnPositionMoved)
        OnPositionMoved();
    PositionChanged();
}

void WNavigator::PositionChanged()
{
    if (!m_collection || !m_scrollEnabled)
        return;
    if (OnPositionChanged)
        OnPositionChanged();
    if (OnChange)
        OnChange();
}

qint32 WNavigator::Current() const
{
    return m_collection ? m_collection->RecordAtPosition(m_position) : m_position;
}

void WNavigator::GoTo(qint32 individual)
{
    if (!m_collection || individual <= 0)
        return;
    SetPosition(m_collection->PositionOfRecord(individual));
    // The place left behind is pushed unless it is already on top, so repeated visits don't pile
    // up.
    if (m_back->Peek(0) != m_lastRecorded)
        m_back->Push(m_lastRecorded);
    m_lastRecorded = Current();
    // SetPosition may have raised OnChange already, but that was before the history was updated,
    // and it stays silent when the position is unchanged.
    if (OnChange)
        OnChange();
}

void WNavigator::UserScroll()
{
    if (m_back->Peek(0) != m_lastRecorded)
        m_back->Push(m_lastRecorded);
    m_lastRecorded = Current();
    m_forward->Clear();
}

void WNavigator::Back()
{
    if (m_back->IsEmpty())
        return;
    // Forward leaves the individual it went to on top of this stack. That entry is the one on
    // display, so going back to it would lead nowhere.
    if (m_back->Peek(0) == Current())
        m_back->Pop();
    if (m_back->IsEmpty())
        return;
    m_forward->Push(m_lastRecorded);
    const qint32 b = m_back->Pop();
    // Set before GoTo so that GoTo pushes the target itself, not the individual being left. With 3
    // and 5 on the stack and 9 shown, 9 goes to the forward stack, 5 is popped and pushed again by
    // GoTo, and the last Pop leaves just 3.
    m_lastRecorded = b;
    GoTo(b);
    // Going there has just recorded it again.
    m_back->Pop();
}

void WNavigator::Forward()
{
    if (m_forward->IsEmpty())
        return;
    if (m_forward->Peek(0) == Current())
        m_forward->Pop();
    if (m_forward->IsEmpty())
        return;
    // Pushed here because m_lastRecorded is overwritten before GoTo could record it.
    m_back->Push(m_lastRecorded);
    const qint32 b = m_forward->Pop();
    m_lastRecorded = b;
    GoTo(b);
}

bool WNavigator::CanGoBack() const
{
    return m_back->Depth() > 0;
}

bool WNavigator::CanGoForward() const
{
    return m_forward->Depth() > 0;
}

namespace sx {

QString NavigatorCaption(WABSCollection* collection, qint32 individual)
{
    std::unique_ptr<WABSIndividual> ind = collection && individual > 0 ? collection->Individual(individual) : nullptr;
    if (!ind)
        return {};
    return QStringLiteral(" ") + QString::number(individual) + QStringLiteral(" - ") + ind->DisplayName()
        + QStringLiteral(", ") + ind->EventDateText(BirthEvent) + QStringLiteral(", ")
        + ind->EventPlaceText(BirthEvent);
}

} // namespace sx
