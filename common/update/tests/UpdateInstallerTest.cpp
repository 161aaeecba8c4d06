/*
 * Runs ApplyUpdates on real files in a temporary folder tree and checks what it leaves there. Each
 * test builds an Install, which makes the program folder with the public key and the local data
 * folder; Package then puts signed files into Updates. Old files, locks and spoiled bytes must be
 * in place before ApplyUpdates is called, because one call does the whole run. Afterwards the
 * tests read the target files, the Updates folder and the recorded prompts and program starts,
 * which together tell an installed package from a refused, failed, cancelled or postponed one.
 */
#include "FakeProcessLauncher.h"
#include "FakePrompt.h"
#include "FileSystem.h"
#include "TestEnvironment.h"
#include "TestHelpers.h"
#include "UpdateManifest.h"
#include "UpdateSigningKey.h"
#include "mdlCommonToUpdate.h"

#include <QCryptographicHash>
#include <QFile>


#include <gtest/gtest.h>

#include <functional>
#include <map>

using cv::testing::ReadBytes;
using cv::testing::WriteBytes;

namespace {

// Builds one line of the update list: the SHA-256 in hex, the size in bytes and the path, parted
// by single spaces. The contents "x" under the path "a" give 64 hex digits followed by " 1 a" and
// a newline.
QByteArray Line(const QByteArray& contents, const QString& path)
{
    return QCryptographicHash::hash(contents, QCryptographicHash::Sha256).toHex() + ' '
        + QByteArray::number(contents.size()) + ' ' + path.toUtf8() + "\n";
}

// A program folder, the two data folders and an update waiting in Updates.
struct Install {
    // The members below are initialised in this order, and the paths are built from root and data,
    // so those two must stay ahead of what uses them.
    QString root = cv::testing::MakeTempDir(QStringLiteral("update"));
    QString program = root + "/program/";
    QString data = root + "/data/";
    QString local = root + "/local/";
    QString updates = data + "Updates/";
    cv::testing::UpdateSigningKey key;

    mdlCommonToUpdate::UpdateSetup Setup(const QString& own = QStringLiteral("Corvanta")) const
    {
        mdlCommonToUpdate::UpdateSetup s;
        s.dataFolder = data;
        s.localDataFolder = local;
        s.programFolder = program;
        s.ownProgram = own;
        s.mainInstanceLockPath = data + "Corvanta.instance.lock";
        // Only the main program's setup respects "updating.lck"; a run as "Freshen" goes ahead
        // without looking at it.
        s.waitForChecker = own == QLatin1String("Corvanta");
        return s;
    }

    // Updates is not made here, so a test that never calls Package starts without that folder.
    Install()
    {
        cv::fs::MakeFolders(program);
        cv::fs::MakeFolders(local);
        WriteBytes(program + "update-public-key.pem", key.PublicPem());
    }

    // Writes the files into Updates with a list naming each (as the release
    // when one is given), signed.
    void Package(const std::map<QString, QByteArray>& files, qint64 release = 0) const
    {
        // Release 0 stands for a list without a release line, the form a list has when it carries
        // no number.
        QByteArray manifest = release > 0 ? "release " + QByteArray::number(release) + '\n' : QByteArray();
        for (const auto& [path, bytes] : files) {
            // The map hands out its paths in sorted order, so the list is the same however a test
            // writes its files down.
            WriteBytes(updates + path, bytes);
            manifest += Line(bytes, path);
        }
        WriteBytes(updates + "update-manifest.txt", manifest);
        // The signature covers exactly the bytes written above. A test that changes the list later
        // has to sign it again, unless the broken signature is what it wants.
        WriteBytes(updates + "update-manifest.sig", key.Sign(manifest));
    }
};

// Follows one package through both programs: the main program installs everything but its own
// file, then the update checker installs that one and clears the list.
TEST(UpdateInstaller, SignedPackageLandsInProgramAndLocalDataFolders)
{
    Install in;
    WriteBytes(in.program + "Playdeck", "old player");
    QFile::setPermissions(in.program + "Playdeck", QFileDevice::ReadOwner | QFileDevice::ExeOwner); // read-only program
    WriteBytes(in.local + "Readers/old.txt", "old reader");
    in.Package({{"Playdeck", "new player"}, {"Readers/old.txt", "new reader"}, {"prjfiles/new/x.knvl", "x"},
        {"Corvanta", "next main program"}});
    cv::FakePrompt prompt;
    cv::FakeProcessLauncher launcher;

    mdlCommonToUpdate::ApplyUpdates(in.Setup());

    EXPECT_TRUE(prompt.Requests().isEmpty()) << prompt.Texts().join('|').toStdString();
    EXPECT_EQ(ReadBytes(in.program + "Playdeck"), "new player");
    EXPECT_TRUE(QFile::permissions(in.program + "Playdeck").testFlag(QFileDevice::ExeOwner)); // still runs
    EXPECT_EQ(ReadBytes(in.local + "Readers/old.txt"), "new reader");
    EXPECT_EQ(ReadBytes(in.local + "prjfiles/new/x.knvl"), "x");
    // Files in subfolders never go to the program folder.
    EXPECT_FALSE(cv::fs::IsFile(in.program + "old.txt"));
    // The own program file waits for the other program, with its list.
    EXPECT_FALSE(cv::fs::IsFile(in.program + "Corvanta"));
    EXPECT_EQ(ReadBytes(in.updates + "Corvanta"), "next main program");
    // The list has to stay as long as a file waits, since the second run verifies that file
    // against it.
    EXPECT_TRUE(cv::fs::IsFile(in.updates + "update-manifest.txt"));
    EXPECT_FALSE(cv::fs::IsFile(in.updates + "Playdeck"));
    EXPECT_TRUE(cv::fs::IsFolder(in.updates + "Readers")); // emptied, left behind
    // Nothing staged or replaced is left beside the targets.
    EXPECT_EQ(cv::fs::List(in.program, "*", cv::fs::ListFlag::Files | cv::fs::ListFlag::Hidden).entries.size(), 2);
    EXPECT_TRUE(launcher.Calls().isEmpty());

    // The update checker installs the main program's file on its own run.
    mdlCommonToUpdate::ApplyUpdates(in.Setup(QStringLiteral("Freshen")));
    // With ownProgram now "Freshen", "Corvanta" is no longer the running program's file and may be
    // replaced.
    EXPECT_EQ(ReadBytes(in.program + "Corvanta"), "next main program");
    EXPECT_FALSE(cv::fs::IsFile(in.updates + "update-manifest.txt")); // nothing waits any more
}

// Covers two states with nothing to install: no Updates folder at all, and one that holds just an
// empty subfolder. Neither may bring up a prompt, and the empty folder is left alone.
TEST(UpdateInstaller, NoUpdatesFolderOrAnEmptyOneDoesNothing)
{
    Install in;
    cv::FakePrompt prompt;
    mdlCommonToUpdate::ApplyUpdates(in.Setup());
    cv::fs::MakeFolders(in.updates + "Readers");
    mdlCommonToUpdate::ApplyUpdates(in.Setup());
    EXPECT_TRUE(prompt.Requests().isEmpty());
    EXPECT_TRUE(cv::fs::IsFolder(in.updates + "Readers"));
}

// One way to ruin a good package. The change is made after Package has signed the list, so each
// case starts from a package that would otherwise go in.
struct RefusedCase {
    const char* name;
    std::function<void(Install&)> spoil;
};

// Found by GoogleTest through the argument's type; it makes a failure show the case's name instead
// of the raw bytes of the struct.
void PrintTo(const RefusedCase& c, std::ostream* os)
{
    *os << c.name;
}

class RefusedPackage : public ::testing::TestWithParam<RefusedCase> { };

// A package that fails verification is refused as a whole: one message, both old files untouched,
// and the Updates folder removed, so that the same package is not offered again at the next start.
TEST_P(RefusedPackage, IsNotInstalledAndLeavesUpdates)
{
    Install in;
    WriteBytes(in.program + "Playdeck", "old player");
    WriteBytes(in.local + "Readers/r.txt", "old reader");
    in.Package({{"Playdeck", "new player"}, {"Readers/r.txt", "new reader"}});
    GetParam().spoil(in);
    cv::FakePrompt prompt;

    mdlCommonToUpdate::ApplyUpdates(in.Setup());

    ASSERT_EQ(prompt.Requests().size(), 1);
    EXPECT_TRUE(prompt.Requests()[0].text.startsWith(
        "The downloaded update could not be verified, so it was not installed.\r\n\r\n"))
        << prompt.Requests()[0].text.toStdString();
    // The fixed opening is 73 characters long, 69 for the sentence and 4 for the two line ends, so
    // a longer text must carry a reason after it.
    EXPECT_GT(prompt.Requests()[0].text.size(), 75); // says why
    EXPECT_EQ(prompt.Requests()[0].icon, cv::PromptIcon::Exclamation);
    EXPECT_EQ(ReadBytes(in.program + "Playdeck"), "old player");
    EXPECT_EQ(ReadBytes(in.local + "Readers/r.txt"), "old reader");
    EXPECT_FALSE(cv::fs::IsFolder(in.updates));
    // The two files are the old Playdeck and the public key; a staged leftover would make three.
    EXPECT_EQ(cv::fs::List(in.program, "*", cv::fs::ListFlag::Files | cv::fs::ListFlag::Hidden).entries.size(), 2);
}

// OneByteChanged keeps the file's length ("reader" becomes "readeR"), so the size still fits and
// only the hash can give it away. ExtraFile and Link add something that no line of the list names.
INSTANTIATE_TEST_SUITE_P(UpdateInstaller, RefusedPackage,
    ::testing::Values(
        RefusedCase {"Unsigned", [](Install& in) { cv::fs::RemoveFile(in.updates + "update-manifest.sig"); }},
        RefusedCase {"AnotherKey",
            [](Install& in) {
                // This signature is well formed and made over the unchanged list, but the program
                // folder holds the public half of a different key.
                cv::testing::UpdateSigningKey other;
                WriteBytes(
                    in.updates + "update-manifest.sig", other.Sign(ReadBytes(in.updates + "update-manifest.txt")));
            }},
        RefusedCase {"OneByteChanged", [](Install& in) { WriteBytes(in.updates + "Readers/r.txt", "new readeR"); }},
        RefusedCase {"ListChanged",
            [](Install& in) {
                QByteArray list = ReadBytes(in.updates + "update-manifest.txt");
                // Even an extra line end counts as a change, because the signature is over the raw
                // bytes and not over the parsed entries.
                list.append("\n");
                WriteBytes(in.updates + "update-manifest.txt", list);
            }},
        RefusedCase {"ExtraFile", [](Install& in) { WriteBytes(in.updates + "Readers/extra.txt", "extra"); }},
        RefusedCase {"ParentInPath",
            [](Install& in) {
                const QByteArray list = ReadBytes(in.updates + "update-manifest.txt") + Line("x", "../x");
                WriteBytes(in.updates + "update-manifest.txt", list);
                // Signed again with the right key, so that the refusal cannot come from the
                // signature.
                WriteBytes(in.updates + "update-manifest.sig", in.key.Sign(list));
            }},
        RefusedCase {"Link", [](Install& in) { QFile::link(in.program + "Playdeck", in.updates + "Readers/link"); }}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

TEST(UpdateInstaller, AReplayedOlderReleaseOrAListWithoutANumberNeverGoesInOverANewerOne)
{
    Install in;
    cv::FakePrompt prompt;
    WriteBytes(in.program + "Playdeck", "player 1");
    // Release 2 goes in; the main program's file waits for it, under the
    // same list, which still goes in after the number was kept.
    in.Package({{"Playdeck", "player 2"}, {"help/index.html", "help 2"}, {"Corvanta", "main 2"}}, 2);
    mdlCommonToUpdate::ApplyUpdates(in.Setup());
    EXPECT_EQ(ReadBytes(in.program + "Playdeck"), "player 2");
    EXPECT_EQ(freshen::ReadInstalledRelease(in.program).release, 2);
    // The release is already recorded as 2 here. The run still succeeds because the waiting list
    // is the very one that was recorded, not another list of the same number.
    mdlCommonToUpdate::ApplyUpdates(in.Setup(QStringLiteral("Freshen")));
    EXPECT_EQ(ReadBytes(in.program + "Corvanta"), "main 2");
    ASSERT_TRUE(prompt.Requests().isEmpty()) << prompt.Texts().join('|').toStdString();
    // Kept as raw bytes, to show below that a refused replay does not rewrite the record.
    const QByteArray record = ReadBytes(in.program + freshen::kInstalledReleaseName);

    const struct {
        qint64 release;
        const char* says;
    } replays[] = {
        {1, "The update is release 1, but release 2 is installed: an update never goes back."},
        {0, "The update list has no release number, but release 2 is installed: an update never goes back."},
    };
    for (const auto& r : replays) {
        prompt.Reset();
        // These older packages are correctly signed and complete, so nothing but the release
        // number speaks against them.
        in.Package({{"Playdeck", "player 1"}, {"help/index.html", "help 1"}}, r.release);
        mdlCommonToUpdate::ApplyUpdates(in.Setup());
        ASSERT_EQ(prompt.Requests().size(), 1) << r.release;
        EXPECT_EQ(prompt.Texts()[0].toStdString(),
            std::string("The downloaded update could not be verified, so it was not installed.\r\n\r\n") + r.says);
        EXPECT_EQ(ReadBytes(in.program + "Playdeck"), "player 2") << r.release;
        EXPECT_EQ(ReadBytes(in.program + "help/index.html"), "help 2") << r.release;
        EXPECT_EQ(ReadBytes(in.program + freshen::kInstalledReleaseName), record) << r.release;
        EXPECT_FALSE(cv::fs::IsFolder(in.updates)) << r.release;
    }

    // Release 3 goes in.
    prompt.Reset();
    // Both replays ended with Updates removed; this package builds the folder anew, and the
    // refusals before it must not stand in the way of a newer release.
    in.Package({{"Playdeck", "player 3"}}, 3);
    mdlCommonToUpdate::ApplyUpdates(in.Setup());
    EXPECT_TRUE(prompt.Requests().isEmpty());
    EXPECT_EQ(ReadBytes(in.program + "Playdeck"), "player 3");
    EXPECT_EQ(freshen::ReadInstalledRelease(in.program).release, 3);
}

// All files are staged before the first target is replaced. When one cannot be staged, the others
// must stay as they were, even if their own staging went well.
TEST(UpdateInstaller, FailedStagingReplacesNothing)
{
    Install in;
    WriteBytes(in.program + "Playdeck", "old player");
    WriteBytes(in.local + "Readers/r.txt", "old reader");
    in.Package({{"Playdeck", "new player"}, {"Readers/r.txt", "new reader"}});
    // The second file's staging place is taken by a folder: it cannot be written.
    cv::fs::MakeFolders(in.local + "Readers/.r.txt.update-new");
    cv::FakePrompt prompt;

    mdlCommonToUpdate::ApplyUpdates(in.Setup());

    ASSERT_EQ(prompt.Requests().size(), 1);
    EXPECT_TRUE(prompt.Requests()[0].text.startsWith("Error updating system:\r\n\r\n"));
    EXPECT_TRUE(prompt.Requests()[0].text.endsWith("(testing:4)"));
    EXPECT_EQ(ReadBytes(in.program + "Playdeck"), "old player");
    EXPECT_EQ(ReadBytes(in.local + "Readers/r.txt"), "old reader");
    // A copy of Playdeck that was staged before the failure has to be cleared away again.
    EXPECT_FALSE(cv::fs::Stat(in.program + ".Playdeck.update-new").kind == cv::fs::Kind::File);
    // The downloads wait for a later run.
    EXPECT_EQ(ReadBytes(in.updates + "Playdeck"), "new player");
}

// Here staging succeeds and the failure comes during replacement, so a target that was already
// exchanged has to get its old file back.
TEST(UpdateInstaller, FailedReplacementPutsBackWhatWasReplaced)
{
    Install in;
    WriteBytes(in.program + "Playdeck", "old player");
    WriteBytes(in.program + "Zed", "old zed");
    in.Package({{"Playdeck", "new player"}, {"Zed", "new zed"}});
    // Zed's old file cannot be moved aside: its place is taken by a folder.
    WriteBytes(in.program + ".Zed.update-old/keep", "x");
    cv::FakePrompt prompt;

    mdlCommonToUpdate::ApplyUpdates(in.Setup());

    ASSERT_EQ(prompt.Requests().size(), 1);
    EXPECT_TRUE(prompt.Requests()[0].text.startsWith("Error updating system:"));
    EXPECT_EQ(ReadBytes(in.program + "Playdeck"), "old player");
    EXPECT_EQ(ReadBytes(in.program + "Zed"), "old zed");
    // Neither the old file set aside nor the staged new one may stay beside the target after the
    // return to the old state.
    EXPECT_FALSE(cv::fs::IsFile(in.program + ".Playdeck.update-old"));
    EXPECT_FALSE(cv::fs::IsFile(in.program + ".Playdeck.update-new"));
    EXPECT_EQ(ReadBytes(in.updates + "Playdeck"), "new player");
}

// A file in use holds up only itself: Cancel leaves that file and its download where they are,
// while the rest of the package is installed.
TEST(UpdateInstaller, CancelInFileInUseKeepsBoth)
{
    Install in;
    WriteBytes(in.local + "Readers/r.txt", "old reader");
    WriteBytes(in.program + "Playdeck", "old player");
    in.Package({{"Playdeck", "new player"}, {"Readers/r.txt", "new reader"}});
    cv::testing::HeldLock held(in.local + "Readers/r.txt");
    cv::FakePrompt prompt;
    // Queued before the run, as ApplyUpdates asks and gets its answer within the one call.
    prompt.QueueAnswer(cv::PromptAnswer::Cancel);

    mdlCommonToUpdate::ApplyUpdates(in.Setup());

    ASSERT_EQ(prompt.Requests().size(), 1);
    const cv::PromptRequest& box = prompt.Requests()[0];
    EXPECT_EQ(box.title, "File in use?");
    EXPECT_EQ(box.buttons, cv::PromptButtons::RetryCancel);
    EXPECT_EQ(box.icon, cv::PromptIcon::None);
    EXPECT_EQ(box.text,
        "Trying to update Readers/r.txt.  It appears to be in use.\r\n\r\nEither close it now and "
        "click \"Retry\" or click \"Cancel\" to try sometime later.");
    EXPECT_EQ(ReadBytes(in.local + "Readers/r.txt"), "old reader");
    EXPECT_EQ(ReadBytes(in.updates + "Readers/r.txt"), "new reader");
    EXPECT_EQ(ReadBytes(in.program + "Playdeck"), "new player"); // the others go on
    const QByteArray note = ReadBytes(in.data + "UpdateIssue.txt");
    // The note names the file in use and the running program, both as full paths in upper case.
    // With a root of /tmp/u it reads "/TMP/U/LOCAL/READERS/R.TXT" <> "/TMP/U/PROGRAM/CORVANTA",
    // each path in quotes, with a line end after it.
    EXPECT_EQ(note,
        ("\"" + (in.local + "Readers/r.txt").toUpper() + "\" <> \"" + (in.program + "Corvanta").toUpper() + "\"\r\n")
            .toUtf8());
}

// Answers Retry once the "user" has closed what held the file.
class ClosingPrompt final : public cv::Prompt {
public:
    std::function<void()> close;
    QList<cv::PromptRequest> requests;
    // The answer is Retry every time, so close has to release the file; otherwise the installer
    // would be told to try again without end.
    cv::PromptAnswer Ask(const cv::PromptRequest& request) override
    {
        requests << request;
        if (close)
            close();
        return cv::PromptAnswer::Retry;
    }
};

TEST(UpdateInstaller, MainProgramReplacedAfterRetryIsStartedAgain)
{
    Install in;
    WriteBytes(in.program + "Corvanta", "old main");
    // Gives HeldLock an existing file to hold. This lock, and not the program file itself, tells
    // the installer that the main program is running.
    WriteBytes(in.data + "Corvanta.instance.lock", "");
    in.Package({{"Corvanta", "new main"}});
    // Held through a pointer so that the prompt can release it in the middle of the run.
    auto held = std::make_unique<cv::testing::HeldLock>(in.data + "Corvanta.instance.lock");
    ClosingPrompt prompt;
    prompt.close = [&held] { held.reset(); };
    cv::SetPrompt(&prompt);
    cv::FakeProcessLauncher launcher;

    mdlCommonToUpdate::ApplyUpdates(in.Setup(QStringLiteral("Freshen")));
    // The prompt is a local object, so it is taken out of service before the test ends and
    // destroys it.
    cv::SetPrompt(nullptr);

    // One question is enough: the retry finds the lock released and goes on.
    ASSERT_EQ(prompt.requests.size(), 1);
    EXPECT_EQ(ReadBytes(in.program + "Corvanta"), "new main");
    // The main program was closed for the update, so it is started again once, from the program
    // folder and without arguments.
    ASSERT_EQ(launcher.Calls().size(), 1);
    EXPECT_EQ(launcher.Calls()[0].request.program, in.program + "Corvanta");
    EXPECT_TRUE(launcher.Calls()[0].request.arguments.isEmpty());
}

TEST(UpdateInstaller, MainProgramWaitsWhileTheCheckerRuns)
{
    Install in;
    WriteBytes(in.program + "Playdeck", "old player");
    in.Package({{"Playdeck", "new player"}});
    WriteBytes(in.data + "updating.lck", "");
    cv::FakePrompt prompt;
    {
        // The lock lasts until the end of this block, which is what separates the two runs.
        cv::testing::HeldLock held(in.data + "updating.lck");
        mdlCommonToUpdate::ApplyUpdates(in.Setup());
        EXPECT_EQ(ReadBytes(in.program + "Playdeck"), "old player");
    }
    // A lock file nobody holds is no obstacle.
    mdlCommonToUpdate::ApplyUpdates(in.Setup());
    EXPECT_EQ(ReadBytes(in.program + "Playdeck"), "new player");
    // Checked after both runs: waiting for the checker is silent too.
    EXPECT_TRUE(prompt.Requests().isEmpty());
}

} // namespace
