/*
 * Checks when the wait dialog appears, disables its window, cancels a read and goes away again.
 * Each test calls ShowWaitDialog and, but for the nesting test, loads a generated file while a
 * pending-messages hook runs inside Load and plays the user or watches the windows. The dialog,
 * its nesting depth, the hook and the cancel flag are reached through free functions and shared by
 * all tests, so the fixture resets them. Every ShowWaitDialog needs its own HideWaitDialog.
 */
#include "WaitDialog.h"
#include "PendingMessages.h"
#include "ReaderFactory.h"
#include "TWaitDlg.h"
#include "WABSCollection.h"
#include "WABSIndividual.h"

#include "TestEnvironment.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QThread>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

QString BigFile(int people)
{
    // Each person takes two lines, so the number of people sets how long a read lasts and how many
    // records it must yield.
    QByteArray file = "0 HEAD\n1 CHAR ANSEL\n";
    for (int i = 1; i <= people; ++i)
        file += "0 @I" + QByteArray::number(i) + "@ INDI\n1 NAME Person /Number" + QByteArray::number(i) + "/\n";
    file += "0 TRLR\n";
    const QString path = cv::testing::MakeTempDir() + QStringLiteral("/family.ged");
    cv::testing::WriteBytes(path, file);
    return path;
}

// The main window of the test: shown, so it can be disabled.
class WaitDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        main.resize(300, 200);
        main.show();
        sx::UseQtForPendingMessages();
        // The flag outlives a test: the cancel test finds it still set after its dialog is hidden.
        sx::SetCancelRequested(false);
    }
    void TearDown() override
    {
        // A failed ASSERT leaves a test before its HideWaitDialog calls, so whatever depth remains
        // is undone here.
        while (sx::WaitDialogDepth() > 0)
            sx::HideWaitDialog();
        // The hooks capture locals of a test body by reference and must not stay installed for the
        // next test.
        sx::SetPendingMessagesHook({});
    }
    QWidget main;
};

} // namespace

TEST_F(WaitDialogTest, ALoadUnderTheDelayNeverShowsTheDialog)
{
    QString message;
    std::unique_ptr<WABSCollection> c = sx::OpenGenealogyFile(BigFile(300), message);
    ASSERT_NE(c, nullptr);
    bool everShown = false;
    bool everDisabled = false;
    sx::SetPendingMessagesHook([&] {
        QCoreApplication::processEvents();
        // Kept true once seen, because the dialog's state after the load would not tell what
        // happened during it.
        everShown = everShown || (sx::CurrentWaitDialog() && sx::CurrentWaitDialog()->isVisible());
        everDisabled = everDisabled || !main.isEnabled();
    });
    QElapsedTimer clock;
    clock.start();
    // The second argument, false here, leaves the show delay in force; true disables the window at
    // once. The third asks for the Cancel button.
    sx::ShowWaitDialog(QStringLiteral("Reading.  Please Wait..."), false, true, &main);
    EXPECT_TRUE(c->Load());
    const qint64 elapsed = clock.elapsed();
    sx::HideWaitDialog();
    // The checks below mean something only if the read really stayed under the delay, so a slower
    // run stops here.
    ASSERT_LT(elapsed, TWaitDlg::ShowDelayMs);  // a few hundred people read at once
    EXPECT_FALSE(everShown);
    EXPECT_FALSE(everDisabled);
    EXPECT_EQ(sx::CurrentWaitDialog(), nullptr);
    EXPECT_TRUE(main.isEnabled());
    EXPECT_EQ(c->IndividualCount(), 300);
}

TEST_F(WaitDialogTest, ALongLoadShowsTheDialogAndDisablesTheWindow)
{
    QString message;
    std::unique_ptr<WABSCollection> c = sx::OpenGenealogyFile(BigFile(3000), message);
    bool shown = false;
    bool disabled = false;
    bool first = true;
    sx::SetPendingMessagesHook([&] {
        if (first) {
            first = false;
            // One sleep, 100 ms longer than the delay, is enough: the events processed next
            // already find the delay over.
            QThread::msleep(TWaitDlg::ShowDelayMs + 100); // a slow disk
        }
        QCoreApplication::processEvents();
        shown = shown || (sx::CurrentWaitDialog() && sx::CurrentWaitDialog()->isVisible());
        disabled = disabled || !main.isEnabled();
    });
    sx::ShowWaitDialog(QStringLiteral("Reading.  Please Wait..."), false, true, &main);
    EXPECT_TRUE(c->Load());
    ASSERT_NE(sx::CurrentWaitDialog(), nullptr);
    // Use this pointer only up to HideWaitDialog, after which there is no current dialog.
    TWaitDlg* dlg = sx::CurrentWaitDialog();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(disabled);
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Working..."));
    EXPECT_EQ(dlg->lblMessage->text(), QStringLiteral("Reading.  Please Wait..."));
    EXPECT_TRUE(dlg->btnCancel->isVisible());
    EXPECT_EQ(dlg->size(), QSize(432, 63));
    dlg->grab().save(QStringLiteral("/tmp/stirpex-wait-dialog.png"));
    sx::HideWaitDialog();
    EXPECT_TRUE(main.isEnabled());
}

TEST_F(WaitDialogTest, CancelMakesTheLoadAnswerFalseWithNothingLeft)
{
    QString message;
    std::unique_ptr<WABSCollection> c = sx::OpenGenealogyFile(BigFile(3000), message);
    sx::SetPendingMessagesHook([&] {
        QCoreApplication::processEvents();
        if (TWaitDlg* dlg = sx::CurrentWaitDialog())
            dlg->btnCancel->click(); // the user clicks Cancel while the file is read
    });
    sx::ShowWaitDialog(QStringLiteral("Reading.  Please Wait..."), true, true, &main);
    EXPECT_FALSE(main.isEnabled());
    // The click sets the cancel flag, Load returns false, and the people read so far are dropped,
    // so even individual 1 is null.
    EXPECT_FALSE(c->Load());
    sx::HideWaitDialog();
    EXPECT_TRUE(sx::CancelRequested());
    EXPECT_EQ(c->IndividualCount(), 0);
    EXPECT_EQ(c->Individual(1), nullptr);
    EXPECT_TRUE(main.isEnabled());

    // The next cancellable read clears the flag.
    sx::SetPendingMessagesHook({});
    sx::ShowWaitDialog(QStringLiteral("Reading.  Please Wait..."), false, true, &main);
    EXPECT_FALSE(sx::CancelRequested());
    EXPECT_TRUE(c->Load());
    sx::HideWaitDialog();
    EXPECT_EQ(c->IndividualCount(), 3000);
}

// Both calls share one dialog and only the depth grows. The inner call adds the Cancel button,
// which raises the height from 30 to 63, and the window stays disabled until the outer call is
// undone.
TEST_F(WaitDialogTest, NestedShowsNeedAsManyHides)
{
    sx::ShowWaitDialog(QStringLiteral("Outer"), true, false, &main);
    TWaitDlg* dlg = sx::CurrentWaitDialog();
    ASSERT_NE(dlg, nullptr);
    EXPECT_FALSE(dlg->btnCancel->isVisible());
    EXPECT_EQ(dlg->height(), 30);
    sx::ShowWaitDialog(QStringLiteral("Inner"), true, true, &main);
    EXPECT_EQ(dlg->lblMessage->text(), QStringLiteral("Outer")); // the first message stays
    EXPECT_EQ(dlg->height(), 63);
    EXPECT_EQ(sx::WaitDialogDepth(), 2);
    sx::HideWaitDialog();
    EXPECT_EQ(sx::CurrentWaitDialog(), dlg);
    EXPECT_FALSE(main.isEnabled());
    sx::HideWaitDialog();
    EXPECT_EQ(sx::CurrentWaitDialog(), nullptr);
    EXPECT_TRUE(main.isEnabled());
    sx::HideWaitDialog(); // one too many: nothing happens
    EXPECT_EQ(sx::WaitDialogDepth(), 0);
}
