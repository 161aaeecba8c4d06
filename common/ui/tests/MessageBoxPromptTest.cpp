#include "MessageBoxPrompt.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

using namespace cv;

namespace {

// A window that goes by itself while a question waits: a splash, or a
// window that deletes itself on close. It is shown and active when asked.
QPointer<QWidget> ShowVanishingWindow(Qt::WindowType type)
{
    auto* w = new QWidget(nullptr, type);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->resize(300, 200);
    w->show();
    w->activateWindow();
    QApplication::setActiveWindow(w);
    QCoreApplication::processEvents();
    return w;
}

} // namespace

// The window that was active when the question came closes (its own timer)
// while the box waits: the box stays, and closing it answers as its close
// button does.
TEST(MessageBoxPrompt, ABoxOutlivesTheWindowThatWasActive)
{
    for (Qt::WindowType type : {Qt::SplashScreen, Qt::Window}) {
        QPointer<QWidget> window = ShowVanishingWindow(type);
        ASSERT_EQ(QApplication::activeWindow(), window.data());
        EXPECT_EQ(MessageBoxPrompt::OwnerOfNextBox(), nullptr);

        QPointer<QWidget> boxParent;
        bool boxSeen = false;
        // The box is closed once the window's deletion has been seen (or
        // after five seconds): on a busy machine the first timer can come
        // late, and a fixed second one could end the box's event loop before
        // it has carried out the deletion the close asked for.
        QTimer closer;
        closer.setInterval(20);
        QElapsedTimer sinceClose;
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (!window.isNull() && sinceClose.elapsed() < 5000)
                return;
            if (QWidget* box = QApplication::activeModalWidget()) {
                closer.stop();
                box->close();
            }
        });
        QTimer::singleShot(50, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            boxSeen = box != nullptr;
            if (box)
                boxParent = box->parentWidget();
            if (window)
                window->close();
            sinceClose.start();
            closer.start();
        });
        const PromptAnswer answer = MessageBoxPrompt().Ask(
            {"Keep the pictures?", "Corvanta", PromptButtons::YesNoCancel, PromptIcon::Question, 0});
        EXPECT_TRUE(boxSeen);
        EXPECT_TRUE(window.isNull()) << "the window deletes itself on close";
        EXPECT_TRUE(boxParent.isNull());
        EXPECT_EQ(answer, PromptAnswer::Cancel);
    }
}

// A window that stays carries the box, the active one first.
TEST(MessageBoxPrompt, ABoxGoesOverAWindowThatStays)
{
    QWidget main;
    main.resize(400, 300);
    main.show();
    main.activateWindow();
    QApplication::setActiveWindow(&main);
    QCoreApplication::processEvents();
    EXPECT_EQ(MessageBoxPrompt::OwnerOfNextBox(), &main);

    // With a splash in front, the shown main window takes the box.
    QPointer<QWidget> splash = ShowVanishingWindow(Qt::SplashScreen);
    EXPECT_EQ(MessageBoxPrompt::OwnerOfNextBox(), &main);
    delete splash.data();
}
