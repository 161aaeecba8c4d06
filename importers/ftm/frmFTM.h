#pragma once

#include "FtmImport.h"
#include "ImportWizardFrame.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTimer;

namespace cv {
class Grid;
class PictureBox;
}

// Pull Raredo Tree Maker's window, "Raredo Tree Maker Import": the file,
// what to import and for whom (everyone, a list, or one person with
// ancestors and descendants), the folders, the preview, then the import.
// Load it with Form_Load (false: the program ends, there is no project),
// then show it; the program ends when it closes.
class frmFTM final : public cv::importers::ImportWizardFrame, private cv::importers::ftm::FtmHost {
    Q_OBJECT
public:
    explicit frmFTM(QWidget* parent = nullptr);
    ~frmFTM() override;

    bool Form_Load(const QString& programName);

    cv::importers::ftm::FtmImport Import;
    QString handedFile;
    // The help context id its help icon and F1 open, set at load.
    qint32 helpContextId = 0;
    qint32 startPersonId = 0;
    int pictureFadeLevel = 0;

    // Step 1.
    cv::PictureBox* pctChooseFile;
    QLineEdit* txtFilename;
    QPushButton* cmdBrowse;
    QLabel* lblAnalyzing;
    cv::PictureBox* pctAnalyzing;
    cv::PictureBox* pctError;
    QLabel* lblError;
    // Step 4.
    cv::PictureBox* pctImportOptions;
    QRadioButton* optFile;
    QRadioButton* optPictures;
    QRadioButton* optBoth;
    // Step 5.
    cv::PictureBox* pctWho;
    QRadioButton* optWho[3];
    // Step 6.
    cv::PictureBox* pctList;
    QLabel* lblSelectInd;
    QLineEdit* txtSearch;
    cv::Grid* grid;
    QLabel* lblSelectStatus;
    // Step 7.
    cv::PictureBox* pctGenerations;
    QComboBox* cboAncestors;
    QLineEdit* txtAncestors;
    QLabel* lblGenerationsText;
    QComboBox* cboDescendants;
    QLineEdit* txtDescendants;
    QLabel* lblGenerations;
    QLabel* lblNoAncestors;
    QLabel* lblNoDescendants;
    // Step 11.
    cv::PictureBox* pctFolders;
    QRadioButton* optNewFolder;
    QRadioButton* optOneFolder;
    // Step 9.
    cv::PictureBox* pctPreview;
    QLabel* lblPictures;
    QLabel* lblImportSpace;
    QLabel* lblPreviewMessage;
    cv::PictureBox* pctErrorProcessing;
    QLabel* lblErrorProcessing;
    QLabel* lblViewLog;
    // Step 10.
    cv::PictureBox* pctProcessing;
    QLabel* lblFilesImported;
    QLabel* lblProgressText;
    cv::PictureBox* pctProgress;
    // The fading preview of the items.
    cv::PictureBox* pctShow;
    QLabel* imgHelpSmall;
    QTimer* Timer1;

    int CurrentStep() const { return m_step; }

    void SetStep(int step);
    void cmdNext_Click();
    void cmdBack_Click();
    void cmdBrowse_Click();
    void cmdCancel_Click();
    void Timer1_Timer();
    void lblViewLog_Click();
    void ToggleSelected(int row);
    void DisplayWithZeroPictures(bool display);
    void FindGenerationInfo();
    void EnableGenerations();
    void txtSearch_Change();
    // The check image of a row: -1 none, 0 off, 1 on.
    int CheckImage(int row) const;
    cv::importers::ftm::FtmChoices Choices() const;
    // Fades a picture into the preview box, more strongly each time up to 70/255.
    void DisplayThumb(const QString& bitmapPath) override;

Q_SIGNALS:
    void Unloaded();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetupList();
    void FillGrid();
    void SetCheckImage(int row, int image);
    void DoPreview(bool performImport);
    void AbortCW();

    void ShowAnalysisProgress(float percent) override;
    void ProcessEvents() override;
    void ShowFound(const QString& items, const QString& space) override;
    void ShowImported(const QString& text, float percent) override;

    int m_step = 1;
    bool m_running = false;
    bool m_unloaded = false;
};
