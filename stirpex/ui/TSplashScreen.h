#pragma once

#include <QElapsedTimer>
#include <QWidget>

class QLabel;
class QTimer;

// The splash window: borderless, on top, centred. It stays at least
// MinimumMs and goes at the first tick of its timer after that.
class TSplashScreen final : public QWidget {
    Q_OBJECT
public:
    static constexpr int MinimumMs = 2000;

    explicit TSplashScreen(const QString& title);

    QLabel* lblMaker;
    QLabel* lblTitle;
    QLabel* lblNote;
    QTimer* Timer;

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QElapsedTimer m_shown;
};

namespace sx {
// Creates, shows and paints the splash at once; it frees itself.
TSplashScreen* ShowSplash(const QString& title);
} // namespace sx
