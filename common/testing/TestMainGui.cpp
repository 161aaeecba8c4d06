// Test main for tests that need Qt's GUI classes: a QApplication on the
// offscreen platform in a fresh home folder.
#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace cv::testing {
void PrepareTestHome(QTemporaryDir& dir);
}

// The sanitized test programs check for leaks only where asked: the leak
// check at exit stops every thread, and on a busy machine that stop itself
// now and then fails, failing a test that passed.
extern "C" const char* __asan_default_options()
{
    return "detect_leaks=0";
}

int main(int argc, char** argv)
{
    QTemporaryDir home;
    cv::testing::PrepareTestHome(home);
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
