#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>

class QTimer;
class QWidget;

namespace cv {

// The user of an unattended real start: the program runs with its real
// windows and message boxes, and whatever window is in front (the active
// modal dialog or message box, else the active window) is closed the way its
// close box would close it once it has been in front for the given time. So
// every question and dialog of a start is met, and the program ends when its
// last window is closed, as it does for a user.
//
// A program linked with it starts one at its first event loop when
// CV_CLOSE_WINDOWS_AFTER_MS holds the time in milliseconds; without that
// variable nothing happens. Each closed window is named on standard error,
// and with CV_GRAB_DIR set a picture of it is saved there first.
class ModalCloser final : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kEnvironmentVariable = "CV_CLOSE_WINDOWS_AFTER_MS";

    explicit ModalCloser(int afterMs, QObject* parent = nullptr);

    // The window a user would close next, or none.
    static QWidget* FrontWindow();
    // Closes it as its close box does; a dialog that ignores the close event
    // (a message box without an escape button) is rejected.
    static void CloseLikeAUser(QWidget* window);

    int ClosedCount() const { return m_closed; }

private:
    void Tick();

    int m_afterMs;
    QTimer* m_timer;
    QPointer<QWidget> m_front;
    QElapsedTimer m_inFront;
    int m_closed = 0;
    QString m_grabFolder;
};

// Starts a closer when the variable asks for one; answers it (owned by the
// application object), or none.
ModalCloser* StartModalCloserFromEnvironment();

} // namespace cv
