#pragma once

#include "FolderNode.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <memory>
#include <vector>

// The folder tree of the organizer without pixels: keyed nodes in sibling
// order, the collection order in which they were added (node 1 is the
// earliest one still in the tree), the selection, and the enabled and shown
// states the view copies. Views follow the signals; a batch between
// BeginUpdate and EndUpdate sends one.
class FolderTree final : public QObject {
    Q_OBJECT

public:
    enum class Relation { TopLevel, Next, Previous, Child };

    explicit FolderTree(QObject* parent = nullptr);
    ~FolderTree() override;

    // Adds a node placed against the node of key relative; with TopLevel, or
    // when no node has that key, as the last top-level node. A key already in
    // the tree (compared without regard to case, as directories are) is
    // reported under "AddNode" and nothing is added. Returns the new node.
    FolderNode* AddNode(const QString& relative, Relation relation, const QString& key, const QString& text,
        int image, int selectedImage, const QString& tag);
    // Removes the node with its subtree.
    void Remove(FolderNode* node);
    void Clear();

    int Count() const { return static_cast<int>(m_collection.size()); }
    // 1-based, in the order the nodes were added; nullptr outside.
    FolderNode* Node(int index) const;
    FolderNode* Find(const QString& key) const;
    const std::vector<FolderNode*>& Roots() const { return m_roots; }
    const std::vector<FolderNode*>& Siblings(const FolderNode* node) const;
    int IndexInParent(const FolderNode* node) const;
    FolderNode* NextSibling(const FolderNode* node) const;
    FolderNode* PreviousSibling(const FolderNode* node) const;
    // The first sibling of node 1; nullptr for an empty tree.
    FolderNode* FirstRoot() const;
    // True when ancestorKey's node is a parent, grandparent, ... of nodeKey's.
    bool IsNodeBelow(const QString& nodeKey, const QString& ancestorKey) const;
    // True when the node of key (the selected node for "(none)") has no parent.
    bool IsTopLevelNode(const QString& key) const;
    // Nodes in pre-order (a node, its subtree, its next sibling).
    std::vector<FolderNode*> PreOrder() const;

    // A new key for the node; False when another node has it.
    bool SetKey(FolderNode* node, const QString& key);
    // Moves every child of fromKey's node, in order and with its subtree, to
    // be the last children of toKey's node, each re-created under "1ab" + its
    // key first as the tree control does; then toKey's node takes fromKey's
    // Expanded, Tag, Image and SelectedImage.
    void MoveChildNodes(const QString& fromKey, const QString& toKey);

    FolderNode* Selected() const { return m_selected; }
    void Select(FolderNode* node);

    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    bool Visible() const { return m_visible; }
    void SetVisible(bool visible);

    // Tells the views a node's own fields changed.
    void NodeChanged(FolderNode* node);

    void BeginUpdate();
    void EndUpdate();

Q_SIGNALS:
    // Sent before the nodes or their order change, then structureChanged once
    // they have (once per batch): views rebuild in between.
    void structureAboutToChange();
    void structureChanged();
    void nodeChanged(FolderNode* node);
    void selectionChanged();
    void stateChanged();

private:
    std::vector<FolderNode*>& SiblingsOf(FolderNode* parent);
    void WillChange();
    void Changed();
    void RemoveFromIndex(FolderNode* node);

    std::vector<std::unique_ptr<FolderNode>> m_collection;
    std::vector<FolderNode*> m_roots;
    QHash<QString, FolderNode*> m_byKey; // upper-cased key
    FolderNode* m_selected = nullptr;
    bool m_enabled = true;
    bool m_visible = true;
    int m_updateDepth = 0;
    bool m_pending = false;
    bool m_aboutSent = false;
};
