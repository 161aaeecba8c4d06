#pragma once

#include "ErrorReport.h"
#include "FakePrompt.h"
#include "MenuPage.h"
#include "ProjectState.h"
#include "SettingsStore.h"
#include "TestEnvironment.h"
#include "TestHelpers.h"
#include "mdlKNVLFonts.h"
#include "mdlRaredoFolders.h"
#include "mdlSettings.h"

#include <QDir>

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

// What a designer window needs to open: a current project (number 1) in a
// fresh projects folder, an empty working folder, NTSC video, a fixed list of
// installed fonts, settings in memory, a scripted prompt and captured error
// reports.
class DesignerWindowFixture : public ::testing::Test {
public:
    static QString Folder(qint32 kind) { return mdlRaredo::GetFolder(kind, CurrentProject); }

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
