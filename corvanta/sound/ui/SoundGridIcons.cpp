/*
 * Draws a fixed set of icons in a plain and a highlighted form and puts them into grid cells. Each
 * cell keeps its icon key and indent in two item data roles, so a caller can read the key back,
 * switch it between the two forms and set it again without knowing the indent. The pictures are
 * built once and shared by the grids.
 */
#include "SoundGridIcons.h"

#include "Grid.h"
#include "ImageList.h"

#include <QPainter>
#include <QPainterPath>
#include <QTableWidgetItem>

namespace SoundGridIcons {

namespace {

constexpr int kIconKeyRole = Qt::UserRole + 40;
constexpr int kIndentRole = Qt::UserRole + 41;

// The highlight is painted first, so the symbol lies on top of it; the rest of the 24 x 24 picture
// stays transparent.
QPixmap Draw(const std::function<void(QPainter&)>& paint, bool hi)
{
    QPixmap picture(24, 24);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    if (hi) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 236, 160, 190));
        p.drawRoundedRect(QRectF(0.5, 0.5, 23, 23), 4, 4);
    }
    paint(p);
    return picture;
}

void Folder(QPainter& p, bool open)
{
    p.setPen(QPen(QColor(120, 84, 20), 1));
    p.setBrush(QColor(222, 176, 72));
    p.drawRect(QRectF(3.5, 7.5, 17, 12));
    p.drawRect(QRectF(3.5, 5.5, 7, 2));
    if (open) {
        QPainterPath lid;
        lid.moveTo(6.5, 11.5);
        lid.lineTo(22.5, 11.5);
        lid.lineTo(19.5, 19.5);
        lid.lineTo(3.5, 19.5);
        lid.closeSubpath();
        p.setBrush(QColor(246, 210, 120));
        p.drawPath(lid);
    }
}

void Note(QPainter& p)
{
    p.setPen(QPen(QColor(30, 50, 110), 2));
    p.drawLine(QPointF(9, 17), QPointF(9, 5));
    p.drawLine(QPointF(9, 5), QPointF(18, 3));
    p.drawLine(QPointF(18, 3), QPointF(18, 15));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 50, 110));
    p.drawEllipse(QPointF(6.5, 17.5), 3, 2.3);
    p.drawEllipse(QPointF(15.5, 15.5), 3, 2.3);
}

void PlayMark(QPainter& p)
{
    p.setPen(QPen(QColor(20, 90, 20), 1));
    p.setBrush(QColor(60, 170, 60));
    p.drawEllipse(QRectF(2.5, 2.5, 19, 19));
    QPainterPath arrow;
    arrow.moveTo(9.5, 7);
    arrow.lineTo(17, 12);
    arrow.lineTo(9.5, 17);
    arrow.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(arrow);
}

void StopMark(QPainter& p)
{
    p.setPen(QPen(QColor(120, 20, 20), 1));
    p.setBrush(QColor(200, 50, 50));
    p.drawEllipse(QRectF(2.5, 2.5, 19, 19));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(8, 8, 8, 8));
}

cv::ImageList MakeIcons()
{
    cv::ImageList list;
    // Each symbol is added under its plain key and under the key with "Hi" appended, the same
    // suffix HiForm and PlainForm work with.
    for (const bool hi : {false, true}) {
        const QString suffix = hi ? QStringLiteral("Hi") : QString();
        list.Add(QStringLiteral("FolderClosed") + suffix, Draw([](QPainter& p) { Folder(p, false); }, hi));
        list.Add(QStringLiteral("FolderOpen") + suffix, Draw([](QPainter& p) { Folder(p, true); }, hi));
        list.Add(QStringLiteral("note") + suffix, Draw(Note, hi));
        list.Add(QStringLiteral("Play") + suffix, Draw(PlayMark, hi));
        list.Add(QStringLiteral("Stop") + suffix, Draw(StopMark, hi));
    }
    return list;
}

} // namespace

const cv::ImageList& Icons()
{
    // Built on the first call and not at program start, since a QPixmap needs the running GUI
    // application.
    static const cv::ImageList icons = MakeIcons();
    return icons;
}

void SetCellIcon(cv::Grid& grid, int row, int col, const QString& key, int indent)
{
    // Grid rows and columns count from 1, the table items from 0. A cell that was never filled may
    // have no item, so an empty value is set to get one.
    QTableWidgetItem* item = grid.item(row - 1, col - 1);
    if (!item) {
        grid.SetCellValue(row, col, QVariant(QString()));
        item = grid.item(row - 1, col - 1);
    }
    if (!item)
        return;
    // A negative indent means "keep the cell's own"; a cell without one reads as 0.
    if (indent < 0)
        indent = item->data(kIndentRole).toInt();
    item->setData(kIndentRole, indent);
    item->setData(kIconKeyRole, key);
    // An unknown key is still stored and CellIcon returns it, but the cell shows no picture.
    if (key.isEmpty() || !Icons().Contains(key)) {
        item->setData(Qt::DecorationRole, QVariant());
        return;
    }
    // The indent becomes transparent space inside the picture: with 16 the pixmap is 40 wide and
    // the icon starts at x = 16.
    QPixmap picture(24 + indent, 24);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.drawPixmap(indent, 0, Icons().ItemPicture(key));
    p.end();
    item->setData(Qt::DecorationRole, picture);
}

QString CellIcon(const cv::Grid& grid, int row, int col)
{
    if (row < 1 || col < 1 || row > grid.RowCount() || col > grid.ColCount())
        return QString();
    const QTableWidgetItem* item = grid.item(row - 1, col - 1);
    return item ? item->data(kIconKeyRole).toString() : QString();
}

QString HiForm(const QString& key)
{
    // An empty key stays empty and a highlighted key is not given a second suffix.
    return key.isEmpty() || key.endsWith(QLatin1String("Hi")) ? key : key + QStringLiteral("Hi");
}

QString PlainForm(const QString& key)
{
    // Drops the two letters of the suffix: "PlayHi" has 6 characters, so the left 4 give "Play".
    return key.endsWith(QLatin1String("Hi")) ? key.left(key.size() - 2) : key;
}

} // namespace SoundGridIcons
