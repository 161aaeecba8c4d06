#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

// "Choose a Shape": one small picture per shape; ChosenShapeCode comes in
// as the code to show selected and goes out as the chosen code, or -1 for
// Cancel (the close box leaves it as it came).
namespace cv::menu {

class frmShapes final : public QDialog {
    Q_OBJECT
public:
    explicit frmShapes(int chosenShapeCode, QWidget* parent = nullptr);
    ~frmShapes() override;

    int ChosenShapeCode = -1;
    int selectedIndex = -1;
    int highlightIndex = -1;

    QWidget* Picture1 = nullptr;
    QList<QLabel*> imgShape;
    QFrame *shpSelected = nullptr, *shpSelectedShadow = nullptr, *shpHighlight = nullptr, *shpHighlightShadow = nullptr;
    QLabel* imgHelpSmall = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdButtonSelectCancel = nullptr;

    void imgShape_Click(int index);
    void imgShape_DblClick(int index);
    void imgShape_MouseMove(int index);
    void Picture1_MouseMove();
    void cmdOK_Click();
    void cmdButtonSelectCancel_Click();

    // The picture of a shape code (from the program's pictures).
    static QPixmap ShapePicture(int code);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace cv::menu
