#pragma once

#include "CanvasEditor.h"

#include <QIcon>
#include <QWidget>

#include <functional>

// The object list for the designer's side panel: the editor's rows in a
// grid, each with its kind's icon (the current row's in its highlighted
// form), "Background" last. Choosing a row selects its object; a right click
// first makes the row current, then asks for the "Selected Object" menu.
namespace cv {
class Grid;
}

namespace cv::menu {

class ObjectListView final : public QWidget {
    Q_OBJECT
public:
    ObjectListView(CanvasEditor& editor, QWidget* parent = nullptr);

    // Rebuilds the grid from the editor's rows and current row.
    void Refresh();
    cv::Grid* grid() const { return m_grid; }
    // The icon of a key ("camera", "cameraHi", ...).
    static QIcon Icon(const QString& key);

    // Called with the mouse position (global) for the menu.
    std::function<void(const QPoint&)> onMenuRequested;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void RowChanged(int row);

    CanvasEditor& m_editor;
    cv::Grid* m_grid;
    bool m_refreshing = false;
};

} // namespace cv::menu
