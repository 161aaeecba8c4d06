/*
 * Shows pictures as a grid of equal cells, one list item per picture. A file is decoded first and
 * then takes the same path as a picture already in memory: it is drawn into a cell-sized image,
 * turned into an icon and appended. Captions and tags live in the list item, so a ThumbnailItem is
 * only a pointer to it and must not be used after the list is cleared.
 */
#include "ThumbnailList.h"

#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>

namespace cv {

namespace {
constexpr int kTagRole = Qt::UserRole + 1;
constexpr int kErrFileNotFound = 2;
constexpr int kErrBadFile = 3;

// The picture centred in a cell-sized transparent frame, so that every item
// lines up whatever the picture's size.
QPixmap CellPicture(const QImage& picture)
{
    // A 220 by 96 picture is too wide, shrinks to 110 by 48 and is drawn at 0, 24; a 50 by 40 one
    // keeps its size and is drawn at 30, 28.
    QImage shown = picture;
    if (shown.width() > ThumbnailList::kCellWidth || shown.height() > ThumbnailList::kCellHeight)
        shown = shown.scaled(ThumbnailList::kCellWidth, ThumbnailList::kCellHeight, Qt::KeepAspectRatio,
            Qt::SmoothTransformation);
    QImage cell(ThumbnailList::kCellWidth, ThumbnailList::kCellHeight, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so the border around a smaller picture must be cleared
    // before drawing.
    cell.fill(Qt::transparent);
    QPainter p(&cell);
    p.drawImage((cell.width() - shown.width()) / 2, (cell.height() - shown.height()) / 2, shown);
    p.end();
    return QPixmap::fromImage(cell);
}
} // namespace

QString ThumbnailItem::Text() const { return m_item ? m_item->text() : QString(); }

void ThumbnailItem::SetText(const QString& text)
{
    if (m_item) {
        m_item->setText(text);
        m_item->setToolTip(text);
    }
}

QString ThumbnailItem::Tag() const { return m_item ? m_item->data(kTagRole).toString() : QString(); }

void ThumbnailItem::SetTag(const QString& tag)
{
    if (m_item)
        m_item->setData(kTagRole, tag);
}

bool ThumbnailItem::Selected() const { return m_item && m_item->isSelected(); }

ThumbnailList::ThumbnailList(QWidget* parent) : QListWidget(parent)
{
    setObjectName(QStringLiteral("imgList"));
    setViewMode(QListView::IconMode);
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    setWrapping(true);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setIconSize(QSize(kCellWidth, kCellHeight));
    setGridSize(QSize(kCellWidth + 16, kCellHeight + 34));
    setSpacing(4);
    setWordWrap(true);
    setTextElideMode(Qt::ElideRight);
    connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { Q_EMIT ItemClick(row(item)); });
    connect(this, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) { Q_EMIT ItemDblClick(); });
    connect(this, &QListWidget::itemSelectionChanged, this, [this] { Q_EMIT SelectionChange(SelectedCount()); });
}

void ThumbnailList::Clear() { clear(); }

int ThumbnailList::AddFromFile(const QString& file, int, int, int)
{
    QImageReader reader(file);
    // Applies the orientation stored in the file, so a photo taken sideways is shown upright.
    reader.setAutoTransform(true);
    const QImage picture = reader.read();
    if (picture.isNull())
        return reader.error() == QImageReader::FileNotFoundError ? kErrFileNotFound : kErrBadFile;
    return AddPicture(picture);
}

int ThumbnailList::AddPicture(const QImage& picture)
{
    if (picture.isNull())
        return kErrBadFile;
    // The caption starts empty and is set later through ThumbnailItem; addItem gives the item to
    // the list, which deletes it.
    auto* item = new QListWidgetItem(QIcon(CellPicture(picture)), QString());
    item->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
    addItem(item);
    return 0;
}

int ThumbnailList::SelectedCount() const { return int(selectedItems().size()); }

ThumbnailItem ThumbnailList::Item(int index) const { return ThumbnailItem(item(index)); }

ThumbnailItem ThumbnailList::SelectedItemAt(int n) const
{
    int seen = 0;
    for (int i = 0; i < count(); ++i) {
        // The counter moves on only for selected rows: with rows 2 and 5 selected, n = 1 passes
        // row 2 and returns row 5.
        if (item(i)->isSelected() && seen++ == n)
            return ThumbnailItem(item(i));
    }
    return {};
}

void ThumbnailList::SelectItem(int index)
{
    // Every index out of range clears the selection, not just -1.
    if (index < 0 || index >= count()) {
        clearSelection();
        return;
    }
    setCurrentRow(index);
    item(index)->setSelected(true);
}

} // namespace cv
