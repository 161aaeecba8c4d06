#pragma once

#include <QStyledItemDelegate>
#include <QTreeView>

#include <functional>

// tvFolders: a tree view over the store's folder tree. A click selects the
// folder through the window; the in-place edit ends in the window; rows of
// the item grid dragged over a folder that can take them highlight it, and a
// drop there asks the window (the Copy/Move popup).
class FolderTreeView final : public QTreeView {
    Q_OBJECT
public:
    explicit FolderTreeView(QWidget* parent = nullptr);

    std::function<bool(int key, Qt::KeyboardModifiers modifiers)> keyDown;
    // The folder key under a point may take the dragged rows.
    std::function<bool(const QString& key)> canTakeRows;
    // The rows were dropped on the folder at a point of the viewport.
    std::function<void(const QString& key, const QPoint& at)> rowsDropped;
    // The highlighted drop target changed (empty: none).
    std::function<void(const QString& key)> dropTarget;
    std::function<void(const QPoint& at)> rightClick;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QString KeyAt(const QPoint& at) const;
};

// Hands the tree's edited label to the window instead of the model.
class FolderLabelDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    std::function<void(const QString& text)> labelEdited;
};
