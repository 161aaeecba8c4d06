/*
 * Walks through the publish wizard and checks where each row of its option grid leads: to the burn
 * window, to a copy in a folder, or straight to closing with a flag set. The fixture makes a
 * sample account and puts a fake burn window in place, which records the calls it gets and the
 * state at each show. Tests call the click handlers directly and queue folder and prompt answers
 * before the step that asks for them. To act in the middle of a copy, a test installs a message
 * pump that calls back at every wait. The last test covers the publish command when no project is
 * open.
 */
#include "FakeBurnWindow.h"
#include "FakeFolderPicker.h"
#include "FakePrompt.h"
#include "Grid.h"
#include "MessagePump.h"
#include "ProjectState.h"
#include "PublishCommand.h"
#include "PublishFigures.h"
#include "PublishedSample.h"
#include "TestEnvironment.h"
#include "frmPackage.h"
#include "mdlRaredoDiscStaging.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Pictures of the pages for a person to look at, when CV_GRAB_DIR names a folder.
void Grab(QWidget& window, const QString& name)
{
    const QString folder = qEnvironmentVariable("CV_GRAB_DIR");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    window.grab().save(folder + "/" + name + ".png");
}

// A pump that runs a step of the test at each wait, as a user's click would
// arrive while the copy runs.
class ScriptedPump final : public cv::MessagePump {
public:
    // The current pump is remembered in the initializer list, before the body installs this one;
    // the other way round it would remember itself. The destructor puts the old pump back, so the
    // object must not outlive that one.
    explicit ScriptedPump(std::function<void(int)> step) : m_step(std::move(step)), m_previous(&cv::CurrentMessagePump())
    {
        cv::SetMessagePump(this);
    }
    ~ScriptedPump() override { cv::SetMessagePump(m_previous); }
    // Ignores the time asked for, so nothing really waits. The count is raised first, so the first
    // wait passes 1.
    void Wait(int) override { m_step(++m_waits); }

private:
    std::function<void(int)> m_step;
    cv::MessagePump* m_previous;
    int m_waits = 0;
};

class PublishWizard : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The fake must be in place before a wizard reaches its burn step. TearDown takes it out
        // again because it is a member that dies with the fixture.
        SetBurnWindowPeer(&burn);
        account = PublishedSample::MakeSampleAccount(cv::testing::MakeTempDir("wizard"));
    }
    void TearDown() override { SetBurnWindowPeer(nullptr); }

    // The caller owns the wizard. A test can thus still read Unloaded and the other results after
    // the wizard has closed itself.
    std::unique_ptr<frmPackage> Open()
    {
        auto w = std::make_unique<frmPackage>(
            AutoRunCollection::Folders {account.projectFolder, account.localDataFolder}, "Sample Project");
        w->show();
        return w;
    }
    static void Choose(frmPackage& w, int row)
    {
        // Rows are counted from 1 in these tests, as CurRow does, but from 0 in Qt's
        // setCurrentCell: row 2 becomes index 1. The selection has to come first, because Next
        // acts on the current row.
        w.grid->setCurrentCell(row - 1, 0);
        w.cmdNext_Click();
    }

    cv::FakePrompt prompt;
    FakeBurnWindow burn;
    PublishedSample::Account account;
};

TEST_F(PublishWizard, OpensOnTheAutoRunDiscAndStagesTheProject)
{
    auto w = Open();
    EXPECT_EQ(w->grid->CurRow(), 2);
    EXPECT_TRUE(w->cmdNext->isEnabled());
    EXPECT_TRUE(w->cmdBack->isEnabled());
    EXPECT_EQ(w->lblOptionTitle->text(), "Burn Auto-run CD/DVD-ROM");
    EXPECT_TRUE(w->lblDescription->text().contains("auto-play in Linux computers"));
    EXPECT_TRUE(w->lblNote->isVisibleTo(w.get()));
    EXPECT_FALSE(w->lblNoOptionSelected->isVisibleTo(w.get()));
    // The auto-run files belong in the staging folder derived from the local data folder. The
    // project folder must stay without them, which the two negative checks below confirm.
    const QString start = mdlRaredo::DiscStartFolder(account.localDataFolder);
    EXPECT_TRUE(QFileInfo(start + "Autorun.inf").isFile());
    EXPECT_TRUE(QFileInfo(start + "autorun.sh").isExecutable());
    EXPECT_FALSE(QFileInfo::exists(account.projectFolder + "Autorun.inf"));
    EXPECT_FALSE(QFileInfo::exists(account.projectFolder + "autorun.sh"));
    EXPECT_TRUE(QFileInfo(account.projectFolder + "Files/masteritems.cvx").size() > 0);
    Grab(*w, "publish-options");

    // Rows 1, 4 and 5 cannot be published: a notice replaces the title and description, and Next
    // is off. The row number is streamed into each check so that a failure names its row.
    for (int row : {1, 4, 5}) {
        w->grid->setCurrentCell(row - 1, 0);
        EXPECT_TRUE(w->lblNoOptionSelected->isVisibleTo(w.get())) << row;
        EXPECT_FALSE(w->lblOptionTitle->isVisibleTo(w.get())) << row;
        EXPECT_FALSE(w->lblDescription->isVisibleTo(w.get())) << row;
        EXPECT_FALSE(w->cmdNext->isEnabled()) << row;
    }
    // Index 8 is row 9. Coming from a row without an option, this also shows that Next is turned
    // on again.
    w->grid->setCurrentCell(8, 0);
    EXPECT_EQ(w->lblOptionTitle->text(), "Save Auto-run ISO file");
    EXPECT_TRUE(w->cmdNext->isEnabled());
}

TEST_F(PublishWizard, AutoRunAndIsoReachTheBurnWindow)
{
    struct Case {
        int row;
        bool iso;
        QString heading;
    };
    // Both rows lead to the same page and differ only in its heading and in the ISO flag given to
    // the burn window.
    for (const Case& c : {Case {2, false, "Burn Auto-run CD/DVD-ROM"}, Case {9, true, "Save Auto-run ISO file"}}) {
        auto w = Open();
        Choose(*w, c.row);
        EXPECT_FALSE(w->pctOption[0]->isHidden());
        EXPECT_EQ(w->lblTitle[7]->text(), c.heading);
        EXPECT_TRUE(w->cmdNext->isEnabled());
        EXPECT_TRUE(w->lblSpaceRequired->text().startsWith("Space Required: "));
        EXPECT_TRUE(w->pctIncludeReaders->isVisibleTo(w.get())); // the sample's text file wants the reader
        EXPECT_FALSE(w->pctIncludeMovies->isVisibleTo(w.get()));
        EXPECT_EQ(w->lblIncludeReaders->text(), "Text reader");
        Grab(*w, c.iso ? "publish-iso" : "publish-autorun");
        // The first Next, inside Choose, opened the page; this second one hands over to the burn
        // window and closes the wizard.
        w->cmdNext_Click();
        EXPECT_TRUE(w->Unloaded);
    }
    // Both passes report to the same fake, so shows[0] belongs to row 2 and shows[1] to row 9. The
    // assertion stops the test before a missing entry is indexed.
    ASSERT_EQ(burn.shows.size(), 2);
    // The first four calls are those of the first pass. Mode and content have to be set before
    // ShowModal, since the window is shown with whatever was set by then.
    EXPECT_EQ(burn.calls.mid(0, 4), (QStringList {"Initialize_stuff", "SetupISOMode", "WhatToBurn", "ShowModal"}));
    EXPECT_EQ(burn.shows[0].whatToBurn, 0);
    EXPECT_FALSE(burn.shows[0].isoMode);
    EXPECT_EQ(burn.shows[1].whatToBurn, 0);
    EXPECT_TRUE(burn.shows[1].isoMode);
    EXPECT_TRUE(burn.shows[0].files.contains("project.knvl"));
    EXPECT_TRUE(burn.shows[0].files.contains("Playdeck"));
    EXPECT_EQ(burn.shows[0].folders.size(), burn.shows[0].files.size());
    // includeMovies is true even though the movies panel was hidden on the page: having no movies
    // does not clear the flag.
    EXPECT_TRUE(burn.shows[0].includeMovies && burn.shows[0].includeReaders);
}

TEST_F(PublishWizard, VideoDvdClosesAndAsksTheMainWindow)
{
    auto w = Open();
    // Row 6 has no page of its own: the first Next closes the wizard and leaves BurnVideoDVD set,
    // without a call to the burn window.
    Choose(*w, 6);
    EXPECT_TRUE(w->BurnVideoDVD);
    EXPECT_TRUE(w->Unloaded);
    EXPECT_TRUE(burn.calls.isEmpty());

    auto other = Open();
    Choose(*other, 2);
    EXPECT_FALSE(other->BurnVideoDVD);
    // After one Back, Back stays disabled on the page.
    other->cmdBack_Click();
    EXPECT_FALSE(other->cmdBack->isEnabled());
    EXPECT_TRUE(other->cmdNext->isEnabled());
    // Choosing an option again does not turn Back on, unlike the picture page, which does so
    // itself.
    Choose(*other, 2);
    EXPECT_FALSE(other->cmdBack->isEnabled());
}

TEST_F(PublishWizard, SavesToAFolderAndCloses)
{
    cv::FakeFolderPicker picker;
    const QString dest = cv::testing::MakeTempDir("savedest");
    auto w = Open();
    // The button becomes Finish on this page and stays off until a valid destination is picked.
    Choose(*w, 3);
    EXPECT_EQ(w->cmdNext->text(), "&Finish");
    EXPECT_FALSE(w->cmdNext->isEnabled());
    EXPECT_TRUE(w->Label5->text().isEmpty());
    EXPECT_TRUE(w->Label16->text().isEmpty());
    EXPECT_EQ(w->txtProjectsFolder->text(), "Click the button to choose your destination");
    EXPECT_TRUE(w->pctAutorun->isVisibleTo(w.get()));

    // The project's own folder is no destination.
    picker.QueueAnswer(account.projectFolder + "Files");
    // The queued folder lies inside the project folder. It is refused with a prompt, and Finish
    // stays off.
    w->cmdBrowse_Click();
    EXPECT_EQ(prompt.Texts(), QStringList {"Path not valid."});
    EXPECT_FALSE(w->cmdNext->isEnabled());

    picker.QueueAnswer(dest);
    w->cmdBrowse_Click();
    // The picker's answer has no trailing slash; the wizard adds one.
    EXPECT_EQ(w->txtProjectsFolder->text(), dest + "/");
    EXPECT_EQ(w->Label5->text(), "Click \"Finish\" to send the project!");
    EXPECT_TRUE(w->cmdNext->isEnabled());
    EXPECT_TRUE(w->lblDestSpace->text().endsWith(" MB"));
    Grab(*w, "publish-save");

    // Unticking the player lowers the space required by its megabytes.
    const double all = w->Label6->property("Number").toDouble();
    // The check below also accepts an equal figure, so it fails only if unticking raises the space
    // required.
    w->chkAutorun->click();
    EXPECT_LE(w->Label6->property("Number").toDouble(), all);
    // Ticked again because the copy below is expected to contain the player.
    w->chkAutorun->click();

    w->cmdNext_Click();
    // last() is needed because the refusal of the first folder is still in the list of prompts.
    EXPECT_EQ(prompt.Texts().last(), "Project successfully sent!");
    EXPECT_TRUE(w->Unloaded);
    EXPECT_TRUE(QFileInfo(dest + "/PrjFiles/Playdeck").isExecutable());
    EXPECT_TRUE(QFileInfo(dest + "/project.knvl").isFile());
    EXPECT_TRUE(QFileInfo(dest + "/Readers/textreader").isFile());
}

TEST_F(PublishWizard, EscapeWhileSendingAsksAndNoGoesOn)
{
    cv::FakeFolderPicker picker;
    const QString dest = cv::testing::MakeTempDir("escdest");
    auto w = Open();
    Choose(*w, 3);
    picker.QueueAnswer(dest);
    w->cmdBrowse_Click();
    ASSERT_TRUE(w->cmdNext->isEnabled());

    // Answers are used up in order: the first Escape gets No, the second Yes.
    prompt.QueueAnswers({cv::PromptAnswer::No, cv::PromptAnswer::Yes});
    const auto escape = [&] {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(w.get(), &press);
    };
    // Installed only after the destination is chosen, so the count starts close to the copy. Wait
    // 1 does nothing, wait 2 sends the Escape answered with No, waits 3 and 4 pass, and wait 5
    // sends the one answered with Yes. Both keys arrive while cmdNext_Click is still running.
    ScriptedPump pump([&](int wait) {
        if (wait == 2) {
            escape(); // No: the copy goes on
            EXPECT_FALSE(w->Unloaded);
        } else if (wait == 5) {
            escape(); // Yes: it stops after this file
        }
    });
    w->cmdNext_Click();
    // The exact list also proves that no success message followed the stopped copy.
    EXPECT_EQ(prompt.Texts(), (QStringList {"Stop sending project?", "Stop sending project?"}));
    EXPECT_TRUE(w->Unloaded);
    EXPECT_FALSE(w->Sending);
    // A complete copy puts this file in the destination, so its absence shows that the copy ended
    // early.
    EXPECT_FALSE(QFileInfo::exists(dest + "/project.knvl"));
}

TEST_F(PublishWizard, MoviePageOffersOnlyPreparedMovies)
{
    const QString folder = account.projectFolder + "Files/FILES00000001/";
    QDir().mkpath(folder + "SlideShowMovies");
    // A movie belongs to a slideshow by its name: X.cslid plus ".svcd.mpg" is listed as a Super
    // Video CD for X. Y.cslid gets no movie and shows "(none)".
    ASSERT_TRUE(QFile::copy(CV_MOVIE_DATA_DIR "/movie.mpg", folder + "SlideShowMovies/X.cslid.svcd.mpg"));
    cv::testing::WriteBytes(folder + "X.cslid", "slides");
    cv::testing::WriteBytes(folder + "Y.cslid", "slides");
    auto w = Open();
    Choose(*w, 7);
    ASSERT_EQ(w->gridSlideshows->RowCount(), 2);
    EXPECT_EQ(w->Label12->text(), "Select your slideshow movie below and click \"Next\".");
    EXPECT_EQ(w->gridSlideshows->CellText(1, 2), "Super Video CD");
    EXPECT_EQ(w->gridSlideshows->CellText(2, 2), "(none)");
    // Y's row is 2 for CellText but 1 for item and setCurrentCell, which count from 0. Its grey
    // text goes with Next being off when it is selected.
    EXPECT_EQ(w->gridSlideshows->item(1, 1)->foreground().color(), QColor(150, 150, 150));
    w->gridSlideshows->setCurrentCell(1, 0);
    EXPECT_FALSE(w->cmdNext->isEnabled());
    w->gridSlideshows->setCurrentCell(0, 0);
    EXPECT_TRUE(w->cmdNext->isEnabled());
    Grab(*w, "publish-movie");
    w->cmdNext_Click();
    ASSERT_EQ(burn.shows.size(), 1);
    EXPECT_EQ(burn.shows[0].whatToBurn, 2);
    EXPECT_TRUE(burn.shows[0].videoFilename.endsWith("SlideShowMovies/X.cslid.svcd.mpg"));
}

TEST_F(PublishWizard, PicturePageCountsThePicturesAndAdvises)
{
    QDir().mkpath(account.projectFolder + "FrontPg");
    cv::testing::WriteBytes(account.projectFolder + "FrontPg/FrontPage.jpg", QByteArray(2 * 1024 * 1024, 'f'));
    auto w = Open();
    // Turned off by hand so that the later check proves the picture page itself turns Back on.
    w->cmdBack->setEnabled(false);
    Choose(*w, 8);
    EXPECT_EQ(w->lblPictures->text(), "8");
    EXPECT_TRUE(w->lblJPEGRecommendation->text().startsWith(
        "Although you may burn a DVD-ROM if you like, a CD-ROM will do fine with only 1 MB needed."));
    EXPECT_TRUE(w->cmdNext->isEnabled());
    EXPECT_TRUE(w->cmdBack->isEnabled());
    EXPECT_TRUE(w->chkIncludeFrontPage->isVisibleTo(w.get()));
    EXPECT_FALSE(w->chkIncludeFrontPage->isChecked());
    const QString advice = w->lblJPEGRecommendation->text();
    // Adds the 2 MB front page to pictures that needed 1 MB, giving 3 MB. The advice keeps the
    // figure from when the page opened and must not change.
    w->chkIncludeFrontPage->click();
    EXPECT_EQ(w->lblJPEGSpaceRequired->text(), "3 MB");
    EXPECT_EQ(w->lblJPEGRecommendation->text(), advice);
    Grab(*w, "publish-pictures");
    w->cmdNext_Click();
    ASSERT_EQ(burn.shows.size(), 1);
    EXPECT_EQ(burn.shows[0].whatToBurn, 5);
    // Still 8 with the front page ticked: it is passed on as a flag and not added to the list of
    // pictures.
    EXPECT_EQ(burn.shows[0].jpegFiles.size(), 8);
    EXPECT_TRUE(burn.shows[0].includeFrontPage);
}

TEST_F(PublishWizard, UntickingMoviesLowersTheSpaceButNotTheLists)
{
    const QString movies = account.projectFolder + "Files/FILES00000001/SlideShowMovies/";
    QDir().mkpath(movies);
    // Exactly 3 * 1024 * 1024 bytes. The check box shows this as 4 MB, while the space required
    // drops by the exact byte count when the box is unticked.
    cv::testing::WriteBytes(movies + "X.cslid.dvd.mpg", QByteArray(3 * 1024 * 1024, 'm'));
    auto w = Open();
    Choose(*w, 2);
    EXPECT_TRUE(w->pctIncludeMovies->isVisibleTo(w.get()));
    EXPECT_EQ(w->chkIncludeMovies->text(), "Include slideshow movie(s)    (4 MB)");
    const QStringList files = w->CDROMFiles();
    // A byte count taken while the movies are still included. The difference is worked out in
    // bytes and formatted afterwards, so rounding cannot disturb the comparison.
    const double all = w->Collection().SpaceNeeded;
    EXPECT_EQ(w->lblSpaceRequired->text(), "Space Required: " + PublishFigures::MegabytesText(all));
    w->chkIncludeMovies->click();
    EXPECT_EQ(w->lblSpaceRequired->text(), "Space Required: " + PublishFigures::MegabytesText(all - 3 * 1024 * 1024));
    // Unticking leaves the file list as it was; the choice is carried by IncludeMovies() alone, so
    // whoever uses the list has to look at both.
    EXPECT_EQ(w->CDROMFiles(), files);
    EXPECT_FALSE(w->IncludeMovies());
    // The readers panel sits under the movies panel, the space panel under both.
    EXPECT_EQ(w->pctIncludeReaders->y(), w->pctIncludeMovies->y() + w->pctIncludeMovies->height());
    EXPECT_GT(w->pctSpaceRequired->y(), w->pctIncludeReaders->y());
}

TEST(PublishCommand, NeedsAProject)
{
    cv::FakePrompt prompt;
    // ProjectState is shared by the whole program, so its number is put back at the end. The
    // checks use EXPECT, which goes on after a failure, so that line is still reached.
    const qint32 saved = ProjectState.ProjectNumber;
    ProjectState.ProjectNumber = -1;
    // Starts as true so that the final check shows the click clearing a leftover flag even when it
    // refuses to go on.
    PublishCommand::BurnVideoDVD = true;
    PublishCommand::pctPublish_Click(nullptr);
    EXPECT_EQ(prompt.Texts(), QStringList {"Please open or create a project first."});
    EXPECT_FALSE(PublishCommand::BurnVideoDVD);
    ProjectState.ProjectNumber = saved;
}

} // namespace
