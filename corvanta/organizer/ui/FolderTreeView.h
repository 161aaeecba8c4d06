#pragma once

#include <QStyledItemDelegate>
#include <QTreeView>

#include <functional>

class QMimeData;

// tvFolders: a tree view over the store's folder tree. A click selects the
// folder through the window; the in-place edit ends in the window; what is
// dragged over it (the item grid's rows, files of another program) is the
// window's to judge, and so is the drop.
class FolderTreeView final : public QTreeView {
    Q_OBJECT
public:
    explicit FolderTreeView(QWidget* parent = nullptr);

    std::function<bool(int key, Qt::KeyboardModifiers modifiers)> keyDown;
    // A drag over a point of the viewport: True when a drop may happen there.
    std::function<bool(const QMimeData* data, const QPoint& at)> dragOver;
    // The drag left the tree.
    std::function<void()> dragLeft;
    // A drop at a point of the viewport.
    std::function<void(const QMimeData* data, const QPoint& at)> dropped;
    std::function<void(const QPoint& at)> rightClick;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

};

// Hands the tree's edited label to the window instead of the model.
class FolderLabelDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    std::function<void(const QString& text)> labelEdited;
};
