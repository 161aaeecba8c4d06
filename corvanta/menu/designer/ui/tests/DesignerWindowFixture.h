#pragma once

#include "ErrorReport.h"
#include "FakePrompt.h"
#include "GettingStartedChoices.h"
#include "MenuPage.h"
#include "ProjectState.h"
#include "SettingsStore.h"
#include "TestEnvironment.h"
#include "TestHelpers.h"
#include "mdlKNVLFonts.h"
#include "mdlRaredoFolders.h"
#include "mdiFrontPage.h"
#include "mdlSettings.h"

#include <QDir>

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

// The file a test's picture of a window is saved to, in the shared
// screenshots folder.
inline QString ScreenshotPath(const QString& fileName)
{
    const QString folder = QDir::tempPath() + QStringLiteral("/corvanta-screenshots/");
    QDir().mkpath(folder);
    return folder + fileName;
}

// How a test's designer opens on a new blank page.
struct BlankDesignerPage {
    QSize size {500, 400};
    QSize window; // the window's size before it is shown; empty: its own
    bool dontPaintMe = true; // as the designer's opener has it while the page loads
};

// What a designer window needs to open: a current project (number 1) in a
// fresh projects folder, an empty working folder, NTSC video, a fixed list of
// installed fonts, settings in memory, a scripted prompt and captured error
// reports.
class DesignerWindowFixture : public ::testing::Test {
public:
    static QString Folder(qint32 kind) { return mdlRaredo::GetFolder(kind, CurrentProject); }

    using BlankPage = BlankDesignerPage;
    // A designer of the mode on a new blank page (the getting-started dialog
    // answered "blank", the page-size dialog with the size, the shape chooser
    // with shape 9001), shown and exposed.
    static std::unique_ptr<cv::menu::mdiFrontPage> OpenBlank(int mode, const BlankPage& page = BlankPage())
    {
        auto w = std::make_unique<cv::menu::mdiFrontPage>(mode);
        w->showGettingStarted = [] { return int(cv::menu::StartBlank); };
        w->showPageSize = [raw = w.get(), size = page.size] {
            raw->SetSize(size.width(), size.height());
            return false;
        };
        w->chooseShape = [](int) { return 9001; };
        w->page.DontPaintMe = page.dontPaintMe;
        EXPECT_TRUE(w->Load());
        if (!page.window.isEmpty())
            w->resize(page.window);
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        QApplication::processEvents();
        return w;
    }

protected:
    void SetUp() override
    {
        savedState = ProjectState;
        savedPreferences = Preferences;
        savedFonts = mdlKNVL::InstalledFonts;
        savedFontsUpper = mdlKNVL::InstalledFontsUpper;
        ProjectState = ProjectStateRecord();
        ProjectState.ProjectsFolder = cv::testing::MakeTempDir(QStringLiteral("projects")) + QLatin1Char('/');
        ProjectState.ProjectNumber = 1;
        QDir().mkpath(Folder(mdlRaredo::FilesFolderKind));
        QDir(cv::menu::MenuPage::WorkingFolder()).removeRecursively();
        QDir().mkpath(cv::menu::MenuPage::WorkingFolder());
        Preferences.VideoType = 0;
        mdlKNVL::InstalledFonts = QStringLiteral("~@~Arial~@~Times New Roman~@~Courier New~@~");
        mdlKNVL::InstalledFontsUpper = mdlKNVL::InstalledFonts.toUpper();
        cv::SetSettingsStore(std::make_shared<cv::MemorySettingsStore>());
    }
    void TearDown() override
    {
        mdlKNVL::InstalledFonts = savedFonts;
        mdlKNVL::InstalledFontsUpper = savedFontsUpper;
        ProjectState = savedState;
        Preferences = savedPreferences;
        cv::SetSettingsStore(nullptr);
    }

    ProjectStateRecord savedState;
    PreferencesRecord savedPreferences;
    QString savedFonts, savedFontsUpper;
    cv::FakePrompt prompt;
    cv::testing::ReportCapture reports;
};
