#pragma once

#include "MenuPage.h"
#include "ObjectRenderers.h"
#include "PageCompositor.h"
#include "PageHost.h"
#include "PageOpener.h"
#include "RenderHost.h"

#include <QImage>
#include <QString>
#include <QStringList>

// A menu page opened and composed without the designer window: publishing,
// the player's tools and the resource tools read a page folder through it.
// It answers the document's and the renderers' calls itself (the renderers
// for every object, nothing selected, no dialogs: a folder without a page
// file stays empty) and keeps its working files in a folder of its own, so
// the designer's working folder is never touched.
namespace cv::menu {

class HeadlessPage final : public PageHost, public RenderHost {
public:
    // workingFolder (ending with "/") is emptied and used while this exists.
    explicit HeadlessPage(const QString& workingFolder);
    ~HeadlessPage() override;
    HeadlessPage(const HeadlessPage&) = delete;
    HeadlessPage& operator=(const HeadlessPage&) = delete;

    // Opens the page folder as a page of the mode and paints it; false when
    // it holds no page file (or the open failed, which is reported). No box
    // is shown: what the open would say (missing fonts, errors) is kept in
    // messages, and button targets are not looked up in the current project.
    bool Open(const QString& pageFolder, qint32 mode = ModePresentationMenu);
    QStringList messages;
    // The page bitmap of the last paint, as a picture.
    QImage Picture() const;

    MenuPage page;
    ObjectRenderers renderers {page, *this};
    PageCompositor compositor {page, renderers};
    PageOpener opener {page, *this};

    // --- PageHost ------------------------------------------------------------------
    int ReadPictureInfo(const QString& file, cv::ImageControl& lead) override;
    void LoadPictureAtCorrectSize(int index) override;
    void ApplyPictureEffects(int index) override;
    void DrawShape(int index) override;
    void LoadTextNew(int index) override;
    void CanvasResized() override { }
    void BackAreaChanged() override { }
    void DeleteObject(FrontPageItemType kind, int index) override;
    void PositionButtonStuff(int, bool) override { }
    void SetSize(int width, int height) override;
    void SelectNothing() override { }
    void ShowDetailBar(FrontPageItemType, bool) override { }
    void PopulateObjectList() override { }
    void SetZOrders() override { }
    void EnableSaveButton(bool, bool) override { }
    void SaveUndoPoint() override { }
    void StartPainting() override { compositor.StartPainting(); }
    void ShowWait(const QString&, int, int) override { }
    void HideWait() override { }
    void RepaintCanvas() override { }
    void SetBusyPointer(bool) override { }
    void SetDesignerCaption(const QString&) override { }
    QString CommandLine() const override { return QString(); }
    int ShowGettingStarted() override { return -5; }
    bool ShowPageSizeDialog() override { return true; }
    void CopyFrontPage() override { }
    QString CopyFromTemplateLibrary() override { return QString(); }
    void CopyThisProjectsPage(int) override { }
    int RunJumpstart() override { return 0; }
    bool ImportTemplate(const QString& source) override;
    QString ChooseAnotherProjectsPage() override { return QString(); }
    QString NameLibraryTemplate() override { return QString(); }
    void SetSelectedItem(FrontPageItemType, int, bool) override { }
    QString InputBox(const QString&, const QString&, const QString&) override { return QString(); }
    void PagePreviewsChanged() override { }
    void ItemFolderChanged(const QString&) override { }
    void ShowPrepareDvdMenu() override { }

    // --- RenderHost ----------------------------------------------------------------
    std::optional<ObjectRef> SelectedItem() const override { return std::nullopt; }
    FrontPageItemType itemTypeSelected() const override { return ItemNone; }
    bool AddingButton() const override { return false; }
    void SetHighlight(bool) override { }

private:
    QString m_workingFolder;
};

// Opens the page folder into the working folder (ending with "/"), composes
// it without guide and grid and answers the page as a picture; a null
// picture when the folder holds no page.
QImage ComposePageFolder(const QString& pageFolder, const QString& workingFolder, qint32 mode = ModePresentationMenu);

} // namespace cv::menu
