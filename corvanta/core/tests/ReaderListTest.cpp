/*
 * Checks two helpers that work on folders and leave their results on disk or in globals.
 * MergeReaderInfoFiles gathers loose *.readerinfo.knvl files into readers.knvl and deletes them;
 * BuildAutoRunFilesList fills AutoRunFilesList and AutoRunFilesSize anew at each call. The merge
 * tests construct a FreshAccount before they ask for Readers().
 */
#include "FakePrompt.h"
#include "FreshAccount.h"
#include "ProjectState.h"
#include "TestEnvironment.h"
#include "mdlRaredoAutoRunFiles.h"
#include "mdlRaredoFolders.h"
#include "mdlRaredoReaderList.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using cv::testing::ReadBytes;
using cv::testing::WriteBytes;

namespace {

QString Readers()
{
    return mdlRaredo::GetFolder(mdlRaredo::ReadersFolderKind, CurrentProject);
}

const QByteArray kReader = "!~{Reader\r\n\tfilename &{view.exe}&\r\n\textensions &{pdf}&\r\n"
                           "\tshort description &{Viewer}&\r\n\tuse &{1}&\r\nReader}~!\r\n";

TEST(MergeReaderInfoFiles, AppendsEachInfoFileAfterTheListAndDeletesIt)
{
    FreshAccount account;
    QDir().mkpath(Readers());
    WriteBytes(Readers() + "readers.knvl", kReader + "\r\n");
    // B is written first and A has an upper-case name, yet A comes out first: the names are
    // matched and sorted without regard to case.
    WriteBytes(Readers() + "b.readerinfo.knvl", "B");
    WriteBytes(Readers() + "A.READERINFO.KNVL", "A");
    WriteBytes(Readers() + "notes.txt", "keep");

    mdlRaredo::MergeReaderInfoFiles();

    EXPECT_EQ(ReadBytes(Readers() + "readers.knvl"), kReader + "\r\nA\r\nB\r\n");
    EXPECT_FALSE(QFileInfo::exists(Readers() + "A.READERINFO.KNVL"));
    EXPECT_FALSE(QFileInfo::exists(Readers() + "b.readerinfo.knvl"));
    EXPECT_EQ(ReadBytes(Readers() + "notes.txt"), "keep");
}

TEST(MergeReaderInfoFiles, WithoutInfoFilesTouchesNothing)
{
    FreshAccount account;
    QDir().mkpath(Readers());
    mdlRaredo::MergeReaderInfoFiles();
    // With nothing to merge, not even an empty list is made.
    EXPECT_FALSE(QFileInfo::exists(Readers() + "readers.knvl"));
    // No Readers folder at all: nothing happens either.
    QDir(Readers()).removeRecursively();
    mdlRaredo::MergeReaderInfoFiles();
    EXPECT_FALSE(QFileInfo::exists(Readers()));
}

TEST(MergeReaderInfoFiles, CreatesTheListFromTheFirstInfoFile)
{
    FreshAccount account;
    WriteBytes(Readers() + "viewer.readerinfo.knvl", kReader);
    mdlRaredo::MergeReaderInfoFiles();
    // A line end is added after each merged file, even when its text already ends with one.
    EXPECT_EQ(ReadBytes(Readers() + "readers.knvl"), kReader + "\r\n");
}

TEST(AutoRunFiles, ListsTheFilesThatExistWithTheirSize)
{
    cv::FakePrompt prompt;
    const QString program = cv::testing::MakeTempDir("program") + "/";
    WriteBytes(program + "a.dll", "12345");
    WriteBytes(program + "b.ocx", "123");

    mdlRaredo::BuildAutoRunFilesList(program, {"a.dll", "missing.dll", "b.ocx"}, false);
    // The separator stands at both ends, so each name is enclosed by it. The size is 5 + 3 = 8
    // bytes; the missing file adds nothing.
    EXPECT_EQ(mdlRaredo::AutoRunFilesList, "~!~a.dll~!~b.ocx~!~");
    EXPECT_EQ(mdlRaredo::AutoRunFilesSize, 8);
    EXPECT_TRUE(prompt.Requests().isEmpty());

    // The last argument turns on the box for missing files. The list itself comes out the same
    // way.
    mdlRaredo::BuildAutoRunFilesList(program, {"a.dll", "missing.dll"}, true);
    EXPECT_EQ(mdlRaredo::AutoRunFilesList, "~!~a.dll~!~");
    EXPECT_EQ(prompt.Texts(), QStringList {"Missing file: missing.dll"});

    mdlRaredo::BuildAutoRunFilesList(program, {}, false);
    EXPECT_EQ(mdlRaredo::AutoRunFilesList, "~!~");
    EXPECT_EQ(mdlRaredo::AutoRunFilesSize, 0);
}

} // namespace
