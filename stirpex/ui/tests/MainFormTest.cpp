/*
 * Runs the main window as a user would, from start-up through opening files, moving between
 * individuals, quick help and links, and checks titles, status texts, prompts and stored settings.
 * The environment gives each test an empty ini file, records message boxes and links, and hands
 * modal dialogs to a replaceable handler. Where a test needs a second program start, it closes the
 * form, drops the cached options and ini file, and builds another form that has only the disk to
 * read from.
 */
#include "FeaturesPage.h"
#include "FtmFileWriter.h"
#include "LinkLabel.h"
#include "MailingListsPage.h"
#include "QuickHelpEntries.h"
#include "TInitHelpDialog.h"
#include "TMainForm.h"
#include "TSplashScreen.h"
#include "TextHelpers.h"
#include "ViewerTestEnvironment.h"
#include "WABSCollection.h"
#include "WFamPanel.h"
#include "WGenPanel.h"
#include "WIndPanel.h"
#include "WIndScrollLite.h"
#include "WNavigator.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLocale>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace {

// The whole title while no file is open. An open file adds " - " and its path, so comparing with
// the bare caption also proves that no file name is left behind.
const QString kCaption = QStringLiteral("Brackwater Stirpex Lite 1.09");

// Holds the environment and the list of quick help titles. Forms are locals of the tests, so they
// are destroyed before the environment takes its hooks away.
class MainForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The expected counts carry a comma between thousands, as in "1,234", which depends on the
        // default locale, so it is set before a form exists.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // Quick help titles, to see which were shown.
        env.OnDialog = [this](QDialog& dialog) {
            // Dialogs of other kinds fall through unrecorded and are accepted too, whereas the
            // environment without a handler would reject them.
            if (auto* help = qobject_cast<TInitHelpDialog*>(&dialog))
                helpShown << help->lblTitle->text();
            return static_cast<int>(QDialog::Accepted);
        };
    }
    // The default locale belongs to the whole process, so it is put back for tests that run
    // afterwards.
    void TearDown() override { QLocale::setDefault(QLocale::system()); }

    ViewerTestEnvironment env;
    // Grows over all forms of one test, in the order shown. A test that starts the program twice
    // has to clear it in between.
    QStringList helpShown;
};

} // namespace

TEST_F(MainForm, OpensTheCommandLineFileAndCountsItsRecords)
{
    // More than 999 people, so that the status text has to show the thousands separator.
    const QString path = PeopleFile(1234);
    TMainForm form;
    form.StartUp(path);
    EXPECT_EQ(form.CurrentFile(), path);
    EXPECT_EQ(form.windowTitle(), kCaption + QStringLiteral(" - ") + path);
    // PeopleFile writes INDI records only, so panel 1 carries the count and panels 2 to 4 show
    // zero, not blank, while a file is open.
    EXPECT_EQ(form.StatusText(1), QStringLiteral("I: 1,234"));
    EXPECT_EQ(form.StatusText(2), QStringLiteral("F: 0"));
    EXPECT_EQ(form.StatusText(3), QStringLiteral("N: 0"));
    EXPECT_EQ(form.StatusText(4), QStringLiteral("S: 0"));
    EXPECT_EQ(form.StatusText(0), QString());
    EXPECT_EQ(form.IndScrollLite->CurrentIndividual(), 1);
    EXPECT_TRUE(form.actToolBarQuickFind->isEnabled());
    // Opening it again does nothing.
    EXPECT_TRUE(form.OpenFile(path));
    form.close();
}

TEST_F(MainForm, AMissingFileShowsItsMessageAndChangesNothing)
{
    const QString path = PeopleFile(3);
    TMainForm form;
    form.StartUp(path);
    // The folder exists but nothing is written under this name, so the open fails on the file
    // alone.
    const QString missing = cv::testing::TestHome() + QStringLiteral("/nowhere.ged");
    EXPECT_FALSE(form.OpenFile(missing));
    EXPECT_EQ(env.PromptsWith(QStringLiteral("does not exist")),
        QStringList {
            QStringLiteral("The file: ") + missing + QStringLiteral("\ndoes not exist.  Please select another file.")});
    // A missing file is turned down while the old one stays open. A file that exists but cannot be
    // read costs the user the open file, as the next test shows.
    EXPECT_EQ(form.CurrentFile(), path);
    EXPECT_EQ(form.StatusText(1), QStringLiteral("I: 3"));
    form.close();
}

TEST_F(MainForm, AFailedOrCancelledReadLeavesNoFileOpen)
{
    TMainForm form;
    form.StartUp(PeopleFile(20));
    // Stops here if the first file did not open, because the checks below mean something only when
    // there was a file to lose.
    ASSERT_EQ(form.StatusText(1), QStringLiteral("I: 20"));

    // Cancelled while reading: no message of its own.
    const QString big = PeopleFile(3000, QStringLiteral("big.ged"));
    // The hook runs when the reading lets pending messages through, so the cancel request arrives
    // in the middle of the work, as a click on Cancel would.
    sx::SetPendingMessagesHook([] { sx::SetCancelRequested(true); });
    const int promptsBefore = static_cast<int>(env.prompt.Requests().size());
    EXPECT_FALSE(form.OpenFile(big));
    // Without this the hook would cancel again when the same file is opened at the end of the
    // test.
    sx::UseQtForPendingMessages();
    EXPECT_EQ(env.prompt.Requests().size(), promptsBefore);
    // The 20 people opened first are gone as well: a cancelled read does not bring back the file
    // before it.
    EXPECT_EQ(form.windowTitle(), kCaption);
    EXPECT_EQ(form.CurrentFile(), QString());
    EXPECT_EQ(form.Collection(), nullptr);
    // Without a file the four count panels are blank, which differs from the "F: 0" of an open
    // file without families.
    for (int p = 1; p <= 4; ++p)
        EXPECT_EQ(form.StatusText(p), QString()) << p;
    EXPECT_FALSE(form.actToolBarQuickFind->isEnabled());
    // The window has to be usable again after the cancelled read, or the user could not go on.
    EXPECT_TRUE(form.PanMiddle->isEnabled());

    // A file no reader knows: the factory's text.
    const QString unknown = cv::testing::MakeTempDir() + QStringLiteral("/notes.txt");
    cv::testing::WriteBytes(unknown, "hello");
    EXPECT_FALSE(form.OpenFile(unknown));
    EXPECT_EQ(env.PromptsWith(QStringLiteral("Unknown file format")).size(), 1);
    EXPECT_EQ(form.windowTitle(), kCaption);

    // And a good one opens again after both.
    EXPECT_TRUE(form.OpenFile(big));
    EXPECT_EQ(form.StatusText(1), QStringLiteral("I: 3,000"));
    form.close();
}

// A damaged Raredo Tree Maker file is shown as far as it can be read, and
// the user is told; another program's file named .ftw is refused.
TEST_F(MainForm, ADamagedRaredoTreeMakerFileIsShownWithItsDamageNamed)
{
    const QString dir = cv::testing::MakeTempDir();
    ftmtest::FtmFileBuilder family;
    family.people = {ftmtest::Named(QStringLiteral("Ann Lee"))};
    // The whole file is written first, then its bytes are cut in half, so the damaged file has a
    // real beginning and only its end is missing.
    ASSERT_TRUE(family.Write(dir + QStringLiteral("/whole.ftw")));
    const QString damaged = dir + QStringLiteral("/half.ftw");
    cv::testing::WriteBytes(damaged, ftmtest::CutInHalf(cv::testing::ReadBytes(dir + QStringLiteral("/whole.ftw"))));
    const QString letter = dir + QStringLiteral("/letter.ftw");
    // Rich text under the .ftw name: the ending alone must not be enough to take a file for a
    // family file.
    cv::testing::WriteBytes(letter, "{\\rtf1\\ansi Dear all\\par}");

    TMainForm form;
    form.StartUp(damaged);
    // Damage does not count as failure: the file becomes the current one and its path goes into
    // the title, with one message beside it.
    EXPECT_EQ(form.CurrentFile(), damaged);
    EXPECT_EQ(form.windowTitle(), kCaption + QStringLiteral(" - ") + damaged);
    EXPECT_EQ(env.PromptsWith(QStringLiteral("is damaged")),
        QStringList {QStringLiteral("The Raredo Tree Maker file ") + damaged
            + QStringLiteral(" is damaged: it is cut short or its layout is broken. What could be read of it is "
                             "shown.")});

    EXPECT_FALSE(form.OpenFile(letter));
    EXPECT_EQ(env.PromptsWith(QStringLiteral("is not a Raredo Tree Maker file")),
        QStringList {QStringLiteral("The file ") + letter + QStringLiteral(" is not a Raredo Tree Maker file.")});
    // The refused file also closes the damaged one that was open before it.
    EXPECT_EQ(form.CurrentFile(), QString());
    EXPECT_EQ(form.windowTitle(), kCaption);
    form.close();
}

TEST_F(MainForm, AnEmptyIniStartsMaximisedAndWelcomesOnce)
{
    {
        // The inner scope destroys the first form before the options are dropped below, so that it
        // cannot touch those of the second start.
        TMainForm form;
        form.StartUp(QString());
        EXPECT_TRUE(form.windowState() & Qt::WindowMaximized);
        EXPECT_EQ(form.TCMain->currentIndex(), 0);
        // Only the welcome appears, because no file was opened. With a file the General tab's help
        // follows it, as QuickHelpPerTabAndTheStopBox expects.
        EXPECT_EQ(helpShown, QStringList {QStringLiteral("Welcome to Stirpex Lite")});
        // Never checked before: the update question comes, answered No.
        EXPECT_EQ(env.PromptsWith(QStringLiteral("check for updates and news")).size(), 1);
        EXPECT_EQ(env.PromptsWith(QStringLiteral("default viewer of GEDCOM files")).size(), 1);
        form.close();
    }
    // Stands for ending the program: both the cached options and the loaded ini file go, so the
    // next form sees only what was written to disk.
    WOptions::Forget();
    sx::FreeIniFile();
    helpShown.clear();
    env.prompt.Clear();
    TMainForm again;
    again.StartUp(QString());
    EXPECT_TRUE(helpShown.isEmpty());
    // Checked today: not again. Cancel on the association asks again.
    EXPECT_TRUE(env.PromptsWith(QStringLiteral("check for updates and news")).isEmpty());
    EXPECT_EQ(env.PromptsWith(QStringLiteral("default viewer of GEDCOM files")).size(), 1);
    again.close();
    // The default "?" tells a missing key from an empty one: getting an empty string back means
    // that File1 was stored as empty.
    EXPECT_EQ(sx::IniReadString(QStringLiteral("General"), QStringLiteral("File1"), QStringLiteral("?")), QString());
    EXPECT_EQ(sx::IniReadString(QStringLiteral("General"), QStringLiteral("LastID"), QString()), QStringLiteral("1"));
}

TEST_F(MainForm, AnsweringNoStopsTheAssociationQuestion)
{
    // Has to be scripted before the form exists, because the constructor already asks the
    // question; StartUp is not called in this test.
    env.prompt.Script({sx::PromptAnswer::No});
    {
        TMainForm form;
        form.close();
    }
    // No is remembered as "F", and that keeps the second form quiet. Cancel leaves the question
    // open for the next start.
    EXPECT_EQ(sx::IniReadString(QStringLiteral("General"), QStringLiteral("GEDAssoc"), QString()), QStringLiteral("F"));
    WOptions::Forget();
    sx::FreeIniFile();
    env.prompt.Clear();
    TMainForm again;
    EXPECT_TRUE(env.PromptsWith(QStringLiteral("default viewer of GEDCOM files")).isEmpty());
    again.close();
}

TEST_F(MainForm, AnsweringYesWritesThePerUserAssociation)
{
    env.prompt.Script({sx::PromptAnswer::Yes});
    TMainForm form;
    // The user's own data folder, so no rights over the whole system are needed for the
    // association.
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/applications/stirpexlite.desktop");
    EXPECT_TRUE(QFile::exists(desktop));
    // The equals sign in the searched text proves that the viewer stands first in its entry, not
    // merely somewhere in a list.
    EXPECT_TRUE(cv::testing::ReadBytes(
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/mimeapps.list"))
                    .contains("=stirpexlite.desktop;"));
    form.close();
    // The environment removes mimeapps.list before each test but not this file, so the test cleans
    // it up itself.
    QFile::remove(desktop);
}

TEST_F(MainForm, ReopensTheLastFileAtTheLastIndividual)
{
    const QString path = PeopleFile(30);
    {
        TMainForm form;
        form.StartUp(path);
        // Any number other than 1 would do: a fresh file opens at 1, so finding 17 later proves
        // that the position was stored.
        form.IndScrollLite->GoTo(17);
        form.close();
    }
    WOptions::Forget();
    sx::FreeIniFile();
    TMainForm again;
    // With an empty path StartUp falls back on the stored last file and individual.
    again.StartUp(QString());
    EXPECT_EQ(again.CurrentFile(), path);
    EXPECT_EQ(again.IndScrollLite->CurrentIndividual(), 17);
    again.close();

    // A last file that is gone leaves the list.
    QFile::remove(path);
    WOptions::Forget();
    sx::FreeIniFile();
    TMainForm third;
    third.StartUp(QString());
    EXPECT_EQ(third.Collection(), nullptr);
    // The entry is emptied, so later starts do not look for the vanished file again.
    EXPECT_EQ(WOptions::GetString(WOpt::File1), QString());
    third.close();
}

TEST_F(MainForm, HistoryGoesBackAndForthAndDraggingRecordsNothing)
{
    TMainForm form;
    form.StartUp(PeopleFile(50));
    WIndScrollLite* nav = form.IndScrollLite;
    EXPECT_FALSE(form.ActToolBarGoBack->isEnabled());
    // Opening showed individual 1, so the history now reads 1, 5, 9, 2. Two steps back give 9 and
    // 5, two forward give 9 and 2, and then Forward has nothing left.
    for (qint32 n : {5, 9, 2})
        nav->GoTo(n);
    EXPECT_TRUE(form.ActToolBarGoBack->isEnabled());
    form.ActToolBarGoBack->trigger();
    EXPECT_EQ(nav->CurrentIndividual(), 9);
    form.ActToolBarGoBack->trigger();
    EXPECT_EQ(nav->CurrentIndividual(), 5);
    EXPECT_TRUE(form.ActToolBarGoForward->isEnabled());
    form.ActToolBarGoForward->trigger();
    EXPECT_EQ(nav->CurrentIndividual(), 9);
    form.ActToolBarGoForward->trigger();
    EXPECT_EQ(nav->CurrentIndividual(), 2);
    EXPECT_FALSE(form.ActToolBarGoForward->isEnabled());

    // Drag the thumb from 2 to 40: the individuals shown on the way are not
    // recorded, the one the drag started from is.
    QScrollBar* bar = nav->ScrollBar;
    // Marks the thumb as held by the user; until it is released the positions count as passing
    // views.
    bar->setSliderDown(true);
    for (int p = 10; p <= 40; p += 10)
        bar->setSliderPosition(p);
    EXPECT_EQ(nav->CurrentIndividual(), 40);
    EXPECT_EQ(nav->Navigator().LastRecorded(), 2);
    bar->setSliderDown(false);
    // Letting go records where the drag ended. The history is now 1, 5, 9, 2, 40, so going back
    // gives 2 and then 9, with none of 10, 20 or 30 between.
    EXPECT_EQ(nav->Navigator().LastRecorded(), 40);
    form.ActToolBarGoBack->trigger();
    EXPECT_EQ(nav->CurrentIndividual(), 2);
    form.ActToolBarGoBack->trigger();
    EXPECT_EQ(nav->CurrentIndividual(), 9);

    // A page step is a scroll of the user's: recorded, and Forward is gone.
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(nav->CurrentIndividual(), 10);
    EXPECT_FALSE(form.ActToolBarGoForward->isEnabled());
    form.close();
}

TEST_F(MainForm, QuickHelpPerTabAndTheStopBox)
{
    TMainForm form;
    form.StartUp(cv::testing::DataPath(QStringLiteral("family.ged")));
    EXPECT_EQ(helpShown, (QStringList {QStringLiteral("Welcome to Stirpex Lite"), QStringLiteral("General Tab")}));
    form.TCMain->setCurrentIndex(2);
    EXPECT_EQ(helpShown.last(), QStringLiteral("Family Tab"));
    // Stopping them in the Individual tab's pop-up.
    env.OnDialog = [this](QDialog& dialog) {
        auto* help = qobject_cast<TInitHelpDialog*>(&dialog);
        helpShown << help->lblTitle->text();
        EXPECT_EQ(help->lblNotice->text(),
            QStringLiteral("This help dialog box for \"Individual Tab\" is only displayed once."));
        // Ticks the stop box before accepting, which is what turns DispInitHelp to "F".
        help->cbStop->setChecked(true);
        return static_cast<int>(QDialog::Accepted);
    };
    form.TCMain->setCurrentIndex(1);
    EXPECT_EQ(helpShown.last(), QStringLiteral("Individual Tab"));
    EXPECT_EQ(WOptions::GetString(WOpt::DispInitHelp), QStringLiteral("F"));
    form.ActResetQuickHelp->trigger(); // shows the Individual tab's again
    // Welcome, General, Family and Individual make four, and the reset shows Individual once more.
    // The handler ticks the stop box again, so the option ends as "F" a second time.
    EXPECT_EQ(helpShown.size(), 5);
    EXPECT_EQ(WOptions::GetString(WOpt::DispInitHelp), QStringLiteral("F"));
    form.close();
}

// The General tab's import time is the reading's: it is there, as it stays,
// while the tab's Quick Help box waits for the user.
TEST_F(MainForm, TheImportTimeIsTakenWhenTheReadingEnds)
{
    TMainForm form;
    // Reads the cell afresh on each call, and gives an empty string while the grid has no item
    // there.
    auto importTime = [&form] {
        const QTableWidgetItem* item = form.GenPanel->gridFile->item(3, 1);
        return item ? item->text() : QString();
    };
    // A text no import time can equal, so the comparison below fails if the General tab's help
    // never came up.
    QString shownWithTheHelp = QStringLiteral("(no General Tab help)");
    env.OnDialog = [&](QDialog& dialog) {
        auto* help = qobject_cast<TInitHelpDialog*>(&dialog);
        if (help && help->lblTitle->text() == QLatin1String("General Tab"))
            shownWithTheHelp = importTime();
        return static_cast<int>(QDialog::Accepted);
    };
    form.StartUp(PeopleFile(30));
    EXPECT_TRUE(importTime().endsWith(QLatin1String(" seconds"))) << importTime().toStdString();
    // The text seen while the box was open must be the final one. A time filled in or changed
    // after the box closed would differ.
    EXPECT_EQ(shownWithTheHelp, importTime());
    form.close();
}

TEST_F(MainForm, FixedPagesSplashAndQuickHelpLookRight)
{
    TMainForm form;
    form.resize(1000, 640);
    form.show();
    form.TCMain->setCurrentIndex(3);
    SaveShot(form, QStringLiteral("sx_features_tab.png"));
    form.FeaturesPage->pcFeatures->setCurrentIndex(1);
    SaveShot(form, QStringLiteral("sx_features_pedigree.png"));
    form.TCMain->setCurrentIndex(4);
    SaveShot(form, QStringLiteral("sx_mailing_tab.png"));
    form.close();

    // An empty links string leaves sbLinks hidden, while the second dialog below gets two
    // "title|number" pairs separated by a semicolon and makes two labels from them.
    TInitHelpDialog help(nullptr, QString(), sx::QuickHelpEntryAt(3).text, sx::QuickHelpEntryAt(3).title);
    help.show();
    SaveShot(help, QStringLiteral("sx_quick_help.png"));
    EXPECT_FALSE(help.sbLinks->isVisible());
    TInitHelpDialog withLinks(
        nullptr, QStringLiteral("Opening files|10;The Family tab|20"), QStringLiteral("Text"), QStringLiteral("Title"));
    EXPECT_EQ(withLinks.LinkLabels.size(), 2);

    TSplashScreen* splash = sx::ShowSplash(QStringLiteral("Stirpex Lite"));
    // The splash adds the version to the product name it is given.
    EXPECT_EQ(splash->lblTitle->text(), QStringLiteral("Stirpex Lite V1.09"));
    SaveShot(*splash, QStringLiteral("sx_splash.png"));
    splash->close();
}

// The features tabs' pictures are drawn when a tab is first shown, not held
// from the start for tabs that may never be opened.
TEST_F(MainForm, FeaturePicturesAreDrawnWhenTheirTabIsFirstShown)
{
    TMainForm form;
    form.resize(1000, 640);
    form.show();
    // Finds the picture label inside a tab's scroll area, or null if there is none, which the loop
    // checks before using it.
    const auto picture = [&](int tab) {
        QScrollArea* scroll = form.FeaturesPage->pcFeatures->widget(tab)->findChild<QScrollArea*>();
        return scroll ? qobject_cast<QLabel*>(scroll->widget()) : nullptr;
    };
    ASSERT_EQ(form.FeaturesPage->pcFeatures->count(), 11);
    // Tab 0 is left out. The labels of the other ten exist from the start, but their pixmaps are
    // still null.
    for (int tab = 1; tab <= 10; ++tab) {
        ASSERT_NE(picture(tab), nullptr) << tab;
        EXPECT_TRUE(picture(tab)->pixmap().isNull()) << tab;
    }
    form.TCMain->setCurrentIndex(3);
    // Jumps from tab 0 straight to 2, so tab 1 is never shown and its picture must stay undrawn.
    form.FeaturesPage->pcFeatures->setCurrentIndex(2);
    QApplication::processEvents();
    EXPECT_EQ(picture(2)->pixmap().size(), QSize(560, 360));
    EXPECT_TRUE(picture(1)->pixmap().isNull());
    EXPECT_TRUE(picture(10)->pixmap().isNull());
    SaveShot(form, QStringLiteral("sx_features_descendants.png"));
    form.close();
}

TEST_F(MainForm, MakerLinksComeFromTheSettingsAndOpenOnlyWhatTheyShould)
{
    // Written before the form is built, so that its links find their addresses when they are set
    // up.
    sx::IniWriteString(
        QStringLiteral("Internet"), QStringLiteral("WebSite"), QStringLiteral("https://example.org/stirpex"));
    sx::IniWriteString(
        QStringLiteral("Internet"), QStringLiteral("AnnouncementsList"), QStringLiteral("news@example.org"));
    TMainForm form;
    // The form is never shown here, so isVisible would be false for every widget; isVisibleTo asks
    // whether the link would appear along with the form.
    EXPECT_TRUE(form.urlWebsite->isVisibleTo(&form));
    EXPECT_TRUE(form.urlWebsite->Activate());
    EXPECT_TRUE(form.MailingListsPage->urlAnnouncements->isVisibleTo(form.MailingListsPage));
    EXPECT_TRUE(form.MailingListsPage->urlAnnouncements->Activate());
    // This list has no address in the settings, so its link is hidden and activating it reports
    // false.
    EXPECT_FALSE(form.MailingListsPage->urlStirpexList->isVisibleTo(form.MailingListsPage));
    EXPECT_FALSE(form.MailingListsPage->urlStirpexList->Activate());
    // A web link that is no web address is neither shown nor opened.
    sx::LinkLabel script(QStringLiteral("x"), QStringLiteral("javascript:alert(1)"), &form);
    EXPECT_FALSE(script.isVisibleTo(&form));
    EXPECT_FALSE(script.Activate());
    EXPECT_TRUE(form.ActEmailFriend->isVisible());
    form.ActEmailFriend->trigger();
    // Website, announcements and the mail to a friend make three; the two refused links must have
    // added nothing.
    ASSERT_EQ(env.links.Opened().size(), 3);
    EXPECT_EQ(env.links.Opened()[0].toString(), QStringLiteral("https://example.org/stirpex"));
    EXPECT_TRUE(env.links.Opened()[1].toString().startsWith(QLatin1String("mailto:news@example.org?subject=")));
    // Compared fully encoded, because the default text form of a URL decodes some escapes, and the
    // escapes inside the body are what is being checked.
    EXPECT_EQ(env.links.Opened()[2].toString(QUrl::FullyEncoded),
        QStringLiteral("mailto:?subject=Stirpex%20Lite&body=Brackwater%20Stirpex%20Lite%20is%20available%20for%20free"
                       "%20at%20https%3A%2F%2Fexample.org%2Fstirpex."));
    form.close();
}

TEST_F(MainForm, WithoutAddressesTheLinksAreHidden)
{
    // The ini file is empty at this point, so no address is set anywhere.
    TMainForm form;
    EXPECT_FALSE(form.urlWebsite->isVisibleTo(&form));
    EXPECT_FALSE(form.ActEmailFriend->isVisible());
    EXPECT_FALSE(form.MailingListsPage->urlAnnouncements->isVisibleTo(form.MailingListsPage));
    form.close();
    EXPECT_TRUE(env.links.Opened().isEmpty());
}
