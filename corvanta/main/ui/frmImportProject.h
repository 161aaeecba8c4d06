#pragma once

#include <QDialog>

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
namespace cv {
class Grid;
}

// The project chooser: a project of another projects folder, on this
// computer or the network, for the project manager to copy. Import answers
// its folder in ImportProjectChoice; Cancel, Esc and the close box answer "".
// The user's own projects folder is never offered.
class frmImportProject final : public QDialog {
    Q_OBJECT
public:
    explicit frmImportProject(QWidget* parent = nullptr);
    ~frmImportProject() override;

    QFrame* Picture1;
    QLabel* Label2;
    QComboBox* cboProjectsFolder;
    QPushButton* cmdBrowse;
    cv::Grid* grid;
    QFrame* pctNoProjects;
    QLabel* lblNoFolders;
    QLabel* imgHelpSmall;
    QPushButton* cmdImport;
    QPushButton* cmdCancel;

    void CheckEnables();
    void FillProjectList();
    void SetFolder(const QString& path);
    void cboProjectsFolder_Click();
    void cmdImport_Click();
    void cmdBrowse_Click();
    void cmdCancel_Click();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_loading = true;
};
