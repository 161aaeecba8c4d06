/*
 * Drives the import window against real files in a temporary folder, with prompts and process
 * launches faked. The window tests show the window and then call Timer1_Timer themselves, so the
 * whole import happens inside that call and its results can be checked on the next line. Anything
 * that must happen during the run is done from the statusShown hook. The last test checks the
 * timers of MainWindowImports on a fake clock.
 */
#include "FakeClock.h"
#include "FakeProcessLauncher.h"
#include "FakePrompt.h"
#include "FileSystem.h"
#include "MainWindowImports.h"
#include "Module3.h"
#include "SettingsStore.h"
#include "TestEnvironment.h"
#include "frmGenericImport.h"

#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

using cv::testing::WriteBytes;

namespace {

// Builds one object of the import format. Obj("P", Fld("id", "1")) gives three lines, each ended
// by CR LF: "!~{P", then a tab and "id &{1}&", then "P}~!". Objects nest by passing one as the
// body of another.
QString Obj(const QString& name, const QString& body)
{
    return "!~{" + name + "\r\n" + body + name + "}~!\r\n";
}

QString Fld(const QString& name, const QString& value)
{
    return "\t" + name + " &{" + value + "}&\r\n";
}

class GenericImportWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        cv::SetSettingsStore(nullptr);
        cv::fs::MakeFolders(project + "Files");
        // Saving a grabbed picture does not create its folder, so the folder is made beforehand.
        QDir().mkpath(QStringLiteral(CV_GRAB_DIR));
        // One letter in place of a real picture is enough, because Make swaps the thumbnail maker
        // for an empty function.
        WriteBytes(dir + "a.jpg", "a");
        WriteBytes(dir + "b.jpg", "b");
    }

    // A file of two people with a picture each; extra goes into MEDIA.
    void WriteImport(const QString& extraMedia = QString())
    {
        // People point to their pictures by id: Ames to 1 and Byrd to 2. The extra media come
        // after these two, so a test can add a missing file or clashing ids without disturbing
        // them.
        WriteBytes(importFile,
            (Obj("GENERAL", Fld("WhichProgram", "Family Tree Deluxe"))
                + Obj("MEDIA",
                    Obj("MEDIAFILE", Fld("id", "1") + Fld("filename", dir + "a.jpg"))
                        + Obj("MEDIAFILE", Fld("id", "2") + Fld("filename", dir + "b.jpg")) + extraMedia)
                + Obj("PEOPLE",
                    Obj("P", Fld("RaredoName", "Ames") + Fld("GivenName", "Ann") + Fld("Media", "1"))
                        + Obj("P", Fld("RaredoName", "Byrd") + Fld("Media", "2"))))
                .toUtf8());
    }

    std::unique_ptr<frmGenericImport> Make()
    {
        auto w = std::make_unique<frmGenericImport>(nullptr, project);
        w->importFilename = importFile;
        w->createThumbnail = [](const QString&) {};
        return w;
    }

    // Declared first because project and importFile are built from it, and members are initialised
    // in order of declaration.
    QString dir = cv::testing::MakeTempDir(QStringLiteral("cvwindow")) + "/";
    QString project = dir + "KVP00001/";
    QString importFile = dir + "family.cvimport";
    // Each test gets a fresh fixture, so the list of prompts starts out empty.
    cv::FakePrompt prompt;
    cv::FakeProcessLauncher launcher;
};

TEST_F(GenericImportWindow, ShowsItsProgressThenOk)
{
    WriteImport();
    auto w = Make();
    EXPECT_EQ(w->windowTitle(), "Import");
    EXPECT_EQ(w->cmdCancel->text(), "&Cancel");
    w->show();
    bool grabbed = false;
    // Looks at the window in the middle of the import. The flag keeps this to the first matching
    // status and later proves that the status came by at all.
    w->statusShown = [&](const QString& status) {
        if (status == "Reading people data" && !grabbed) {
            grabbed = true;
            w->grab().save(QStringLiteral(CV_GRAB_DIR "/generic-import-running.png"));
            EXPECT_TRUE(w->lblProgram->isVisible());
            EXPECT_EQ(w->lblProgram->text(), "Family Tree Deluxe");
        }
    };
    // Called directly instead of waiting for the tick that show has armed; the method switches
    // that timer off.
    w->Timer1_Timer();
    w->grab().save(QStringLiteral(CV_GRAB_DIR "/generic-import-finished.png"));

    EXPECT_TRUE(grabbed);
    EXPECT_EQ(w->lblStatus->text(), "Finished");
    EXPECT_EQ(w->cmdCancel->text(), "&OK");
    EXPECT_FALSE(w->picError->isVisible());
    EXPECT_TRUE(w->jumpstartData.startsWith("JumpstartDescription &{Family Tree Deluxe}&"));
    EXPECT_TRUE(cv::fs::IsFile(project + "reload.txt"));

    // OK (or Esc) hides the window for its caller.
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(w.get(), &esc);
    EXPECT_FALSE(w->isVisible());
    // Escape after the end acts as OK, so no cancel question may have been asked.
    EXPECT_TRUE(prompt.Requests().isEmpty());
}

TEST_F(GenericImportWindow, FailureIsShownInTheErrorPane)
{
    // The two ids differ only in case, and the import is expected to fail on them with error 457.
    WriteImport(Obj("MEDIAFILE", Fld("id", "A7") + Fld("filename", dir + "a.jpg"))
        + Obj("MEDIAFILE", Fld("id", "a7") + Fld("filename", dir + "b.jpg")));
    auto w = Make();
    w->show();
    w->Timer1_Timer();
    w->grab().save(QStringLiteral(CV_GRAB_DIR "/generic-import-failed.png"));
    EXPECT_TRUE(w->picError->isVisible());
    EXPECT_TRUE(w->lblError->text().endsWith("(error 457)"));
    EXPECT_EQ(w->cmdCancel->text(), "&OK");
    EXPECT_TRUE(w->jumpstartData.isEmpty());
}

TEST_F(GenericImportWindow, MissingFilesOfferTheirDetails)
{
    // This picture was never written to disk. The import still runs to its end and reports the one
    // missing file in the error pane.
    WriteImport(Obj("MEDIAFILE", Fld("id", "3") + Fld("filename", dir + "gone.jpg")));
    auto w = Make();
    w->show();
    w->Timer1_Timer();
    w->grab().save(QStringLiteral(CV_GRAB_DIR "/generic-import-not-found.png"));
    EXPECT_EQ(w->lblError->text(), "1 file not found   Click here to view details");
    w->lblError_Click();
    EXPECT_TRUE(cv::fs::IsFile(Module3::GetDataFolder(1) + "CVImport_error.txt"));
}

TEST_F(GenericImportWindow, CancelAmongThePeopleStopsTheImport)
{
    WriteImport();
    auto w = Make();
    w->show();
    // Queued before the run, since the question is asked and answered inside the Timer1_Timer
    // call.
    prompt.QueueAnswer(cv::PromptAnswer::Yes);
    w->statusShown = [&](const QString& status) {
        // The check for earlier prompts makes this click only once, even if the same status is
        // reported again.
        if (status == "Reading people data" && w->cmdCancel->text() == "&Cancel" && prompt.Requests().isEmpty())
            w->cmdCancel->click();
    };
    w->Timer1_Timer();
    ASSERT_EQ(prompt.Requests().size(), 1);
    EXPECT_EQ(prompt.Requests()[0].text, "Cancel the import?");
    EXPECT_EQ(prompt.Requests()[0].title, "Cancel?");
    EXPECT_EQ(w->lblError->text(), "Cancelled by user (error 50)");
    // A cancelled import still leaves reload.txt behind, but hands back no jumpstart data.
    EXPECT_TRUE(cv::fs::IsFile(project + "reload.txt"));
    EXPECT_TRUE(w->jumpstartData.isEmpty());
}

TEST(MainWindowImportsTest, StartsTheHandOffAndUpdateTicks)
{
    cv::FakeClock clock;
    cv::FakePrompt prompt;
    cv::FakeProcessLauncher launcher;
    QWidget mainWindow;
    MainWindowImports imports(&mainWindow, QString());
    imports.Start();
    // Two hand-off ticks and the one for the update check. The 5000 ms that follow cover five
    // one-second ticks but stay short of the minute tick.
    EXPECT_EQ(clock.ActiveTimerCount(), 3);
    clock.Advance(5000); // nothing handed over: nothing happens
    EXPECT_TRUE(prompt.Requests().isEmpty());
    EXPECT_TRUE(imports.Imports().CommandLineSeen);
}

} // namespace
