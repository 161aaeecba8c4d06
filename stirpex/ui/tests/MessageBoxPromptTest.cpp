#include "MessageBoxPrompt.h"
#include "TSplashScreen.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

// The first start asks about GEDCOM files while only the splash is up; the
// splash then closes itself on its timer and deletes what it owns. The box
// must stay until the user answers, and closing it skips the check.
TEST(MessageBoxPrompt, TheFirstQuestionOutlivesTheSplash)
{
    QPointer<TSplashScreen> splash = sx::ShowSplash(QStringLiteral("Stirpex Lite"));
    splash->activateWindow();
    QApplication::setActiveWindow(splash);
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), splash.data());
    EXPECT_EQ(sx::MessageBoxPrompt::OwnerOfNextBox(), nullptr);

    QPointer<QMessageBox> box;
    QPointer<QWidget> boxParent;
    // The box is closed once the splash's deletion has been seen (or after
    // five seconds): on a busy machine the first timer can come late, and a
    // fixed second one could end the box's event loop before it has carried
    // out the deletion the close asked for.
    bool shownAfterSplash = false;
    QTimer closer;
    closer.setInterval(20);
    QElapsedTimer sinceClose;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (!splash.isNull() && sinceClose.elapsed() < 5000)
            return;
        closer.stop();
        shownAfterSplash = box && box->isVisible();
        if (box)
            box->close();
    });
    QTimer::singleShot(50, [&] {
        box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box)
            boxParent = box->parentWidget();
        // What the splash's own timer does after its two seconds.
        if (splash)
            splash->close();
        sinceClose.start();
        closer.start();
    });
    sx::PromptRequest ask;
    ask.title = QStringLiteral("Brackwater Stirpex Lite");
    ask.text = QStringLiteral("Do you want Stirpex Lite to be the default viewer of GEDCOM files?");
    ask.buttons = sx::PromptButtons::YesNoCancel;
    ask.icon = sx::PromptIcon::Question;
    ask.defaultAnswer = sx::PromptAnswer::Cancel;
    const sx::PromptAnswer answer = sx::MessageBoxPrompt().Ask(ask);

    EXPECT_TRUE(splash.isNull());
    EXPECT_TRUE(boxParent.isNull());
    EXPECT_TRUE(shownAfterSplash);
    EXPECT_TRUE(box.isNull()) << "the box is freed once answered";
    EXPECT_EQ(answer, sx::PromptAnswer::Cancel);
}

// Over the shown main window a box takes that window as its owner, also
// while a splash stands in front of it.
TEST(MessageBoxPrompt, ABoxGoesOverTheMainWindow)
{
    QWidget main;
    main.resize(400, 300);
    main.show();
    QApplication::setActiveWindow(&main);
    QCoreApplication::processEvents();
    EXPECT_EQ(sx::MessageBoxPrompt::OwnerOfNextBox(), &main);
    QPointer<TSplashScreen> splash = sx::ShowSplash(QStringLiteral("Stirpex Lite"));
    QApplication::setActiveWindow(splash);
    EXPECT_EQ(sx::MessageBoxPrompt::OwnerOfNextBox(), &main);
    delete splash.data();
}
