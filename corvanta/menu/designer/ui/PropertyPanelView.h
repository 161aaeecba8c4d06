/*
 * Puts the property panel's widgets between two interfaces that meet in one object. Calls from the
 * designer come in through PropertyPanel; many are handed straight on to the PanelController,
 * which this class owns and which keeps the panel's state. The PanelHost overrides are the way
 * back, for work the controller cannot do itself, such as drawing, undo points, colour choice and
 * page sound. Commands that belong to neither side leave through the two std::function members,
 * which their user sets from outside.
 */
#pragma once

#include "PanelController.h"
#include "PropertyPanel.h"

#include <QMap>
#include <QObject>
#include <QPointer>

#include <array>
#include <functional>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QWidget;

namespace cv {
class Grid;
}

// The designer's property panel on its bottom bar: the title and category
// list on the left (lblSettings, gridSettings) and the twelve settings
// panels (pctSettingsPanel n) with their controls under their own names. The
// widgets show what the panel controller holds and pass their events on; the
// panel answers the controller through the designer window.
namespace cv::menu {

class mdiFrontPage;
class DesignerSoundHost;

// QObject has to stay the first base, because moc requires it when a class has several. The other
// two bases are interfaces, so one object can be passed as either of them.
class PropertyPanelView final : public QObject, public PropertyPanel, public PanelHost {
    Q_OBJECT
public:
    // Keeps a reference to the window and not a copy, so the window must outlive the view.
    explicit PropertyPanelView(mdiFrontPage& window);
    // Declared here and defined elsewhere because DesignerSoundHost is only forward declared in
    // this header, and the unique_ptr holding it needs the complete type when it is destroyed. An
    // inline or defaulted destructor here would not compile.
    ~PropertyPanelView() override;

    // Hands out a reference into m_controller. It is valid only as long as the view lives, and
    // callers must not keep it longer.
    PanelController& Controller() { return *m_controller; }
    // Places the list and the panels on the bottom bar.
    void LayOut();
    // The widgets show the controller's state again.
    void Refresh();

    // The command buttons of the panels (the font, picture, edge, shape,
    // style and function commands) are run by whoever sets this; it is
    // given the control's name ("cmdFont", "optButtonStyle1"...).
    std::function<void(const QString& control)> command;
    // Organizer rows dropped on the function panel (its button and labels):
    // run by whoever sets this.
    std::function<void()> functionPanelRowsDropped;

    // --- Controls ------------------------------------------------------------------
    QWidget* pctSettings = nullptr;
    QLabel* lblSettings = nullptr;
    cv::Grid* gridSettings = nullptr;
    // Keyed by panel number, not by position. Look panels up with value() or find(): operator[] on
    // a non-const QMap adds a null entry for a number that has no panel.
    QMap<int, QWidget*> pctSettingsPanel;
    // Valid indexes are 0 to 6, the same as for imgDropper below. The braces set the pointers to
    // null until the controls are made, as in the other arrays here.
    std::array<QLabel*, 7> pctColor {};
    std::array<QLabel*, 7> imgDropper {};
    std::array<QRadioButton*, 3> optFill {};
    QComboBox* cboFadeStyle = nullptr;
    QLabel* Label24 = nullptr;
    QPushButton* cmdChooseBackgroundImage = nullptr;
    QCheckBox* chkTile = nullptr;
    QPlainTextEdit* txtText = nullptr;
    QLabel* lblFont = nullptr;
    QPushButton* cmdFont = nullptr;
    QComboBox* cboFontSize = nullptr;
    QCheckBox *chkBold = nullptr, *chkItalic = nullptr, *chkUnderline = nullptr;
    std::array<QRadioButton*, 3> optJustify {};
    QPushButton* cmdDummy = nullptr;
    QCheckBox *chkShadow = nullptr, *chkGlow = nullptr, *chkFade = nullptr;
    QSlider *sldShadowOffset = nullptr, *sldShadowBlur = nullptr, *sldGlowIntensity = nullptr, *sldFade = nullptr;
    QLabel* lblSoundDesc = nullptr;
    QCheckBox *chkBackgroundAreaColor = nullptr, *chkRoundCorners = nullptr;
    QCheckBox *chkBorder = nullptr, *chkEdge = nullptr;
    QSlider* sldBorderSize = nullptr;
    QPushButton* cmdChooseEdge = nullptr;
    QWidget* Line1_1 = nullptr;
    QCheckBox* chkProportion = nullptr;
    QPushButton *cmdNaturalSize = nullptr, *cmdChangePicture = nullptr, *cmdChooseShape = nullptr;
    std::array<QRadioButton*, 3> optButtonStyle {};
    QPushButton *cmdAllButtons = nullptr, *cmdAlignButtons = nullptr;
    QLabel *lblButtonFunction = nullptr, *imgFunction = nullptr, *lblButtonFunctionInfo = nullptr, *Label16 = nullptr;
    QPushButton* cmdButtonFunction = nullptr;
    QLineEdit* txtToolTip = nullptr;
    QComboBox* cboDVDMovieNumber = nullptr;
    QCheckBox* chkRotate = nullptr;
    // Indexes run from 0 to 3, one more than in the other option arrays of three; a loop over the
    // options should take its bound from size().
    std::array<QRadioButton*, 4> optRotate {};
    QLineEdit* txtRotateOther = nullptr;
    QGroupBox* frmRotateDirection = nullptr;
    std::array<QRadioButton*, 2> optRotateDirection {};
    QSlider *sldTextOrientationHoriz = nullptr, *sldTextOrientationVert = nullptr;

    // --- PropertyPanel ---------------------------------------------------------------
    void ShowDetailBar(FrontPageItemType kind, bool brandNewText) override;
    // Read from the controller on each call, so the view holds no second copy of the shown item
    // type that could fall out of step.
    FrontPageItemType Shown() const override { return m_controller->itemTypeSelected; }
    void ShowSwatchColor(int swatch, qint32 color) override { m_controller->ShowSwatchColor(swatch, color); }
    // The controller's answer is passed back unchanged; the view adds no check of its own for the
    // swatch number.
    bool SelectColor(int swatch, bool showDialog) override { return m_controller->SelectColor(swatch, showDialog); }
    void SetModeTexts(bool toolTipBox, const QString& label16, bool dvdMovieNumber) override;
    bool DropOnPanel(int panel, const QString& sourceName) override;
    bool ShowBackgroundMusicRow() override;
    void ShowRotatePanel(FrontPageItemType kind) override { m_controller->ShowRotatePanel(kind); }
    void ShowRotation(const QString& angleText, bool left) override { m_controller->ShowRotation(angleText, left); }
    void ApplyRotationPanel() override { m_controller->ApplyRotationPanel(); }
    void ShowCategory(int key) override { m_controller->ShowCategory(key); }
    void FocusTextBox() override;
    bool RotateCategoryShown() const override { return m_controller->RotateCategoryShown(); }
    void FlashRotateCheck(bool red) override { m_controller->FlashRotateCheck(red); }
    bool AllButtonsCommandEnabled() const override { return m_controller->AllButtonsCommandEnabled(); }
    void ShowPageOptions() override { m_controller->ShowPageOptions(); }
    void FlushPendingUpdates() override { m_controller->FlushPendingUpdates(); }
    void LoadSettingsPanel() override { m_controller->LoadSettingsPanel(); }

    // --- PanelHost -----------------------------------------------------------------------
    void LoadPictureAtCorrectSize(int index) override;
    void ApplyPictureEffects(int index) override;
    void DrawShape(int index) override;
    void ApplyShapeEffects(int index) override;
    void LoadTextNew(int index) override;
    void PositionButtonStuff(int index, bool force) override;
    void SetDontPositionButtonStuff(bool dont) override;
    void SetHighlight(bool visible) override;
    void StartPainting() override;
    // The optional may be empty, so test it before reading the ObjectRef.
    std::optional<ObjectRef> Selection() const override;
    void SetItemTypeSelected(FrontPageItemType kind) override;
    bool Rotating() const override;
    void EnableSaveButton(bool enabled, bool undoPoint) override;
    void SaveUndoPoint() override;
    void CreateBackground(bool forceReloadImage) override;
    void BackColorChanged() override;
    void ShowObjectListText(const QString& text) override;
    // An empty optional is distinct from a result of 0, which is an ordinary qint32 value. Callers
    // must test has_value() and not compare the colour with 0.
    std::optional<qint32> ChooseColor(qint32 initial) override;
    void StopPageSound() override;
    void AttachPageSound(const QString& pattern, const QString& folder) override;
    void RepaintSoundPanel() override;

protected:
    // Receives events only from objects on which this view was installed as a filter. Returning
    // true stops the event before the watched control sees it.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Build();
    QWidget* NewPanel(int n, int width);
    QLabel* NewLabel(QWidget* parent, const QString& name, const QString& text, int x, int y, int w, int h = 18);
    QCheckBox* NewCheck(QWidget* parent, const QString& name, const QString& text, int x, int y, int w);
    QRadioButton* NewOption(QWidget* parent, QButtonGroup* group, const QString& name, const QString& text, int x,
        int y, int w);
    QSlider* NewSlider(QWidget* parent, const QString& name, const SliderRange& range, Qt::Orientation o, int x,
        int y, int w, int h);
    QPushButton* NewCommand(QWidget* parent, const QString& name, const QString& text, int x, int y, int w);
    void NewSwatch(QWidget* parent, int index, int x, int y);
    // Takes two separate handlers for one slider, both by value, so the caller's own function
    // objects need not outlive the call.
    void ConnectSlider(QSlider* slider, std::function<void(int)> change, std::function<void(int)> scroll);
    void ShowEnables();
    void ShowSwatch(int index);
    // Static because it works only on the label, state and colour passed in, so it can draw a
    // swatch without reading the view or the controller.
    static void ShowSwatchLook(QLabel* swatch, bool on, qint32 colour);
    void BuildRows();
    void ShowRows();
    void StartDropperDrag(int index);
    void Focus(const QString& control);

    mdiFrontPage& m_window;
    std::unique_ptr<PanelController> m_controller;
    // Declared after m_controller and therefore destroyed before it, since members go in reverse
    // order of declaration. Keep that order if the sound host comes to use the controller.
    std::unique_ptr<DesignerSoundHost> m_sound;
    QWidget* m_soundArea = nullptr;
    QList<QWidget*> m_all; // every named control, for the enabling by name
    bool m_refreshing = false;
};

} // namespace cv::menu
