#pragma once

#include <QWidget>

class QLabel;
namespace cv {
class PictureBox;
}

// The stand-alone wait window: a message, the product picture and a
// progress bar, shown by mdlRaredo::ShowWait when the caller has no wait
// panel of its own. It loads when first shown and stays loaded.
class frmPleaseWAit final : public QWidget {
    Q_OBJECT
public:
    // The one instance, loaded on first use; IsLoaded tells without loading.
    static frmPleaseWAit& Get();
    static bool IsLoaded();

    QLabel* Image1;
    QLabel* lblWaitMessage;
    cv::PictureBox* pctProgress;

    // The value that stands for a full bar.
    qint16 ProgressMax = 0;

    ~frmPleaseWAit() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    frmPleaseWAit();
};
