#pragma once

#include "SettingsRules.h"

#include <QDialog>

#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class frmReader;

namespace cv {
class Grid;
class PictureBox;
} // namespace cv

// The settings window: six categories of preferences on the left, the panel
// of the chosen one beside them. Nothing reaches Preferences before OK; the
// reader list is written at once by every add, modify and remove.
class frmSettings final : public QDialog {
    Q_OBJECT
public:
    explicit frmSettings(QWidget* parent = nullptr);
    ~frmSettings() override;

    // Opens the window modally on a category ("" for the first).
    static void Open(QWidget* owner, const QString& section = QString());

    // The category to show first; set before showing, "" once open.
    QString ShowSection;
    bool changesMade = false;
    bool clickedOK = false;

    cv::Grid* gridCategories;
    std::array<QWidget*, 6> picPanel {}; // tagged with their category's name

    // General
    QCheckBox* chkOpenLastProject;
    QCheckBox* chkShowTips;
    QCheckBox* chkOpenDetailsWhenAdding;
    QComboBox* cboVideoType;
    QComboBox* cboVideoDVD;
    QComboBox* cboAudioFormat;
    QCheckBox* chkFrontPageQuickLoad;
    QCheckBox* chkAlternateCDGrabbing;
    QCheckBox* chkAlternateAudioPlayer;
    QCheckBox* chkAlternateVideoDVD;
    // Project Size
    std::array<QRadioButton*, 3> optProjSize {};
    QLineEdit* txtProjSizeOther;
    QScrollBar* sclProjSizeOther;
    QCheckBox* chkIncludeSlideshowMovies;
    // Auto Update
    QComboBox* cboAutoUpdate;
    QLineEdit* txtFTPPass;
    QCheckBox* chkUpdateLibraries;
    // Scanning
    QWidget* pctScanOptions;
    QComboBox* cboTWAINDevices;
    QCheckBox* chkTwainShowOptions;
    QCheckBox* chkTwainScanMultiple;
    QLabel* lblNoTwain;
    // Max Picture Size
    QLineEdit* txtMaxPicWidth;
    QLineEdit* txtMaxPicHeight;
    QCheckBox* chkMaxPicSize;
    // File Readers
    cv::Grid* gridReaders;
    QPushButton* cmdAddReader;
    QPushButton* cmdModifyReader;
    QPushButton* cmdRemoveReader;
    // Never shown
    QGroupBox* fraWatermark;
    QCheckBox* chkWatermark;
    QLabel* lblWatermarkText;
    QLineEdit* txtWatermark;
    QLabel* lblWatermarkColor;
    cv::PictureBox* pctWatermark;

    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    QLabel* imgHelp;

    void CheckEnables();
    void NoTwain();
    void AddSettingsCategory(const QString& title);
    void CheckReaderEnables();
    void PopulateReaders();
    void SaveReaders();
    void cmdAddReader_Click();
    void cmdModifyReader_Click();
    void cmdRemoveReader_Click();
    void cmdOK_Click();

    // The reader dialog, once the first add or modify has loaded it.
    frmReader* ReaderDialog() const { return m_reader.get(); }
    // The colour the swatch holds (as the settings keep colours).
    qint32 WatermarkColor() const { return m_watermarkColor; }

public Q_SLOTS:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    void BuildPanels();
    void ShowCategory();
    void ApplyOptionRule();
    void SpinnerChanged(int value);
    void FillScanning();
    void SetWatermarkColor(qint32 colour);
    void PictureBoxLeft(QLineEdit* box, QWidget* now);
    SettingsRules::Controls ReadControls() const;
    frmReader& Reader();
    void Changed();

    QMetaObject::Connection m_focusWatch;
    bool m_loaded = false;
    bool m_alternateVideoDVDShown = false;
    int m_spinnerLast = SettingsRules::kSpinnerStart;
    qint32 m_watermarkColor = 0;
    std::unique_ptr<frmReader> m_reader;
};
