#pragma once

#include "MenuPage.h"

#include <QString>

#include <optional>

// The property panel's command buttons without the panel: Choose Image,
// Choose Edge and Fancy Edge, Choose Shape, the font, Keep Proportion and
// Natural Size, Change Picture, the three button styles and Choose Function.
// Each works on the page's records and working files and reaches the designer
// (renderers, dialogs, the panel) through PanelCommandsHost.
namespace cv::menu {

class PanelCommandsHost {
public:
    virtual ~PanelCommandsHost() = default;
    virtual std::optional<ObjectRef> SelectedItem() const = 0; // nullopt: the background

    // Dialogs: the image library on a category ("" for none chosen), the shape
    // chooser (-1 for Cancel), the font list (the caller's font back on
    // Cancel), the DVD movie chooser (nullopt on Cancel or without one).
    virtual QString ChooseFromLibrary(const QString& category) = 0;
    virtual int ChooseShape(int current) = 0;
    virtual QString ChooseFont(const QString& current) = 0;
    struct DvdMovie {
        QString file;
        QString title;
    };
    virtual bool HasDvdMovieChooser() const = 0;
    virtual std::optional<DvdMovie> ChooseDvdMovie(const QString& preset) = 0;
    virtual void OpenButtonFunction() = 0; // shown without waiting
    virtual void PopUpChangePictureMenu() = 0;

    // The designer.
    virtual void SaveInUndoStep(const QString& fileName) = 0; // the working file into the undo store
    virtual void LoadPictureAtCorrectSize(int index) = 0;
    virtual void ApplyPictureEffects(int index) = 0;
    virtual void DrawShape(int index) = 0;
    virtual void CreateBackground(bool forceReloadImage) = 0;
    virtual void MakeComposedPictureOpaque(int index) = 0;
    // The selected control resized to its picture (natural size, or its
    // height from the picture's proportions); true when its size changed.
    virtual bool MakeProportional(bool useNaturalSize) = 0;
    virtual void PositionButtonStuff(int index, bool force) = 0;
    virtual void SetHighlight(bool on) = 0;
    virtual void AddPicture(const QString& file, bool forButton, bool changeExisting) = 0;
    // A new shape of a button at the size; its index.
    virtual int AddNewShape(int width, int height) = 0;
    virtual QSize SelectedControlPixels() const = 0;
    virtual void StartPainting() = 0;
    virtual void somethingChanged() = 0; // Save enabled, one undo point
    virtual void EnableSaveButton(bool enabled, bool undoPoint) = 0;

    // The panel.
    virtual void CheckSettingsEnables() = 0;
    virtual void SaveSettingsPanel() = 0;
    virtual void LoadSettingsPanel() = 0;
    virtual void ShowDetailBar(FrontPageItemType kind, bool brandNewText) = 0;
    virtual QString FontLabel() const = 0;
    virtual void SetFontLabel(const QString& name) = 0;
    virtual void TextChanged() = 0; // the text rendered again at once
    // The Fancy Edge box and the button-style options as the panel shows them.
    virtual bool EdgeBoxChecked() const = 0;
    virtual void SetButtonStyleOption(int style) = 0;
};

class PanelCommands final {
public:
    PanelCommands(MenuPage& page, PanelCommandsHost& host) : m_page(page), m_host(host) { }

    // The largest side of a fill image.
    static constexpr int kFillImageSide = 600;

    void cmdChooseBackgroundImage();
    void cmdChooseEdge_Click();
    void chkEdge_Click();
    void cmdChooseShape();
    void cmdFont_Click();
    void chkProportion_Click(bool checked);
    void cmdNaturalSize_Click(bool proportionChecked);
    void cmdChangePicture_Click();
    void optButtonStyle_Click(int style);
    void cmdButtonFunction_Click();

    bool NeedToLoadBackground = false;
    bool PictureForButton = false;
    bool ChangeExistingPicture = false;

private:
    bool ChooseEdgeFile(int index);
    void ProportionHandling(bool proportionChecked);
    MenuPage& m_page;
    PanelCommandsHost& m_host;
    bool m_useNaturalSize = false;
};

} // namespace cv::menu
