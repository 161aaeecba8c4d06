#pragma once

#include "FennickImport.h"
#include "ImportWizardFrame.h"
#include "JqPafImport.h"

#include <memory>

class JqPafNamesView;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QScrollBar;

namespace cv {
class PictureBox;
class Timer;
} // namespace cv

// Pull Fennick's window, "Fennick 4 Import": the database is chosen at the
// start; then what to import for (individuals, families, sources, places)
// and for whom (everyone, people from a list, or one person with
// generations), the media kinds and folders, the preview, then the import.
// Load it with Form_Load (false: the program ends), then show it; the
// program ends when it closes.
class frmFennick final : public cv::importers::ImportWizardFrame, private cv::importers::fennick::FennickHost {
    Q_OBJECT
public:
    explicit frmFennick(QWidget* parent = nullptr);
    ~frmFennick() override;

    bool Form_Load(const QString& programName);

    std::unique_ptr<cv::importers::fennick::FennickDatabase> Database;
    std::unique_ptr<cv::importers::fennick::FennickImport> Import;
    QString dataFile;

    // Step 1.
    cv::PictureBox* pctLoadingNames;
    // Step 2.
    cv::PictureBox* pctPeopleSelection;
    QCheckBox* chkIndividuals;
    QCheckBox* chkFamilies;
    QCheckBox* chkSources;
    QCheckBox* chkPlaces;
    QComboBox* cboWho;
    // Step 3.
    cv::PictureBox* pctChooseNames;
    JqPafNamesView* lstNames;
    QLabel* lblChooseNames;
    QRadioButton* optSelectNames[2];
    QLabel* lblNamesTotal;
    QLabel* lblNamesSelected;
    // Step 4.
    cv::PictureBox* pctGenerations;
    QLabel* lblSelectedPerson;
    QCheckBox* chkAncestors[2];
    QRadioButton* optAllGenerations[2];
    QRadioButton* optNumberOfGenerations[2];
    QLineEdit* txtNumberOfGenerations[2];
    QScrollBar* scrNumberOfGenerations[2];
    QCheckBox* chkIncludeSpouses;
    cv::importers::JqPafGenerationCount generations[2];
    // Step 5.
    cv::PictureBox* pctChooseItems;
    QCheckBox* chkPictures;
    QCheckBox* chkSound;
    QCheckBox* chkVideo;
    QCheckBox* chkOtherFiles;
    QWidget* fraFolderCreation;
    QRadioButton* optNewFolder;
    QRadioButton* optOneFolder;
    // Step 6.
    cv::PictureBox* pctPreview;
    QLabel* lblFilesFound;
    QLabel* lblPeople;
    QLabel* lblImportSpace;
    QLabel* lblSpaceLeft;
    QLabel* lblFilesNotFound;
    QLabel* lblPreviewMessage;
    // Step 7.
    cv::PictureBox* pctProcessing;
    QLabel* lblFilesImported;
    cv::PictureBox* pctProgress;
    QLabel* lblProgressText;
    QLabel* lblDuplicates;

    std::unique_ptr<cv::Timer> Timer1;
    std::unique_ptr<cv::Timer> Timer2;

    int CurrentStep() const { return m_step; }
    void SetStep(int step);
    void cmdNext_Click();
    void cmdBack_Click();
    void cmdCancel_Click();
    void CheckSelectItemsEnables();
    void CheckEnablesChooseItems();
    void CheckGenerationsEnabled();
    void CountSelectedNames();
    void optSelectNames_Click(int index);
    void scrNumberOfGenerations_Change(int index);
    void txtNumberOfGenerations_Change(int index);
    void Timer1_Timer();
    void Timer2_Timer();
    // The choices of the pages, as the passes read them.
    cv::importers::fennick::FennickChoices ChoicesShown() const;

Q_SIGNALS:
    // The window has unloaded; the program ends.
    void Unloaded();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void DoPreview();
    void ProcessEverything();

    void Warn(const QString& text) override;
    void ShowPeople(const QString& text) override;
    void ShowFilesFound(const QString& text) override;
    void ShowFilesNotFound(const QString& text) override;
    void ShowImportSpace(const QString& text) override;
    void ShowFilesImported(const QString& text) override;
    void ShowProgressText(const QString& text) override;
    void ShowProgress(float percent) override;
    void ProcessEvents() override;

    int m_step = 0;
    int m_running = 0;
    bool m_unloaded = false;
};
