/*
 * Shows the editor's object list as a grid with drawn icons and turns a change of row into a
 * selection in the editor. Data runs one way: Refresh clears the grid and fills it from the
 * editor's rows, and a row chosen by the user goes to the editor first and comes back through
 * another Refresh. The m_refreshing flag keeps the rebuild from being taken for a user's choice.
 * Right clicks are caught by an event filter and passed to a callback.
 */
#include "ObjectListView.h"

#include "Grid.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace cv::menu {

namespace {

// An unknown kind draws no symbol: the icon stays transparent, or shows just the yellow tile when
// highlighted.
QPixmap DrawIcon(const QString& kind, bool high)
{
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    if (high) {
        g.setPen(Qt::NoPen);
        g.setBrush(QColor(255, 230, 120));
        g.drawRoundedRect(QRectF(0, 0, 16, 16), 3, 3);
    }
    const QColor ink = high ? QColor(60, 40, 0) : QColor(40, 60, 90);
    g.setPen(QPen(ink, 1.2));
    g.setBrush(Qt::NoBrush);
    if (kind == QLatin1String("button")) {
        g.setBrush(high ? QColor(120, 160, 220) : QColor(150, 180, 220));
        g.drawRoundedRect(QRectF(1.5, 4.5, 13, 7), 2.5, 2.5);
    } else if (kind == QLatin1String("camera")) {
        g.setBrush(QColor(90, 90, 100));
        g.drawRoundedRect(QRectF(1.5, 4.5, 13, 9), 1.5, 1.5);
        g.drawRect(QRectF(5, 2.5, 5, 2));
        g.setBrush(QColor(200, 220, 240));
        g.drawEllipse(QRectF(5, 6, 6, 6));
    } else if (kind == QLatin1String("font")) {
        QFont f;
        f.setPixelSize(13);
        f.setBold(true);
        g.setFont(f);
        g.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("A"));
    } else if (kind == QLatin1String("shape")) {
        g.setBrush(QColor(230, 150, 60));
        g.drawPolygon(QPolygonF({QPointF(8, 2), QPointF(14.5, 14), QPointF(1.5, 14)}));
    }
    return p;
}

} // namespace

QIcon ObjectListView::Icon(const QString& key)
{
    // "cameraHi" is cut to "camera" and drawn highlighted; a key without the ending is used whole.
    const bool high = key.endsWith(QLatin1String("Hi"));
    return QIcon(DrawIcon(high ? key.chopped(2) : key, high));
}

ObjectListView::ObjectListView(CanvasEditor& editor, QWidget* parent) : QWidget(parent), m_editor(editor)
{
    setObjectName(QStringLiteral("gridObjectList"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_grid = new cv::Grid(this);
    m_grid->AddCol(QStringLiteral("text"), QString(), 180);
    m_grid->AddCol(QStringLiteral("key"), QString(), 0);
    m_grid->setColumnHidden(1, true);
    m_grid->horizontalHeader()->hide();
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setShowGrid(false);
    // Qt delivers an item view's mouse events to its viewport, so a filter on the grid itself
    // would miss them.
    m_grid->viewport()->installEventFilter(this);
    layout->addWidget(m_grid);
    connect(m_grid, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
        // Clearing rows and setting the current cell in Refresh can raise this signal too. Without
        // the flag, the rebuild would select objects and call itself again.
        if (!m_refreshing)
            RowChanged(row);
    });
}

void ObjectListView::Refresh()
{
    m_refreshing = true;
    m_grid->setUpdatesEnabled(false);
    m_grid->ClearRows();
    const QList<ObjectListRow>& rows = m_editor.objectList;
    for (int i = 0; i < rows.size(); ++i) {
        const int r = m_grid->AddRow();
        // The grid's own calls count rows and columns from 1, Qt's item() from 0: the first entry
        // has r = 1 and its icon goes to item(0, 0).
        m_grid->SetCellValue(r, 1, rows[i].text);
        m_grid->SetCellValue(r, 2, rows[i].iconKey);
        const bool current = i == m_editor.objectListCurrentRow;
        m_grid->item(r - 1, 0)->setIcon(Icon(rows[i].iconKey + (current ? QStringLiteral("Hi") : QString())));
    }
    // An editor row outside the list leaves the current cell unset. The + 1 again turns the
    // editor's count from 0 into the grid's count from 1.
    if (m_editor.objectListCurrentRow >= 0 && m_editor.objectListCurrentRow < rows.size())
        m_grid->SetCurCell(m_editor.objectListCurrentRow + 1, 1);
    m_grid->setUpdatesEnabled(true);
    m_refreshing = false;
}

void ObjectListView::RowChanged(int row)
{
    // The editor must take the row before the rebuild, because Refresh reads the current row back
    // from it to place the highlight.
    m_editor.ObjectListRowChosen(row);
    Refresh();
}

bool ObjectListView::eventFilter(QObject* watched, QEvent* event)
{
    // Waiting for the release lets the press make the row current first. Clicks below the last row
    // give an invalid index and ask for no menu, and the event still goes on to the grid.
    if (watched == m_grid->viewport() && event->type() == QEvent::MouseButtonRelease) {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() == Qt::RightButton && m_grid->indexAt(e->position().toPoint()).isValid() && onMenuRequested)
            onMenuRequested(e->globalPosition().toPoint());
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace cv::menu
