#pragma once

#include <QtGlobal>

#include <memory>

class WIntArray;

// A stack of integers over an integer array; popped entries are reused by
// the next push.
class WIntStack final {
public:
    WIntStack();
    ~WIntStack();

    void Push(qint32 value);
    qint32 Pop();
    // The value depth places below the top (0 is the top); 0 past the bottom.
    qint32 Peek(qint32 depth) const;
    bool IsEmpty() const { return m_top == 0; }
    void Clear();
    qint32 Depth() const { return m_top; }

private:
    std::unique_ptr<WIntArray> m_values;
    qint32 m_top = 0;
    qint32 m_allocated = 0;
};
