#pragma once

#include "MenuPage.h"
#include "PanelCategories.h"
#include "PanelLoadSave.h"
#include "PanelValues.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace cv {
class Timer;
}

// The designer's property panel without widgets: the category list, the
// values of the shown settings panel and their enabling, and one method per
// event of the panel's controls. Each change is written into the selection's
// records, rendered, painted and recorded (Save enabled, an undo point);
// typed text and a typed angle wait for a 1500 ms pause (timers on the clock
// seam). The widgets show what it holds and pass their events on.
namespace cv::menu {

// What the panel asks of the designer around it.
class PanelHost : public PanelRenderHost {
public:
    // The canvas's selection, and the kind the panel sets.
    virtual std::optional<ObjectRef> Selection() const = 0;
    virtual void SetItemTypeSelected(FrontPageItemType kind) = 0;
    // True while an object is turned with the mouse.
    virtual bool Rotating() const = 0;
    virtual void EnableSaveButton(bool enabled, bool undoPoint) = 0;
    virtual void SaveUndoPoint() = 0;
    virtual void CreateBackground(bool forceReloadImage) = 0;
    // The designer's back colour follows MenuPage::DesignerBackColor().
    virtual void BackColorChanged() = 0;
    // The object list's current row shows the text.
    virtual void ShowObjectListText(const QString& text) = 0;
    // The colour dialog opened at a colour; nothing when cancelled.
    virtual std::optional<qint32> ChooseColor(qint32 initial) = 0;
    // The sound panel: stops what it plays or records; attaches a page sound
    // (the working folder's pattern) and shows whether a file is there.
    virtual void StopPageSound() = 0;
    virtual void AttachPageSound(const QString& pattern, const QString& folder) = 0;
    // The sound panel is shown before a conversion paints into it.
    virtual void RepaintSoundPanel() { }
};

class PanelController final {
public:
    PanelController(MenuPage& page, PanelHost& host);
    ~PanelController();

    // --- State the widgets show --------------------------------------------------
    PanelRows rows;
    PanelValues values;
    PanelEnables enables;
    QString title; // lblSettings
    int panelShown = -1; // the settings panel on show, -1 none
    FrontPageItemType itemTypeSelected = ItemBackground;
    bool LoadingSettingsPanel = false;
    bool rotateFlashRed = false;
    // Texts of the function panel by mode.
    bool toolTipBoxVisible = true;
    bool dvdMovieNumberVisible = false;
    QString label16 = QStringLiteral("Mouse-over pop-up message (optional)");
    // The widgets show the state again / give a control the focus.
    std::function<void()> changed;
    std::function<void(const QString& control)> focus;

    // --- The category list -----------------------------------------------------------
    void LoadGridSettings();
    void ShowDetailBar(FrontPageItemType kind, bool brandNewText);
    // A row chosen in the list (1-based).
    void ChooseRow(int row);
    void gridSettings_CurCellChange();
    void LoadSettingsPanel();
    void CheckSettingsEnables();
    void SaveSettingsPanel();

    // --- Colours ---------------------------------------------------------------------
    bool SelectColor(int index, bool showDialog);
    void ColorEnableNew(int index, bool enabled);
    // A click on a swatch; a dropper over the page shows a colour.
    void pctColor_Click(int index);
    void ShowSwatchColor(int index, qint32 color);

    // --- The change hook and the delayed renders ----------------------------------------
    void somethingChanged();
    void TextChanged();
    void tmrTextUpdate_Timer();
    void RotateChanged();
    void tmrRotateUpdate_Timer();
    // A pending text render or rotation goes to the object it started on now
    // (before a selection change, a delete, Undo, a save or closing).
    void FlushPendingUpdates();
    bool TextUpdatePending() const;
    bool RotateUpdatePending() const;

    // --- Controls, in the order of their events ------------------------------------------
    void chkShadow_Click(int value);
    void chkGlow_Click(int value);
    void chkFade_Click(int value);
    void chkBorder_Click(int value);
    void chkEdge_Click(int value);
    void sldShadowOffset_Change(int value);
    void sldShadowBlur_Change(int value);
    void sldGlowIntensity_Change(int value);
    void sldFade_Change(int value);
    void sldBorderSize_Change(int value);
    void sldTextOrientationHoriz_Change(int value);
    void sldTextOrientationVert_Change(int value);
    void sldTextOrientationHoriz_Scroll(int value);
    void sldTextOrientationVert_Scroll(int value);
    void optFill_Click(int index);
    void cboFadeStyle_Click(int index);
    void chkTile_Click(int value);
    void Label24_Click();
    void chkRoundCorners_Click(int value);
    void chkBackgroundAreaColor_Click(int value);
    void cboDVDMovieNumber_Click(int index);
    void txtToolTip_Change(const QString& text);
    void txtToolTip_LostFocus();
    void txtText_Change(const QString& text);
    // True when the whole text is to be selected.
    bool txtText_GotFocus() const;
    void cboFontSize_Click(const QString& text);
    void cboFontSize_KeyUp(const QString& text);
    void chkBold_Click(int value);
    void chkItalic_Click(int value);
    void chkUnderline_Click(int value);
    void optJustify_Click(int index);
    void optJustify_GotFocus();
    void chkRotate_Click(int value);
    void optRotate_Click(int index);
    void optRotateDirection_Click(int index);
    void txtRotateOther_Change(const QString& text);
    void chkProportion_Click(int value);
    void optButtonStyle_Click(int index);

    // --- The canvas's calls ---------------------------------------------------------------
    void ShowRotatePanel(FrontPageItemType kind);
    void ShowRotation(const QString& angleText, bool left);
    void ApplyRotationPanel();
    void ShowCategory(int key);
    bool RotateCategoryShown() const;
    void FlashRotateCheck(bool red);
    bool AllButtonsCommandEnabled() const { return enables.Enabled(QStringLiteral("cmdAllButtons")); }
    // The page's "Other Options" after it was opened or restored.
    void ShowPageOptions();
    // The function panel's texts of the mode.
    void SetModeTexts(bool toolTipBox, const QString& label16Text, bool dvdMovieNumber);

    // The target of the shown panel: the selection, the background.
    PanelTarget Target() const;

private:
    void Changed();
    void Focus(const QString& control);
    void WriteBack(PanelTarget target, int category);
    void LoadSound(int category);
    // A handler's steps, errors reported under its name.
    void Guard(const char* procedure, const std::function<void()>& steps);
    void ApplyTextStyle(const char* procedure);
    void MoveButtonText(const char* procedure, int& value, int v, bool pageChanged);
    void EffectsOrBorder(const char* procedure, int& value, int v, bool undoFirst);
    void BackgroundRebuilt();

    MenuPage& m_page;
    PanelHost& m_host;
    std::unique_ptr<cv::Timer> m_textTimer;
    std::unique_ptr<cv::Timer> m_rotateTimer;
    int m_textTag = -1;
    PanelTarget m_rotateTarget;
    int m_rotateCategory = CategoryRotate;
};

} // namespace cv::menu
