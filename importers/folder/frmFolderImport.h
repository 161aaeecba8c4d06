#pragma once

#include "FolderImport.h"
#include "ImportWizardFrame.h"

class QCheckBox;
class QLabel;
class QLineEdit;

namespace cv {
class PictureBox;
}

// Pull Folder's window, "Import From Folder": choose a folder, see the sizes
// and the free space, then copy. Load it with Form_Load (false: the program
// ends, there is no project), then show it; the program ends when it closes.
class frmFolderImport final : public cv::importers::ImportWizardFrame, private cv::importers::FolderCopyHost {
    Q_OBJECT
public:
    explicit frmFolderImport(QWidget* parent = nullptr);
    ~frmFolderImport() override;

    bool Form_Load(const QString& programName);

    // The state of the run and the work itself.
    cv::importers::FolderImport Import;

    // Choose folder page.
    cv::PictureBox* pctChooseFolder;
    QLabel* lblFolderToImport;
    QLineEdit* txtProjectsFolder;
    QPushButton* cmdBrowse;
    QCheckBox* chkIncludeSubfolders;
    // Information page.
    cv::PictureBox* pctInfo;
    QLabel* lblAboutToImportCaption;
    QLabel* lblAboutToImport;
    QLabel* lblProjectSizeCaption;
    QLabel* lblProjectSize;
    QLabel* lblFreeSpaceCaption;
    QLabel* lblFreeSpace;
    QLabel* lblWarning;
    // Copying page.
    cv::PictureBox* pctCopying;
    QLabel* lblCopying;
    cv::PictureBox* pctProgress;
    QLabel* lblPercent;
    QLabel* lblPictures;

    void cmdBrowse_Click();
    void cmdNext_Click();
    void cmdBack_Click();
    void cmdCancel_Click();
    bool GatherFiles();
    void pctProgress_Paint();

Q_SIGNALS:
    // The window has unloaded; the program ends.
    void Unloaded();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CopyFolders();

    void ShowCopying(const QString& caption) override;
    void ShowPercent(float percentDone) override;
    void ProcessEvents() override;
    bool StopRequested() const override { return m_unloaded; }

    bool m_unloaded = false;
};
