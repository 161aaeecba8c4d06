// A burn with verifying on, on a file-backed drive read back as a real one:
// the written data is compared with the image, and one byte changed on the
// drive between the write and the read-back fails the burn.
#include "FakeClock.h"
#include "LibburnDiscBurner.h"
#include "TestEnvironment.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace cv;
using cv::testing::MakeTempDir;
using cv::testing::ReadBytes;
using cv::testing::WriteBytes;

namespace {

// What the burner told, queued to the test's thread from its making on.
struct Told {
    // All connections name `here` as their receiver and are queued, so the lambdas run only while
    // this thread handles events. That lets them fill the plain lists without a lock, even when a
    // signal is sent from another thread.
    explicit Told(DiscBurner& burner)
    {
        auto queued = Qt::QueuedConnection;
        QObject::connect(&burner, &DiscBurner::BurnDoneEvent, &here, [this](const QString& e) { done << e; }, queued);
        QObject::connect(&burner, &DiscBurner::VerifyingData, &here, [this] { steps << "verifying data"; }, queued);
        QObject::connect(&burner, &DiscBurner::Verifying, &here, [this](const QString& t) { steps << "verifying " + t; },
            queued);
        QObject::connect(&burner, &DiscBurner::VerifyComplete, &here,
            [this](int n) { steps << QStringLiteral("complete %1").arg(n); }, queued);
        QObject::connect(&burner, &DiscBurner::VerifyErrorEvent, &here,
            [this](const QString& a, const QString& b) { errors << a + " -- " + b; }, queued);
    }
    // Handles events until an end has arrived or 120 seconds have passed. The timeout gives "<no
    // end>" and not an empty text, because an empty text is what a successful burn reports.
    QString Done()
    {
        QElapsedTimer t;
        t.start();
        while (done.isEmpty() && t.elapsed() < 120000)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
        return done.isEmpty() ? QStringLiteral("<no end>") : done.takeFirst();
    }
    QObject here;
    QStringList done, steps, errors;
};

struct VerifyCase {
    const char* name;
    qint64 changedByte; // -1: the drive is left as written
    QString end;
    QStringList steps;
    QStringList errors;
};

// GoogleTest finds this overload by its signature and names a failing case with it.
void PrintTo(const VerifyCase& c, std::ostream* os)
{
    *os << c.name;
}

class BurnVerify : public ::testing::TestWithParam<VerifyCase> { };

TEST_P(BurnVerify, ReadsTheDriveBackAndComparesItWithTheImage)
{
    const VerifyCase& c = GetParam();
    FakeClock clock(QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC));
    const QString src = MakeTempDir(QStringLiteral("src"));
    WriteBytes(src + "/Family Picture.jpg", QByteArray(300000, 'j'));
    WriteBytes(src + "/a.txt", "first");
    const QString drive = MakeTempDir(QStringLiteral("stdio")) + QStringLiteral("/drive.img");

    LibburnDiscBurner burner(false);
    Told told(burner);
    const QString letter = burner.AddPseudoDrive(drive);
    ASSERT_FALSE(letter.isEmpty());
    burner.SetDevice(letter);
    burner.WaitForDriveThread();
    burner.ResetProject();
    burner.SetProjectType(ProjectData);
    burner.Options().volumeLabel = QStringLiteral("CORVANTA");
    burner.Options().verifyAfterBurn = 1;
    burner.CreateDir(QStringLiteral("Files"), QStringLiteral("\\"));
    burner.AddFile(src + "/Family Picture.jpg", QStringLiteral("\\Files"), QString(), 0, 0);
    burner.AddFile(src + "/a.txt", QStringLiteral("\\Files"), QString(), 0, 0);
    ASSERT_EQ(burner.GetLastError(), 0);
    QByteArray written;
    // Runs between the write and the read-back. The copy is taken before the byte is changed, and
    // it stays empty if the hook is never called. An ASSERT in here leaves only the lambda, not
    // the test.
    burner.SetAfterWrite([&](const QString& address) {
        written = ReadBytes(address);
        if (c.changedByte < 0)
            return;
        QFile f(address);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.seek(c.changedByte));
        const char was = f.read(1).at(0);
        // The read moved the position on by one, so without a second seek the next byte would be
        // changed.
        ASSERT_TRUE(f.seek(c.changedByte));
        // XOR with a nonzero value can't give back the same byte, so the drive differs from the
        // image whatever stood there. The file is closed, and the change written out, as the
        // lambda ends.
        f.write(QByteArray(1, char(was ^ 0x5a)));
    });
    burner.PrepareToBurn();
    burner.Burn();
    ASSERT_EQ(burner.GetLastError(), 0);
    EXPECT_EQ(told.Done(), c.end);
    // Delivers what was queued behind the end that Done() took, before the lists are compared.
    QCoreApplication::processEvents();
    // The image must be larger than the picture alone, which also shows that the hook ran.
    EXPECT_GT(written.size(), 300000);
    EXPECT_EQ(told.steps, c.steps);
    EXPECT_EQ(told.errors, c.errors);
}

// Byte 100000 lies in block 48, since 100000 / 2048 is 48.8. That block runs from 48 * 2048 =
// 98304 to 100351, which are the numbers in the expected texts.
INSTANTIATE_TEST_SUITE_P(Drive, BurnVerify,
    ::testing::Values(VerifyCase {"AsWritten", -1, QString(),
                          {"verifying data", "verifying Track 1", "complete 0"}, {}},
        VerifyCase {"OneByteChanged", 100000,
            "Verifying found 1 block(s) that differ from the image, the first at byte 98304.",
            {"verifying data", "verifying Track 1", "complete 1"},
            {"Block 48 (bytes 98304 to 100351) -- the data on the disc differs from the image"}}),
    [](const ::testing::TestParamInfo<VerifyCase>& info) { return std::string(info.param.name); });

} // namespace
