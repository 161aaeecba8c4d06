#pragma once

#include "FaceLabelRecord.h"
#include "PictureFade.h"
#include "PictureGeometry.h"
#include "frmPanWindow.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class QLabel;
class QWidget;
namespace cv {
class Timer;
}

// The picture in the viewer's item area: the box that shows it fitted on its
// canvas or zoomed, the zoom slider with its knob and plus and minus, the
// overview window of the zoomed picture, and the face labels over the
// picture. Positions of the slider are in twips, as designed; the picture
// arithmetic is in box pixels.
class PictureDisplay final : public QObject {
public:
    // pctPicture holds the box; pctZoomSlide is the (hidden) slider panel.
    PictureDisplay(QWidget* pctPicture, QWidget* pctZoomSlide, int twipsPerPixelX, int twipsPerPixelY);
    ~PictureDisplay() override;

    // Whether the white frame is drawn: read at every build and paint.
    std::function<bool()> WhiteBorder;
    // Whether a new picture cross-fades from the one shown before (the
    // viewer's fade option), and whether a slideshow plays (the fade then
    // lasts its longer length): read at every picture.
    std::function<bool()> FadePictures;
    std::function<bool()> SlideshowMode;

    // Loads and shows the picture file with its labels; false (the box then
    // says "This picture could not be shown.") when it cannot be read.
    // `then` runs with that once the picture stands whole (after its fade),
    // unless another picture or Clear comes first; whatever else paints the
    // box meanwhile ends the fade at once, and `then` runs there.
    bool ShowPictureInLead(
        const QString& path, const cv::facelabels::FaceLabelRecord& labels, std::function<void(bool shown)> then = {});
    // No picture: the box empty, no labels, zoom off.
    void Clear();
    // The picture as decoded: for a fitted JPEG about the fitted size, the
    // whole picture once zoom mode began.
    const QImage& Picture() const { return m_picture; }
    // Its own size; empty when none is shown.
    QSize PictureSize() const { return m_pictureSize; }
    QString LoadError() const { return m_loadError; }
    // What the box shows now: a frame of the cross-fade while it runs.
    const QImage& ShownFrame() const;
    // Frames painted by cross-fades so far, and whether one runs now.
    int FadeFrames() const { return m_fadeFrames; }
    bool Fading() const { return m_fade.Running(); }

    // Builds the canvas for the box's present size and paints.
    void LoadCurrentPicFromLead();
    void PaintThePicture(bool updatePanWindow);
    bool ZoomMode() const;
    void imgZoom_Click();
    void ZoomLargeChange(bool zoomIn);
    void UpdateZoomFromSlide();
    void UpdateSlideFromZoom();
    void DisableFastZoom();
    // A press on the box at (x, y) box pixels: in zoom mode the left button
    // zooms in around that point, the right one out, while held.
    void PressAt(Qt::MouseButton button, const QPointF& at);
    cv::Timer& tmrZoom() { return *m_tmrZoom; }
    void tmrZoom_Timer();

    void PositionFaceLabels();
    void HideCurrentFaceLabel();
    void imgFaceLabelsButton_Click();
    bool HasFaceLabels() const { return !m_labels.isEmpty(); }
    bool FaceLabelsAlwaysShown = false;
    int HoverFaceLabel = 0;

    // The state others read.
    const PictureGeometry::Fit& FitState() const { return m_fit; }
    const PictureGeometry::Zoomed& ZoomState() const { return m_zoomed; }
    const PictureGeometry::Edges& PictureRect() const { return m_pictureRect; }
    double ZoomFactor = 0;
    int ZoomCenterX = 0, ZoomCenterY = 0;
    int ZoomDirection = 1;
    PictureGeometry::ZoomLimits Limits;
    bool QualityPainting = false;
    frmPanWindow* PanWindow() const { return m_pan.data(); }

    // Controls.
    QWidget* pctLeadReplacement;
    QLabel* lblNotShown;
    QLabel* imgZoomSlide;
    QLabel* imgZoomPlusMinus[2];
    struct FaceLabelControls {
        QWidget* box;
        QLabel* caption;
        cv::facelabels::FaceLabel label;
    };
    const QList<FaceLabelControls>& FaceLabelControlList() const { return m_labels; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    float BoxWidth() const;
    float BoxHeight() const;
    void DisplayPanWindow();
    void SetKnob(float leftTwips);
    void ClearLabels();
    void MakeLabels(const cv::facelabels::FaceLabelRecord& record);
    void FadeFrom(const QImage& previous, std::function<void()> then);

    QWidget* m_pctPicture;
    QWidget* m_pctZoomSlide;
    int m_tx, m_ty;
    PictureGeometry::Slider m_slider;
    bool m_knobDragging = false;
    float m_knobGrabX = 0;
    void LoadFullPicture();

    QImage m_picture;
    QSize m_pictureSize;
    QString m_path;
    QString m_loadError;
    QImage m_canvas;
    PictureGeometry::Fit m_fit;
    PictureGeometry::Zoomed m_zoomed;
    PictureGeometry::Edges m_pictureRect;
    double m_shownWidth = 0, m_shownHeight = 0;
    double m_savedShownWidth = 0, m_savedShownHeight = 0;
    PictureGeometry::Edges m_savedPictureRect;
    QSize m_zoomEntryBox;
    PictureGeometry::Overview m_overview;
    std::unique_ptr<cv::Timer> m_tmrZoom;
    QPointer<frmPanWindow> m_pan;
    QList<FaceLabelControls> m_labels;
    PictureFade m_fade;
    int m_fadeFrames = 0;
};
