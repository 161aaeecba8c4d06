/*
 * Drives the update window inside the test process, against loopback HTTP and FTP servers and a
 * temporary program, local and data folder. Hooks in the setup stand in for the e-mail question,
 * the end of the process and the installer, so tests count calls instead of suffering them. A test
 * fills in the setup first, then builds a Form1, stops its timer and calls StartItUp itself. Check
 * does this and supplies the server's answer; Offer adds a signed list and the files, then hands
 * back a form on which cmdOK_Click can be called.
 */
#include "Form1.h"
#include "frmDartFTP.h"
#include "frmEmail.h"
#include "frmWhatsNew.h"

#include "FakePrompt.h"
#include "LoopbackFtpServer.h"
#include "LoopbackHttpServer.h"
#include "ProjectLock.h"
#include "SettingsStore.h"
#include "TestEnvironment.h"
#include "UpdateSigningKey.h"
#include "FileSystem.h"
#include "UpdateRun.h"

#include <QApplication>
#include <QCheckBox>
#include <QCryptographicHash>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>


namespace {

// Builds one property line of an answer object: Field("size", "5") gives a tab, then size &{5}&
// and a CRLF.
QString Field(const char* name, const QString& value)
{
    return QStringLiteral("\t") + QLatin1String(name) + QStringLiteral(" &{") + value + QStringLiteral("}&\r\n");
}

// Carries no url, which is enough for tests that look at the offer but do not download. Offer
// writes its own objects, with one.
QByteArray File(const char* name, const char* size, const char* category)
{
    return (QStringLiteral("!~{File\r\n") + Field("name", QLatin1String(name)) + Field("size", QLatin1String(size))
        + Field("category", QLatin1String(category)) + QStringLiteral("File}~!\r\n"))
        .toUtf8();
}

QByteArray Feature(const char* when, const char* description)
{
    return (QStringLiteral("!~{Feature\r\n") + Field("whenReleased", QLatin1String(when))
        + Field("description", QLatin1String(description)) + QStringLiteral("Feature}~!\r\n"))
        .toUtf8();
}

// Keeps a picture for people to look at. Nothing compares it, and a failed save fails no test.
void Shoot(QWidget* w, const char* name)
{
    QDir().mkpath(QStringLiteral(CV_BIN_DIR "/../screenshots"));
    w->grab().save(QStringLiteral(CV_BIN_DIR "/../screenshots/freshen-") + QLatin1String(name) + QStringLiteral(".png"));
}

class Window : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A new store for each test keeps an address saved by one from reaching the next; TearDown
        // takes it out again.
        cv::SetSettingsStore(std::make_shared<cv::MemorySettingsStore>());
        const QString root = cv::testing::MakeTempDir(QStringLiteral("win"));
        setup.folders = {root + "/program/", root + "/local/", root + "/data/"};
        setup.updateBase = server.Url("/u/");
        setup.askEmail = [this] { ++emailAsked; };
        // Counting instead of ending keeps the test process alive, so a test can go on to check
        // the window after the program would have quit.
        setup.endProcess = [this](int) { ++ended; };
        setup.openAddress = [](const QString&) {};
    }
    void TearDown() override { cv::SetSettingsStore(nullptr); }
    // Serves the answer for whatever query comes.
    std::unique_ptr<Form1> Check(const QByteArray& answer, bool serve = true)
    {
        // With the timer stopped, the check starts at the explicit StartItUp call and not at some
        // later turn of the event loop.
        auto form = std::make_unique<Form1>(setup);
        form->Timer1->stop();
        // Passing false skips the learning round. That suits a query answered by an earlier Check
        // in the same test, or one that is to stay unanswered.
        if (serve) {
            // The query is the base and "UpdateFile.php?..." as sent; learn it
            // from a first try, then answer it.
            form->StartItUp();
            // The last target is the query just sent. The answer is stored under that exact text,
            // so this works only while the second form sends the same query as the first.
            const QByteArrayList targets = server.Targets();
            if (!targets.isEmpty())
                server.Serve(targets.back(), 200, answer);
            // A new form repeats the check from its initial state. It is built before the
            // assignment destroys the old one, so for a moment both exist.
            form = std::make_unique<Form1>(setup);
            form->Timer1->stop();
        }
        form->StartItUp();
        return form;
    }
    FreshenSetup setup;
    LoopbackHttpServer server;
    int emailAsked = 0;
    // Adds up over all the forms of one test, so an expected value includes earlier runs.
    int ended = 0;
};

} // namespace

TEST_F(Window, LookingThenNoAnswer)
{
    // StartItUp is not called on this first form, so the texts and buttons checked are those it is
    // built with.
    setup.updateBase.clear();
    Form1 form(setup);
    form.Timer1->stop();
    form.show();
    EXPECT_EQ(form.Label1->text(), "Looking for updates...");
    EXPECT_FALSE(form.cmdOK->isEnabled());
    EXPECT_FALSE(form.Command3->isVisible());
    Shoot(&form, "looking");
    form.hide();

    // A server that does not answer the query.
    setup.updateBase = server.Url("/nothing/");
    setup.commandLine = "silent";
    Form1 silent(setup);
    silent.Timer1->stop();
    EXPECT_FALSE(silent.isVisible());
    // Nothing is served below /nothing/, so the query fails. The form was hidden because of
    // "silent", and the failure is what brings it up instead of ending the program.
    silent.StartItUp();
    EXPECT_TRUE(silent.isVisible()); // a failed check shows itself even when timed
    EXPECT_TRUE(silent.Label1->text().startsWith("There was a problem finding update information"));
    EXPECT_EQ(silent.cmdCancel->text(), "&Close");
    EXPECT_EQ(ended, 0);
    // Only the second form ran a check, and with an address set it asked for the e-mail once.
    // Without an address the question is not put at all, as the next test shows.
    EXPECT_EQ(emailAsked, 1);
    Shoot(&silent, "no-answer");
}

TEST_F(Window, WithoutAnAddressNoCheckRunsAndAManualOneSaysWhy)
{
    setup.updateBase.clear();
    setup.commandLine = "silent";
    Form1 timed(setup);
    timed.Timer1->stop();
    timed.StartItUp();
    EXPECT_EQ(ended, 1) << "a timed check without an address ends at once";
    EXPECT_FALSE(timed.isVisible());
    EXPECT_EQ(emailAsked, 0);
    EXPECT_TRUE(server.Targets().isEmpty());

    // The stand-in key of the sources, or none at all, is no release key.
    const QString standIn = QStringLiteral(CV_SOURCE_DIR "/resources/update-public-key.pem");
    const cv::testing::UpdateSigningKey release;
    const QString releaseKey = setup.folders.program + "release.pem";
    QDir().mkpath(setup.folders.program);
    cv::testing::WriteBytes(releaseKey, release.PublicPem());
    // The address is empty in all three cases, yet the first two complain about the key: the key
    // is judged before the address, and only a real release key lets the address message through.
    const struct {
        QString key;
        const char* says;
    } cases[] = {
        {standIn, "This installation has no release key, so it cannot check for updates."},
        {setup.folders.program + "missing.pem", "This installation has no release key, so it cannot check for updates."},
        {releaseKey, "No update address is set for this installation, so it cannot check for updates."},
    };
    setup.commandLine.clear();
    for (const auto& c : cases) {
        setup.publicKeyPath = c.key;
        Form1 manual(setup);
        manual.Timer1->stop();
        manual.StartItUp();
        EXPECT_TRUE(manual.isVisible());
        EXPECT_TRUE(manual.Label1->text().startsWith(QLatin1String(c.says))) << manual.Label1->text().toStdString();
        EXPECT_EQ(manual.cmdCancel->text(), "&Close");
        EXPECT_FALSE(manual.cmdOK->isEnabled());
        Shoot(&manual, c.key == releaseKey ? "no-address" : "no-release-key");
    }
    EXPECT_EQ(emailAsked, 0);
    // Still the 1 from the timed run: a manual check that cannot run stays open with its reason.
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(server.Targets().isEmpty());
}

TEST_F(Window, UpToDateAndSilentEnds)
{
    // An answer with only a Feature offers no file, so there is nothing to install and the
    // software counts as up-to-date.
    auto form = Check(Feature("A", "x"));
    EXPECT_EQ(form->Label1->text(), "Your software is already up-to-date.");
    EXPECT_FALSE(form->lblProjectsFolder->isVisible());
    EXPECT_FALSE(form->cmdOK->isEnabled());
    form->show();
    Shoot(form.get(), "up-to-date");
    EXPECT_EQ(ended, 0);

    setup.commandLine = "silent";
    // The answer served by the first Check is still in place, so the silent form gets the same
    // result. It ends the program without ever showing itself.
    auto silent = Check(Feature("A", "x"), false);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(silent->isVisible());
}

TEST_F(Window, OfferingTotalsAndWhatsNew)
{
    auto form = Check(Feature("May 2026", "Faster slide shows") + Feature("May 2026", "New borders")
        + Feature("June 2026", "Sharper thumbnails") + File("a.bin", "10485760", "Program update")
        + File("b.bin", "524288", "Picture borders"));
    ASSERT_EQ(form->lstUpdateInfo->count(), 2);
    EXPECT_TRUE(form->isVisible());
    // At 1,048,576 bytes to the MB the files are 10.0 and 0.5 MB, but the expected texts lie
    // higher: 10.1 for this entry, and a total 0.6 above the plain sum, so 11.1 for both and 10.6
    // for the first alone. With nothing checked it is 0.0. The total is therefore not the sum of
    // the entry texts.
    EXPECT_EQ(form->lstUpdateInfo->item(0)->text(), "Program update   (10.1 MB)");
    EXPECT_TRUE(form->lblTotalDownload->isVisible());
    EXPECT_TRUE(form->lblProjectsFolder->isVisible());
    EXPECT_EQ(form->lblTotalDownload->text(), "11.1 MB");
    Shoot(form.get(), "offering");
    form->lstUpdateInfo->item(1)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(form->lblTotalDownload->text(), "10.6 MB");
    form->lstUpdateInfo->item(0)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(form->lblTotalDownload->text(), "0.0 MB");
    EXPECT_FALSE(form->cmdOK->isEnabled());

    frmWhatsNew whatsNew(form->WhatsNewText);
    whatsNew.show();
    // Two features with the same release text share one heading, in the order they came; a blank
    // line parts one release from the next.
    EXPECT_EQ(whatsNew.txtWhatsNew->toPlainText(),
        "Released May 2026\n  - Faster slide shows\n  - New borders\n\nReleased June 2026\n  - Sharper thumbnails\n");
    Shoot(&whatsNew, "whats-new");
}

TEST_F(Window, OneEntryHidesTheTotal)
{
    auto form = Check(File("a.bin", "5", "Program"));
    // The counterpart of the test above, where two entries make the total visible.
    ASSERT_EQ(form->lstUpdateInfo->count(), 1);
    EXPECT_FALSE(form->lblTotalDownload->isVisible());
    EXPECT_FALSE(form->Label2->isVisible());
}

TEST_F(Window, EmailAcceptsOnlyAValidAddress)
{
    // Takes the place of the message box, so the complaint about a bad address is recorded and
    // does not wait for a user.
    cv::FakePrompt prompt;
    cv::SetPrompt(&prompt);
    Form1 form(setup);
    form.Timer1->stop();
    frmEmail window(form);
    EXPECT_TRUE(form.FirstTimeEnteringEmail);
    window.show();
    Shoot(&window, "email");
    window.txtEmail->setText("  not an address ");
    window.Check1->setChecked(true);
    window.cmdOK_Click();
    // The bad address brings one message and leaves the store untouched, although the box is
    // ticked: the address is checked before anything is saved.
    EXPECT_EQ(prompt.Requests().size(), 1);
    EXPECT_FALSE(cv::Settings().read("Corvanta", "Update", "email"));
    window.txtEmail->setText("  me@example.org ");
    window.cmdOK_Click();
    // The spaces around the address are trimmed before it is kept and stored. Check1 is still
    // ticked from the first attempt, hence the "true" below.
    EXPECT_EQ(form.email, "me@example.org");
    EXPECT_EQ(cv::Settings().read("Corvanta", "Update", "email"), QString("me@example.org"));
    EXPECT_EQ(cv::Settings().read("Corvanta", "Update", "emailDontAsk"), QString("true"));

    frmEmail declined(form);
    // Cancel leaves the address that was accepted before as it is.
    declined.cmdCancel_Click();
    EXPECT_EQ(form.email, "me@example.org");
    // The prompt is a local object, so the global pointer to it has to be cleared before it goes
    // out of scope.
    cv::SetPrompt(nullptr);
}

TEST_F(Window, HoldsTheUpdateLockWhileItRuns)
{
    // Building the form is enough to take the lock, without StartItUp; the inner block destroys
    // the form, which must release it.
    const QString lock = setup.folders.appData + "updating.lck";
    {
        Form1 form(setup);
        form.Timer1->stop();
        EXPECT_TRUE(cv::ProjectLock::IsHeldElsewhere(lock));
    }
    EXPECT_FALSE(cv::ProjectLock::IsHeldElsewhere(lock));
}

TEST_F(Window, TheFtpLoginIsTriedOnceAtTheStartAndItsProgressReachesTheDisplay)
{
    LoopbackFtpServer ftpServer("word@127.0.0.1", "pw");
    ftpServer.Serve("/Updates/a.txt", "abc");
    setup.ftpAccount = {ftpServer.Host(), "127.0.0.1", "word", "pw"};
    // The query gets no answer here, and the login must succeed all the same.
    std::unique_ptr<Form1> form = Check("", false);
    EXPECT_TRUE(form->ftpLoggedIn);
    EXPECT_EQ(ftpServer.Logins(), 1);
    QStringList shown;
    // Notes each report as bytes, method and a "!" when forced. For the three bytes of "abc" the
    // last one reads "3FTP", not forced.
    form->dartFTP->ShowProgress = [&](qint64 done, const QString& method, bool force) {
        shown << QString::number(done) + method + (force ? "!" : "");
    };
    const QString target = cv::testing::MakeTempDir(QStringLiteral("ftpwin")) + "/update.temp";
    ASSERT_TRUE(form->dartFTP->Get("/Updates/a.txt", target).ok);
    EXPECT_EQ(shown.last(), "3FTP");

    // With an empty account there is nothing to log in with, and the flag stays false.
    setup.ftpAccount = {};
    EXPECT_FALSE(Check("", false)->ftpLoggedIn);
}

namespace {

// A signing key of the test's own; its public half goes into the
// temporary program folder.

class Downloading : public Window {
protected:
    // Offers files in one category; listed ones go into the signed list
    // with the bytes given, served ones with the bytes the server sends.
    std::unique_ptr<Form1> Offer(
        const QList<std::tuple<const char*, QByteArray, QByteArray>>& files, qint64 release = 0)
    {
        // The signed list can be verified only with this key, so it has to be in place before
        // Check builds a form.
        cv::testing::WriteBytes(setup.folders.program + "update-public-key.pem", signer.PublicPem());
        QByteArray answer;
        // Release 0 leaves the line out, as ManifestText does; release 3 puts "release 3" before
        // the file lines.
        QByteArray manifest = release > 0 ? "release " + QByteArray::number(release) + '\n' : QByteArray();
        // The signed list is made from the listed bytes, the answer's size from the served ones. A
        // file that differs between the two thus looks consistent to the query and is caught only
        // against the signed list.
        for (const auto& [name, listed, served] : files) {
            const QByteArray path = QByteArray("/u/Kinvale/") + name;
            server.Serve(path, 200, served);
            answer += (QStringLiteral("!~{File\r\n") + Field("name", QLatin1String(name))
                + Field("size", QString::number(served.size())) + Field("category", QStringLiteral("Program update"))
                + Field("url", server.Url(path)) + QStringLiteral("File}~!\r\n"))
                          .toUtf8();
            manifest += QCryptographicHash::hash(listed, QCryptographicHash::Sha256).toHex() + ' '
                + QByteArray::number(listed.size()) + ' ' + name + '\n';
        }
        server.Serve("/u/update-manifest.txt", 200, manifest);
        // The signature covers the exact bytes served as the list, so the list must be complete
        // before this line.
        server.Serve("/u/update-manifest.sig", 200, signer.Sign(manifest));
        return Check(answer);
    }
    QStringList Waiting() const
    {
        QStringList names;
        // Takes whatever names the folder listing gives, not just the offered ones, so an empty
        // result also speaks against a partly fetched file left behind.
        for (const auto& e : cv::fs::List(setup.folders.appData + "Updates/").entries)
            names << e.name;
        return names;
    }
    cv::testing::UpdateSigningKey signer;
};

} // namespace

TEST_F(Downloading, OneFileThatIsNotWhatTheListSignsRefusesTheWholeUpdate)
{
    int installs = 0;
    setup.applyUpdates = [&](const QString&) { ++installs; };
    // "bad bytes" and "BAD bytes" are both nine bytes long, so only the hash can tell them apart.
    // The good file comes first, so it has already been fetched when the bad one is refused.
    auto form = Offer({{"good.txt", "good bytes", "good bytes"}, {"bad.txt", "bad bytes", "BAD bytes"}});
    ASSERT_TRUE(form->cmdOK->isEnabled());
    // Returns only when the download has finished or been refused, so the result can be checked on
    // the next line.
    form->cmdOK_Click();
    EXPECT_EQ(form->Label1->text(),
        "The update was refused, so nothing was installed.  Try again later.\r\n"
        "bad.txt does not match the signed update list.");
    EXPECT_EQ(form->cmdCancel->text(), "&Close");
    EXPECT_TRUE(Waiting().isEmpty()) << "the good file fetched before goes again";
    EXPECT_EQ(installs, 0);
    Shoot(form.get(), "refused");
}

TEST_F(Downloading, OneFileLongerShorterOrCutRefusesTheWholeUpdateAndNamesIt)
{
    int installs = 0;
    setup.applyUpdates = [&](const QString&) { ++installs; };
    // The list signs "bbbb and", eight bytes; the server sends twelve, two, or a transfer that
    // breaks off. Each has a message of its own naming b.txt. The file before it must be removed
    // again, and the one after it must not be requested.
    const struct {
        const char* what;
        QByteArray served; // b.txt as the server sends it; "" : cut off
        const char* says;
    } cases[] = {
        {"longer", "bbbb and six", "b.txt arrived longer than the signed update list says."},
        {"shorter", "bb", "b.txt arrived shorter than the signed update list says."},
        {"cut", "", "The download of b.txt was cut off."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto form = Offer({{"a.txt", "aaa", "aaa"}, {"b.txt", "bbbb and", c.served.isEmpty() ? "bbbb and" : c.served},
            {"c.txt", "ccc", "ccc"}});
        // Has to follow Offer, which serves b.txt whole and would otherwise replace the cut
        // answer.
        if (c.served.isEmpty())
            server.ServeCut("/u/Kinvale/b.txt", 200, "bbbb and", 3);
        form->cmdOK_Click();
        EXPECT_EQ(form->Label1->text().toStdString(),
            std::string("The update was refused, so nothing was installed.  Try again later.\r\n") + c.says);
        EXPECT_EQ(form->cmdCancel->text(), "&Close");
        EXPECT_TRUE(Waiting().isEmpty()) << Waiting().join(',').toStdString();
        EXPECT_FALSE(server.Targets().contains("/u/Kinvale/c.txt")) << "nothing after the bad file is fetched";
        Shoot(form.get(), (std::string("refused-") + c.what).c_str());
    }
    EXPECT_EQ(installs, 0);
}

TEST_F(Downloading, AnOlderReleaseThanTheInstalledOneFetchesNothing)
{
    int installs = 0;
    setup.applyUpdates = [&](const QString&) { ++installs; };
    // Plays the record of an earlier installation: release 2, with a made-up list hash of the
    // right length.
    cv::testing::WriteBytes(
        setup.folders.program + freshen::kInstalledReleaseName, "release 2\nlist " + QByteArray(64, 'a') + "\n");
    auto form = Offer({{"a.txt", "aaa", "aaa"}}, 1);
    form->cmdOK_Click();
    // Says "downloaded" where a bad file says "installed": the release number is compared once the
    // list is there, before any item is fetched.
    EXPECT_EQ(form->Label1->text(),
        "The update was refused, so nothing was downloaded.  Try again later.\r\n"
        "The update is release 1, but release 2 is installed: an update never goes back.");
    EXPECT_EQ(form->cmdCancel->text(), "&Close");
    EXPECT_FALSE(server.Targets().contains("/u/Kinvale/a.txt")) << "no item is fetched";
    EXPECT_TRUE(Waiting().isEmpty());
    EXPECT_EQ(installs, 0);
    Shoot(form.get(), "older-release");

    // A newer one goes on.
    form = Offer({{"a.txt", "aaa", "aaa"}}, 3);
    // Release 3 is above the recorded 2, so the same form of offer now reaches the installer,
    // once.
    form->cmdOK_Click();
    EXPECT_EQ(installs, 1);
}

TEST_F(Downloading, TheInstallerRunsAndAllDoneIsSaidOnlyWhenNothingWaits)
{
    QStringList seen;
    // Acts as an installer that succeeds: it notes each waiting file and removes it. The removal
    // is what lets the window say that the software has been updated.
    setup.applyUpdates = [&](const QString& updates) {
        for (const QString& f : freshen::WaitingFiles(updates)) {
            seen << f;
            QFile::remove(updates + f);
        }
    };
    auto form = Offer({{"a.txt", "aaa", "aaa"}, {"b.txt", "bbbb", "bbbb"}});
    form->cmdOK_Click();
    EXPECT_EQ(seen, (QStringList {"a.txt", "b.txt"}));
    EXPECT_EQ(form->Label1->text(), "Software has been updated!");
    EXPECT_EQ(form->cmdCancel->text(), "&Close");
    Shoot(form.get(), "done");
}

TEST_F(Downloading, ABadSignatureDownloadsNothing)
{
    int installs = 0;
    setup.applyUpdates = [&](const QString&) { ++installs; };
    auto form = Offer({{"a.txt", "aaa", "aaa"}});
    // Replaces the good signature after Offer has returned, which works because the form fetches
    // the signature only once cmdOK_Click runs. It has the 64 bytes of an Ed25519 signature, so
    // its length alone does not give it away.
    server.Serve("/u/update-manifest.sig", 200, QByteArray(64, 'x'));
    form->cmdOK_Click();
    EXPECT_TRUE(form->Label1->text().startsWith("The update could not be verified"));
    EXPECT_TRUE(Waiting().isEmpty());
    EXPECT_EQ(installs, 0);
    const QByteArrayList targets = server.Targets();
    EXPECT_FALSE(targets.contains("/u/Kinvale/a.txt")) << "no item is fetched";
}

TEST_F(Downloading, CancelDuringATransferStopsEverything)
{
    int installs = 0;
    setup.applyUpdates = [&](const QString&) { ++installs; };
    auto form = Offer({{"big.bin", QByteArray(300000, 'z'), QByteArray(300000, 'z')}});
    // Over a slow line, so that the transfer is still going when it reports.
    server.ServePaced("/u/Kinvale/big.bin", 200, QByteArray(300000, 'z'), 8192, 40);
    bool clicked = false;
    // The user presses Cancel once the first bytes have come.
    QTimer poll;
    // An interval of 0 fires on each turn of the event loop. cmdOK_Click does not return during
    // the transfer, so this relies on it processing events meanwhile.
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // Waits until the display shows more than zero, so that Cancel falls in the middle of the
        // transfer and not before it.
        if (!clicked && form->lblProgressBytes->isVisible()
            && !form->lblProgressBytes->text().startsWith(QLatin1String("0.00 MB"))) {
            // Set before the click, so that a further timeout cannot press Cancel a second time.
            clicked = true;
            Shoot(form.get(), "downloading");
            form->cmdCancel->click();
        }
    });
    poll.start();
    form->cmdOK_Click();
    poll.stop();
    // Without a click the checks below would say nothing about canceling, so the test stops here.
    ASSERT_TRUE(clicked) << "the transfer ended before it reported";
    EXPECT_TRUE(form->Label1->text().startsWith("Update Canceled!"));
    EXPECT_EQ(form->cmdCancel->text(), "&Close");
    EXPECT_EQ(installs, 0);
    // The part of big.bin that had already arrived must be gone as well.
    EXPECT_TRUE(Waiting().isEmpty());
    Shoot(form.get(), "canceled");
}
