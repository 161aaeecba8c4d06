#pragma once

#include "PageHost.h"

#include <QStringList>

#include <functional>

// A PageHost for tests and the fuzz target: it records every call in order
// ("DrawShape 3"), answers the dialogs from its members and lets a test hook
// the copy-in commands. Its renderers give an object one small layer and a
// composed bitmap, and a text the size of its text in a fixed width.
namespace cv::menu {

class FakePageHost final : public PageHost {
public:
    explicit FakePageHost(MenuPage& page);

    QStringList calls;
    int startChoice = -5;
    bool sizeDialogCancelled = false;
    QString templateChosen;
    int jumpstartBuilt = 0;
    bool importTemplateResult = true;
    QString commandLine;
    QString libraryTemplateName; // NameLibraryTemplate's answer
    QString anotherProjectsPage; // ChooseAnotherProjectsPage's answer
    QStringList inputBoxAnswers; // InputBox answers in order; none is a Cancel
    // Width in pixels that LoadTextNew gives a text; 0 keeps the box's width.
    int renderedTextWidth = 0;
    std::function<void()> onCopyFrontPage;
    std::function<void(int mode)> onCopyThisProjectsPage;
    std::function<void()> onCopyFromTemplateLibrary;
    std::function<void()> onRunJumpstart;
    // Runs at the start of LoadTextNew (a test may throw from it).
    std::function<void(int index)> onLoadTextNew;

    // The calls whose text starts with prefix.
    QStringList CallsStartingWith(const QString& prefix) const;

    int ReadPictureInfo(const QString& file, cv::ImageControl& lead) override;
    void LoadPictureAtCorrectSize(int index) override;
    void ApplyPictureEffects(int index) override;
    void DrawShape(int index) override;
    void LoadTextNew(int index) override;
    void CanvasResized() override;
    void BackAreaChanged() override;
    void DeleteObject(FrontPageItemType kind, int index) override;
    void PositionButtonStuff(int index, bool force) override;
    void SetSize(int width, int height) override;
    void SelectNothing() override;
    void ShowDetailBar(FrontPageItemType kind, bool brandNewText) override;
    void PopulateObjectList() override;
    void SetZOrders() override;
    void EnableSaveButton(bool enabled, bool undoPoint) override;
    void SaveUndoPoint() override;
    void StartPainting() override;
    void ShowWait(const QString& message, int progressValue, int progressMax) override;
    void HideWait() override;
    void RepaintCanvas() override;
    void SetBusyPointer(bool busy) override;
    void SetDesignerCaption(const QString& caption) override;
    QString CommandLine() const override;
    int ShowGettingStarted() override;
    bool ShowPageSizeDialog() override;
    void CopyFrontPage() override;
    QString CopyFromTemplateLibrary() override;
    void CopyThisProjectsPage(int mode) override;
    int RunJumpstart() override;
    bool ImportTemplate(const QString& source) override;
    QString NameLibraryTemplate() override;
    QString ChooseAnotherProjectsPage() override;
    void SetSelectedItem(FrontPageItemType kind, int index, bool brandNewText) override;
    QString InputBox(const QString& prompt, const QString& title, const QString& defaultText) override;
    void PagePreviewsChanged() override;
    void ItemFolderChanged(const QString& folder) override;
    void ShowPrepareDvdMenu() override;

private:
    void Record(const QString& call);
    void GiveBitmaps(FrontPageItemType kind, int index);

    MenuPage& m_page;
};

} // namespace cv::menu
