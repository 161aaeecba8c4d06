#pragma once

#include <QImage>
#include <QList>
#include <QString>

// The projects of a projects folder as the project manager lists them: one
// row per folder "KVP" and five digits, with its record's texts, its size in
// megabytes and its menu picture. Listing tidies on the way: empty "KVP"
// folders go, old information files are converted, and an old full-size menu
// bitmap gets its small thumbnail file.
namespace mdlProjects {

struct ProjectListRow {
    qint32 number = 0; // the last five characters of the name
    QString folderName; // "KVP00012"
    QString title;
    QString author;
    QString notes;
    qint64 megabytes = 1;
    // The menu picture; null when the project has none (or it cannot be
    // read): the window shows its default picture then.
    QImage thumbnail;
};

struct ProjectListing {
    QList<ProjectListRow> rows; // in the order the folder lists them
    bool complete = true; // False when an error ended the listing (reported)
};

// The size in bytes stored in a "size.dat": the number its text starts with
// once blanks and control characters are trimmed; 0 when the file is missing
// or unreadable or its text does not start with a number.
double TryToGetSize(const QString& sizeFile);
// What the list shows for a size in bytes: the whole part of
// bytes / 1048576 + 1, so at least 1.
qint64 MegabytesShown(double bytes);

// Removes every folder of projectsFolder named "KVP..." (any length) that holds
// nothing at all. Failures are ignored.
void DeleteEmptyProjectFolders(const QString& projectsFolder);

// The picture the list shows for a project folder (ending with "/"):
// "FrontPg/FrontPageThumb.jpg", else "FrontPg/FrontPage.bmp" fitted into
// 180 x 135 (and saved as that thumbnail, JPEG quality factor 40), else
// "DVDMenu/FrontPageThumb.jpg". Null when none can be read.
QImage ProjectThumbnail(const QString& projectFolder);

// Lists the projects of the folder (ending with "/"). Errors are reported
// under "FillProjectList" and end the listing with the rows found so far.
ProjectListing ListProjects(const QString& listedFolder);

} // namespace mdlProjects
