/*
 * Gives each designer test a new projects folder with project 1 as the current one, and settings
 * that live in memory. SetUp saves the global project state and preferences before changing them,
 * and TearDown puts both back and removes the settings store. A derived fixture must call this
 * SetUp before it uses Folder, which depends on that state.
 */
#pragma once

#include "ErrorReport.h"
#include "FakePrompt.h"
#include "MenuPage.h"
#include "ProjectState.h"
#include "SettingsStore.h"
#include "TestEnvironment.h"
#include "TestHelpers.h"
#include "mdlRaredoFolders.h"
#include "mdlSettings.h"

#include <QDir>

#include <gtest/gtest.h>

// A current project (number 1) in a fresh projects folder, settings in
// memory, a scripted prompt and captured error reports.
class DesignerFixture : public ::testing::Test {
public:
    static QString Folder(qint32 kind) { return mdlRaredo::GetFolder(kind, CurrentProject); }
    static void Touch(const QString& path)
    {
        QDir().mkpath(QFileInfo(path).path());
        cv::testing::WriteBytes(path, "x");
    }

protected:
    void SetUp() override
    {
        savedState = ProjectState;
        savedPreferences = Preferences;
        ProjectState = ProjectStateRecord();
        ProjectState.ProjectsFolder = cv::testing::MakeTempDir(QStringLiteral("projects")) + QLatin1Char('/');
        ProjectState.ProjectNumber = 1;
        QDir().mkpath(Folder(mdlRaredo::FilesFolderKind));
        // What these two folders hold decides which choices are offered, so both are cleared; a
        // test that needs one makes it again.
        QDir(Folder(mdlRaredo::TemplatesFolderKind)).removeRecursively();
        QDir(Folder(mdlRaredo::JumpStartsFolderKind)).removeRecursively();
        Preferences.VideoType = 0;
        cv::SetSettingsStore(std::make_shared<cv::MemorySettingsStore>());
    }
    void TearDown() override
    {
        ProjectState = savedState;
        Preferences = savedPreferences;
        cv::SetSettingsStore(nullptr);
    }

    ProjectStateRecord savedState;
    PreferencesRecord savedPreferences;
    cv::FakePrompt prompt;
    cv::testing::ReportCapture reports;
};
