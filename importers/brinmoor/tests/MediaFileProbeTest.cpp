/*
 * Checks that MediaFileProbe::Look and a probe object's Probe give the same answer for a path, and
 * how long the object keeps an earlier answer. Drive builds a temporary tree and maps D: to it, so
 * paths can be asked in Windows form. That map is shared state, set by the constructor and emptied
 * by the destructor, so a Drive must be alive while D: paths are asked about. The second test
 * changes the tree between calls, then uses ForgetFolder and Clear to have it read again.
 */
#include "MediaFileProbe.h"

#include "FileSystem.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

using cv::importers::MediaFileProbe;
using cv::testing::WriteBytes;

namespace cv::importers {

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace around
// MediaFileProbe. A failed comparison then prints, say, "there, 10".
void PrintTo(const MediaFileProbe::Answer& a, std::ostream* os)
{
    *os << (a.There ? "there, " : "not there, ") << a.Size;
}

} // namespace cv::importers

namespace {

// A drive "D:" with the kinds of entries a family's references meet.
struct Drive {
    Drive()
    {
        root = cv::testing::MakeTempDir(QStringLiteral("media"));
        WriteBytes(root + "/Pictures/john.png", QByteArray(10, 'j'));
        WriteBytes(root + "/Pictures/Mixed.JPG", QByteArray(20, 'm'));
        WriteBytes(root + "/Pictures/.hidden.png", QByteArray(30, 'h'));
        QDir().mkpath(root + "/Pictures/sub");
        QFile::link(root + "/Pictures/john.png", root + "/Pictures/link.png");
        // The target is not created, so the link exists but leads nowhere and is expected to count
        // as not there.
        QFile::link(root + "/Pictures/gone.png", root + "/Pictures/dangling.png");
        ::mkfifo(QFile::encodeName(root + "/Pictures/pipe.png").constData(), 0600);
        // Names alike but for case; one pair with a pipe among them.
        WriteBytes(root + "/Twins/a.png", QByteArray(1, 'a'));
        // The sizes differ so that an answer tells which twin was picked: 1 for a.png, 2 for
        // A.png. This needs a file system that tells case apart.
        WriteBytes(root + "/Twins/A.png", QByteArray(2, 'A'));
        ::mkfifo(QFile::encodeName(root + "/Twins/b.png").constData(), 0600);
        // Asked for b.png, the exact match is the pipe, so nothing is there; b.PNG matches neither
        // name exactly and is expected to find these 3 bytes.
        WriteBytes(root + "/Twins/B.png", QByteArray(3, 'B'));
        cv::fs::SetDriveMap({{QLatin1Char('D'), root}});
    }
    ~Drive() { cv::fs::SetDriveMap({}); }
    QString root;
};

} // namespace

// Whatever the path, the probe answers as a look at it does.
TEST(MediaFileProbe, AnswersAsALookAtThePath)
{
    Drive d;
    struct Case {
        QString path;
        MediaFileProbe::Answer expected;
    };
    const QList<Case> cases {
        {"D:\\Pictures\\john.png", {true, 10}},
        {"D:\\pictures\\JOHN.png", {true, 10}},
        {"D:\\Pictures\\mixed.jpg", {true, 20}},
        {"D:\\Pictures\\\\john.png", {true, 10}},
        {"D:/Pictures/john.png", {true, 10}},
        {"D:\\Pictures\\link.png", {true, 10}},
        {"D:\\Pictures\\dangling.png", {}},
        {"D:\\Pictures\\pipe.png", {}},
        {"D:\\Pictures\\.hidden.png", {}},
        {"D:\\Pictures\\sub", {}},
        {"D:\\Pictures\\*.png", {true, 0}},
        {"D:\\Pictures\\lost.png", {}},
        {"D:\\Pictures\\john.png\\x.png", {}},
        {"D:\\Nowhere\\john.png", {}},
        {"C:\\Pictures\\john.png", {}},
        {"john.png", {}},
        {"D:\\Twins\\a.png", {true, 1}},
        {"D:\\Twins\\A.png", {true, 2}},
        {"D:\\Twins\\A.PNG", {true, 2}},
        {"D:\\Twins\\b.png", {}},
        {"D:\\Twins\\b.PNG", {true, 3}},
    };
    MediaFileProbe probe;
    // The second round puts the same questions to the same probe, so answers it has kept are
    // checked as well as fresh ones.
    for (int round = 0; round < 2; ++round) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.path.toStdString());
            EXPECT_EQ(MediaFileProbe::Look(c.path), c.expected);
            EXPECT_EQ(probe.Probe(c.path), c.expected) << "round " << round;
        }
    }
    // A folder's own path counts as there when it holds a file, with the
    // folder's size, as it always did.
    const MediaFileProbe::Answer folder = MediaFileProbe::Look("D:\\Pictures\\");
    // The size of a folder depends on the file system, so it is compared with Look's answer and
    // not with a number.
    EXPECT_TRUE(folder.There);
    EXPECT_EQ(probe.Probe("D:\\Pictures\\"), folder);
}

// A folder is listed once; what is written there later is seen once the
// probe is told of it, and so is a folder made since.
TEST(MediaFileProbe, ReadsAFolderOnceUntilToldItChanged)
{
    Drive d;
    MediaFileProbe probe;
    ASSERT_TRUE(probe.Probe("D:\\Pictures\\john.png").There);
    ASSERT_TRUE(probe.Probe("D:\\Pictures\\MIXED.jpg").There);
    // Asked before the folder exists, so that the probe has a missing folder to remember; the same
    // question further down still gets the old answer.
    EXPECT_FALSE(probe.Probe("D:\\Later\\new.png").There);
    ASSERT_TRUE(QFile::remove(d.root + "/Pictures/john.png"));
    ASSERT_TRUE(QFile::remove(d.root + "/Pictures/Mixed.JPG"));
    WriteBytes(d.root + "/Pictures/new.png", "new");
    WriteBytes(d.root + "/Later/new.png", "later");
    EXPECT_TRUE(probe.Probe("D:\\Pictures\\john.png").There) << "the listing read before";
    EXPECT_TRUE(probe.Probe("D:\\Pictures\\MIXED.jpg").There) << "the look taken before";
    EXPECT_FALSE(probe.Probe("D:\\Pictures\\new.png").There);
    EXPECT_FALSE(probe.Probe("D:\\Later\\new.png").There);

    probe.ForgetFolder(d.root + "/Other");
    EXPECT_TRUE(probe.Probe("D:\\Pictures\\john.png").There) << "another folder changed";
    EXPECT_EQ(probe.Probe("D:\\Later\\new.png"), (MediaFileProbe::Answer {true, 5}))
        << "a missing folder is looked for again";

    probe.ForgetFolder(d.root);
    EXPECT_FALSE(probe.Probe("D:\\Pictures\\john.png").There) << "a folder below the one that changed";
    EXPECT_FALSE(probe.Probe("D:\\Pictures\\MIXED.jpg").There);
    EXPECT_EQ(probe.Probe("D:\\Pictures\\new.png"), (MediaFileProbe::Answer {true, 3}));

    // No Probe call comes between Clear and the removal, so the next one has to read the disk to
    // notice that the file is gone.
    probe.Clear();
    ASSERT_TRUE(QFile::remove(d.root + "/Pictures/new.png"));
    EXPECT_FALSE(probe.Probe("D:\\Pictures\\new.png").There);
}
