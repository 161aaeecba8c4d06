#pragma once

#include <QAbstractListModel>
#include <QListView>

#include <functional>

class FolderGrid;

// The folder grid on screen: one line per shown row of the model, its
// indent, its plus or minus sign, its icon and its title (cut with an
// ellipsis, "&" as it is). Folder rows are 28 pixels high in a 12-point font.
class FolderTreeView final : public QListView {
    Q_OBJECT
public:
    explicit FolderTreeView(FolderGrid& grid, QWidget* parent = nullptr);

    // Shows the model's rows as they are now, keeping the current row.
    void Refresh();
    // The model row shown at this line, and the line of a model row (-1).
    int GridRowAt(const QPoint& pos) const;
    int LineOf(int gridRow) const;
    // Makes the model row current and shows it; the row-chosen handler runs.
    void SetCurrentGridRow(int gridRow);
    void ScrollToGridRow(int gridRow);

    // The window's handlers: a row became current; a press, a double click
    // and an arrow key on a row (x from the row's left edge).
    std::function<void(int row)> RowChosen;
    std::function<void(int row, int x)> RowPressed;
    std::function<void(int row)> RowDoubleClicked;
    // Answers whether the key was handled.
    std::function<bool(int row, int key)> RowKey;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    class Model;
    class Delegate;
    FolderGrid& m_grid;
    Model* m_model;
    bool m_refreshing = false;
};
