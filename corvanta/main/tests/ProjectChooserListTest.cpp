/*
 * Checks which project folders the import chooser offers, by building small folder trees on disk
 * and reading the rows ListImportCandidates returns for them. The Project helper writes the title
 * record and the size file that decide whether a folder qualifies. The last test installs a
 * converter, which stays in effect across calls until it is cleared.
 */
#include "../../core/tests/ProjectFixture.h"
#include "ProjectChooserList.h"
#include "ProjectInfoConversion.h"

namespace {

class ProjectChooserList : public ProjectFixture {
protected:
    // A null title or size leaves that file out; an empty title still writes a record, with
    // nothing between its braces.
    static void Project(const QString& folder, const char* title, const char* size)
    {
        QDir().mkpath(folder);
        if (title)
            cv::testing::WriteBytes(folder + "/project.knvl", QByteArray("title &{") + title + "}&\r\n");
        if (size)
            cv::testing::WriteBytes(folder + "/size.dat", size);
    }
};

TEST_F(ProjectChooserList, OffersTitledProjectsWithASizeAndEightCharacterNames)
{
    const QString f = cv::testing::MakeTempDir("network") + "/";
    Project(f + "KVP00001", "Bravo", "10");
    Project(f + "KVP0002", "Four digits", "10");
    Project(f + "KVP000003", "Six digits", "10");
    Project(f + "KVP00004", "No size", nullptr);
    Project(f + "KVP00005", "Size zero", "0");
    Project(f + "KVP00006", "", "10");
    Project(f + "KVP00007", "Alpha", "3221225472");

    const QList<mdlProjects::ChooserRow> rows = mdlProjects::ListImportCandidates(f);
    ASSERT_EQ(rows.size(), 2);
    // Bravo comes before Alpha: rows follow the folder names, not the titles.
    EXPECT_EQ(rows[0].title, "Bravo");
    EXPECT_TRUE(rows[0].folder.endsWith("/KVP00001/"));
    EXPECT_EQ(rows[1].title, "Alpha"); // above 2 GB
    EXPECT_TRUE(mdlProjects::ListImportCandidates(QString()).isEmpty());
}

TEST_F(ProjectChooserList, AProjectFolderChosenDirectlyIsOffered)
{
    const QString p = cv::testing::MakeTempDir("one project");
    Project(p, "Chosen", "2048");
    const QList<mdlProjects::ChooserRow> rows = mdlProjects::ListImportCandidates(p);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].title, "Chosen");
    EXPECT_EQ(rows[0].folder, p + "/");
}

TEST_F(ProjectChooserList, AnOldInformationFileIsConvertedFirst)
{
    const QString f = cv::testing::MakeTempDir("old") + "/";
    Project(f + "KVP00001", nullptr, "100");
    cv::testing::WriteBytes(f + "KVP00001/project.kvb", "TITLE=Old Days\r\n");
    mdlProjects::SetProjectInfoConverter([](const QString& folder) {
        cv::testing::WriteBytes(folder + "project.knvl", "title &{Old Days}&\r\n");
    });
    const QList<mdlProjects::ChooserRow> rows = mdlProjects::ListImportCandidates(f);
    // Cleared before the ASSERT, which leaves the test on failure and would keep the lambda
    // installed for later tests.
    mdlProjects::SetProjectInfoConverter({});
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].title, "Old Days");
}

} // namespace
