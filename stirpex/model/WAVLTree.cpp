/*
 * Maps keys to values in a balanced tree whose nodes are array records linked by number. Insert()
 * descends recursively, appends a leaf and, on the way back, stores each subtree's root in its
 * parent and adjusts balances until the height stops growing. Find() uses its own comparison,
 * which must agree with the insertion order or the search takes the wrong side.
 */
#include "WAVLTree.h"

#include "RecordBytes.h"

namespace {
// Byte offsets within a node. The fields are packed, so key and value lie at odd offsets and are
// read and written through the sx helpers.
constexpr int kLeft = 0;
constexpr int kRight = 4;
constexpr int kBalance = 8;
constexpr int kKey = 9;
constexpr int kValue = 13;
} // namespace

WAVLTree::WAVLTree(
    const QString& fileName, void* context, KeyComparison search, KeyComparison insertion, qint32 expectedCount)
        : WABSArrayIndex(fileName, false, NodeSize, expectedCount), m_context(context), m_search(search),
          m_insertion(insertion)
{
}

const char* WAVLTree::NodeAt(qint32 node) const
{
    return node == 0 ? nullptr : Record(node);
}

qint32 WAVLTree::KeyOf(qint32 node) const
{
    const char* p = NodeAt(node);
    return p ? sx::GetI32(p + kKey) : 0;
}

qint32 WAVLTree::ValueOf(qint32 node) const
{
    const char* p = NodeAt(node);
    return p ? sx::GetI32(p + kValue) : 0;
}

qint32 WAVLTree::LeftOf(qint32 node) const
{
    const char* p = NodeAt(node);
    return p ? sx::GetI32(p + kLeft) : 0;
}

qint32 WAVLTree::RightOf(qint32 node) const
{
    const char* p = NodeAt(node);
    return p ? sx::GetI32(p + kRight) : 0;
}

int WAVLTree::BalanceOf(qint32 node) const
{
    const char* p = NodeAt(node);
    // The signed cast matters where char is unsigned: a stored -1 would otherwise read as 255.
    return p ? static_cast<signed char>(p[kBalance]) : 0;
}

void WAVLTree::SetLeft(qint32 node, qint32 left)
{
    if (char* p = Record(node))
        sx::PutI32(p + kLeft, left);
}

void WAVLTree::SetRight(qint32 node, qint32 right)
{
    if (char* p = Record(node))
        sx::PutI32(p + kRight, right);
}

void WAVLTree::SetBalance(qint32 node, int balance)
{
    if (char* p = Record(node))
        p[kBalance] = static_cast<char>(static_cast<signed char>(balance));
}

qint32 WAVLTree::AppendNode(qint32 key, qint32 value)
{
    // Zeroed links and balance make the new node a leaf.
    char rec[NodeSize] = {};
    sx::PutI32(rec + kKey, key);
    sx::PutI32(rec + kValue, value);
    return Append(rec);
}

// Lifts the right child of a above it; that child's former left subtree becomes a's right one,
// which keeps the key order. Balances are left to the caller, who must also link the returned
// root.
qint32 WAVLTree::RotateLeft(qint32 a)
{
    const qint32 r = RightOf(a);
    SetRight(a, LeftOf(r));
    SetLeft(r, a);
    return r;
}

qint32 WAVLTree::RotateRight(qint32 a)
{
    const qint32 l = LeftOf(a);
    SetLeft(a, RightOf(l));
    SetRight(l, a);
    return l;
}

// Called when the left side of a has grown although a was already at -1. If b leans left too, one
// rotation is enough; otherwise its right child c rises above both. Inserting 30, 10, 20 gives a =
// 30, b = 10, c = 20, and 20 ends as the root.
qint32 WAVLTree::BalanceAfterLeftGrowth(qint32 a)
{
    const qint32 b = LeftOf(a);
    if (BalanceOf(b) == -1) {
        SetBalance(a, 0);
        SetBalance(b, 0);
        return RotateRight(a);
    }
    const qint32 c = RightOf(b);
    const int cb = BalanceOf(c);
    // The balance of c before the rotations tells which of a and b receives its shorter subtree:
    // with -1 that is a, which then leans right.
    SetBalance(a, cb == -1 ? 1 : 0);
    SetBalance(b, cb == 1 ? -1 : 0);
    SetBalance(c, 0);
    SetLeft(a, RotateLeft(b));
    return RotateRight(a);
}

// Mirror image of the left case; inserting 10, 30, 20 leads here and also makes 20 the root.
qint32 WAVLTree::BalanceAfterRightGrowth(qint32 a)
{
    const qint32 b = RightOf(a);
    if (BalanceOf(b) == 1) {
        SetBalance(a, 0);
        SetBalance(b, 0);
        return RotateLeft(a);
    }
    const qint32 c = LeftOf(b);
    const int cb = BalanceOf(c);
    SetBalance(a, cb == 1 ? -1 : 0);
    SetBalance(b, cb == -1 ? 1 : 0);
    SetBalance(c, 0);
    SetRight(a, RotateRight(b));
    return RotateLeft(a);
}

qint32 WAVLTree::InsertAt(qint32 node, qint32 key, qint32 value, bool& grew)
{
    if (node == 0) {
        grew = true;
        return AppendNode(key, value);
    }
    const int c = m_insertion(key, KeyOf(node), m_context);
    // An equal key keeps its node and old value; the new value is dropped.
    if (c == 0) {
        grew = false;
        return node;
    }
    if (c < 0) {
        const qint32 left = InsertAt(LeftOf(node), key, value, grew);
        SetLeft(node, left);
        if (!grew)
            return node;
        switch (BalanceOf(node)) {
        // The shorter side caught up, so the height is unchanged and the ancestors need no update.
        case 1:
            SetBalance(node, 0);
            grew = false;
            return node;
        case 0:
            // The subtree is now one level taller, so grew stays true for the parent.
            SetBalance(node, -1);
            return node;
        default:
            // Rotating brings the subtree back to its height before the insertion, which ends the
            // growth.
            grew = false;
            return BalanceAfterLeftGrowth(node);
        }
    }
    const qint32 right = InsertAt(RightOf(node), key, value, grew);
    SetRight(node, right);
    if (!grew)
        return node;
    switch (BalanceOf(node)) {
    case -1:
        SetBalance(node, 0);
        grew = false;
        return node;
    case 0:
        SetBalance(node, 1);
        return node;
    default:
        grew = false;
        return BalanceAfterRightGrowth(node);
    }
}

void WAVLTree::Insert(qint32 key, qint32 value)
{
    bool grew = false;
    m_root = InsertAt(m_root, key, value, grew);
}

// Answers a node number, to be passed to ValueOf() for the value; 0 means the key is absent.
qint32 WAVLTree::Find(qint32 key) const
{
    qint32 node = m_root;
    while (node != 0) {
        const int c = m_search(key, KeyOf(node), m_context);
        if (c == 0)
            return node;
        node = c < 0 ? LeftOf(node) : RightOf(node);
    }
    return 0;
}
