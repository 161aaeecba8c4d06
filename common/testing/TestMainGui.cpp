// Test main for tests that need Qt's GUI classes: a QApplication on the
// offscreen platform in a fresh home folder.
#include <QApplication>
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
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
