#include "ModalCloser.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

using cv::ModalCloser;

// The closer meets each box as a user would: a question closed with its
// close box answers its escape button; a box without one is rejected; a
// window waits its time in front, then goes too.
TEST(ModalCloser, ClosesTheWindowInFrontAfterItsTime)
{
    ModalCloser closer(150);
    QElapsedTimer clock;
    clock.start();

    QMessageBox question(QMessageBox::Question, "Corvanta", "Keep the pictures?",
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    EXPECT_EQ(question.exec(), QMessageBox::Cancel);
    EXPECT_GE(clock.elapsed(), 150);

    QMessageBox choice(QMessageBox::Information, "Corvanta", "Which one?");
    choice.addButton("First", QMessageBox::AcceptRole);
    choice.addButton("Second", QMessageBox::AcceptRole);
    choice.exec();
    EXPECT_EQ(choice.clickedButton(), nullptr);
    EXPECT_FALSE(choice.isVisible());

    QPointer<QWidget> window = new QWidget;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    clock.restart();
    while (window && clock.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(window.isNull());
    EXPECT_GE(clock.elapsed(), 150);
    EXPECT_EQ(closer.ClosedCount(), 3);
}

// Only the variable starts one.
TEST(ModalCloser, StartsOnlyWhenAsked)
{
    qunsetenv(ModalCloser::kEnvironmentVariable);
    EXPECT_EQ(cv::StartModalCloserFromEnvironment(), nullptr);
    qputenv(ModalCloser::kEnvironmentVariable, "not a number");
    EXPECT_EQ(cv::StartModalCloserFromEnvironment(), nullptr);
    qputenv(ModalCloser::kEnvironmentVariable, "4000");
    std::unique_ptr<ModalCloser> closer(cv::StartModalCloserFromEnvironment());
    EXPECT_NE(closer, nullptr);
    qunsetenv(ModalCloser::kEnvironmentVariable);
}
