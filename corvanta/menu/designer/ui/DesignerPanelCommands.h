#pragma once

#include "ButtonFunctionHost.h"
#include "PanelCommands.h"

#include <functional>

// The property panel's commands on an open designer window: PanelCommands
// and the button-function dialog reach the window's page, canvas editor,
// renderers and the real dialogs (image library, shapes, fonts) through this
// one object. What belongs to the panel's own controls (its enables, its
// write-back, the font label, the edge box, the style options) comes through
// the hooks, which the panel's controller sets.
namespace cv::menu {

class mdiFrontPage;

class DesignerPanelCommands final : public PanelCommandsHost, public ButtonFunctionHost {
public:
    explicit DesignerPanelCommands(mdiFrontPage& designer);
    // An open function dialog of this designer goes with it.
    ~DesignerPanelCommands() override;

    PanelCommands commands;

    struct PanelHooks {
        std::function<void()> checkSettingsEnables;
        std::function<void()> saveSettingsPanel;
        std::function<void()> loadSettingsPanel;
        std::function<void()> textChanged;
        std::function<QString()> fontLabel;
        std::function<void(const QString&)> setFontLabel;
        std::function<bool()> edgeBoxChecked;
        std::function<void(int)> setButtonStyleOption;
        std::function<void()> popUpChangePictureMenu;
        // The DVD movie chooser, once publishing installs one.
        std::function<std::optional<DvdMovie>(const QString&)> chooseDvdMovie;
    } hooks;

    // --- PanelCommandsHost ----------------------------------------------------------
    std::optional<ObjectRef> SelectedItem() const override;
    QString ChooseFromLibrary(const QString& category) override;
    int ChooseShape(int current) override;
    QString ChooseFont(const QString& current) override;
    bool HasDvdMovieChooser() const override { return bool(hooks.chooseDvdMovie); }
    std::optional<DvdMovie> ChooseDvdMovie(const QString& preset) override;
    void OpenButtonFunction() override;
    void PopUpChangePictureMenu() override;
    void SaveInUndoStep(const QString& fileName) override;
    void LoadPictureAtCorrectSize(int index) override;
    void ApplyPictureEffects(int index) override;
    void DrawShape(int index) override;
    void CreateBackground(bool forceReloadImage) override;
    void MakeComposedPictureOpaque(int index) override;
    bool MakeProportional(bool useNaturalSize) override;
    void PositionButtonStuff(int index, bool force) override;
    void SetHighlight(bool on) override;
    void AddPicture(const QString& file, bool forButton, bool changeExisting) override;
    int AddNewShape(int width, int height) override;
    QSize SelectedControlPixels() const override;
    void StartPainting() override;
    void somethingChanged() override;
    void EnableSaveButton(bool enabled, bool undoPoint) override;
    void CheckSettingsEnables() override;
    void SaveSettingsPanel() override;
    void LoadSettingsPanel() override;
    void ShowDetailBar(FrontPageItemType kind, bool brandNewText) override;
    QString FontLabel() const override;
    void SetFontLabel(const QString& name) override;
    void TextChanged() override;
    bool EdgeBoxChecked() const override;
    void SetButtonStyleOption(int style) override;

    // --- ButtonFunctionHost -------------------------------------------------------
    ButtonInfo* SelectedButton() override;
    void SetDesignerEnabled(bool enabled) override;
    void FunctionWritten() override;
    void ShowOrganizer() override;
    void OrganizerRowDropped() override;

private:
    mdiFrontPage& m_designer;
    QString m_fontLabel;
};

} // namespace cv::menu
