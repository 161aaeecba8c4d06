#pragma once

#include <QHash>
#include <QList>
#include <QPixmap>
#include <QTreeWidget>
#include <QVariant>

// The tree control of the windows with a folder tree: every node has a key
// unique within the tree, a text, an image and a selected image (1-based
// numbers into the tree's pictures, 0 for none), a tag, an expanded flag and
// its place among its siblings. The node collection keeps the order in which
// nodes were added. Unknown and duplicate keys raise cv::RaisedError.
namespace cv {

class TreeView final : public QTreeWidget {
    Q_OBJECT
public:
    enum Relationship { First = 0, Last = 1, Next = 2, Previous = 3, Child = 4 };

    explicit TreeView(QWidget* parent = nullptr);

    void SetImages(const QList<QPixmap>& pictures);

    // Adds a node placed by relationship against the node with relativeKey;
    // with an empty relativeKey a last top-level node.
    QTreeWidgetItem* AddNode(const QString& relativeKey, int relationship, const QString& key, const QString& text,
        int image = 0, int selectedImage = 0);
    // Removes the node and everything below it.
    void RemoveNode(const QString& key);
    void ClearNodes();

    QTreeWidgetItem* Node(const QString& key) const; // nullptr when none
    QTreeWidgetItem* NodeAt(int index) const; // 1-based, collection order; nullptr out of range
    int NodeCount() const { return int(m_nodes.size()); }

    QString Key(const QTreeWidgetItem* node) const;
    void SetKey(QTreeWidgetItem* node, const QString& key);
    QVariant NodeTag(const QTreeWidgetItem* node) const;
    void SetNodeTag(QTreeWidgetItem* node, const QVariant& tag);
    int Image(const QTreeWidgetItem* node) const;
    void SetImage(QTreeWidgetItem* node, int image);
    int SelectedImage(const QTreeWidgetItem* node) const;
    void SetSelectedImage(QTreeWidgetItem* node, int image);
    bool Expanded(const QTreeWidgetItem* node) const;
    void SetExpanded(QTreeWidgetItem* node, bool expanded);

    // The selected node, or nullptr.
    QTreeWidgetItem* SelectedItem() const;
    void SetSelectedItem(QTreeWidgetItem* node);

private:
    void UpdateIcon(QTreeWidgetItem* node);
    void Forget(QTreeWidgetItem* node);

    QList<QTreeWidgetItem*> m_nodes;
    QHash<QString, QTreeWidgetItem*> m_byKey;
    QList<QPixmap> m_images;
};

} // namespace cv
