#include "FakeScanSources.h"
#include "SaneScanSources.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// SANE reads its backend list from SANE_CONFIG_DIR: here only its "test"
// backend, whose two devices need no hardware.
class SaneTestBackend : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved = qgetenv("SANE_CONFIG_DIR");
        dir = cv::testing::MakeTempDir(QStringLiteral("sane"));
        cv::testing::WriteBytes(dir + "/dll.conf", "test\n");
        cv::testing::WriteBytes(dir + "/test.conf", "number_of_devices 2\n");
        qputenv("SANE_CONFIG_DIR", QFile::encodeName(dir));
    }
    void TearDown() override { qputenv("SANE_CONFIG_DIR", saved); }
    QByteArray saved;
    QString dir;
};

TEST_F(SaneTestBackend, ListsTheLocalDevicesAndTheFirstStandsForTheDefault)
{
    cv::SaneScanSources sane;
    const cv::ScanSession s = sane.Open();
    EXPECT_TRUE(s.available);
    ASSERT_EQ(s.sources, QStringList({"test:0", "test:1"}));
    EXPECT_EQ(s.defaultSource, "test:0");
    // A second lookup starts SANE afresh and sees the same.
    EXPECT_EQ(sane.Open().sources.size(), 2);
}

// SANE keeps a backend it has loaded for the rest of the process, so this
// holds in a process of its own: CTest runs it alone (OWN_PROCESS).
TEST_F(SaneTestBackend, NoBackendMeansNoDevice)
{
    cv::testing::WriteBytes(dir + "/dll.conf", "\n");
    const cv::ScanSession s = cv::SaneScanSources().Open();
    EXPECT_TRUE(s.available);
    EXPECT_TRUE(s.sources.isEmpty());
    EXPECT_EQ(s.defaultSource, QString());
}

TEST(ScanSources, AFakeStandsInWhileItLives)
{
    {
        cv::FakeScanSources fake;
        fake.session.available = true;
        fake.session.sources = {"a"};
        EXPECT_EQ(cv::CurrentScanSources().Open().sources, QStringList({"a"}));
        EXPECT_EQ(fake.opened, 1);
    }
    EXPECT_NE(dynamic_cast<cv::SaneScanSources*>(&cv::CurrentScanSources()), nullptr);
}

} // namespace
