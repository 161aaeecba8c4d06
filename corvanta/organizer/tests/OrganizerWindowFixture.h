/*
 * Gives each organizer test a fresh temporary project and puts the process-wide state back
 * afterwards. SetUp saves the global project state and preferences, installs an in-memory settings
 * store and handlers that collect errors and form boxes as strings, and then asks for the folder
 * paths; it creates no window. A test fills the folders, with CopySample if it wants the sample
 * files, and calls Open. Store and List reach through the window, so they need Open first.
 */
#pragma once

#include "ErrorReport.h"
#include "FakeClock.h"
#include "FakeOrganizerPeers.h"
#include "FakeProcessLauncher.h"
#include "FakePrompt.h"
#include "FormMessageBox.h"
#include "ItemList.h"
#include "Module3.h"
#include "ProjectState.h"
#include "ProjectStore.h"
#include "SettingsStore.h"
#include "TestEnvironment.h"
#include "frmOrganizer.h"
#include "mdlRaredoFolders.h"
#include "mdlRaredoStartup.h"
#include "mdlSettings.h"

#include <QDir>
#include <QGuiApplication>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <memory>

// A current project (the sample project's folders, or none), an empty
// settings store, the prompt, clock, launcher and peers faked, errors kept.
class OrganizerWindowFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        QGuiApplication::setApplicationDisplayName(QStringLiteral("Corvanta"));
        savedState = ProjectState;
        savedPreferences = Preferences;
        settings = std::make_shared<cv::MemorySettingsStore>();
        cv::SetSettingsStore(settings);
        // One string per report, procedure, a space and description, so that a test can check for
        // an empty list or join the entries into its failure message.
        cv::SetErrorReporter([this](const cv::ErrorReport& r) { errors << r.procedure + QLatin1Char(' ') + r.description; });
        cv::SetFormBoxHandler([this](const QString& text, const QString&, cv::FormBoxIcon) { formBoxes << text; });
        // The folder lookups further down are given no path, so the project state is filled in
        // before them.
        ProjectState = ProjectStateRecord();
        ProjectState.ProjectsFolder = cv::testing::MakeTempDir(QStringLiteral("projects")) + QLatin1Char('/');
        ProjectState.ProjectNumber = 1;
        ProjectState.ProjectTitle = QStringLiteral("Sample Project");
        Preferences = PreferencesRecord();
        Preferences.ProjectCapacityMB = 650;
        Preferences.PictureMaxWidth = 800;
        Preferences.PictureMaxHeight = 800;
        files = mdlRaredo::GetFolder(mdlRaredo::FilesFolderKind, CurrentProject);
        QDir().mkpath(files);
        QDir().mkpath(Module3::GetDataFolder(1));
        programs = cv::testing::MakeTempDir(QStringLiteral("programs")) + QLatin1Char('/');
        mdlRaredo::SetCommandLine(QString());
    }
    void TearDown() override
    {
        // The window goes first, while the handlers and the settings store are still installed.
        // The handlers capture this fixture and have to be cleared before it is destroyed.
        window.reset();
        cv::SetFormBoxHandler({});
        cv::SetErrorReporter({});
        cv::SetSettingsStore(nullptr);
        mdlRaredo::SetCommandLine(QString());
        ProjectState = savedState;
        Preferences = savedPreferences;
    }

    void CopySample()
    {
        const QString from = QStringLiteral(CV_SAMPLE_PROJECT "/Files");
        // Folders are listed along with files because QFile::copy creates none; empty ones are
        // carried over too.
        QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString to = files + QDir(from).relativeFilePath(path);
            if (QFileInfo(path).isDir())
                QDir().mkpath(to);
            else
                QFile::copy(path, to);
        }
    }

    // A second call builds the new window before the old one is destroyed; references taken from
    // the earlier window are then no longer valid.
    frmOrganizer& Open(QSize screen = QSize(1024, 768))
    {
        frmOrganizer::Options options;
        options.screenSize = screen;
        window = std::make_unique<frmOrganizer>(options);
        window->Store().ProgramFolderPath = programs;
        return *window;
    }

    ProjectStore& Store() { return window->Store(); }
    ItemList& List() { return window->Store().lstFiles; }
    static QByteArray Read(const QString& path) { return cv::testing::ReadBytes(path); }

    ProjectStateRecord savedState;
    PreferencesRecord savedPreferences;
    std::shared_ptr<cv::MemorySettingsStore> settings;
    cv::FakePrompt prompt;
    cv::FakeClock clock;
    cv::FakeProcessLauncher launcher;
    FakeOrganizerPeers peers;
    QStringList errors;
    QStringList formBoxes;
    // Has to end in a slash: relative paths are appended to it directly.
    QString files;
    QString programs;
    // Declared last and so destroyed first, before the fakes above.
    std::unique_ptr<frmOrganizer> window;
};
