#include "ModalCloser.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace cv {

namespace {

// Windows a user cannot close: they go by themselves.
bool IsUserWindow(const QWidget* w)
{
    if (!w || !w->isVisible() || !w->isWindow())
        return false;
    const Qt::WindowType type = w->windowType();
    return type != Qt::SplashScreen && type != Qt::ToolTip && type != Qt::Desktop;
}

QString NameOf(const QWidget* w)
{
    QString name = QString::fromLatin1(w->metaObject()->className());
    if (!w->objectName().isEmpty())
        name += QLatin1Char(' ') + w->objectName();
    return name;
}

} // namespace

ModalCloser::ModalCloser(int afterMs, QObject* parent)
        : QObject(parent), m_afterMs(afterMs), m_timer(new QTimer(this)),
          m_grabFolder(qEnvironmentVariable("CV_GRAB_DIR"))
{
    m_timer->setInterval(std::max(50, std::min(afterMs / 4, 250)));
    connect(m_timer, &QTimer::timeout, this, &ModalCloser::Tick);
    m_timer->start();
    m_inFront.start();
}

QWidget* ModalCloser::FrontWindow()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup;
    if (QWidget* active = QApplication::activeWindow(); IsUserWindow(active))
        return active;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (IsUserWindow(w))
            return w;
    }
    return nullptr;
}

void ModalCloser::CloseLikeAUser(QWidget* window)
{
    QPointer<QWidget> guard(window);
    auto* dialog = qobject_cast<QDialog*>(window);
    window->close();
    if (dialog && guard && dialog->isVisible())
        dialog->reject();
}

void ModalCloser::Tick()
{
    QWidget* front = FrontWindow();
    if (front != m_front) {
        m_front = front;
        m_inFront.start();
        return;
    }
    if (!front || m_inFront.elapsed() < m_afterMs)
        return;
    ++m_closed;
    m_inFront.start();
    const QString name = NameOf(front);
    // A message box's text too, so a run's log says what the user was told.
    const QString text = front->inherits("QMessageBox") ? front->property("text").toString() : QString();
    std::fprintf(stderr, "Closing window %d: %s \"%s\"%s%s\n", m_closed, qPrintable(name),
        qPrintable(front->windowTitle()), text.isEmpty() ? "" : " saying: ",
        qPrintable(QString(text).replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '))));
    if (!m_grabFolder.isEmpty()) {
        QDir().mkpath(m_grabFolder);
        front->grab().save(m_grabFolder
            + QStringLiteral("/window-%1-%2.png")
                  .arg(m_closed, 2, 10, QLatin1Char('0'))
                  .arg(QString::fromLatin1(front->metaObject()->className())));
    }
    // Closed from the event loop, not from inside this tick: closing may
    // open a question of its own, which this timer must reach as well.
    QPointer<QWidget> guard(front);
    QTimer::singleShot(0, this, [guard] {
        if (guard)
            CloseLikeAUser(guard);
    });
}

ModalCloser* StartModalCloserFromEnvironment()
{
    bool ok = false;
    const int afterMs = qEnvironmentVariableIntValue(ModalCloser::kEnvironmentVariable, &ok);
    if (!ok || afterMs <= 0 || !QCoreApplication::instance())
        return nullptr;
    return new ModalCloser(afterMs, QCoreApplication::instance());
}

} // namespace cv

namespace {

// Runs while the application object is made; the closer comes with the
// first event loop, whichever window's it is.
void StartWithTheFirstEventLoop()
{
    if (qEnvironmentVariableIsEmpty(cv::ModalCloser::kEnvironmentVariable))
        return;
    QTimer::singleShot(0, QCoreApplication::instance(), [] { cv::StartModalCloserFromEnvironment(); });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(StartWithTheFirstEventLoop)
