#pragma once

#include "CanvasHost.h"

#include <QStringList>

#include <functional>

// A CanvasHost for tests: every call is recorded in order ("ShowDetailBar 2
// 0"); the lock blink runs until the test ends it.
namespace cv::menu {

class FakeCanvasHost final : public CanvasHost {
public:
    QStringList calls;
    QString commandLine;
    bool lockBlinking = false;
    bool deleteEnabled = false;
    bool saveEnabled = false;
    int undoPoints = 0;
    CanvasPointer pointer = CanvasPointer::Default;
    QString rotationText;
    bool rotationLeft = false;

    QStringList CallsStartingWith(const QString& prefix) const;

    void ShowDetailBar(FrontPageItemType kind, bool brandNewText) override;
    void SetDesignerCaption(const QString& caption) override;
    QString CommandLine() const override { return commandLine; }
    void EnableObjectTools(bool enabled) override { deleteEnabled = enabled; }
    bool DeleteToolEnabled() const override { return deleteEnabled; }
    void EnableSaveTool(bool enabled) override { saveEnabled = enabled; }
    void SaveUndoPoint() override
    {
        ++undoPoints;
        if (onSaveUndoPoint)
            onSaveUndoPoint();
    }
    std::function<void()> onSaveUndoPoint;
    // Replaces the own move of SaveInUndoStep when set.
    std::function<void(const QString&)> onSaveInUndoStep;
    void PopupSelectedObjectMenu(float x, float y) override;
    void SetCanvasPointer(CanvasPointer p) override { pointer = p; }
    bool LockBlinkRunning() const override { return lockBlinking; }
    void StartLockBlink() override;
    void PositionButtonStuff(int index, bool force) override;
    void ShowRotatePanel(FrontPageItemType kind) override;
    void ShowRotation(const QString& angleText, bool left) override;
    void ApplyRotationPanel() override;
    void AddPicture(const QString& file) override;
    void ShowSwatchColor(int swatch, qint32 color) override;
    void SelectColor(int swatch) override;
    void DeleteSelectedObject() override;
    void OpenWorkingFolder() override;
    void ShowPageSize(int width, int height) override;
    void SetSize(int width, int height) override;
    void MarksChanged() override { }
    void ObjectListChanged() override { }

    // Answers of the shapes dialog in order; none left is a Cancel.
    QList<int> shapeCodes;
    QString libraryChoice;
    bool rotateCategoryShown = true;
    bool allButtonsEnabled = true;
    // The flashes of the "Rotate Object" check box: true red, false normal.
    QList<bool> rotateFlashes;
    int ChooseShapeCode() override;
    QString ChooseLibraryPicture(const QString& category) override;
    void ShowOrganizerForPictures() override { Record(QStringLiteral("ShowOrganizerForPictures")); }
    // Moves the file into undoFolder when one is set (as the undo store does).
    QString workingFolder, undoFolder;
    void SaveInUndoStep(const QString& fileName) override;
    void ShowButtonTextCategory() override { Record(QStringLiteral("ShowButtonTextCategory")); }
    void FocusTextBox() override { Record(QStringLiteral("FocusTextBox")); }
    bool RotateCategoryShown() const override { return rotateCategoryShown; }
    void ShowRotateCategory(bool ofText) override;
    void FlashRotateCheck(bool red) override { rotateFlashes << red; }
    bool AllButtonsCommandEnabled() const override { return allButtonsEnabled; }
    bool buttonFunctionVisible = false;
    bool ButtonFunctionCommandVisible() const override { return buttonFunctionVisible; }
    void cmdButtonFunction_Click() override { Record(QStringLiteral("cmdButtonFunction_Click")); }
    void GiveButtonOrganizerItem() override { Record(QStringLiteral("GiveButtonOrganizerItem")); }

private:
    void Record(const QString& call) { calls << call; }
};

} // namespace cv::menu
