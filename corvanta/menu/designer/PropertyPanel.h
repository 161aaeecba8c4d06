#pragma once

#include "MenuPage.h"

#include <QString>

// The designer's property panel as the shell sees it: the categories of a
// kind, the colour swatches, the texts that differ by mode and organizer
// rows dropped on the button-function panel (9). Until the panel itself is
// built, the stand-in shows an empty bar.
namespace cv::menu {

class PropertyPanel {
public:
    virtual ~PropertyPanel() = default;
    // The categories (rows) of the kind.
    virtual void ShowDetailBar(FrontPageItemType kind, bool brandNewText) = 0;
    virtual FrontPageItemType Shown() const = 0;
    // The swatch takes a colour (a dropper over the page), or the user
    // chooses one; true when the colour changed.
    virtual void ShowSwatchColor(int swatch, qint32 color) = 0;
    virtual bool SelectColor(int swatch, bool showDialog) = 0;
    // The button-function panel's texts of the mode.
    virtual void SetModeTexts(bool toolTipBox, const QString& label16, bool dvdMovieNumber) = 0;
    // An organizer row dropped on a panel; true when taken.
    virtual bool DropOnPanel(int panel, const QString& sourceName) = 0;
    // Whether the "Background Music" row is shown (its category made current).
    virtual bool ShowBackgroundMusicRow() = 0;

    // The canvas's rotation drag: the rotate settings of the kind with
    // "Rotate Object" ticked and "Other" chosen, the angle as the drag goes,
    // the panel applied at mouse up.
    virtual void ShowRotatePanel(FrontPageItemType) { }
    virtual void ShowRotation(const QString&, bool) { }
    virtual void ApplyRotationPanel() { }
    // A category made current by its key; the text box takes the focus.
    virtual void ShowCategory(int) { }
    virtual void FocusTextBox() { }
    virtual bool RotateCategoryShown() const { return true; }
    virtual void FlashRotateCheck(bool) { }
    virtual bool AllButtonsCommandEnabled() const { return true; }
    // The page's own options after it was opened or restored.
    virtual void ShowPageOptions() { }
    // A pending typed text or angle is applied now.
    virtual void FlushPendingUpdates() { }
    virtual void LoadSettingsPanel() { }
};

class PropertyPanelStandIn final : public PropertyPanel {
public:
    void ShowDetailBar(FrontPageItemType kind, bool) override { m_shown = kind; }
    FrontPageItemType Shown() const override { return m_shown; }
    void ShowSwatchColor(int, qint32) override { }
    bool SelectColor(int, bool) override { return false; }
    void SetModeTexts(bool, const QString&, bool) override { }
    bool DropOnPanel(int, const QString&) override { return false; }
    bool ShowBackgroundMusicRow() override { return false; }

private:
    FrontPageItemType m_shown = ItemBackground;
};

} // namespace cv::menu
