/*
 * Puts up a borderless window of white labels over a painted picture and lets it close itself.
 * ShowSplash builds the title, shows the window and paints it at once; showEvent then has started
 * both the elapsed clock and the timer whose ticks decide when to close. Closing also deletes the
 * object, so the pointer ShowSplash returns must not be used after that.
 */
#include "TSplashScreen.h"

#include "ViewerPictures.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTimer>

TSplashScreen::TSplashScreen(const QString& title)
        : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(402, 251);
    auto label = [this](const QString& text, int size, bool italic, int y, int h) {
        auto* l = new QLabel(text, this);
        QFont f(QStringLiteral("Arial"));
        f.setPointSize(size);
        f.setBold(true);
        f.setItalic(italic);
        l->setFont(f);
        l->setAlignment(Qt::AlignCenter);
        l->setWordWrap(true);
        l->setGeometry(6, y, width() - 12, h);
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, Qt::white);
        l->setPalette(p);
        return l;
    };
    lblMaker = label(QStringLiteral("Brackwater Software"), 27, true, 12, 50);
    lblTitle = label(title, 24, false, 66, 44);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(40, 116, width() - 80, 2);
    lblNote = label(QStringLiteral("The free Lite edition of Stirpex.  The full edition is available from Brackwater "
                                   "Software."),
        16, false, 126, 110);
    Timer = new QTimer(this);
    Timer->setInterval(1000);
    connect(Timer, &QTimer::timeout, this, [this] {
        // The test runs on one-second ticks and is strict: the tick near 1000 ms fails, and the
        // one near 2000 ms closes the window only if the clock already reads more than 2000;
        // otherwise the next tick does.
        if (m_shown.elapsed() > MinimumMs) {
            Timer->stop();
            close();
        }
    });
    if (const QScreen* screen = QApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

void TSplashScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_shown.start();
    Timer->start();
}

void TSplashScreen::paintEvent(QPaintEvent*)
{
    QPainter g(this);
    g.drawPixmap(0, 0, sx::SplashPicture(size()));
    g.setPen(Qt::black);
    // A one-pixel outline reaches one pixel past its rectangle, so 402 by 251 shrinks to 401 by
    // 250 to keep the right and bottom edges inside.
    g.drawRect(rect().adjusted(0, 0, -1, -1));
}

namespace sx {

TSplashScreen* ShowSplash(const QString& title)
{
    auto* splash = new TSplashScreen(
        title + QStringLiteral(" V") + QStringLiteral("1") + QStringLiteral(".") + QStringLiteral("09"));
    splash->show();
    // Paints synchronously, so the picture is there even if the caller goes on working before the
    // event loop runs.
    splash->repaint();
    return splash;
}

} // namespace sx
