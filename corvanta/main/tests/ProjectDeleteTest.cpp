/*
 * Runs DeleteProject against real folders and checks the outcome it returns, the files left on
 * disk, the questions asked and the state of the open project. MakeCurrent makes a project the
 * open one with its lock held, which is why the tests look at both ProjectNumber and
 * ProjectLockHeld afterwards. The confirmation is queued first, because DeleteProject asks for it
 * while it runs.
 */
#include "../../core/tests/ProjectFixture.h"
#include "LockHolderProcess.h"
#include "ProjectDelete.h"
#include "ProjectLock.h"

#include <QFile>

namespace {

using mdlProjects::DeleteOutcome;
using mdlProjects::DeleteProject;

class ProjectDelete : public ProjectFixture {
protected:
    QString Listed() const { return ProjectState.ProjectsFolder; }
};

TEST_F(ProjectDelete, AProjectHeldElsewhereIsRefusedAndTheCurrentOneKeepsItsLock)
{
    MakeProject(1, "Open here");
    MakeProject(2, "Open elsewhere");
    MakeCurrent(1, "Open here");
    LockHolderProcess holder(ProjectFolder(2) + "lock.dat");
    // The lock must really be held by the other process before the delete is tried; otherwise the
    // result would depend on timing.
    ASSERT_EQ(holder.word, "locked");

    prompt.QueueAnswer(cv::PromptAnswer::Yes);
    EXPECT_EQ(DeleteProject(Listed(), 2, "Open elsewhere"), DeleteOutcome::InUse);
    EXPECT_EQ(prompt.Texts(), QStringList({"Delete entire project 'Open elsewhere' forever?",
                                  "It appears that someone else is in this project.  Can't delete at the moment."}));
    EXPECT_EQ(prompt.Requests()[0].title, "DELETE??");
    EXPECT_EQ(prompt.Requests()[0].icon, cv::PromptIcon::Exclamation);
    EXPECT_TRUE(QFileInfo::exists(ProjectFolder(2) + "project.knvl"));
    EXPECT_EQ(ProjectState.ProjectNumber, 1);
    EXPECT_TRUE(mdlRaredo::ProjectLockHeld());
}

TEST_F(ProjectDelete, TheOpenProjectCanBeDeletedWithItsReadOnlyFiles)
{
    MakeProject(1, "Open here");
    MakeCurrent(1, "Open here");
    const QString outside = cv::testing::MakeTempDir("outside");
    cv::testing::WriteBytes(outside + "/keep.txt", "keep");
    QDir().mkpath(ProjectFolder(1) + "Files/FILES00000001");
    cv::testing::WriteBytes(ProjectFolder(1) + "Files/FILES00000001/a.jpg", "a");
    QFile::setPermissions(ProjectFolder(1) + "Files/FILES00000001/a.jpg", QFile::ReadOwner);
    // Removing a.jpg needs write permission on its folder, so the delete has to restore that
    // before it can empty the folder.
    QFile::setPermissions(ProjectFolder(1) + "Files/FILES00000001", QFile::ReadOwner | QFile::ExeOwner);
    ASSERT_TRUE(QFile::link(outside, ProjectFolder(1) + "Files/linked"));

    prompt.QueueAnswer(cv::PromptAnswer::Yes);
    EXPECT_EQ(DeleteProject(Listed(), 1, "Open here"), DeleteOutcome::Deleted);
    EXPECT_FALSE(QFileInfo::exists(ProjectFolder(1)));
    EXPECT_EQ(ProjectState.ProjectNumber, -1);
    EXPECT_FALSE(mdlRaredo::ProjectLockHeld());
    EXPECT_TRUE(QFileInfo::exists(outside + "/keep.txt")); // the link was not followed
    EXPECT_EQ(prompt.Texts().size(), 1);
}

TEST_F(ProjectDelete, TheSameNumberInAnotherFolderLeavesTheOpenProjectAlone)
{
    MakeProject(1, "Open here");
    MakeCurrent(1, "Open here");
    // The number matches the open project but the folder does not, so both must be compared before
    // the open project is closed.
    const QString other = cv::testing::MakeTempDir("other") + "/";
    cv::testing::WriteBytes(other + "KVP00001/project.knvl", "title &{Other}&\r\n");

    prompt.QueueAnswer(cv::PromptAnswer::Yes);
    EXPECT_EQ(DeleteProject(other, 1, "Other"), DeleteOutcome::Deleted);
    EXPECT_FALSE(QFileInfo::exists(other + "KVP00001"));
    EXPECT_EQ(ProjectState.ProjectNumber, 1);
    EXPECT_TRUE(mdlRaredo::ProjectLockHeld());
}

TEST_F(ProjectDelete, NoChangesNothing)
{
    MakeProject(2, "Two");
    prompt.QueueAnswer(cv::PromptAnswer::No);
    // NotAsked is the outcome here although the question was put and answered No.
    EXPECT_EQ(DeleteProject(Listed(), 2, "Two"), DeleteOutcome::NotAsked);
    EXPECT_TRUE(QFileInfo::exists(ProjectFolder(2) + "project.knvl"));
}

TEST_F(ProjectDelete, WhatRemainsIsNamedFileByFile)
{
    MakeProject(2, "Two");
    cv::testing::WriteBytes(ProjectFolder(2) + "Locked/stays.txt", "x");
    // A folder is named, with a slash, when it is empty; one with contents is represented by its
    // files. The second argument caps the list, so 2 cuts these three names to two.
    EXPECT_EQ(mdlProjects::RemainingEntries(ProjectFolder(2), 10),
        QStringList({"Files/", "Locked/stays.txt", "project.knvl"}));
    EXPECT_EQ(mdlProjects::RemainingEntries(ProjectFolder(2), 2).size(), 2);
}

} // namespace
