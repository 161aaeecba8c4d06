// Test main for logic tests: a QCoreApplication in a fresh home folder.
#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace cv::testing {
void PrepareTestHome(QTemporaryDir& dir);
void GiveEachCaseAFreshHome();
}

int main(int argc, char** argv)
{
    QTemporaryDir home;
    cv::testing::PrepareTestHome(home);
    ::testing::InitGoogleTest(&argc, argv);
    cv::testing::GiveEachCaseAFreshHome();
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
