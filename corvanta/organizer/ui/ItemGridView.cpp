/*
 * Shows the item list through a proxy model, a delegate that paints three columns itself, and a
 * view that turns Qt events into callbacks. Qt's indexes count from 0 while the store and the
 * callbacks count from 1, hence the + 1 at each crossing. A title edit passes requestEdit, then
 * setData and commitTitle if it is committed, and ends in editEnded. Painting takes cell text and
 * row tags straight from the store by row number, not through the index.
 */
#include "ItemGridView.h"

#include "ItemList.h"
#include "ItemListModel.h"
#include "ProjectStore.h"
#include "ThumbnailLoader.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>

// --- Model ------------------------------------------------------------------------

Qt::ItemFlags ItemGridModel::flags(const QModelIndex& index) const
{
    // Both drag flags are added even for an invalid index; only a valid Title cell becomes
    // editable.
    Qt::ItemFlags f = QIdentityProxyModel::flags(index) | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
    if (index.isValid() && index.column() + 1 == ItemList::colTitle)
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant ItemGridModel::data(const QModelIndex& index, int role) const
{
    if (role == Qt::DecorationRole)
        return {};
    // Without a size hint from the model, the delegate works out the size itself.
    if (role == Qt::SizeHintRole)
        return {};
    return QIdentityProxyModel::data(index, role);
}

bool ItemGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Only an edit of a valid Title cell gets through, and without commitTitle each edit is
    // refused. No dataChanged is emitted here, so a repaint after a stored title relies on the
    // source model's signals.
    if (role != Qt::EditRole || !index.isValid() || index.column() + 1 != ItemList::colTitle || !commitTitle)
        return false;
    return commitTitle(index.row() + 1, value.toString());
}

// --- Pictures ---------------------------------------------------------------------

ImageLists::ImageLists()
{
    loadingThumb = QPixmap(QStringLiteral(":/pictures/theme/loading_thumb.png"));
    for (const char* k : {"Picture", "ImageDesigner", "Sound", "Video", "Genealogy", "Slide", "Document", "Other"}) {
        const QString key = QString::fromLatin1(k);
        kinds.insert(key, QPixmap(QStringLiteral(":/pictures/organizer/kinds/%1.png").arg(key)));
        // Each kind has two entries, such as "Sound" and "SoundHi"; paint builds the second key by
        // the same suffix.
        kinds.insert(key + QStringLiteral("Hi"), QPixmap(QStringLiteral(":/pictures/organizer/kinds/%1Hi.png").arg(key)));
    }
    for (const char* k : {"TINYPLAY_WHITEBACK", "TINYPLAY_HIGHBACK", "TINYSTOP_WHITEBACK", "TINYSTOP_HIGHBACK"})
        play.insert(QString::fromLatin1(k), QPixmap(QStringLiteral(":/pictures/organizer/play/%1.png").arg(QLatin1String(k))));
}

// --- Delegate ---------------------------------------------------------------------

ItemGridDelegate::ItemGridDelegate(ProjectStore& store, ThumbnailLoader& loader, const ImageLists& images, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_store(store)
    , m_loader(loader)
    , m_images(images)
{
}

namespace {
// Top left corner that centres a picture in a cell. A 16 wide picture in a 40 wide cell at left
// 100 starts at 112; a picture larger than the cell gets a negative offset and sticks out evenly.
QPoint Centred(const QRect& cell, QSize size)
{
    return {cell.left() + (cell.width() - size.width()) / 2, cell.top() + (cell.height() - size.height()) / 2};
}
} // namespace

void ItemGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const int column = index.column() + 1;
    const bool selected = option.state & QStyle::State_Selected;
    if (column != ItemList::colThumb && column != ItemList::colIcon && column != ItemList::colAutoplaySound) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // Background and selection only; the picture is ours.
    QStyleOptionViewItem plain = option;
    // This fills in text and icon from the index, so both must be cleared after it, not before.
    initStyleOption(&plain, index);
    plain.text.clear();
    plain.icon = QIcon();
    plain.features &= ~QStyleOptionViewItem::HasDisplay;
    QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &plain, painter, option.widget);

    const int row = index.row() + 1;
    // A row past the store's count keeps its bare background, as the reads below go by that row
    // number.
    if (row > m_store.lstFiles.RowCount())
        return;
    const QString text = m_store.lstFiles.Cell(row, column);
    if (column == ItemList::colAutoplaySound) {
        if (text.isEmpty())
            return;
        // "play" in a selected row gives TINYPLAY_HIGHBACK; any other text that is not empty gives
        // a TINYSTOP picture.
        const QString key = (text == QLatin1String("play") ? QStringLiteral("TINYPLAY") : QStringLiteral("TINYSTOP"))
            + (selected ? QStringLiteral("_HIGHBACK") : QStringLiteral("_WHITEBACK"));
        // The hash is const here, so an unknown key inserts nothing and yields a null pixmap,
        // which draws nothing.
        const QPixmap& p = m_images.play[key];
        painter->drawPixmap(Centred(option.rect, QSize(m_images.playSize, m_images.playSize)), p);
    } else if (column == ItemList::colThumb) {
        const int tag = m_store.lstFiles.RowTag(row);
        // A tag of -1 means there is no thumbnail to ask for.
        if (tag == -1)
            return;
        // Three outcomes: an image is drawn; no image while the tag is not done shows the loading
        // picture; done without an image leaves the cell bare.
        const QImage image = m_loader.Picture(tag, m_store.Thumbnails.Path(tag), m_store.Thumbnails.Revision(tag));
        if (!image.isNull()) {
            painter->drawImage(Centred(option.rect, image.size()), image);
        } else if (!m_loader.IsDone(tag) && !m_images.loadingThumb.isNull()) {
            painter->drawPixmap(Centred(option.rect, m_images.loadingThumb.size()), m_images.loadingThumb);
        }
    } else if (!text.isEmpty()) {
        // A selected row prefers the "Hi" picture and falls back to the plain one if that key is
        // missing. Centring uses kindSize, not the pixmap's own size.
        const auto hi = m_images.kinds.constFind(text + QStringLiteral("Hi"));
        const QPixmap p = selected && hi != m_images.kinds.constEnd() ? *hi : m_images.kinds.value(text);
        painter->drawPixmap(Centred(option.rect, QSize(m_images.kindSize, m_images.kindSize)), p);
    }
}

QWidget* ItemGridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // A null editor makes the view drop the edit. With no requestEdit set, the model's flags alone
    // decide.
    if (requestEdit && !requestEdit(index.row() + 1, index.column() + 1))
        return nullptr;
    return QStyledItemDelegate::createEditor(parent, option, index);
}

// --- View -------------------------------------------------------------------------

bool IsOwnRows(const QMimeData* data)
{
    return data && data->hasText() && data->text() == QLatin1String(kOwnRowsMarker);
}

ItemGridView::ItemGridView(QWidget* parent)
    : QTableView(parent)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // An edit starts from a click on an already selected cell or from the platform's edit key.
    setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(false);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::CopyAction);
    setWordWrap(true);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Lets rows be lower than the style's own minimum height.
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(ItemList::DefaultRowHeight);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(false);
}

// Qt answers -1 where there is no row or column, which becomes 0 here.
int ItemGridView::RowAt(const QPoint& at) const { return rowAt(at.y()) + 1; }
int ItemGridView::ColumnAt(const QPoint& at) const { return columnAt(at.x()) + 1; }

bool ItemGridView::event(QEvent* e)
{
    // Qt sends ShortcutOverride before it tries shortcuts; accepting it turns the key into an
    // ordinary press. While a title is being edited nothing is claimed, so the editor keeps its
    // keys.
    if (e->type() == QEvent::ShortcutOverride && state() != QAbstractItemView::EditingState) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (claimsKey && claimsKey(k->key(), k->modifiers())) {
            // Ours, not the menu's: the press comes to keyPressEvent.
            e->accept();
            return true;
        }
    }
    return QTableView::event(e);
}

void ItemGridView::keyPressEvent(QKeyEvent* e)
{
    if (keyDown && keyDown(e->key(), e->modifiers())) {
        e->accept();
        return;
    }
    QTableView::keyPressEvent(e);
}

void ItemGridView::mousePressEvent(QMouseEvent* e)
{
    m_pressAt = e->pos();
    m_pressed = true;
    // The base class goes first, so mouseDown sees the selection as the press left it.
    QTableView::mousePressEvent(e);
    if (mouseDown)
        mouseDown(e->button(), e->pos(), RowAt(e->pos()), ColumnAt(e->pos()));
}

void ItemGridView::mouseMoveEvent(QMouseEvent* e) { QTableView::mouseMoveEvent(e); }

void ItemGridView::mouseReleaseEvent(QMouseEvent* e)
{
    m_pressed = false;
    // The right button leaves the selection to the window.
    if (e->button() != Qt::RightButton)
        QTableView::mouseReleaseEvent(e);
    if (mouseUp)
        mouseUp(e->button(), e->pos(), RowAt(e->pos()), ColumnAt(e->pos()));
}

void ItemGridView::mouseDoubleClickEvent(QMouseEvent* e)
{
    // A double click never starts the title edit.
    if (doubleClick)
        doubleClick(e->pos(), RowAt(e->pos()), ColumnAt(e->pos()));
    // The base class is not called, so its doubleClicked and activated signals do not come from
    // here.
    e->accept();
}

void ItemGridView::startDrag(Qt::DropActions)
{
    if (!dragData)
        return;
    QMimeData* data = dragData();
    // Null from dragData cancels the drag.
    if (!data)
        return;
    auto* drag = new QDrag(this);
    // The drag now owns the data. exec returns only when the drag has ended, and events go on
    // being handled meanwhile.
    drag->setMimeData(data);
    drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
}

void ItemGridView::dragEnterEvent(QDragEnterEvent* e)
{
    // The window's own rows cannot be dropped back on it.
    if (IsOwnRows(e->mimeData())) {
        e->ignore();
        return;
    }
    e->acceptProposedAction();
}

void ItemGridView::dragMoveEvent(QDragMoveEvent* e)
{
    // Enter, move and drop are separate questions from Qt, so each repeats the test. The base
    // versions are bypassed, which keeps the model out of the drop.
    if (IsOwnRows(e->mimeData())) {
        e->ignore();
        return;
    }
    e->acceptProposedAction();
}

void ItemGridView::dropEvent(QDropEvent* e)
{
    if (IsOwnRows(e->mimeData())) {
        e->ignore();
        return;
    }
    e->acceptProposedAction();
    if (dropped)
        dropped(e->mimeData());
}

void ItemGridView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    // The base class lets go of the editor before editEnded runs. Only RevertModelCache, which
    // Escape sends, counts as cancelled; other hints report a normal end.
    QTableView::closeEditor(editor, hint);
    if (editEnded)
        editEnded(hint == QAbstractItemDelegate::RevertModelCache);
}
