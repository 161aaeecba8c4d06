/*
 * Drives the main window in process and checks its title and project labels, what closing it
 * stores, and the modal windows its menu opens. The fixture resets the startup state and puts an
 * in-memory settings store in place around each test, so that what the window writes can be read
 * back. Where a menu command opens a modal window, the test first queues a zero timer, because the
 * command doesn't return until that window is closed.
 */
#include "../../../core/tests/FreshAccount.h"
#include "FakeClock.h"
#include "FakePrompt.h"
#include "FakeScanSources.h"
#include "FakeStartupServices.h"
#include "ProjectState.h"
#include "SettingsStore.h"
#include "WindowLook.h"
#include "frmMain.h"
#include "frmSettings.h"
#include "frmSplash.h"
#include "mdlRaredoStartup.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class MainWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        mdlRaredo::ResetStartupForTesting();
        cv::SetSettingsStore(store);
    }
    void TearDown() override
    {
        mdlRaredo::ResetStartupForTesting();
        // The store in use is set for the whole process, so it has to be taken out here or it
        // would outlast the test.
        cv::SetSettingsStore(nullptr);
    }
    FreshAccount account;
    cv::FakePrompt prompt;
    mdlRaredo::FakeStartupServices services;
    std::shared_ptr<cv::MemorySettingsStore> store = std::make_shared<cv::MemorySettingsStore>();
};

TEST_F(MainWindow, ShowsTheProgramAndNoProject)
{
    ProjectState.ProjectNumber = -1;
    frmMain main;
    main.show();
    EXPECT_EQ(main.windowTitle(), "Corvanta");
    for (QLabel* label : main.lblProjectTitle)
        EXPECT_EQ(label->text(), "(no project selected)");
    QDir().mkpath("/tmp/corvanta-grabs");
    main.grab().save("/tmp/corvanta-grabs/main_window.png");
    const QStringList faults = cv::testing::CaptionFaults(main);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(cv::testing::LetterTiles(main), QStringList());

    ProjectState.ProjectNumber = 3;
    ProjectState.ProjectTitle = "The Reed Family";
    // ProjectState was changed directly, behind the window's back; CheckEnables brings the labels
    // up to it.
    main.CheckEnables();
    for (QLabel* label : main.lblProjectTitle)
        EXPECT_EQ(label->text(), "The Reed Family");
}

TEST_F(MainWindow, ClosingStoresTheLastProjectAndTheVolume)
{
    ProjectState.ProjectNumber = 12;
    mdlRaredo::CurrentVolume = 4321;
    {
        // The inner scope destroys the window before the store is read.
        frmMain main;
        main.show();
        main.close();
    }
    EXPECT_EQ(store->read("Corvanta", "Corvanta", "LastOpenProject"), QStringLiteral("12"));
    EXPECT_EQ(store->read("Corvanta", "Corvanta", "LastVolumeSet"), QStringLiteral("4321"));
}

TEST_F(MainWindow, AboutShowsTheSplashUntilOk)
{
    cv::FakeClock clock;
    frmMain main;
    main.show();
    bool sawOk = false;
    // Starts as the wrong answer, so the check at the end also fails if the timer step never ran.
    bool startUpMode = true;
    QTimer::singleShot(0, [&] {
        auto* about = qobject_cast<frmSplash*>(QApplication::activeModalWidget());
        ASSERT_NE(about, nullptr);
        sawOk = about->cmdOK->isVisible();
        startUpMode = mdlRaredo::SplashAtStartUp;
        // Ten seconds on the fake clock show that the splash, opened from the menu, waits for OK
        // and doesn't time out.
        clock.Advance(10000);
        EXPECT_TRUE(about->isVisible());
        about->cmdOK->click();
    });
    main.mnuAbout_Click();
    EXPECT_TRUE(sawOk);
    EXPECT_FALSE(startUpMode);
}

TEST_F(MainWindow, TheSettingsCommandOpensTheSettingsWindow)
{
    cv::FakeScanSources scan;
    frmMain main;
    main.show();
    bool opened = false;
    QTimer::singleShot(0, qApp, [&] {
        auto* w = qobject_cast<frmSettings*>(QApplication::activeModalWidget());
        ASSERT_NE(w, nullptr);
        opened = true;
        EXPECT_EQ(w->windowTitle(), "Settings");
        w->cmdCancel->click();
    });
    main.mnuSettings->trigger();
    EXPECT_TRUE(opened);
}

} // namespace
