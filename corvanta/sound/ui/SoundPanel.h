#pragma once

#include <QLabel>
#include <QWidget>

#include <array>
#include <memory>

class AudioLevelDisplay;
class QMimeData;
namespace cv {
class LedDisplay;
class Timer;
}

// A picture button of the sound panel: it shows one picture and keeps the
// panel's tag ("0" normal, "1" pressed, "2" greyed) as the described
// controls do. Its press and release go to the panel's module.
class SoundPanelButton final : public QLabel {
    Q_OBJECT
public:
    SoundPanelButton(QWidget* parent, bool playButton, int index);
    bool isPlayButton() const { return m_play; }
    int index() const { return m_index; }
    QString Tag;

Q_SIGNALS:
    void clicked(int index);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_play;
    int m_index;
};

// The position bar: its background and the lit part at its left edge, with
// three tick lines; a click seeks, a drop attaches.
class SoundStatusBar final : public QWidget {
    Q_OBJECT
public:
    explicit SoundStatusBar(QWidget* parent);
    QColor backColor {0, 0, 0};
    QColor fillColor {192, 192, 192};
    int litWidth = 0; // pixels
    std::array<int, 3> tickTwips {260, 650, 950};
    // What a drop hands on: its files, when it is a list of local files only.
    static QStringList LocalFiles(const QMimeData* data);

Q_SIGNALS:
    void pressedAt(double x);
    void droppedFiles(const QStringList& paths);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};

// The volume bar with its knob; painting and the mouse go to the module.
class SoundVolumeBar final : public QWidget {
    Q_OBJECT
public:
    explicit SoundVolumeBar(QWidget* parent);
    QLabel* imgVolumeControl = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The sound panel, large (editing hosts) or small (the organizer): its
// controls under the described names, laid out by mdlRaredo::ASSetupPanel.
class SoundPanel final : public QWidget {
    Q_OBJECT
public:
    SoundPanel(QWidget* parent, bool small);
    ~SoundPanel() override;

    bool IsSmall() const { return m_small; }
    QPixmap background;

    std::array<SoundPanelButton*, 4> imgAS_SoundPlay {};
    std::array<SoundPanelButton*, 4> imgAS_SoundButton {};
    cv::LedDisplay* ledASTime = nullptr;
    SoundStatusBar* pctASStatus = nullptr;
    AudioLevelDisplay* audioVis = nullptr;
    SoundVolumeBar* pctVolume = nullptr;
    QLabel* imgStereoVolume = nullptr;
    QWidget* pctASProgress = nullptr; // conversion progress strip (editing hosts)
    QWidget* shpASProgress = nullptr; // its bar
    std::unique_ptr<cv::Timer> tmrASBlink;

Q_SIGNALS:
    // The host forwards these to the module, after taking ASHost.
    void playButtonClicked(int index);
    void soundButtonClicked(int index);
    void filesDropped(const QStringList& paths);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_small;
};
