#pragma once

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <memory>

class QLabel;
class frmPlaydeckFrontPage;
namespace cv {
class Timer;
}

// The player's start-up window: its load runs the whole start-up and loads
// the menu page hidden; then it shows itself as the splash for a few seconds
// and hands over to the menu page.
class frmSmallSplash final : public QWidget {
    Q_OBJECT
public:
    explicit frmSmallSplash(QWidget* parent = nullptr);
    ~frmSmallSplash() override;

    // Before the application object is made: a screen set to 120 or 144
    // dots per inch (large fonts) keeps its own pixels, so pictures show
    // pixel for pixel, text grows, and the screen reports its own dots per
    // inch (twelve or ten twips a pixel); only a screen of 168 dots per inch
    // or more is drawn larger, by a whole factor (twice at 192).
    static void KeepScreenPixels();

    // The screen's twips per pixel, horizontally and vertically.
    static int ScreenTwipsPerPixelX();
    static int ScreenTwipsPerPixelY();

    // The start-up sequence. The menu page it loaded (hidden; the caller owns
    // it), or none when the player ends (a required file was missing).
    std::unique_ptr<frmPlaydeckFrontPage> Form_Load(const QStringList& arguments, const QString& programFolder);

    QLabel* Label1() const { return m_label; }
    cv::Timer& tmrShowMe() { return *m_showMe; }
    cv::Timer& tmrTimeToShow() { return *m_timeToShow; }

protected:
    // The splash has no close box: only its hand-over closes it.
    void closeEvent(QCloseEvent* event) override;

private:
    void NoMultimediaHandling();

    bool m_handedOver = false;
    QLabel* m_label;
    std::unique_ptr<cv::Timer> m_showMe;
    std::unique_ptr<cv::Timer> m_timeToShow;
    QPointer<frmPlaydeckFrontPage> m_frontPage;
};
