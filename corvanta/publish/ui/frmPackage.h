#pragma once

#include "AutoRunCollection.h"
#include "BurnWindowPeer.h"
#include "DiscScans.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace cv {
class Grid;
class PictureBox;
} // namespace cv

// The publish wizard "Package and Send": six ways to publish, one page for
// the chosen way, and the hand-off to the burn window, to its own copy into a
// folder, or back to the main window for a Video DVD. Opening it stages the
// project (quick-load packs, Autorun.inf, autorun.sh).
class frmPackage final : public QDialog, public PublishSource {
    Q_OBJECT
public:
    // The current project and the per-user data folder.
    explicit frmPackage(QWidget* parent = nullptr);
    // The given folders (tests).
    frmPackage(const AutoRunCollection::Folders& folders, const QString& projectTitle, QWidget* parent = nullptr);
    ~frmPackage() override;

    // The way of a row's hidden Option cell.
    enum PublishOption { ISOFile = 0, VideoCD = 1, SaveToDisk = 2, JPEGDisc = 3, VideoDVD = 4, AutoRunDisc = 5 };

    // PublishSource, read by the burn window while the wizard is loaded.
    const QStringList& CDROMFolders() const override { return m_collection.CDROMFolders; }
    const QStringList& CDROMFiles() const override { return m_collection.CDROMFiles; }
    const QList<qint64>& CDROMSizes() const override { return m_collection.CDROMSizes; }
    bool IncludeMovies() const override;
    bool IncludeReaders() const override;
    const QStringList& JPEGFileList() const override { return m_jpegFiles; }
    bool IncludeFrontPage() const override;

    const AutoRunCollection& Collection() const { return m_collection; }

    // Window state.
    bool Closing = false;
    bool Sending = false;
    bool ISOMode = false;
    double SpacePercent = 0;
    double SendPercent = 0;
    // Set when the user chose "Video DVD": the main window then burns it.
    bool BurnVideoDVD = false;
    // True once the wizard has unloaded itself.
    bool Unloaded = false;

    qint64 JPEGCount = 0;
    qint64 JPEGBytes = 0;

    // Options list and its description panel.
    cv::Grid* grid;
    QWidget* pctFirst;
    QWidget* pctDescriptions;
    QLabel* imgPublishingOptionIcon;
    QLabel* lblOptionTitle;
    QFrame* Line8;
    QLabel* lblDescription;
    QLabel* lblNote;
    QLabel* lblNoOptionSelected;
    // Pages: 0 auto-run, 1 movie, 2 save, 3 picture.
    std::array<QWidget*, 4> pctOption {};
    std::array<QLabel*, 4> imgByItself {};
    std::array<QLabel*, 8> lblTitle {}; // 4 to 7 are used
    QWidget* pctAnalyzingProject;
    QLabel* lblWaitMessage;
    cv::PictureBox* pctProgress;
    QPushButton* cmdBack;
    QPushButton* cmdNext;
    QPushButton* cmdCancel;
    QLabel* imgHelpSmall;

    // Auto-run page.
    QWidget* pctIncludeMovies;
    QCheckBox* chkIncludeMovies;
    QLabel* lblIncludeMoviesText;
    QWidget* pctIncludeReaders;
    QCheckBox* chkIncludeReaders;
    QLabel* lblIncludeReaders;
    QWidget* pctSpaceRequired;
    QLabel* lblSpaceRequired;
    cv::PictureBox* pctSpace;
    QFrame* Line1;
    QFrame* Line2;
    QLabel* imgCD;
    QLabel* imgDVD;
    QLabel* Label11;
    QLabel* Label13;
    QLabel* lblCDText;
    QLabel* lblDVDText;
    QLabel* Label14;

    // Save page.
    QLabel* Label10;
    QLineEdit* txtProjectsFolder;
    QPushButton* cmdBrowse;
    QWidget* pctAutorun;
    QCheckBox* chkAutorun;
    QWidget* pctIncludeMovies2;
    QCheckBox* chkIncludeMovies2;
    QWidget* pctIncludeReaders2;
    QCheckBox* chkIncludeReaders2;
    QLabel* lblIncludeReaders2;
    QLabel* Label6;
    QLabel* lblDestSpace;
    QLabel* Label5;
    cv::PictureBox* pctSendingProgress;
    QWidget* pctCalculating;
    QLabel* Label16;

    // Movie page.
    QLabel* Label12;
    cv::Grid* gridSlideshows;

    // Picture page.
    QLabel* Label2;
    QLabel* lblPictures;
    QLabel* lblJPEGSpaceRequired;
    QCheckBox* chkIncludeFrontPage;
    QLabel* lblJPEGRecommendation;

    void AddSettingsCategory(
        const QString& theTitle, const QString& theIcon, int theOption, const QString& theDesc, const QString& theNote);
    void grid_CurCellChange(int row);
    void cmdNext_Click();
    void cmdBack_Click();
    void cmdCancel_Click();

    void LoadCDROMFiles();
    void UpdateSpaceNeeded();
    void cmdBrowse_Click();
    void UpdateSendProjectStuff();
    void SendTheProject();
    void LoadSlideshows();
    void CheckEnablesMovie();
    void PrepareBurnJPEG();
    void UpdateJPEGCounters();

    // The page shown now, or nullptr on the options list.
    QWidget* VisiblePage() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Build();
    void Form_Load();
    void Unload();
    void HandOff(BurnKind kind, const QString& videoFilename);
    void StackPanels();
    void PaintSpace();
    void PaintSending();
    void PumpMessages();

    AutoRunCollection::Folders m_folders;
    QString m_title;
    AutoRunCollection m_collection;
    QStringList m_jpegFiles;
    qint64 m_frontPageSize = 0;
    QList<DiscScans::MovieRow> m_movieRows;
    bool m_loaded = false;
};
