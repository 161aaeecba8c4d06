/*
 * Checks ShowWait and HideWait in both forms: a panel inside a host window, and the shared
 * frmPleaseWAit window when the host is null. Successive ShowWait calls update the message, the
 * bar and the stored progress, and one HideWait ends the series. Besides the widgets, the tests
 * watch the override cursor and the error reporter, which are process-wide, so a leftover in
 * either would reach later tests.
 */
#include "WaitPanel.h"
#include "ErrorReport.h"
#include "GrabPng.h"
#include "PictureBox.h"
#include "WaitPanelHost.h"
#include "frmPleaseWAit.h"
#include "frmProductGraphics.h"
#include "mdlGeneralTheme.h"
#include "mdlRaredoWait.h"

#include <QCursor>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using mdlRaredo::NoProgress;

class ErrorRecorder {
public:
    ErrorRecorder()
    {
        // The lambda holds this, so the destructor must take the reporter out before the object
        // goes away.
        cv::SetErrorReporter([this](const cv::ErrorReport& r) { procedures.append(r.procedure); });
    }
    ~ErrorRecorder() { cv::SetErrorReporter({}); }
    QStringList procedures;
};

class HostWindow final : public QWidget, public cv::WaitPanelHost {
public:
    HostWindow()
    {
        resize(640, 400);
        panel = new cv::WaitPanel(this);
        panel->AttachTo(*this);
    }
    void pctProgress_Paint() override
    {
        ++paints;
        cv::PaintWaitBar(*this);
    }
    QWidget* WaitHostWindow() override { return this; }
    cv::WaitPanel* panel;
    int paints = 0;
};

TEST(ShowWait, HostPanelWithoutAndWithABar)
{
    ErrorRecorder errors;
    HostWindow host;
    mdlRaredo::ShowWait(QStringLiteral("Loading"), NoProgress, NoProgress, &host);
    EXPECT_FALSE(host.pctWait->isHidden());
    EXPECT_EQ(host.lblWaitMessage->text(), QStringLiteral("Please Wait... Loading"));
    EXPECT_TRUE(host.pctProgress->isHidden());
    // A twip is 1/1440 inch, so at 96 dots per inch 15 of them make a pixel: 480 / 15 = 32 without
    // a bar, and 360 / 15 = 24 with one.
    EXPECT_EQ(host.lblWaitMessage->y(), 32); // 480 twips
    EXPECT_EQ(host.pctWait->pos(), QPoint(320 - host.pctWait->width() / 2, 200 - host.pctWait->height() / 2));
    EXPECT_EQ(host.paints, 0);

    mdlRaredo::ShowWait(QStringLiteral("Copying 1 of 8"), 1, 8, &host);
    EXPECT_FALSE(host.pctProgress->isHidden());
    EXPECT_EQ(host.lblWaitMessage->y(), 24); // 360 twips
    EXPECT_EQ(host.ProgressMax, 8);
    EXPECT_EQ(host.progressVal, 1);
    // The host is not on screen, so this single paint comes from ShowWait itself and not from a
    // paint event.
    EXPECT_EQ(host.paints, 1);

    // The total given once stays for later calls.
    mdlRaredo::ShowWait(QStringLiteral("Copying 4 of 8"), 4, NoProgress, &host);
    EXPECT_EQ(host.ProgressMax, 8);
    EXPECT_EQ(host.progressVal, 4);

    mdlRaredo::ShowWait(QStringLiteral("Finishing"), NoProgress, NoProgress, &host);
    EXPECT_TRUE(host.pctProgress->isHidden());
    EXPECT_EQ(host.lblWaitMessage->y(), 32);
    // ASSERT ends the test here on failure, since the next line would dereference a null cursor.
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);

    mdlRaredo::HideWait(&host);
    EXPECT_TRUE(host.pctWait->isHidden());
    // Qt keeps override cursors on a stack. Four ShowWait calls came before, so this fails if they
    // pushed one each and HideWait popped just one.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    mdlRaredo::HideWait(&host); // no harm
    EXPECT_TRUE(errors.procedures.isEmpty());
}

TEST(ShowWait, AHostWithoutItsMembersIsReported)
{
    ErrorRecorder errors;
    HostWindow host;
    host.lblWaitMessage = nullptr;
    mdlRaredo::ShowWait(QStringLiteral("Loading"), NoProgress, NoProgress, &host);
    // One report is expected, under the name ShowWait, and the failure must not leave the wait
    // cursor on.
    EXPECT_EQ(errors.procedures, QStringList({"ShowWait"}));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(ShowWait, PanelAtHalfWay)
{
    HostWindow host;
    mdlGeneralTheme::ApplyFormTheme(&host);
    mdlRaredo::ShowWait(QStringLiteral("Copying pictures to the project"), 4, 8, &host);
    // Grabbed before HideWait, which hides the panel. At 4 of 8 half the bar is filled, so pixel
    // 90 must come from the full picture and pixel 270 from the empty one.
    const QImage shot = host.grab().toImage();
    cv::testing::GrabPng(&host, QStringLiteral("wait-panel-50"));
    mdlRaredo::HideWait(&host);
    const QPoint bar = host.pctProgress->mapTo(&host, QPoint(0, 0));
    const frmProductGraphics& g = frmProductGraphics::Get();
    EXPECT_EQ(shot.pixelColor(bar + QPoint(90, 7)), g.pctFullProgress.pixelColor(90, 7));
    EXPECT_EQ(shot.pixelColor(bar + QPoint(270, 7)), g.pctEmptyProgress.pixelColor(270, 7));
}

TEST(ShowWait, StandAloneWindow)
{
    ErrorRecorder errors;
    mdlRaredo::ShowWait(QStringLiteral("Making thumbnails"), 50, 100, nullptr);
    frmPleaseWAit& w = frmPleaseWAit::Get();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.lblWaitMessage->text(), QStringLiteral("Please Wait... Making thumbnails"));
    EXPECT_FALSE(w.pctProgress->isHidden());
    EXPECT_EQ(w.ProgressMax, 100);
    EXPECT_EQ(w.lblWaitMessage->y(), 24);
    cv::testing::GrabPng(&w, QStringLiteral("please-wait-window-50"));
    const frmProductGraphics& g = frmProductGraphics::Get();
    EXPECT_EQ(w.pctProgress->Surface().pixelColor(60, 7), g.pctFullProgress.pixelColor(60, 7));
    EXPECT_EQ(w.pctProgress->Surface().pixelColor(300, 7), g.pctEmptyProgress.pixelColor(300, 7));
    mdlRaredo::HideWait(nullptr);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(errors.procedures.isEmpty());
}

TEST(ShowWait, StandAloneDuringAModalDialogRaisesNoErrorBox)
{
    ErrorRecorder errors;
    QDialog dialog;
    bool busy = false;
    // The timer fires inside dialog.exec(), so ShowWait runs while the dialog is modal. The cursor
    // is sampled into busy at once because HideWait removes it again.
    QTimer::singleShot(0, &dialog, [&] {
        mdlRaredo::ShowWait(QStringLiteral("Converting sounds"), 10, 100, nullptr);
        busy = QGuiApplication::overrideCursor() && QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor;
        mdlRaredo::HideWait(nullptr);
        dialog.reject();
    });
    dialog.exec();
    EXPECT_TRUE(busy);
    EXPECT_TRUE(errors.procedures.isEmpty());
}

} // namespace
