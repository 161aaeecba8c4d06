#pragma once

#include "TextSlideRecord.h"

#include <QDialog>
#include <QImage>

#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLCDNumber;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class frmSlideShow;

namespace cv {
class PictureBox;
class Timer;
} // namespace cv

// "Text Slide": edits one slide of the editor's slide list. In text-slide
// mode the text, font, size, colours, shadow and border lines of a text
// slide with a live preview; in picture mode a picture slide's background,
// title and face-label choices with the picture's large thumbnail. Both set
// how long the slide shows. The opener fills the controls, sets
// slideModifyRow and shows it modally; OK writes the slide row, Cancel,
// Escape and the close box write nothing.
class frmTextSlide final : public QDialog {
    Q_OBJECT
public:
    explicit frmTextSlide(frmSlideShow& editor, QWidget* parent = nullptr);
    ~frmTextSlide() override;

    bool TextSlideMode = true;
    QString theFilename; // picture mode: the slide's folderFilename
    qint32 currentSeconds = 0; // 0 the slideshow's default

    static constexpr int kMax = 7199; // VScroll1: seconds = kMax - value + 1

    // The opener's fillings of text-slide mode.
    void SetLook(const TextSlideLook& look);
    // The look the controls hold now (the text with CR LF line ends).
    TextSlideLook Look() const;
    void SelectFontSize(int value);
    int FontSizeChoice() const { return m_fontSizeChoice; }
    // The duration controls for the seconds (0: "Use Slideshow Default").
    void SetDuration(qint32 seconds);
    // A swatch's colour; setting it repaints the swatch.
    static qint32 SwatchColor(const QLabel* swatch);
    static void SetSwatchColor(QLabel* swatch, qint32 colour);
    // The background around the picture of the preview (picture mode).
    void SetPreviewBackground(qint32 colour);

    void LoadPicture();
    void cmdPreview_Click();
    qint32 GetColor(QLabel* swatch);
    void cmdFont_Click();
    void cmdFont2_Click();
    void cmdEnterTime_Click();
    void chkUseDefaultDuration_Click();
    void VScroll1_Change();
    void cboBackground_Click();
    void cboTitleColor_Click();
    void cmdEditPicture_Click();
    void cmdOK_Click();
    void cmdCancel_Click();
    void tmrShowPreview_Timer();
    // A dropper (0 title colour, 5 background) over the preview at the
    // point (the preview's pixels); dropped, it is let go there.
    void leadPreview_DragOver(int index, const QPoint& at, bool dropped);
    // The first activation: previews are drawn from now on.
    void Form_Activate();
    bool StillLoading() const { return m_stillLoading; }
    // Previews drawn so far (the renderer's calls).
    int PreviewCount() const { return m_previewCount; }
    const QImage& PreviewImage() const { return m_previewImage; }
    cv::Timer& PreviewTimer() { return *tmrShowPreview; }

    // Text-slide controls (on pctTextSlideStuff).
    QWidget* pctTextSlideStuff;
    QPlainTextEdit* txtText;
    QWidget* Picture5;
    QLabel* lblFont;
    QPushButton* cmdFont;
    QLabel* pctBackgroundColor;
    QLabel* pctFontColor;
    QCheckBox* chkDropShadow;
    QLabel* lblDropShadow;
    QCheckBox* chkBorderLines;
    QLabel* lblBorderLines;
    QGroupBox* fraFontSize;
    std::array<QRadioButton*, 4> optFontSize {};
    // Picture controls.
    QComboBox* cboBackground;
    QLabel* pctBackgroundJustPictures;
    std::array<QLabel*, 6> imgDropper {}; // 0 and 5
    QComboBox* cboShowTitle;
    QWidget* pctFont2;
    QLabel* lblFont2;
    QPushButton* cmdFont2;
    QComboBox* cboTitleColor;
    QLabel* pctTitleFontJustPictures;
    QComboBox* cboShowFaceLabels;
    QPushButton* cmdEditPicture;
    QLabel* imgTinySpeaker;
    QLabel* lblAutoplaySoundNote;
    // Both modes.
    QLCDNumber* ledTime;
    QScrollBar* VScroll1;
    QPushButton* cmdEnterTime;
    QCheckBox* chkUseDefaultDuration;
    cv::PictureBox* leadPreview;
    QLabel* lblFrontPageDisplayed;
    QPushButton* cmdPreview;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    QLabel* imgHelpSmall;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildControls();
    void ShowPreviewImage();
    void StartDropperDrag(int index);

    frmSlideShow& m_editor;
    std::unique_ptr<cv::Timer> tmrShowPreview;
    int m_fontSizeChoice = 15;
    bool m_stillLoading = true;
    bool m_activated = false;
    int m_previewCount = 0;
    QImage m_previewImage; // the rendered slide or the thumbnail
    qint32 m_previewBackground = 0;
};
