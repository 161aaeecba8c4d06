#pragma once

#include "ImportWizardFrame.h"
#include "JqPafImport.h"

#include <memory>

class JqPafNamesView;
class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QScrollBar;

namespace cv {
class PictureBox;
class Timer;
}

// The window of Pull Lindmark (frmJQ) and Pull PAF (frmPAF), "Lindmark
// Import" or "PAF Import": the database, what to import, for whom (everyone,
// people from a list, or one person with generations), the media kinds and
// folders, the preview, then the import. Load it with Form_Load (false: the
// program ends, there is no project), then show it; the program ends when it
// closes.
class frmJQPAF : public cv::importers::ImportWizardFrame, private cv::importers::JqPafHost {
    Q_OBJECT
public:
    explicit frmJQPAF(cv::importers::JqPafBuild build, QWidget* parent = nullptr);
    ~frmJQPAF() override;

    bool Form_Load(const QString& programName);

    bool IsLindmark() const { return Import->IsLindmark(); }
    // "Lindmark" (or the program's own name after "Pull ") or "PAF".
    QString SourceName() const;

    JqPafNamesView* lstNames;
    std::unique_ptr<cv::importers::JqPafImport> Import;

    // Step 1.
    cv::PictureBox* pctChooseFile;
    QLabel* lblWelcome;
    QLabel* lblImportName;
    QLabel* lblBegin;
    QLineEdit* txtFilename;
    QPushButton* cmdBrowse;
    // Step 2.
    cv::PictureBox* pctLoadingNames;
    QLabel* lblLoading;
    cv::PictureBox* pctLoadingProgress; // Lindmark
    // Step 3.
    cv::PictureBox* pctWelcome;
    QRadioButton* optImportItems[3];
    QLabel* lblDescription;
    // Step 4.
    cv::PictureBox* pctPreserveLinks;
    QLabel* lblPreserveText;
    QCheckBox* chkPreserveLinks;
    QLabel* lblOtherwise;
    // Step 5.
    cv::PictureBox* pctPeopleSelection;
    QRadioButton* optWho[3];
    // Step 6.
    cv::PictureBox* pctChooseNames;
    QLabel* lblChooseNames;
    QRadioButton* optSelectNames[2];
    QLabel* lblNamesTotal;
    QLabel* lblNamesSelected;
    // Step 7.
    cv::PictureBox* pctGenerations;
    QLabel* lblSelectedPerson;
    QCheckBox* chkAncestors[2];
    QRadioButton* optAllGenerations[2];
    QRadioButton* optNumberOfGenerations[2];
    QLineEdit* txtNumberOfGenerations[2];
    QScrollBar* scrNumberOfGenerations[2];
    QCheckBox* chkIncludeSpouses;
    cv::importers::JqPafGenerationCount generations[2];
    // Step 8.
    cv::PictureBox* pctChooseItems;
    QCheckBox* chkPictures;
    QCheckBox* chkSound;
    QCheckBox* chkVideo;
    QRadioButton* optOneFolder;
    QRadioButton* optNewFolder;
    // Step 9.
    cv::PictureBox* pctPreview;
    QLabel* lblPeople;
    QLabel* lblFilesFound;
    QLabel* lblFilesNotFound;
    QLabel* lblImportSpace;
    QLabel* lblDetails; // PAF
    QLabel* lblPreviewMessage;
    // Step 10.
    cv::PictureBox* pctProcessing;
    QLabel* lblFilesImported;
    cv::PictureBox* pctProgress;
    QLabel* lblProgressText;
    QLabel* lblDuplicates;
    QLabel* imgHelpSmall;

    std::unique_ptr<cv::Timer> Timer1;
    std::unique_ptr<cv::Timer> Timer2;

    int CurrentStep() const { return m_step; }

    void SetStep(int step);
    void cmdNext_Click();
    void cmdBack_Click();
    void cmdBrowse_Click();
    void cmdCancel_Click();
    void DisplayMessage();
    void CheckEnablesChooseItems();
    void CheckGenerationsEnabled();
    void CountSelectedNames();
    void optSelectNames_Click(int index);
    void scrNumberOfGenerations_Change(int index);
    void txtNumberOfGenerations_Change(int index);
    void txtNumberOfGenerations_LostFocus(int index);
    void Timer1_Timer();
    void Timer2_Timer();
    void lblDetails_Click();
    // The choices of the pages, as the passes read them.
    cv::importers::JqPafOptions OptionsShown() const;

Q_SIGNALS:
    // The window has unloaded; the program ends.
    void Unloaded();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OpenDatabase();
    void DoPreview();
    void ProcessEverything();
    void OptionZero();
    void AbortPAF();
    void ReportError(const QString& procName, const std::exception& e);
    void ApplySourceName();
    QString Named(const QString& text) const;

    void ShowPeople(const QString& text) override;
    void ShowFilesFound(const QString& text) override;
    void ShowFilesNotFound(const QString& text) override;
    void ShowSpace(const QString& text) override;
    void ShowProgressText(const QString& text) override;
    void ShowFilesImported(const QString& text) override;
    void ShowProgress(float percent) override;
    void ShowLoading(float percent) override;
    void ProcessEvents() override;

    int m_step = 1;
    int m_running = 0;
    bool m_unloaded = false;
    QString m_sourceName = QStringLiteral("Lindmark");
};

// Pull Lindmark's window.
class frmJQ final : public frmJQPAF {
    Q_OBJECT
public:
    explicit frmJQ(QWidget* parent = nullptr) : frmJQPAF(cv::importers::JqPafBuild::Lindmark, parent) { }
};

// Pull PAF's window.
class frmPAF final : public frmJQPAF {
    Q_OBJECT
public:
    explicit frmPAF(QWidget* parent = nullptr) : frmJQPAF(cv::importers::JqPafBuild::Paf, parent) { }
};
