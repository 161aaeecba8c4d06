/*
 * Gives an editor test a temporary project on disk, an in-memory settings store, a list that
 * collects reported errors, and an editor window wired to fake peers. SetUp replaces the global
 * ProjectState before it builds the window, and TearDown drops the window before it puts the
 * globals back. Tests place files below the files folder, drive the window and then look at the
 * fakes. Fixtures derived from this one call its SetUp and TearDown from their own overrides.
 */
#pragma once

#include "AtomicFile.h"
#include "ErrorReport.h"
#include "FakeColorChooser.h"
#include "FakePrompt.h"
#include "FakeSlideshowPeers.h"
#include "Module3.h"
#include "ProjectState.h"
#include "SettingsStore.h"
#include "SlideshowListView.h"
#include "TestEnvironment.h"
#include "frmSlideShow.h"
#include "mdlRaredoFolders.h"
#include "mdlSettings.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// A current project, the prompt faked, errors kept, and the editor window
// over fake peers.
class EditorFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedState = ProjectState;
        settings = std::make_shared<cv::MemorySettingsStore>();
        cv::SetSettingsStore(settings);
        // The reporter captures this, so TearDown has to clear it before the fixture is destroyed.
        cv::SetErrorReporter([this](const cv::ErrorReport& r) { errors << r.procedure + QLatin1Char(' ') + r.extra; });
        ProjectState = ProjectStateRecord();
        ProjectState.ProjectsFolder = cv::testing::MakeTempDir(QStringLiteral("projects")) + QLatin1Char('/');
        ProjectState.ProjectNumber = 1;
        // Used as a prefix: names are appended without a separator, so it has to end in a slash.
        files = mdlRaredo::GetFolder(mdlRaredo::FilesFolderKind, CurrentProject);
        QDir().mkpath(files + QStringLiteral("FILES00000001"));
        QDir().mkpath(Module3::GetDataFolder(1));
        window = std::make_unique<frmSlideShow>();
        window->SetOrganizer(&organizer);
        window->SetEngine(&engine);
    }
    void TearDown() override
    {
        // The window goes first, while the settings store, the reporter and the project state it
        // was built with are still in place.
        window.reset();
        cv::SetWriteFaultForTesting({});
        cv::SetErrorReporter({});
        cv::SetSettingsStore(nullptr);
        ProjectState = savedState;
    }
    QString InstallFixture(const QString& name)
    {
        const QString path = files + QStringLiteral("FILES00000001/") + name;
        cv::testing::WriteBytes(path, cv::testing::ReadBytes(QStringLiteral(CV_EDITOR_DATA_DIR "/reunion.cslid")));
        return path;
    }
    // Runs `act` on the modal window of type T once it shows.
    template<class T> static void WhenShown(std::function<void(T&)> act)
    {
        // A zero timer fires once an event loop runs, so call this before opening the modal
        // window, whose own loop then runs the action. If the active modal window is not a T,
        // nothing happens.
        QTimer::singleShot(0, [act] {
            if (auto* w = qobject_cast<T*>(QApplication::activeModalWidget()))
                act(*w);
        });
    }
    static void Grab(QWidget& w, const QString& name)
    {
        w.grab().save(cv::testing::TestHome() + QStringLiteral("/../") + name);
        w.grab().save(QStringLiteral("/tmp/") + name);
    }

    void AddPictureRow()
    {
        qint32 row = -1;
        window->AddPictureToSlideshow(QStringLiteral("FILES00000001\\a.jpg"), QStringLiteral("a"), -1, -1, 1500, 0, -1,
            QStringLiteral("0"), row, 0, QString(), 16777215, QStringLiteral("Arial"));
    }

    ProjectStateRecord savedState;
    std::shared_ptr<cv::MemorySettingsStore> settings;
    cv::FakePrompt prompt;
    FakeSlideshowOrganizer organizer;
    FakeSlideshowEngine engine;
    QStringList errors;
    QString files;
    std::unique_ptr<frmSlideShow> window;
};
