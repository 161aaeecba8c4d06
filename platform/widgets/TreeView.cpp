/*
 * Extends the Qt tree widget with keyed nodes. A node carries its key, tag, image numbers and
 * expanded flag in data roles of column 0, while a hash finds nodes by key and a list keeps them
 * in the order they were added. Nodes must be added, re-keyed and removed through the methods
 * here, since the base class's own calls leave the hash and the list out of step with the tree. A
 * change of image numbers or pictures ends in UpdateIcon, which builds the node's icon anew.
 */
#include "TreeView.h"

#include "RaisedError.h"

namespace cv {

namespace {
constexpr int kKeyRole = Qt::UserRole + 1;
constexpr int kTagRole = Qt::UserRole + 2;
constexpr int kImageRole = Qt::UserRole + 3;
constexpr int kSelectedImageRole = Qt::UserRole + 4;
constexpr int kExpandedRole = Qt::UserRole + 5;

[[noreturn]] void NotFound(const QString& key)
{
    throw RaisedError(35601, QStringLiteral("TreeView"), QStringLiteral("Element not found: ") + key);
}
[[noreturn]] void NotUnique(const QString& key)
{
    throw RaisedError(35602, QStringLiteral("TreeView"), QStringLiteral("Key is not unique in collection: ") + key);
}
} // namespace

TreeView::TreeView(QWidget* parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
    // Keeps the stored flag in step when the user opens or closes a node, as Expanded reads the
    // flag and not the view.
    connect(this, &QTreeWidget::itemExpanded, this, [](QTreeWidgetItem* n) { n->setData(0, kExpandedRole, true); });
    connect(this, &QTreeWidget::itemCollapsed, this, [](QTreeWidgetItem* n) { n->setData(0, kExpandedRole, false); });
}

void TreeView::SetImages(const QList<QPixmap>& pictures)
{
    m_images = pictures;
    for (QTreeWidgetItem* n : m_nodes)
        UpdateIcon(n);
}

QTreeWidgetItem* TreeView::AddNode(
    const QString& relativeKey, int relationship, const QString& key, const QString& text, int image, int selectedImage)
{
    // An empty key raises the same error as a duplicate. Both key checks come before the node is
    // created, so a refused call leaves the tree unchanged.
    if (key.isEmpty() || m_byKey.contains(key))
        NotUnique(key);
    QTreeWidgetItem* relative = nullptr;
    if (!relativeKey.isEmpty()) {
        relative = Node(relativeKey);
        if (!relative)
            NotFound(relativeKey);
    }
    auto* node = new QTreeWidgetItem(QStringList(text));
    node->setData(0, kKeyRole, key);
    node->setData(0, kImageRole, image);
    node->setData(0, kSelectedImageRole, selectedImage);
    node->setData(0, kExpandedRole, false);
    if (!relative) {
        addTopLevelItem(node);
    } else if (relationship == Child) {
        relative->addChild(node);
    } else {
        // A top-level relative has no parent item; its siblings are then counted and inserted
        // through the tree itself.
        QTreeWidgetItem* parent = relative->parent();
        const int at = parent ? parent->indexOfChild(relative) : indexOfTopLevelItem(relative);
        int pos = at;
        // For a relative at position 2, Next inserts at 3, while Previous inserts at 2 and pushes
        // the relative to 3.
        switch (relationship) {
        case First:
            pos = 0;
            break;
        case Last:
            pos = parent ? parent->childCount() : topLevelItemCount();
            break;
        case Next:
            pos = at + 1;
            break;
        case Previous:
            pos = at;
            break;
        default:
            // The node belongs to no tree yet, so it has to be deleted here before the throw.
            delete node;
            throw RaisedError(5, QStringLiteral("TreeView"), QStringLiteral("Invalid procedure call or argument"));
        }
        if (parent)
            parent->insertChild(pos, node);
        else
            insertTopLevelItem(pos, node);
    }
    // The collection position depends only on when a node was added, not on its place among its
    // siblings.
    m_nodes.append(node);
    m_byKey.insert(key, node);
    UpdateIcon(node);
    return node;
}

// Drops the node and its whole subtree from the list and the hash but leaves the widget alone. It
// must run while the nodes still exist, because the keys are read from them.
void TreeView::Forget(QTreeWidgetItem* node)
{
    for (int i = 0; i < node->childCount(); ++i)
        Forget(node->child(i));
    m_byKey.remove(Key(node));
    m_nodes.removeOne(node);
}

void TreeView::RemoveNode(const QString& key)
{
    QTreeWidgetItem* node = Node(key);
    if (!node)
        NotFound(key);
    Forget(node);
    // Deleting the item also takes it out of the widget and deletes its children.
    delete node;
}

void TreeView::ClearNodes()
{
    // The list and hash are emptied first, so a slot that runs during clear() finds no pointers to
    // nodes being deleted.
    m_nodes.clear();
    m_byKey.clear();
    clear();
}

QTreeWidgetItem* TreeView::Node(const QString& key) const
{
    return m_byKey.value(key, nullptr);
}

QTreeWidgetItem* TreeView::NodeAt(int index) const
{
    return index >= 1 && index <= m_nodes.size() ? m_nodes.at(index - 1) : nullptr;
}

QString TreeView::Key(const QTreeWidgetItem* node) const
{
    return node->data(0, kKeyRole).toString();
}

void TreeView::SetKey(QTreeWidgetItem* node, const QString& key)
{
    const QString old = Key(node);
    // Without this early return, a node given its own key again would be refused as a duplicate of
    // itself.
    if (key == old)
        return;
    if (key.isEmpty() || m_byKey.contains(key))
        NotUnique(key);
    m_byKey.remove(old);
    m_byKey.insert(key, node);
    node->setData(0, kKeyRole, key);
}

QVariant TreeView::NodeTag(const QTreeWidgetItem* node) const
{
    return node->data(0, kTagRole);
}

void TreeView::SetNodeTag(QTreeWidgetItem* node, const QVariant& tag)
{
    node->setData(0, kTagRole, tag);
}

int TreeView::Image(const QTreeWidgetItem* node) const
{
    return node->data(0, kImageRole).toInt();
}

void TreeView::SetImage(QTreeWidgetItem* node, int image)
{
    node->setData(0, kImageRole, image);
    UpdateIcon(node);
}

int TreeView::SelectedImage(const QTreeWidgetItem* node) const
{
    return node->data(0, kSelectedImageRole).toInt();
}

void TreeView::SetSelectedImage(QTreeWidgetItem* node, int image)
{
    node->setData(0, kSelectedImageRole, image);
    UpdateIcon(node);
}

bool TreeView::Expanded(const QTreeWidgetItem* node) const
{
    return node->data(0, kExpandedRole).toBool();
}

void TreeView::SetExpanded(QTreeWidgetItem* node, bool expanded)
{
    // Kept on the node too, as the view only expands nodes with children.
    node->setData(0, kExpandedRole, expanded);
    node->setExpanded(expanded);
}

QTreeWidgetItem* TreeView::SelectedItem() const
{
    const QList<QTreeWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

void TreeView::SetSelectedItem(QTreeWidgetItem* node)
{
    // A null node only clears the selection; the current item stays as it was.
    clearSelection();
    if (node) {
        setCurrentItem(node);
        node->setSelected(true);
    }
}

// A number without a picture just leaves that icon state unset. The numbers stay on the node, so
// pictures given later through SetImages still show up.
void TreeView::UpdateIcon(QTreeWidgetItem* node)
{
    const int image = Image(node), selected = SelectedImage(node);
    QIcon icon;
    if (image >= 1 && image <= m_images.size())
        icon.addPixmap(m_images.at(image - 1), QIcon::Normal);
    if (selected >= 1 && selected <= m_images.size())
        icon.addPixmap(m_images.at(selected - 1), QIcon::Selected);
    node->setIcon(0, icon);
}

} // namespace cv
