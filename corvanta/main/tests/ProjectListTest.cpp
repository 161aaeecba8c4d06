/*
 * Checks the project listing: which folders become rows, what a row shows, and what ListProjects
 * changes on disk as it goes. Listing is not read-only, since it removes empty project folders,
 * writes a missing thumbnail and has old records converted before they are read. The tests
 * therefore build a folder tree first, list it, and then inspect both the rows and the files. Rows
 * come in folder-name order, so projects 1 to 4 are found at indexes 0 to 3.
 */
#include "../../core/tests/ProjectFixture.h"
#include "ImageControl.h"
#include "ProjectInfoConversion.h"
#include "ProjectList.h"

#include <QImage>

namespace {

using mdlProjects::ListProjects;

class ProjectList : public ProjectFixture {
protected:
    QString Listed() const { return ProjectState.ProjectsFolder; }
    static void SavePicture(const QString& path, int w, int h, const char* format)
    {
        QDir().mkpath(QFileInfo(path).path());
        QImage picture(w, h, QImage::Format_RGB32);
        picture.fill(QColor(200, 40, 40));
        ASSERT_TRUE(picture.save(path, format));
    }
    // Points into the listing, so the listing must outlive the result; nullptr means the folder
    // has no row.
    static const mdlProjects::ProjectListRow* Row(const mdlProjects::ProjectListing& l, const QString& name)
    {
        for (const auto& row : l.rows)
            if (row.folderName == name)
                return &row;
        return nullptr;
    }
};

TEST_F(ProjectList, TidiesAndListsOnlyProjectFolders)
{
    // KVP00007 is empty and gets removed. KVP1 and KVP000012 have one and six digits instead of
    // five, so they get no row.
    QDir().mkpath(Listed() + "KVP00007");
    QDir().mkpath(Listed() + "KVP1/Files");
    QDir().mkpath(Listed() + "KVP000012/Files");
    QDir().mkpath(Listed() + "KVP00012/Files");
    QDir().mkpath(Listed() + "KVP00020/Files");
    QDir().mkpath(Listed() + "KVP00021");
    cv::testing::WriteBytes(Listed() + "KVP00021/.hidden", "x");
    MakeProject(3, "Smith Family");
    cv::testing::WriteBytes(ProjectFolder(3) + "size.dat", "5242880\r\n");

    const mdlProjects::ProjectListing listing = ListProjects(Listed());
    EXPECT_TRUE(listing.complete);
    EXPECT_FALSE(QFileInfo::exists(Listed() + "KVP00007"));
    EXPECT_TRUE(QFileInfo::exists(Listed() + "KVP00021/.hidden")); // not empty: kept
    QStringList names;
    for (const auto& row : listing.rows)
        names << row.folderName;
    EXPECT_EQ(names, QStringList({"KVP00003", "KVP00012", "KVP00020", "KVP00021"}));

    const auto* bare = Row(listing, "KVP00012");
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->number, 12);
    EXPECT_TRUE(bare->title.isEmpty() && bare->author.isEmpty() && bare->notes.isEmpty());
    // No size.dat counts as 0 bytes, and 0 whole megabytes plus one is 1.
    EXPECT_EQ(bare->megabytes, 1);
    EXPECT_TRUE(bare->thumbnail.isNull());

    const auto* smith = Row(listing, "KVP00003");
    ASSERT_NE(smith, nullptr);
    EXPECT_EQ(smith->title, "Smith Family");
    EXPECT_EQ(smith->author, "A");
    EXPECT_EQ(smith->notes, "N");
    EXPECT_EQ(smith->megabytes, 6);
}

TEST_F(ProjectList, SizesShowWholeMegabytesPlusOne)
{
    // The shown size is whole megabytes of 1048576 bytes plus one: 1048575 gives 0 + 1, 1048576
    // gives 1 + 1 and 3221225472 gives 3072 + 1. Leading digits count and text after them is
    // dropped, so 12abc is 12 bytes.
    const struct {
        const char* text;
        double bytes;
        qint64 megabytes;
    } cases[] = {
        {nullptr, 0, 1},
        {"0", 0, 1},
        {"1048575", 1048575, 1},
        {"1048576", 1048576, 2},
        {" \t5242880\r\n", 5242880, 6},
        {"3221225472", 3221225472.0, 3073},
        {"12abc", 12, 1},
        {"abc", 0, 1},
        {"", 0, 1},
    };
    const QString file = Listed() + "size.dat";
    for (const auto& c : cases) {
        QFile::remove(file);
        if (c.text)
            cv::testing::WriteBytes(file, c.text);
        const double bytes = mdlProjects::TryToGetSize(file);
        EXPECT_EQ(bytes, c.bytes) << (c.text ? c.text : "(no file)");
        EXPECT_EQ(mdlProjects::MegabytesShown(bytes), c.megabytes) << (c.text ? c.text : "(no file)");
    }
}

TEST_F(ProjectList, MenuPicturesAndTheirFallbacks)
{
    MakeProject(1, "Old bitmap");
    // With only the bitmap present, listing writes a JPEG thumbnail beside it; 800 x 600 shrinks
    // to 180 x 135, which keeps the 4:3 shape.
    SavePicture(ProjectFolder(1) + "FrontPg/FrontPage.bmp", 800, 600, "BMP");
    MakeProject(2, "DVD only");
    SavePicture(ProjectFolder(2) + "DVDMenu/FrontPageThumb.jpg", 120, 90, "JPG");
    MakeProject(3, "Damaged picture");
    QDir().mkpath(ProjectFolder(3) + "FrontPg");
    cv::testing::WriteBytes(ProjectFolder(3) + "FrontPg/FrontPageThumb.jpg", "not a picture");
    MakeProject(4, "After the damaged one");
    SavePicture(ProjectFolder(4) + "FrontPg/FrontPageThumb.jpg", 180, 135, "JPG");

    const mdlProjects::ProjectListing listing = ListProjects(Listed());
    ASSERT_EQ(listing.rows.size(), 4);
    EXPECT_TRUE(listing.complete);
    EXPECT_EQ(listing.rows[0].thumbnail.size(), QSize(180, 135));
    cv::ImageControl written;
    ASSERT_EQ(written.ReadFileInfo(ProjectFolder(1) + "FrontPg/FrontPageThumb.jpg"), 0);
    EXPECT_EQ(written.FileInfoFormat(), cv::ImgFormatJpeg);
    EXPECT_EQ(QSize(written.FileInfoWidth(), written.FileInfoHeight()), QSize(180, 135));
    EXPECT_EQ(listing.rows[1].thumbnail.size(), QSize(120, 90));
    EXPECT_TRUE(listing.rows[2].thumbnail.isNull()); // the default picture, and the listing goes on
    EXPECT_EQ(listing.rows[3].thumbnail.size(), QSize(180, 135));
}

TEST_F(ProjectList, AnOldInformationFileGoesThroughTheInstalledConverter)
{
    QDir().mkpath(ProjectFolder(5));
    cv::testing::WriteBytes(ProjectFolder(5) + "project.kvb", "TITLE=Our Family\r\n");
    // Project 6 already has a new record, so the converter must be called for project 5 alone.
    MakeProject(6, "Has both");
    cv::testing::WriteBytes(ProjectFolder(6) + "project.kvb", "TITLE=Old\r\n");

    // Without a converter the project lists without a record.
    EXPECT_TRUE(ListProjects(Listed()).rows.value(0).title.isEmpty());

    QStringList converted;
    mdlProjects::SetProjectInfoConverter([&](const QString& folder) {
        converted << folder;
        cv::testing::WriteBytes(folder + "project.knvl", "title &{Our Family}&\r\n");
    });
    const mdlProjects::ProjectListing listing = ListProjects(Listed());
    // The lambda refers to the local list, so it must be removed before the test returns.
    mdlProjects::SetProjectInfoConverter({});
    ASSERT_EQ(converted.size(), 1);
    EXPECT_TRUE(converted[0].endsWith("/KVP00005/"));
    // value() gives a default row when the index is out of range, so a short list fails the
    // comparison instead of stopping the program.
    EXPECT_EQ(listing.rows.value(0).title, "Our Family");
    EXPECT_EQ(listing.rows.value(1).title, "Has both");
}

} // namespace
