/*
 * Checks SaveFile and BuildFileCollection against real files in a fresh temporary folder: what a
 * save does to an existing file and to a missing folder, and which names a walk collects.
 */
#include "FreshenFiles.h"

#include "TestEnvironment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

TEST(FreshenFiles, SaveReplacesReadOnlyFilesAndFailsSilentlyWithoutAFolder)
{
    const QString dir = cv::testing::MakeTempDir(QStringLiteral("save"));
    const QString path = dir + "/UpdateIssue.txt";
    cv::testing::WriteBytes(path, "old");
    QFile::setPermissions(path, QFile::ReadOwner);
    // The file is read-only by now, so the save has to get past that. The text gains a line end:
    // "new" is read back as "new\r\n".
    EXPECT_TRUE(freshen::SaveFile(path, "new"));
    EXPECT_EQ(cv::testing::ReadBytes(path), "new\r\n");
    EXPECT_FALSE(freshen::SaveFile(dir + "/missing/x.txt", "x"));
    EXPECT_FALSE(QDir(dir + "/missing").exists());
}

TEST(FreshenFiles, CollectionSkipsOnlyTheTopPrjFilesFolder)
{
    const QString dir = cv::testing::MakeTempDir(QStringLiteral("walk"));
    cv::testing::WriteBytes(dir + "/a.txt", "1");
    cv::testing::WriteBytes(dir + "/.hidden", "1");
    cv::testing::WriteBytes(dir + "/PrjFiles/skip.txt", "1");
    cv::testing::WriteBytes(dir + "/Sub/PRJFILES/deep.txt", "1");
    QDir().mkpath(dir + "/Empty");
    QStringList folders, files;
    freshen::BuildFileCollection(dir, folders, files, true, true);
    EXPECT_EQ(files, (QStringList {"a.txt", "deep.txt"}));
    // Sub and Empty hold no file directly, so neither is listed; .hidden is left out in both
    // walks.
    EXPECT_EQ(folders, (QStringList {dir + "/", dir + "/Sub/PRJFILES/"}));
    folders.clear();
    files.clear();
    freshen::BuildFileCollection(dir, folders, files, true, false);
    EXPECT_EQ(files, (QStringList {"a.txt", "skip.txt", "deep.txt"}));
}
