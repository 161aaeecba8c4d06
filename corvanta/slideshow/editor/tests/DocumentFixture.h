/*
 * Prepares and restores the process-wide state a SlideshowDocument works with, so that a test
 * built on the fixture starts from a known project. SetUp swaps in an in-memory settings store, an
 * error reporter and a temporary projects folder, then builds the document and hands it plain
 * pointers to the fixture's fakes. TearDown undoes this once the document is gone. The helpers put
 * files into the project, open a slideshow, add a picture row and read list cells as text.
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
#include "SlideshowDocument.h"
#include "TestEnvironment.h"
#include "mdlRaredoFolders.h"
#include "mdlSettings.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <memory>

// A current project with an empty Files folder, the prompt and the colour
// chooser faked, errors kept, and a document over fake peers.
class DocumentFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both records are globals that outlive the test, so the old values are kept here and put
        // back by TearDown.
        savedState = ProjectState;
        savedPreferences = Preferences;
        settings = std::make_shared<cv::MemorySettingsStore>();
        cv::SetSettingsStore(settings);
        // The reporter captures this fixture, so TearDown has to remove it before the fixture
        // dies. The kept text starts with the procedure name, which tests match on.
        cv::SetErrorReporter([this](const cv::ErrorReport& r) {
            errors << r.procedure + QLatin1Char(' ') + r.description + QLatin1Char(' ') + r.extra;
        });
        ProjectState = ProjectStateRecord();
        ProjectState.ProjectsFolder = cv::testing::MakeTempDir(QStringLiteral("projects")) + QLatin1Char('/');
        ProjectState.ProjectNumber = 1;
        // Asked for only after the project record is filled in, since it is the current project's
        // folder.
        files = mdlRaredo::GetFolder(mdlRaredo::FilesFolderKind, CurrentProject);
        QDir().mkpath(files);
        QDir().mkpath(Module3::GetDataFolder(1));
        doc = std::make_unique<SlideshowDocument>();
        doc->organizer = &organizer;
        doc->dialogs = &dialogs;
        doc->engine = &engine;
    }
    void TearDown() override
    {
        // The document goes first, while the fakes it points to are still alive.
        doc.reset();
        cv::SetWriteFaultForTesting({});
        cv::SetErrorReporter({});
        cv::SetSettingsStore(nullptr);
        ProjectState = savedState;
        Preferences = savedPreferences;
    }

    static void Write(const QString& path, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        cv::testing::WriteBytes(path, bytes);
    }
    // Copies a fixture of tests/data into a project folder.
    QString Install(const QString& fixture, const QString& folder, const QString& name)
    {
        const QString path = files + folder + QLatin1Char('/') + name;
        Write(path, cv::testing::ReadBytes(cv::testing::DataPath(fixture)));
        return path;
    }
    void Open(const QString& folder, const QString& name)
    {
        doc->SlideshowFolder = folder;
        doc->SlideshowFileName = name;
        doc->LoadSlideshow();
    }
    // A picture row as the organizer adds one.
    void AddPicture(const QString& name, const QString& title = QStringLiteral("t"))
    {
        // A row of -1 asks for a new row, and -1 seconds leaves the slide on the slideshow's
        // default time.
        qint32 row = -1;
        doc->AddPictureToSlideshow(name, title, -1, -1, 1500, 0, -1, QStringLiteral("0"), row, 0, QString(), 16777215,
            QStringLiteral("Arial"));
    }
    QString Slide(int row, const char* key) const { return doc->SlideCell(row, QString::fromLatin1(key)); }
    QString Song(int row, const char* key) const { return doc->MusicCell(row, QString::fromLatin1(key)); }

    ProjectStateRecord savedState;
    PreferencesRecord savedPreferences;
    std::shared_ptr<cv::MemorySettingsStore> settings;
    cv::FakePrompt prompt;
    cv::FakeColorChooser colours;
    FakeSlideshowOrganizer organizer;
    FakeSlideshowDialogs dialogs;
    FakeSlideshowEngine engine;
    QStringList errors;
    QString files;
    std::unique_ptr<SlideshowDocument> doc;
};
