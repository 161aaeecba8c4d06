/*
 * Runs the mount matching on a data folder with its own sys/block tree and mountinfo text, so the
 * results do not depend on the machine's drives. The other tests check the escape decoding on
 * short strings, and that a fake takes over and steps back.
 */
#include "DiscDrives.h"
#include "FakeDiscDrives.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

QString MountInfo()
{
    QFile f(QStringLiteral(CV_DISCS_DATA_DIR "/mountinfo"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return QString::fromUtf8(f.readAll());
}

TEST(DiscDrives, OnlyOpticalDrivesWithTheirRootMountedCount)
{
    // sr0 is only bound from a subfolder, so it offers no disc; sr1 is
    // mounted twice and its first place counts; the hard disk never does.
    const QList<cv::MountedDisc> discs = cv::MountedOpticalDiscs(QStringLiteral(CV_DISCS_DATA_DIR "/sys/block"), MountInfo());
    ASSERT_EQ(discs.size(), 1);
    EXPECT_EQ(discs[0].device, "sr1");
    EXPECT_EQ(discs[0].mountPoint, "/media/Family Disc");
}

TEST(DiscDrives, DrivesComeInTheirNumberOrder)
{
    // The device numbers 11:0 and 11:1 have to match the dev files of sr0 and sr1 in the data
    // folder.
    const QString info = QStringLiteral("1 0 11:0 / /mnt/a ro - udf /dev/sr0 ro\n2 0 11:1 / /mnt/b ro - udf /dev/sr1 ro\n");
    const QList<cv::MountedDisc> discs = cv::MountedOpticalDiscs(QStringLiteral(CV_DISCS_DATA_DIR "/sys/block"), info);
    ASSERT_EQ(discs.size(), 2);
    EXPECT_EQ(discs[0].mountPoint, "/mnt/a");
    EXPECT_EQ(discs[1].mountPoint, "/mnt/b");
    EXPECT_TRUE(cv::MountedOpticalDiscs(QStringLiteral("/nonexistent"), info).isEmpty());
}

TEST(DiscDrives, MountFieldsLoseTheirEscapes)
{
    EXPECT_EQ(cv::UnescapeMountField(QStringLiteral("/a\\040b\\011c")), "/a b\tc");
    // The backslash is at index 2 of 5 characters: 2 + 3 is not below 5, so nothing is decoded.
    EXPECT_EQ(cv::UnescapeMountField(QStringLiteral("/a\\04")), "/a\\04");
    EXPECT_EQ(cv::UnescapeMountField(QStringLiteral("/a\\\\x")), "/a\\\\x");
}

TEST(DiscDrives, TheFakeServesFoldersAsDiscsInOrder)
{
    cv::DiscDrives* system = &cv::CurrentDiscDrives();
    {
        cv::FakeDiscDrives fake;
        fake.AddDisc(QStringLiteral("/tmp/one/"));
        fake.AddDisc(QStringLiteral("/tmp/two"));
        const QList<cv::MountedDisc> discs = cv::CurrentDiscDrives().MountedDiscs();
        ASSERT_EQ(discs.size(), 2);
        EXPECT_EQ(discs[0].mountPoint, "/tmp/one");
        EXPECT_EQ(discs[1].mountPoint, "/tmp/two");
    }
    // The fake's destructor ran at the end of the block, so the same object is current again.
    EXPECT_EQ(&cv::CurrentDiscDrives(), system);
}

} // namespace
