/*
 * Checks the options dialog, the update check and the links of the about and suggestion dialogs.
 * Settings are written first, then a form or dialog is built that reads them, and a handler plays
 * the user inside modal dialogs. Results are read from the widgets, from the ini file on disk and
 * from the recorded links and prompts. The update tests talk to a web server inside the test
 * process, so they need no network.
 */
#include "LoopbackHttpServer.h"
#include "LinkLabel.h"
#include "TAboutBox.h"
#include "TMainForm.h"
#include "TNetDialog.h"
#include "TNetDirect.h"
#include "TOptionsDlg.h"
#include "TSuggestDlg.h"
#include "UpdateCheck.h"
#include "ViewerTestEnvironment.h"
#include "WIndScrollLite.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Starts each test with the first-run questions and quick help turned off, so that they neither
// use up scripted answers nor reach a test's dialog handler.
class Dialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        WOptions::SetBool(WOpt::GEDAssoc, false);
        WOptions::SetBool(WOpt::DispInitHelp, false);
        WOptions::SetBool(WOpt::CheckUpdates, false);
        // The cache folder outlives a test, and a copy kept from an earlier one would change what
        // a failed connection shows.
        QDir(sx::UpdateCacheFolder()).removeRecursively();
    }
    // Reads the file itself and not the options in memory, so a setting is found only once it has
    // been written out.
    QString Ini() const { return QString::fromUtf8(cv::testing::ReadBytes(sx::IniFilePath())); }
    ViewerTestEnvironment env;
};

} // namespace

TEST_F(Dialogs, OptionsOkWritesTheIniAndTheCustomIdValue)
{
    TMainForm form;
    form.StartUp(cv::testing::DataPath(QStringLiteral("family.ged")));
    // Only the part before the first comma is compared; the rest of the caption does not matter
    // here.
    EXPECT_EQ(form.IndScrollLite->lblCaption->text().section(QLatin1Char(','), 0, 0),
        QStringLiteral(" 1 - Thomas /Hartley/ [1]"));
    env.OnDialog = [](QDialog& d) {
        // The cast to a reference throws if another kind of dialog comes up, so the handler cannot
        // quietly answer the wrong one.
        auto& options = dynamic_cast<TOptionsDlg&>(d);
        EXPECT_TRUE(options.cbDisplayRIN->isChecked());
        EXPECT_TRUE(options.RGNameValue->isEnabled());
        EXPECT_TRUE(options.RGNameValueItems->button(0)->isChecked());
        // The ini counts these choices from one: the button with id 2 is stored as FNValue=3, and
        // the name then ends in the custom id {TH-1850} instead of [1].
        options.RGNameValueItems->button(2)->click();
        options.CBSurnameUpper->setChecked(true);
        options.cbAutoSearch->setChecked(false);
        options.show();
        options.PageControl->setCurrentIndex(1);
        SaveShot(options, QStringLiteral("sx_options_display.png"));
        options.PageControl->setCurrentIndex(0);
        SaveShot(options, QStringLiteral("sx_options_general.png"));
        return static_cast<int>(QDialog::Accepted);
    };
    form.ActOptions->trigger();
    const QString ini = Ini();
    EXPECT_TRUE(ini.contains(QLatin1String("FNValue=3")));
    EXPECT_TRUE(ini.contains(QLatin1String("NameUpper=T")));
    EXPECT_TRUE(ini.contains(QLatin1String("AutoSearch=F")));
    EXPECT_FALSE(ini.contains(QLatin1String("FontSize="))); // never touched
    // Applied at once: the caption shows the custom id in upper-case style.
    EXPECT_EQ(form.IndScrollLite->lblCaption->text().section(QLatin1Char(','), 0, 0),
        QStringLiteral(" 1 - Thomas /HARTLEY/ {TH-1850}"));

    // Unchecking the value box greys the group, and names show no value.
    env.OnDialog = [](QDialog& d) {
        auto& options = dynamic_cast<TOptionsDlg&>(d);
        // Unchecking is meant to grey the group at once, while the dialog is still open, so this
        // is checked before the handler returns.
        options.cbDisplayRIN->setChecked(false);
        EXPECT_FALSE(options.RGNameValue->isEnabled());
        return static_cast<int>(QDialog::Accepted);
    };
    form.ActOptions->trigger();
    // The surname is still in capitals: the second visit changed only the value box and kept what
    // the first one stored.
    EXPECT_EQ(form.IndScrollLite->lblCaption->text().section(QLatin1Char(','), 0, 0),
        QStringLiteral(" 1 - Thomas /HARTLEY/"));
    EXPECT_TRUE(Ini().contains(QLatin1String("FNValueFlag=F")));

    // Cancel stores nothing.
    env.OnDialog = [](QDialog& d) {
        // The box is changed and the dialog then rejected, so the option must keep its old value.
        dynamic_cast<TOptionsDlg&>(d).cbUseLDS->setChecked(true);
        return static_cast<int>(QDialog::Rejected);
    };
    form.ActOptions->trigger();
    EXPECT_FALSE(WOptions::GetBool(WOpt::UseLDS));
    form.close();
}

TEST_F(Dialogs, UpdateCheckAgainstALoopbackServer)
{
    LoopbackHttpServer server;
    // A newer version with two groups. The numbering jumps from item0 to item2, and the tree must
    // still get both; the second group holds only addresses that must not be opened.
    server.Serve("/stirpexlite.inf", 200,
        "STIRPEXLITE=1.10\r\nitem0=News\r\nsubitem0-0=Release notes|https://example.org/notes\r\n"
        "subitem0-1=Download|https://example.org/stirpex.zip\r\nitem2=Elsewhere\r\n"
        "subitem2-0=Local|file:///etc/passwd\r\nsubitem2-1=Script|javascript:alert(1)\r\n");
    sx::IniWriteString(QStringLiteral("Internet"), QStringLiteral("UpdateFile"), server.Url("/stirpexlite.inf"));
    TMainForm form;
    // The dialog exists before the action runs. The handler below checks that this same one is
    // shown, so the pointer serves for the rest of the test.
    TNetDialog* dialog = form.NetDirect()->Dialog();
    QStringList selected;
    form.NetDirect()->OnURLSelected = [&](TNetDirect*, const QString& address) { selected << address; };
    // The action asks before it connects, and only Yes leads on to the dialog.
    env.prompt.Script({sx::PromptAnswer::Yes});
    env.OnDialog = [&](QDialog& d) {
        EXPECT_EQ(&d, dialog);
        // The handler takes the place of running the dialog, so it has to show it itself, and
        // showing is what starts the fetch.
        d.show(); // fetches
        return static_cast<int>(QDialog::Accepted);
    };
    form.ActCheckUpdates->trigger();
    EXPECT_EQ(env.dialogs.last(), QStringLiteral("Brackwater Stirpex Lite Updates"));
    EXPECT_EQ(dialog->labLastestVersion->text(), QStringLiteral("New Version 1.10 of Stirpex is available"));
    EXPECT_EQ(dialog->StatusText(), QString());
    ASSERT_EQ(dialog->tvDirect->topLevelItemCount(), 2);
    QTreeWidgetItem* news = dialog->tvDirect->topLevelItem(0);
    EXPECT_TRUE(news->isExpanded());
    ASSERT_EQ(news->childCount(), 2);
    SaveShot(*dialog, QStringLiteral("sx_updates.png"));

    dialog->NodeClicked(news->child(1));
    QTreeWidgetItem* other = dialog->tvDirect->topLevelItem(1);
    // A group heading carries no address, so clicking it must open nothing.
    dialog->NodeClicked(other);
    dialog->NodeClicked(other->child(0)); // file:
    dialog->NodeClicked(other->child(1)); // javascript:
    // Four clicks and one opened link: only the https address got through, and the selection
    // callback heard of that one alone.
    ASSERT_EQ(env.links.Opened().size(), 1);
    EXPECT_EQ(env.links.Opened()[0].toString(), QStringLiteral("https://example.org/stirpex.zip"));
    EXPECT_EQ(selected, QStringList {QStringLiteral("https://example.org/stirpex.zip")});
    // The kept copy lives in the cache folder, not beside the program.
    EXPECT_TRUE(QFile::exists(sx::UpdateCacheFolder() + QStringLiteral("/stirpexlite.inf")));
    EXPECT_FALSE(QFile::exists(QCoreApplication::applicationDirPath() + QStringLiteral("/stirpexlite.inf")));

    // The same version, then a server gone with a copy kept.
    server.Serve("/stirpexlite.inf", 200, "STIRPEXLITE=1.09\r\n");
    // Fetches again and replaces the kept copy, so 1.09 is the version that the offline step below
    // falls back on.
    dialog->Refresh();
    EXPECT_EQ(dialog->labLastestVersion->text(), QStringLiteral("You have the latest version of Stirpex"));
    server.Stop();
    // The server is gone, but the kept copy still fills the dialog, and the status says that it is
    // an earlier update.
    dialog->Refresh();
    EXPECT_EQ(dialog->StatusText(), QStringLiteral("Connection error, using previous update"));
    EXPECT_EQ(dialog->labLastestVersion->text(), QStringLiteral("You have the latest version of Stirpex"));
    // With the kept copy gone too there is nothing to fall back on: the tree is emptied and the
    // version label hidden, so no old result stays on view.
    QDir(sx::UpdateCacheFolder()).removeRecursively();
    dialog->Refresh();
    EXPECT_EQ(dialog->StatusText(), QStringLiteral("Connection error, request aborted"));
    EXPECT_EQ(dialog->tvDirect->topLevelItemCount(), 0);
    EXPECT_FALSE(dialog->labLastestVersion->isVisibleTo(dialog));
    form.close();
}

TEST_F(Dialogs, TheUpdateQuestionAnsweredNoFetchesNothing)
{
    // Serves no page; it is here to count requests, and the count must stay at zero.
    LoopbackHttpServer server;
    sx::IniWriteString(QStringLiteral("Internet"), QStringLiteral("UpdateFile"), server.Url("/stirpexlite.inf"));
    TMainForm form;
    env.prompt.Script({sx::PromptAnswer::No});
    form.ActCheckUpdates->trigger();
    EXPECT_EQ(env.PromptsWith(QStringLiteral("check for updates and news")).size(), 1);
    // The title tells this question apart from the other message boxes of the program.
    EXPECT_EQ(env.prompt.Requests().last().title, QStringLiteral("Brackwater Stirpex Lite - Updates and News"));
    EXPECT_EQ(server.Requests(), 0);
    EXPECT_TRUE(env.dialogs.isEmpty());
    form.close();
}

TEST_F(Dialogs, AboutAndSuggestionShowTheirLinks)
{
    sx::IniWriteString(
        QStringLiteral("Internet"), QStringLiteral("SuggestionEmail"), QStringLiteral("ideas@example.org"));
    sx::IniWriteString(QStringLiteral("Internet"), QStringLiteral("SupportEmail"), QStringLiteral("help@example.org"));
    sx::IniWriteString(QStringLiteral("Internet"), QStringLiteral("WebSite"), QStringLiteral("https://example.org"));
    TAboutBox about(nullptr);
    EXPECT_EQ(about.Version->text(), QStringLiteral("Version: 1.09.311"));
    EXPECT_TRUE(about.urlWebSite->isVisibleTo(&about));
    // No announcements address was written above, so this link stays hidden while the website's is
    // shown.
    EXPECT_FALSE(about.urlAnnouncements->isVisibleTo(&about));
    about.show();
    SaveShot(about, QStringLiteral("sx_about.png"));

    TSuggestDlg suggest(nullptr);
    // The body is percent-encoded: "Stirpex Lite (1.09.311)" has its spaces as %20 and its
    // brackets as %28 and %29, so the mail program receives it whole.
    EXPECT_EQ(suggest.urlSuggestion->Address(),
        QStringLiteral("mailto:ideas@example.org?subject=Suggestion&body=Stirpex%20Lite%20%281.09.311%29"));
    EXPECT_EQ(suggest.urlSupport->Address(),
        QStringLiteral("mailto:help@example.org?subject=Service&body=Stirpex%20Lite%20%281.09.311%29"));
    EXPECT_FALSE(suggest.urlManual->isVisibleTo(&suggest));
    suggest.show();
    SaveShot(suggest, QStringLiteral("sx_suggestion.png"));
    EXPECT_TRUE(suggest.urlSupport->Activate());
    // Building and showing the dialogs opens nothing; the one link comes from the activation just
    // before.
    EXPECT_EQ(env.links.Opened().size(), 1);
}
