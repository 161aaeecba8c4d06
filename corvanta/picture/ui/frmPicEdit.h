#pragma once

#include "AnchorHost.h"
#include "FaceBoxTable.h"
#include "FaceLabelRecord.h"
#include "ImageControl.h"
#include "ToolbarPictureButton.h"

#include <QDialog>

#include <array>
#include <map>
#include <memory>

class ItemEditorSoundHost;
class QCheckBox;
class QComboBox;
class QRadioButton;
class QStackedWidget;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSlider;
namespace cv {
class Grid;
class ImageView;
class RichTextBox;
}

// The "Picture Details" window: the picture on the left, the details on the
// right, OK and Cancel. PicEdit fills it and shows it modally; every ending
// hides it and leaves result (-1 OK, 0 otherwise).
class frmPicEdit final : public QDialog, public cv::PictureToolbarHost, public cv::AnchorHost {
    Q_OBJECT
public:
    explicit frmPicEdit(QWidget* parent = nullptr);
    ~frmPicEdit() override;

    // Session members (set by PicEdit).
    QString PictureFileName;
    QString theFilename;
    qint16 imageInfoBits = 0;
    qint16 imageInfoFormat = 0;
    QString oldTitle, oldCaption, oldDate, oldFaceLabelObject;
    qint16 result = 0;

    cv::ImageView* leadPicture = nullptr;
    // The tab strip on the right: tab i (1 to 3) with its caption, and its
    // page, all pages stacked at one place.
    std::array<QLabel*, 4> pctTab {};
    std::array<QLabel*, 4> lblTabCaption {};
    std::array<QWidget*, 4> pctDetails {};
    int currentTab = 0; // 1 "Details", 2 "Face Labels", 3 "Edit Image"
    void SetTab(int tab, bool force);
    // Centres the tab strip and the pages vertically in the window.
    void CenterPanelVertically();

    // --- Details -----------------------------------------------------------------
    QLineEdit* txtTitle = nullptr;
    cv::RichTextBox* rtfCaption = nullptr;
    QPushButton* cmdRTF = nullptr;
    QLineEdit* txtDate = nullptr;
    QWidget* pctStereo = nullptr; // holds the large sound panel
    QList<QLabel*> Label2; // the caption labels that take dropped files
    QCheckBox* chkMagnify = nullptr;
    QSlider* sldZoom = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QLabel* imgHelpSmall = nullptr;
    QWidget* pctToolbar = nullptr;
    cv::ToolbarPictureButton* pctPrintPicture = nullptr;
    cv::ToolbarPictureButton* pctSaveAs = nullptr;
    void cmdRTF_Click();
    void pctPrintPicture_Click();
    void pctSaveAs_Click();

    // The narration: the panel's target and its first state.
    void ShowNarration(const QString& narrationPattern, const QString& soundFolder);
    ItemEditorSoundHost* SoundHost() { return m_sound.get(); }
    void DropFiles(const QStringList& files);

    // --- Face labels ---------------------------------------------------------------
    // One box over the picture and one list row per label (row key
    // "<index>Label").
    cv::Grid* gridFaceLabels = nullptr;
    QLabel* pctNoFaceLabels = nullptr;
    QPushButton* cmdChangeLabel = nullptr;
    QPushButton* cmdDelete = nullptr;
    QCheckBox* chkFaceTest = nullptr;
    QMenu* mnuLabels = nullptr;
    QAction* mnuChangeLabel = nullptr;
    QAction* mnuDelete = nullptr;
    QLabel* pctFaceLabelBack = nullptr;
    QLabel* pctFaceLabelFont = nullptr;
    QLabel* lblFont = nullptr;
    QPushButton* cmdFont = nullptr;
    QLabel* lblSampleFaceLabel = nullptr;
    QFrame* shpFaceLabelSampleBack = nullptr;
    QLabel* lblMovieDifference = nullptr; // the "Default" link
    QFrame* pctFaceLabelText = nullptr;   // the hover popup
    QLabel* lblFace = nullptr;
    std::map<int, QLabel*> imgNewFace;
    int selectedBox = 0;
    std::array<QFrame*, 8> pctResize {};
    QFrame* shpHighlight = nullptr;

    struct BoxDrag {
        bool active = false;
        int index = 0;
        QPoint press; // in the box
        QPoint startPos;
    } boxDrag;

    void ShowLoadedFaceLabels();
    // The style as read from the record: the swatches, the font name and
    // the samples.
    void ApplyFaceLabelStyle(const cv::facelabels::FaceLabelStyle& style);
    void ShowFaceLabels(bool show);
    void PositionBoxes(bool visible);
    void SetFaceLabelPosArray();
    void SetSelectedBorder();
    void SelectBox(int index);
    void CancelBoxMove();
    void ChangeLabel();
    void cmdDelete_Click();
    void ChooseFaceFont();
    void ChooseFaceColor(QLabel* swatch);
    void SetFaceLabelDefaults();
    void UpdateFaceLabelStyle();
    void SetFaceTest(bool test);
    // The popup under box i, kept inside the window.
    void ShowFacePopup(int index);
    void HideFacePopup();
    void ShowCheckFaceLabels();
    // A band finished on a tab other than "Edit Image": a new box.
    void NewFaceBoxFromBand();
    void SetResizeControls();
    void ShowResizeControls(bool visible);
    bool rubberBandCancel = false;

    // --- Edit Image -------------------------------------------------------------------
    // The operation codes of the list (6 is not used).
    enum EditCode : int {
        EditCrop = 1, EditBrightness = 2, EditColors = 3, EditRotate = 4, EditGreyscale = 5, EditSharpen = 7,
        EditAutoCrop = 8, EditResize = 9, EditRedEye = 10, EditFlip = 11
    };
    QComboBox* cboPictureEdit = nullptr;
    QStackedWidget* pctPictureEditItem = nullptr;
    std::map<int, int> editPanelIndex; // code -> page of pctPictureEditItem
    QSlider* sldBrightness = nullptr;
    QSlider* sldContrast = nullptr;
    QSlider* sldHue = nullptr;
    QSlider* sldSaturation = nullptr;
    std::array<QSlider*, 9> sldColorChange {};
    std::array<QRadioButton*, 4> optRotate {};
    QSlider* sldDegrees = nullptr;
    QLabel* pctBehindColor = nullptr;
    QSlider* sldSharpness = nullptr;
    QSlider* sldAutoCrop = nullptr;
    QSlider* sldResize = nullptr;
    QLabel* lblSizeDesc = nullptr;
    QLabel* lblNewSize = nullptr;
    QSlider* sldRedEyeThreshold = nullptr;
    QLabel* pctRedEye = nullptr;
    std::array<QRadioButton*, 2> optFlip {};
    cv::ImageView* leadSample = nullptr;
    QLabel* lblGenerating = nullptr; // behind the sample while it is made
    QPushButton* cmdApply = nullptr;
    QPushButton* cmdReset = nullptr;
    QWidget* pctWorking = nullptr;
    QFrame* shpWorking = nullptr;
    QFrame* shpCrop = nullptr;
    bool samplePending = true;
    std::array<float, 4> selectionFractions {}; // left, top, width, height of the view
    qint64 newWidth = 0, newHeight = 0;
    int EditCodeChosen() const;
    void FillPictureEditCombo();
    void cboPictureEdit_Click();
    void LoadSampleFromOriginal(bool resizeOnly);
    void ShowSampleChange();
    void ApplyToSmallPictures();
    void cmdApply_Click();
    void cmdReset_Click();
    void CheckRotateEnables();
    void NoCropShape();
    void CropSample();
    void SetupResize();
    void sldResize_Scroll();
    // Switches the control's progress reports to the "Working..." bar on or
    // off, and shows or hides the bar.
    void ShowProgress(cv::ImageControl& control, bool show);
    void PaintSizeModeFix();
    void GetColorPicEdit(QLabel* box);
    // The small copies behind the sample: never the full picture.
    cv::ImageControl& SmallCopy() { return m_small; }
    cv::ImageControl& SampleImage() { return m_sample; }

    // --- Droppers --------------------------------------------------------------------
    // Dragged over the picture, a dropper takes the colour under the pointer
    // into its box: 0 the rotation's fill, 1 and 2 the labels' background
    // and font colour, 5 the new eye colour. A click opens the colour dialog.
    std::array<QLabel*, 6> imgDropper {};
    QLabel* NewDropper(int index);
    QLabel* DropperTarget(int index) const;
    // The pointer at a global position over the picture while dropper i is
    // dragged; true when a colour was taken.
    bool DropperOver(int index, const QPoint& globalPos);

    // --- Magnifier -------------------------------------------------------------------
    void chkMagnify_Click();
    bool Magnifying() const;
    bool zoomWindowOpen = false;

    cv::ImageControl& Image() { return m_image; }
    FaceBoxTable faceBoxes;
    cv::facelabels::FaceLabelStyle faceStyle;

    // 0 when loaded; else the image status of the failed step.
    int LoadPicture(const QString& file);
    QString BuildFaceLabelText() const;
    void TakeBaseline();
    bool SessionChanged() const;
    bool ActualPictureChanged() const { return m_pictureChanged; }
    void SetPictureChanged(bool changed) { m_pictureChanged = changed; }

    void cmdOK_Click();
    void cmdCancel_Click();
    void UnloadForm();
    void FitPicture();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildDetailsPage(QWidget* page);
    void BuildFaceLabelsPage(QWidget* page);
    void BuildToolbar();
    void BuildEditImagePage(QWidget* page);
    // One operation with the chosen parameters on a picture (the sample or
    // the working picture); the last status.
    int ApplyOperation(cv::ImageControl& image, int code);
    void SelectionFromBand();
    void ShowSample();
    void ShowWorkingPicture();
    QLabel* NewFaceBox(int index);
    void AddListRow(int index);
    bool BoxEvent(int index, QLabel* box, QEvent* event);
    bool HandleEvent(int handle, QEvent* event);
    void EndDiscarding();
    void Layout();

    cv::ImageControl m_image;
    cv::ImageControl m_small;
    cv::ImageControl m_noCrop;
    cv::ImageControl m_sample;
    std::unique_ptr<ItemEditorSoundHost> m_sound;
    bool m_pictureChanged = false;
    bool m_unloading = false;
    bool m_built = false;
    bool m_faceTest = false;
    bool m_handleDragging = false;
    QPoint m_handleGrab;
    int m_popupBox = 0;
    int m_dropper = -1;      // the dropper being dragged
    bool m_dropperTook = false;
};
