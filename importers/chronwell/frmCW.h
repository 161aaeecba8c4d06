#pragma once

#include "ChronwellImport.h"
#include "ImportWizardFrame.h"

#include <memory>

class QLabel;
class QLineEdit;

namespace cv {
class PictureBox;
}

namespace cv::importers::chronwell {
class ChronwellFile;
}

// Pull Chronwell's window, "Chronwell Import": the file, the preview of its
// pictures, then the import. Load it with Form_Load (false: the program ends,
// there is no project), then show it; the program ends when it closes.
class frmCW final : public cv::importers::ImportWizardFrame, private cv::importers::chronwell::ChronwellHost {
    Q_OBJECT
public:
    explicit frmCW(QWidget* parent = nullptr);
    ~frmCW() override;

    bool Form_Load(const QString& programName);

    cv::importers::chronwell::ChronwellImport Import;
    QString dataFile;

    cv::PictureBox* pctChooseFile;
    QLineEdit* txtFilename;
    QPushButton* cmdBrowse;
    cv::PictureBox* pctPreview;
    QLabel* lblPictures;
    QLabel* lblPreviewMessage;
    cv::PictureBox* pctProcessing;
    QLabel* lblFilesImported;
    cv::PictureBox* pctProgress;
    QLabel* lblProgressText;

    int CurrentStep() const { return m_step; }
    void SetStep(int step);
    void cmdNext_Click();
    void cmdBack_Click();
    void cmdBrowse_Click();
    void cmdCancel_Click();

Q_SIGNALS:
    void Unloaded();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void DoPreview();
    void ProcessEverything();
    void AbortCW();

    void ShowPreviewMessage(const QString& text) override;
    void ShowPictures(const QString& text) override;
    void ShowFilesImported(const QString& text) override;
    void ShowProgressText(const QString& text) override;
    void ShowProgress(float percent) override;
    void ProcessEvents() override;

    std::unique_ptr<cv::importers::chronwell::ChronwellFile> m_file;
    int m_step = 1;
    int m_running = 0;
    bool m_unloaded = false;
};
