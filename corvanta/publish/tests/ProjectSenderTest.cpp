/*
 * Copies a staged sample project into temporary destinations and compares the resulting trees and
 * bytes with their sources. Stage prepares the project and the options, a test then changes one or
 * the other, and Send works from the loaded collection and answers with an outcome and a message.
 * Files added after Stage therefore need a fresh Load before they can be sent. Questions to the
 * user end up at a FakePrompt, whose answers are queued beforehand. The closing tests call the
 * destination check and DiscPathMapper directly, the latter deciding where a source file belongs
 * on the disc.
 */
#include "AutoRunCollection.h"
#include "CaseClashes.h"
#include "DiscPathMapper.h"
#include "FakePrompt.h"
#include "ProjectSender.h"
#include "PublishFigures.h"
#include "PublishTestFiles.h"
#include "PublishedSample.h"
#include "mdlKNVL.h"
#include "mdlRaredoDiscStaging.h"

#include <gtest/gtest.h>

using publishtest::Bytes;
using publishtest::Put;
using publishtest::Tree;

namespace {

// Everything one send needs, kept together so that a test can alter the options between staging
// and sending. Both folders in the account end in a slash, since file names are joined straight
// onto them.
struct Staged {
    PublishedSample::Account account;
    AutoRunCollection collection;
    ProjectSender::Options options;
};

// The sample project with its bookkeeping files (the lock and its owner, the
// size and test-run markers), a sub-folder's lock, a movie and the player's
// start files, staged and collected.
Staged Stage(const QString& hint)
{
    Staged s;
    const QString work = cv::testing::MakeTempDir(hint);
    s.account = PublishedSample::MakeSampleAccount(work);
    const QString p = s.account.projectFolder;
    for (const char* internal : {"lock.dat", "whoHasLock.dat", "size.dat", "open.dat"})
        Put(p + internal);
    // Same name as the project's own lock, but in a sub-folder, so this one must travel with the
    // copy.
    Put(p + "Files/FILES00000001/lock.dat", "sub");
    Put(p + "Files/FILES00000001/SlideShowMovies/a.cslid.dvd.mpg", "movie");
    Put(s.account.localDataFolder + "prjFiles/ELEVATE.CMD", "elevate");
    // The packs and start files have to be on disk before Load runs, or the collection would not
    // list them and they would be missing from the copy.
    mdlRaredo::CreateItemQuickLoadFile(p + "Files/");
    mdlRaredo::CreateAutorunInfFile(p, s.account.localDataFolder, "Sample Project");
    s.collection.Load({p, s.account.localDataFolder}, false);
    s.options.projectFolder = p;
    s.options.localDataFolder = s.account.localDataFolder;
    s.options.destination = cv::testing::MakeTempDir(hint + "dest") + "/";
    // The space is worked out from the loaded collection, so this has to follow Load.
    s.options.requiredMegabytes = PublishFigures::WholeMegabytes(s.collection.SpaceNeeded);
    return s;
}

TEST(ProjectSender, SavesTheSampleProjectInTheDiscLayout)
{
    // The prompt is not handed to Send, yet it records what Send asks, so it must exist before
    // Send is called.
    cv::FakePrompt prompt;
    Staged s = Stage("send");
    QList<double> percents;
    // The callback runs once for each copied file, and its result says whether to go on; returning
    // true lets the copy run to its end.
    const auto r = ProjectSender::Send(s.collection, s.options, [&](double percent) {
        percents << percent;
        return true;
    });
    ASSERT_EQ(r.outcome, ProjectSender::Outcome::Sent) << r.message.toStdString();
    EXPECT_EQ(percents.size(), s.collection.Count() - 4); // all but the project's bookkeeping
    EXPECT_GT(percents.last(), 0);

    // The start files are the disc's alone: the project never gets them.
    const QStringList project = Tree(s.account.projectFolder);
    EXPECT_FALSE(project.contains("Autorun.inf") || project.contains("autorun.sh"));
    const QStringList internal {"lock.dat", "whoHasLock.dat", "size.dat", "open.dat"};
    const QString d = s.options.destination;
    QStringList expected;
    for (const QString& f : project)
        if (!internal.contains(f))
            expected << f;
    // These come from the local data folder. ELEVATE.CMD moves up from prjFiles to the disc's root
    // along with the start files, while the player stays under PrjFiles.
    expected << "ELEVATE.CMD" << "PrjFiles/Playdeck" << "Readers/readers.knvl" << "Readers/textreader" << "Autorun.inf"
             << "autorun.sh";
    expected.sort();
    EXPECT_EQ(Tree(d), expected);
    // Guards the comparison above: had staging failed to produce these two, both trees would lack
    // them and still be equal.
    EXPECT_TRUE(expected.contains("Files/FILES00000001/lock.dat"));
    EXPECT_TRUE(expected.contains("Files/masteritems.cvx"));
    for (const QString& f : project) {
        if (!internal.contains(f)) {
            EXPECT_EQ(Bytes(d + f), Bytes(s.account.projectFolder + f)) << f.toStdString();
        }
    }
    EXPECT_EQ(Bytes(d + "PrjFiles/Playdeck"), PublishedSample::StubPlayer());
    EXPECT_TRUE(QFileInfo(d + "PrjFiles/Playdeck").isExecutable());
    EXPECT_TRUE(QFileInfo(d + "autorun.sh").isExecutable());
    // An empty destination holds nothing to overwrite, so no question may be asked.
    EXPECT_TRUE(prompt.Requests().isEmpty());
}

TEST(ProjectSender, LeavesOutThePartsTheUserUnticks)
{
    cv::FakePrompt prompt;
    Staged s = Stage("parts");
    s.options.includeAutorun = false;
    s.options.includeMovies = false;
    s.options.includeReaders = false;
    ASSERT_EQ(ProjectSender::Send(s.collection, s.options, {}).outcome, ProjectSender::Outcome::Sent);
    const QStringList tree = Tree(s.options.destination);
    EXPECT_FALSE(tree.contains("ELEVATE.CMD"));
    // Leaving out the autorun part drops the player and its helper script together, not just the
    // start files.
    EXPECT_FALSE(tree.contains("PrjFiles/Playdeck"));
    EXPECT_FALSE(tree.contains("Readers/readers.knvl"));
    EXPECT_FALSE(tree.contains("Files/FILES00000001/SlideShowMovies/a.cslid.dvd.mpg"));
    // Without the player the folder carries no start files that would name it.
    EXPECT_FALSE(tree.contains("Autorun.inf") || tree.contains("autorun.sh"));
    EXPECT_TRUE(tree.contains("project.knvl"));
}

TEST(ProjectSender, AnExistingProjectIsReplacedOnlyOnYes)
{
    cv::FakePrompt prompt;
    prompt.QueueAnswer(cv::PromptAnswer::No);
    Staged s = Stage("exists");
    Put(s.options.destination + "project.knvl", "theirs");
    Put(s.options.destination + "Files/FILES00000001/Items.knvl", "their list");
    // The names alone would not reveal a file overwritten in place, so the contents are checked
    // below as well.
    const QStringList before = Tree(s.options.destination);
    const auto r = ProjectSender::Send(s.collection, s.options, {});
    EXPECT_EQ(r.outcome, ProjectSender::Outcome::Declined);
    // Comparing the whole list also proves that the question was asked exactly once.
    EXPECT_EQ(prompt.Texts(), QStringList {ProjectSender::kOverwriteQuestion});
    EXPECT_EQ(Tree(s.options.destination), before);
    EXPECT_EQ(Bytes(s.options.destination + "project.knvl"), "theirs");
    EXPECT_EQ(Bytes(s.options.destination + "Files/FILES00000001/Items.knvl"), "their list");

    // The same options are sent again, so the answer is the only thing that differs from the
    // declined attempt.
    prompt.QueueAnswer(cv::PromptAnswer::Yes);
    EXPECT_EQ(ProjectSender::Send(s.collection, s.options, {}).outcome, ProjectSender::Outcome::Sent);
    EXPECT_EQ(Bytes(s.options.destination + "project.knvl"), Bytes(s.account.projectFolder + "project.knvl"));
}

// An older copy written with other capitals (as from a disc copied by hand):
// its files are replaced where they are, and no name gets a case-twin.
TEST(ProjectSender, AnOlderCopyInOtherCapitalsIsReplacedWithoutTwins)
{
    cv::FakePrompt prompt;
    // One answer is enough: the first send meets the older copy, while the second goes to an empty
    // folder.
    prompt.QueueAnswer(cv::PromptAnswer::Yes);
    Staged s = Stage("capitals");
    const QString d = s.options.destination;
    const QString p = s.account.projectFolder;
    Put(d + "PROJECT.KNVL", "old project");
    Put(d + "files/files00000001/ITEMS.KNVL", "old list");
    Put(d + "prjfiles/playdeck", "old player");
    Put(d + "files/files00000001/kept.txt", "theirs");
    const auto r = ProjectSender::Send(s.collection, s.options, {});
    ASSERT_EQ(r.outcome, ProjectSender::Outcome::Sent) << r.message.toStdString();

    // Folded, the tree is a fresh copy's and the file that was there: no twins.
    const auto folded = [](const QStringList& tree) {
        // Folding hides differences in capitals but keeps duplicates. Had the copy written
        // project.knvl beside PROJECT.KNVL, the folded list would hold that name twice and no
        // longer match the fresh copy's.
        QStringList names;
        for (const QString& path : tree)
            names << path.toCaseFolded();
        names.sort();
        return names;
    };
    const QString fresh = cv::testing::MakeTempDir("capitalsfresh") + "/";
    s.options.destination = fresh;
    ASSERT_EQ(ProjectSender::Send(s.collection, s.options, {}).outcome, ProjectSender::Outcome::Sent);
    QStringList expected = folded(Tree(fresh) << "files/files00000001/kept.txt");
    expected.sort();
    EXPECT_EQ(folded(Tree(d)), expected);
    // Reading through the old spelling shows that the new contents went into the names already
    // there.
    EXPECT_EQ(Bytes(d + "PROJECT.KNVL"), Bytes(p + "project.knvl"));
    EXPECT_EQ(Bytes(d + "files/files00000001/ITEMS.KNVL"), Bytes(p + "Files/FILES00000001/Items.knvl"));
    EXPECT_EQ(Bytes(d + "prjfiles/playdeck"), Bytes(s.account.localDataFolder + "prjFiles/Playdeck"));
    // A replaced player has to end up executable too, not only one that is newly created.
    EXPECT_TRUE(QFileInfo(d + "prjfiles/playdeck").isExecutable());
    EXPECT_EQ(Bytes(d + "files/files00000001/kept.txt"), "theirs");
}

// Two pictures put into a project folder from outside whose names differ
// only in capitals: the copy names them and writes nothing, rather than
// report success with one of them lost.
TEST(ProjectSender, NamesThatDifferOnlyInCapitalsAreToldBeforeAnythingIsWritten)
{
    cv::FakePrompt prompt;
    Staged s = Stage("twins");
    const QString folder = s.account.projectFolder + "Files/FILES00000001/";
    // The two names must be able to exist side by side, so this needs a disk that tells capitals
    // apart.
    Put(folder + "Photo.jpg", "first");
    Put(folder + "photo.jpg", "second");
    // Stage loaded the collection before the two pictures were added, so it is loaded again to
    // take them in.
    s.collection.Load({s.account.projectFolder, s.account.localDataFolder}, false);
    const auto r = ProjectSender::Send(s.collection, s.options, {});
    EXPECT_EQ(r.outcome, ProjectSender::Outcome::Failed);
    // The clash is reported as a pair of paths relative to the copy's root, not as full source
    // paths.
    EXPECT_EQ(r.message,
        CaseClashes::Message({{"Files/FILES00000001/Photo.jpg", "Files/FILES00000001/photo.jpg"}}));
    EXPECT_EQ(r.filesCopied, 0);
    EXPECT_TRUE(Tree(s.options.destination).isEmpty());
}

TEST(ProjectSender, RefusesBadDestinations)
{
    cv::FakePrompt prompt;
    Staged s = Stage("bad");
    struct Case {
        QString destination;
        QString message;
    };
    // An empty and a missing destination each have their own message. The rest are folders that
    // the copy reads from, or lie inside one, where sending would write into its own source.
    // PRJFILES and readers/ are spelt in other capitals on purpose: they must be recognised as
    // sources rather than reported as missing.
    const Case cases[] = {
        {"", "No destination folder"},
        {s.options.destination + "missing/", "Destination doesn't exist"},
        {s.account.projectFolder, "Path not valid."},
        {s.account.projectFolder + "Files/", "Path not valid."},
        {s.account.localDataFolder + "PRJFILES", "Path not valid."},
        {s.account.localDataFolder + "readers/", "Path not valid."},
    };
    QDir().mkpath(s.account.localDataFolder + "prjFiles");
    for (const Case& c : cases) {
        s.options.destination = c.destination;
        const auto r = ProjectSender::Send(s.collection, s.options, {});
        EXPECT_EQ(r.outcome, ProjectSender::Outcome::Failed) << c.destination.toStdString();
        EXPECT_EQ(r.message, c.message) << c.destination.toStdString();
    }
    EXPECT_EQ(Tree(s.account.projectFolder + "Files").filter("FILES00000001/Files").size(), 0);
}

TEST(ProjectSender, AFailedOrStoppedCopyNeverLooksFinished)
{
    cv::FakePrompt prompt;
    Staged s = Stage("fail");
    // A file where the copy needs a folder: the copy fails part-way.
    Put(s.options.destination + "Files/FILES00000002", "in the way");
    auto r = ProjectSender::Send(s.collection, s.options, {});
    EXPECT_EQ(r.outcome, ProjectSender::Outcome::Failed);
    EXPECT_TRUE(r.copyNote.startsWith("Trying to copy \"")) << r.copyNote.toStdString();
    // Neither file may arrive ahead of the rest: a part copy that held project.knvl or the start
    // script would pass for a whole one.
    EXPECT_FALSE(QFileInfo::exists(s.options.destination + "project.knvl"));
    EXPECT_FALSE(QFileInfo::exists(s.options.destination + "autorun.sh"));

    // Stopped after the third file.
    const QString other = cv::testing::MakeTempDir("stopped") + "/";
    s.options.destination = other;
    int files = 0;
    // The callback comes after a file is written. It returns true at 1 and 2 and false at 3, so
    // exactly three files are left behind.
    r = ProjectSender::Send(s.collection, s.options, [&](double) { return ++files < 3; });
    EXPECT_EQ(r.outcome, ProjectSender::Outcome::Cancelled);
    EXPECT_EQ(Tree(other).size(), 3);
    EXPECT_FALSE(QFileInfo::exists(other + "project.knvl"));
}

TEST(ProjectSender, DestinationCheckNeedsMoreThanTheRequiredSpace)
{
    const QString dest = cv::testing::MakeTempDir("space");
    // Other programs write to the same disk meanwhile: the two checks count
    // only when the free space stood still around them.
    double free = 0;
    ProjectSender::DestinationCheck exact, less;
    for (int attempt = 0; attempt < 50; ++attempt) {
        free = double(mdlKNVL::GetFreeMegabytes(dest));
        // The whole free space is asked for first, then one megabyte less. With 500 free, a need
        // of 500 is refused and 499 is accepted, so the space must exceed the need and not merely
        // equal it.
        exact = ProjectSender::CheckDestination(dest, free);
        less = ProjectSender::CheckDestination(dest, free - 1);
        // The same reading before and after means that both checks most likely saw this figure;
        // otherwise the round is repeated, up to 50 times.
        if (double(mdlKNVL::GetFreeMegabytes(dest)) == free)
            break;
    }
    ASSERT_GT(free, 2);
    EXPECT_TRUE(exact.usable);
    EXPECT_FALSE(exact.enoughSpace);
    EXPECT_EQ(exact.status, ProjectSender::kNotEnoughSpace);
    EXPECT_TRUE(less.enoughSpace);
    EXPECT_EQ(less.status, ProjectSender::kClickFinish);
    // The hint text shown in place of a path is not a destination. It gives an unusable result
    // with an empty status rather than an error message.
    auto check = ProjectSender::CheckDestination("Click the button to choose your destination", 1);
    EXPECT_FALSE(check.usable);
    EXPECT_TRUE(check.status.isEmpty());
}

TEST(DiscPathMapper, MapsByCanonicalPrefixWhateverTheCapitals)
{
    const QString root = cv::testing::MakeTempDir("mapper");
    QDir().mkpath(root + "/KVP00001/Files");
    // The folder on disk is in capitals, yet the mapped target below is spelt PrjFiles/, so the
    // disc's spelling does not depend on the source's.
    QDir().mkpath(root + "/local/PRJFILES/sub");
    QDir().mkpath(root + "/local/readers");
    QDir().mkpath(root + "/local/DiscStart");
    const DiscPathMapper mapper(root + "/KVP00001/", root + "/local/");
    struct Case {
        QString folder;
        QString file;
        bool ok;
        QString target;
    };
    // Start files and the elevate script rise to the disc's root only from prjFiles itself; in its
    // sub-folder autorun.sh stays where it is. KVP000012 begins with the same letters as KVP00001
    // but is another folder, so a prefix must end at a folder boundary.
    const Case cases[] = {
        {root + "/KVP00001/", "project.knvl", true, ""},
        {root + "/kvp00001/files/", "Folders.knvl", true, "Files/"},
        {root + "/local/PRJFILES/", "Playdeck", true, "PrjFiles/"},
        {root + "/local/prjfiles/sub/", "x", true, "PrjFiles/sub/"},
        {root + "/local/prjFiles/", "autorun.INF", true, ""},
        {root + "/local/prjFiles/", "Elevate.vbs", true, ""},
        {root + "/local/prjFiles/sub/", "autorun.sh", true, "PrjFiles/sub/"},
        {root + "/local/Readers/", "readers.knvl", true, "Readers/"},
        {root + "/local/DiscStart/", "Autorun.inf", true, ""},
        {root + "/local/discstart/", "autorun.sh", true, ""},
        {root + "/local/", "other", false, ""},
        {root + "/KVP000012/", "x", false, ""},
    };
    for (const Case& c : cases) {
        const auto t = mapper.Map(c.folder, c.file);
        // An empty target also stands for the disc's root, so ok is what tells a file placed there
        // from one that has no place.
        EXPECT_EQ(t.ok, c.ok) << c.folder.toStdString();
        EXPECT_EQ(t.folder, c.target) << c.folder.toStdString();
    }

    // The project's bookkeeping stays home; the same names elsewhere travel.
    for (const char* name : {"lock.dat", "WhoHasLock.dat", "size.dat", "open.dat", "autorun.inf", "autorun.sh"})
        EXPECT_TRUE(mapper.IsLeftOut(root + "/KVP00001/", name)) << name;
    EXPECT_FALSE(mapper.IsLeftOut(root + "/KVP00001/", "project.knvl"));
    EXPECT_FALSE(mapper.IsLeftOut(root + "/KVP00001/Files/", "size.dat"));
    // The project root and DiscStart both map to the disc's root. Leaving out the project's start
    // files while letting these through means that only the staged ones can land there.
    EXPECT_FALSE(mapper.IsLeftOut(root + "/local/DiscStart/", "autorun.sh"));
}

} // namespace
