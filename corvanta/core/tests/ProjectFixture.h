/*
 * Gives each project test its own folders, settings and global state, and puts the process back as
 * it was. SetUp saves the globals before replacing them, and TearDown releases a project lock that
 * is still held before it removes the settings store and restores the rest. A derived fixture that
 * overrides these methods calls this SetUp before its own steps and this TearDown after them. The
 * static helpers write a project to disk or make one current without going through an opening.
 */
#pragma once

#include "ErrorReport.h"
#include "FakeClock.h"
#include "FakeMainWindowHost.h"
#include "FakePrompt.h"
#include "Module3.h"
#include "FakeProjectDetailsDialog.h"
#include "ProjectState.h"
#include "SettingsStore.h"
#include "TestEnvironment.h"
#include "mdlFileFormat.h"
#include "mdlRaredoErrorLog.h"
#include "mdlRaredoFolders.h"
#include "mdlRaredoLock.h"
#include "mdlSettings.h"

#include <QDir>

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <vector>

// Projects in a fresh projects folder (its path holds blanks), an empty
// settings store, the main program's error reporter, and fakes for the
// prompt, the clock, the main window and the project-details dialog.
class ProjectFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedState = ProjectState;
        savedPreferences = Preferences;
        store = std::make_shared<cv::MemorySettingsStore>();
        cv::SetSettingsStore(store);
        mdlRaredo::InstallErrorReporter();
        ProjectState = ProjectStateRecord();
        ProjectState.ProjectsFolder = cv::testing::MakeTempDir(QStringLiteral("my projects")) + QLatin1Char('/');
        // Stands for "no project open"; TearDown reads it to decide whether there is a lock to
        // release.
        ProjectState.ProjectNumber = -1;
        QDir().mkpath(Module3::GetDataFolder(1));
        QDir().mkpath(Module3::GetDataFolder(2));
        mdlSettings::SaveStringSetting(QStringLiteral("MachineID"), QStringLiteral("4711"));
        // The lock names the desktop login by its display: none here, unless
        // a test sets one.
        for (const char* name : kDisplayNames) {
            // Saved in the order of kDisplayNames, because TearDown matches value and name by
            // position.
            savedDisplays.push_back(qgetenv(name));
            qunsetenv(name);
        }
    }
    void TearDown() override
    {
        // Has to come first, while ProjectState still names the test's project and the settings
        // store is still in place.
        if (ProjectState.ProjectNumber != -1)
            mdlRaredo::WriteProjectLock(true);
        cv::SetErrorReporter({});
        cv::SetSettingsStore(nullptr);
        for (std::size_t i = 0; i < std::size(kDisplayNames); ++i) {
            // An unset variable was saved as an empty value, so empty means that it is removed
            // again.
            if (savedDisplays[i].isEmpty())
                qunsetenv(kDisplayNames[i]);
            else
                qputenv(kDisplayNames[i], savedDisplays[i]);
        }
        ProjectState = savedState;
        Preferences = savedPreferences;
    }

    static QString ProjectFolder(qint32 n) { return mdlRaredo::GetFolder(mdlRaredo::ProjectFolderKind, n); }

    // A project folder of the current layout with its record.
    static void MakeProject(qint32 n, const QString& title, const QString& version = QString())
    {
        QDir().mkpath(ProjectFolder(n) + QStringLiteral("Files"));
        // A test that does not care about the version gets 9.9.9 in the record.
        const QString v = version.isEmpty() ? QStringLiteral("9.9.9") : version;
        cv::testing::WriteBytes(ProjectFolder(n) + QStringLiteral("project.knvl"),
            (QStringLiteral("title &{") + title
                + QStringLiteral("}&\r\nauthor &{A}&\r\nnotes &{N}&"
                                 "\r\nCorvanta version &{")
                + v + QStringLiteral("}&\r\n\r\n"))
                .toUtf8());
    }

    // Makes project n current as if it had been opened before.
    static void MakeCurrent(qint32 n, const QString& title)
    {
        ProjectState.ProjectNumber = n;
        ProjectState.ProjectTitle = title;
        ProjectState.ProjectAuthor = QStringLiteral("A");
        ProjectState.ProjectNotes = QStringLiteral("N");
        mdlSettings::SaveLongSetting(QStringLiteral("LastOpenProject"), n);
        // Takes the lock last, as it takes no project number and depends on the state set above.
        // TearDown releases it again.
        mdlRaredo::WriteProjectLock(false);
    }

    static QString Setting(const QString& key)
    {
        return cv::Settings()
            .read(QStringLiteral("Corvanta"), QStringLiteral("Corvanta"), key)
            .value_or(QStringLiteral("<none>"));
    }

    ProjectStateRecord savedState;
    PreferencesRecord savedPreferences;
    static constexpr const char* kDisplayNames[] = {"DISPLAY", "WAYLAND_DISPLAY"};
    std::vector<QByteArray> savedDisplays;
    std::shared_ptr<cv::MemorySettingsStore> store;
    cv::FakePrompt prompt;
    cv::FakeClock clock {QDateTime::currentDateTime()};
    mdlRaredo::FakeMainWindowHost window;
    mdlRaredo::FakeProjectDetailsDialog dialog;
};
