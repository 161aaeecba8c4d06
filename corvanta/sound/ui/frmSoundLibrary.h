#pragma once

#include <QDialog>

#include <memory>

class QLabel;
class QPushButton;
namespace cv {
class AudioFile;
class AudioInfo;
class AudioPlayer;
class Grid;
} // namespace cv

// "Sound Library": the library's categories, each opened to show its sounds
// with their lengths; a sound plays from its play icon (one at a time, two
// one-second buffers queued); OK or a double-click hands the chosen sound
// back in SelectedSoundFile, which stays empty after Cancel, Esc or the close
// box.
class frmSoundLibrary final : public QDialog {
    Q_OBJECT
public:
    explicit frmSoundLibrary(QWidget* parent = nullptr);
    ~frmSoundLibrary() override;

    // The chosen sound's full path, "" when none was chosen.
    QString SelectedSoundFile;

    // Grid rows: 1-based; 0 when no sound plays.
    int PlayingRow() const { return m_playingRow; }
    // Times the window beeped (a refused open or close while a sound plays).
    int BeepCount() const { return m_beeps; }
    // The full path a row stands for.
    QString RowPath(int row) const;

    // The user's actions, as the controls raise them.
    void grid_DblClick(int row, int col);
    void PressPlayColumn(int row);
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdEditLibrary_Click();
    void lblLink_Click();

    QLabel* lblHeading;
    QLabel* lblInstructions;
    cv::Grid* grid;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    QPushButton* cmdEditLibrary;
    QLabel* lblLink;
    QLabel* imgHelpSmall;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void done(int result) override;

private:
    void SetupGrid();
    void ListCategories();
    void ToggleCategory(int row);
    void OpenCategory(int row);
    void CloseCategory(int row);
    void StartPlay(int row);
    void EndPlay();
    void LoadPlayBuffer();
    void ShowElapsed(qint64 samples);
    void MarkSelection(int row);
    bool IsCategoryRow(int row) const;
    bool IsSoundRow(int row) const;
    void Beep();

    std::unique_ptr<cv::AudioFile> m_file;
    std::unique_ptr<cv::AudioPlayer> AudioPlayer;
    std::unique_ptr<cv::AudioInfo> theSoundInfo;
    int m_playingRow = 0;
    qint64 m_bufferSize = 0;
    int m_beeps = 0;
    bool m_closed = false;
};
