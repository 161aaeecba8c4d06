#pragma once

#include <QStyledItemDelegate>

#include <functional>

// How the viewer's grids draw their cells: the cell's own background and
// text colour, text 2 pixels from the left, the selected row outlined in
// black and a silver line at the right edge of the other rows' cells.
namespace sx {

class GridCellDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    // Draws a cell's text itself (a header value in columns); false leaves
    // it to the delegate.
    using TextPainter = std::function<bool(QPainter& painter, const QRect& cell, const QModelIndex& index)>;

    explicit GridCellDelegate(QObject* parent);
    void SetTextPainter(TextPainter painter) { m_textPainter = std::move(painter); }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    TextPainter m_textPainter;
};

} // namespace sx
