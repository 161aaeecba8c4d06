/*
 * Keeps a stack in a 1-based integer array: m_top is the live depth and m_allocated the number of
 * slots appended so far, never below m_top. Pop only lowers m_top, so Push overwrites a slot left
 * behind before it appends a new one.
 */
#include "WIntStack.h"

#include "WIntArray.h"

WIntStack::WIntStack() : m_values(std::make_unique<WIntArray>(QString(), 0)) { }
WIntStack::~WIntStack() = default;

void WIntStack::Push(qint32 value)
{
    if (m_top < m_allocated) {
        ++m_top;
        m_values->SetValue(m_top, value);
    } else {
        ++m_allocated;
        ++m_top;
        m_values->AppendValue(value);
    }
}

qint32 WIntStack::Pop()
{
    // An empty stack gives 0, the same as a stored 0; IsEmpty tells the two apart.
    if (m_top == 0)
        return 0;
    const qint32 v = m_values->Value(m_top);
    --m_top;
    return v;
}

qint32 WIntStack::Peek(qint32 depth) const
{
    // Depth counts down from the top (0 is the top itself).
    const qint32 position = m_top - depth;
    if (position <= 0 || position > m_top)
        return 0;
    return m_values->Value(position);
}

void WIntStack::Clear()
{
    m_top = 0;
    m_allocated = 0;
    m_values->Reset();
}
