#pragma once

#include "BrinmoorImport.h"
#include "ImportWizardFrame.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace cv {
class PictureBox;
}

// Pull Brinmoor's window, "Brinmoor Import": the family file, what to
// import and for whom, the preview, then the import. Load it with Form_Load
// (false: the program ends, there is no project), then show it; the program
// ends when it closes.
class frmBrinmoor final : public cv::importers::ImportWizardFrame, private cv::importers::BrinmoorPassHost {
    Q_OBJECT
public:
    explicit frmBrinmoor(QWidget* parent = nullptr);
    ~frmBrinmoor() override;

    bool Form_Load(const QString& programName);

    cv::importers::BrinmoorImport Import;

    // Step 1.
    cv::PictureBox* pctChooseFile;
    QLabel* lblWelcome;
    QLabel* lblBrinmoorImport;
    QLabel* lblBegin;
    QLineEdit* txtFilename;
    QPushButton* cmdBrowse;
    cv::PictureBox* pctError;
    QLabel* lblError;
    QLabel* lblAnalyzing;
    // Step 2.
    cv::PictureBox* pctWhatToImport;
    QCheckBox* chkBrinmoorDataFile;
    QCheckBox* chkPictures;
    QCheckBox* chkSound;
    QCheckBox* chkVideo;
    // Step 3.
    cv::PictureBox* pctWhichIndividuals;
    QRadioButton* optImportAll;
    QRadioButton* optImportTag;
    QComboBox* cboTag;
    // Step 4.
    cv::PictureBox* pctImportFor;
    QCheckBox* chkItemIndividual;
    QCheckBox* chkItemIndividualEvents;
    QCheckBox* chkItemMarriage;
    QCheckBox* chkItemMarriageEvents;
    QCheckBox* chkItemMailingAddress;
    QCheckBox* chkItemSourceCitation;
    QCheckBox* chkItemMasterSources;
    QCheckBox* chkItemLocation;
    QCheckBox* chkItemTemple;
    // Steps 6 and 7.
    cv::PictureBox* pctPreview;
    QLabel* lblPreviewTitle;
    QLabel* lblPicturesCaption;
    QLabel* lblPictures;
    QLabel* lblImportSpaceCaption;
    QLabel* lblImportSpace;
    QLabel* lblPreviewMessage;
    cv::PictureBox* pctProgress;
    cv::PictureBox* pctErrorProcessing;
    QLabel* lblErrorProcessing;
    QLabel* lblViewLog;
    cv::PictureBox* pctWorking;
    QLabel* lblWorking;
    QPushButton* cmdCancelImport;
    QLabel* imgHelpSmall;

    int CurrentStep() const { return m_step; }
    const QString& FamilyFile() const { return m_familyFile; }

    void SetStep(int step);
    void cmdNext_Click();
    void cmdBack_Click();
    void cmdBrowse_Click();
    void cmdCancel_Click();
    void cmdCancelImport_Click();
    void cmdPreview_Click();
    void CheckEnables();
    void EnableStuff(bool flag);
    void LoadBrinmoorImportSettings();
    void SaveBrinmoorImportSettings();
    void lblViewLog_Click();
    void imgHelpSmall_Click();

Q_SIGNALS:
    // The window has unloaded; the program ends.
    void Unloaded();

public Q_SLOTS:
    // Escape is the Cancel button.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool LoadStuff();
    cv::importers::BrinmoorOptions OptionsShown() const;
    void ApplyOutcome(const cv::importers::BrinmoorPassOutcome& outcome);
    void PaintProgress(float percent);

    void BeginPass() override;
    void EndPass() override;
    void ShowWorking(const QString& text) override;
    void ShowCount(const QString& count) override;
    void ShowSpace(const QString& space) override;
    void ShowProgress(float percent) override;
    void ProcessEvents() override;

    int m_step = 1;
    QString m_familyFile;
    bool m_autoAdvance = false;
    bool m_running = false;
    bool m_unloaded = false;
    // The folder layouts come from the settings only.
    bool m_subfolders = true;
    bool m_separateMarriage = true;
};
