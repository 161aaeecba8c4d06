/*
 * Keeps keyed folder nodes in three structures that must agree: the collection owns the nodes in
 * the order they were added, the root and Children lists hold plain pointers in sibling order, and
 * an index finds a node by its upper-cased key. Adding, removing and clearing update all three
 * between WillChange and Changed, so views hear of it before the first change and after the last.
 * Inside a batch the closing signal waits for the outermost EndUpdate. The selection is a plain
 * pointer too and is dropped before its node is freed.
 */
#include "FolderTree.h"

#include "ErrorReport.h"

#include <algorithm>

namespace {
constexpr int kKeyNotUnique = 35602;
// Siblings returns a reference, so its empty answer for a null node must be a list that outlives
// the call.
const std::vector<FolderNode*> kNoNodes;

QString IndexKey(const QString& key) { return key.toUpper(); }
} // namespace

FolderTree::FolderTree(QObject* parent)
    : QObject(parent)
{
}

FolderTree::~FolderTree() = default;

std::vector<FolderNode*>& FolderTree::SiblingsOf(FolderNode* parent) { return parent ? parent->Children : m_roots; }

const std::vector<FolderNode*>& FolderTree::Siblings(const FolderNode* node) const
{
    if (!node)
        return kNoNodes;
    return node->Parent ? node->Parent->Children : m_roots;
}

// The flag stays set until structureChanged goes out, so ten additions in one batch are announced
// once.
void FolderTree::WillChange()
{
    if (!m_aboutSent) {
        m_aboutSent = true;
        Q_EMIT structureAboutToChange();
    }
}

void FolderTree::Changed()
{
    // m_aboutSent is left set here: later changes of the same batch must not be announced again.
    if (m_updateDepth > 0) {
        m_pending = true;
        return;
    }
    m_aboutSent = false;
    Q_EMIT structureChanged();
}

void FolderTree::BeginUpdate() { ++m_updateDepth; }

void FolderTree::EndUpdate()
{
    // The depth is lowered only while above zero, so a surplus EndUpdate does nothing. After two
    // BeginUpdate calls the first EndUpdate goes from 2 to 1 and sends nothing; the second reaches
    // 0 and sends the signal if anything is pending.
    if (m_updateDepth > 0 && --m_updateDepth == 0 && m_pending) {
        m_pending = false;
        m_aboutSent = false;
        Q_EMIT structureChanged();
    }
}

FolderNode* FolderTree::AddNode(const QString& relative, Relation relation, const QString& key, const QString& text,
    int image, int selectedImage, const QString& tag)
{
    // Tested before WillChange, so a refused key sends no signals to the views.
    if (m_byKey.contains(IndexKey(key))) {
        cv::ReportError(QStringLiteral("AddNode"), kKeyNotUnique, QStringLiteral("Key is not unique in collection"),
            QString(), false);
        return nullptr;
    }
    FolderNode* anchor = relation == Relation::TopLevel ? nullptr : Find(relative);
    WillChange();
    auto owned = std::make_unique<FolderNode>();
    FolderNode* node = owned.get();
    node->Key = key;
    node->Text = text;
    node->Image = image;
    node->SelectedImage = selectedImage;
    node->Tag = tag;
    if (!anchor) {
        m_roots.push_back(node);
    } else if (relation == Relation::Child) {
        node->Parent = anchor;
        anchor->Children.push_back(node);
    } else {
        // The new node gets the anchor's parent. Next steps past the anchor; Previous inserts at
        // its place and so pushes it one further on.
        node->Parent = anchor->Parent;
        std::vector<FolderNode*>& siblings = SiblingsOf(anchor->Parent);
        auto at = std::find(siblings.begin(), siblings.end(), anchor);
        if (relation == Relation::Next)
            ++at;
        siblings.insert(at, node);
    }
    m_collection.push_back(std::move(owned));
    m_byKey.insert(IndexKey(key), node);
    Changed();
    return node;
}

// Takes the whole subtree out of the key index, children first, and clears the selection if it
// lies anywhere in that subtree. Nothing is freed here, so the pointers are still good afterwards.
void FolderTree::RemoveFromIndex(FolderNode* node)
{
    for (FolderNode* child : node->Children)
        RemoveFromIndex(child);
    m_byKey.remove(IndexKey(node->Key));
    if (m_selected == node)
        m_selected = nullptr;
}

void FolderTree::Remove(FolderNode* node)
{
    if (!node)
        return;
    WillChange();
    // Records only that something was selected. If the selection is gone after RemoveFromIndex, it
    // was inside the subtree and selectionChanged is due.
    const bool wasSelected = m_selected != nullptr;
    RemoveFromIndex(node);
    std::vector<FolderNode*>& siblings = SiblingsOf(node->Parent);
    siblings.erase(std::remove(siblings.begin(), siblings.end(), node), siblings.end());
    // Drop the subtree's entries of the collection, keeping the others' order.
    std::vector<const FolderNode*> gone;
    // The subtree is gathered before anything is erased, because the walk reads the Children of
    // nodes that the erase below frees.
    std::vector<const FolderNode*> stack {node};
    while (!stack.empty()) {
        const FolderNode* n = stack.back();
        stack.pop_back();
        gone.push_back(n);
        stack.insert(stack.end(), n->Children.begin(), n->Children.end());
    }
    // Sorted by address for the binary search, which is run once for each node of the collection.
    std::sort(gone.begin(), gone.end());
    std::erase_if(m_collection, [&](const std::unique_ptr<FolderNode>& p) {
        return std::binary_search(gone.begin(), gone.end(), static_cast<const FolderNode*>(p.get()));
    });
    Changed();
    if (wasSelected && !m_selected)
        Q_EMIT selectionChanged();
}

void FolderTree::Clear()
{
    // The selection goes first, while its node still lives: whoever follows
    // it lets go of the node before the nodes are freed.
    if (m_selected) {
        m_selected = nullptr;
        Q_EMIT selectionChanged();
    }
    WillChange();
    m_roots.clear();
    m_byKey.clear();
    // Freed last, after the lists and the index that point into it are empty.
    m_collection.clear();
    Changed();
}

// Index 1 is m_collection[0]. Removing a node moves the later ones down by one, so an index does
// not identify a node for long.
FolderNode* FolderTree::Node(int index) const
{
    if (index < 1 || index > Count())
        return nullptr;
    return m_collection[static_cast<size_t>(index - 1)].get();
}

FolderNode* FolderTree::Find(const QString& key) const { return m_byKey.value(IndexKey(key), nullptr); }

int FolderTree::IndexInParent(const FolderNode* node) const
{
    const std::vector<FolderNode*>& s = Siblings(node);
    const auto at = std::find(s.begin(), s.end(), node);
    return at == s.end() ? -1 : static_cast<int>(at - s.begin());
}

FolderNode* FolderTree::NextSibling(const FolderNode* node) const
{
    const int i = IndexInParent(node);
    const std::vector<FolderNode*>& s = Siblings(node);
    return i >= 0 && i + 1 < static_cast<int>(s.size()) ? s[static_cast<size_t>(i + 1)] : nullptr;
}

FolderNode* FolderTree::PreviousSibling(const FolderNode* node) const
{
    const int i = IndexInParent(node);
    return i > 0 ? Siblings(node)[static_cast<size_t>(i - 1)] : nullptr;
}

// Node 1 need not come first among its siblings: if A is added and then B with Previous against A,
// node 1 is A but the result is B.
FolderNode* FolderTree::FirstRoot() const
{
    const FolderNode* first = Node(1);
    if (!first)
        return nullptr;
    return Siblings(first).front();
}

bool FolderTree::IsNodeBelow(const QString& nodeKey, const QString& ancestorKey) const
{
    const FolderNode* node = Find(nodeKey);
    const FolderNode* ancestor = Find(ancestorKey);
    if (!node || !ancestor)
        return false;
    // Starts at the parent, so a node does not count as below itself.
    for (const FolderNode* p = node->Parent; p; p = p->Parent)
        if (p == ancestor)
            return true;
    return false;
}

bool FolderTree::IsTopLevelNode(const QString& key) const
{
    const FolderNode* node = key == QLatin1String("(none)") ? m_selected : Find(key);
    return node && !node->Parent;
}

std::vector<FolderNode*> FolderTree::PreOrder() const
{
    std::vector<FolderNode*> out;
    out.reserve(m_collection.size());
    // Nodes are pushed in reverse so that the first sibling is popped first. With roots A and B,
    // and C and D under A, the result is A, C, D, B.
    std::vector<FolderNode*> stack(m_roots.rbegin(), m_roots.rend());
    while (!stack.empty()) {
        FolderNode* n = stack.back();
        stack.pop_back();
        out.push_back(n);
        stack.insert(stack.end(), n->Children.rbegin(), n->Children.rend());
    }
    return out;
}

bool FolderTree::SetKey(FolderNode* node, const QString& key)
{
    // Finding the node itself is allowed, so a key may change in case alone.
    FolderNode* other = Find(key);
    if (other && other != node)
        return false;
    m_byKey.remove(IndexKey(node->Key));
    node->Key = key;
    m_byKey.insert(IndexKey(key), node);
    NodeChanged(node);
    return true;
}

void FolderTree::MoveChildNodes(const QString& fromKey, const QString& toKey)
{
    FolderNode* from = Find(fromKey);
    FolderNode* to = Find(toKey);
    if (!from || !to)
        return;
    WillChange();
    BeginUpdate();
    // Each child is re-created under a temporary key, its own children moved
    // the same way, then the old one goes and the new one takes its key back:
    // so the new nodes are later in the collection order, as a rebuilt tree
    // control's are.
    const std::vector<FolderNode*> children = from->Children;
    // Runs over a copy of the list, since Remove takes each child out of from->Children during the
    // loop.
    for (FolderNode* child : children) {
        const QString key = child->Key;
        FolderNode* copy = AddNode(toKey, Relation::Child, QStringLiteral("1ab") + key, child->Text, child->Image,
            child->SelectedImage, child->Tag);
        if (!copy)
            continue;
        copy->ExpandedImage = child->ExpandedImage;
        copy->Checked = child->Checked;
        // Besides moving the grandchildren, this call ends by giving the copy the child's
        // Expanded, which AddNode does not set. The child must be empty by the time Remove deletes
        // it, or its subtree would go with it.
        MoveChildNodes(key, copy->Key);
        const bool wasSelected = m_selected == child;
        Remove(child);
        // Possible only after Remove: while the old child is in the index, SetKey refuses its key.
        SetKey(copy, key);
        if (wasSelected)
            m_selected = copy;
    }
    to->Expanded = from->Expanded;
    to->Tag = from->Tag;
    to->Image = from->Image;
    to->SelectedImage = from->SelectedImage;
    Changed();
    EndUpdate();
}

void FolderTree::Select(FolderNode* node)
{
    if (m_selected == node)
        return;
    m_selected = node;
    Q_EMIT selectionChanged();
}

void FolderTree::SetEnabled(bool enabled)
{
    if (m_enabled != enabled) {
        m_enabled = enabled;
        Q_EMIT stateChanged();
    }
}

void FolderTree::SetVisible(bool visible)
{
    if (m_visible != visible) {
        m_visible = visible;
        Q_EMIT stateChanged();
    }
}

void FolderTree::NodeChanged(FolderNode* node)
{
    // In a batch the node is not named; the single structureChanged at the end covers it.
    if (m_updateDepth > 0) {
        m_pending = true;
        return;
    }
    Q_EMIT nodeChanged(node);
}
