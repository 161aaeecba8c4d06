#pragma once

#include "CanvasEditor.h"
#include "UndoHistory.h"

#include <algorithm>

// Hands the undo history the canvas editor's object list row and selection
// frame, which its snapshots keep and its rebuild puts back. The designer
// still forwards CanvasHost::SaveUndoPoint, CanvasHost::SaveInUndoStep and
// PageHost::SaveUndoPoint to the history, and "&Undo" to mnuUndo_Click.
namespace cv::menu {

inline void BindUndoHistory(UndoHistory& undo, CanvasEditor& editor)
{
    undo.objectListRow = [&editor] { return std::max(editor.objectListCurrentRow, 0); };
    undo.setObjectListRow = [&editor](int row) { editor.ObjectListRowChosen(row); };
    // A selection that the snapshot does not hold is let go.
    undo.setHighlight = [&editor] {
        if (editor.SelectedItem && !editor.Page().IsLoaded(editor.SelectedItem->kind, editor.SelectedItem->index))
            editor.SelectNothing();
        else if (editor.SelectedItem)
            editor.SetHighlight(true);
    };
}

} // namespace cv::menu
