#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// The rows of the report of what loading changed: found entries (added to
// the list) and missing ones (dropped from it), for the folder list when a
// folder was found or found missing, else for the shown folder's items.
struct UnexpectedReportRow {
    enum class Kind { Blank, Heading, Entry };
    Kind kind = Kind::Blank;
    QString text;
    int indent = 0; // pixels
    int height = -1; // pixels; -1 the list's default
    bool bold = false;
    int fontSizeDelta = 0; // points more than the list's font
};

struct UnexpectedReportInput {
    QStringList foldersFound;
    QStringList foldersMissing; // name "~!~" title
    QStringList itemsFound;
    QStringList itemsMissing; // file name "~!~" title
    bool folderIndexFound = false;
    bool indexFound = false;
};

struct UnexpectedReport {
    bool folderReport = false;
    std::vector<UnexpectedReportRow> rows;
};

UnexpectedReport BuildUnexpectedReport(const UnexpectedReportInput& input);

// The report window's title for the folder selected in the tree; without
// a selected folder (every folder was dropped) it names the folders.
QString UnexpectedReportTitle(const QString* selectedFolderTitle);
