#pragma once

#include <QIdentityProxyModel>
#include <QStyledItemDelegate>
#include <QTableView>

#include <functional>

class ImageLists;
class ProjectStore;
class ThumbnailLoader;

// The item list as the grid shows it: the Title column edits in place
// (the window decides what is stored), and the Thumb column hands out no
// picture, so nothing but the painter's own cache ever asks for one.
class ItemGridModel final : public QIdentityProxyModel {
    Q_OBJECT
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // Stores an edited title; False refuses it (the old title stays).
    std::function<bool(int row, const QString& text)> commitTitle;
};

// Paints the three drawn columns: the narration symbol, the row's small
// thumbnail (the loading picture until the worker has decoded it) and the
// item-kind icon. It reads no file.
class ItemGridDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    ItemGridDelegate(ProjectStore& store, ThumbnailLoader& loader, const ImageLists& images, QObject* parent);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The grid asks whether a cell may be edited; False refuses.
    std::function<bool(int row, int column)> requestEdit;

private:
    ProjectStore& m_store;
    ThumbnailLoader& m_loader;
    const ImageLists& m_images;
};

// The pictures the grid paints from.
class ImageLists final {
public:
    ImageLists();
    QPixmap loadingThumb;
    QHash<QString, QPixmap> kinds; // "Picture", "PictureHi", ...
    QHash<QString, QPixmap> play; // "TINYPLAY_WHITEBACK", ...
    int playSize = 16;
    int kindSize = 24;
};

// lstFiles: a table view over the item list whose events the window
// answers. Keys reach the window first (it says whether it took them); a
// Ctrl key the window takes is claimed before the menu shortcuts see it.
class ItemGridView final : public QTableView {
    Q_OBJECT
public:
    explicit ItemGridView(QWidget* parent = nullptr);

    // True when the key was taken (the grid then does nothing with it).
    std::function<bool(int key, Qt::KeyboardModifiers modifiers)> keyDown;
    // Whether the window takes this key as its own before any shortcut.
    std::function<bool(int key, Qt::KeyboardModifiers modifiers)> claimsKey;
    std::function<void(Qt::MouseButton button, const QPoint& at, int row, int column)> mouseDown;
    std::function<void(Qt::MouseButton button, const QPoint& at, int row, int column)> mouseUp;
    std::function<void(const QPoint& at, int row, int column)> doubleClick;
    std::function<QMimeData*()> dragData;
    std::function<void(const QMimeData* data)> dropped;
    std::function<void(bool cancelled)> editEnded;

    bool IsEditing() const { return state() == QAbstractItemView::EditingState; }
    // Row and column (1-based, 0 for none) under a point of the viewport.
    int RowAt(const QPoint& at) const;
    int ColumnAt(const QPoint& at) const;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    QPoint m_pressAt;
    bool m_pressed = false;
};

// The marker text of the window's own rows in a drag.
inline constexpr char kOwnRowsMarker[] = "Kinvale";
// The rows of a drag, as "row,row,..." (the folder tree's drop reads them).
inline constexpr char kRowsMimeType[] = "application/x-corvanta-item-rows";
// True when the drag data holds the window's own rows.
bool IsOwnRows(const QMimeData* data);
