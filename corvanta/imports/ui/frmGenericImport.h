#pragma once

#include "GenericImportRun.h"

#include <QDialog>

#include <functional>
#include <memory>

class QFrame;
class QLabel;
class QPushButton;
namespace cv {
class PictureBox;
class Timer;
} // namespace cv

// "Import": imports one interchange file into the current project without
// asking anything more, showing its progress, and a problem or the log of
// missing files in its error pane. The caller sets importFilename, shows it
// modally and reads jumpstartData once it has hidden itself.
class frmGenericImport final : public QDialog, private GenericImportRun::View {
    Q_OBJECT
public:
    // projectFolder "" : the current project's folder.
    explicit frmGenericImport(QWidget* parent = nullptr, QString projectFolder = QString());
    ~frmGenericImport() override;

    QString importFilename;
    QString jumpstartData;

    QFrame* picPanel;
    QLabel* lblTitle;
    QLabel* lblProgram;
    QFrame* picProgressArea;
    QLabel* lblStatus;
    cv::PictureBox* picProgress;
    QFrame* picError;
    QLabel* imgError;
    QLabel* lblError;
    QPushButton* cmdCancel;
    std::unique_ptr<cv::Timer> Timer1;

    // Called once each status is on screen; the program leaves it empty.
    std::function<void(const QString& status)> statusShown;
    // Makes the thumbnails of a copied picture; CreateThumbnail by default.
    std::function<void(const QString& picturePath)> createThumbnail;

    void Timer1_Timer();
    void cmdCancel_Click();
    void lblError_Click();
    const GenericImportRun* Run() const { return m_run.get(); }

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void StatusChanged(const QString& text) override;
    void StatusLabel(const QString& text) override;
    void ProgramNameShown(const QString& name) override;
    void ProgressAreaShown() override;
    void ProgressChanged(int percent) override;
    void ErrorShown(const QString& text, bool viewDetails) override;
    void Finished() override;

    QString m_projectFolder;
    std::unique_ptr<GenericImportRun> m_run;
    bool m_started = false;
};

// frmMain.GenericImport's window step: loads the window for the file, shows
// it modally and returns its jumpstartData.
QString RunGenericImportWindow(const QString& file, QWidget* parent = nullptr);
