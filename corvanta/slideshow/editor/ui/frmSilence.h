#pragma once

#include <QDialog>

class QLabel;
class QLCDNumber;
class QPushButton;
class QScrollBar;
class SlideshowDocument;

// The seconds dialog: the length of a new or existing silence, the playing
// length of a song of the music list, or the slideshow's default time per
// slide. Its OK writes the value into the document; Cancel, Esc and the
// close box change nothing.
class frmSilence final : public QDialog {
    Q_OBJECT
public:
    explicit frmSilence(SlideshowDocument& document, QWidget* parent = nullptr);
    ~frmSilence() override;

    // Set by the opener after construction, before the dialog shows.
    bool isSilence = false;
    bool defaultSlideSecondsMode = false;
    qint32 modifyingRow = 0; // music or options row; -1 a new silence
    QString soundFilename; // the song's full path (song mode)

    static constexpr int kMax = 7199;
    // Puts the bar at the seconds (kept within 1 to 7200).
    void SetSeconds(qint32 seconds);
    qint32 chosenSeconds() const { return m_chosenSeconds; }

    // Caption and explanation by mode (each time the window is activated).
    void Form_Activate();
    void VScroll1_Change();
    void cmdEnterTime_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

    QLabel* Label5;
    QLabel* Label1;
    QLCDNumber* ledTime;
    QScrollBar* VScroll1;
    QPushButton* cmdEnterTime;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    QLabel* imgHelpSmall;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    SlideshowDocument& m_doc;
    qint32 m_chosenSeconds = 10;
};
