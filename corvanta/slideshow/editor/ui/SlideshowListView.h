#pragma once

#include <QAbstractTableModel>
#include <QTableView>

#include <functional>

class QPainter;
class QStyleOptionViewItem;
class SlideshowList;

// Shows one list of the slideshow document: the rows and the shown columns
// of the list, its text colours, and its current cell and selection kept in
// step both ways. Cells the window draws itself go to the cell painter.
class SlideshowListModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit SlideshowListModel(SlideshowList& list, QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    // Whether a cell may be edited in place (row and column from 1).
    std::function<bool(int row, int col)> editable;
    // A value typed or picked in place.
    std::function<void(int row, int col, const QString& value)> committed;
    // Font, alignment and such for a cell.
    std::function<QVariant(int row, int col, int role)> look;

private:
    SlideshowList& m_list;
};

class SlideshowListView final : public QTableView {
    Q_OBJECT
public:
    explicit SlideshowListView(SlideshowList& list, QWidget* parent = nullptr);

    SlideshowList& List() { return m_list; }
    SlideshowListModel& Model() { return *m_model; }
    // Hides the list's hidden columns and sets the widths.
    void ApplyColumns();

    using CellPainter = std::function<bool(QPainter*, const QStyleOptionViewItem&, int row, int col)>;
    // Answers true when it drew the cell.
    void SetCellPainter(CellPainter painter) { m_painter = std::move(painter); }
    const CellPainter& Painter() const { return m_painter; }
    // The drop-down entries of a cell edited with a list; empty for a text.
    std::function<QStringList(int row, int col)> choices;

Q_SIGNALS:
    // The mouse released over a cell (0, 0 below the last row).
    void cellMouseUp(Qt::MouseButton button, int row, int col);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void FromList();
    void ToList();

    SlideshowList& m_list;
    SlideshowListModel* m_model;
    CellPainter m_painter;
    bool m_syncing = false;
};
