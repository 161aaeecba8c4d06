#pragma once

#include "StoreHost.h"

#include <QStringList>

#include <functional>

// A host for tests: keeps every call, in order, as one line of text.
class FakeStoreHost final : public StoreHost {
public:
    QStringList calls;
    QList<SpaceView> spaces;
    // Runs in place of the modal report window.
    std::function<void()> onReport;
    QString slideshowTitle;

    void ShowWait(const QString& message, int value, int maximum) override;
    void HideWait() override;
    void ShowNoFolders(bool shown, const QString& text) override;
    void SetItemsTitle(const QString& caption) override;
    void SetAddItemEnabled(bool enabled) override;
    void SetItemTaskEnabled(int id, bool enabled) override;
    void ShowPreviewNone() override;
    void ShowNoItems(bool shown) override;
    void SetItemCount(const QString& text) override;
    void ShowUnexpectedLabel(bool shown) override;
    void ShowUnexpectedReport() override;
    void CheckListEnables() override;
    void CheckFolderEnables() override;
    void SetMenuVisibilities() override;
    void StopSound() override;
    void ApplyMaxSize(int row) override;
    void BringRowIntoView(int row) override;
    void FocusTree() override;
    void StartLabelEdit(const QString& key) override;
    void ScrollToNode(const QString& key) override;
    void ShowFolderMenu(const QPoint& at) override;
    void ShowSpace(const SpaceView& view) override;
    void ShowRefreshMenu(const QPoint& at) override;
    void ShowArrow(Arrow arrow, int state) override;
    void ShowFTMPluginInstructions() override;
    QString SlideshowEditorTitle() override { return slideshowTitle; }

    // The popup's answer, and a hook run at each DoEvents (a test moves its
    // clock on there).
    MoveCopyChoice moveCopyChoice = MoveCopyChoice::Cancel;
    std::function<void()> onDoEvents;
    QString previewFileName;
    GridColours gridColours = GridColours::Normal;
    bool treeHidesSelection = false;
    MoveCopyChoice ShowMoveCopyMenu(const QPoint& at) override;
    void SetDragRowIcon(bool canDrop) override;
    void SetGridColours(GridColours colours) override;
    void SetTreeHideSelection(bool hide) override;
    void DoEvents() override;
    QString PreviewFileName() override { return previewFileName; }
    void ShowThumb(const QString& fileName) override;
    void CurCellChange(int row, int col) override;

    // The calls that begin with the text.
    QStringList CallsStartingWith(const QString& start) const;
};
