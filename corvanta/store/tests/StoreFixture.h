/*
 * Gives store tests a throwaway project and puts the process-wide state back afterwards. SetUp
 * saves the global ProjectState and Preferences, fills in fresh ones, makes the folders on disk
 * and then builds the store on the fake host; TearDown starts with the store and ends with the
 * saved globals. Tests prepare the disk with the file helpers, act on the store, then look at the
 * fakes, the kept error texts and the files.
 */
#pragma once

#include "AtomicFile.h"
#include "ErrorReport.h"
#include "FakeClock.h"
#include "FakeProcessLauncher.h"
#include "FakePrompt.h"
#include "FakeStoreHost.h"
#include "FileSystem.h"
#include "Module3.h"
#include "ProjectState.h"
#include "ProjectStore.h"
#include "SettingsStore.h"
#include "TestEnvironment.h"
#include "mdlFileFormat.h"
#include "mdlRaredoFolders.h"
#include "mdlSettings.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <memory>

// A current project with an empty Files folder, an empty settings store,
// the prompt, clock and launcher faked, errors kept, and a store over it.
class StoreFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedState = ProjectState;
        savedPreferences = Preferences;
        settings = std::make_shared<cv::MemorySettingsStore>();
        cv::SetSettingsStore(settings);
        // The reporter captures this, so TearDown has to take it out before the fixture is
        // destroyed. A report is kept as its procedure, a blank and its extra text.
        cv::SetErrorReporter([this](const cv::ErrorReport& r) { errors << r.procedure + QLatin1Char(' ') + r.extra; });
        ProjectState = ProjectStateRecord();
        ProjectState.ProjectsFolder = cv::testing::MakeTempDir(QStringLiteral("projects")) + QLatin1Char('/');
        ProjectState.ProjectNumber = 1;
        Preferences = PreferencesRecord();
        Preferences.ProjectCapacityMB = 650;
        // Asked for once the project's folder and number stand in ProjectState. Folder and
        // MakeFolder append a key directly, so the path has to end in a slash.
        files = mdlRaredo::GetFolder(mdlRaredo::FilesFolderKind, CurrentProject);
        QDir().mkpath(files);
        QDir().mkpath(Module3::GetDataFolder(1));
        programs = cv::testing::MakeTempDir(QStringLiteral("programs")) + QLatin1Char('/');
        store = std::make_unique<ProjectStore>(host);
        store->FolderPath = files;
        store->ProgramFolderPath = programs;
    }
    void TearDown() override
    {
        // The store goes first, while the host, settings and reporter it was working with are
        // still in place.
        store.reset();
        cv::SetWriteFaultForTesting({});
        cv::SetErrorReporter({});
        cv::SetSettingsStore(nullptr);
        ProjectState = savedState;
        Preferences = savedPreferences;
    }

    QString Folder(const QString& key) const { return files + key + QLatin1Char('/'); }
    void MakeFolder(const QString& key) const { QDir().mkpath(files + key); }
    static void Write(const QString& path, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        cv::testing::WriteBytes(path, bytes);
    }
    static void WritePicture(const QString& path, int w = 40, int h = 30)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(QColor(90, 140, 60));
        // ASSERT_TRUE leaves just this helper when the save fails; the calling test is marked
        // failed but runs on.
        ASSERT_TRUE(image.save(path, "JPG"));
    }
    static QByteArray Read(const QString& path) { return cv::testing::ReadBytes(path); }

    // Record texts with CR LF lines from lines given with "\n".
    static QByteArray CrLf(const char* text)
    {
        QByteArray b(text);
        // Meant for bare LF: a text that already has CR LF would get a second CR, "a\r\nb" turning
        // into "a\r\r\nb".
        b.replace("\n", "\r\n");
        return b;
    }

    ProjectStateRecord savedState;
    PreferencesRecord savedPreferences;
    std::shared_ptr<cv::MemorySettingsStore> settings;
    cv::FakePrompt prompt;
    cv::FakeClock clock;
    cv::FakeProcessLauncher launcher;
    FakeStoreHost host;
    QStringList errors;
    QString files;
    QString programs;
    std::unique_ptr<ProjectStore> store;
};
