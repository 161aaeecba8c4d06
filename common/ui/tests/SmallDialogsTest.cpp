/*
 * Drives frmMessage through real modal shows and checks the answer it leaves in OptionSelected.
 * RunModal sets the buttons for a question or a notice, queues the user's action and then blocks
 * in exec(), so the action runs inside the window's own event loop. The result is read after
 * exec() has returned, from a window object that is still alive. The last two tests check geometry
 * and need no modal show.
 */
#include "GrabPng.h"
#include "frmMessage.h"
#include "mdlGeneralTheme.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Shows the window as the advisory messages do and runs what the user
// does once it is up.
void RunModal(frmMessage& m, bool question, std::function<void()> user)
{
    m.chkDontShowAgain->setChecked(false);
    m.chkDontShowAgain->setVisible(true);
    m.lblMessage->setText(QStringLiteral("Do you want to add the pictures now?"));
    m.cmdYes->setVisible(question);
    m.cmdNo->setVisible(question);
    m.cmdOK->setVisible(!question);
    // Queued before exec() because that call blocks until the window closes; the zero delay makes
    // the action run once the modal loop has started.
    QTimer::singleShot(0, &m, [&m, user] {
        if (!m.isVisible()) {
            ADD_FAILURE() << "not shown";
            return;
        }
        user();
        // If the window did not hide itself, end the test's modal loop.
        QTimer::singleShot(200, &m, [&m] {
            // The timer has m as its context, so destroying the window cancels it.
            if (m.isVisible()) {
                ADD_FAILURE() << "still shown";
                m.done(0);
            }
        });
    });
    m.exec();
}

// Call it on a window that has been shown: windowHandle() is null until the native window exists.
void CloseBox(frmMessage& m)
{
    // A close from the window system, as the title bar's close box gives.
    m.windowHandle()->close();
}

TEST(frmMessage, CloseBoxAnswersNoToAQuestion)
{
    frmMessage m;
    EXPECT_EQ(m.OptionSelected, frmMessage::AnswerOK);
    RunModal(m, true, [&] {
        m.chkDontShowAgain->setChecked(true);
        CloseBox(m);
    });
    EXPECT_FALSE(m.isVisible());
    EXPECT_EQ(m.OptionSelected, frmMessage::AnswerNo);
    // Still readable after the modal show returned.
    EXPECT_TRUE(m.chkDontShowAgain->isChecked());
}

TEST(frmMessage, CloseBoxKeepsOKForANotice)
{
    frmMessage m;
    RunModal(m, false, [&] { CloseBox(m); });
    EXPECT_EQ(m.OptionSelected, frmMessage::AnswerOK);
}

TEST(frmMessage, EscapeAnswersLikeTheCloseBox)
{
    frmMessage m;
    RunModal(m, true, [&] { m.reject(); });
    EXPECT_EQ(m.OptionSelected, frmMessage::AnswerNo);
}

TEST(frmMessage, ButtonsAnswer)
{
    struct Case {
        bool question;
        QPushButton* frmMessage::*button;
        qint16 answer;
    } cases[] = {{true, &frmMessage::cmdYes, 6}, {true, &frmMessage::cmdNo, 7}, {false, &frmMessage::cmdOK, 1}};
    for (const Case& c : cases) {
        frmMessage m;
        // A new window already holds AnswerOK, so the field is cleared to prove that the click
        // stored the answer.
        m.OptionSelected = 0;
        RunModal(m, c.question, [&] { (m.*c.button)->click(); });
        EXPECT_EQ(m.OptionSelected, c.answer);
    }
}

TEST(frmMessage, ResizingKeepsTheButtonsAtTheCorner)
{
    frmMessage m;
    const QRect ok = m.cmdOK->geometry();
    // right() is left + width - 1, so the designed 447 x 379 window gives 447 - 407 = 40 here and
    // 379 - 342 = 37 below. After growing by 60 and 30 the button must stand at (388, 350).
    const int right = m.width() - ok.right();
    const int bottom = m.height() - ok.bottom();
    m.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    m.show();
    QCoreApplication::processEvents();
    m.resize(m.width() + 60, m.height() + 30);
    QCoreApplication::processEvents();
    EXPECT_EQ(m.width() - m.cmdOK->geometry().right(), right);
    EXPECT_EQ(m.height() - m.cmdOK->geometry().bottom(), bottom);
    EXPECT_EQ(m.cmdOK->size(), ok.size());
}

TEST(frmMessage, LayoutAsDesigned)
{
    frmMessage m;
    EXPECT_EQ(m.windowTitle(), QStringLiteral("Message"));
    EXPECT_EQ(m.size(), QSize(447, 379));
    EXPECT_EQ(m.cmdOK->geometry(), QRect(328, 320, 80, 23));
    // The window has not been shown, so isVisible() would be false for its other children too;
    // isHidden() tells that this button was hidden explicitly.
    EXPECT_TRUE(m.cmdYes->isHidden());
    EXPECT_EQ(m.chkDontShowAgain->text(), QStringLiteral("&Don't show this message again"));
    EXPECT_EQ(m.Picture1->property("Tag").toString(), QStringLiteral("NeedsShadow"));
    m.lblMessage->setText(QStringLiteral("The pictures were added to the folder. You can open them from the file "
                                         "manager too."));
    m.cmdYes->show();
    m.cmdNo->show();
    mdlGeneralTheme::ApplyFormTheme(&m);
    cv::testing::GrabPng(&m, QStringLiteral("message-window"));
}

} // namespace
