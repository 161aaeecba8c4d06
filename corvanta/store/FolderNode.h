#pragma once

#include <QString>

#include <vector>

// One folder of the organizer's tree. The tree owns its nodes; a pointer
// stays valid until the node is removed or the tree cleared.
struct FolderNode {
    QString Key; // "FILES" and eight digits; unique in the tree
    QString Text; // the title as shown (the key display prefixes the key)
    QString Tag; // "default opened" as read, or "1"/"0" from the check box; never written
    int Image = 1; // 1 indexed, 3 free
    int SelectedImage = 2; // 2 indexed, 4 free: a node is free exactly when this is 4
    int ExpandedImage = 0; // 0 none
    bool Expanded = false; // written as "default opened"
    bool Checked = false;
    bool DropHighlight = false; // painted as the drop target
    bool DeleteHighlight = false; // painted red with white text while its deletion is asked
    FolderNode* Parent = nullptr;
    std::vector<FolderNode*> Children; // in sibling order

    bool IsFree() const { return SelectedImage == 4; }
    // The title as stored: the key display's "KEY - " prefix is no part of it.
    QString StoredTitle() const
    {
        const QString prefix = Key + QStringLiteral(" - ");
        return Text.startsWith(prefix) ? Text.mid(prefix.size()) : Text;
    }
};
