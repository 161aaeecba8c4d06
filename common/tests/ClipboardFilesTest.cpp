/*
 * Checks how lists of file paths are put into clipboard data and read back, and how the listed
 * files are then looked up on disk. NewFileListMimeData and FileListFromMimeData are the two
 * directions of the conversion; cClipFiles starts from the same kind of data and keeps a cFileInfo
 * for each path it accepts. The data objects are built in memory and handed over directly, and
 * files that must exist are first written to a temporary directory.
 */
#include "ClipboardFileList.h"
#include "FakePrompt.h"
#include "Module1.h"
#include "RaisedError.h"
#include "TestEnvironment.h"
#include "cClipFiles.h"
#include "cFileInfo.h"

#include <QDir>
#include <QFileInfo>
#include <QMimeData>

#include <gtest/gtest.h>

#include <memory>

using cv::testing::WriteBytes;

namespace {

// A path longer than 255 characters, with blanks and characters that
// addresses must escape.
QString LongPath(const QString& dir)
{
    QString path = dir;
    // Grows by whole folder names, so each name stays short while the path gets long. From
    // "/home/u" it takes 21 folders to reach 312 characters, and the file name makes it 325. Only
    // %1 is replaced; the lone percent sign stays in the name.
    for (int i = 0; path.size() < 300; ++i)
        path += QStringLiteral("/folder %1 #% é").arg(i);
    return path + QStringLiteral("/the file.jpg");
}

TEST(ClipboardFileList, PathsSurviveBothFormsWhole)
{
    const QStringList paths {LongPath("/home/u"), "/home/u/-rf x \"quoted\".doc", "/tmp/a?b*c;d.txt"};
    ASSERT_GT(paths.first().size(), 255);
    std::unique_ptr<QMimeData> data(cv::NewFileListMimeData(paths));
    EXPECT_EQ(cv::FileListFromMimeData(data.get()), paths);

    // The copied-files form alone reads back the same.
    QMimeData copiedOnly;
    // Copies just one of the two forms, so the result below cannot come from the address list.
    copiedOnly.setData(cv::kCopiedFilesMimeType, data->data(cv::kCopiedFilesMimeType));
    // The blank, "#", "%" and the two UTF-8 bytes of "é" are escaped, the slashes are not. An
    // unescaped "#" would start the fragment of the address and cut the path short.
    EXPECT_TRUE(data->data(cv::kCopiedFilesMimeType)
                    .startsWith("copy\nfile:///home/u/folder%200%20%23%25%20%C3%A9/folder%201"));
    EXPECT_EQ(cv::FileListFromMimeData(&copiedOnly), paths);
}

TEST(ClipboardFileList, WhatOtherProgramsPutThere)
{
    QMimeData text;
    text.setText("/home/u/a.jpg");
    // Text that looks like a path is no file list. The answer is "no list", which differs from the
    // empty list at the end of this test.
    EXPECT_EQ(cv::FileListFromMimeData(&text), std::nullopt);
    EXPECT_EQ(cv::FileListFromMimeData(nullptr), std::nullopt);

    QMimeData cut;
    // "cut" is read like "copy", both kinds of line end are accepted, and the blank line gives no
    // path.
    cut.setData(cv::kCopiedFilesMimeType, "cut\r\nfile:///a/b.jpg\r\n\r\nfile:///a/c%20d.png\n");
    EXPECT_EQ(cv::FileListFromMimeData(&cut), (QStringList {"/a/b.jpg", "/a/c d.png"}));

    QMimeData mixed; // addresses of the web are not files
    mixed.setData(cv::kUriListMimeType, "# a comment\r\nhttp://example.org/x.jpg\r\nfile:///a/b.jpg\r\n");
    EXPECT_EQ(cv::FileListFromMimeData(&mixed), QStringList {"/a/b.jpg"});

    std::unique_ptr<QMimeData> empty(cv::NewFileListMimeData({}));
    EXPECT_EQ(cv::FileListFromMimeData(empty.get()), QStringList());
}

TEST(cFileInfo, ReadsTheFileWhenTheNameIsSet)
{
    const QString dir = cv::testing::MakeTempDir();
    WriteBytes(dir + "/photo.large.jpg", QByteArray(1234, 'x'));
    cFileInfo info;
    info.SetName(dir + "/photo.large.jpg");
    EXPECT_EQ(info.Name(), dir + "/photo.large.jpg");
    EXPECT_EQ(info.Size(), 1234);
    EXPECT_EQ(info.Extension(), "jpg");
    EXPECT_EQ(info.Modified(), QFileInfo(dir + "/photo.large.jpg").lastModified());

    // The extension is taken over the whole path, and kept when a name has none.
    QDir().mkpath(dir + "/a.b");
    WriteBytes(dir + "/a.b/file", "1");
    // The last dot of this path is in the folder name, so all that follows it, "b/file", counts as
    // the extension.
    info.SetName(dir + "/a.b/file");
    EXPECT_EQ(info.Extension(), "b/file");
    WriteBytes(dir + "/plain", "1");
    // Needs a new object: the old one would still hold "b/file", as a path without a dot leaves
    // the extension alone. This also relies on the temporary directory having no dot in its path.
    cFileInfo fresh;
    fresh.SetName(dir + "/plain");
    EXPECT_EQ(fresh.Extension(), "");
}

TEST(cFileInfo, MissingFileRaisesFileNotFound)
{
    cFileInfo info;
    try {
        info.SetName("/nonexistent/x.jpg");
        FAIL() << "no error raised";
    } catch (const cv::RaisedError& e) {
        EXPECT_EQ(e.number(), 53);
        EXPECT_TRUE(e.description().contains("/nonexistent/x.jpg"));
    }
    // A name whose file is missing is not kept; the object stays as it was created.
    EXPECT_EQ(info.Name(), "");
}

TEST(cClipFiles, CollectsEachFileOnceAndReportsTheRest)
{
    // Never passed to cClipFiles, yet it records the messages shown, so it has to exist before the
    // files are collected.
    cv::FakePrompt prompt;
    const QString dir = cv::testing::MakeTempDir();
    const QString longPath = LongPath(dir);
    WriteBytes(longPath, "long");
    WriteBytes(dir + "/Photo.jpg", "p");
    WriteBytes(dir + "/b.txt", "b");

    // Five paths, two of them bad: gone.jpg was never written, and PHOTO.JPG differs from an
    // earlier path only in case. The second is reported as a duplicate (457), not as missing (53).
    std::unique_ptr<QMimeData> data(
        cv::NewFileListMimeData({longPath, dir + "/Photo.jpg", dir + "/gone.jpg", dir + "/PHOTO.JPG", dir + "/b.txt"}));
    cClipFiles files;
    // Still true although two paths were refused: a bad path is reported and the rest go on.
    EXPECT_TRUE(files.GetFilesFrom(data.get()));

    QStringList names;
    for (const cFileInfo& f : files)
        names << f.Name();
    EXPECT_EQ(names, (QStringList {longPath, dir + "/Photo.jpg", dir + "/b.txt"}));
    EXPECT_EQ(files.Count(), 3);

    ASSERT_EQ(prompt.Requests().size(), 2);
    EXPECT_TRUE(prompt.Requests().at(0).text.startsWith("Error 53\r\n"));
    EXPECT_TRUE(prompt.Requests().at(0).text.contains(dir + "/gone.jpg"));
    EXPECT_TRUE(prompt.Requests().at(1).text.startsWith("Error 457\r\n"));
    EXPECT_TRUE(prompt.Requests().at(1).text.contains(dir + "/PHOTO.JPG"));
    EXPECT_EQ(prompt.Requests().at(1).icon, cv::PromptIcon::Information);

    QMimeData text;
    text.setText(dir + "/b.txt");
    // Data without a file list gives false and also empties the collection, which held three files
    // until now.
    EXPECT_FALSE(files.GetFilesFrom(&text));
    EXPECT_EQ(files.Count(), 0);
}

TEST(cClipFiles, WithoutWindowsThereIsNoClipboard)
{
    cClipFiles files;
    EXPECT_FALSE(files.GetClipboardFiles());
    EXPECT_FALSE(Module1::CopyFilesToClipboard({"/a"}));
}

} // namespace
