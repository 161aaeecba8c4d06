#pragma once

#include <QDialog>
#include <QSize>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// "Image Size": the page's size in pixels from four presets or "Other",
// checked against the limits before the page takes it. sizeWindowCanceled
// stays True unless a size was set.
namespace cv::menu {

class frmFrontPageSize final : public QDialog {
    Q_OBJECT
public:
    // current: the page's size (none: 500 x 400); setSize gives the page
    // its new size.
    frmFrontPageSize(QSize current, bool pal, std::function<void(int, int)> setSize, QWidget* parent = nullptr);
    ~frmFrontPageSize() override;

    bool sizeWindowCanceled = true;

    QRadioButton* optSize[5] {};
    QLineEdit* txtWidth = nullptr;
    QLineEdit* txtHeight = nullptr;
    QLabel* imgHelpSmall = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    void CheckEnables();
    void optSize_Click(int index);
    void txtWidth_LostFocus();
    void txtHeight_LostFocus();
    void cmdOK_Click();
    void cmdCancel_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<QSize> m_sizes;
    std::function<void(int, int)> m_setSize;
};

} // namespace cv::menu
