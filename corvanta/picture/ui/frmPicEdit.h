#pragma once

#include "FaceBoxTable.h"
#include "FaceLabelRecord.h"
#include "ImageControl.h"

#include <QDialog>

#include <map>

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
namespace cv {
class Grid;
class ImageView;
class RichTextBox;
}

// The "Picture Details" window: the picture on the left, the details on the
// right, OK and Cancel. PicEdit fills it and shows it modally; every ending
// hides it and leaves result (-1 OK, 0 otherwise).
class frmPicEdit final : public QDialog {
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

    cv::ImageView* leadPicture;
    QTabWidget* tabs;
    QLineEdit* txtTitle;
    cv::RichTextBox* rtfCaption;
    QLineEdit* txtDate;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

    // The "Face Labels" tab: one box over the picture and one list row per
    // label (row key "<index>Label").
    cv::Grid* gridFaceLabels;
    QLabel* pctNoFaceLabels;
    QPushButton* cmdDelete;
    std::map<int, QLabel*> imgNewFace;
    int selectedBox = 0;
    void ShowLoadedFaceLabels();
    void PositionBoxes(bool visible);
    void SelectBox(int index);
    void cmdDelete_Click();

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
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void EndDiscarding();
    cv::ImageControl m_image;
    bool m_pictureChanged = false;
    bool m_unloading = false;
};
