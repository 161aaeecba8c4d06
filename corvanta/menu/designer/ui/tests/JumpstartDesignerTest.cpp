// A menu built from a shipped jump-start template opened in the designer from
// Temp, and saved into the project only when the user saves.
#include "DesignerOpener.h"
#include "FakePrompt.h"
#include "FileSystem.h"
#include "JumpstartBuilder.h"
#include "MenuPage.h"
#include "ProjectState.h"
#include "SettingsStore.h"
#include "TestEnvironment.h"
#include "TestHelpers.h"
#include "mdiFrontPage.h"
#include "mdlFileFormat.h"
#include "mdlKNVL.h"
#include "mdlKNVLFonts.h"
#include "mdlRaredoFolders.h"
#include "mdlSettings.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

using namespace cv::menu;

// Follows one menu through the whole path: the builder writes it to Temp, the designer opens it
// from there, and Save writes it to the front page folder. Image.knvl is looked for in that folder
// after the build and after the opening, and must be absent both times, so that only Save can have
// put it there.
TEST(JumpstartDesigner, BuiltMenuOpensFromTempAndSavesIntoTheProject)
{
    // No fixture restores the globals here, so the test keeps copies and puts them back itself at
    // the end.
    const ProjectStateRecord savedState = ProjectState;
    const PreferencesRecord savedPreferences = Preferences;
    ProjectState = ProjectStateRecord();
    ProjectState.ProjectsFolder = cv::testing::MakeTempDir(QStringLiteral("projects")) + QLatin1Char('/');
    ProjectState.ProjectNumber = 1;
    ProjectState.ProjectTitle = "The Sample Family";
    const QString files = mdlRaredo::GetFolder(mdlRaredo::FilesFolderKind, CurrentProject);
    // The picture has to be on disk before the build, because the choices below name it by path.
    QDir().mkpath(files + "FILES00000001");
    QImage photo(800, 600, QImage::Format_RGB32);
    photo.fill(QColor(180, 120, 60));
    ASSERT_TRUE(photo.save(files + "FILES00000001/wedding.jpg"));
    Preferences.ImageQuickLoad = true;
    // A fixed list in the delimited form, with its upper-case twin kept in step, makes the test
    // independent of the fonts installed on the machine.
    mdlKNVL::InstalledFonts = QStringLiteral("~@~Arial~@~Times New Roman~@~");
    mdlKNVL::InstalledFontsUpper = mdlKNVL::InstalledFonts.toUpper();
    // Settings are kept in memory for the test, so the user's stored ones are neither read nor
    // changed.
    cv::SetSettingsStore(std::make_shared<cv::MemorySettingsStore>());
    cv::FakePrompt prompt;

    JumpstartChoices c;
    // The macro must expand to a string literal, as it is joined to the rest of the path at
    // compile time.
    c.templateFolder = QStringLiteral(CV_SHIPPED_JUMPSTARTS "/Classic Blue/");
    c.picturePath = files + "FILES00000001/wedding.jpg";
    c.title = "The Sample Family";
    c.credits = "Compiled by Ann";
    JumpstartArguments args;
    args.sourceProgram = "FTM";
    args.dataFile = "FILES00000001/tree.ftw";
    args.scrapbookFolder = "FILES00000001";
    // Each button ticked here needs its own data: the two tags are worked out from args, and the
    // e-mail button takes emailText. The saved page is later searched for three function lines.
    c.familyFile = c.scrapbook = c.email = true;
    c.familyFileTag = JumpstartFamilyFileTag(args);
    c.scrapbookTag = JumpstartScrapbookTag(args);
    c.emailText = "ann@example.org";
    JumpstartBuilder builder;
    ASSERT_TRUE(builder.JumpstartTheMenu(c, args));
    const QString frontPg = mdlRaredo::GetFolder(mdlRaredo::FrontPageFolderKind, CurrentProject);
    EXPECT_FALSE(cv::fs::IsFile(frontPg + "Image.knvl"));

    ASSERT_TRUE(OpenImageDesigner(0, true));
    mdiFrontPage* w = mdiFrontPage::Current();
    ASSERT_NE(w, nullptr);
    // Lets pending paint and layout events run, so that the screenshot shows the finished window.
    QApplication::processEvents();
    const QString shots = QDir::tempPath() + "/corvanta-screenshots/";
    QDir().mkpath(shots);
    w->grab().save(shots + "menu-jumpstart-designer.png");
    EXPECT_FALSE(cv::fs::IsFile(frontPg + "Image.knvl"));
    w->pctSave_Click();
    const QString saved = mdlFileFormat::LoadFile(frontPg + "Image.knvl");
    EXPECT_TRUE(saved.contains("The Sample Family"));
    EXPECT_TRUE(saved.contains("function &{3}&"));
    EXPECT_TRUE(saved.contains("function &{2}&"));
    EXPECT_TRUE(saved.contains("function &{7}&"));
    // Read back from the project folder, so the copy shows the picture that belongs to the saved
    // page.
    QImage(frontPg + "FrontPage.jpg").save(shots + "menu-jumpstart-saved.png");
    w->close();
    QApplication::processEvents();
    // Qt holds deferred deletions back until control returns to an event loop, and a plain test
    // has none. They are delivered here so that a window waiting for deletion goes before the
    // project state is put back.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ProjectState = savedState;
    Preferences = savedPreferences;
    cv::SetSettingsStore(nullptr);
}

// Drives the Getting Started path without its dialogs: two hooks on the window answer in their
// place, and the modes asked for are recorded. The hooks have to be set before Load, which is
// where they are called.
TEST(JumpstartDesigner, GettingStartedFromTheTemplateLibraryCopiesTheTemplateIn)
{
    const ProjectStateRecord savedState = ProjectState;
    ProjectState = ProjectStateRecord();
    ProjectState.ProjectsFolder = cv::testing::MakeTempDir(QStringLiteral("projects")) + QLatin1Char('/');
    ProjectState.ProjectNumber = 1;
    QDir().mkpath(mdlRaredo::GetFolder(mdlRaredo::FilesFolderKind, CurrentProject));
    QDir().mkpath(MenuPage::WorkingFolder()); // made at the first run
    cv::SetSettingsStore(std::make_shared<cv::MemorySettingsStore>());
    cv::FakePrompt prompt;
    QList<int> modes;
    {
        // Held in an inner scope, so that the window is destroyed while the test's project state
        // and settings are still in place.
        auto w = std::make_unique<mdiFrontPage>(0);
        w->showGettingStarted = [] { return 1; }; // the template library
        w->copyDialog = [&modes](int mode) {
            modes << mode;
            return QStringLiteral(CV_SHIPPED_JUMPSTARTS "/../Templates/Evening Blue.fim");
        };
        w->page.DontPaintMe = true;
        EXPECT_TRUE(w->Load());
        // Exactly one call with mode 2 is expected. On failure the prompts shown are printed, as
        // they may tell why the load stopped.
        EXPECT_EQ(modes, QList<int> {2}) << prompt.Texts().join("|").toStdString();
        // The template brings three buttons, so a count of three shows that its content reached
        // the page.
        EXPECT_EQ(w->page.PaintButtonsOrder.size(), 3);
        w->page.CancelDesignerOpen = true;
        w->close();
        QApplication::processEvents();
    }
    ProjectState = savedState;
    cv::SetSettingsStore(nullptr);
}
