#pragma once

#include "AnchorHost.h"
#include "WaitPanelHost.h"
#include "mdlRaredoThumbnails.h"

#include <QDateTime>
#include <QDialog>

#include <memory>
#include <vector>

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class pcMemDC;
namespace cv {
class Grid;
class WaitPanel;
}

// The project manager: the projects of a projects folder with their menu
// thumbnail, title, size, author and notes; Open, Details, Start New,
// Delete, Duplicate and Import (ProjectManagerMode 1), or the choice of a
// target project (mode 4, answered in ChosenProjectFolder). Shown modally
// with exec(); every way of closing unloads it.
class frmProjects final : public QDialog, public cv::AnchorHost, public cv::WaitPanelHost {
    Q_OBJECT
public:
    explicit frmProjects(QWidget* parent = nullptr);
    ~frmProjects() override;

    QLabel* Image1;
    QLabel* Label9;
    QLabel* lblCopyProjectInstructions;
    QFrame* Picture1;
    QLabel* Label2;
    QComboBox* cboProjectsFolder;
    QPushButton* cmdBrowse;
    cv::Grid* grid;
    QFrame* pctNoProjects;
    QLabel* Label1;
    QPushButton* cmdOpen;
    QPushButton* cmdDetails;
    QPushButton* cmdNew;
    QPushButton* cmdDelete;
    QPushButton* cmdDuplicate;
    QPushButton* cmdImport;
    QPushButton* cmdAction;
    QPushButton* cmdClose;
    QLabel* imgHelpSmall;
    cv::WaitPanel* waitPanel;

    // The listed folder, ending with "/".
    QString ListedFolder() const;

    void CheckEnables();
    void enableStuff(bool enabled);
    void SetFolder(const QString& path);
    void FillProjectList();

    void cmdOpen_Click();
    void cmdAction_Click();
    void cmdNew_Click();
    void cmdDetails_Click();
    void cmdDelete_Click();
    void cmdDuplicate_Click();
    void cmdImport_Click();
    void cmdBrowse_Click();
    void cmdClose_Click();

    void pctProgress_Paint() override;
    QWidget* WaitHostWindow() override { return this; }

    // Whether the hidden folder column shows (Ctrl+Shift+F8).
    bool FolderColumnShown() const;

public Q_SLOTS:
    // Esc: closes at once, asking nothing.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    void ApplyModeLayout();
    void Form_Resize();
    void DrawThumbCell(QPainter* painter, const QRect& cell, int row);
    qint32 CurrentNumber() const;
    QString CurrentCell(const QString& key) const;
    bool MayClose();

    bool m_folderGuard = false;
    bool m_drawGuard = true;
    // Shows an old project's thumbnail conversion on this window's panel.
    std::unique_ptr<mdlRaredo::ThumbnailWait> m_conversionWait;
    std::unique_ptr<pcMemDC> m_defaultThumb;
    std::unique_ptr<pcMemDC> m_defaultThumbHi;
    std::vector<std::unique_ptr<pcMemDC>> m_thumbs; // cell value n is m_thumbs[n - 1]
    QDateTime m_lastToggle;
};
