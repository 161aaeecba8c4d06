/*
 * Checks folder browsing against a scripted picker. Queued answers come back in order, and an
 * answer that is not an existing folder turns into an empty string, the same result as cancelling.
 */
#include "FakeFolderPicker.h"
#include "TestEnvironment.h"
#include "mdlFolderSelect.h"

#include <gtest/gtest.h>

namespace {

TEST(FolderSelect, OnlyAnExistingFolderComesBack)
{
    const QString dir = cv::testing::MakeTempDir();
    cv::testing::WriteBytes(dir + "/file.txt", "x");
    cv::FakeFolderPicker picker;
    picker.QueueAnswer(dir);
    picker.QueueAnswer("/");
    picker.QueueAnswer(QString()); // cancelled
    picker.QueueAnswer(dir + "/gone");
    picker.QueueAnswer(dir + "/file.txt");

    const QString title = QStringLiteral("Please select the folder where your projects are stored.");
    EXPECT_EQ(mdlFolderSelect::BrowseForFolder(nullptr, title), dir); // no "/" added
    EXPECT_EQ(mdlFolderSelect::BrowseForFolder(nullptr, title), "/");
    EXPECT_EQ(mdlFolderSelect::BrowseForFolder(nullptr, title), "");
    EXPECT_EQ(mdlFolderSelect::BrowseForFolder(nullptr, title), "");
    EXPECT_EQ(mdlFolderSelect::BrowseForFolder(nullptr, title), "");
    EXPECT_EQ(picker.Titles(), QStringList(5, title));
}

TEST(FolderSelect, WithoutAPickerItCountsAsCancelled)
{
    // No FakeFolderPicker is alive here, the first one having ended with its test, so there is
    // nobody to ask.
    EXPECT_EQ(mdlFolderSelect::BrowseForFolder(nullptr, "Choose"), "");
}

} // namespace
