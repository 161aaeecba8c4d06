#pragma once

#include "WABSArrayIndex.h"

// A height-balanced binary search tree whose nodes live in the array. A node
// is 17 packed bytes: left, right (node numbers, 0 = none), balance (-1, 0,
// +1: right height minus left height), key and value. Equal keys are not
// inserted twice.
class WAVLTree : public WABSArrayIndex {
public:
    // (key sought, key of a node, context) -> negative, zero or positive.
    using KeyComparison = int (*)(qint32 key, qint32 nodeKey, void* context);

    static constexpr qint32 NodeSize = 17;

    WAVLTree(
        const QString& fileName, void* context, KeyComparison search, KeyComparison insertion, qint32 expectedCount);

    void Insert(qint32 key, qint32 value);
    qint32 Find(qint32 key) const;
    const char* NodeAt(qint32 node) const;
    qint32 KeyOf(qint32 node) const;
    qint32 ValueOf(qint32 node) const;
    qint32 LeftOf(qint32 node) const;
    qint32 RightOf(qint32 node) const;
    int BalanceOf(qint32 node) const;
    qint32 Root() const { return m_root; }

    qint32 AppendNode(qint32 key, qint32 value);
    qint32 RotateLeft(qint32 node);
    qint32 RotateRight(qint32 node);
    qint32 BalanceAfterLeftGrowth(qint32 node);
    qint32 BalanceAfterRightGrowth(qint32 node);

private:
    qint32 InsertAt(qint32 node, qint32 key, qint32 value, bool& grew);
    void SetLeft(qint32 node, qint32 left);
    void SetRight(qint32 node, qint32 right);
    void SetBalance(qint32 node, int balance);

    qint32 m_root = 0;
    void* m_context;
    KeyComparison m_search;
    KeyComparison m_insertion;
};
