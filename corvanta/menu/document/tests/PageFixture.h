/*
 * Gives each test a private project on disk and a page wired to a fake host and an opener, and
 * puts the global state back afterwards. SetUp replaces the global project state, preferences and
 * font list, and TearDown restores the first two and empties the font lists. The folder helpers
 * build on the project state, so they give the test's own folders only once SetUp has set it.
 * Tests write page files with WritePage, open them through the opener and look at the page, the
 * host's call log and the captured reports.
 */
#pragma once

#include "ErrorReport.h"
#include "FakePageHost.h"
#include "FakePrompt.h"
#include "MenuPage.h"
#include "Module3.h"
#include "PageOpener.h"
#include "PageWriter.h"
#include "ProjectState.h"
#include "TestEnvironment.h"
#include "TestHelpers.h"
#include "mdlKNVLFonts.h"
#include "mdlRaredoFolders.h"
#include "mdlSettings.h"

#include <QDir>

#include <gtest/gtest.h>

#include <memory>

// A current project (number 1) in a fresh projects folder, an empty working
// folder, a fixed list of installed fonts, a fake prompt, captured error
// reports, and a page with a fake host.
class PageFixture : public ::testing::Test {
public:
    static QString Folder(qint32 kind) { return mdlRaredo::GetFolder(kind, CurrentProject); }
    static QString Working() { return cv::menu::MenuPage::WorkingFolder(); }
    static QString FrontPg() { return Folder(mdlRaredo::FrontPageFolderKind); }

protected:
    void SetUp() override
    {
        // The globals are saved before anything is changed, since TearDown has nothing else to
        // restore them from.
        savedState = ProjectState;
        savedPreferences = Preferences;
        ProjectState = ProjectStateRecord();
        // The projects folder must be set before any call to Folder or Working, or the removals
        // below would act on folders outside the test's own. The trailing slash is needed because
        // names are joined to folders directly.
        ProjectState.ProjectsFolder = cv::testing::MakeTempDir(QStringLiteral("projects")) + QLatin1Char('/');
        ProjectState.ProjectNumber = 1;
        QDir().mkpath(Folder(mdlRaredo::FilesFolderKind));
        QDir(Working()).removeRecursively();
        QDir(Folder(mdlRaredo::TempFolderKind)).removeRecursively();
        // Created after both removals, so neither can take it away again.
        QDir().mkpath(Working());
        Preferences.ImageQuickLoad = true;
        Preferences.VideoType = 0;
        // The separator also stands before the first name and after the last, so each name is
        // enclosed on both sides. The upper-case copy is derived from this list and must be
        // renewed whenever a test changes it.
        mdlKNVL::InstalledFonts = QStringLiteral("~@~Arial~@~Times New Roman~@~Courier New~@~");
        mdlKNVL::InstalledFontsUpper = mdlKNVL::InstalledFonts.toUpper();
        page = std::make_unique<cv::menu::MenuPage>();
        host = std::make_unique<cv::menu::FakePageHost>(*page);
        opener = std::make_unique<cv::menu::PageOpener>(*page, *host);
    }
    void TearDown() override
    {
        ProjectState = savedState;
        Preferences = savedPreferences;
        mdlKNVL::InstalledFonts.clear();
        mdlKNVL::InstalledFontsUpper.clear();
    }

    // A page folder of the current mode holding one page file.
    static void WritePage(const QString& folder, const QByteArray& text, const QString& name = QStringLiteral("Image.knvl"))
    {
        // The folder has to end in a slash, as the file name is simply appended to it.
        QDir().mkpath(folder);
        cv::testing::WriteBytes(folder + name, text);
    }
    static QByteArray Fixture(const QString& name) { return cv::testing::ReadBytes(cv::testing::DataPath(name)); }

    QString WriteText() { return cv::menu::PageWriter(*page).SaveFrontPageKNVL(QString(), true); }
    QStringList ReportedProcedures() const
    {
        // Procedures come in the order of the reports and repeat if one reported more than once.
        QStringList out;
        for (const cv::ErrorReport& r : reports.reports)
            out << r.procedure;
        return out;
    }

    ProjectStateRecord savedState;
    PreferencesRecord savedPreferences;
    cv::FakePrompt prompt;
    cv::testing::ReportCapture reports;
    // The declaration order matters: members are destroyed in reverse, so the opener and the host
    // go before the page they refer to.
    std::unique_ptr<cv::menu::MenuPage> page;
    std::unique_ptr<cv::menu::FakePageHost> host;
    std::unique_ptr<cv::menu::PageOpener> opener;
};
