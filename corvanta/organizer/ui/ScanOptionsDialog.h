#pragma once

#include <QDialog>
#include <QList>

#include <functional>

class QWidget;
namespace cv {
class ScanDevice;
struct ScanOption;
}

// "Scan Options": the scanner's own settings (source, mode, resolution and
// whatever else the device offers) before a scan. OK hands the changed values
// to the device; Cancel changes nothing.
class ScanOptionsDialog final : public QDialog {
    Q_OBJECT
public:
    ScanOptionsDialog(cv::ScanDevice& device, QWidget* parent = nullptr);
    // Sets the changed values on the device, in the device's order.
    void ApplyChanges();

private:
    struct Row {
        int index = 0;
        std::function<QVariant()> read;
        QVariant initial;
    };
    cv::ScanDevice& m_device;
    QList<Row> m_rows;
};

// Shows the device's options modally; False when the user cancelled. Tests
// put their own answer here (empty: the dialog).
std::function<bool(QWidget* owner, cv::ScanDevice& device)>& OrganizerScanOptionsHook();
bool ShowScanOptions(QWidget* owner, cv::ScanDevice& device);
